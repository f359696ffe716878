#include "ui/widget.h"

#include "components/httpinformation.h"
#include "components/orvaneweather.h"
#include "components/vitrel.h"
#include "components/windowsystem.h"
#include "data/datafiles.h"
#include "data/datafolders.h"
#include "data/gamedata.h"
#include "data/logging.h"
#include "data/sequenceloader.h"
#include "data/settingsstore.h"
#include "engine/clock.h"
#include "engine/gameclock.h"
#include "engine/jobboard.h"
#include "engine/rotations.h"
#include "engine/weekdayeffects.h"
#include "ui/alertwidget.h"
#include "ui/messageboxes.h"
#include "ui/steadytext.h"
#include "ui/updateendpoint.h"
#include "ui/windowgeometry.h"
#include "weather/forecast.h"
#include "weather/regions.h"
#include "weather/regionweather.h"
#include "weather/weatherwidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
void invalidateNested(QLayout *layout)
{
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout *inner = layout->itemAt(i)->layout())
            invalidateNested(inner);
    }
    layout->invalidate();
}

// The hint as the texts stand now, without activating the layout (which would apply it).
QSize freshSizeHint(QLayout *layout)
{
    invalidateNested(layout);
    return layout->sizeHint();
}

const char *const kLoadingText = "loading...";
const int kRefreshMs = 500;
const int kWindowMargin = 15;
const int kRowSpacing = 10;
const int kWideSpacing = 15; // between the parts of a one-line row
const int kTightSpacing = 2; // between the lines of a stacked row
const int kCloseIconPadding = 5;
// The compact bar's margins: a thin band, its text still clear of the background's rounded rim.
const int kCompactMarginX = 12;
const int kCompactMarginY = 8;
const int kMinimumOpacity = 20; // percent: the slider never lets the window vanish
const int kFullOpacity = 100;
// Below this size the nine-slice corners of the background would overlap.
const int kSmallestBackground = 25;
const qreal kPopupShadowRadius = 7.0;
const int kPopupShadowAlpha = 192;

// The grid's rows, top to bottom. A new row is one more name here.
enum GridRow : int {
    ClockRow,
    MoongateRow,
    JobRow,
    RegionRow,
    WeatherRow,
    WeekdayRow,
    AdvancedCaptionRow,
    AdvancedItemRow,
    DorrikRow,
    QuillaRow,
    CreditRow,
    ControlRow,
    CompactRow, // shown alone, in place of all the others
};

enum GridColumn : int { CaptionColumn, ValueColumn, CloseColumn };
const int kToEnd = -1; // a span reaching the grid's last column

// A selector over the window's background: a thin frame, no fill. Its list keeps the style's
// own look.
const char *const kClearComboStyle =
    "QComboBox { background: transparent; border: 1px solid rgba(40, 40, 40, 150);"
    " border-radius: 2px; padding: 1px 18px 1px 4px; }"
    "QComboBox:hover { border-color: rgba(0, 0, 0, 220); }"
    "QComboBox QAbstractItemView::item:selected { background: palette(highlight);"
    " color: palette(highlighted-text); }";

QLabel *caption(const QString &text)
{
    return new QLabel(text);
}

} // namespace

Widget::Widget(GameData *data, SettingsStore *store)
{
    gameData = data ? data : new GameData(this);
    vitrel = new Vitrel;
    setWindowIcon(QIcon(vitrel->GetAppIconPixmap(this)));
    // Every other window of the program (pop-up, weather, planner, settings, the update notes
    // and every message box, also those of a failed start below) shows it too.
    QApplication::setWindowIcon(windowIcon());
    loadClimates();
    regionWeather = new RegionWeather(gameData, {}, this);
    settings =
        store ? store : new SettingsStore(settingsFilePath(), earlierSettingsFilePath(), this);
    // A child, so that tests can wait for its answer.
    httpInformation = new HttpInformation(UpdateEndpoint::url(), this);

    // Its window is made and shown with the first notice: an empty pop-up costs the start
    // nothing (see AlertWidget::showAlert).
    alertPopup = new AlertWidget;
    alertPopup->shadowRadius = kPopupShadowRadius;
    // Sized and drawn by its first notice (showAlert()).
    alertPopup->textColor = Qt::white;
    alertPopup->shadowColor = QColor(0, 0, 0, kPopupShadowAlpha);

    weatherWindow = new WeatherWidget(regionWeather);
    vitrel->SetTransparent(alertPopup, true, true);
    vitrel->SetTransparent(weatherWindow, true, true);

    startupOk = true;
    transparentNoticePending = true;

    // Made before every other child, so it lies below all of them.
    backgroundLabel = new QLabel(this);
    backgroundLabel->setObjectName(QStringLiteral("backgroundLabel"));

    connect(httpInformation, &HttpInformation::done, this, &Widget::receivedDone);

    checkWeatherData();
    loadSequence();

    buildRows();
    buildValueWidgets();
    buildControls();
    buildTray();
    loadSettings();

    setLayout(mainGrid);
    mainGrid->setSizeConstraint(QLayout::SetFixedSize);
    mainGrid->setContentsMargins(kWindowMargin, kWindowMargin, kWindowMargin, kWindowMargin);

    setWindowTitle(QCoreApplication::translate("Widget", "Orvane 타이머 v%1")
                       .arg(QStringLiteral(ORVANE_VERSION)));
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // After the flags, which would undo a restored stay-on-top, and with the grid installed.
    restoreWindowPlace();

    backgroundImage.load(QStringLiteral(":/background.png"));

    QPalette clearButtons = palette();
    clearButtons.setColor(QPalette::Button, QColor(255, 255, 255, 0));
    closeToolButton->setPalette(clearButtons);
    // The toolkit's own style paints a combo box's button opaque whatever its palette says, so
    // the two selectors draw their frame themselves and let the background show through.
    for (QComboBox *combo : {jobCombo, regionCombo}) {
        combo->setStyleSheet(QString::fromLatin1(kClearComboStyle));
        // The style sheet's own list drawing loses the highlight of the chosen item; a plain
        // item delegate keeps it.
        combo->setItemDelegate(new QStyledItemDelegate(combo));
    }

    // The web check (and the TLS set-up it brings) waits for the first tick, after the window
    // has been drawn: see timerEvent().
    if (startupOk)
        tellClimateProblem();
    refreshTimer.start(kRefreshMs, this);
}

Widget::~Widget()
{
    saveSettings();
    delete vitrel;
    if (settings->parent() == this)
        delete settings;
    delete httpInformation;
    // Top-level windows without parent: they must not outlive the window that drives them.
    delete alertPopup;
    delete weatherWindow;
}

void Widget::checkWeatherData()
{
    if (findDataFile(QString::fromLatin1(kWeatherFileName), dataFolders()).isEmpty()) {
        const QString reason = missingDataFileReason();
        qCWarning(lcWeather).noquote() << "weathercommon.xml missing:" << reason;
        MessageBoxes::ask(
            {QMessageBox::Critical, this, QCoreApplication::translate("Widget", "오류"),
             QCoreApplication::translate("Widget", "날씨파일[weathercommon.xml]이 없습니다.\n"
                                                   "프로그램을 실행 할 수 없습니다."),
             QMessageBox::Ok, QMessageBox::Ok, reason});
        startupOk = false;
        return;
    }
    regionNames = regionLabels();
}

void Widget::loadSequence()
{
    const GameData::Load load = gameData->loadSchedule();
    if (load.ok)
        return;
    MessageBoxes::ask({QMessageBox::Critical, this, QCoreApplication::translate("Widget", "오류"),
                       sequenceFailureText(load.failure), QMessageBox::Ok, QMessageBox::Ok,
                       load.reason});
    startupOk = false;
}

QLabel *Widget::valueLabel(const QString &rowCaption)
{
    auto *label = new QLabel(QString::fromLatin1(kLoadingText));
    // A screen reader reads the value (the label's text) and then what the row is about.
    label->setAccessibleDescription(rowCaption);
    return label;
}

void Widget::buildRows()
{
    auto *credit = new QLabel(QCoreApplication::translate(
        "Widget",
        "이 프로그램은 팬 사이트 '벨데 여행자 수첩'(velde-notes.example)의 정보를 바탕으로 "
        "만들었습니다."));
    credit->setWordWrap(true);
    credit->setObjectName(QStringLiteral("creditLabel"));

    mainGrid = new QGridLayout;
    mainGrid->setVerticalSpacing(kRowSpacing);

    clockRowLayout = new QHBoxLayout;
    clockRowLayout->setSpacing(kWideSpacing);
    moongateRowLayout = new QVBoxLayout;
    moongateRowLayout->setSpacing(kTightSpacing);
    jobRowLayout = new QHBoxLayout;
    jobRowLayout->setSpacing(kWideSpacing);
    regionRowLayout = new QHBoxLayout;
    regionRowLayout->setSpacing(kTightSpacing);
    weekdayRowLayout = new QVBoxLayout;
    weekdayRowLayout->setSpacing(kRowSpacing);
    dorrikRowLayout = new QVBoxLayout;
    dorrikRowLayout->setSpacing(kTightSpacing);
    quillaRowLayout = new QVBoxLayout;
    quillaRowLayout->setSpacing(kTightSpacing);
    controlRowLayout = new QHBoxLayout;
    controlRowLayout->setSpacing(kWideSpacing);
    compactRowLayout = new QHBoxLayout;
    compactRowLayout->setSpacing(kWideSpacing);

    mainGrid->addWidget(caption(QCoreApplication::translate("Widget", "Velde시간:")), ClockRow,
                        CaptionColumn, Qt::AlignTop);
    mainGrid->addLayout(clockRowLayout, ClockRow, ValueColumn, 1, 1, Qt::AlignTop);
    mainGrid->addWidget(caption(QCoreApplication::translate("Widget", "문게이트:")), MoongateRow,
                        CaptionColumn, Qt::AlignTop);
    mainGrid->addLayout(moongateRowLayout, MoongateRow, ValueColumn, 1, 1, Qt::AlignTop);
    mainGrid->addWidget(caption(QCoreApplication::translate("Widget", "아르바이트:")), JobRow,
                        CaptionColumn, Qt::AlignVCenter);
    mainGrid->addLayout(jobRowLayout, JobRow, ValueColumn, 1, kToEnd, Qt::AlignVCenter);
    mainGrid->addWidget(caption(QCoreApplication::translate("Widget", "날씨:")), RegionRow,
                        CaptionColumn, Qt::AlignVCenter);
    mainGrid->addLayout(regionRowLayout, RegionRow, ValueColumn, 1, kToEnd, Qt::AlignVCenter);
    mainGrid->addWidget(caption(QCoreApplication::translate("Widget", "요일효과:")), WeekdayRow,
                        CaptionColumn, Qt::AlignTop);
    mainGrid->addLayout(weekdayRowLayout, WeekdayRow, ValueColumn, 1, kToEnd, Qt::AlignTop);
    mainGrid->addWidget(caption(QCoreApplication::translate("Widget", "어드밴스드 아이템:")),
                        AdvancedCaptionRow, CaptionColumn, 1, kToEnd, Qt::AlignTop);
    mainGrid->addWidget(caption(QStringLiteral("Dorrik:")), DorrikRow, CaptionColumn, Qt::AlignTop);
    mainGrid->addLayout(dorrikRowLayout, DorrikRow, ValueColumn, 1, kToEnd, Qt::AlignTop);
    mainGrid->addWidget(caption(QStringLiteral("Quilla:")), QuillaRow, CaptionColumn, Qt::AlignTop);
    mainGrid->addLayout(quillaRowLayout, QuillaRow, ValueColumn, 1, kToEnd, Qt::AlignTop);
    mainGrid->addWidget(credit, CreditRow, CaptionColumn, 1, kToEnd, Qt::AlignTop);
    mainGrid->addLayout(controlRowLayout, ControlRow, CaptionColumn, 1, kToEnd, Qt::AlignTop);
    mainGrid->addLayout(compactRowLayout, CompactRow, CaptionColumn, 1, kToEnd, Qt::AlignVCenter);

    closeToolButton = new QToolButton;
    closeToolButton->setObjectName(QStringLiteral("closeToolButton"));
    const QImage closeImage(QStringLiteral(":/close.png"));
    closeToolButton->setIcon(QIcon(QPixmap::fromImage(closeImage)));
    closeToolButton->setIconSize(
        QSize(closeImage.width() + kCloseIconPadding, closeImage.height() + kCloseIconPadding));
    closeToolButton->setAccessibleName(QCoreApplication::translate("Widget", "닫기"));
    closeToolButton->setAutoRaise(true);
    connect(closeToolButton, &QToolButton::clicked, this, &Widget::closeTimer);
    // Beside the clock and the moongate rows.
    mainGrid->addWidget(closeToolButton, ClockRow, CloseColumn, MoongateRow - ClockRow + 1, 1,
                        Qt::AlignRight | Qt::AlignTop);
}

void Widget::buildValueWidgets()
{
    veldeTimeLabel = valueLabel(QCoreApplication::translate("Widget", "Velde시간"));
    realTimeLabel = valueLabel(QCoreApplication::translate("Widget", "현실시간"));
    moongateLabel = valueLabel(QCoreApplication::translate("Widget", "문게이트"));
    moongateNextLabel = valueLabel(QCoreApplication::translate("Widget", "다음 문게이트"));
    jobStatusLabel = valueLabel(QCoreApplication::translate("Widget", "아르바이트"));
    weatherLabel = valueLabel(QCoreApplication::translate("Widget", "날씨"));
    weekdayNameLabel = valueLabel(QCoreApplication::translate("Widget", "요일효과"));
    weekdayContentLabel = valueLabel(QCoreApplication::translate("Widget", "요일효과 내용"));
    advancedItemLabel = valueLabel(QCoreApplication::translate("Widget", "어드밴스드 아이템"));
    dorrikLabel = valueLabel(QStringLiteral("Dorrik"));
    dorrikNextLabel = valueLabel(QCoreApplication::translate("Widget", "Dorrik 다음 위치"));
    dorrikNext2Label = valueLabel(QCoreApplication::translate("Widget", "Dorrik 그다음 위치"));

    const std::pair<QLabel *, const char *> named[] = {
        {veldeTimeLabel, "veldeTimeLabel"},       {realTimeLabel, "realTimeLabel"},
        {moongateLabel, "moongateLabel"},         {moongateNextLabel, "moongateNextLabel"},
        {jobStatusLabel, "jobStatusLabel"},       {weatherLabel, "weatherLabel"},
        {weekdayNameLabel, "weekdayNameLabel"},   {weekdayContentLabel, "weekdayContentLabel"},
        {advancedItemLabel, "advancedItemLabel"}, {dorrikLabel, "dorrikLabel"},
        {dorrikNextLabel, "dorrikNextLabel"},     {dorrikNext2Label, "dorrikNext2Label"},
    };
    for (const auto &[label, name] : named)
        label->setObjectName(QString::fromLatin1(name));

    jobCombo = new QComboBox;
    jobCombo->setObjectName(QStringLiteral("jobCombo"));
    jobCombo->setAccessibleName(QCoreApplication::translate("Widget", "아르바이트 선택"));
    showJobs();
    connect(gameData, &GameData::reloaded, this, &Widget::showJobs);

    regionCombo = new QComboBox;
    regionCombo->setObjectName(QStringLiteral("regionCombo"));
    regionCombo->setAccessibleName(QCoreApplication::translate("Widget", "날씨 지역 선택"));
    regionCombo->addItems(regionNames);

    clockRowLayout->addWidget(veldeTimeLabel, 0, Qt::AlignTop);
    clockRowLayout->addWidget(caption(QCoreApplication::translate("Widget", "현실시간:")), 0,
                              Qt::AlignTop);
    clockRowLayout->addWidget(realTimeLabel, 0, Qt::AlignTop);
    clockRowLayout->addStretch();

    moongateRowLayout->addWidget(moongateLabel);
    moongateRowLayout->addWidget(moongateNextLabel);

    jobRowLayout->addWidget(jobCombo, 0, Qt::AlignVCenter);
    jobRowLayout->addWidget(jobStatusLabel, 0, Qt::AlignVCenter);

    regionRowLayout->addWidget(regionCombo, 0, Qt::AlignVCenter);

    mainGrid->addWidget(weatherLabel, WeatherRow, ValueColumn, 1, kToEnd, Qt::AlignVCenter);

    weekdayRowLayout->addWidget(weekdayNameLabel);
    weekdayRowLayout->addWidget(weekdayContentLabel);

    mainGrid->addWidget(advancedItemLabel, AdvancedItemRow, ValueColumn, 1, 1, Qt::AlignTop);

    dorrikRowLayout->addWidget(dorrikLabel);
    dorrikRowLayout->addWidget(dorrikNextLabel);
    dorrikRowLayout->addWidget(dorrikNext2Label);

    quillaRowLayout->addWidget(new QLabel(QCoreApplication::translate(
        "Widget", "Velde시각 09:00 ~ 11:00, 15:00 ~ 17:00, 19:00 ~ 21:00")));
    quillaRowLayout->addWidget(new QLabel(QCoreApplication::translate("Widget", "위치: %1")
                                              .arg(QStringLiteral("은모래항 등대 아래 찻집"))));
    quillaRowLayout->addStretch();

    compactClockLabel = valueLabel(QCoreApplication::translate("Widget", "Velde시간"));
    compactClockLabel->setObjectName(QStringLiteral("compactClockLabel"));
    compactNextLabel = valueLabel(QCoreApplication::translate("Widget", "다음 알림"));
    compactNextLabel->setObjectName(QStringLiteral("compactNextLabel"));
    auto *compactCaption = caption(QCoreApplication::translate("Widget", "Velde시간:"));
    compactRowLayout->addWidget(compactCaption);
    compactRowLayout->addWidget(compactClockLabel);
    compactRowLayout->addWidget(compactNextLabel);
    // Hidden until the player asks for the bar.
    for (QWidget *part :
         {static_cast<QWidget *>(compactCaption), static_cast<QWidget *>(compactClockLabel),
          static_cast<QWidget *>(compactNextLabel)})
        part->setVisible(false);
}

void Widget::buildControls()
{
    topmostCheck = new QCheckBox(QCoreApplication::translate("Widget", "항상 위"));
    topmostCheck->setObjectName(QStringLiteral("topmostCheck"));

    opacitySlider = new QSlider(Qt::Horizontal);
    opacitySlider->setObjectName(QStringLiteral("opacitySlider"));
    opacitySlider->setAccessibleName(QCoreApplication::translate("Widget", "창 불투명도"));
    opacitySlider->setRange(kMinimumOpacity, kFullOpacity);
    // Set before the connection: the window starts fully opaque without a change signal.
    opacitySlider->setValue(kFullOpacity);

    controlRowLayout->addWidget(topmostCheck, 0);
    controlRowLayout->addWidget(opacitySlider, 2);
    controlRowLayout->addStretch();

    connect(topmostCheck, &QCheckBox::clicked, this, &Widget::toggleTopmost);
    connect(opacitySlider, &QSlider::valueChanged, this, &Widget::changeOpacity);
}

void Widget::timerEvent(QTimerEvent *)
{
    refresh();
    // begin() starts the request only once.
    httpInformation->begin();
}

void Widget::refresh()
{
    // A place the window system reported while its window manager was still at work is asked
    // for again before a resize sends it back.
    const bool placeAsked = WindowSystem::confirm(this);
    WindowSystem::confirm(weatherWindow);

    const QList<int> namesBefore = nameWidths();
    updateClock();
    updateMoongate();
    updateArbeit();
    updateWeather();
    updateWeekdayEffects();
    updateDorrik();
    updateAlerts();
    updateCompactBar();

    // Texts that grew or shrank show in the same tick; an unchanged size costs no resize and no
    // new background, and an untouched layout answers from its cache.
    // The word-wrapped credit line makes the height depend on the width: the window takes the
    // hinted width and the height the grid needs at that width.
    // The fixed-size grid may resize the window itself as it is activated.
    // A name that grew is cut before the grid is activated: a fixed-size grid makes its hint the
    // window's size the moment it is activated, and some window systems refuse a window many
    // screens wide outright. Only then is the hint worth reading afresh.
    const QSize before = size();
    if (nameWidths() != namesBefore)
        fitToScreen(freshSizeHint(mainGrid));
    mainGrid->activate();
    QSize fit = fitToScreen(mainGrid->sizeHint());
    mainGrid->activate();
    if (mainGrid->hasHeightForWidth())
        fit.setHeight(mainGrid->totalHeightForWidth(fit.width()));
    if (size() != fit)
        resize(fit);
    // Placed by the window manager, it does not stay under the weather window either.
    if (size() != before || placeAsked) {
        keepOnScreen();
        // Grown at its first tick from the "loading..." texts, or back from the compact bar, the
        // window does not reach under the weather window.
        keepClearOfWeather();
    }
}

namespace
{
void setLayoutShown(QLayout *layout, bool shown)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *widget = item->widget())
            widget->setVisible(shown);
        else if (QLayout *inner = item->layout())
            setLayoutShown(inner, shown);
    }
}
} // namespace

// The same window either way, so the bar keeps the window's opacity, stay-on-top, dragging and
// click-through; the grid leaves hidden rows out of its size.
void Widget::showCompactRows(bool compact)
{
    for (int i = 0; i < mainGrid->count(); ++i) {
        QLayoutItem *item = mainGrid->itemAt(i);
        const bool shown = (item->layout() == compactRowLayout) == compact;
        if (QWidget *widget = item->widget())
            widget->setVisible(shown);
        else if (QLayout *inner = item->layout())
            setLayoutShown(inner, shown);
    }
    // The grid still spaces its one shown row from the hidden ones above it.
    mainGrid->setVerticalSpacing(compact ? 0 : kRowSpacing);
    if (compact)
        mainGrid->setContentsMargins(kCompactMarginX, kCompactMarginY, kCompactMarginX,
                                     kCompactMarginY);
    else
        mainGrid->setContentsMargins(kWindowMargin, kWindowMargin, kWindowMargin, kWindowMargin);
}

// A window as wide as the screen fits only at its left edge: nothing of it, not the close button
// at its right, is left beyond the screen's sides.
void Widget::keepOnScreen()
{
    const QScreen *screen = this->screen();
    if (!screen || !isVisible())
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = coveredArea(frameGeometry(), geometry());
    const int left = std::clamp(frame.left(), area.left(),
                                std::max(area.left(), area.right() - frame.width() + 1));
    if (left != frame.left())
        move(pos() + QPoint(left - frame.left(), 0));
}

// Names from the data files can be as long as anyone writes them: the widest of them give way,
// shown elided (whole in their tool tips), until the window fits the screen's width.
QSize Widget::fitToScreen(QSize fit)
{
    if (!screen())
        return fit;
    const int room = screen()->availableGeometry().width();
    const QList<QLabel *> names = nameLabels();
    // Enough of a name to tell it from others.
    constexpr int kNarrowest = 60;
    for (int round = 0; round < 2 * names.size() && fit.width() > room; ++round) {
        const auto wanted = [](const QWidget *widget) {
            return std::min(widget->sizeHint().width(), widget->maximumWidth());
        };
        QWidget *widest = jobCombo;
        for (QLabel *label : names) {
            if (label->isVisibleTo(this) && wanted(label) > wanted(widest))
                widest = label;
        }
        if (wanted(widest) <= kNarrowest)
            break;
        const int limit = std::max(kNarrowest, wanted(widest) - (fit.width() - room));
        if (auto *label = qobject_cast<QLabel *>(widest)) {
            setTextWidthLimit(label, limit);
        } else {
            // The box shows the chosen name cut; its list opens as wide as the screen lets it.
            jobCombo->setMaximumWidth(limit);
            jobCombo->setToolTip(jobCombo->currentText());
        }
        fit = freshSizeHint(mainGrid);
    }
    return fit;
}

QList<QLabel *> Widget::nameLabels() const
{
    return {moongateLabel,       moongateNextLabel, jobStatusLabel, weekdayNameLabel,
            weekdayContentLabel, advancedItemLabel, dorrikLabel,    dorrikNextLabel,
            dorrikNext2Label,    compactNextLabel};
}

// What the rows that show data names ask for; their labels keep a fixed size between changes.
QList<int> Widget::nameWidths() const
{
    QList<int> widths = {jobCombo->sizeHint().width()};
    for (const QLabel *label : nameLabels())
        widths.append(label->minimumWidth());
    return widths;
}

void Widget::updateClock()
{
    const TimeBases bases = computeTimeBases(Clock::now(), httpInformation->offsetSeconds());
    realTime = bases.realTime;
    gameSeconds = bases.gameSeconds;
    setSteadyText(realTimeLabel, realClockText(realTime));
    setSteadyText(veldeTimeLabel, veldeClockText(gameSeconds));
}

void Widget::updateMoongate()
{
    const MoongateLines lines = moongateLines(gameData->tables().moongateSequence,
                                              quint32(realTime.toSecsSinceEpoch()), gameSeconds);
    setSteadyText(moongateLabel, lines.current);
    setSteadyText(moongateNextLabel, lines.next);
}

void Widget::updateArbeit()
{
    const int count = int(gameData->tables().arbeitSequence.size());
    if (count == 0)
        return;
    const int index = effectiveJobIndex(jobCombo->currentIndex(), count);
    if (index != jobCombo->currentIndex())
        jobCombo->setCurrentIndex(index);
    setSteadyText(jobStatusLabel,
                  jobStatusText(gameData->tables().arbeitSequence.at(index), gameSeconds));
}

void Widget::updateWeather()
{
    if (regionCombo->count() == 0)
        return;
    if (regionCombo->currentIndex() < 0)
        regionCombo->setCurrentIndex(0);
    weatherRegionId = regionCombo->currentIndex() + 1;
    // The weather follows the computer's own clock, without the web offset.
    setSteadyText(weatherLabel, forecastText(regionWeather->model(weatherRegionId), Clock::now()));
}

void Widget::updateWeekdayEffects()
{
    const WeekdayTexts texts = weekdayTexts(gameData->tables(), realTime.date());
    setSteadyText(weekdayNameLabel, texts.name);
    setSteadyText(weekdayContentLabel, texts.content);
    setSteadyText(advancedItemLabel, texts.advance);
}

void Widget::updateDorrik()
{
    const DorrikLines lines = dorrikLines(gameData->tables().dorrikSequence,
                                          quint32(realTime.toSecsSinceEpoch()), gameSeconds);
    setSteadyText(dorrikLabel, lines.current);
    setSteadyText(dorrikNextLabel, lines.next);
    setSteadyText(dorrikNext2Label, lines.afterNext);
}

void Widget::updateAlerts()
{
    Q_EMIT alertStep(realTime, Clock::now(), jobCombo->currentIndex());
}

void Widget::updateCompactBar()
{
    // Written only while shown: the full window's ticks cost nothing more.
    if (!compactAction->isChecked())
        return;
    setSteadyText(compactClockLabel, veldeClockText(gameSeconds));
    // The tray's tooltip names the same notice with the same countdown.
    setSteadyText(compactNextLabel, nextNoticeLine ? nextNoticeLine() : QString());
}

void Widget::mousePressEvent(QMouseEvent *event)
{
    pressPos = event->position().toPoint();
    if ((event->buttons() & Qt::LeftButton) && !dragging) {
        grabMouse();
        dragging = true;
    }
}

void Widget::mouseReleaseEvent(QMouseEvent *)
{
    if (dragging) {
        dragging = false;
        releaseMouse();
    }
}

void Widget::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging || QWidget::mouseGrabber() != this)
        return;
    const QPoint pointerGlobal = event->globalPosition().toPoint();
    QScreen *screen = QGuiApplication::screenAt(pointerGlobal);
    if (!screen)
        screen = this->screen();
    // The weather window is never covered: the timer snaps beside it instead.
    move(dragTarget(screen->availableGeometry(), geometry(), event->position().toPoint(), pressPos,
                    pointerGlobal, shownWeatherArea()));
}

QRect Widget::shownWeatherArea() const
{
    if (!weatherWindow->isVisible())
        return QRect();
    return coveredArea(weatherWindow->frameGeometry(), weatherWindow->geometry());
}

void Widget::moveEvent(QMoveEvent *event)
{
    // A place the window manager reported from before it placed the window would be sent back
    // with the next resize, and saved.
    if (event->spontaneous())
        WindowSystem::follow(this);
}

void Widget::resizeEvent(QResizeEvent *)
{
    const int w = width(), h = height();
    if (w <= kSmallestBackground || h <= kSmallestBackground)
        return;
    QPixmap background(w, h);
    // Transparent where the image is, so its own translucency reaches the desktop.
    background.fill(Qt::transparent);
    if (!backgroundImage.isNull()) {
        QPainter painter(&background);
        for (const SlicePiece &piece : nineSlicePieces(size(), backgroundImage.size()))
            painter.drawImage(piece.target, backgroundImage, piece.source);
    }
    backgroundLabel->setPixmap(background);
    backgroundLabel->adjustSize();
}
