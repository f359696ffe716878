#pragma once

#include "data/settingsfile.h"

#include <QBasicTimer>
#include <QDateTime>
#include <QImage>
#include <QMessageBox>
#include <QPoint>
#include <QSystemTrayIcon>
#include <QWidget>

#include <functional>

class AlertWidget;
class COrvaneWeather;
class GameData;
class HttpInformation;
class QAction;
class QActionGroup;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QSlider;
class SettingsStore;
class QToolButton;
class QVBoxLayout;
class RegionWeather;
class Vitrel;
class WeatherWidget;

// The timer window: row by row what the player plans around, refreshed every 500 ms, with its
// tray icon and menu. The application owns the run's data and the settings.
class Widget : public QWidget
{
    Q_OBJECT
  public:
    // Shows `data` (the run's data) and keeps its choices in `settings`, both owned by the
    // application and outliving the window; a window built alone (in a test) makes its own.
    explicit Widget(GameData *data = nullptr, SettingsStore *settings = nullptr);
    ~Widget() override;

    // False once a start-up check failed; main then ends without showing anything.
    bool startupOk = true;

    // The 500 ms tick: every row in order, then the window fits its content.
    void refresh();

    // Puts the window's place and the player's choices into the settings store; done when the
    // window goes, and sooner where the program may not get that far (the session's end).
    void saveSettings();

    // Moves the shown window beside the shown weather window where the two would overlap.
    void keepClearOfWeather();

    // Items the application adds to the tray menu, above the separator before its exit item.
    void addTrayAction(QAction *action);
    void addTrayMenu(QMenu *menu);
    QSystemTrayIcon *systemTrayIcon() const { return trayIcon; }

    // What the tray's items do, for the desktop-wide key combinations too.
    void toggleShown();
    bool isClickThrough() const;
    // `tellInPopup`: said in the notice pop-up, for a player who cannot click the window.
    void setClickThrough(bool on, bool tellInPopup = false);

    // Reads one data file again and tells the player how it went: a problem always, a success
    // only where `byHand` is false (the tray's item says it once for both files).
    bool reloadSchedule(bool byHand);
    bool reloadWeatherData(bool byHand);

    // The corrected clock's instant of the last tick (before the first, the corrected clock's
    // now), so that what counts beside the rows reads the second they show.
    QDateTime scheduleNow() const;
    // The job chosen in the window, counted from 0.
    int chosenJob() const;
    // The weather models made from the run's data, shared with every window that shows weather.
    RegionWeather *weatherModels() const { return regionWeather; }
    // The pop-up the notices show in; made with the window, drawn with its first notice.
    AlertWidget *noticePopup() const { return alertPopup; }
    // Where the compact bar reads the next notice, with the tray tooltip's countdown.
    void setNextNoticeLine(std::function<QString()> line) { nextNoticeLine = std::move(line); }

  Q_SIGNALS:
    // The tray's planner item was chosen.
    void plannerRequested();
    // The tray's notice settings item was chosen.
    void noticeSettingsRequested();
    // The alert step of every tick: `realTime` as the rows use it, `systemNow` the computer's own
    // clock (the weather's), `jobIndex` the chosen job.
    void alertStep(const QDateTime &realTime, const QDateTime &systemNow, int jobIndex);

  private Q_SLOTS:
    void showTimer();
    void closeTimer();
    void toggleTransparent();
    void toggleWeatherShow();
    void toggleWeatherAlign();
    void toggleTopmost();
    void changeOpacity(int opacity);
    void trayActivated(QSystemTrayIcon::ActivationReason reason);
    void receivedDone(bool value);
    void toggleCompact();

  protected:
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    // What the weather window covers on the screen; null while it is hidden.
    QRect shownWeatherArea() const;
    QSize fitToScreen(QSize fit);
    QList<QLabel *> nameLabels() const;
    QList<int> nameWidths() const;
    // Shows the one line of the compact bar, or every row of the full window.
    void showCompactRows(bool compact);
    void keepOnScreen();
    void checkWeatherData();
    void loadSequence();
    void buildRows();
    void buildValueWidgets();
    void buildControls();
    void buildTray();
    void loadSettings();
    void restoreWindowPlace();

    // widget_data.cpp: a saved edit of a data file takes effect without a restart.
    void loadClimates();
    void showJobs();
    void tellClimateProblem();
    void reloadData();
    void tellPlayer(QMessageBox::Icon icon, const QString &text, const QString &details,
                    bool onlyInTray = false);

    void updateClock();
    void updateMoongate();
    void updateArbeit();
    void updateWeather();
    void updateWeekdayEffects();
    void updateDorrik();
    void updateAlerts();
    void updateCompactBar();

    QLabel *valueLabel(const QString &caption);

    QLabel *veldeTimeLabel = nullptr;
    QLabel *realTimeLabel = nullptr;
    QLabel *moongateLabel = nullptr;
    QLabel *moongateNextLabel = nullptr;
    QLabel *jobStatusLabel = nullptr;
    QLabel *weatherLabel = nullptr;
    QLabel *weekdayNameLabel = nullptr;
    QLabel *weekdayContentLabel = nullptr;
    QLabel *advancedItemLabel = nullptr;
    QLabel *dorrikLabel = nullptr;
    QLabel *dorrikNextLabel = nullptr;
    QLabel *dorrikNext2Label = nullptr;
    QComboBox *regionCombo = nullptr;
    QComboBox *jobCombo = nullptr;
    QCheckBox *topmostCheck = nullptr;
    QToolButton *closeToolButton = nullptr;
    QSlider *opacitySlider = nullptr;
    QHBoxLayout *clockRowLayout = nullptr;
    QVBoxLayout *moongateRowLayout = nullptr;
    QHBoxLayout *jobRowLayout = nullptr;
    QHBoxLayout *regionRowLayout = nullptr;
    QVBoxLayout *weekdayRowLayout = nullptr;
    QVBoxLayout *dorrikRowLayout = nullptr;
    QVBoxLayout *quillaRowLayout = nullptr;
    QHBoxLayout *controlRowLayout = nullptr;
    // The compact bar: the Velde clock and the next notice, in place of every other row.
    QHBoxLayout *compactRowLayout = nullptr;
    QLabel *compactClockLabel = nullptr;
    QLabel *compactNextLabel = nullptr;
    QMenu *trayMenu = nullptr;
    QAction *showTimerAction = nullptr;
    QAction *transparentAction = nullptr;
    QAction *weatherShowAction = nullptr;
    QAction *alignLeftAction = nullptr;
    QAction *alignRightAction = nullptr;
    QAction *exitAction = nullptr;
    QAction *compactAction = nullptr;
    QSystemTrayIcon *trayIcon = nullptr;
    QActionGroup *alignGroup = nullptr;
    QGridLayout *mainGrid = nullptr;
    QLabel *backgroundLabel = nullptr;
    Vitrel *vitrel = nullptr;
    HttpInformation *httpInformation = nullptr;
    QImage backgroundImage;
    QBasicTimer refreshTimer;
    QDateTime realTime;
    quint32 gameSeconds = 0;
    QPoint pressPos;
    // The application's, or a child of a window built alone, so that tests can find it;
    // written by the destructor.
    SettingsStore *settings = nullptr;
    // The run's data and the weather models made from it; read afresh on every tick.
    GameData *gameData = nullptr;
    RegionWeather *regionWeather = nullptr;
    QStringList regionNames;
    int weatherRegionId = 1;
    AlertWidget *alertPopup = nullptr;
    WeatherWidget *weatherWindow = nullptr;
    std::function<QString()> nextNoticeLine;
    bool transparentNoticePending = true;
    bool dragging = false;
    // The first error of the climate file read at start, told once the tray exists.
    QString climateProblem;
    // What the settings said at start, written back when a box got no items to choose from.
    StoredChoices loadedChoices;
};
