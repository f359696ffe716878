// Where the timer looks for its data files and where it keeps its settings, wherever it was
// started from and however it was installed.
#include "data/datafolders.h"
#include "tests/support/datafolder.h"
#include "ui/widget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{
const QString kHome = QStringLiteral("/home/player");
const QString kUserData = QStringLiteral("/home/player/.local/share/OrvaneTimer");
const QString kLocalData = QStringLiteral("/usr/local/share/OrvaneTimer");
const QString kSystemData = QStringLiteral("/usr/share/OrvaneTimer");
const QString kUserConfig = QStringLiteral("/home/player/.config/OrvaneTimer");
// Prefixes that mark an installed copy; the rows "/home/player/usr" and "/optional/timer" expect
// settings beside the executable, so a path counts as inside only when it starts with one of these
// as whole folders.
const QStringList kUnixSystemFolders{QStringLiteral("/usr"), QStringLiteral("/opt"),
                                     QStringLiteral("/bin")};
// Given in native backslash form; the Program Files rows with forward slashes or lower case still
// count as inside, so the comparison ignores separator style and letter case.
const QStringList kWindowsSystemFolders{QStringLiteral("C:\\Program Files"),
                                        QStringLiteral("C:\\Program Files (x86)"),
                                        QStringLiteral("C:\\Windows")};

// Builds the places of one imagined run: the working folder, the executable folder and whether it
// is writable vary, and the rest stays fixed, so each row changes only what it tests.
FolderPlaces places(const QString &working, const QString &executable, bool writable,
                    const QString &config = kUserConfig)
{
    FolderPlaces p;
    p.systemFolders = kUnixSystemFolders;
    p.workingFolder = working;
    p.appDataFolders = {kUserData, kLocalData, kSystemData};
    // Left with the unresolved "..": the portable row expects /home/player/timer to give
    // /home/player/share/OrvaneTimer, and for /usr/bin it resolves to kSystemData, which the first
    // row lists only once.
    p.bundledDataFolder = executable + QStringLiteral("/../share/OrvaneTimer");
    p.executableFolder = executable;
    // The flag is all that marks the folder writable; nothing here touches the disk, and the
    // expected lists name /home/player paths whether or not they exist.
    p.executableFolderWritable = writable;
    // An empty config folder stands for a run with no settings folder known, as the last
    // lookupOrder row uses it.
    p.configFolder = config;
    return p;
}

// Opening for writing creates an empty file, closed when the QFile leaves scope; a failing QVERIFY
// here returns only from this helper, though the test is still marked failed.
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}
} // namespace

// Needed so FolderPlaces can be a test-data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(FolderPlaces)

class DataFoldersTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void lookupOrder_data()
    {
        QTest::addColumn<FolderPlaces>("given");
        QTest::addColumn<QStringList>("dataFolders");
        QTest::addColumn<QString>("settings");

        // The home folder is the working folder, so it comes first, then the three app data
        // folders; the bundled folder resolves to /usr/share/OrvaneTimer and is not added again,
        // and the read-only /usr/bin sends the settings to kUserConfig.
        QTest::newRow("installed, started from the menu in the home folder")
            << places(kHome, QStringLiteral("/usr/bin"), false)
            << QStringList{kHome, kUserData, kLocalData, kSystemData} << kUserConfig;
        // The bundled folder of an unpacked copy is looked in last, after the system data folder,
        // and a writable executable folder outside the system folders keeps the settings.
        QTest::newRow("unpacked copy in a writable folder, started in its sample folder")
            << places(QStringLiteral("/home/player/timer/sample"),
                      QStringLiteral("/home/player/timer"), true)
            << QStringList{QStringLiteral("/home/player/timer/sample"), kUserData, kLocalData,
                           kSystemData, QStringLiteral("/home/player/share/OrvaneTimer")}
            << QStringLiteral("/home/player/timer");
        QTest::newRow("installed under /opt, read-only")
            << places(kHome, QStringLiteral("/opt/orvane/bin"), false)
            << QStringList{kHome, kUserData, kLocalData, kSystemData,
                           QStringLiteral("/opt/orvane/share/OrvaneTimer")}
            << kUserConfig;
        // The working folder equals kUserData, so it is not repeated later in the list.
        QTest::newRow("started in the player's own data folder: looked in once")
            << places(kUserData, QStringLiteral("/usr/bin"), false)
            << QStringList{kUserData, kLocalData, kSystemData} << kUserConfig;
        // Read-only and inside /usr, yet with no config folder known the settings still fall back
        // to the executable folder.
        QTest::newRow("read-only and no settings folder known: beside the executable")
            << places(kHome, QStringLiteral("/usr/bin"), false, QString())
            << QStringList{kHome, kUserData, kLocalData, kSystemData} << QStringLiteral("/usr/bin");
    }
    void lookupOrder()
    {
        QFETCH(FolderPlaces, given);
        QFETCH(QStringList, dataFolders);
        QFETCH(QString, settings);
        // QStringList comparison is order-sensitive, so the order of lookup is checked, not just
        // the set of folders.
        QCOMPARE(dataFolderCandidates(given), dataFolders);
        QCOMPARE(settingsFolder(given), settings);
    }

    // Only a copy the player unpacked keeps its settings beside itself; an installed one never
    // writes into the system's folders, not even run by root.
    void settingsOfPortableCopiesOnly_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QStringList>("systemFolders");
        QTest::addColumn<QString>("configFolder");
        // True where the settings are expected in the executable folder, false where they go to
        // the config folder.
        QTest::addColumn<bool>("beside");

        const QString winConfig = QStringLiteral("C:/Users/player/AppData/Local/OrvaneTimer");
        QTest::newRow("unpacked in the player's folder")
            << "/home/player/games/OrvaneTimer" << true << kUnixSystemFolders << kUserConfig
            << true;
        QTest::newRow("installed in /usr/bin, run by the player")
            << "/usr/bin" << false << kUnixSystemFolders << kUserConfig << false;
        // Running as root makes /usr/bin writable, but being inside a system folder still keeps
        // the settings out of it.
        QTest::newRow("installed in /usr/bin, run by root")
            << "/usr/bin" << true << kUnixSystemFolders
            << QStringLiteral("/root/.config/OrvaneTimer") << false;
        QTest::newRow("installed in /usr/local/bin, run by root")
            << "/usr/local/bin" << true << kUnixSystemFolders << kUserConfig << false;
        QTest::newRow("under /opt, writable")
            << "/opt/orvane/bin" << true << kUnixSystemFolders << kUserConfig << false;
        QTest::newRow("a folder only named like one")
            << "/home/player/usr" << true << kUnixSystemFolders << kUserConfig << true;
        // "/optional" begins with the text "/opt" but is another folder, so the copy counts as
        // portable.
        QTest::newRow("beside /opt, not in it")
            << "/optional/timer" << true << kUnixSystemFolders << kUserConfig << true;
        QTest::newRow("unpacked on a Windows desktop")
            << "C:/Users/player/Desktop/OrvaneTimer" << true << kWindowsSystemFolders << winConfig
            << true;
        QTest::newRow("in Program Files, run as administrator")
            << "C:/Program Files/OrvaneTimer" << true << kWindowsSystemFolders << winConfig
            << false;
        QTest::newRow("in Program Files (x86), other letter case")
            << "c:/program files (x86)/OrvaneTimer" << true << kWindowsSystemFolders << winConfig
            << false;
        QTest::newRow("in Program Files, the folder named natively")
            << "C:\\Program Files\\OrvaneTimer" << true << kWindowsSystemFolders << winConfig
            << false;
        // Outside every system folder but not writable, so the settings go to the config folder.
        QTest::newRow("unpacked on a read-only medium")
            << "/media/player/stick/OrvaneTimer" << false << kUnixSystemFolders << kUserConfig
            << false;
    }

    void settingsOfPortableCopiesOnly()
    {
        QFETCH(QString, executable);
        QFETCH(bool, writable);
        QFETCH(QStringList, systemFolders);
        QFETCH(QString, configFolder);
        QFETCH(bool, beside);
        // Everything but the system folders comes from places(); the row's list replaces the Unix
        // one, so the Windows rows are tested on any system.
        FolderPlaces given = places(kHome, executable, writable, configFolder);
        given.systemFolders = systemFolders;
        QCOMPARE(settingsFolder(given), beside ? executable : configFolder);
    }

    // The run's own places name system folders for this system, and the build's executables lie
    // outside them.
    void thisRunsPlacesKnowTheSystemFolders()
    {
        // Read from the real environment of this run, unlike the hand-built places above.
        const FolderPlaces run = currentFolderPlaces();
        QVERIFY(!run.systemFolders.isEmpty());
        QVERIFY(!isInSystemFolder(QDir::homePath(), run.systemFolders));
#ifdef Q_OS_WIN
        // The ProgramFiles value is joined with a forward slash, so a mixed-separator path must
        // still be found inside.
        QVERIFY(isInSystemFolder(qEnvironmentVariable("ProgramFiles") + "/OrvaneTimer",
                                 run.systemFolders));
#else
        QVERIFY(isInSystemFolder(QStringLiteral("/usr/bin"), run.systemFolders));
#endif
    }

    // Folders are searched in the given order and the first holding a regular file wins: the
    // directory in the first folder is passed over, the second beats the third, and a name found
    // nowhere gives an empty string.
    void firstFolderHoldingTheFileWins()
    {
        // All three folders are removed when the test returns.
        QTemporaryDir first, second, third;
        // A folder by the file's name is not the file.
        QVERIFY(QDir(first.path()).mkdir(QStringLiteral("Sequence.lua")));
        touch(second.filePath(QStringLiteral("Sequence.lua")));
        touch(third.filePath(QStringLiteral("Sequence.lua")));
        touch(third.filePath(QStringLiteral("weathercommon.xml")));
        const QStringList folders{first.path(), second.path(), third.path()};

        QCOMPARE(findDataFile(QStringLiteral("Sequence.lua"), folders),
                 second.filePath(QStringLiteral("Sequence.lua")));
        QCOMPARE(findDataFile(QStringLiteral("weathercommon.xml"), folders),
                 third.filePath(QStringLiteral("weathercommon.xml")));
        QCOMPARE(findDataFile(QStringLiteral("Eunjin.ttf"), folders), QString());
    }

    void missingWeatherFileNamesEveryFolderLookedIn()
    {
        TestDataFolder working;
        QTemporaryDir installed;
        // Only the schedule file is installed; the weather file exists in no folder the run looks
        // in.
        QVERIFY(QFile::copy(QStringLiteral(SAMPLE_DIR "/Sequence.lua"),
                            installed.filePath(QStringLiteral("Sequence.lua"))));
        FolderPlaces installedOnly = working.places();
        installedOnly.appDataFolders = {installed.path()};
        // Changes the places for the whole process; the window is built in its own scope so it is
        // destroyed before the places are put back.
        setFolderPlaces(installedOnly);
        {
            Widget window;
            // A missing weather file fails the startup.
            QVERIFY(!window.startupOk);
        }
        setFolderPlaces(working.places());

        // The schedule file was found in the second folder; only the weather file is missing.
        QCOMPARE(working.boxes.size(), 1);
        QVERIFY(working.boxes.first().text.contains(QStringLiteral("weathercommon.xml")));
        // The details name one folder per line, in native separators.
        const QStringList lines = working.boxes.first().details.split(QLatin1Char('\n'));
        const qsizetype workingLine = lines.indexOf(QDir::toNativeSeparators(QDir::currentPath()));
        // Index above 0: the working folder is listed but not as the first line.
        QVERIFY(workingLine > 0);
        // The installed folder comes after the working folder, in lookup order.
        QVERIFY(lines.indexOf(QDir::toNativeSeparators(installed.path())) > workingLine);
    }
};

// A full QApplication, not a GUI-less one, because Widget is built in a test.
QTEST_MAIN(DataFoldersTest)
#include "tst_datafolders.moc"
