#include "data/datafilewatcher.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>
#include <system_error>

// Saves as editors make them reach the watcher as one signal per real change.
namespace
{
// A file moved over another in one step, as editors save: std::rename cannot replace a file on
// Windows, the filesystem library can everywhere.
bool moveOver(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), error);
    return !error;
}
} // namespace

class DataFileWatcherTest : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void init();
    void cleanup();

    void writeInPlace();
    void atomicRenameKeepsTheWatch();
    void briefAbsenceIsOneChange();
    void sameContentIsNoChange();
    void fileGoneForGoodIsReported();
    void onlyTheChangedFileIsNamed();
    void nameIsFollowedAcrossReplacement_data();
    void nameIsFollowedAcrossReplacement();

  private:
    static void writeInPlace(const QString &path, const QByteArray &content);
    static void writeAtomically(const QString &path, const QByteArray &content);
    // Long enough for any settle round that a stray event could start.
    static void settleFully() { QTest::qWait(kSettleMs * 6); }

    static constexpr int kSettleMs = 50;
    std::unique_ptr<QTemporaryDir> dir;
    QString first;
    QString second;
};

void DataFileWatcherTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    first = dir->filePath(QStringLiteral("Sequence.lua"));
    second = dir->filePath(QStringLiteral("weathercommon.xml"));
    writeInPlace(first, "one");
    writeInPlace(second, "<weathercommon/>");
}

void DataFileWatcherTest::cleanup()
{
    dir.reset();
}

void DataFileWatcherTest::writeInPlace(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

void DataFileWatcherTest::writeAtomically(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    QVERIFY(file.commit());
}

void DataFileWatcherTest::writeInPlace()
{
    DataFileWatcher watcher({first}, nullptr, kSettleMs);
    QSignalSpy changes(&watcher, &DataFileWatcher::fileChanged);
    writeInPlace(first, "two");
    QTRY_COMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toString(), first);
    settleFully();
    QCOMPARE(changes.count(), 1);
}

void DataFileWatcherTest::atomicRenameKeepsTheWatch()
{
    DataFileWatcher watcher({first}, nullptr, kSettleMs);
    QSignalSpy changes(&watcher, &DataFileWatcher::fileChanged);
    writeAtomically(first, "two");
    QTRY_COMPARE(changes.count(), 1);
    // The renamed-in file is watched in its turn.
    writeInPlace(first, "three");
    QTRY_COMPARE(changes.count(), 2);
    writeAtomically(first, "four");
    QTRY_COMPARE(changes.count(), 3);
}

void DataFileWatcherTest::briefAbsenceIsOneChange()
{
    DataFileWatcher watcher({first}, nullptr, kSettleMs);
    QSignalSpy changes(&watcher, &DataFileWatcher::fileChanged);
    QVERIFY(QFile::rename(first, first + QStringLiteral("~")));
    // Gone for a few settle rounds, well inside the grace period.
    QTest::qWait(kSettleMs * 4);
    QCOMPARE(changes.count(), 0);
    writeInPlace(first, "two");
    QTRY_COMPARE(changes.count(), 1);
    settleFully();
    QCOMPARE(changes.count(), 1);
}

void DataFileWatcherTest::sameContentIsNoChange()
{
    DataFileWatcher watcher({first}, nullptr, kSettleMs);
    QSignalSpy changes(&watcher, &DataFileWatcher::fileChanged);
    writeAtomically(first, "one");
    writeInPlace(first, "one");
    settleFully();
    QCOMPARE(changes.count(), 0);
}

void DataFileWatcherTest::fileGoneForGoodIsReported()
{
    DataFileWatcher watcher({first}, nullptr, kSettleMs);
    QSignalSpy changes(&watcher, &DataFileWatcher::fileChanged);
    QVERIFY(QFile::remove(first));
    QTRY_COMPARE_WITH_TIMEOUT(changes.count(), 1, DataFileWatcher::kMissingGraceMs * 3);
    QCOMPARE(changes.at(0).at(0).toString(), first);
    writeInPlace(first, "back");
    QTRY_COMPARE(changes.count(), 2);
}

void DataFileWatcherTest::onlyTheChangedFileIsNamed()
{
    DataFileWatcher watcher({first, second}, nullptr, kSettleMs);
    QSignalSpy changes(&watcher, &DataFileWatcher::fileChanged);
    writeAtomically(second, "<weathercommon version=\"1\"/>");
    QTRY_COMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toString(), second);
    settleFully();
    QCOMPARE(changes.count(), 1);
}

// However the file behind the name is replaced, the name is still followed: a change is seen,
// and so is a later save in place into whatever the name now stands for.
void DataFileWatcherTest::nameIsFollowedAcrossReplacement_data()
{
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("startsAsLink");
    QTest::newRow("renamed over") << "rename" << false;
    QTest::newRow("deleted and made anew") << "recreate" << false;
    QTest::newRow("link replaced by a file") << "rename" << true;
    QTest::newRow("file replaced by a link") << "link" << false;
    QTest::newRow("link pointed elsewhere") << "link" << true;
    QTest::newRow("link's target renamed over") << "target" << true;
}

void DataFileWatcherTest::nameIsFollowedAcrossReplacement()
{
    QFETCH(QString, replacement);
    QFETCH(bool, startsAsLink);
#ifdef Q_OS_WIN
    if (startsAsLink || replacement == QLatin1String("link") ||
        replacement == QLatin1String("target"))
        QSKIP("links need rights a player rarely has on Windows");
#endif
    // The files a link may stand for lie in a folder of their own.
    QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("store")));
    const QString stored = dir->filePath(QStringLiteral("store/Sequence.lua"));
    const QString other = dir->filePath(QStringLiteral("store/other.lua"));
    writeInPlace(stored, "stored");
    writeInPlace(other, "other");
    if (startsAsLink) {
        QVERIFY(QFile::remove(first));
        QVERIFY(QFile::link(stored, first));
    }
    DataFileWatcher watcher({first}, nullptr, kSettleMs);
    QSignalSpy changes(&watcher, &DataFileWatcher::fileChanged);
    const QString fresh = dir->filePath(QStringLiteral("fresh"));
    QString nowBehind = first;
    if (replacement == QLatin1String("rename")) {
        writeInPlace(fresh, "renamed in");
        QVERIFY(moveOver(fresh, first));
    } else if (replacement == QLatin1String("recreate")) {
        QVERIFY(QFile::remove(first));
        writeInPlace(first, "made anew");
    } else if (replacement == QLatin1String("link")) {
        QVERIFY(QFile::link(other, fresh));
        QVERIFY(moveOver(fresh, first));
        nowBehind = other;
    } else {
        writeInPlace(fresh, "new target");
        QVERIFY(moveOver(fresh, stored));
        nowBehind = stored;
    }
    QTRY_COMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toString(), first);
    // Where the old watch would be lost: a save in place, into the file the name stands for now.
    writeInPlace(nowBehind, "saved in place");
    QTRY_COMPARE(changes.count(), 2);
    settleFully();
    QCOMPARE(changes.count(), 2);
}

QTEST_GUILESS_MAIN(DataFileWatcherTest)
#include "tst_datafilewatcher.moc"
