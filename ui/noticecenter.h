#pragma once

#include "data/noticesettings.h"
#include "data/remotesettings.h"
#include "engine/notices.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class AlertWidget;
class GameData;
class NoticeOutputThread;
class NoticeSettingsWindow;
class RemoteNotices;
class SettingsStore;
class QSystemTrayIcon;
class RegionWeather;

// Gives the player every notice that falls due, each once: in the pop-up (notices due together
// are shown together and none is cut short by another's repeat), as a chime and read aloud, and
// to the chat and phone destinations the player set up. Keeps
// the tray icon's tooltip on the next notice coming, and owns the notice settings window.
class NoticeCenter : public QObject
{
    Q_OBJECT
  public:
    // The weather type (0 clear .. 3 thunder) of a region in the slot starting at slotStart.
    using WeatherType = std::function<int(int regionId, qint64 slotStart)>;

    // Reads the player's choices from `settings` (may be null), follows their changes there and
    // stores the settings window's changes in it. Follows the run's data and asks the shared
    // weather models (either may be null: no weather notices).
    NoticeCenter(const GameData *data, const RegionWeather *weather, const QStringList &regionNames,
                 AlertWidget *popup, QSystemTrayIcon *trayIcon, SettingsStore *settings,
                 QObject *parent = nullptr);
    ~NoticeCenter() override;

    // One refresh tick: realTime as the rows use it, systemNow the computer's own clock (the
    // weather's), jobIndex the job selector's index. Gives every notice that fell due since the
    // previous tick, up to kCatchUpSeconds back; older ones are dropped with a log line, so a
    // computer waking from sleep does not bring a flood.
    void tick(const QDateTime &realTime, const QDateTime &systemNow, int jobIndex);

    const NoticeChoices &choices() const { return current; }
    // Takes effect at the next tick; the store writes it shortly after.
    void setChoices(const NoticeChoices &choices);

    const RemoteChoices &remoteChoices() const { return remote; }
    // Takes effect at once; the store writes it shortly after, in a file then readable by the
    // player alone.
    void setRemoteChoices(const RemoteChoices &choices);

    // The next notice coming at the last tick, with its countdown: "다음 알림 (01:35 후):
    // 변신시간 30분 전입니다."; empty before the first tick or when none comes. The tray's
    // tooltip says the same below the program's name.
    QString nextNoticeLine() const { return nextLine; }

    void showSettingsWindow();
    // The next coming notice, as the tray's tooltip says it: read aloud where the voice is on,
    // else shown in the pop-up.
    void speakNext();
    NoticeSettingsWindow *settingsWindow() const { return window; }

    // Tests script the weather instead of asking the model.
    void setWeatherTypeForTesting(WeatherType weatherType);
    // Where the chime and the voice are handed over; never waited on.
    NoticeOutputThread *soundOutput() const { return output; }

    // How long a notice stays fully visible, as the pop-up holds it.
    static constexpr qint64 kHoldMs = 8000;
    // How far back a late tick still gives what it missed.
    static constexpr int kCatchUpSeconds = 120;

  private:
    struct OnScreen {
        Notice notice;
        qint64 holdUntilMs = 0;
    };

    NoticeData dataFor(int jobIndex) const;
    int weatherTypeAt(int regionId, qint64 slotStart);
    bool wasGiven(const Notice &notice) const;
    // The notices due since the previous tick, and a log line for those too old to give.
    QList<Notice> dueSincePreviousTick(const NoticeMoment &moment, const NoticeData &data);
    QList<Notice> rememberDueNow(const QList<Notice> &due, int jobIndex);
    void show(const QList<Notice> &due, qint64 nowMs);
    // The chime and `spoken` read aloud, as the player chose them.
    void sound(const QString &spoken);
    // Loads what the chosen chime and voice need, ahead of any notice.
    void prepareSound();
    void soundGaveUp(int parts);
    void forgetNextNotice();
    // Looks up the next notice when the one known has come or may have moved, and says it in
    // the tray's tooltip.
    void refreshNextNotice(const NoticeMoment &moment, const NoticeData &data);
    void playTest();
    void settingsChanged(const QString &group);
    void startRemoteDelivery();
    void sendRemoteTest(const RemoteChoices &choices);

    void dataReloaded();

    const GameData *data;
    const RegionWeather *regionWeather;
    QStringList regionNames;
    QPointer<AlertWidget> popup;
    QPointer<QSystemTrayIcon> trayIcon;
    // Guarded: the window that goes with this center may report a last change after the store
    // went at exit.
    QPointer<SettingsStore> settings;
    NoticeChoices current;
    WeatherType weatherType;
    // Its thread starts when the chime or the voice is first turned on, so a silent timer never
    // loads audio.
    NoticeOutputThread *output = nullptr;
    QList<OnScreen> onScreen;
    RemoteChoices remote;
    // Made once a destination is set, so a timer that sends nothing loads no network.
    std::unique_ptr<RemoteNotices> delivery;
    // The tick's own instant, as the remote notices tell it.
    QDateTime tickTime;
    quint32 tickGameSeconds = 0;
    // The latest notices given, so a notice repeated over its seconds is heard once.
    QList<Notice> given;
    qint64 toolTipSecond = -1;
    // The corrected clock's second of the previous tick.
    qint64 previousTickSecond = 0;
    bool ticked = false;
    // What the previous tick found due, for the next tick in the same second.
    struct DueNow {
        bool valid = false;
        int jobIndex = -1;
        QList<Notice> notices;
    } dueNow;
    // The next notice as last looked up; it stands until it falls due, the job or the choices
    // change, or either clock jumps.
    struct NextNotice {
        bool valid = false;
        QString text; // empty when none was found
        qint64 dueEpoch = 0;
        qint64 lookedUpAt = 0;
        qint64 weatherOffset = 0;
        qint64 veldePhase = 0;
        int jobIndex = -1;
    } next;
    QString nextLine;
    NoticeSettingsWindow *window = nullptr;
};
