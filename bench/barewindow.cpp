// The yardstick for the timer's own cost: the smallest Qt 6 window that does what the timer
// does at rest, one label whose text changes every 500 ms. scripts/idle-cost.sh runs it beside
// the timer under the same display and compares start, memory and idle CPU.
#include <QApplication>
#include <QLabel>
#include <QTime>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label;
    label.setWindowTitle(QStringLiteral("bare window"));
    label.setMinimumWidth(160);
    auto tick = [&label] {
        label.setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    };
    tick();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &label, tick);
    timer.start(500);
    label.show();
    return app.exec();
}
