// One timer per player: a second start hands over to the running timer and ends, and a timer
// that was killed leaves nothing behind that blocks the next start. The timer itself runs here
// as separate processes, in a private runtime, home and working folder of their own.
#include "app/singleinstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

namespace
{
const QByteArray kHandedOver = "a second start asked for the window";
#ifdef Q_OS_WIN
// On Windows the timer locks in the player's temporary folder, listens on a pipe named after the
// profile folder, needs the DLLs and plug-ins beside the build's executable, and is ended with
// WM_CLOSE rather than SIGTERM: the timer started as a process cannot be moved into a private
// folder there, so those tests run where the runtime folder can be.
const char *const kNotRedirectable =
    "the timer's lock, pipe and runtime cannot be moved into a private folder on Windows";
#endif
} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT
  private:
    std::unique_ptr<QTemporaryDir> root;
    std::vector<std::unique_ptr<QProcess>> timers;

    QString path(const QString &name) const { return root->filePath(name); }
    QString socketPath() const { return path(QStringLiteral("run/orvane-timer.socket")); }

    // A timer started the way a player starts it, with every folder it touches in `root`.
    QProcess *startTimer()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("home/.config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("home/.local/share")));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), path(QStringLiteral("nothing")));
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   QStringLiteral("orvane.instance.debug=true"));
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(path(QStringLiteral("work")));
        process->start(path(QStringLiteral("bin/OrvaneTimer")), {});
        process->waitForStarted(10000);
        timers.push_back(std::move(process));
        return timers.back().get();
    }

    // True once a timer answers on the socket.
    bool waitUntilListening(int timeoutMs = 30000) const
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            QLocalSocket probe;
            probe.connectToServer(socketPath());
            if (probe.waitForConnected(200))
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    static bool waitForOutput(QProcess *process, const QByteArray &text, QByteArray &seen)
    {
        const QDeadlineTimer deadline(20000);
        while (!seen.contains(text) && !deadline.hasExpired()) {
            process->waitForReadyRead(200);
            seen += process->readAllStandardError();
        }
        return seen.contains(text);
    }

  private Q_SLOTS:
    void init()
    {
        root = std::make_unique<QTemporaryDir>();
        QVERIFY(root->isValid());
        QDir dir(root->path());
        for (const char *folder : {"run", "home", "work", "bin"})
            QVERIFY(dir.mkpath(QString::fromLatin1(folder)));
        QVERIFY(QFile::setPermissions(path(QStringLiteral("run")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        for (const char *file : {"Sequence.lua", "weathercommon.xml"})
            QVERIFY(QFile::copy(QStringLiteral(SAMPLE_DIR "/") + QString::fromLatin1(file),
                                path(QStringLiteral("work/")) + QString::fromLatin1(file)));
        // A copy of its own, so that its settings file lands in this test's folder.
        QVERIFY(
            QFile::copy(QStringLiteral(TIMER_EXECUTABLE), path(QStringLiteral("bin/OrvaneTimer"))));
    }

    void cleanup()
    {
        for (auto &process : timers) {
            process->kill();
            process->waitForFinished(5000);
        }
        timers.clear();
    }

    void secondStartHandsOverAndEnds()
    {
#ifdef Q_OS_WIN
        QSKIP(kNotRedirectable);
#endif
        QProcess *first = startTimer();
        QVERIFY(waitUntilListening());

        QProcess *second = startTimer();
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);

        QByteArray firstLog;
        QVERIFY2(waitForOutput(first, kHandedOver, firstLog), firstLog.constData());
        QCOMPARE(first->state(), QProcess::Running);
        // The second start wrote nothing, and the first writes only when it ends.
        QVERIFY(!QFile::exists(path(QStringLiteral("bin/OrvaneTimer.ini"))));
    }

    void killedTimerDoesNotBlockTheNextStart()
    {
#ifdef Q_OS_WIN
        QSKIP(kNotRedirectable);
#endif
        QProcess *killed = startTimer();
        QVERIFY(waitUntilListening());
        killed->kill();
        QVERIFY(killed->waitForFinished(10000));
        // What it leaves: its lock file and its socket.
        QVERIFY(QFile::exists(path(QStringLiteral("run/orvane-timer.lock"))));

        QProcess *next = startTimer();
        QVERIFY(waitUntilListening());
        QCOMPARE(next->state(), QProcess::Running);

        // ...and it is the one timer now: a further start hands over to it.
        QProcess *another = startTimer();
        QVERIFY(another->waitForFinished(30000));
        QCOMPARE(another->exitCode(), 0);
        QByteArray nextLog;
        QVERIFY2(waitForOutput(next, kHandedOver, nextLog), nextLog.constData());
    }

    void timerEndedByTheSystemSavesItsChoices()
    {
#ifdef Q_OS_WIN
        QSKIP(kNotRedirectable);
#endif
        QProcess *timer = startTimer();
        QVERIFY(waitUntilListening());
        // As at shutdown: SIGTERM, then the timer has a moment to go.
        timer->terminate();
        QVERIFY(timer->waitForFinished(30000));
        QCOMPARE(timer->exitStatus(), QProcess::NormalExit);
        QCOMPARE(timer->exitCode(), 0);
        QSettings saved(path(QStringLiteral("bin/OrvaneTimer.ini")), QSettings::IniFormat);
        QVERIFY(saved.contains(QStringLiteral("global/weatherShow")));
        QVERIFY(saved.contains(QStringLiteral("window/x")));
        // It let go of the lock: the next start is the one timer.
        QProcess *next = startTimer();
        QVERIFY(waitUntilListening());
        QCOMPARE(next->state(), QProcess::Running);
    }

    void lockOfADeadProcessIsTakenOver()
    {
        // A lock file as a timer leaves it, naming a process that has ended.
        QProcess ended;
#ifdef Q_OS_WIN
        // There is no sleep on Windows; this program lists its tests and ends.
        ended.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-functions")});
#else
        ended.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
#endif
        QVERIFY(ended.waitForStarted(10000));
        const qint64 deadPid = ended.processId();
        QVERIFY(ended.waitForFinished(10000));
        const QString lockPath = path(QStringLiteral("run/test.lock"));
        QByteArray written;
        {
            QLockFile ours(lockPath);
            QVERIFY(ours.tryLock(0));
            QFile file(lockPath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            written = file.readAll();
        }
        const qsizetype firstLineEnd = written.indexOf('\n');
        QVERIFY(firstLineEnd > 0);
        written.replace(0, firstLineEnd, QByteArray::number(deadPid));
        {
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write(written);
        }
        SingleInstance instance({lockPath, path(QStringLiteral("run/test.socket"))});
        QVERIFY(instance.claim());

        // Held by a live owner, the same lock keeps a second claim out.
        SingleInstance second({lockPath, path(QStringLiteral("run/test.socket"))});
        QVERIFY(!second.claim());
    }

    void handingOverToNobodyGivesUp()
    {
        SingleInstance lonely(
            {path(QStringLiteral("run/none.lock")), path(QStringLiteral("run/none.socket"))});
        QVERIFY(!lonely.askRunningToShow(300));
    }

    void bringToFrontShowsAWindowHiddenInTheTray()
    {
        QWidget window;
        window.hide();
        bringToFront(window);
        QVERIFY(window.isVisible());
        window.showMinimized();
        bringToFront(window);
        QVERIFY(!(window.windowState() & Qt::WindowMinimized));
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
