#include "ui/noticecenter.h"

#include "components/noticeoutput.h"
#include "components/noticeoutputthread.h"
#include "components/orvaneweather.h"
#include "components/remotenotices.h"
#include "data/gamedata.h"
#include "data/logging.h"
#include "data/settingsstore.h"
#include "engine/clock.h"
#include "engine/gameclock.h"
#include "ui/alertwidget.h"
#include "ui/messageboxes.h"
#include "ui/noticesettingswindow.h"
#include "weather/regionweather.h"

#include <QCoreApplication>
#include <QSystemTrayIcon>

namespace
{

// Enough to remember every notice of a few minutes, however many the player chose.
constexpr int kGivenMemory = 64;

QString joinedTexts(const QList<Notice> &notices, const QString &separator)
{
    QStringList texts;
    for (const Notice &n : notices)
        texts.append(n.text);
    return texts.join(separator);
}

} // namespace

NoticeCenter::NoticeCenter(const GameData *data, const RegionWeather *weather,
                           const QStringList &regionNames, AlertWidget *popup,
                           QSystemTrayIcon *trayIcon, SettingsStore *settings, QObject *parent)
    : QObject(parent), data(data), regionWeather(weather), regionNames(regionNames), popup(popup),
      trayIcon(trayIcon), settings(settings)
{
    // A reloaded file moves the next notice: it is looked up afresh.
    if (data)
        connect(data, &GameData::reloaded, this, &NoticeCenter::dataReloaded);
    if (settings) {
        current = readNoticeChoices(*settings);
        remote = readRemoteChoices(*settings);
        if (remote.hasAddress())
            keepToOwner(settings->fileName());
        connect(settings, &SettingsStore::changed, this, &NoticeCenter::settingsChanged);
        // Each write makes the file anew; one that holds an address stays the player's alone.
        connect(settings, &SettingsStore::saved, this, [this] {
            if (remote.hasAddress())
                keepToOwner(this->settings->fileName());
        });
    }
    startRemoteDelivery();
    weatherType = [this](int regionId, qint64 slotStart) {
        return weatherTypeAt(regionId, slotStart);
    };
    output = new NoticeOutputThread(this);
    connect(output, &NoticeOutputThread::gaveUp, this,
            [this](NoticeOutputThread::Parts parts) { soundGaveUp(int(parts)); });
    prepareSound();
}

NoticeCenter::~NoticeCenter()
{
    delete window;
}

void NoticeCenter::setWeatherTypeForTesting(WeatherType scripted)
{
    weatherType = std::move(scripted);
}

int NoticeCenter::weatherTypeAt(int regionId, qint64 slotStart)
{
    if (!regionWeather)
        return COrvaneWeather::Clear;
    return COrvaneWeather::getType(regionWeather->model(regionId)->getWeather(slotStart));
}

NoticeData NoticeCenter::dataFor(int jobIndex) const
{
    static const ScheduleTables kNoTables;
    NoticeData notices;
    notices.tables = data ? &data->tables() : &kNoTables;
    notices.jobIndex = jobIndex;
    notices.regionNames = regionNames;
    notices.weatherType = weatherType;
    return notices;
}

void NoticeCenter::tick(const QDateTime &realTime, const QDateTime &systemNow, int jobIndex)
{
    NoticeMoment moment;
    moment.realTime = realTime;
    // Its milliseconds are left on: the notices count whole seconds of it and show whole minutes.
    moment.weatherNow = systemNow;
    const NoticeData data = dataFor(jobIndex);
    const qint64 nowMs = systemNow.toMSecsSinceEpoch();
    tickTime = realTime;
    tickGameSeconds = secondsIntoVeldeDay(realTime);

    show(dueSincePreviousTick(moment, data), nowMs);
    // Once a second is enough for a countdown in whole seconds.
    const qint64 second = nowMs / 1000;
    if (second != toolTipSecond) {
        toolTipSecond = second;
        refreshNextNotice(moment, data);
    }
}

QList<Notice> NoticeCenter::dueSincePreviousTick(const NoticeMoment &moment, const NoticeData &data)
{
    const qint64 now = epochSecond(moment.realTime);
    const qint64 missed = ticked ? now - previousTickSecond - 1 : 0;
    ticked = true;
    previousTickSecond = now;
    // The second tick of a second asks what its first one did.
    if (missed == -1 && dueNow.valid && dueNow.jobIndex == data.jobIndex)
        return dueNow.notices;
    // A clock put back: what is due now; what was given before is not given again.
    if (missed <= 0)
        return rememberDueNow(noticesAt(moment, data, current), data.jobIndex);
    const int back = int(std::min<qint64>(missed, kCatchUpSeconds));
    if (missed > back) {
        // Named when it is not too many to look up; a day is plenty to say what was missed.
        const int first = int(-std::min<qint64>(missed, 24 * 3600));
        QStringList dropped;
        for (const Notice &n : noticesWithin(moment, data, current, first, -back))
            dropped.append(n.text);
        qCWarning(lcNotices).noquote()
            << QStringLiteral("The timer ticked %1 s late; %2 notice(s) due more than %3 s ago "
                              "are dropped: %4")
                   .arg(missed + 1)
                   .arg(dropped.size())
                   .arg(kCatchUpSeconds)
                   .arg(dropped.join(QStringLiteral(" | ")));
    }
    return rememberDueNow(noticesWithin(moment, data, current, -back, 1), data.jobIndex);
}

QList<Notice> NoticeCenter::rememberDueNow(const QList<Notice> &due, int jobIndex)
{
    dueNow.valid = true;
    dueNow.jobIndex = jobIndex;
    dueNow.notices = due;
    return due;
}

bool NoticeCenter::wasGiven(const Notice &notice) const
{
    for (const Notice &n : given) {
        if (n.isSameNotice(notice))
            return true;
    }
    return false;
}

void NoticeCenter::show(const QList<Notice> &due, qint64 nowMs)
{
    // A notice on screen runs its own course in the pop-up until something falls due again.
    if (due.isEmpty())
        return;
    // Notices whose hold is over leave; so do any from a clock that was put back.
    onScreen.removeIf([nowMs](const OnScreen &s) {
        return s.holdUntilMs <= nowMs || s.holdUntilMs > nowMs + kHoldMs;
    });
    QList<Notice> fresh;
    bool showsAny = false;
    for (const Notice &notice : due) {
        bool shown = false;
        for (OnScreen &s : onScreen) {
            if (s.notice.isSameNotice(notice)) {
                // The repeat of a notice restarts its own hold, as the pop-up's does.
                s.holdUntilMs = nowMs + kHoldMs;
                shown = true;
            }
        }
        // Given and gone already: a clock put back brings it round again, the player not.
        if (!shown && wasGiven(notice))
            continue;
        showsAny = true;
        if (!shown) {
            onScreen.append({notice, nowMs + kHoldMs});
            given.append(notice);
            fresh.append(notice);
        }
    }
    if (!showsAny)
        return;
    while (given.size() > kGivenMemory)
        given.removeFirst();

    // Every notice still in its hold stays in the text, so the pop-up's fresh hold covers each.
    QList<Notice> showing;
    for (const OnScreen &s : std::as_const(onScreen))
        showing.append(s.notice);
    if (popup)
        popup->showAlert(joinedTexts(showing, QStringLiteral("\n")).trimmed());
    // Notices that come together are one chime and one spoken sentence after the other.
    if (!fresh.isEmpty())
        sound(joinedTexts(fresh, QStringLiteral(" ")));
    // Sent in the background, after the pop-up is up.
    if (delivery && !fresh.isEmpty())
        delivery->send(remoteNoticeOf(fresh, remote.kinds, tickTime, tickGameSeconds));
}

void NoticeCenter::sound(const QString &spoken)
{
    // Handed over, never waited on: the pop-up has already shown.
    if (current.chime)
        output->playChime(current.chimeVolume);
    if (current.voice)
        output->speak(spoken, current.voiceVolume);
}

void NoticeCenter::speakNext()
{
    const QString text = trayIcon ? trayIcon->toolTip() : QString();
    if (text.isEmpty())
        return;
    if (current.voice) {
        output->speak(text, current.voiceVolume);
        return;
    }
    if (popup)
        popup->showAlert(text);
}

void NoticeCenter::prepareSound()
{
    NoticeOutputThread::Parts parts;
    parts.setFlag(NoticeOutputThread::Chime, current.chime);
    parts.setFlag(NoticeOutputThread::Voice, current.voice);
    output->prepare(parts);
}

void NoticeCenter::soundGaveUp(int parts)
{
    const auto lost = NoticeOutputThread::Parts::fromInt(parts);
    QString text;
    if (lost == (NoticeOutputThread::Chime | NoticeOutputThread::Voice))
        text = tr("소리 모듈이 응답하지 않아 이번 실행 동안 알림음과 읽어 주기를 끕니다.");
    else if (lost.testFlag(NoticeOutputThread::Voice))
        text = tr("음성 엔진이 응답하지 않아 이번 실행 동안 알림을 읽어 주지 않습니다.");
    else
        text = tr("소리 장치가 응답하지 않아 이번 실행 동안 알림음을 울리지 않습니다.");
    MessageBoxes::Request request;
    request.icon = QMessageBox::Warning;
    request.title = QCoreApplication::translate("NoticeCenter", "Orvane 타이머");
    request.text = text;
    request.details = tr("알림 창은 그대로 나타납니다.");
    request.modal = false;
    // Said where it interrupts nothing; a box only where there is no tray to say it in.
    if (trayIcon && trayIcon->isVisible())
        MessageBoxes::balloon(trayIcon, request);
    else
        MessageBoxes::notify(request);
}

void NoticeCenter::refreshNextNotice(const NoticeMoment &moment, const NoticeData &data)
{
    const qint64 now = epochSecond(moment.realTime);
    const qint64 weatherOffset = now - moment.weatherNow.toSecsSinceEpoch();
    const qint64 veldePhase =
        (now - qint64(secondsIntoVeldeDay(moment.realTime))) % kVeldeDaySeconds;
    const bool stillAhead = next.valid && next.jobIndex == data.jobIndex &&
                            next.weatherOffset == weatherOffset && next.veldePhase == veldePhase &&
                            now >= next.lookedUpAt && now < next.dueEpoch;
    if (!stillAhead) {
        next = NextNotice();
        next.valid = true;
        next.lookedUpAt = now;
        next.weatherOffset = weatherOffset;
        next.veldePhase = veldePhase;
        next.jobIndex = data.jobIndex;
        // Look again in a minute if nothing at all is coming.
        next.dueEpoch = now + 60;
        const std::optional<Notice> found =
            nextNotice(moment, data, current, [this](const Notice &n) { return wasGiven(n); });
        if (found) {
            next.text = found->text;
            next.dueEpoch = now + found->secondsAway;
        }
    }
    nextLine.clear();
    if (!next.text.isEmpty()) {
        nextLine = QCoreApplication::translate("NoticeCenter", "다음 알림 (%1 후): %2")
                       .arg(formatBase60(quint32(next.dueEpoch - now)), next.text);
    }
    if (!trayIcon)
        return;
    QString text = QCoreApplication::translate("NoticeCenter", "Orvane 타이머");
    if (!nextLine.isEmpty())
        text += QLatin1Char('\n') + nextLine;
    if (trayIcon->toolTip() != text)
        trayIcon->setToolTip(text);
}

void NoticeCenter::forgetNextNotice()
{
    // The tooltip and the compact bar follow at the next tick.
    toolTipSecond = -1;
    next = NextNotice();
    dueNow = DueNow();
}

void NoticeCenter::dataReloaded()
{
    forgetNextNotice();
}

void NoticeCenter::setChoices(const NoticeChoices &choices)
{
    if (choices == current)
        return;
    current = choices;
    forgetNextNotice();
    prepareSound();
    if (settings)
        writeNoticeChoices(*settings, current);
}

void NoticeCenter::setRemoteChoices(const RemoteChoices &choices)
{
    if (choices == remote)
        return;
    remote = choices;
    startRemoteDelivery();
    if (!settings)
        return;
    // Private before the address reaches it: each write keeps the file's permissions.
    if (remote.hasAddress())
        keepToOwner(settings->fileName());
    writeRemoteChoices(*settings, remote);
}

void NoticeCenter::settingsChanged(const QString &group)
{
    // The window's own changes are already in effect; a change from elsewhere shows in it too.
    if (group == QLatin1String(NoticeKeys::chime.group)) {
        const NoticeChoices stored = readNoticeChoices(*settings);
        if (stored == current)
            return;
        current = stored;
        forgetNextNotice();
        prepareSound();
        if (window)
            window->setChoices(current);
    } else if (group == QLatin1String(RemoteKeys::kinds.group)) {
        const RemoteChoices stored = readRemoteChoices(*settings);
        if (stored == remote)
            return;
        remote = stored;
        startRemoteDelivery();
        if (window)
            window->setRemoteChoices(remote);
    }
}

void NoticeCenter::startRemoteDelivery()
{
    if (!delivery && !remote.hasAddress())
        return;
    if (!delivery)
        delivery = std::make_unique<RemoteNotices>();
    delivery->setDestinations(remote);
}

void NoticeCenter::sendRemoteTest(const RemoteChoices &choices)
{
    if (!delivery)
        delivery = std::make_unique<RemoteNotices>();
    // Before the first tick, the computer's own clock tells the time.
    const QDateTime now = tickTime.isValid() ? tickTime : Clock::now();
    const quint32 gameSeconds = tickTime.isValid() ? tickGameSeconds : secondsIntoVeldeDay(now);
    QPointer<NoticeSettingsWindow> asked = window;
    delivery->sendTest(choices, remoteTestNotice(now, gameSeconds),
                       [asked](const QList<RemoteOutcome> &outcomes) {
                           if (asked)
                               asked->showRemoteOutcomes(outcomes);
                       });
}

void NoticeCenter::showSettingsWindow()
{
    if (!window) {
        window = new NoticeSettingsWindow(regionNames);
        connect(window, &NoticeSettingsWindow::choicesChanged, this, &NoticeCenter::setChoices);
        connect(window, &NoticeSettingsWindow::testRequested, this, &NoticeCenter::playTest);
        connect(window, &NoticeSettingsWindow::remoteChoicesChanged, this,
                &NoticeCenter::setRemoteChoices);
        connect(window, &NoticeSettingsWindow::remoteTestRequested, this,
                &NoticeCenter::sendRemoteTest);
    }
    window->setChoices(current);
    window->setSoundInstalled(noticeOutputInstalled());
    window->setRemoteChoices(remote);
    window->show();
    window->raise();
    window->activateWindow();
}

void NoticeCenter::playTest()
{
    sound(QCoreApplication::translate("NoticeCenter", "알림을 이렇게 들려 드립니다."));
}
