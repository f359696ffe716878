#include "data/datafilewatcher.h"

#include <QFile>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Saves as editors make them reach the watcher as one signal per real change.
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

QTEST_GUILESS_MAIN(DataFileWatcherTest)
#include "tst_datafilewatcher.moc"
