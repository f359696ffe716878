// Only plain files are opened: a pipe by the name of a file the timer reads or writes must not
// hold the start or the quit. A watchdog ends the test when something waits on a pipe.
#include "app/application.h"
#include "data/plainfile.h"
#include "data/settingsfile.h"
#include "data/settingsstore.h"
#include "tests/support/logcapture.h"
#include "tests/support/watchdog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace
{
// Long enough for any plain start; a pipe that is waited on never ends.
constexpr int kWatchMs = 20000;
constexpr qint64 kAnyGrowth = qint64(1) << 40;
} // namespace

class PlainFileTest : public QObject
{
    Q_OBJECT
  private:
    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }
    static bool makePipe(const QString &path)
    {
#ifdef Q_OS_UNIX
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
        Q_UNUSED(path)
        return false;
#endif
    }

  private Q_SLOTS:
    void initTestCase()
    {
#ifndef Q_OS_UNIX
        QSKIP("pipes and devices do not live among files on Windows");
#endif
        QVERIFY(dir.isValid());
    }

    void opensOnlyPlainFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opened");
        QTest::newRow("plain file") << "plain" << true;
        QTest::newRow("link to a plain file") << "link to plain" << true;
        QTest::newRow("pipe") << "pipe" << false;
        QTest::newRow("link to a pipe") << "link to pipe" << false;
        QTest::newRow("device") << "device" << false;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("missing") << "missing" << false;
    }
    void opensOnlyPlainFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opened);
        const QString name = path(kind);
        if (kind.endsWith(QLatin1String("plain"))) {
            QFile plain(path(QStringLiteral("plain")));
            if (!plain.exists())
                QVERIFY(plain.open(QIODevice::WriteOnly) && plain.write("data") == 4);
        }
        if (kind.endsWith(QLatin1String("pipe")) && !QFile::exists(path(QStringLiteral("pipe"))))
            QVERIFY(makePipe(path(QStringLiteral("pipe"))));
        if (kind.startsWith(QLatin1String("link to ")))
            QVERIFY(QFile::link(path(kind.mid(8)), name));
        QString opening = name;
        if (kind == QLatin1String("device"))
            opening = QStringLiteral("/dev/zero");
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(name));

        Watchdog watchdog(kWatchMs, kAnyGrowth);
        QFile file(opening);
        QString why;
        QCOMPARE(openPlainFile(file, &why), opened);
        QCOMPARE(why.isEmpty(), opened);
        if (opened)
            QCOMPARE(file.readAll(), QByteArray("data"));
    }

    // A pipe named like the optional font file in the working folder is passed over, with a
    // line in the log, and the start goes on.
    void pipeAsFontFileDoesNotHoldTheStart()
    {
        const QString work = path(QStringLiteral("work"));
        QVERIFY(QDir().mkpath(work));
        QVERIFY(makePipe(work + QStringLiteral("/Eunjin.ttf")));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work));
        LogCapture log;
        {
            Watchdog watchdog(kWatchMs, kAnyGrowth);
            prepareApplication(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        }
        QDir::setCurrent(before);
        QVERIFY2(log.lines.join(QLatin1Char('\n'))
                     .contains(QLatin1String("Eunjin.ttf is no plain file")),
                 qPrintable(log.lines.join(QLatin1Char('\n'))));
    }

    // A pipe put in place of the settings file while the timer runs: the save at the quit is
    // refused with a line in the log instead of waiting on the pipe for good.
    void pipeAsSettingsFileDoesNotHoldTheQuit()
    {
        const QString ini = path(QStringLiteral("OrvaneTimer.ini"));
        {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[global]\narbeit=3\n");
        }
        auto store = std::make_unique<SettingsStore>(ini);
        QCOMPARE(store->value(GlobalKeys::arbeit), 3);
        QVERIFY(QFile::remove(ini));
        QVERIFY(makePipe(ini));

        LogCapture log;
        {
            Watchdog watchdog(kWatchMs, kAnyGrowth);
            store->setValue(GlobalKeys::arbeit, 5);
            store->save();
            // As at the quit: what is still unwritten would be written now.
            store.reset();
        }
        QVERIFY2(log.lines.join(QLatin1Char('\n')).contains(QLatin1String("(no plain file)")),
                 qPrintable(log.lines.join(QLatin1Char('\n'))));
        // The pipe is left as it is.
        QVERIFY(!QFileInfo(ini).isFile() && QFileInfo::exists(ini));
    }
};

QTEST_MAIN(PlainFileTest)
#include "tst_plainfile.moc"
