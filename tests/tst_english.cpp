/*
 * Checks that, with the English catalogue installed, the notices, the main widget's rows, the tray
 * menu, the message boxes and the planner's spin box all read in English, while names from the
 * data files stay as written. Each test gets a fresh TestDataFolder from init() and copies the
 * sample files it needs through copyData. A test may fix the current time through
 * Clock::setNowForTesting, and cleanup() drops the folder and empties that seam. Message box
 * requests are read back from the folder's boxes list, and folder->answer is set before a question
 * is asked.
 */
#include "app/translations.h"
#include "data/gamedata.h"
#include "engine/clock.h"
#include "engine/gameclock.h"
#include "engine/notices.h"
#include "tests/support/datafolder.h"
#include "ui/messageboxes.h"
#include "ui/noticesettingswindow.h"
#include "ui/plannerwindow.h"
#include "ui/widget.h"
#include "weather/regions.h"
#include "weather/regionweather.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimeZone>

#include <memory>

namespace
{

// A Velde day number divisible by three; epoch seconds and Velde seconds agree modulo 2160.
constexpr qint64 kDay = 787032;

// Builds a notice moment `second` seconds into Velde day kDay, read in Seoul. The weather clock
// gets the same instant, so notices built from either field agree.
NoticeMoment momentOf(quint32 second)
{
    NoticeMoment moment;
    moment.realTime =
        QDateTime::fromSecsSinceEpoch(kDay * kVeldeDaySeconds + second, QTimeZone("Asia/Seoul"));
    moment.weatherNow = moment.realTime;
    return moment;
}

// Lists a menu's action texts in order, with "---" for each separator, so a group moved across a
// separator shows up in the comparison. Mnemonic ampersands are kept, so the expected lists carry
// them.
QStringList menuTexts(const QMenu *menu)
{
    QStringList result;
    for (const QAction *item : menu->actions())
        result << (item->isSeparator() ? QStringLiteral("---") : item->text());
    return result;
}

} // namespace

// With the English catalogue installed the player reads English everywhere except the names
// that come from the data files.
class EnglishTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase()
    {
        // Keeps Qt from quitting the application when the last window closes, since tests build
        // and destroy several top-level widgets in one run.
        QApplication::setQuitOnLastWindowClosed(false);
        // Installed once for the whole run; every test below expects English texts.
        installTranslations(*qApp, UiLanguage::English);
    }
    void init()
    {
        // A fresh folder for each test, so files copied by one test never reach another.
        folder = std::make_unique<TestDataFolder>();
        QVERIFY(folder->isValid());
    }
    void cleanup()
    {
        folder.reset();
        // Empties the time seam, so a test that fixed the clock leaves the computer's clock to the
        // next one.
        Clock::setNowForTesting({});
    }

    void notices_data();
    void notices();
    void rows_data();
    void rows();
    void trayMenu();
    void closeQuestion();
    void missingWeatherFileRefusal();
    void windowsFitASmallScreen();
    void searchSlotsFollowTheCount_data();
    void searchSlotsFollowTheCount();

  private:
    void copyData(bool withWeather);
    std::unique_ptr<TestDataFolder> folder;
};

// Copies Sequence.lua, and weathercommon.xml as well when withWeather is true. Leaving the weather
// file out is how missingWeatherFileRefusal provokes the startup error.
void EnglishTest::copyData(bool withWeather)
{
    if (withWeather)
        QVERIFY(folder->copy(QStringLiteral(SAMPLE_DIR "/weathercommon.xml"), "weathercommon.xml"));
    QVERIFY(folder->copy(QStringLiteral(SAMPLE_DIR "/Sequence.lua"), "Sequence.lua"));
}

// Each row gives the second into the Velde day, the Dorrik lead in real minutes (-1 leaves the
// Dorrik choice untouched) and every notice expected at that moment. In both Dorrik rows, second
// plus lead reaches the day's end: 360 + 30×60 = 2160 and 2100 + 1×60 = 2160.
void EnglishTest::notices_data()
{
    QTest::addColumn<quint32>("second");
    QTest::addColumn<int>("dorrikLead");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("30 minutes") << 495u << -1 << QStringList{"Transformation in 30 minutes."};
    QTest::newRow("10 minutes") << 525u << -1 << QStringList{"Transformation in 10 minutes."};
    QTest::newRow("job starts") << 810u << -1 << QStringList{"The 빵집 job has started."};
    // Numerus forms: one minute, many minutes.
    QTest::newRow("Dorrik in 30") << 360u << 30
                                  << QStringList{
                                         "Dorrik moves in 30 real minutes (서리벌 → 안개늪)."};
    QTest::newRow("Dorrik in 1") << 2100u << 1
                                 << QStringList{"Dorrik moves in 1 real minute (서리벌 → 안개늪)."};
}

// Builds minimal tables: one moongate entry, three Dorrik stops and one job from second 810 to
// 1350, picked by jobIndex 0. The Korean names stand for data-file names and must pass through
// untranslated.
void EnglishTest::notices()
{
    QFETCH(quint32, second);
    QFETCH(int, dorrikLead);
    QFETCH(QStringList, expected);
    ScheduleTables tables;
    tables.moongateSequence = {QStringLiteral("은모래항")};
    tables.dorrikSequence = {QStringLiteral("서리벌"), QStringLiteral("안개늪"),
                             QStringLiteral("노을해안")};
    tables.arbeitSequence = {ArbeitEntry{QStringLiteral("빵집"), 810, 1350}};
    NoticeData data;
    data.tables = &tables;
    data.jobIndex = 0;
    NoticeChoices choices;
    // Rows with -1 leave choices.dorrikMove at its default.
    if (dorrikLead >= 0)
        choices.dorrikMove = {true, dorrikLead};
    QStringList texts;
    for (const Notice &n : noticesAt(momentOf(second), data, choices))
        texts << n.text;
    QCOMPARE(texts, expected);
}

void EnglishTest::rows_data()
{
    // Two fixed Seoul moments at different points of the week; the second is thirty seconds before
    // midnight.
    QTest::addColumn<QDateTime>("now");
    QTest::newRow("Monday afternoon")
        << QDateTime(QDate(2026, 12, 7), QTime(14, 6, 40), QTimeZone("Asia/Seoul"));
    QTest::newRow("Saturday night")
        << QDateTime(QDate(2026, 12, 12), QTime(23, 59, 30), QTimeZone("Asia/Seoul"));
}

void EnglishTest::rows()
{
    QFETCH(QDateTime, now);
    // The clock is fixed before the widget is built, so its first refresh already reads the row's
    // moment.
    copyData(true);
    Clock::setNowForTesting([now] { return now; });
    Widget w;
    QVERIFY(w.startupOk);
    w.refresh();

    QStringList shown;
    // Gathers every label's text, so the captions can be checked without knowing which label holds
    // each one.
    for (const QLabel *label : w.findChildren<QLabel *>())
        shown << label->text();
    for (const char *caption : {"Velde time:", "Moongate:", "Part-time job:", "Weather:",
                                "Weekday effect:", "Advanced item:", "Real time:"})
        QVERIFY2(shown.contains(QString::fromUtf8(caption)), caption);

    const auto text = [&w](const char *name) {
        return w.findChild<QLabel *>(QString::fromLatin1(name))->text();
    };
    const auto matches = [](const QString &text, const char *pattern) {
        return QRegularExpression(QString::fromUtf8(pattern)).match(text).hasMatch();
    };
    // The patterns accept any name and any two-digit countdown, since these depend on the sample
    // data; only the English wording around them is fixed.
    QVERIFY2(matches(text("moongateLabel"),
                     "^\\S.* - (waiting \\(opens in \\d\\d:\\d\\d\\)|open \\(closes in "
                     "\\d\\d:\\d\\d\\))$"),
             qPrintable(text("moongateLabel")));
    QVERIFY2(matches(text("jobStatusLabel"),
                     "^(Running \\(ends in|Waiting \\(starts in) \\d\\d:\\d\\d\\)$"),
             qPrintable(text("jobStatusLabel")));
    QVERIFY2(matches(text("dorrikLabel"), "^\\S.* - moves in \\d\\d:\\d\\d$"),
             qPrintable(text("dorrikLabel")));
    // Three lines: the current type in English followed by anything, then the next rain line, then
    // the next thunder line.
    QVERIFY2(matches(text("weatherLabel"),
                     "^Weather now: (Clear|Cloudy|Rain|Thunder)[^\\n]*\\nNext rain: "
                     "[^\\n]+\\nNext thunder: [^\\n]+$"),
             qPrintable(text("weatherLabel")));
    QVERIFY(!text("realTimeLabel").isEmpty());
}

void EnglishTest::trayMenu()
{
    copyData(true);
    Widget w;
    // Looked up by object name; a missing menu fails the test here.
    auto *menu = w.findChild<QMenu *>("trayMenu");
    QVERIFY(menu);
    QCOMPARE(menuTexts(menu),
             QStringList({"&Show timer", "Click-&through window", "Compact view", "Weather window",
                          "&Planner", "Reload data", "&Notice settings...", "---", "E&xit"}));
    // Action 3, Weather window, carries the submenu whose texts are checked here.
    QCOMPARE(menuTexts(menu->actions().at(3)->menu()),
             QStringList({"Show &information", "---", "Align left", "Align right"}));
}

void EnglishTest::closeQuestion()
{
    copyData(true);
    Widget w;
    w.show();
    // Set before the exit action fires, so the recorded question is answered Cancel.
    folder->answer = QMessageBox::Cancel;
    w.findChild<QAction *>("exitAction")->trigger();
    QCOMPARE(folder->boxes.size(), 1);
    const MessageBoxes::Request &asked = folder->boxes.first();
    QCOMPARE(asked.title, QStringLiteral("Confirm"));
    QCOMPARE(asked.text,
             QStringLiteral("Exit the program?\nChoose No to minimize it to the tray icon."));
    QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Qt's own catalogue names the buttons in the same language.
    QMessageBox box(QMessageBox::Question, asked.title, asked.text, asked.buttons);
    // Ampersands are stripped because where Qt places the mnemonic is not part of the check.
    QCOMPARE(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("No"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')),
             QStringLiteral("Cancel"));
}

void EnglishTest::missingWeatherFileRefusal()
{
    copyData(false);
    Widget w;
    // Without weathercommon.xml, startup fails and exactly one error box is requested.
    QVERIFY(!w.startupOk);
    QCOMPARE(folder->boxes.size(), 1);
    QCOMPARE(folder->boxes[0].title, QStringLiteral("Error"));
    QCOMPARE(folder->boxes[0].text,
             QStringLiteral("The weather file [weathercommon.xml] is missing.\n"
                            "The program cannot run."));
    // Only the heading of details is fixed; the list of folders after it depends on where the test
    // runs.
    QVERIFY2(folder->boxes[0].details.startsWith(QStringLiteral("Folders searched:\n")),
             qPrintable(folder->boxes[0].details));
}

// The longer English texts still leave every window whole on a 1280x800 screen, less a title
// bar and a panel, with the sample data's longest names and the tallest notice settings.
void EnglishTest::windowsFitASmallScreen()
{
    // 740 pixels of height: 800 less 60 for the title bar and the panel.
    const QSize room(1280, 800 - 60);
    copyData(true);
    Clock::setNowForTesting(
        [] { return QDateTime(QDate(2026, 12, 7), QTime(14, 6), QTimeZone("Asia/Seoul")); });

    NoticeSettingsWindow settings(regionLabels());
    settings.setSoundInstalled(false);
    // Every address refused, each with a line of its reason.
    for (const char *name : {"discordUrlEdit", "ntfyUrlEdit", "webhookUrlEdit"}) {
        auto *edit = settings.findChild<QLineEdit *>(QString::fromLatin1(name));
        // A plain http address is refused; emitting editingFinished by hand runs the same check as
        // leaving the field.
        edit->setText(QStringLiteral("http://example.com/hook"));
        Q_EMIT edit->editingFinished();
    }
    // Three refusal lines joined by two line breaks prove that each edit was checked before the
    // size is measured.
    QCOMPARE(settings.findChild<QLabel *>("remoteStatusLabel")->text().count(QLatin1Char('\n')), 2);
    // Activating the layout settles the window's size without showing it.
    settings.layout()->activate();
    QVERIFY2(
        settings.width() <= room.width() && settings.height() <= room.height(),
        qPrintable(
            QStringLiteral("notice settings %1x%2").arg(settings.width()).arg(settings.height())));

    GameData data;
    // The planner is given the schedule and climates loaded from the copied sample data, so its
    // widest texts are in place when its size is measured.
    QVERIFY(data.loadSchedule().ok);
    QVERIFY(data.loadClimates().ok);
    RegionWeather weather(&data);
    PlannerWindow::Sources sources;
    sources.data = &data;
    sources.weather = &weather;
    PlannerWindow planner(std::move(sources));
    // The smallest the layout lets it be, the export button and the search row included.
    const QSize smallest = planner.minimumSizeHint();
    QVERIFY2(
        smallest.width() <= room.width() && smallest.height() <= room.height(),
        qPrintable(
            QStringLiteral("planner at least %1x%2").arg(smallest.width()).arg(smallest.height())));
}

// One row for each plural form of the suffix.
void EnglishTest::searchSlotsFollowTheCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one") << 1 << QStringLiteral("1 slot (20 min) or more");
    QTest::newRow("many") << 3 << QStringLiteral("3 slots (20 min) or more");
}

void EnglishTest::searchSlotsFollowTheCount()
{
    QFETCH(int, count);
    QFETCH(QString, shown);
    GameData data;
    RegionWeather weather(&data);
    PlannerWindow::Sources sources;
    sources.data = &data;
    sources.weather = &weather;
    PlannerWindow planner(std::move(sources));
    auto *spin = planner.findChild<QSpinBox *>("searchSlotsSpin");
    // From a count of the other form, so that the word has to change.
    spin->setValue(count == 1 ? 2 : 1);
    spin->setValue(count);
    // The spin box text includes its suffix, so the count and the word chosen for it are compared
    // together.
    QCOMPARE(spin->text(), shown);
}

QTEST_MAIN(EnglishTest)
#include "tst_english.moc"
