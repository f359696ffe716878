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
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Each test runs against a fresh temporary XDG config folder, so the autostart helpers read and
// write there and not in the real one. A newline, tab, carriage return or escape in the program or
// working folder path must make autostartEntryText return an empty string.
class AutostartTest : public QObject
{
    Q_OBJECT
  private:
    // Owns the per-test config folder; replacing it in init destroys the previous QTemporaryDir,
    // which removes that folder and any entry a test left behind.
    std::unique_ptr<QTemporaryDir> config;
    // The entry the helpers are expected to write, used to check its presence and to edit it
    // directly.
    QString entryFile() const
    {
        return config->filePath(QStringLiteral("autostart/org.orvanetimer.OrvaneTimer.desktop"));
    }

  private Q_SLOTS:
    // A QSKIP here skips every test in the class, not just one.
    void initTestCase()
    {
#ifdef Q_OS_WIN
        // There the switch is the player's own Run key, which no test may touch.
        QSKIP("autostart is switched in the player's registry on Windows");
#endif
    }
    void init()
    {
        // A new folder each time keeps an entry switched on by one test from leaking into the
        // next.
        config = std::make_unique<QTemporaryDir>();
        QVERIFY(config->isValid());
        // QStandardPaths takes the config location from XDG_CONFIG_HOME on Unix; the comparison
        // below proves the redirect took effect before any test writes.
        qputenv("XDG_CONFIG_HOME", config->path().toLocal8Bit());
        QCOMPARE(autostartLocation(), QDir::toNativeSeparators(entryFile()));
    }
    void cleanup()
    {
        // The handlers installed by tests capture a local list by reference, so they are cleared
        // here before that list goes out of scope.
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
        // A single % would begin a field code in an Exec value, so it is doubled even when no
        // quoting is needed.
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

    // Whatever folder the player keeps the timer in, the entry is valid and starts exactly that
    // program in exactly that folder; a name with a control character is refused.
    void entryStartsTheProgram_data()
    {
        QTest::addColumn<QString>("folder");
        // Folder names mix spaces, quotes, shell expansions and field codes; each must reach the
        // program literally, not be expanded.
        QTest::newRow("space") << "Orvane Timer";
        QTest::newRow("quotes") << "the \"best\" 'timer'";
        QTest::newRow("dollar") << "$HOME and ${PATH}";
        QTest::newRow("backtick") << "`touch PWNED`";
        QTest::newRow("backslash") << "back\\slash\\n";
        QTest::newRow("percent") << "100% %f %U %%";
        QTest::newRow("all at once") << "a \"b\" $c `d` \\e %f";
        QTest::newRow("Korean") << "게임 타이머";
    }
    void entryStartsTheProgram()
    {
        QFETCH(QString, folder);
        const QString validate =
            QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
        // Missing tools fail the test rather than skip it, so the check cannot silently vanish.
        QVERIFY2(!validate.isEmpty() && !gio.isEmpty(),
                 "desktop-file-utils and libglib2.0-bin are installed by scripts/deps.sh");
        QTemporaryDir place;
        const QString programFolder = place.filePath(folder);
        QVERIFY(QDir().mkpath(programFolder));
        const QString program = programFolder + QStringLiteral("/OrvaneTimer");
        const QString marker = place.filePath(QStringLiteral("ran"));
        {
            // Stands in for the timer: says where it was started.
            QFile script(program);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // pwd writes to a side file that mv then renames, so the marker only appears once
            // complete and the polling below never reads half a line.
            script.write("#!/bin/sh\npwd > '" + marker.toUtf8() + ".new' && mv '" +
                         marker.toUtf8() + ".new' '" + marker.toUtf8() + "'\n");
        }
        // Without the owner execute bit the launcher could not start the script.
        QVERIFY(
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString text = autostartEntryText(program, programFolder);
        QVERIFY(!text.isEmpty());
        // One key a line: nothing in the names starts a line of its own.
        QCOMPARE(text.count(QStringLiteral("\nExec=")), 1);
        const QString entry = place.filePath(QStringLiteral("org.orvanetimer.OrvaneTimer.desktop"));
        {
            QFile file(entry);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
        }
        QProcess check;
        check.start(validate, {entry});
        QVERIFY(check.waitForFinished(30000));
        const QByteArray said = check.readAll();
        // Warnings also count as failure: the validator must succeed and print nothing at all.
        QVERIFY2(check.exitCode() == 0 && said.isEmpty(), said.constData());

        QProcess launch;
        // gio can return before the launched program finishes, hence the polling on the marker
        // afterwards.
        launch.start(gio, {QStringLiteral("launch"), entry});
        QVERIFY(launch.waitForFinished(30000));
        QVERIFY2(launch.exitCode() == 0, launch.readAllStandardError().constData());
        QTRY_VERIFY(QFile::exists(marker));
        QFile ran(marker);
        QVERIFY(ran.open(QIODevice::ReadOnly));
        // chopped(1) drops the newline pwd appends; equality shows the entry's working folder is
        // exactly the one given.
        QCOMPARE(QString::fromUtf8(ran.readAll()).chopped(1), programFolder);
        // Nothing else ran: no file named by the backtick row was made.
        QVERIFY(!QFile::exists(place.filePath(QStringLiteral("PWNED"))));
    }

    void controlCharacterIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("newline") << "timer\nExec=touch PWNED";
        QTest::newRow("tab") << "timer\tfolder";
        QTest::newRow("carriage return") << "timer\rfolder";
        QTest::newRow("escape") << "timer\x1b[2Jfolder";
    }
    void controlCharacterIsRefused()
    {
        QFETCH(QString, name);
        // Both the program path and the working folder are checked, and the empty result is the
        // refusal.
        QCOMPARE(
            autostartEntryText(QStringLiteral("/home/p/") + name + QStringLiteral("/OrvaneTimer"),
                               QStringLiteral("/home/p")),
            QString());
        QCOMPARE(autostartEntryText(QStringLiteral("/home/p/OrvaneTimer"),
                                    QStringLiteral("/home/p/") + name),
                 QString());

        // Started from such a folder, the tray item says why and writes nothing.
        QTemporaryDir place;
        const QString folder = place.filePath(name);
        QVERIFY(QDir().mkpath(folder));
        // The tray item takes the working folder from the current directory, as
        // trayItemSwitchesTheEntry shows with Path.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder));
        QList<MessageBoxes::Request> boxes;
        // Records each request and answers Ok without showing any dialog.
        MessageBoxes::setHandlerForTesting([&boxes](const MessageBoxes::Request &request) {
            boxes.append(request);
            return QMessageBox::Ok;
        });
        QMenu menu;
        QAction *item = addAutostartItem(&menu, nullptr);
        // Registered before the trigger; the test also fails if this warning is never emitted.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("holds a control character")));
        item->trigger();
        // Restored before any check, so a failing check does not leave the process inside a folder
        // about to be removed.
        QDir::setCurrent(before);
        QVERIFY(!item->isChecked());
        QVERIFY(!QFile::exists(entryFile()));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text, QStringLiteral("컴퓨터 시작 시 실행을 켤 수 없습니다."));
        QVERIFY(boxes.first().details.contains(QStringLiteral("제어 문자")));
    }

    // The desktop may switch the entry off without removing it; the item then shows it off.
    void entrySwitchedOffByTheDesktop_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("as written") << QByteArray() << true;
        QTest::newRow("hidden") << QByteArray("Hidden=true\n") << false;
        QTest::newRow("not hidden") << QByteArray("Hidden=false\n") << true;
        QTest::newRow("autostart disabled")
            << QByteArray("X-GNOME-Autostart-enabled=false\n") << false;
        // Hidden=true under another group must not count; only the Desktop Entry group decides.
        QTest::newRow("in another group")
            << QByteArray("[Desktop Action x]\nHidden=true\n") << true;
    }
    void entrySwitchedOffByTheDesktop()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, enabled);
        // Writes our own entry first, which the test then edits as the desktop would.
        QVERIFY(setAutostartEnabled(true));
        {
            QFile entry(entryFile());
            QVERIFY(entry.open(QIODevice::ReadOnly));
            QByteArray text = entry.readAll();
            // The desktop's own line replaces ours, or follows the entry.
            text.replace("X-GNOME-Autostart-enabled=true\n", QByteArray());
            entry.close();
            QVERIFY(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
            entry.write(text + line);
        }
        QCOMPARE(isAutostartEnabled(), enabled);
        QMenu menu;
        QAction *item = addAutostartItem(&menu, nullptr);
        QCOMPARE(item->isChecked(), enabled);
        if (!enabled) {
            // Ticked again, the entry is written anew and on.
            item->trigger();
            QVERIFY(item->isChecked());
            QVERIFY(isAutostartEnabled());
        }
    }

    void trayItemSwitchesTheEntry()
    {
        QMenu menu;
        QAction *exit = menu.addAction(QStringLiteral("종료(&X)"));
        QAction *item = addAutostartItem(&menu, exit);
        QCOMPARE(item->text(), QStringLiteral("컴퓨터 시작 시 실행"));
        QVERIFY(item->isCheckable());
        QVERIFY(!item->isChecked());
        // The item is inserted directly before the action passed in, here the exit item.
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
        // Path holds the current directory at the moment of the trigger.
        QCOMPARE(entry.value(QStringLiteral("Path")).toString(), QDir::currentPath());
        QCOMPARE(entry.value(QStringLiteral("TryExec")).toString(),
                 QCoreApplication::applicationFilePath());

        // Switching off removes the file instead of marking it hidden.
        item->trigger();
        QVERIFY(!item->isChecked());
        QVERIFY(!QFile::exists(entryFile()));
        QVERIFY(!isAutostartEnabled());
    }

    void itemShowsAnEntryMadeEarlier()
    {
        // The entry exists before the item is made, so the item must read its initial state on
        // creation.
        QVERIFY(setAutostartEnabled(true));
        QMenu menu;
        QVERIFY(addAutostartItem(&menu, nullptr)->isChecked());
    }

    void switchThatCannotBeWrittenIsReportedAndUndone()
    {
        // A file where the autostart folder should be: nobody, not even root, can write there.
        QFile blocker(config->filePath(QStringLiteral("autostart")));
        // An empty file at the folder's path makes creating the autostart folder fail whatever the
        // user's permissions.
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
        // After the failed write the tick is undone, so the item does not show a state that was
        // never saved.
        QVERIFY(!item->isChecked());
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text, QStringLiteral("컴퓨터 시작 시 실행을 켤 수 없습니다."));
        // The details carry the entry location that could not be written.
        QCOMPARE(boxes.first().details, autostartLocation());
    }
};

QTEST_MAIN(AutostartTest)
#include "tst_autostart.moc"
