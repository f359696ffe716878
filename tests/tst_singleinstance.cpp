// One timer per player: a second start hands over to the running timer and ends, and a timer
// that was killed leaves nothing behind that blocks the next start. The timer itself runs here
// as separate processes, in a private runtime, home and working folder of their own.
#include "app/singleinstance.h"
#include "tests/support/logcapture.h"
#include "ui/messageboxes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
const QByteArray kHandedOver = "a second start asked for the window";
// Ends a timer as the system does at shutdown or log-off: SIGTERM on Linux; on Windows the
// session's end, asked of each of its windows (WM_QUERYENDSESSION, then WM_ENDSESSION).
void endAsTheSystemDoes(QProcess *process)
{
#ifdef Q_OS_WIN
    struct Search {
        DWORD pid;
        QList<HWND> windows;
    } search{DWORD(process->processId()), {}};
    // The timer listens before its window is shown.
    const auto shown = [&search] {
        return std::any_of(search.windows.begin(), search.windows.end(),
                           [](HWND window) { return IsWindowVisible(window) != FALSE; });
    };
    const QDeadlineTimer deadline(20000);
    while (!shown() && !deadline.hasExpired()) {
        QThread::msleep(100);
        search.windows.clear();
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto *search = reinterpret_cast<Search *>(data);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == search->pid)
                    search->windows.append(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
    }
    for (const UINT message : {UINT(WM_QUERYENDSESSION), UINT(WM_ENDSESSION)}) {
        for (HWND window : std::as_const(search.windows)) {
            DWORD_PTR answer = 0;
            SendMessageTimeoutW(window, message, message == WM_ENDSESSION ? TRUE : 0,
                                ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer);
        }
    }
#else
    process->terminate();
#endif
}

// What this test program does when started as a helper: a process that ends at once, one that
// only lives, and one that holds a lock as a timer does, answering on its socket or not at all
// (a timer whose window thread hangs).
int runHelper(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString mode = arguments.value(1);
    if (mode == QLatin1String("--exit"))
        return 0;
    const auto say = [](const char *text) {
        std::fputs(text, stdout);
        std::fflush(stdout);
    };
    if (mode == QLatin1String("--idle")) {
        say("ready\n");
        for (;;)
            QThread::sleep(60);
    }
    SingleInstance instance({arguments.value(2), arguments.value(3)});
    if (!instance.claim())
        return 1;
    QObject::connect(&instance, &SingleInstance::showRequested, [&say] { say("shown\n"); });
    say("holding\n");
    if (arguments.value(4) == QLatin1String("silent")) {
        for (;;)
            QThread::sleep(60);
    }
    return app.exec();
}

// Who left the lock file that a start finds in its place.
enum class Holder {
    Empty,
    Garbage,
    OtherHost,
    EndedProcess,
    OtherProgram,
    ThisProcess,
    YoungerProcess,
    BeforeBoot,
    AnsweringTimer,
    SilentTimer,
};
} // namespace
Q_DECLARE_METATYPE(Holder)

class SingleInstanceTest : public QObject
{
    Q_OBJECT
  private:
    std::unique_ptr<QTemporaryDir> root;
    std::vector<std::unique_ptr<QProcess>> timers;

    QString path(const QString &name) const { return root->filePath(name); }
    // The names of a timer started by startTimer().
    SingleInstance::Names timerNames() const
    {
        return SingleInstance::namesIn(path(QStringLiteral("run")));
    }
    QString socketPath() const { return timerNames().serverName; }

    // This test program under another name: a live process that is no timer.
    static QString otherProgram()
    {
        const QFileInfo self(QCoreApplication::applicationFilePath());
        const QString suffix = self.suffix();
        return self.absolutePath() + QStringLiteral("/tst_other_program") +
               (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    }

    // This test program as a helper (runHelper), once it has said `ready`.
    QProcess *startHelper(const QStringList &arguments, const QByteArray &ready,
                          const QString &program = QCoreApplication::applicationFilePath())
    {
        auto process = std::make_unique<QProcess>();
        process->start(program, arguments);
        if (!process->waitForStarted(10000))
            return nullptr;
        QByteArray said;
        const QDeadlineTimer deadline(20000);
        while (!ready.isEmpty() && !said.contains(ready) && !deadline.hasExpired()) {
            process->waitForReadyRead(200);
            said += process->readAllStandardOutput();
        }
        if (!ready.isEmpty() && !said.contains(ready))
            return nullptr;
        timers.push_back(std::move(process));
        return timers.back().get();
    }

    // A lock file as this process would write it, naming `pid` instead.
    QByteArray lockNaming(qint64 pid) const
    {
        const QString probe = path(QStringLiteral("run/probe.lock"));
        QByteArray written;
        {
            QLockFile ours(probe);
            if (!ours.tryLock(0))
                return QByteArray();
            QFile file(probe);
            if (file.open(QIODevice::ReadOnly))
                written = file.readAll();
        }
        const qsizetype firstLineEnd = written.indexOf('\n');
        if (firstLineEnd > 0)
            written.replace(0, firstLineEnd, QByteArray::number(pid));
        return written;
    }

    static bool writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(content) == content.size();
    }

    // A timer started the way a player starts it, with every folder it touches in `root`.
    QProcess *startTimer()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The one-timer names come from the runtime folder on Linux and from the temporary
        // folder on Windows.
        const QString run = QDir::toNativeSeparators(path(QStringLiteral("run")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
        env.insert(QStringLiteral("TMP"), run);
        env.insert(QStringLiteral("TEMP"), run);
#ifdef Q_OS_WIN
        // Ended through its windows, so it needs real ones; the Qt libraries and plug-ins are
        // those beside this test.
        const QString here = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("windows"));
        env.insert(QStringLiteral("PATH"),
                   here + QLatin1Char(';') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), here);
#else
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
#endif
        // Its log comes to this test even where a windowed program has no console.
        env.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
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

    static bool waitForOutput(QProcess *process, const QByteArray &text, QByteArray &seen,
                              QByteArray (QProcess::*read)() = &QProcess::readAllStandardError)
    {
        const QDeadlineTimer deadline(20000);
        while (!seen.contains(text) && !deadline.hasExpired()) {
            process->waitForReadyRead(200);
            seen += (process->*read)();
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

    void initTestCase()
    {
        QFile::remove(otherProgram());
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), otherProgram()));
    }

    void cleanupTestCase()
    {
        QFile::remove(otherProgram());
    }

    void cleanup()
    {
        MessageBoxes::setHandlerForTesting({});
        for (auto &process : timers) {
            process->kill();
            process->waitForFinished(5000);
        }
        timers.clear();
    }

    void secondStartHandsOverAndEnds()
    {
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
        QProcess *killed = startTimer();
        QVERIFY(waitUntilListening());
        killed->kill();
        QVERIFY(killed->waitForFinished(10000));
        // What it leaves: its lock file and its socket.
        QVERIFY(QFile::exists(timerNames().lockFile));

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
        QProcess *timer = startTimer();
        QVERIFY(waitUntilListening());
        endAsTheSystemDoes(timer);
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

        // Held by a live owner, the same lock keeps a second start out: it hands over instead.
        // (It comes from another process: a lock that names the claiming process itself was left
        // by an earlier process whose number this one was given.)
        QSignalSpy shown(&instance, &SingleInstance::showRequested);
        QProcess second;
        second.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--hold"), lockPath, path(QStringLiteral("run/test.socket")),
                      QStringLiteral("serve")});
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
        QCOMPARE(second.exitCode(), 1);
        QCOMPARE(shown.size(), 1);
    }

    // A start that finds the lock taken never just ends: it hands over to a timer that answers,
    // takes over a lock that no running timer can be shown to hold, and asks the player about a
    // timer that holds the lock but does not answer.
    void lockFoundInPlace_data()
    {
        QTest::addColumn<Holder>("holder");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("claimed");
        QTest::addColumn<bool>("asked");
        const auto none = QMessageBox::NoButton;
        QTest::newRow("empty") << Holder::Empty << none << true << false;
        QTest::newRow("garbage") << Holder::Garbage << none << true << false;
        QTest::newRow("another host") << Holder::OtherHost << none << true << false;
        QTest::newRow("ended process") << Holder::EndedProcess << none << true << false;
        QTest::newRow("live process that is no timer")
            << Holder::OtherProgram << none << true << false;
        QTest::newRow("this very process") << Holder::ThisProcess << none << true << false;
        QTest::newRow("timer started after the lock was written")
            << Holder::YoungerProcess << none << true << false;
        QTest::newRow("written before the computer started")
            << Holder::BeforeBoot << none << true << false;
        QTest::newRow("timer that answers") << Holder::AnsweringTimer << none << false << false;
        QTest::newRow("silent timer, start anyway")
            << Holder::SilentTimer << QMessageBox::Yes << true << true;
        QTest::newRow("silent timer, leave it")
            << Holder::SilentTimer << QMessageBox::No << false << true;
    }
    void lockFoundInPlace()
    {
        QFETCH(Holder, holder);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, claimed);
        QFETCH(bool, asked);
        const QString lockPath = path(QStringLiteral("run/left.lock"));
        const QString serverName = path(QStringLiteral("run/left.socket"));
        const QString self = QCoreApplication::applicationFilePath();
        QProcess *helper = nullptr;
        switch (holder) {
        case Holder::Empty:
            QVERIFY(writeFile(lockPath, QByteArray()));
            break;
        case Holder::Garbage:
            QVERIFY(writeFile(lockPath, QByteArray("\x01\x02 no lock at all\n\n\xff")));
            break;
        case Holder::OtherHost:
            QVERIFY(writeFile(lockPath, QByteArray::number(QCoreApplication::applicationPid()) +
                                            "\nOrvaneTimer\nsomewhere-else\nnot-this-machine\n"));
            break;
        case Holder::EndedProcess: {
            QProcess ended;
            ended.start(self, {QStringLiteral("--exit")});
            QVERIFY(ended.waitForFinished(10000));
            QVERIFY(writeFile(lockPath, lockNaming(ended.processId())));
            break;
        }
        case Holder::OtherProgram:
            helper = startHelper({QStringLiteral("--idle")}, "ready", otherProgram());
            QVERIFY(helper);
            QVERIFY(writeFile(lockPath, lockNaming(helper->processId())));
            break;
        case Holder::ThisProcess:
            QVERIFY(writeFile(lockPath, lockNaming(QCoreApplication::applicationPid())));
            break;
        case Holder::YoungerProcess:
        case Holder::BeforeBoot: {
            // A timer-named process that cannot have written the lock.
            const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-10);
            helper = startHelper({QStringLiteral("--idle")}, "ready");
            QVERIFY(helper);
            QVERIFY(writeFile(lockPath, lockNaming(helper->processId())));
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::ReadWrite));
            QVERIFY(lock.setFileTime(holder == Holder::BeforeBoot
                                         ? QDateTime(QDate(1990, 1, 1), QTime(0, 0), Qt::UTC)
                                         : before,
                                     QFileDevice::FileModificationTime));
            break;
        }
        case Holder::AnsweringTimer:
        case Holder::SilentTimer:
            helper = startHelper({QStringLiteral("--hold"), lockPath, serverName,
                                  holder == Holder::SilentTimer ? QStringLiteral("silent")
                                                                : QStringLiteral("serve")},
                                 "holding");
            QVERIFY(helper);
            break;
        }
        QList<MessageBoxes::Request> boxes;
        MessageBoxes::setHandlerForTesting([&](const MessageBoxes::Request &request) {
            boxes.append(request);
            return answer;
        });
        LogCapture log;

        SingleInstance::Limits limits;
        limits.answerTimeoutMs = 500;
        SingleInstance instance({lockPath, serverName}, limits);
        QCOMPARE(instance.claim(), claimed);

        QCOMPARE(boxes.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(boxes.first().text.section(QLatin1Char('\n'), 0, 0),
                     QStringLiteral("이미 실행 중인 타이머가 응답하지 않습니다."));
            QVERIFY(boxes.first().buttons.testFlag(QMessageBox::Yes));
        }
        qint64 owner = 0;
        QVERIFY(QLockFile(lockPath).getLockInfo(&owner, nullptr, nullptr));
        if (claimed) {
            qint64 expectedOwner = QCoreApplication::applicationPid();
#ifdef Q_OS_WIN
            // A live process's lock file cannot be removed on Windows: the start goes ahead
            // beside it.
            if (holder == Holder::SilentTimer)
                expectedOwner = helper->processId();
#endif
            QCOMPARE(owner, expectedOwner);
            // Why it was taken over is said, except where Qt itself saw that the process named
            // has ended or is another program.
            if (holder != Holder::EndedProcess && holder != Holder::OtherProgram)
                QVERIFY2(log.lines.join(QLatin1Char('\n')).contains(QLatin1String("taking over")),
                         qPrintable(log.lines.join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(owner, helper->processId());
        }
        if (holder == Holder::AnsweringTimer) {
            QByteArray said;
            QVERIFY(waitForOutput(helper, "shown", said, &QProcess::readAllStandardOutput));
        }
    }

    // Connections that say nothing, or too many at once, do not use the timer up.
    void idleConnectionIsClosed()
    {
        SingleInstance::Limits limits;
        limits.requestTimeoutMs = 100;
        const QString serverName = path(QStringLiteral("run/idle.socket"));
        SingleInstance instance({path(QStringLiteral("run/idle.lock")), serverName}, limits);
        QVERIFY(instance.claim());
        QLocalSocket idle;
        idle.connectToServer(serverName);
        QVERIFY(idle.waitForConnected(5000));
        QTRY_COMPARE(idle.state(), QLocalSocket::UnconnectedState);
    }

    void floodKeepsAFewConnectionsAndStillHandsOver()
    {
        const QString serverName = path(QStringLiteral("run/flood.socket"));
        SingleInstance instance({path(QStringLiteral("run/flood.lock")), serverName});
        QVERIFY(instance.claim());
        QSignalSpy shown(&instance, &SingleInstance::showRequested);
        std::vector<std::unique_ptr<QLocalSocket>> flood;
        for (int i = 0; i < 40; ++i) {
            flood.push_back(std::make_unique<QLocalSocket>());
            flood.back()->connectToServer(serverName);
            QVERIFY(flood.back()->waitForConnected(5000));
        }
        const auto stillOpen = [&flood] {
            return std::count_if(flood.begin(), flood.end(), [](const auto &socket) {
                return socket->state() == QLocalSocket::ConnectedState;
            });
        };
        QTRY_COMPARE(stillOpen(), 8);
        // The newest stay; a second start that says what it wants is answered.
        QCOMPARE(flood.back()->state(), QLocalSocket::ConnectedState);
        QLocalSocket start;
        start.connectToServer(serverName);
        QVERIFY(start.waitForConnected(5000));
        start.write("show\n");
        QTRY_VERIFY(start.canReadLine());
        QCOMPARE(start.readLine(), QByteArray("ok\n"));
        QCOMPARE(shown.size(), 1);
    }

    void serverThatStoppedListensAgain()
    {
        SingleInstance::Limits limits;
        limits.relistenMs = 50;
        const QString serverName = path(QStringLiteral("run/again.socket"));
        SingleInstance instance({path(QStringLiteral("run/again.lock")), serverName}, limits);
        QVERIFY(instance.claim());
        auto *server = instance.findChild<QLocalServer *>(QStringLiteral("instanceServer"));
        QVERIFY(server);
        LogCapture log;
        // As Qt does when accept() fails.
        server->close();
        QTRY_VERIFY(server->isListening());
        QLocalSocket start;
        start.connectToServer(serverName);
        QVERIFY(start.waitForConnected(5000));
        start.write("show\n");
        QTRY_VERIFY(start.canReadLine());
        QVERIFY(log.lines.join(QLatin1Char('\n')).contains(QLatin1String("listening again")));
    }

    // The lock and the socket live only where nobody else can reach them.
    void privateFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("usable");
        QTest::newRow("missing, made") << "missing" << true;
        QTest::newRow("ours, open to others") << "open" << true;
        QTest::newRow("a link to a folder") << "link" << false;
        QTest::newRow("a file") << "file" << false;
        QTest::newRow("another user's") << "foreign" << false;
    }
    void privateFolder()
    {
#ifdef Q_OS_WIN
        QSKIP("folders have no owner and mode bits on Windows");
#else
        QFETCH(QString, kind);
        QFETCH(bool, usable);
        const QString folder = path(QStringLiteral("shared/orvane-timer-1000"));
        QVERIFY(QDir().mkpath(path(QStringLiteral("shared/elsewhere"))));
        if (kind == QLatin1String("open")) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        } else if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(path(QStringLiteral("shared/elsewhere")), folder));
        } else if (kind == QLatin1String("file")) {
            QVERIFY(writeFile(folder, "x"));
        } else if (kind == QLatin1String("foreign")) {
            if (::geteuid() != 0)
                QSKIP("only root can give a folder to another user");
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
        }
        QString why;
        QCOMPARE(makePrivateFolder(folder, &why), usable);
        QCOMPARE(why.isEmpty(), usable);
        struct stat facts = {};
        QVERIFY(::lstat(QFile::encodeName(folder).constData(), &facts) == 0);
        if (usable) {
            QVERIFY(S_ISDIR(facts.st_mode));
            QCOMPARE(facts.st_mode & 0777, mode_t(0700));
            QCOMPARE(facts.st_uid, ::geteuid());
        }
#endif
    }

    // Without a runtime folder the lock goes to a folder of the player's own, never to a fixed
    // name in the shared temporary folder; one taken by somebody else is passed over.
    void fallbackFolder_data()
    {
        QTest::addColumn<bool>("runtimeFolder");
        QTest::addColumn<bool>("temporaryNameTaken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("runtime folder") << true << false << "run";
        QTest::newRow("none: temporary folder") << false << false << "tmp/orvane-timer-%1";
        QTest::newRow("none, name taken: cache folder") << false << true << "cache/orvane-timer";
    }
    void fallbackFolder()
    {
#ifdef Q_OS_WIN
        QSKIP("the lock lives in the player's own temporary folder on Windows");
#else
        QFETCH(bool, runtimeFolder);
        QFETCH(bool, temporaryNameTaken);
        QFETCH(QString, expected);
        QVERIFY(QDir().mkpath(path(QStringLiteral("tmp"))));
        const QString taken = path(QStringLiteral("tmp/orvane-timer-%1").arg(::geteuid()));
        if (temporaryNameTaken)
            QVERIFY(QFile::link(path(QStringLiteral("home")), taken));
        const QList<QPair<const char *, QString>> environment = {
            {"XDG_RUNTIME_DIR", runtimeFolder ? path(QStringLiteral("run")) : QString()},
            {"TMPDIR", path(QStringLiteral("tmp"))},
            {"XDG_CACHE_HOME", path(QStringLiteral("cache"))}};
        QList<QPair<const char *, QByteArray>> previous;
        for (const auto &[name, value] : environment) {
            previous.append({name, qgetenv(name)});
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value.toLocal8Bit());
        }
        LogCapture log;
        const SingleInstance::Names names = SingleInstance::defaultNames();
        for (const auto &[name, value] : std::as_const(previous))
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
        const QString folder =
            path(expected.replace(QLatin1String("%1"), QString::number(::geteuid())));
        QCOMPARE(names.lockFile, folder + QStringLiteral("/orvane-timer.lock"));
        QCOMPARE(names.serverName, folder + QStringLiteral("/orvane-timer.socket"));
        struct stat facts = {};
        QVERIFY(::lstat(QFile::encodeName(folder).constData(), &facts) == 0);
        QCOMPARE(facts.st_mode & 0777, mode_t(0700));
        // The link is left as it was, and passing it over is said.
        QCOMPARE(QFileInfo(taken).isSymLink(), temporaryNameTaken);
        QCOMPARE(log.lines.join(QLatin1Char('\n')).contains(QLatin1String("is no folder")),
                 temporaryNameTaken);
#endif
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

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrncmp(argv[1], "--", 2) == 0)
        return runHelper(argc, argv);
    QApplication app(argc, argv);
    SingleInstanceTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_singleinstance.moc"
