// Starting with the computer: the tray item switches an XDG autostart entry in the player's
// config folder, here a temporary one, never the real player's.
#include "app/autostart.h"
#include "ui/messageboxes.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class AutostartTest : public QObject
{
    Q_OBJECT
  private:
    std::unique_ptr<QTemporaryDir> config;
    QString entryFile() const
    {
        return config->filePath(QStringLiteral("autostart/org.orvanetimer.OrvaneTimer.desktop"));
    }

  private Q_SLOTS:
    void initTestCase()
    {
#ifdef Q_OS_WIN
        // There the switch is the player's own Run key, which no test may touch.
        QSKIP("autostart is switched in the player's registry on Windows");
#endif
    }
    void init()
    {
        config = std::make_unique<QTemporaryDir>();
        QVERIFY(config->isValid());
        qputenv("XDG_CONFIG_HOME", config->path().toLocal8Bit());
        QCOMPARE(autostartLocation(), QDir::toNativeSeparators(entryFile()));
    }
    void cleanup()
    {
        MessageBoxes::setHandlerForTesting({});
    }

    void execArgumentQuoting_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain path") << "/usr/bin/OrvaneTimer"
                                    << "/usr/bin/OrvaneTimer";
        QTest::newRow("space") << "/home/p/Orvane Timer/OrvaneTimer"
                               << "\"/home/p/Orvane Timer/OrvaneTimer\"";
        QTest::newRow("quote, dollar, backtick, backslash")
            << "/home/p/a\"b$c`d\\e/OrvaneTimer"
            << "\"/home/p/a\\\"b\\$c\\`d\\\\e/OrvaneTimer\"";
        QTest::newRow("percent is no field code") << "/home/p/100%/OrvaneTimer"
                                                  << "/home/p/100%%/OrvaneTimer";
        QTest::newRow("Korean folder") << "/home/p/게임/OrvaneTimer"
                                       << "/home/p/게임/OrvaneTimer";
    }
    void execArgumentQuoting()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(desktopExecArgument(value), expected);
    }

    void trayItemSwitchesTheEntry()
    {
        QMenu menu;
        QAction *exit = menu.addAction(QStringLiteral("종료(&X)"));
        QAction *item = addAutostartItem(&menu, exit);
        QCOMPARE(item->text(), QStringLiteral("컴퓨터 시작 시 실행"));
        QVERIFY(item->isCheckable());
        QVERIFY(!item->isChecked());
        QCOMPARE(menu.actions().indexOf(item), menu.actions().indexOf(exit) - 1);

        item->trigger();
        QVERIFY(item->isChecked());
        QVERIFY(isAutostartEnabled());
        // The session starts this very program, from where it was started.
        QSettings entry(entryFile(), QSettings::IniFormat);
        entry.beginGroup(QStringLiteral("Desktop Entry"));
        QCOMPARE(entry.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
        QCOMPARE(entry.value(QStringLiteral("Exec")).toString(),
                 QCoreApplication::applicationFilePath());
        QCOMPARE(entry.value(QStringLiteral("Path")).toString(), QDir::currentPath());

        item->trigger();
        QVERIFY(!item->isChecked());
        QVERIFY(!QFile::exists(entryFile()));
        QVERIFY(!isAutostartEnabled());
    }

    void itemShowsAnEntryMadeEarlier()
    {
        QVERIFY(setAutostartEnabled(true));
        QMenu menu;
        QVERIFY(addAutostartItem(&menu, nullptr)->isChecked());
    }

    void switchThatCannotBeWrittenIsReportedAndUndone()
    {
        // A file where the autostart folder should be: nobody, not even root, can write there.
        QFile blocker(config->filePath(QStringLiteral("autostart")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QList<MessageBoxes::Request> boxes;
        MessageBoxes::setHandlerForTesting([&boxes](const MessageBoxes::Request &request) {
            boxes.append(request);
            return QMessageBox::Ok;
        });

        QMenu menu;
        QAction *item = addAutostartItem(&menu, nullptr);
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("cannot write the autostart entry")));
        item->trigger();
        QVERIFY(!item->isChecked());
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text, QStringLiteral("컴퓨터 시작 시 실행을 켤 수 없습니다."));
        QCOMPARE(boxes.first().details, autostartLocation());
    }
};

QTEST_MAIN(AutostartTest)
#include "tst_autostart.moc"
