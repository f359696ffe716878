/*
 * Tests how the timer's four stored choices and other grouped settings are read from and written
 * to a real settings file, each case in a fresh temporary directory. Helpers write raw bytes, read
 * them back in text mode, and round-trip choices through a SettingsStore that is saved explicitly
 * and then destroyed. Data-driven cases feed malformed, out-of-range, foreign-group, binary and
 * unusable-path contents, and expect defaults and warnings; after saving, each resulting file must
 * hold the new choices. Unix-only cases use a FIFO, read-only folders and WithoutFileOverride to
 * cover in-place writes and files that cannot be written at all. The last case checks that
 * settingsFilePath resolves beside the executable whatever the working directory.
 */
#include "data/settingsfile.h"
#include "data/settingsstore.h"
#include "support/filewrites.h"
#include "support/withoutfileoverride.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Lets StoredChoices serve as a column type for QTest data rows, which pass through QVariant in
// addColumn and QFETCH.
Q_DECLARE_METATYPE(StoredChoices)

namespace
{
// Text mode: on Windows QSettings ends its lines with "\r\n", as Notepad wants them.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    // An unreadable path yields an empty array, so the callers' contains checks fail instead of
    // reading anything stale.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // On failure these macros return from this helper only, but the failure is still recorded
    // against the running case.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

StoredChoices readFrom(const QString &path)
{
    // The store is const and dropped at once, so reading alone must produce the choices.
    const SettingsStore settings(path);
    return readChoices(settings);
}

// As the timer does at exit.
void saveTo(const QString &path, const StoredChoices &choices)
{
    // The explicit save() comes before the store is destroyed, in the same order the exit path
    // uses.
    SettingsStore settings(path);
    writeChoices(settings, choices);
    settings.save();
}

// Compares field by field so that a failure names the differing field. The do/while(false) lets
// the macro stand as one statement, and each QCOMPARE returns from the calling test function on a
// mismatch.
#define COMPARE_CHOICES(actual, expected)                                                          \
    do {                                                                                           \
        const StoredChoices a_ = (actual);                                                         \
        const StoredChoices e_ = (expected);                                                       \
        QCOMPARE(a_.arbeit, e_.arbeit);                                                            \
        QCOMPARE(a_.weather, e_.weather);                                                          \
        QCOMPARE(a_.weatherShow, e_.weatherShow);                                                  \
        QCOMPARE(a_.weatherAlign, e_.weatherAlign);                                                \
    } while (false)

// Arguments go in the order arbeit, weather, show, align, which every row below relies on.
StoredChoices choices(int arbeit, int weather, bool show, int align)
{
    StoredChoices c;
    c.arbeit = arbeit;
    c.weather = weather;
    c.weatherShow = show;
    c.weatherAlign = align;
    return c;
}
} // namespace

class SettingsTest : public QObject
{
    Q_OBJECT
  private:
    // A fresh directory for every case: QSettings remembers files it has seen by their path.
    std::unique_ptr<QTemporaryDir> dir;
    QString iniPath() const { return dir->filePath(QStringLiteral("OrvaneTimer.ini")); }

  private Q_SLOTS:
    void init()
    {
        // Replacing the pointer deletes the previous case's directory and everything in it.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }

    void firstRunWithoutFileGivesDefaultsAndWritesThem()
    {
        // With no file present, reading must give default-constructed StoredChoices, and saving
        // those must create the file.
        COMPARE_CHOICES(readFrom(iniPath()), StoredChoices());
        saveTo(iniPath(), readFrom(iniPath()));

        const QByteArray text = readAll(iniPath());
        // The keys are expected under a [global] group, with the bool written as the word true.
        QVERIFY(text.startsWith("[global]\n"));
        for (const char *line :
             {"arbeit=0\n", "weather=0\n", "weatherShow=true\n", "weatherAlign=0\n"})
            QVERIFY2(text.contains(line), line);
    }

    void choicesSurviveARestart()
    {
        // Fifth region, weather window hidden and standing at the right edge.
        saveTo(iniPath(), choices(2, 4, false, 1));
        // These checks read the text on disk rather than only doing a second read, so the stored
        // format itself is pinned.
        const QByteArray text = readAll(iniPath());
        QVERIFY(text.contains("weather=4\n"));
        QVERIFY(text.contains("weatherShow=false\n"));
        QVERIFY(text.contains("weatherAlign=1\n"));
        COMPARE_CHOICES(readFrom(iniPath()), choices(2, 4, false, 1));
    }

    void readsWhatIsOnDisk_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<StoredChoices>("expected");

        // Missing keys keep their defaults, so a row lists only what it changes: "weatherAlign=1"
        // alone gives choices(0, 0, true, 1).
        QTest::newRow("align right")
            << QByteArray("[global]\nweatherAlign=1\n") << choices(0, 0, true, 1);
        QTest::newRow("align other than 0 or 1")
            << QByteArray("[global]\nweatherAlign=2\n") << choices(0, 0, true, 2);
        QTest::newRow("hidden") << QByteArray("[global]\nweatherShow=false\n")
                                << choices(0, 0, false, 0);
        // Indexes are not clamped on reading: -1 and 12 come back unchanged.
        QTest::newRow("indexes out of range")
            << QByteArray("[global]\narbeit=-1\nweather=12\n") << choices(-1, 12, true, 0);
        // Each value that does not parse as an int falls back to 0 on its own; here all three do.
        QTest::newRow("words where numbers belong")
            << QByteArray("[global]\narbeit=셋째\nweather=4x\nweatherAlign=right\n")
            << choices(0, 0, true, 0);
        // Values beyond int range are refused and replaced by the default, not truncated.
        QTest::newRow("numbers too big for an int")
            << QByteArray("[global]\narbeit=99999999999\nweather=-99999999999999999999999\n")
            << choices(0, 0, true, 0);
        // Keys that stand before any header, or in another group, are not read as choices.
        QTest::newRow("keys outside the group are not ours")
            << QByteArray("arbeit=3\n[other]\nweather=5\n") << choices(0, 0, true, 0);
        QTest::newRow("empty file") << QByteArray() << StoredChoices();
        // "\r\n" line ends give the same result as "\n".
        QTest::newRow("windows line ends")
            << QByteArray("[global]\r\narbeit=3\r\nweather=7\r\nweatherShow=false\r\n")
            << choices(3, 7, false, 0);
    }

    void readsWhatIsOnDisk()
    {
        QFETCH(QByteArray, content);
        QFETCH(StoredChoices, expected);
        // The raw bytes are written first, and readFrom then opens a fresh store on them.
        writeFile(iniPath(), content);
        COMPARE_CHOICES(readFrom(iniPath()), expected);
    }

    void garbageIsReplacedByOurChoices_data()
    {
        QTest::addColumn<QByteArray>("garbage");
        QTest::addColumn<bool>("onlyOurKeysRemain");

        // The bytes come from a fixed formula. The row passes false, so any stray keys QSettings
        // finds in them are tolerated, and only the choices and the parse status are checked.
        QByteArray binary;
        for (int i = 0; i < 512; ++i)
            binary.append(char((i * 73 + 11) % 256));
        QTest::newRow("bytes without meaning") << binary << false;
        QTest::newRow("broken section header")
            << QByteArray("[glo\x01\xff\nbal\0\0\x7f=\x80\x81\n[global\narbeit=9\n", 29) << true;
    }

    void garbageIsReplacedByOurChoices()
    {
        QFETCH(QByteArray, garbage);
        QFETCH(bool, onlyOurKeysRemain);
        writeFile(iniPath(), garbage);

        {
            // There is no save() call here: the choices must reach the file when the store goes
            // out of scope at the closing brace.
            SettingsStore settings(iniPath());
            // The corrupt content must read as defaults before it is overwritten.
            COMPARE_CHOICES(readChoices(settings), StoredChoices());
            writeChoices(settings, choices(1, 5, false, 1));
        }

        COMPARE_CHOICES(readFrom(iniPath()), choices(1, 5, false, 1));
        QSettings reopened(iniPath(), QSettings::IniFormat);
        QStringList keys = reopened.allKeys();
        // NoError means the rewritten file parses cleanly, so the garbage was replaced rather than
        // kept alongside the new keys.
        QCOMPARE(reopened.status(), QSettings::NoError);
        if (onlyOurKeysRemain) {
            keys.sort();
            // For this row, every key taken from the garbage is gone and exactly the four choice
            // keys remain, in sorted order.
            QCOMPARE(keys, QStringList({"global/arbeit", "global/weather", "global/weatherAlign",
                                        "global/weatherShow"}));
        }
    }

    void fallbacksSayWhy_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");

        // Each warning must match the regex, which names the key and the reason a default was
        // used.
        QTest::newRow("word for a number")
            << QByteArray("[global]\narbeit=셋째\n") << "global/arbeit.*is no number";
        QTest::newRow("number too big")
            << QByteArray("[global]\nweather=99999999999\n") << "global/weather.*lies outside";
        // The explicit length of 17 keeps the NULs, and the warning judges the whole file rather
        // than a single key.
        QTest::newRow("no settings file")
            << QByteArray("[glo\xff\x01\n\0\0weather=3", 17) << "is no settings file";
    }

    void fallbacksSayWhy()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        writeFile(iniPath(), content);
        // Fails the case when no such line is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(reason));
        COMPARE_CHOICES(readFrom(iniPath()), StoredChoices());
    }

    void failedSaveSaysWhy()
    {
        // A directory stands in the file's place. Opening the store logs "cannot read" and saving
        // logs "cannot write … lost", each ignoreMessage placed just before the call that logs it.
        QVERIFY(QDir(dir->path()).mkdir("OrvaneTimer.ini"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot read"));
        SettingsStore settings(iniPath());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot write.*lost"));
        writeChoices(settings, StoredChoices());
        settings.save();
    }

    void rowsOfOtherGroupsKeepToTheirRange_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("refused");

        QTest::newRow("absent") << QByteArray("[global]\nlead=3\n") << 5 << false;
        // Both ends of the range 0 to 60 are accepted as they are.
        QTest::newRow("lowest") << QByteArray("[notices]\nlead=0\n") << 0 << false;
        QTest::newRow("highest") << QByteArray("[notices]\nlead=60\n") << 60 << false;
        // Values outside the range, or not numbers, give the default 5 and log a warning naming
        // notices/lead.
        QTest::newRow("below") << QByteArray("[notices]\nlead=-1\n") << 5 << true;
        QTest::newRow("above") << QByteArray("[notices]\nlead=61\n") << 5 << true;
        QTest::newRow("no number") << QByteArray("[notices]\nlead=soon\n") << 5 << true;
    }

    void rowsOfOtherGroupsKeepToTheirRange()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, expected);
        QFETCH(bool, refused);
        // Default 5 and range 0 to 60, as the rows above show.
        const IntSetting lead{"notices", "lead", 5, 0, 60};
        writeFile(iniPath(), content);
        if (refused)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("notices/lead"));
        {
            SettingsStore settings(iniPath());
            QCOMPARE(settings.value(lead), expected);

            // Written beside the four choices, which stay as they were.
            settings.setValue(lead, 42);
            writeChoices(settings, choices(1, 2, false, 1));
        }
        // A fresh read must find the notices value and the global choices side by side.
        const SettingsStore reopened(iniPath());
        QCOMPARE(reopened.value(lead), 42);
        COMPARE_CHOICES(readChoices(reopened), choices(1, 2, false, 1));
    }

    void readableFileKeepsWhatElseItHolds()
    {
        // The file is readable, so its unknown [notes] group must survive the save, unlike the
        // garbage cases where everything else is dropped.
        writeFile(iniPath(), "[global]\narbeit=2\n\n[notes]\nowner=player\n");
        saveTo(iniPath(), choices(3, 1, true, 0));

        const QSettings reopened(iniPath(), QSettings::IniFormat);
        // A plain QSettings reads the foreign key, since the store reads through IntSetting and
        // BoolSetting descriptors.
        QCOMPARE(reopened.value("notes/owner").toString(), QStringLiteral("player"));
        COMPARE_CHOICES(readFrom(iniPath()), choices(3, 1, true, 0));
    }

    void savingLeavesNoStrayFilesBehind()
    {
        // After two saves in a row, no temporary file may remain, hidden ones included.
        saveTo(iniPath(), choices(1, 2, true, 1));
        saveTo(iniPath(), choices(2, 3, false, 0));
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"OrvaneTimer.ini"});
    }

    void unusablePlacesGiveDefaultsWithoutHarm()
    {
        // A directory in the file's place can be neither read nor replaced.
        QVERIFY(QDir(dir->path()).mkdir("OrvaneTimer.ini"));
        // Reading gives defaults, and saving neither removes nor replaces the directory.
        COMPARE_CHOICES(readFrom(iniPath()), StoredChoices());
        saveTo(iniPath(), choices(4, 4, false, 1));
        QVERIFY(QFileInfo(iniPath()).isDir());
        QVERIFY(QDir(dir->path()).rmdir("OrvaneTimer.ini"));

        // A "directory" that is really a file can hold nothing, not even for the superuser.
        const QString blocker = dir->filePath("blocker");
        writeFile(blocker, "not a directory");
        // A path under a regular file cannot exist, so the save must fail and leave the blocker's
        // bytes untouched.
        const QString inside = blocker + "/OrvaneTimer.ini";
        COMPARE_CHOICES(readFrom(inside), StoredChoices());
        saveTo(inside, choices(4, 4, false, 1));
        QCOMPARE(readAll(blocker), QByteArray("not a directory"));
    }

#ifdef Q_OS_UNIX
    void pipeInPlaceNeitherBlocksNorKeepsAnything()
    {
        // Opening a FIFO for reading can wait for a writer, so the case passes only if neither the
        // read nor the save waits on it.
        QCOMPARE(::mkfifo(QFile::encodeName(iniPath()).constData(), 0600), 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no plain file.*not kept"));
        COMPARE_CHOICES(readFrom(iniPath()), StoredChoices());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no plain file.*not kept"));
        saveTo(iniPath(), choices(1, 1, true, 1));
        // The FIFO is still there; no regular file was put in its place.
        QVERIFY(!QFileInfo(iniPath()).isFile());
    }

    // A file the player may write in a folder that takes no new file: the atomic save cannot
    // put its new file there, so the file is written over in place.
    void writableFileInAClosedFolderIsWrittenInPlace_data()
    {
        QTest::addColumn<QByteArray>("before");
        // The good file's [notes] group must survive (checked at the end); the corrupt file is
        // left holding only the new choices.
        QTest::newRow("good file") << QByteArray("[global]\narbeit=1\n\n[notes]\nowner=me\n");
        QTest::newRow("corrupt file") << QByteArray("[glo\xff\x01\n\0\0weather=3", 17);
    }

    void writableFileInAClosedFolderIsWrittenInPlace()
    {
        QFETCH(QByteArray, before);
        writeFile(iniPath(), before);
        WithoutFileOverride permissionsBind;
        // Root is not bound by permission bits, so the closed folder refuses new files only while
        // the override is set aside; otherwise the case is skipped.
        if (!permissionsBind.active())
            QSKIP("root's file permission override cannot be set aside here");
        // Read and search only: no file can be created in the folder, but the existing file stays
        // writable.
        QVERIFY(QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::ExeOwner));
        // Any "cannot write" warning fails the case, so writing in place must succeed without a
        // warning.
        QTest::failOnWarning(QRegularExpression("cannot write"));
        FileWrites writes(iniPath());
        saveTo(iniPath(), choices(3, 7, false, 1));
        QVERIFY(QFile::setPermissions(dir->path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // When file events are not reported, only the contents are checked.
        if (writes.available()) {
            QCOMPARE(writes.inPlace(), 1);
            QCOMPARE(writes.replaced(), 0);
        }
        // The bytes on disk: QSettings would answer from what it still holds in memory.
        const QByteArray after = readAll(iniPath());
        for (const char *line :
             {"[global]\n", "arbeit=3\n", "weather=7\n", "weatherShow=false\n", "weatherAlign=1\n"})
            QVERIFY2(after.contains(line), after.constData());
        // Only the readable "good file" row keeps its [notes] group.
        if (before.startsWith("[global]"))
            QVERIFY2(after.contains("[notes]\nowner=me\n"), after.constData());
    }

    void fileThatCannotBeWrittenAtAllSaysSo()
    {
        writeFile(iniPath(), "[global]\narbeit=1\n");
        WithoutFileOverride permissionsBind;
        if (!permissionsBind.active())
            QSKIP("root's file permission override cannot be set aside here");
        // With both the file and its folder read-only, neither a replacement nor an in-place write
        // can succeed.
        QVERIFY(QFile::setPermissions(iniPath(), QFile::ReadOwner));
        QVERIFY(QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::ExeOwner));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot write.*lost"));
        saveTo(iniPath(), choices(3, 7, false, 1));
        QVERIFY(QFile::setPermissions(dir->path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The original bytes must remain exactly as they were.
        QCOMPARE(readAll(iniPath()), QByteArray("[global]\narbeit=1\n"));
    }
#endif

    void fileLiesBesideTheExecutableWhateverTheWorkingDirectory()
    {
        // The working directory is restored right after the call, before any check could return
        // early from the case.
        const QString before = QDir::currentPath();
        QTemporaryDir elsewhere;
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        const QString path = settingsFilePath();
        QVERIFY(QDir::setCurrent(before));

        QVERIFY(QFileInfo(path).isAbsolute());
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("OrvaneTimer.ini"));
        QCOMPARE(QFileInfo(path).absolutePath(),
                 QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
        // The path must not fall under the temporary working directory.
        QVERIFY(!path.startsWith(elsewhere.path()));
    }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
