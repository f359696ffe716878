// The yardstick for the timer's own cost: the smallest Qt 6 window that does what the timer
// does at rest, one label whose text changes every 500 ms. scripts/idle-cost.sh runs it beside
// the timer under the same display and compares start, memory and idle CPU.
//
//   bench_barewindow [--korean]
//
// With --korean the label reads a Hangul caption before the time, in the timer's font: what it
// costs to draw Korean text at all (the font found, loaded and shaped), beside the plain window.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QTime>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool korean = QApplication::arguments().contains(QStringLiteral("--korean"));
    if (korean) {
        QFont::insertSubstitutions(QStringLiteral("Gulim"), {QStringLiteral("Malgun Gothic"),
                                                             QStringLiteral("NanumGothic")});
        QApplication::setFont(QFont(QStringLiteral("Gulim"), 9));
    }
    const QString caption = korean ? QStringLiteral("현실시간: ") : QString();
    QLabel label;
    label.setWindowTitle(QStringLiteral("bare window"));
    label.setMinimumWidth(160);
    auto tick = [&label, &caption] {
        label.setText(caption + QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    };
    tick();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &label, tick);
    timer.start(500);
    label.show();
    return app.exec();
}
