/*
 * Builds a planner window with two tabs: an agenda of upcoming events drawn from the game data,
 * and a per-region weather timeline in 20-minute slots. The agenda tab filters events by span and
 * checkboxes and can export them to an iCalendar file. The timeline tab can search for the next
 * stretch of a chosen weather. The Sources passed in supply the data, the weather models, the
 * optional settings store and the clock, job and file-chooser hooks. The constructor fills both
 * tabs, and reload and model-change signals refill them; while the window is shown, a 500 ms timer
 * keeps both current. agendaFrom and timelineFirstSlot record when each tab was last filled, and
 * the timer, summary, search and export all read them.
 */
#include "ui/plannerwindow.h"

#include "components/orvaneweather.h"
#include "data/gamedata.h"
#include "data/settingsfile.h"
#include "engine/clock.h"
#include "engine/gameclock.h"
#include "engine/icalendar.h"
#include "ui/agendamodel.h"
#include "ui/messageboxes.h"
#include "weather/forecast.h"
#include "weather/regions.h"
#include "weather/regionweather.h"
#include "weather/timeline.h"
#include "weather/weathericons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// A label kept untranslated as a lookup key, plus its value; what the value means depends on the
// table that holds it.
struct Span {
    const char *text;
    int value;
};
// Agenda spans in hours, timeline spans in 20-minute slots.
const Span kAgendaSpans[] = {{QT_TRANSLATE_NOOP("PlannerWindow", "6시간"), 6},
                             {QT_TRANSLATE_NOOP("PlannerWindow", "12시간"), 12},
                             {QT_TRANSLATE_NOOP("PlannerWindow", "24시간"), 24},
                             {QT_TRANSLATE_NOOP("PlannerWindow", "3일"), 72},
                             {QT_TRANSLATE_NOOP("PlannerWindow", "7일"), 168}};
// Each value is a count of 20-minute slots, so the hours times three: 12 h gives 36, and 7 days
// (168 h) gives 504.
const Span kTimelineSpans[] = {{QT_TRANSLATE_NOOP("PlannerWindow", "12시간"), 36},
                               {QT_TRANSLATE_NOOP("PlannerWindow", "24시간"), 72},
                               {QT_TRANSLATE_NOOP("PlannerWindow", "3일"), 216},
                               {QT_TRANSLATE_NOOP("PlannerWindow", "7일"), 504}};
// Values are minutes before a start, stored as combo data and passed to agendaToICalendar;
// kNoReminder marks the entry that asks for none.
const Span kReminders[] = {{QT_TRANSLATE_NOOP("PlannerWindow", "알림 없음"), kNoReminder},
                           {QT_TRANSLATE_NOOP("PlannerWindow", "정각에 알림"), 0},
                           {QT_TRANSLATE_NOOP("PlannerWindow", "5분 전 알림"), 5},
                           {QT_TRANSLATE_NOOP("PlannerWindow", "10분 전 알림"), 10},
                           {QT_TRANSLATE_NOOP("PlannerWindow", "30분 전 알림"), 30},
                           {QT_TRANSLATE_NOOP("PlannerWindow", "1시간 전 알림"), 60}};
// Index 2 of kReminders, the 5-minute reminder.
constexpr int kDefaultReminderIndex = 2;
// What a calendar takes in comfortably: the next day.
constexpr int kDefaultExportSpanIndex = 2;

// types is a bit mask with one bit per COrvaneWeather value, so a single choice can match several
// weathers.
struct WeatherChoice {
    const char *text;
    unsigned types;
};
// The mask is stored as combo data, read back with toUInt in searchWeather and handed to
// findWeatherStretch; the last entry uses kWetTypes to match rain or thunder.
const WeatherChoice kWeatherChoices[] = {
    {QT_TRANSLATE_NOOP("PlannerWindow", "맑음"), 1u << COrvaneWeather::Clear},
    {QT_TRANSLATE_NOOP("PlannerWindow", "흐림"), 1u << COrvaneWeather::Cloudy},
    {QT_TRANSLATE_NOOP("PlannerWindow", "비옴"), 1u << COrvaneWeather::Rain},
    {QT_TRANSLATE_NOOP("PlannerWindow", "천둥"), 1u << COrvaneWeather::Thunder},
    {QT_TRANSLATE_NOOP("PlannerWindow", "비 또는 천둥"), kWetTypes},
};

// Background of column 0, the slot that holds the present moment.
const QColor kPresentColumn(255, 236, 170);

// A text of the tables above, in the player's language.
QString translated(const char *text)
{
    // The context must match the one given to QT_TRANSLATE_NOOP in the tables, or the lookup finds
    // no translation and returns the text unchanged.
    return QCoreApplication::translate("PlannerWindow", text);
}

// Every filter starts ticked; the caller unticks any filter that should start off.
QCheckBox *filterBox(const char *text, const char *name)
{
    auto *box = new QCheckBox(translated(text));
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(true);
    return box;
}

// Formats in the time zone the QDateTime already carries, down to the second.
QString clockText(const QDateTime &t)
{
    return t.toString(QStringLiteral("MM/dd HH:mm:ss"));
}

// "2시간 5분 후" for a wait, "지금" for none.
QString waitText(qint64 seconds)
{
    // Any wait of zero or less counts as now, so a stretch that has already begun reads as
    // present.
    if (seconds <= 0)
        return QCoreApplication::translate("PlannerWindow", "지금");
    // Rounds up to whole minutes, so even 1 second shows as 1분. Example: 7501 s gives 126 minutes,
    // which is 0 days, 2 hours and 6 minutes, shown as "2시간 6분 후".
    const qint64 minutes = (seconds + 59) / 60;
    const int days = int(minutes / (24 * 60));
    const int hours = int(minutes % (24 * 60) / 60);
    const int restMinutes = int(minutes % 60);
    // Zero parts are left out, so exactly 1440 minutes shows only the day part.
    QStringList parts;
    if (days > 0)
        parts << QCoreApplication::translate("PlannerWindow", "%n일", nullptr, days);
    if (hours > 0)
        parts << QCoreApplication::translate("PlannerWindow", "%n시간", nullptr, hours);
    if (restMinutes > 0)
        parts << QCoreApplication::translate("PlannerWindow", "%n분", nullptr, restMinutes);
    return QCoreApplication::translate("PlannerWindow", "%1 후").arg(parts.join(QLatin1Char(' ')));
}

// The rain level is added only to rain and thunder, and only when it is positive, for example "
// (+2)".
QString weatherText(int type, int rainLevel)
{
    QString text = weatherTypeName(type);
    if ((type == COrvaneWeather::Rain || type == COrvaneWeather::Thunder) && rainLevel > 0)
        text += QStringLiteral(" (+%1)").arg(rainLevel);
    return text;
}

} // namespace

// The data and weather sources are used without a null check, so both must be set; settings and
// chooseFile may be empty.
PlannerWindow::PlannerWindow(Sources givenSources, QWidget *parent)
    : QWidget(parent, Qt::Window), sources(std::move(givenSources))
{
    setObjectName(QStringLiteral("plannerWindow"));
    setWindowTitle(QCoreApplication::translate("PlannerWindow", "일정표"));
    // Keeps this window out of Qt's last-window-closed check, so closing it never ends the
    // application.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Empty hooks get defaults here, so no later call has to test them.
    if (!sources.scheduleNow)
        sources.scheduleNow = [] { return Clock::now(); };
    if (!sources.chosenJob)
        sources.chosenJob = [] { return 0; };

    tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("plannerTabs"));
    tabs->addTab(buildAgendaTab(), QCoreApplication::translate("PlannerWindow", "일정"));
    tabs->addTab(buildTimelineTab(), QCoreApplication::translate("PlannerWindow", "날씨 타임라인"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);

    // Filled before sizing, because the header lengths used below depend on the column and row
    // counts that the fill sets.
    refresh();
    // Read again, the data shows at once, in the tab, span and filters the player left.
    connect(sources.data, &GameData::reloaded, this, [this] {
        // Refilling replaces the model's rows; the scroll offset is saved and restored so the list
        // does not jump back to the top.
        const int scrolled = agendaTable->verticalScrollBar()->value();
        fillAgenda();
        agendaTable->verticalScrollBar()->setValue(scrolled);
    });
    // Only the timeline depends on the weather models, so only it is refilled.
    connect(sources.weather, &RegionWeather::modelsChanged, this, [this] { fillTimeline(); });

    // Sized for the agenda's columns and for all twelve regions of the timeline, within the
    // screen.
    const int timelineHeight = timelineTable->verticalHeader()->length() +
                               2 * timelineTable->verticalHeader()->defaultSectionSize() +
                               style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Row-header width, plus the total width of the columns, plus room for a vertical scrollbar.
    const int timelineWidth = timelineTable->verticalHeader()->sizeHint().width() +
                              timelineTable->horizontalHeader()->length() +
                              style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The 60 and 120 pixels leave room for margins, the tab bar and the control rows. The result
    // is grown to at least 720×480 and then capped at 90% of the available screen.
    QSize fit(std::max(agendaTable->horizontalHeader()->length(), timelineWidth) + 60,
              timelineHeight + 120);
    fit = fit.expandedTo(QSize(720, 480));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        fit = fit.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(fit);
    // Runs last, so a size the player left behind replaces the computed default.
    restoreLook();
}

// Saves the look on destruction as well as on hide, so a window destroyed while shown still keeps
// its size and tab.
PlannerWindow::~PlannerWindow()
{
    storeLook();
}

// Does nothing without a settings store. The tab is restored every time, but the size only when
// both stored dimensions are positive.
void PlannerWindow::restoreLook()
{
    if (!sources.settings)
        return;
    const PlannerLook look = readPlannerLook(*sources.settings);
    tabs->setCurrentIndex(look.tab);
    if (look.width > 0 && look.height > 0) {
        QSize size(look.width, look.height);
        // A size kept from a larger screen still fits this one.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableGeometry().size());
        // Capped to the screen first, then raised to the minimum size hint, so the controls never
        // get squeezed below their layout minimum.
        resize(size.expandedTo(minimumSizeHint()));
    }
}

// Writes the current width, height and tab index, which restoreLook reads back.
void PlannerWindow::storeLook()
{
    if (!sources.settings)
        return;
    writePlannerLook(*sources.settings, PlannerLook{width(), height(), tabs->currentIndex()});
}

// Signal connections come at the end of this function: setChecked(false) on chosenJobCheck would
// otherwise call fillAgenda before agendaModel exists.
QWidget *PlannerWindow::buildAgendaTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("agendaPage"));

    spanCombo = new QComboBox;
    spanCombo->setObjectName(QStringLiteral("agendaSpanCombo"));
    spanCombo->setAccessibleName(QCoreApplication::translate("PlannerWindow", "일정 기간"));
    for (const Span &span : kAgendaSpans)
        spanCombo->addItem(translated(span.text), span.value);

    moongateCheck = filterBox(QT_TRANSLATE_NOOP("PlannerWindow", "문게이트"), "moongateFilter");
    transformationCheck =
        filterBox(QT_TRANSLATE_NOOP("PlannerWindow", "변신"), "transformationFilter");
    jobsCheck = filterBox(QT_TRANSLATE_NOOP("PlannerWindow", "아르바이트"), "jobsFilter");
    chosenJobCheck =
        filterBox(QT_TRANSLATE_NOOP("PlannerWindow", "선택한 것만"), "chosenJobFilter");
    // The "selected only" filter starts unticked, unlike the other five.
    chosenJobCheck->setChecked(false);
    dorrikCheck = filterBox(QT_TRANSLATE_NOOP("PlannerWindow", "Dorrik"), "dorrikFilter");
    weekdayCheck = filterBox(QT_TRANSLATE_NOOP("PlannerWindow", "요일"), "weekdayFilter");

    auto *filters = new QHBoxLayout;
    auto *spanLabel = new QLabel(QCoreApplication::translate("PlannerWindow", "기간:"));
    spanLabel->setBuddy(spanCombo);
    filters->addWidget(spanLabel);
    filters->addWidget(spanCombo);
    filters->addSpacing(12);
    for (QCheckBox *box :
         {moongateCheck, transformationCheck, jobsCheck, chosenJobCheck, dorrikCheck, weekdayCheck})
        filters->addWidget(box);
    filters->addStretch();

    agendaModel = new AgendaModel(this);
    agendaTable = new QTableView;
    agendaTable->setObjectName(QStringLiteral("agendaTable"));
    agendaTable->setAccessibleName(QCoreApplication::translate("PlannerWindow", "일정 목록"));
    agendaTable->setModel(agendaModel);
    agendaTable->verticalHeader()->hide();
    agendaTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    agendaTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    agendaTable->setAlternatingRowColors(true);
    agendaTable->setWordWrap(false);
    agendaTable->horizontalHeader()->setStretchLastSection(true);
    // Column widths are measured from sample texts in the window font, plus 24 pixels of padding.
    // Column 3 is sized for a long Dorrik move line so most rows fit without eliding.
    const QFontMetrics metrics(font());
    agendaTable->setColumnWidth(0,
                                metrics.horizontalAdvance(QStringLiteral("00/00 00:00:00")) + 24);
    agendaTable->setColumnWidth(1, metrics.horizontalAdvance(QStringLiteral("Velde 00:00")) + 24);
    agendaTable->setColumnWidth(
        2, metrics.horizontalAdvance(QCoreApplication::translate("PlannerWindow", "000:00:00 후")) +
               24);
    agendaTable->setColumnWidth(
        3, metrics.horizontalAdvance(
               QCoreApplication::translate("Agenda", "Dorrik 이동: %1 → %2")
                   .arg(QString::fromUtf8("은빛호수 나루터"), QString::fromUtf8("잿빛항구 부두"))) +
               24);

    agendaSummary = new QLabel;
    agendaSummary->setObjectName(QStringLiteral("agendaSummary"));

    // The export span is kept apart from the shown span, so the file can cover more or less than
    // the list shows.
    exportSpanCombo = new QComboBox;
    exportSpanCombo->setObjectName(QStringLiteral("exportSpanCombo"));
    exportSpanCombo->setAccessibleName(QCoreApplication::translate("PlannerWindow", "내보낼 기간"));
    for (const Span &span : kAgendaSpans)
        exportSpanCombo->addItem(translated(span.text), span.value);
    // Index 2 of kAgendaSpans is 24 hours.
    exportSpanCombo->setCurrentIndex(kDefaultExportSpanIndex);
    exportResult = new QLabel;
    exportResult->setObjectName(QStringLiteral("exportResult"));
    exportResult->setTextInteractionFlags(Qt::TextSelectableByMouse);

    reminderCombo = new QComboBox;
    reminderCombo->setObjectName(QStringLiteral("reminderCombo"));
    reminderCombo->setAccessibleName(
        QCoreApplication::translate("PlannerWindow", "선택한 아르바이트 시작 알림"));
    for (const Span &reminder : kReminders)
        reminderCombo->addItem(translated(reminder.text), reminder.value);
    reminderCombo->setCurrentIndex(kDefaultReminderIndex);
    exportButton = new QPushButton(
        QCoreApplication::translate("PlannerWindow", "달력 파일로 내보내기(&E)..."));
    exportButton->setObjectName(QStringLiteral("exportButton"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(agendaSummary, 1);
    auto *exportLabel = new QLabel(QCoreApplication::translate("PlannerWindow", "내보낼 기간:"));
    exportLabel->setBuddy(exportSpanCombo);
    bottom->addWidget(exportLabel);
    bottom->addWidget(exportSpanCombo);
    bottom->addWidget(reminderCombo);
    bottom->addWidget(exportButton);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(filters);
    layout->addWidget(agendaTable, 1);
    layout->addLayout(bottom);
    layout->addWidget(exportResult);

    // Any change of span or filter rebuilds the whole list from the current schedule time.
    connect(spanCombo, &QComboBox::currentIndexChanged, this, [this] { fillAgenda(); });
    for (QCheckBox *box :
         {moongateCheck, transformationCheck, jobsCheck, chosenJobCheck, dorrikCheck, weekdayCheck})
        connect(box, &QCheckBox::toggled, this, [this] { fillAgenda(); });
    // The "selected only" box can be used only while jobs are shown; both start ticked or enabled,
    // so the first state already matches.
    connect(jobsCheck, &QCheckBox::toggled, chosenJobCheck, &QCheckBox::setEnabled);
    connect(exportButton, &QPushButton::clicked, this, &PlannerWindow::exportCalendar);
    return page;
}

// Columns are added later by fillTimeline, so the table is built here with rows only.
QWidget *PlannerWindow::buildTimelineTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("timelinePage"));

    slotCombo = new QComboBox;
    slotCombo->setObjectName(QStringLiteral("timelineSpanCombo"));
    slotCombo->setAccessibleName(QCoreApplication::translate("PlannerWindow", "타임라인 기간"));
    for (const Span &span : kTimelineSpans)
        slotCombo->addItem(translated(span.text), span.value);

    const QStringList regions = regionLabels();
    // One row per region label. Row r reads weather model r + 1, and the search combo uses the
    // same list, so its index is a row number.
    timelineTable = new QTableWidget(int(regions.size()), 0);
    timelineTable->setObjectName(QStringLiteral("timelineTable"));
    timelineTable->setAccessibleName(
        QCoreApplication::translate("PlannerWindow", "지역별 날씨 타임라인"));
    timelineTable->setVerticalHeaderLabels(regions);
    // Sets the region name as accessible text on each row header.
    for (int row = 0; row < regions.size(); ++row)
        timelineTable->verticalHeaderItem(row)->setData(Qt::AccessibleTextRole, regions[row]);
    timelineTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    timelineTable->setIconSize(QSize(28, 28));
    timelineTable->horizontalHeader()->setDefaultSectionSize(46);
    timelineTable->verticalHeader()->setDefaultSectionSize(34);
    // Fixed section sizes keep the icon grid even and make the header lengths used for sizing in
    // the constructor predictable.
    timelineTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    timelineTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    searchRegionCombo = new QComboBox;
    searchRegionCombo->setObjectName(QStringLiteral("searchRegionCombo"));
    searchRegionCombo->setAccessibleName(QCoreApplication::translate("PlannerWindow", "찾을 지역"));
    searchRegionCombo->addItems(regions);
    searchWeatherCombo = new QComboBox;
    searchWeatherCombo->setObjectName(QStringLiteral("searchWeatherCombo"));
    searchWeatherCombo->setAccessibleName(
        QCoreApplication::translate("PlannerWindow", "찾을 날씨"));
    for (const WeatherChoice &choice : kWeatherChoices)
        searchWeatherCombo->addItem(translated(choice.text), choice.types);
    // Index 3 of kWeatherChoices, thunder.
    searchWeatherCombo->setCurrentIndex(3);
    searchSlotsSpin = new QSpinBox;
    searchSlotsSpin->setObjectName(QStringLiteral("searchSlotsSpin"));
    searchSlotsSpin->setAccessibleName(
        QCoreApplication::translate("PlannerWindow", "최소 길이 (20분 칸)"));
    // From 1 to 72 slots, that is from 20 minutes to 24 hours.
    searchSlotsSpin->setRange(1, 72);
    // The word after the count follows it: "1 slot", "2 slots".
    const auto followCount = [this] {
        const int count = searchSlotsSpin->value();
        searchSlotsSpin->setSuffix(
            QCoreApplication::translate("PlannerWindow", "칸 (20분) 이상", nullptr, count));
    };
    followCount();
    connect(searchSlotsSpin, &QSpinBox::valueChanged, this, followCount);
    searchButton =
        new QPushButton(QCoreApplication::translate("PlannerWindow", "다음 때 찾기(&F)"));
    searchButton->setObjectName(QStringLiteral("searchButton"));
    searchResult = new QLabel;
    searchResult->setObjectName(QStringLiteral("searchResult"));
    searchResult->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *top = new QHBoxLayout;
    auto *spanLabel = new QLabel(QCoreApplication::translate("PlannerWindow", "기간:"));
    spanLabel->setBuddy(slotCombo);
    top->addWidget(spanLabel);
    top->addWidget(slotCombo);
    top->addStretch();

    auto *search = new QHBoxLayout;
    search->addWidget(searchRegionCombo);
    search->addWidget(new QLabel(QCoreApplication::translate("PlannerWindow", "지역에")));
    search->addWidget(searchWeatherCombo);
    search->addWidget(new QLabel(QCoreApplication::translate("PlannerWindow", "날씨가")));
    search->addWidget(searchSlotsSpin);
    search->addWidget(searchButton);
    search->addStretch();

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(timelineTable, 1);
    layout->addLayout(search);
    layout->addWidget(searchResult);

    connect(slotCombo, &QComboBox::currentIndexChanged, this, [this] { fillTimeline(); });
    connect(searchButton, &QPushButton::clicked, this, &PlannerWindow::searchWeather);
    return page;
}

// Rebuilds both tabs; the agenda is rebuilt first, and that sets agendaFrom.
void PlannerWindow::refresh()
{
    fillAgenda();
    fillTimeline();
}

// ORs together one Agenda flag for each ticked box; with nothing ticked the result is 0.
unsigned PlannerWindow::chosenFilter() const
{
    unsigned filter = 0;
    if (moongateCheck->isChecked())
        filter |= AgendaMoongate;
    if (transformationCheck->isChecked())
        filter |= AgendaTransformation;
    if (jobsCheck->isChecked())
        filter |= AgendaJobs;
    if (chosenJobCheck->isChecked())
        filter |= AgendaChosenJobOnly;
    if (dorrikCheck->isChecked())
        filter |= AgendaDorrik;
    if (weekdayCheck->isChecked())
        filter |= AgendaWeekday;
    return filter;
}

// agendaFrom is set to the schedule time of this build, and the timer and summary measure from it.
// A 72-hour span asks buildAgenda for 259200 seconds.
void PlannerWindow::fillAgenda()
{
    agendaFrom = sources.scheduleNow();
    const qint64 hours = spanCombo->currentData().toInt();
    agendaModel->setEntries(buildAgenda(sources.data->tables(), agendaFrom, hours * 3600,
                                        sources.chosenJob(), chosenFilter()),
                            agendaFrom);
    showSummary(agendaFrom);
    // Export is possible only while some flag in AgendaEverything is set; the button is
    // re-evaluated on every rebuild.
    exportButton->setEnabled((chosenFilter() & AgendaEverything) != 0);
}

// The start moves with now on each tick, but the end is measured from agendaFrom, so the end stays
// fixed until the next full rebuild.
void PlannerWindow::showSummary(const QDateTime &now)
{
    // Passed entries have left the list; the count follows them.
    const int count = agendaModel->rowCount();
    const qint64 hours = spanCombo->currentData().toInt();
    agendaSummary->setText(
        count == 0 ? QCoreApplication::translate("PlannerWindow", "이 기간에 일정이 없습니다.")
                   : QCoreApplication::translate("PlannerWindow", "%n개 일정, %1부터 %2까지",
                                                 nullptr, count)
                         .arg(clockText(now))
                         .arg(clockText(agendaFrom.addSecs(hours * 3600))));
}

const QList<AgendaEntry> &PlannerWindow::shownEntries() const
{
    return agendaModel->entries();
}

// Icons are cached per window under a 64-bit key. The upper half is icon + 1, so -1 maps to 0; the
// lower half is the rain level only for IconRain and 0 for every other icon, so those share one
// entry whatever the level.
QIcon PlannerWindow::weatherIcon(int type, bool day, int rainLevel)
{
    const int icon = weatherIconFor(type, day);
    const bool numbered = icon == IconRain;
    const quint64 key = (quint64(quint32(icon + 1)) << 32) | quint32(numbered ? rainLevel : 0);
    auto found = iconCache.constFind(key);
    if (found != iconCache.constEnd())
        return *found;

    // A negative icon index falls back to the clear picture.
    QImage image = loadWeatherIcon(icon < 0 ? IconClear : icon);
    if (numbered) {
        // The rain level in the lower right corner, outlined so it reads on any picture.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont badge(font());
        badge.setPixelSize(13);
        badge.setBold(true);
        QPainterPath path;
        const QString digits = QString::number(rainLevel);
        const int width = QFontMetrics(badge).horizontalAdvance(digits);
        // The text baseline sits 2 pixels above the bottom and ends 1 pixel from the right edge,
        // whatever the digit count.
        path.addText(image.width() - width - 1, image.height() - 2, badge, digits);
        // The 3-pixel black stroke is drawn first and the white fill on top, which leaves a dark
        // outline around white digits.
        painter.strokePath(path, QPen(Qt::black, 3));
        painter.fillPath(path, Qt::white);
    }
    const QIcon result(QPixmap::fromImage(image));
    iconCache.insert(key, result);
    return result;
}

void PlannerWindow::fillTimeline()
{
    // The weather follows the computer's own clock, without the web offset.
    const QDateTime now = Clock::now();
    const int count = slotCombo->currentData().toInt();
    // Repainting is held off while every cell is set, then turned back on once at the end.
    timelineTable->setUpdatesEnabled(false);
    // Changing the span adds or drops columns; existing items are reused below rather than
    // rebuilt.
    timelineTable->setColumnCount(count);
    QList<TimelineCell> first;
    for (int row = 0; row < timelineTable->rowCount(); ++row) {
        const QList<TimelineCell> cells =
            weatherTimeline(sources.weather->model(row + 1), now, count);
        // The first row's cells give the column headers and timelineFirstSlot for the whole table.
        if (row == 0)
            first = cells;
        const QString region = timelineTable->verticalHeaderItem(row)->text();
        for (int column = 0; column < cells.size(); ++column) {
            const TimelineCell &cell = cells[column];
            const QDateTime start = atSameZone(now, cell.start);
            const QDateTime end = atSameZone(now, cell.start + kWeatherSlotSeconds);
            const QString named = region + QStringLiteral(": ") +
                                  weatherText(cell.type, cell.rainLevel) + QStringLiteral(", ") +
                                  start.toString(QStringLiteral("MM/dd HH:mm")) +
                                  QStringLiteral(" ~ ") + end.toString(QStringLiteral("HH:mm"));
            QTableWidgetItem *item = timelineTable->item(row, column);
            if (!item) {
                item = new QTableWidgetItem;
                timelineTable->setItem(row, column, item);
            }
            item->setIcon(weatherIcon(cell.type, cell.day, cell.rainLevel));
            item->setToolTip(named);
            item->setData(Qt::AccessibleTextRole, named);
            // The brush is reset on other columns because a reused item may once have been column
            // 0.
            item->setBackground(column == 0 ? QBrush(kPresentColumn) : QBrush());
        }
    }
    // Epoch seconds of the first slot's start; 0 when the first row has no cells.
    timelineFirstSlot = first.isEmpty() ? 0 : first.first().start;
    for (int column = 0; column < first.size(); ++column) {
        const QDateTime start = atSameZone(now, first[column].start);
        QString text = column == 0 ? QCoreApplication::translate("PlannerWindow", "지금")
                                   : start.toString(QStringLiteral("HH:mm"));
        // The date goes over the first slot of each day.
        if (column == 0 || start.time() < QTime(0, 20))
            text = start.toString(QStringLiteral("MM/dd")) + QLatin1Char('\n') + text;
        auto *header = new QTableWidgetItem(text);
        header->setData(Qt::AccessibleTextRole,
                        column == 0 ? QCoreApplication::translate("PlannerWindow", "%1 (지금)")
                                          .arg(start.toString(QStringLiteral("MM/dd HH:mm")))
                                    : start.toString(QStringLiteral("MM/dd HH:mm")));
        timelineTable->setHorizontalHeaderItem(column, header);
    }
    timelineTable->setUpdatesEnabled(true);
}

// Uses the computer's clock, the same one the timeline uses, so found stretches line up with its
// columns.
void PlannerWindow::searchWeather()
{
    const int row = searchRegionCombo->currentIndex();
    // Returns without a message when no region is chosen or the index lies beyond the table.
    if (row < 0 || row >= timelineTable->rowCount())
        return;
    const QDateTime now = Clock::now();
    const unsigned types = searchWeatherCombo->currentData().toUInt();
    const int minSlots = searchSlotsSpin->value();
    const WeatherStretch stretch = findWeatherStretch(sources.weather->model(row + 1), types,
                                                      minSlots, now.toSecsSinceEpoch());
    const QString region = searchRegionCombo->currentText();
    const QString weather = searchWeatherCombo->currentText();
    if (!stretch.found) {
        searchResult->setText(
            QCoreApplication::translate("PlannerWindow",
                                        "%1 %2: 7일 안에 %n칸 이상 이어지는 때가 없습니다.",
                                        nullptr, minSlots)
                .arg(region, weather));
        return;
    }
    const QString start = atSameZone(now, stretch.start).toString(QStringLiteral("MM/dd HH:mm"));
    const QString end = atSameZone(now, stretch.end).toString(QStringLiteral("MM/dd HH:mm"));
    QString text;
    // A stretch that started at or before now is reported as current, without a wait. endKnown
    // false means it lasts past the 7-day window, so no end time is shown.
    if (stretch.start <= now.toSecsSinceEpoch()) {
        text = stretch.endKnown
                   ? QCoreApplication::translate("PlannerWindow", "%1 %2: 지금 (%3부터 %4까지)")
                         .arg(region, weather, start, end)
                   : QCoreApplication::translate("PlannerWindow", "%1 %2: 지금 (%3부터 7일 넘게)")
                         .arg(region, weather, start);
    } else {
        const QString wait = waitText(stretch.start - now.toSecsSinceEpoch());
        text = stretch.endKnown
                   ? QCoreApplication::translate("PlannerWindow", "%1 %2: %3부터 %4까지, %5")
                         .arg(region, weather, start, end, wait)
                   : QCoreApplication::translate("PlannerWindow", "%1 %2: %3부터 7일 넘게, %4")
                         .arg(region, weather, start, wait);
    }
    searchResult->setText(text);

    // Show the stretch in the timeline, widening it if the stretch lies beyond.
    const int column =
        int(std::max<qint64>(stretch.start - timelineFirstSlot, 0) / kWeatherSlotSeconds);
    // Switching to the longest span emits currentIndexChanged, which refills the timeline at once,
    // so the second check sees the new column count. If the longest span is already chosen, no
    // signal fires and a column still out of range selects nothing.
    if (column >= timelineTable->columnCount())
        slotCombo->setCurrentIndex(slotCombo->count() - 1);
    if (column < timelineTable->columnCount()) {
        timelineTable->setCurrentCell(row, column);
        timelineTable->scrollToItem(timelineTable->item(row, column),
                                    QAbstractItemView::PositionAtCenter);
    }
}

// Rebuilt at export time from the current schedule time, with the export span but the same filters
// as the shown list.
QList<AgendaEntry> PlannerWindow::exportedEntries() const
{
    const qint64 hours = exportSpanCombo->currentData().toInt();
    return buildAgenda(sources.data->tables(), sources.scheduleNow(), hours * 3600,
                       sources.chosenJob(), chosenFilter());
}

// Passes the chosen reminder minutes and the current UTC time; reminders are placed only on starts
// of the chosen job.
QByteArray PlannerWindow::calendarFile(const QList<AgendaEntry> &entries) const
{
    return agendaToICalendar(entries, reminderCombo->currentData().toInt(), Clock::now().toUTC(),
                             CalendarReminders::ChosenJobStarts);
}

// The suggested name in the home folder carries agendaFrom as yyyyMMdd-HHmm.
void PlannerWindow::exportCalendar()
{
    const QString suggested = QDir::home().filePath(
        QStringLiteral("orvane-%1.ics").arg(agendaFrom.toString(QStringLiteral("yyyyMMdd-HHmm"))));
    QString path;
    // A chooseFile hook, when set, replaces the file dialog; an empty path from either means the
    // player cancelled.
    if (sources.chooseFile)
        path = sources.chooseFile(this, suggested);
    else
        path = QFileDialog::getSaveFileName(
            this, QCoreApplication::translate("PlannerWindow", "달력 파일로 내보내기"), suggested,
            QStringLiteral("iCalendar (*.ics)"));
    if (path.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any existing file as it was.
    QSaveFile file(path);
    // The entries are built after the path is chosen, so the file reflects the moment of saving
    // and not the moment the dialog opened.
    const QList<AgendaEntry> entries = exportedEntries();
    const QByteArray data = calendarFile(entries);
    // A failed open, a short write or a failed commit all lead to the error box, which shows the
    // path and the file's error text.
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit()) {
        // A plain variable: lupdate misreads some expressions as the count (see
        // docs/translating.md).
        const int saved = int(entries.size());
        exportResult->setText(
            QCoreApplication::translate("PlannerWindow", "일정 %n개를 달력 파일에 저장했습니다: %1",
                                        nullptr, saved)
                .arg(QDir::toNativeSeparators(path)));
    } else {
        // Clears any earlier success message so it cannot be read as applying to this failed save.
        exportResult->setText(QString());
        MessageBoxes::Request failure;
        failure.icon = QMessageBox::Critical;
        failure.parent = this;
        failure.title = QCoreApplication::translate("PlannerWindow", "오류");
        failure.text =
            QCoreApplication::translate("PlannerWindow", "달력 파일을 저장하지 못했습니다.\n%1\n%2")
                .arg(QDir::toNativeSeparators(path), file.errorString());
        failure.buttons = QMessageBox::Ok;
        failure.defaultButton = QMessageBox::Ok;
        MessageBoxes::ask(failure);
    }
}

// Only tickTimer is handled here; any other timer goes to the base class.
void PlannerWindow::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != tickTimer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // A passed entry leaves the list; every ten minutes the list is made anew, reaching as far
    // ahead again. The timeline moves on with the slot.
    const QDateTime now = sources.scheduleNow();
    // A list built 600 seconds or more ago is rebuilt. Otherwise the model only advances, dropping
    // passed entries, and the summary's start moves to now.
    if (agendaFrom.secsTo(now) >= 600)
        fillAgenda();
    else {
        agendaModel->advanceTo(now);
        showSummary(now);
    }
    // Once the wall clock passes the end of the first slot, that is timelineFirstSlot plus 1200
    // seconds, the columns shift by a full refill.
    if (Clock::now().toSecsSinceEpoch() >= timelineFirstSlot + kWeatherSlotSeconds)
        fillTimeline();
}

void PlannerWindow::showEvent(QShowEvent *event)
{
    // Built in the constructor already when it is shown right away.
    if (!agendaFrom.isValid() || agendaFrom.secsTo(sources.scheduleNow()) != 0)
        refresh();
    // As often as the main window's rows, whose instant it reads.
    tickTimer.start(500, this);
    QWidget::showEvent(event);
}

// Stopping the timer means a hidden window does no work; the look is saved on each hide, so it
// survives even if the window is later destroyed without a hide.
void PlannerWindow::hideEvent(QHideEvent *event)
{
    tickTimer.stop();
    storeLook();
    QWidget::hideEvent(event);
}
