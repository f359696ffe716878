// OrvaneTimer.ini's one owner: what it writes, when, how often and how.
#include "data/settingsstore.h"
#include "support/filewrites.h"
#include "support/savetimer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace
{
// Shared settings for the cases below. kVolume and kLead share the notices group, which lets the
// signal test expect one notice per group.
const IntSetting kVolume{"notices", "chimeVolume", 80, 0, 100};
const IntSetting kLead{"notices", "jobLeadMinutes", 3, 0, 30};
const BoolSetting kOnTop{"window", "stayOnTop", false};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}
} // namespace

class SettingsStoreTest : public QObject
{
    Q_OBJECT
  private:
    // A fresh directory for every case: QSettings remembers files it has seen by their path.
    std::unique_ptr<QTemporaryDir> dir;
    QString iniPath() const { return dir->filePath(QStringLiteral("OrvaneTimer.ini")); }

  private Q_SLOTS:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }

    void changesAreWrittenOnceWhenTheyStop_data()
    {
        QTest::addColumn<QList<int>>("values");
        QList<int> drag;
        // 79 down to 0 gives 80 values, each differing from the file's 80.
        for (int volume = 79; volume >= 0; --volume)
            drag.append(volume);
        QTest::newRow("a slider dragged from 80 to 0") << drag;
        QTest::newRow("15 typed digit by digit") << QList<int>{1, 15};
        QTest::newRow("one change") << QList<int>{30};
    }

    void changesAreWrittenOnceWhenTheyStop()
    {
        QFETCH(QList<int>, values);
        // The starting file holds both notices keys, so each set is a real change.
        writeFile(iniPath(), "[notices]\nchimeVolume=80\njobLeadMinutes=3\n");
        FileWrites writes(iniPath());
        if (!writes.available())
            QSKIP("this system reports no file events");
        SettingsStore store(iniPath());
        for (int value : values) {
            store.setValue(kVolume, value);
            // value % 31 keeps the lead within 0 to 30: 79 gives 17, and 15 gives 15.
            store.setValue(kLead, value % 31);
            // However long the player takes between two steps, nothing is written meanwhile.
            QCoreApplication::processEvents();
        }
        // The edits themselves cause no write, even with events processed between them.
        QCOMPARE(writes.total(), 0);

        // The save timer is fired directly, giving one write that replaces the whole file rather
        // than writing into it.
        QVERIFY(fireSettingsSave(&store));
        QCOMPARE(writes.replaced(), 1);
        QCOMPARE(writes.inPlace(), 0);
        QSettings onDisk(iniPath(), QSettings::IniFormat);
        // The last values win: after the drag, volume is 0 and lead is 0 % 31 = 0.
        QCOMPARE(onDisk.value("notices/chimeVolume").toInt(), values.last());
        QCOMPARE(onDisk.value("notices/jobLeadMinutes").toInt(), values.last() % 31);

        // Nothing new: neither the exit nor the store's going writes again.
        QVERIFY(!fireSettingsSave(&store));
        store.save();
        // Neither save() nor the store's destruction adds a write, so the total stays at 1.
        QCOMPARE(writes.total(), 1);
    }

    // One write at exit, a whole new file, whatever the file was before.
    void exitWritesOnceAndNeverInPlace_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("exists");
        // Row "no file yet" creates no file at all, which differs from the empty file in the last
        // row.
        QTest::newRow("no file yet") << QByteArray() << false;
        QTest::newRow("a good file") << QByteArray("[window]\nstayOnTop=false\n") << true;
        QTest::newRow("a corrupt file") << QByteArray("[glo\xff\x01\n\0\0weather=3", 17) << true;
        QTest::newRow("an empty file") << QByteArray() << true;
    }

    void exitWritesOnceAndNeverInPlace()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, exists);
        if (exists)
            writeFile(iniPath(), before);
        FileWrites writes(iniPath());
        if (!writes.available())
            QSKIP("this system reports no file events");
        {
            SettingsStore store(iniPath());
            store.setValue(kOnTop, true);
            store.setValue(kVolume, 10);
            // The timer's exit: the store writes, then goes.
            store.save();
        }
        // Every starting state ends with exactly one replacement and no in-place write.
        QCOMPARE(writes.replaced(), 1);
        QCOMPARE(writes.inPlace(), 0);
        const QByteArray after = readAll(iniPath());
        QVERIFY2(after.contains("[window]\nstayOnTop=true\n"), after.constData());
        QVERIFY2(after.contains("chimeVolume=10\n"), after.constData());
        // The corrupt row's "weather=3" text must not carry over into the new file.
        QVERIFY2(!after.contains("weather="), after.constData());
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"OrvaneTimer.ini"});
    }

    void theSameValueAgainIsNoChange()
    {
        // The file already holds the values about to be set.
        writeFile(iniPath(), "[notices]\nchimeVolume=80\n[window]\nstayOnTop=true\n");
        FileWrites writes(iniPath());
        {
            SettingsStore store(iniPath());
            QSignalSpy changes(&store, &SettingsStore::changed);
            store.setValue(kVolume, 80);
            store.setValue(kOnTop, true);
            QCoreApplication::processEvents();
            // Setting an equal value neither marks the store dirty nor emits changed, and save()
            // then writes nothing, so the bytes stay exactly as written.
            QVERIFY(!store.hasUnsavedChanges());
            QVERIFY(changes.isEmpty());
            store.save();
        }
        // When file events are not reported, only the bytes are checked.
        if (writes.available())
            QCOMPARE(writes.total(), 0);
        QCOMPARE(readAll(iniPath()),
                 QByteArray("[notices]\nchimeVolume=80\n[window]\nstayOnTop=true\n"));
    }

    // Listeners hear of a group once its changes are all made, and read it whole.
    void changesAreToldOncePerGroup()
    {
        SettingsStore store(iniPath());
        QSignalSpy changes(&store, &SettingsStore::changed);
        QList<int> volumesSeen;
        // The lambda reads the volume each time changed fires; both readings being 30, the final
        // value, shows the signals come after all the sets.
        connect(&store, &SettingsStore::changed, this,
                [&](const QString &) { volumesSeen.append(store.value(kVolume)); });
        store.setValue(kVolume, 20);
        store.setValue(kLead, 9);
        store.setValue(kVolume, 30);
        store.setValue(kOnTop, true);
        // Nothing is emitted while values are set; the signals arrive only when events are
        // processed.
        QVERIFY(changes.isEmpty());
        QCoreApplication::processEvents();
        // Four sets across two groups give two signals, one for notices and then one for window.
        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("notices"));
        QCOMPARE(changes.at(1).at(0).toString(), QStringLiteral("window"));
        QCOMPARE(volumesSeen, (QList<int>{30, 30}));
    }

#ifdef Q_OS_UNIX
    // A file the player keeps private (it may hold an address) stays private when rewritten.
    void rewriteKeepsTheFilesPermissions()
    {
        writeFile(iniPath(), "[window]\nstayOnTop=false\n");
        // Owner-only permissions are set before the store replaces the file.
        QVERIFY(QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner));
        FileWrites writes(iniPath());
        {
            SettingsStore store(iniPath());
            store.setValue(kOnTop, true);
        }
        if (writes.available())
            QCOMPARE(writes.replaced(), 1);
        // After replacement the group and other bits are still clear, so the new file did not gain
        // wider permissions.
        QCOMPARE(QFileInfo(iniPath()).permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        QVERIFY(readAll(iniPath()).contains("stayOnTop=true"));
    }
#endif

    // No settings file is larger than a few lines: beyond the bound it is corrupt without being
    // read, and replaced.
    void sizeBound_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        // A file of exactly kSettingsFileLimit bytes is read; one byte more makes it corrupt.
        QTest::newRow("at the bound") << kSettingsFileLimit << true;
        QTest::newRow("one byte over") << kSettingsFileLimit + 1 << false;
        QTest::newRow("a hundred megabytes") << qint64(100) * 1024 * 1024 << false;
    }

    void sizeBound()
    {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        // The trailing ';' opens an INI comment line, which the padding fills.
        QByteArray content = "[notices]\nchimeVolume=35\n;";
        // Padding in a comment; past the bound the file is sparse, written at once.
        const qint64 padded = std::min(size, kSettingsFileLimit + 1);
        content += QByteArray(padded - content.size() - 1, 'x') + '\n';
        writeFile(iniPath(), content);
        // For the 100 MB row this extends the file past the padding; for the other rows the size
        // already matches.
        QVERIFY(QFile::resize(iniPath(), size));
        if (!read)
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("%1 bytes.*defaults").arg(size)));
        {
            SettingsStore store(iniPath());
            // Over the bound the file is not read, so volume takes its default of 80.
            QCOMPARE(store.value(kVolume), read ? 35 : kVolume.fallback);
            store.setValue(kLead, 7);
        }
        // An oversized file is rewritten small, while a readable file at the bound may keep its
        // comment padding.
        QVERIFY(QFileInfo(iniPath()).size() < (read ? kSettingsFileLimit + 100 : 1024));
        const SettingsStore reopened(iniPath());
        QCOMPARE(reopened.value(kLead), 7);
        QCOMPARE(reopened.value(kVolume), read ? 35 : kVolume.fallback);
    }

    // Where an earlier version kept the file (beside an installed executable), it is read once
    // and never written.
    void earlierFileIsCarriedOverAndLeftAlone_data()
    {
        QTest::addColumn<bool>("newFileExists");
        QTest::newRow("first start since") << false;
        QTest::newRow("already carried over") << true;
    }

    void earlierFileIsCarriedOverAndLeftAlone()
    {
        QFETCH(bool, newFileExists);
        // The earlier location is a separate directory, passed as the store's second argument.
        QTemporaryDir installed;
        const QString earlier = installed.filePath(QStringLiteral("OrvaneTimer.ini"));
        const QByteArray kept = "[notices]\nchimeVolume=15\njobLeadMinutes=4\n";
        writeFile(earlier, kept);
        if (newFileExists)
            writeFile(iniPath(), "[notices]\nchimeVolume=60\n");
        // Only the first start after the move logs, at info level, where the settings are now
        // kept.
        if (!newFileExists)
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression("now kept in"));
        {
            SettingsStore store(iniPath(), earlier);
            // An existing new file wins (60, with the default lead 3); otherwise the earlier
            // file's 15 and 4 are used.
            QCOMPARE(store.value(kVolume), newFileExists ? 60 : 15);
            QCOMPARE(store.value(kLead), newFileExists ? 3 : 4);
            store.setValue(kOnTop, true);
        }
        // The earlier file's bytes stay unchanged even though the store wrote a change.
        QCOMPARE(readAll(earlier), kept);
        const SettingsStore reopened(iniPath());
        // The carried-over values were written to the new path along with stayOnTop.
        QCOMPARE(reopened.value(kVolume), newFileExists ? 60 : 15);
        QVERIFY(reopened.value(kOnTop));
    }

    // The player's settings folder is made by the first write.
    void firstWriteMakesTheFolder()
    {
        const QString path = dir->filePath(QStringLiteral("config/OrvaneTimer/OrvaneTimer.ini"));
        {
            SettingsStore store(path);
            // Opening the store creates nothing: the folder stays absent until a value is set and
            // the store is destroyed.
            QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));
            store.setValue(kVolume, 5);
        }
        // A fresh store on the same path reads back the stored 5.
        QCOMPARE(SettingsStore(path).value(kVolume), 5);
    }
};

QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "tst_settingsstore.moc"
