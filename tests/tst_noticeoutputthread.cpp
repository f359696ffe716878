// The chime and the voice never hold up the timer: an engine that stops answering leaves the
// pop-up on time, is given up on after the time limit, and does not stop a shutdown from saving.
#include "components/noticeoutput.h"
#include "components/noticeoutputthread.h"
#include "data/gamedata.h"
#include "data/noticesettings.h"
#include "data/settingsstore.h"
#include "engine/clock.h"
#include "engine/gameclock.h"
#include "support/logcapture.h"
#include "support/recordingnoticeoutput.h"
#include "support/watchdog.h"
#include "ui/alertwidget.h"
#include "ui/messageboxes.h"
#include "ui/noticecenter.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QWaitCondition>

#include <atomic>
#include <memory>

namespace
{

// The Velde day the fake clock starts on: tickAt and init turn it into epoch time as (kDay *
// kVeldeDaySeconds + second) * 1000 ms.
constexpr qint64 kDay = 787032;
// Text the pop-up must show once the 30-minute transformation notice falls due; the tests check it
// at second 495.
const QString kThirty = QStringLiteral("변신시간 30분 전입니다.");
// Text the pop-up must show for the 10-minute notice, checked at second 525.
const QString kTen = QStringLiteral("변신시간 10분 전입니다.");
// Generous: only a hang runs into it.
constexpr int kEnteredWaitMs = 20000;

// What of the engine stops answering.
enum class Hang { Never, Loading, PreparingVoice, Speaking, Chiming };

// Holds whoever passes until the test opens it.
struct Gate {
    // Guards `open`; the wait condition needs it.
    QMutex mutex;
    QWaitCondition opened;
    // Never set back to false, so a gate once released lets every later caller straight through;
    // init makes a new Gate for each test for that reason.
    bool open = false;
    // Released once per caller before it blocks, so the test can tryAcquire to learn that some
    // thread has reached the hang point.
    QSemaphore entered;

    // Signals `entered` first and then blocks, so the test never waits on a thread that has not
    // yet arrived. The loop re-checks `open` after each wake, which covers spurious wake-ups.
    void pass()
    {
        entered.release();
        QMutexLocker locked(&mutex);
        while (!open)
            opened.wait(&mutex);
    }
    // Sets `open` under the mutex, so a thread that checks it later does not block, and wakes all
    // threads already waiting.
    void release()
    {
        QMutexLocker locked(&mutex);
        open = true;
        opened.wakeAll();
    }
};

// Records like RecordingNoticeOutput and stops answering where `hang` says.
class HangingOutput : public NoticeOutput
{
  public:
    // Holds the gate and the record through shared pointers, so both stay alive if the output
    // thread is left behind and outlives the test.
    HangingOutput(std::shared_ptr<Gate> gate, Hang hang, std::shared_ptr<HeardNotices> heard)
        : gate(std::move(gate)), hang(hang), recorder(std::move(heard))
    {
    }
    // Hangs before recording, so a chime stuck at the gate is never counted in chimeVolumes.
    void playChime(int volume) override
    {
        if (hang == Hang::Chiming)
            gate->pass();
        recorder.playChime(volume);
    }
    // Records before hanging, so the text stuck at the gate is already in heard->spoken; the
    // "reading a notice" row expects kThirty there for this reason.
    void speak(const QString &text, int volume) override
    {
        recorder.speak(text, volume);
        if (hang == Hang::Speaking)
            gate->pass();
    }
    // The first flag is ignored, and only a preparation that includes the voice can hang.
    void prepare(bool, bool voice) override
    {
        if (voice && hang == Hang::PreparingVoice)
            gate->pass();
    }

  private:
    std::shared_ptr<Gate> gate;
    Hang hang;
    // Writes into the shared HeardNotices that the test reads.
    RecordingNoticeOutput recorder;
};

} // namespace

// Lets Hang be used as a QTest data column.
Q_DECLARE_METATYPE(Hang)

class TestNoticeOutputThread : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void popUpKeepsItsSecondWhileTheEngineHangs_data();
    void popUpKeepsItsSecondWhileTheEngineHangs();
    void hangingEngineIsGivenUpAfterTheLimit_data();
    void hangingEngineIsGivenUpAfterTheLimit();
    void waitingRequestsAreBounded();
    void endingDoesNotWaitForAHangingEngine();
    void utterancesAreReadOneAfterAnother();
    void systemEndSavesWhileTheVoiceHangs();

  private:
    void tickAt(quint32 second, int ms = 0);
    void makeCenter(Hang hang, bool chime, bool voice);

    std::shared_ptr<Gate> gate;
    std::shared_ptr<HeardNotices> heard;
    std::atomic<qint64> nowMs{0};
    ScheduleTables tables;
    GameData data;
    std::unique_ptr<AlertWidget> popup;
    std::unique_ptr<QSystemTrayIcon> tray;
    std::unique_ptr<NoticeCenter> center;
    QList<MessageBoxes::Request> told;
};

// QTest runs this before each test function and each data row. Fresh gate and record objects keep
// a thread left behind by the previous test away from this test's state.
void TestNoticeOutputThread::init()
{
    gate = std::make_shared<Gate>();
    heard = std::make_shared<HeardNotices>();
    told.clear();
    tables = ScheduleTables();
    tables.arbeitSequence = {ArbeitEntry{QStringLiteral("빵집"), 810, 1350}};
    // The fake clock starts at second 0 of Velde day kDay. tickAt does not move it; only the tests
    // that add to nowMs change what Clock and checkTimeLimit read.
    nowMs = kDay * kVeldeDaySeconds * 1000;
    Clock::setNowForTesting(
        [this] { return QDateTime::fromMSecsSinceEpoch(nowMs, QTimeZone("Asia/Seoul")); });
    // Records each message box request instead of showing it, and answers Ok, so a test can count
    // and read what the player would have been told.
    MessageBoxes::setHandlerForTesting([this](const MessageBoxes::Request &request) {
        told.append(request);
        return QMessageBox::Ok;
    });
}

// Runs after each test function or data row.
void TestNoticeOutputThread::cleanup()
{
    // Lets every engine still held go, so that its thread can end.
    gate->release();
    // Destroyed before popup and tray because the center was given raw pointers to both.
    center.reset();
    popup.reset();
    tray.reset();
    // Clears the factory and the handlers, because their lambdas capture this test's objects.
    setNoticeOutputForTesting({});
    MessageBoxes::setHandlerForTesting({});
    Clock::setNowForTesting({});
}

void TestNoticeOutputThread::makeCenter(Hang hang, bool chime, bool voice)
{
    // Only the first engine hangs: one made afresh after it was given up on answers. Copies, not
    // the test's members: a thread left behind runs on once the next test has begun.
    auto made = std::make_shared<std::atomic<int>>(0);
    setNoticeOutputForTesting(
        [gate = gate, heard = heard, made, hang]() -> std::unique_ptr<NoticeOutput> {
            // Post-increment: only the call that finds 0 is the first.
            const bool first = (*made)++ == 0;
            // A Loading hang blocks inside the factory, before any engine object exists.
            if (first && hang == Hang::Loading)
                gate->pass();
            return std::make_unique<HangingOutput>(gate, first ? hang : Hang::Never, heard);
        });
    popup = std::make_unique<AlertWidget>();
    tray = std::make_unique<QSystemTrayIcon>();
    data.useSchedule(tables);
    // The center keeps the popup and tray pointers, while the test's unique_ptrs own them.
    center = std::make_unique<NoticeCenter>(&data, nullptr, QStringList{QStringLiteral("서리벌")},
                                            popup.get(), tray.get(), nullptr);
    NoticeChoices choices;
    choices.chime = chime;
    choices.voice = voice;
    center->setChoices(choices);
}

void TestNoticeOutputThread::tickAt(quint32 second, int ms)
{
    // For example, second 495 with ms 500 gives the start of day kDay plus 495.5 s.
    const qint64 epochMs = (kDay * kVeldeDaySeconds + second) * 1000 + ms;
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(epochMs, QTimeZone("Asia/Seoul"));
    // The same moment is passed for both times.
    center->tick(now, now, 0);
}

void TestNoticeOutputThread::popUpKeepsItsSecondWhileTheEngineHangs_data()
{
    QTest::addColumn<Hang>("hang");
    QTest::newRow("loading the module") << Hang::Loading;
    QTest::newRow("loading the voice") << Hang::PreparingVoice;
    QTest::newRow("reading a notice") << Hang::Speaking;
    QTest::newRow("playing the chime") << Hang::Chiming;
}

void TestNoticeOutputThread::popUpKeepsItsSecondWhileTheEngineHangs()
{
    QFETCH(Hang, hang);
    // A window's thread stuck in the engine would never come back to fail the test.
    Watchdog watchdog(60000, qint64(1) << 30);
    makeCenter(hang, true, true);
    // Ticks every half second from 490 to 529, so both transformation notices fall inside the
    // loop. The pop-up text is checked after each tick of seconds 495 and 525.
    for (quint32 s = 490; s < 530; ++s) {
        for (int ms : {0, 500}) {
            tickAt(s, ms);
            if (s == 495)
                QCOMPARE(popup->text(), kThirty);
            if (s == 525)
                QCOMPARE(popup->text(), kTen);
        }
        // Waits until the engine is stuck, so the checks at 525 run while the first request still
        // hangs.
        if (s == 495)
            QVERIFY(gate->entered.tryAcquire(1, kEnteredWaitMs));
    }
    // The pop-up is still at full alpha after the last tick.
    QCOMPARE(popup->alphaLevel(), 255);
}

void TestNoticeOutputThread::hangingEngineIsGivenUpAfterTheLimit_data()
{
    QTest::addColumn<Hang>("hang");
    // Bitmask of the NoticeOutputThread channels expected to be given up: loading the module loses
    // both, and the other rows lose one.
    QTest::addColumn<int>("lost");
    QTest::addColumn<QString>("said");
    // chimesAfter and spokenAfter are what the record holds at the end. A lost channel stays
    // silent: with the voice lost, both chimes are still heard and nothing is read.
    QTest::addColumn<int>("chimesAfter");
    QTest::addColumn<QStringList>("spokenAfter");
    const int both = NoticeOutputThread::Chime | NoticeOutputThread::Voice;
    QTest::newRow("loading the module")
        << Hang::Loading << both << QStringLiteral("소리 모듈이") << 0 << QStringList();
    QTest::newRow("loading the voice") << Hang::PreparingVoice << int(NoticeOutputThread::Voice)
                                       << QStringLiteral("음성 엔진이") << 2 << QStringList();
    QTest::newRow("reading a notice") << Hang::Speaking << int(NoticeOutputThread::Voice)
                                      << QStringLiteral("음성 엔진이") << 2 << QStringList{kThirty};
    QTest::newRow("playing the chime")
        << Hang::Chiming << int(NoticeOutputThread::Chime) << QStringLiteral("소리 장치가") << 0
        << QStringList{kThirty, kTen};
}

void TestNoticeOutputThread::hangingEngineIsGivenUpAfterTheLimit()
{
    QFETCH(Hang, hang);
    QFETCH(int, lost);
    QFETCH(QString, said);
    QFETCH(int, chimesAfter);
    QFETCH(QStringList, spokenAfter);
    LogCapture log;
    makeCenter(hang, true, true);
    NoticeOutputThread *sound = center->soundOutput();
    const int limit = 7000;
    sound->setTimeLimit(limit);
    // Ticks 494 through 496 so the 30-minute notice (due at 495) reaches the engine.
    for (quint32 s = 494; s < 497; ++s) {
        tickAt(s);
        tickAt(s, 500);
    }
    QVERIFY(gate->entered.tryAcquire(1, kEnteredWaitMs));

    // The first check sees the request under way; the limit is counted from the clock reading at
    // that check.
    sound->checkTimeLimit(); // the watch sees the request under way
    // Exactly the limit has passed (start + 7000 ms), and nothing is given up yet.
    nowMs += limit;
    sound->checkTimeLimit();
    QCOMPARE(int(sound->abandoned()), 0);
    QVERIFY(told.isEmpty());
    // One millisecond more (start + 7001) crosses the limit, so the check abandons the hung
    // channel and tells the player once, in a non-modal message.
    nowMs += 1;
    sound->checkTimeLimit();
    QCOMPARE(int(sound->abandoned()), lost);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().text.startsWith(said), qPrintable(told.first().text));
    QVERIFY(!told.first().modal);
    // The log states the limit in seconds: 7000 ms appears as "7 s".
    QVERIFY(log.lines.filter(QStringLiteral("did not finish within 7 s")).size() == 1);

    // The rest goes on without it, and the player is not told again.
    for (quint32 s = 524; s < 527; ++s) {
        tickAt(s);
        tickAt(s, 500);
    }
    QCOMPARE(popup->text(), kTen);
    // Waits until the thread has drained the requests left after the abandoned one.
    QTRY_VERIFY(!sound->isBusy());
    QCOMPARE(heard->chimeVolumes.size(), chimesAfter);
    QCOMPARE(heard->spoken, spokenAfter);
    // A further check after the abandonment must not tell the player a second time.
    sound->checkTimeLimit();
    QCOMPARE(told.size(), 1);
}

void TestNoticeOutputThread::waitingRequestsAreBounded()
{
    LogCapture log;
    setNoticeOutputForTesting([gate = gate, heard = heard] {
        return std::make_unique<HangingOutput>(gate, Hang::Speaking, heard);
    });
    NoticeOutputThread sound;
    sound.speak(QStringLiteral("0"), 50);
    // Request "0" is now stuck in the engine, so the 20 that follow can only wait in the queue.
    QVERIFY(gate->entered.tryAcquire(1, kEnteredWaitMs));
    for (int i = 1; i <= 20; ++i)
        sound.speak(QString::number(i), 50);
    // An overfull queue drops its oldest waiting request and logs it.
    QVERIFY(!log.lines.filter(QStringLiteral("the oldest is dropped")).isEmpty());
    gate->release();
    QTRY_VERIFY(!sound.isBusy());
    QStringList expected{QStringLiteral("0")};
    // With capacity N, only the last N requests survive, numbers 21 − N through 20, read after the
    // released "0".
    for (int i = 21 - NoticeOutputThread::kQueueCapacity; i <= 20; ++i)
        expected.append(QString::number(i));
    QCOMPARE(heard->spoken, expected);
}

void TestNoticeOutputThread::endingDoesNotWaitForAHangingEngine()
{
    LogCapture log;
    setNoticeOutputForTesting([gate = gate, heard = heard] {
        return std::make_unique<HangingOutput>(gate, Hang::Speaking, heard);
    });
    // The only request hangs in speak, so the thread cannot finish by itself.
    auto sound = std::make_unique<NoticeOutputThread>();
    sound->speak(kThirty, 50);
    QVERIFY(gate->entered.tryAcquire(1, kEnteredWaitMs));
    {
        // Bounds the destructor: it must return even though the engine thread is still held at the
        // gate, which is released only in cleanup.
        Watchdog watchdog(30000, qint64(1) << 30);
        sound.reset();
    }
    // Shutdown logs that the voice does not answer instead of waiting for it.
    QVERIFY(!log.lines.filter(QStringLiteral("the voice does not answer")).isEmpty());
}

// An engine that reads for a while: the next words wait until the last are read.
class SlowReader : public NoticeOutput
{
  public:
    // Reports three isSpeaking polls as still speaking after each speak. A speak that arrives
    // before those run out records "(cut off)".
    explicit SlowReader(std::shared_ptr<HeardNotices> heard) : heard(std::move(heard)) {}
    void playChime(int) override {}
    void speak(const QString &text, int) override
    {
        if (readsLeft > 0)
            heard->spoken.append(QStringLiteral("(cut off)"));
        heard->spoken.append(text);
        readsLeft = 3;
    }
    // Post-decrement: the polls see 3, 2 and 1 as speaking, and 0 as done. Later polls go negative
    // and still read false.
    bool isSpeaking() override { return readsLeft-- > 0; }

  private:
    std::shared_ptr<HeardNotices> heard;
    int readsLeft = 0;
};

void TestNoticeOutputThread::utterancesAreReadOneAfterAnother()
{
    setNoticeOutputForTesting([heard = heard] { return std::make_unique<SlowReader>(heard); });
    NoticeOutputThread sound;
    const QStringList texts{kThirty, kTen, QStringLiteral("빵집 아르바이트가 시작되었습니다.")};
    for (const QString &text : texts)
        sound.speak(text, 50);
    QTRY_VERIFY(!sound.isBusy());
    // No "(cut off)" entries means the thread polled isSpeaking until it read false before passing
    // on the next text.
    QCOMPARE(heard->spoken, texts);
}

void TestNoticeOutputThread::systemEndSavesWhileTheVoiceHangs()
{
#ifndef HANGING_SOUND_MODULE
    // Runs only when the build provides a hanging sound module and the timer executable.
    QSKIP("the timer loads no sound module here");
#else
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const auto path = [&root](const char *name) {
        return root.filePath(QString::fromLatin1(name));
    };
    QDir dir(root.path());
    for (const char *folder : {"run", "home", "work", "bin"})
        QVERIFY(dir.mkpath(QString::fromLatin1(folder)));
    // An owner-only directory, as the XDG base directory rules expect of XDG_RUNTIME_DIR.
    QVERIFY(
        QFile::setPermissions(path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    for (const char *file : {"Sequence.lua", "weathercommon.xml"})
        QVERIFY(QFile::copy(QStringLiteral(SAMPLE_DIR "/") + QString::fromLatin1(file),
                            path("work/") + QString::fromLatin1(file)));
    // The timer runs from bin with the hanging module copied next to it under the name it loads.
    QVERIFY(QFile::copy(QStringLiteral(TIMER_EXECUTABLE), path("bin/OrvaneTimer")));
    QVERIFY(QFile::copy(QStringLiteral(HANGING_SOUND_MODULE), path("bin/orvanesound.so")));
    {
        SettingsStore ini(path("bin/OrvaneTimer.ini"));
        NoticeChoices choices;
        choices.voice = true;
        // Turns the voice on in the timer's settings so that it loads the speech engine at start.
        writeNoticeChoices(ini, choices);
        ini.save();
    }

    QProcess timer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Offscreen platform and private HOME, XDG and runtime directories keep the child process away
    // from the user's desktop and settings. XDG_DATA_DIRS points to a directory that does not
    // exist.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("run"));
    env.insert(QStringLiteral("HOME"), path("home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("home/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path("home/.local/share"));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), path("nothing"));
    timer.setProcessEnvironment(env);
    timer.setWorkingDirectory(path("work"));
    timer.start(path("bin/OrvaneTimer"), {});
    QVERIFY(timer.waitForStarted(10000));
    QByteArray said;
    // Reads stderr until the timer reports the hung engine, or until it exits.
    while (!said.contains("the speech engine hangs") && timer.state() == QProcess::Running) {
        timer.waitForReadyRead(1000);
        said += timer.readAllStandardError();
    }
    QVERIFY2(said.contains("the speech engine hangs"), said.constData());
    // The window's thread still answers: the single-instance socket is up.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path("run/orvane-timer.socket")), 30000);

    // terminate sends SIGTERM on Unix. The kill only keeps a stuck process from outliving the
    // test.
    timer.terminate();
    const bool ended = timer.waitForFinished(30000);
    if (!ended)
        timer.kill();
    QVERIFY2(ended, "SIGTERM did not end a timer whose voice hangs");
    said += timer.readAllStandardError();
    QCOMPARE(timer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(timer.exitCode(), 0);
    QVERIFY2(said.contains("does not answer"), said.constData());
    QSettings saved(path("bin/OrvaneTimer.ini"), QSettings::IniFormat);
    // A window position in the ini shows the settings were saved during shutdown despite the hung
    // voice.
    QVERIFY(saved.contains(QStringLiteral("window/x")));
#endif
}

QTEST_MAIN(TestNoticeOutputThread)
#include "tst_noticeoutputthread.moc"
