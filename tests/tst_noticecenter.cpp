/*
 * Drives NoticeCenter through simulated refresh ticks and checks what reaches the player: pop-up
 * text and opacity, recorded chime and voice output, the tray tooltip, the saved settings file and
 * requests to a local HTTP server. init builds a three-job schedule, a settings store in a
 * temporary folder, the pop-up, the tray icon and the center. It also installs a factory so each
 * sound output is a recorder writing into the shared heard record. tickAt turns a Velde second
 * into a Seoul clock time on a fixed day and passes it to tick. Sound runs on its own thread, so
 * tests call waitForSound before reading heard.
 */
#include "components/noticeoutput.h"
#include "components/noticeoutputthread.h"
#include "data/gamedata.h"
#include "data/settingsfile.h"
#include "data/settingsstore.h"
#include "engine/gameclock.h"
#include "support/filewrites.h"
#include "support/logcapture.h"
#include "support/loopbackserver.h"
#include "support/recordingnoticeoutput.h"
#include "support/savetimer.h"
#include "ui/alertwidget.h"
#include "ui/noticecenter.h"
#include "ui/noticesettingswindow.h"
#include "weather/regionweather.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <atomic>
#include <memory>

namespace
{

// Epoch seconds and seconds of the Velde day agree modulo 2160, as in UTC+9.
constexpr qint64 kDay = 787032;
// Fixed texts of the 30- and 10-minute transformation notices and of the inn job start. In this
// schedule the 30-minute notice falls at Velde second 495 and the 10-minute one at 525, as the
// tooltip rows show.
const QString kThirty = QStringLiteral("변신시간 30분 전입니다.");
const QString kTen = QStringLiteral("변신시간 10분 전입니다.");
const QString kInn = QStringLiteral("여관 아르바이트가 시작되었습니다.");

// True when any group or other read or write bit is set on the file, so a settings file holding a
// remote address can be checked for being closed to other users. On Windows it is always false, so
// those checks pass trivially there.
bool othersMayRead(const QString &path)
{
#ifdef Q_OS_WIN
    // No mode bits there: the folder's access list decides, and the timer leaves it alone.
    Q_UNUSED(path);
    return false;
#else
    return QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                       QFileDevice::ReadOther | QFileDevice::WriteOther);
#endif
}

} // namespace

// The alert step as the player meets it: what the pop-up shows, what is heard, what the tray
// tooltip says, tick by tick.
class TestNoticeCenter : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void noticesDueTogetherStayTogether_data();
    void noticesDueTogetherStayTogether();
    void eachNoticeIsHeardOnce();
    void noticesDueTogetherAreOneChimeAndOneSentence();
    void nothingChosenStaysSilent();
    void lateTicksCatchUp_data();
    void lateTicksCatchUp();
    void weatherAlertReachesThePlayer();
    void toolTipNamesTheNextNotice_data();
    void toolTipNamesTheNextNotice();
    void toolTipCountsDown();
    void toolTipFollowsAReloadedSchedule();
    void choicesTakeEffectAtOnceAndAreSaved();
    void oneChangeIsWrittenOnceWithItsLastValue_data();
    void oneChangeIsWrittenOnceWithItsLastValue();
    void choicesStoredElsewhereTakeEffect();
    void testButtonPlaysWhatIsChosen();
    void settingsWindowSaysWhenSoundIsMissing_data();
    void settingsWindowSaysWhenSoundIsMissing();
    void settingsWindowSaysWhichMinutes();
    void remoteNoticeGoesOutOnceInItsSecond();
    void offlineNeverHoldsThePopUp();
    void remoteAddressIsKeptPrivate_data();
    void remoteAddressIsKeptPrivate();
    void refusedAddressIsExplainedInTheWindow();
    void remoteTestReportsInTheWindow();

  private:
    // Types `text` into the settings window's field `name` and leaves it with Return.
    void typeAddress(const char *name, const QString &text);
    // One refresh tick at `ms` milliseconds into Velde second `second` of day kDay + dayOffset.
    void tickAt(quint32 second, int ms = 0, int jobIndex = 1, qint64 dayOffset = 0);
    // Two ticks a second from `first` up to, not including, `last`.
    void tickThrough(quint32 first, quint32 last, int jobIndex = 1);

    // Rebuilt in init and handed to data. A test may edit these tables and call useSchedule again
    // to reload them mid-test.
    ScheduleTables tables;
    std::unique_ptr<GameData> data;
    std::unique_ptr<RegionWeather> weather;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<AlertWidget> popup;
    std::unique_ptr<QSystemTrayIcon> tray;
    // Holds the raw pointers given it in init, which is why cleanup resets it before any of them.
    std::unique_ptr<NoticeCenter> center;
    // Shared with every RecordingNoticeOutput the factory makes, so what the sound thread plays
    // can be read here after waitForSound.
    std::shared_ptr<HeardNotices> heard;
    // Counts calls to the output factory. Tests expect zero when no sound is chosen and one for a
    // whole day of sound. It is atomic, so reading it here stays well-defined whichever thread the
    // factory runs on.
    std::atomic<int> outputsMade{0};
    // Waits until the sound's thread has carried out everything handed to it.
    void waitForSound() { QTRY_VERIFY(!center->soundOutput()->isBusy()); }
};

void TestNoticeCenter::init()
{
    // Job entries are indexed by the tick's jobIndex: 0 is the bakery at 810, 1 the inn at 495
    // (the 30-minute notice's second), and 2 the post office at 500 (while that notice is still
    // up).
    tables = ScheduleTables();
    tables.moongateSequence = {QStringLiteral("은모래항"), QStringLiteral("붉은협곡")};
    tables.dorrikSequence = {QStringLiteral("서리벌"), QStringLiteral("안개늪")};
    tables.arbeitSequence = {ArbeitEntry{QStringLiteral("빵집"), 810, 1350},
                             ArbeitEntry{QStringLiteral("여관"), 495, 900},
                             ArbeitEntry{QStringLiteral("우체국"), 500, 900}};
    // The settings file lives in a fresh temporary folder, so each test starts with no saved
    // choices.
    dir = std::make_unique<QTemporaryDir>();
    settings = std::make_unique<SettingsStore>(dir->filePath(QStringLiteral("OrvaneTimer.ini")));
    popup = std::make_unique<AlertWidget>();
    tray = std::make_unique<QSystemTrayIcon>();
    heard = std::make_shared<HeardNotices>();
    outputsMade = 0;
    // Installed before the center exists, so no real audio output is ever made; each call counts
    // itself and returns a recorder sharing heard.
    setNoticeOutputForTesting([this] {
        ++outputsMade;
        return std::make_unique<RecordingNoticeOutput>(heard);
    });
    data = std::make_unique<GameData>();
    data->useSchedule(tables);
    weather = std::make_unique<RegionWeather>(data.get());
    center = std::make_unique<NoticeCenter>(data.get(), weather.get(),
                                            QStringList{"서리벌", "달무리숲", "은모래항"},
                                            popup.get(), tray.get(), settings.get());
}

void TestNoticeCenter::cleanup()
{
    // Center first, since it holds pointers to everything below. The folder goes last, after
    // settings, because the settings file lives inside it. The factory is cleared so nothing later
    // gets a recorder.
    center.reset();
    weather.reset();
    data.reset();
    popup.reset();
    tray.reset();
    settings.reset();
    dir.reset();
    setNoticeOutputForTesting({});
}

void TestNoticeCenter::tickAt(quint32 second, int ms, int jobIndex, qint64 dayOffset)
{
    // Whole days times kVeldeDaySeconds, plus the second, scaled to milliseconds. For example,
    // second 495 with ms 500 lands 495.5 s after that day's start, and dayOffset -1 reaches the
    // day before.
    const qint64 epochMs = ((kDay + dayOffset) * kVeldeDaySeconds + second) * 1000 + ms;
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(epochMs, QTimeZone("Asia/Seoul"));
    // The same instant is passed for both times; jobIndex picks which job's start is announced.
    center->tick(now, now, jobIndex);
}

void TestNoticeCenter::tickThrough(quint32 first, quint32 last, int jobIndex)
{
    // Ticks at .0 and .5 of each second mirror a half-second refresh, so every notice's second
    // gets two ticks and the second must not repeat it.
    for (quint32 s = first; s < last; ++s) {
        tickAt(s, 0, jobIndex);
        tickAt(s, 500, jobIndex);
    }
}

void TestNoticeCenter::noticesDueTogetherStayTogether_data()
{
    QTest::addColumn<int>("jobIndex");
    QTest::addColumn<quint32>("until");
    QTest::addColumn<QString>("shown");
    const QString both = kThirty + QStringLiteral("\n여관 아르바이트가 시작되었습니다.");
    // The job's second is over at 496, the 30-minute notice's second tick must not cut it off.
    QTest::newRow("job starts with the notice, at its second") << 1 << 496u << both;
    // Ticks at 497 and 503 show the joined text survives ticks after both seconds have passed.
    QTest::newRow("job starts with the notice, at the notice's repeat") << 1 << 497u << both;
    QTest::newRow("job starts with the notice, long after") << 1 << 503u << both;
    // Job 2 starts at 500, five seconds into the notice shown at 495, and is appended beneath it.
    QTest::newRow("job starts while the notice is up")
        << 2 << 501u << kThirty + QStringLiteral("\n우체국 아르바이트가 시작되었습니다.");
    // Job 0 starts at 810, so by 497 only the notice is up.
    QTest::newRow("the notice alone") << 0 << 497u << kThirty;
}

void TestNoticeCenter::noticesDueTogetherStayTogether()
{
    QFETCH(int, jobIndex);
    QFETCH(quint32, until);
    QFETCH(QString, shown);
    tickThrough(490, until, jobIndex);
    QCOMPARE(popup->text(), shown);
    // Full opacity shows the pop-up has not begun fading by the last tick.
    QCOMPARE(popup->alphaLevel(), 255);
}

void TestNoticeCenter::eachNoticeIsHeardOnce()
{
    NoticeChoices choices;
    choices.chime = true;
    choices.chimeVolume = 35;
    choices.voice = true;
    choices.voiceVolume = 60;
    choices.jobLead = {true, 3};
    center->setChoices(choices);
    // A whole Velde day with the bakery at 810 and a 3-minute lead, which falls at 810 - 180 =
    // 630. Four notices come in order, and none twice despite two ticks a second.
    tickThrough(0, kVeldeDaySeconds, 0);
    waitForSound();
    const QStringList expected{kThirty, kTen,
                               QStringLiteral("빵집 아르바이트 시작 현실 시간 3분 전입니다."),
                               QStringLiteral("빵집 아르바이트가 시작되었습니다.")};
    QCOMPARE(heard->spoken, expected);
    // Every spoken line carries the chosen voice volume, and one chime at its own volume goes with
    // each.
    QCOMPARE(heard->voiceVolumes, QList<int>(4, 60));
    QCOMPARE(heard->chimeVolumes, QList<int>(4, 35));
    // One output serves every notice.
    QCOMPARE(outputsMade.load(), 1);
}

void TestNoticeCenter::noticesDueTogetherAreOneChimeAndOneSentence()
{
    NoticeChoices choices;
    choices.chime = choices.voice = true;
    center->setChoices(choices);
    // Seconds 494 to 497 with job 1. The 30-minute notice and the inn start share second 495, so
    // they give one chime, and their texts are joined by a space rather than the pop-up's newline.
    tickThrough(494, 498, 1);
    waitForSound();
    QCOMPARE(heard->chimeVolumes.size(), 1);
    QCOMPARE(heard->spoken,
             QStringList{kThirty + QStringLiteral(" 여관 아르바이트가 시작되었습니다.")});
}

void TestNoticeCenter::nothingChosenStaysSilent()
{
    // The timer's own notices, as ever, and nothing of the audio libraries is even made.
    QStringList shown;
    for (quint32 s = 0; s < kVeldeDaySeconds; ++s) {
        for (int ms : {0, 500}) {
            tickAt(s, ms, 0);
            if (shown.isEmpty() || shown.last() != popup->text())
                shown.append(popup->text());
        }
    }
    QCOMPARE(shown, QStringList({QString(), kThirty, kTen,
                                 QStringLiteral("빵집 아르바이트가 시작되었습니다.")}));
    // With no sound chosen, the factory is never called.
    QCOMPARE(outputsMade.load(), 0);
}

void TestNoticeCenter::lateTicksCatchUp_data()
{
    QTest::addColumn<QList<int>>("ticks");
    QTest::addColumn<QStringList>("spoken");
    QTest::addColumn<QString>("dropped");

    const QString both = kThirty + QLatin1Char(' ') + kTen;
    // Each row lists tick seconds in order; negative ones are on the previous day.
    QTest::newRow("in time") << QList<int>{494, 495, 496, 497} << QStringList{kThirty} << QString();
    QTest::newRow("a tick skipped over the notice's seconds")
        << QList<int>{494, 497, 498} << QStringList{kThirty} << QString();
    QTest::newRow("a stall over two notices gives both, in order")
        << QList<int>{490, 530} << QStringList{both} << QString();
    QTest::newRow("a stall of two minutes still gives them")
        << QList<int>{494, 615} << QStringList{both} << QString();
    // Ticks at 494 then 617. The 30-minute notice at 495 is then 122 s old, past the 120 s
    // allowed, so it is dropped and logged. The 10-minute one at 525 is 92 s old and is spoken. In
    // the row above, at 615, the older one is exactly 120 s old and still given.
    QTest::newRow("past two minutes the older one is dropped")
        << QList<int>{494, 617} << QStringList{kTen} << kThirty;
    // Eight hours later both are long stale, and exactly one warning is expected, naming the
    // 10-minute notice.
    QTest::newRow("a night asleep brings nothing of it")
        << QList<int>{494, 494 + 8 * 3600} << QStringList() << kTen;
    // Going back to 480 after 530 repeats nothing already given, even when 530 and 531 come again.
    QTest::newRow("a clock put back does not repeat them")
        << QList<int>{494, 530, 480, 490, 530, 531} << QStringList{both} << QString();
    // Both later ticks are negative, so tickAt places them on the previous day at 492 and 497.
    // That day's 495 notice is new and is spoken again.
    QTest::newRow("a clock put back a day gives the next day's")
        << QList<int>{494, 497, 497 - 2160 - 5, 497 - 2160} << QStringList{kThirty, kThirty}
        << QString();
}

void TestNoticeCenter::lateTicksCatchUp()
{
    QFETCH(QList<int>, ticks);
    QFETCH(QStringList, spoken);
    QFETCH(QString, dropped);

    NoticeChoices choices;
    choices.voice = true;
    center->setChoices(choices);
    LogCapture log;
    for (int second : std::as_const(ticks)) {
        // Negative seconds shift a day back: 497 - 2160 - 5 = -1668 becomes -1668 + 2160 = 492 on
        // day kDay - 1.
        const int day = second < 0 ? -1 : 0;
        tickAt(quint32(second - day * int(kVeldeDaySeconds)), 0, 0, day);
    }
    waitForSound();
    QCOMPARE(heard->spoken, spoken);
    // Only lines from the notices category count: none when nothing was dropped, otherwise exactly
    // one naming what was.
    const QStringList warned = log.lines.filter(QStringLiteral("orvane.notices"));
    if (dropped.isEmpty()) {
        QCOMPARE(warned, QStringList());
    } else {
        QCOMPARE(warned.size(), 1);
        QVERIFY2(warned.first().contains(dropped), qPrintable(warned.first()));
    }
}

void TestNoticeCenter::weatherAlertReachesThePlayer()
{
    // Rain in region 3 from the first slot that starts 600 s or more into day kDay + 1.
    constexpr qint64 dayStart = (kDay + 1) * kVeldeDaySeconds;
    // Rounds dayStart + 600 up to a multiple of 1200, so 1200k + 1 becomes 1200(k + 1), the start
    // of the rain slot.
    constexpr qint64 rainFrom = (dayStart + 600 + 1199) / 1200 * 1200;
    // The 5-minute lead puts the alert 300 s before rainFrom, counted as a second of day kDay + 1.
    const quint32 due = quint32(rainFrom - 300 - dayStart);
    center->setWeatherTypeForTesting(
        [](int region, qint64 slot) { return region == 3 && slot >= rainFrom ? 2 : 1; });
    NoticeChoices choices;
    choices.voice = true;
    choices.weatherRegions = {3};
    choices.weatherRain = true;
    choices.weatherLeadMinutes = 5;
    center->setChoices(choices);
    const QString at = QDateTime::fromSecsSinceEpoch(rainFrom, QTimeZone("Asia/Seoul"))
                           .toString(QStringLiteral("hh:mm"));
    const QString text = QStringLiteral("은모래항: %1부터 비가 옵니다.").arg(at);
    // From 50 s before the due second to 100 s after: the pop-up is empty just before it, shows
    // the alert in it, and the voice speaks it only once.
    for (quint32 s = due - 50; s < due + 100; ++s) {
        tickAt(s, 0, 0, 1);
        tickAt(s, 500, 0, 1);
        if (s == due - 1)
            QCOMPARE(popup->text(), QString());
        if (s == due)
            QCOMPARE(popup->text(), text);
    }
    waitForSound();
    QCOMPARE(heard->spoken.count(text), 1);
}

void TestNoticeCenter::toolTipNamesTheNextNotice_data()
{
    QTest::addColumn<quint32>("second");
    QTest::addColumn<bool>("jobLead");
    QTest::addColumn<QString>("next");
    // 400 + 95 = 495, the 30-minute notice's second.
    QTest::newRow("the 30-minute notice comes") << 400u << false << "(01:35 후): " + kThirty;
    // At 495 that notice is being given, so the next one is the 10-minute notice 30 s later, at
    // 525.
    QTest::newRow("its repeat is no news") << 495u << false << "(00:30 후): " + kTen;
    // 700 + 110 = 810, the bakery start.
    QTest::newRow("the job comes")
        << 700u << false << QStringLiteral("(01:50 후): 빵집 아르바이트가 시작되었습니다.");
    // The 3-minute lead before 810 falls at 810 - 180 = 630, which is 30 s after 600.
    QTest::newRow("the lead comes first")
        << 600u << true
        << QStringLiteral("(00:30 후): 빵집 아르바이트 시작 현실 시간 3분 전입니다.");
    // 2000 + 655 = 2655, which is 495 of the next Velde day when a day is 2160 seconds.
    QTest::newRow("across Velde midnight") << 2000u << false << "(10:55 후): " + kThirty;
}

void TestNoticeCenter::toolTipNamesTheNextNotice()
{
    QFETCH(quint32, second);
    QFETCH(bool, jobLead);
    QFETCH(QString, next);
    NoticeChoices choices;
    choices.jobLead = {jobLead, 3};
    center->setChoices(choices);
    tickAt(second, 0, 0);
    QCOMPARE(tray->toolTip(), QStringLiteral("Orvane 타이머\n다음 알림 ") + next);
}

void TestNoticeCenter::toolTipCountsDown()
{
    const QString prefix = QStringLiteral("Orvane 타이머\n다음 알림 ");
    tickAt(400, 0, 0);
    QCOMPARE(tray->toolTip(), prefix + "(01:35 후): " + kThirty);
    // At 401.5, 93.5 s remain and the tooltip shows 01:34, so a part second counts as a whole one.
    tickAt(401, 500, 0);
    QCOMPARE(tray->toolTip(), prefix + "(01:34 후): " + kThirty);
    tickAt(495, 0, 0);
    QCOMPARE(tray->toolTip(), prefix + "(00:30 후): " + kTen);
    // Another job chosen: its start comes first.
    tickAt(497, 0, 2);
    QCOMPARE(tray->toolTip(),
             prefix + QStringLiteral("(00:03 후): 우체국 아르바이트가 시작되었습니다."));
    // The clock put back a Velde day: the same notice again, counted from there.
    tickAt(400, 0, 0, -1);
    QCOMPARE(tray->toolTip(), prefix + "(01:35 후): " + kThirty);
}

void TestNoticeCenter::toolTipFollowsAReloadedSchedule()
{
    const QString prefix = QStringLiteral("Orvane 타이머\n다음 알림 ");
    tickAt(497, 0, 2);
    QCOMPARE(tray->toolTip(),
             prefix + QStringLiteral("(00:03 후): 우체국 아르바이트가 시작되었습니다."));
    // The edited file moves the job: the tooltip does not wait for the old start to pass.
    tables.arbeitSequence[2] = ArbeitEntry{QStringLiteral("우체국"), 520, 900};
    data->useSchedule(tables);
    tickAt(497, 0, 2);
    QCOMPARE(tray->toolTip(),
             prefix + QStringLiteral("(00:23 후): 우체국 아르바이트가 시작되었습니다."));
}

void TestNoticeCenter::choicesTakeEffectAtOnceAndAreSaved()
{
    // A global value saved beforehand must survive the center saving its own choices into the same
    // file.
    settings->setValue(GlobalKeys::arbeit, 2);
    settings->save();
    center->showSettingsWindow();
    NoticeSettingsWindow *window = center->settingsWindow();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("알림 설정"));

    // The tick at 630 right after the click shows the change applies without saving or reopening
    // anything.
    window->findChild<QCheckBox *>(QStringLiteral("jobLeadCheck"))->setChecked(true);
    QVERIFY(center->choices().jobLead.on);
    tickAt(630, 0, 0);
    QCOMPARE(popup->text(), QStringLiteral("빵집 아르바이트 시작 현실 시간 3분 전입니다."));

    // Runs the pending save. The reread file must match the center's choices and still hold arbeit
    // = 2.
    QVERIFY(fireSettingsSave(settings.get()));
    QCOMPARE(readNoticeChoices(SettingsStore(settings->fileName())), center->choices());
    QSettings reread(settings->fileName(), QSettings::IniFormat);
    QCOMPARE(reread.value(QStringLiteral("global/arbeit")).toInt(), 2);
}

// A slider dragged step by step, or digits typed one by one, take effect as they come and are
// written once, with the last value, when the player stops.
void TestNoticeCenter::oneChangeIsWrittenOnceWithItsLastValue_data()
{
    QTest::addColumn<QString>("enabling");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("expected");
    // Default volumes are 80, as the row names say; the spin-box rows type the target value's
    // digits.
    QTest::newRow("chime volume dragged from 80 to 0") << "chimeCheck"
                                                       << "chimeVolumeSlider"
                                                       << "notices/chimeVolume" << 0;
    QTest::newRow("voice volume dragged from 80 to 100") << "voiceCheck"
                                                         << "voiceVolumeSlider"
                                                         << "notices/voiceVolume" << 100;
    QTest::newRow("15 typed into the job's minutes") << "jobLeadCheck"
                                                     << "jobLeadSpin"
                                                     << "notices/jobLeadMinutes" << 15;
    // The weather minutes need no checkbox to be enabled.
    QTest::newRow("60 typed into the weather's minutes") << ""
                                                         << "weatherLeadSpin"
                                                         << "notices/weatherLeadMinutes" << 60;
}

void TestNoticeCenter::oneChangeIsWrittenOnceWithItsLastValue()
{
    QFETCH(QString, enabling);
    QFETCH(QString, control);
    QFETCH(QString, key);
    QFETCH(int, expected);
    center->showSettingsWindow();
    NoticeSettingsWindow *window = center->settingsWindow();
    if (!enabling.isEmpty()) {
        // Enabling and saving first means the writes watched below come only from the dragged or
        // typed control.
        window->findChild<QCheckBox *>(enabling)->setChecked(true);
        QVERIFY(fireSettingsSave(settings.get()));
    }
    FileWrites writes(settings->fileName());
    if (!writes.available())
        QSKIP("this system reports no file events");

    if (auto *slider = window->findChild<QSlider *>(control)) {
        QVERIFY(slider->isEnabled());
        // Held down, so the drag is one change until release.
        slider->setSliderDown(true);
        // Steps toward the target: from 80 to 0 it visits 79, 78, ... 0 and stops when at reaches
        // expected + step.
        const int step = expected < slider->value() ? -1 : 1;
        for (int at = slider->value() + step; at != expected + step; at += step) {
            slider->setSliderPosition(at);
            QCoreApplication::processEvents();
        }
        slider->setSliderDown(false);
    } else {
        auto *spin = window->findChild<QSpinBox *>(control);
        QVERIFY(spin && spin->isEnabled());
        // Selecting all lets the first digit replace the old value, so 15 is entered as 1, then
        // 15.
        spin->selectAll();
        for (QChar digit : QString::number(expected)) {
            QTest::keyClick(spin, digit.toLatin1());
            QCoreApplication::processEvents();
        }
        QCOMPARE(spin->value(), expected);
    }
    NoticeChoices chosen = center->choices();
    // The store already holds the live value in memory, while nothing has reached disk yet.
    QCOMPARE(readNoticeChoices(*settings), chosen);
    QCOMPARE(writes.total(), 0);

    QVERIFY(fireSettingsSave(settings.get()));
    // The single save replaces the file whole rather than writing into it.
    QCOMPARE(writes.replaced(), 1);
    QCOMPARE(writes.inPlace(), 0);
    QCOMPARE(QSettings(settings->fileName(), QSettings::IniFormat).value(key).toInt(), expected);
    // A second fire finds nothing pending and returns false.
    QVERIFY(!fireSettingsSave(settings.get()));
}

// The store is the one source: choices set there by anything else reach the notices and the open
// window.
void TestNoticeCenter::choicesStoredElsewhereTakeEffect()
{
    center->showSettingsWindow();
    NoticeSettingsWindow *window = center->settingsWindow();
    NoticeChoices wanted = center->choices();
    wanted.jobLead = {true, 3};
    // Written to the store only, not through the center. After one event pass, both the center and
    // the open window must reflect it.
    writeNoticeChoices(*settings, wanted);
    QCoreApplication::processEvents();
    QCOMPARE(center->choices(), wanted);
    QCOMPARE(window->choices(), wanted);
    tickAt(630, 0, 0);
    QCOMPARE(popup->text(), QStringLiteral("빵집 아르바이트 시작 현실 시간 3분 전입니다."));
}

void TestNoticeCenter::testButtonPlaysWhatIsChosen()
{
    center->showSettingsWindow();
    NoticeSettingsWindow *window = center->settingsWindow();
    auto *button = window->findChild<QPushButton *>(QStringLiteral("testSoundButton"));
    // Disabled until some sound is chosen.
    QVERIFY(!button->isEnabled());
    window->findChild<QCheckBox *>(QStringLiteral("chimeCheck"))->setChecked(true);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    waitForSound();
    // The chime alone plays at the default 80 and speaks nothing. With voice also on, one more
    // click adds one chime and one sentence.
    QCOMPARE(heard->chimeVolumes, QList<int>{80});
    QVERIFY(heard->spoken.isEmpty());
    window->findChild<QCheckBox *>(QStringLiteral("voiceCheck"))->setChecked(true);
    QTest::mouseClick(button, Qt::LeftButton);
    waitForSound();
    QCOMPARE(heard->chimeVolumes.size(), 2);
    QCOMPARE(heard->spoken.size(), 1);
}

void TestNoticeCenter::settingsWindowSaysWhenSoundIsMissing_data()
{
    QTest::addColumn<bool>("installed");
    QTest::newRow("sound installed") << true;
    QTest::newRow("sound not installed") << false;
}

void TestNoticeCenter::settingsWindowSaysWhenSoundIsMissing()
{
    QFETCH(bool, installed);
    // Built standalone with one region and no center, so only the window's own state decides the
    // labels.
    NoticeSettingsWindow window({QStringLiteral("서리벌")});
    window.setSoundInstalled(installed);
    window.show();
    auto *missing = window.findChild<QLabel *>(QStringLiteral("soundMissingLabel"));
    QVERIFY(missing);
    // The label is shown only when sound is not installed, yet its text is set in both cases.
    QCOMPARE(missing->isVisible(), !installed);
    QVERIFY(missing->text().contains(QStringLiteral("설치되어 있지 않아")));
    // Where a game covers even the pop-up, the window says what still reaches the player.
    auto *hint = window.findChild<QLabel *>(QStringLiteral("fullScreenHint"));
    QVERIFY(hint && hint->isVisible());
    // Both stay within the window's width rather than stretching it.
    QVERIFY(missing->wordWrap() && hint->wordWrap());
}

void TestNoticeCenter::typeAddress(const char *name, const QString &text)
{
    // Found by object name in the center's settings window; Return commits the typed address.
    auto *edit = center->settingsWindow()->findChild<QLineEdit *>(QString::fromLatin1(name));
    QVERIFY(edit);
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The player's leads count real minutes and the timer's own "30분 전" Velde minutes: every lead
// box says so on its own line, and so does what it announces.
void TestNoticeCenter::settingsWindowSaysWhichMinutes()
{
    center->showSettingsWindow();
    NoticeSettingsWindow *window = center->settingsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QStringList boxes;
    // Every lead row from leadNoticeRows, plus the weather lead, must have a matching Spin box and
    // RealMinutes label.
    for (const LeadNoticeRow &row : leadNoticeRows())
        boxes << QString::fromLatin1(row.name);
    boxes << QStringLiteral("weatherLead");
    for (const QString &box : std::as_const(boxes)) {
        auto *spin = window->findChild<QSpinBox *>(box + QStringLiteral("Spin"));
        auto *said = window->findChild<QLabel *>(box + QStringLiteral("RealMinutes"));
        QVERIFY2(spin && said, qPrintable(box));
        QCOMPARE(said->text(), QStringLiteral("(현실 시간)"));
        QVERIFY(said->isVisible());
        // Both rectangles are in window coordinates. The label must start right of the spin box
        // and overlap it vertically, so they sit on one line.
        const QRect spinBox(spin->mapTo(window, QPoint()), spin->size());
        const QRect label(said->mapTo(window, QPoint()), said->size());
        QVERIFY2(label.left() > spinBox.right(), qPrintable(box));
        QVERIFY2(label.top() < spinBox.bottom() && spinBox.top() < label.bottom(), qPrintable(box));
    }

    NoticeChoices choices;
    choices.jobLead = {true, 3};
    center->setChoices(choices);
    // The 30-minute notice keeps its Velde wording, while the lead at 630 is announced in real
    // minutes.
    tickThrough(490, 496, 0);
    QCOMPARE(popup->text(), kThirty);
    tickThrough(600, 631, 0);
    QCOMPARE(popup->text(), QStringLiteral("빵집 아르바이트 시작 현실 시간 3분 전입니다."));
}

void TestNoticeCenter::remoteNoticeGoesOutOnceInItsSecond()
{
    LoopbackServer server;
    server.respond = [](const QByteArray &) { return httpAnswer("", "204 No Content"); };
    RemoteChoices remote;
    remote.webhookUrl = server.url(QStringLiteral("/hook")).toString();
    // Only the specified kinds are sent remotely; the lead is shown on screen but not sent.
    remote.kinds = RemoteSpecified;
    center->setRemoteChoices(remote);
    NoticeChoices choices;
    // A 1-minute lead before job 1 at 495 falls at 435.
    choices.jobLead = {true, 1};
    center->setChoices(choices);

    // The lead notice at 435 shows on screen only: the player chose the timer's own notices.
    tickThrough(430, 495, 1);
    tickAt(495, 0, 1);
    QCOMPARE(popup->text(), kThirty + QLatin1Char('\n') + kInn);
    // One destination takes one notice at a time, so a lead sent earlier would come first.
    QTRY_COMPARE(server.bodies.size(), 1);
    // The kinds are joined by a comma, and the two texts by an escaped newline.
    QCOMPARE(server.bodies[0],
             ("{\"kind\":\"transformation,jobStarts\",\"text\":\"" + kThirty + "\\n" + kInn +
              "\",\"time\":\"2023-11-15T04:20:15+09:00\",\"velde\":\"05:30\"}")
                 .toUtf8());
    QVERIFY(server.requests[0].startsWith("POST /hook "));

    // Its second half and every tick after send nothing more, up to the next notice.
    tickThrough(495, 530, 1);
    // Ticks from 495.5 to 529.5 add exactly one more body, for the 10-minute notice at 525.
    QTRY_COMPARE(server.bodies.size(), 2);
    QVERIFY2(server.bodies[1].contains(("\"text\":\"" + kTen + "\"").toUtf8()),
             server.bodies[1].constData());
}

void TestNoticeCenter::offlineNeverHoldsThePopUp()
{
    LogCapture log;
    RemoteChoices remote;
    // Both destinations point at a closed local port, so every send is refused.
    remote.discordUrl = closedLoopbackUrl().toString();
    remote.webhookUrl = closedLoopbackUrl().toString();
    center->setRemoteChoices(remote);

    tickThrough(490, 495, 1);
    tickAt(495, 0, 1);
    // Up in the very tick, before any answer from the network could come.
    QCOMPARE(popup->text(), kThirty + QLatin1Char('\n') + kInn);
    QCOMPARE(popup->alphaLevel(), 255);
    QTest::qWait(200); // the refusals come back
    tickThrough(495, 526, 1);
    QCOMPARE(popup->text(), kTen);
    QTest::qWait(200);
    // The refusals leave nothing in the log.
    QCOMPARE(log.lines, QStringList());
}

void TestNoticeCenter::remoteAddressIsKeptPrivate_data()
{
    QTest::addColumn<bool>("typed");
    QTest::newRow("typed in the window") << true;
    QTest::newRow("written in the file by hand") << false;
}

void TestNoticeCenter::remoteAddressIsKeptPrivate()
{
    QFETCH(bool, typed);
    const QString address = QStringLiteral("https://discord.example/api/webhooks/1/s3cr3t");
    const QString path = settings->fileName();
    settings->setValue(GlobalKeys::arbeit, 1);
    if (!typed)
        settings->setValue(RemoteKeys::discordUrl, address);
    settings->save();
    // The file is first opened to group and others. Storing an address, whether typed or read from
    // the file by a new center, must close it again.
    QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadGroup |
                                            QFileDevice::ReadOther));
#ifndef Q_OS_WIN
    QVERIFY(othersMayRead(path));
#endif

    if (typed) {
        center->showSettingsWindow();
        typeAddress("discordUrlEdit", address);
    } else {
        // The new center reads the address from the file as it is built, and the assignment
        // destroys the old one.
        center = std::make_unique<NoticeCenter>(data.get(), weather.get(), QStringList{"서리벌"},
                                                popup.get(), tray.get(), settings.get());
    }
    QCOMPARE(center->remoteChoices().discordUrl, address);
    QVERIFY(!othersMayRead(path));
    // Saved again for another choice, as the settings are whenever one changes.
    NoticeChoices choices;
    choices.chime = true;
    center->setChoices(choices);
    // A later save for another choice keeps the file closed and the address intact.
    QVERIFY(fireSettingsSave(settings.get()));
    QVERIFY(!othersMayRead(path));
    QCOMPARE(readRemoteChoices(SettingsStore(path)).discordUrl, address);
    QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("notices/chime")).toInt(),
             1);
}

void TestNoticeCenter::refusedAddressIsExplainedInTheWindow()
{
    center->showSettingsWindow();
    typeAddress("webhookUrlEdit", QStringLiteral("http://example.com/hook"));
    const QString said =
        center->settingsWindow()->findChild<QLabel *>(QStringLiteral("remoteStatusLabel"))->text();
    QVERIFY2(said.startsWith(QStringLiteral("웹훅: http:// 주소는")), qPrintable(said));
    QCOMPARE(center->remoteChoices(), RemoteChoices());
    QVERIFY(!settings->contains(RemoteKeys::webhookUrl));
    // Mended, it is taken.
    typeAddress("webhookUrlEdit", QStringLiteral("https://example.com/hook"));
    QCOMPARE(center->remoteChoices().webhookUrl, QStringLiteral("https://example.com/hook"));
    QCOMPARE(
        center->settingsWindow()->findChild<QLabel *>(QStringLiteral("remoteStatusLabel"))->text(),
        QString());
}

void TestNoticeCenter::remoteTestReportsInTheWindow()
{
    LoopbackServer server;
    server.respond = [](const QByteArray &) { return httpAnswer("", "204 No Content"); };
    center->showSettingsWindow();
    NoticeSettingsWindow *window = center->settingsWindow();
    auto *button = window->findChild<QPushButton *>(QStringLiteral("remoteTestButton"));
    // Disabled until an address is entered.
    QVERIFY(!button->isEnabled());
    typeAddress("ntfyUrlEdit", closedLoopbackUrl().toString());
    typeAddress("webhookUrlEdit", server.url(QStringLiteral("/hook")).toString());
    QVERIFY(button->isEnabled());

    QTest::mouseClick(button, Qt::LeftButton);
    auto *label = window->findChild<QLabel *>(QStringLiteral("remoteStatusLabel"));
    // Each destination reports on its own line: the closed ntfy port cannot connect, and the
    // webhook server received the one test body.
    QTRY_COMPARE(label->text(), QStringLiteral("ntfy: 127.0.0.1 서버에 연결할 수 없습니다.\n"
                                               "웹훅: 127.0.0.1 서버에 보냈습니다."));
    QCOMPARE(server.bodies.size(), 1);
    QVERIFY2(server.bodies[0].contains("\"kind\":\"test\""), server.bodies[0].constData());
    // Enabled again once both answers are in.
    QVERIFY(button->isEnabled());
}

QTEST_MAIN(TestNoticeCenter)
#include "tst_noticecenter.moc"
