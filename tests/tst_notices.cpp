/*
 * Tests noticesAt and noticesWithin, which compute the notices that fall due at a moment from
 * fixed schedule tables, the chosen job index and the player's NoticeChoices. Each test builds a
 * NoticeData that points at a local ScheduleTables, so the tables must outlive the calls, and
 * momentOf turns a Velde day and second into a moment in Seoul time. The checks cover exact texts
 * and their order at chosen seconds, the rule that choices never change the timer's own notices,
 * agreement with buildAgenda, one due period per notice per day, one weather alert per spell, and
 * the look-ahead matching a second-by-second walk.
 */
#include "engine/gameclock.h"
#include "engine/notices.h"

#include <QSet>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <functional>

namespace
{

// A Velde day number divisible by three, so the three-entry rotations below stand on entry 0 for
// Dorrik. Epoch seconds and seconds of the Velde day agree modulo 2160, as in UTC+9.
constexpr qint64 kDay = 787032;

// Moongate rotation: the gate of day D is kGates[D % 3].
const QStringList kGates{QStringLiteral("은모래항"), QStringLiteral("붉은협곡"),
                         QStringLiteral("별빛호수")};
// Dorrik rotation: kPlaces[D % 3] during day D, and he moves to the next entry at Velde midnight.
const QStringList kPlaces{QStringLiteral("서리벌"), QStringLiteral("안개늪"),
                          QStringLiteral("노을해안")};

ScheduleTables tables()
{
    ScheduleTables t;
    t.moongateSequence = kGates;
    t.dorrikSequence = kPlaces;
    // The rows show the first number is the start second of the Velde day: 810, 495, 0 and 60 for
    // indices 0 to 3. Indices 4 and 5 start outside the day, at -1 and 2160.
    t.arbeitSequence = {ArbeitEntry{QStringLiteral("빵집"), 810, 1350},
                        ArbeitEntry{QStringLiteral("여관"), 495, 900},
                        ArbeitEntry{QStringLiteral("새벽시장"), 0, 200},
                        ArbeitEntry{QStringLiteral("야경꾼"), 60, 400},
                        ArbeitEntry{QStringLiteral("밤샘"), -1, 10},
                        ArbeitEntry{QStringLiteral("내일"), 2160, 2200}};
    return t;
}

NoticeMoment momentOf(qint64 day, quint32 second)
{
    NoticeMoment moment;
    // Epoch seconds day * kVeldeDaySeconds + second; realTime and weatherNow are the same moment.
    moment.realTime =
        QDateTime::fromSecsSinceEpoch(day * kVeldeDaySeconds + second, QTimeZone("Asia/Seoul"));
    moment.weatherNow = moment.realTime;
    return moment;
}

NoticeChoices everythingOn()
{
    NoticeChoices choices;
    choices.chime = choices.voice = true;
    // Each pair is on/off and a lead in minutes. Weather is watched in regions 1, 3 and 12.
    choices.jobLead = {true, 3};
    choices.gateOpen = {true, 5};
    choices.gateClose = {true, 10};
    choices.dorrikMove = {true, 30};
    choices.weatherRegions = {1, 3, 12};
    choices.weatherRain = choices.weatherThunder = choices.weatherClear = true;
    return choices;
}

QStringList texts(const QList<Notice> &notices)
{
    // Keeps the notices' order, so comparisons also check the order.
    QStringList out;
    for (const Notice &n : notices)
        out.append(n.text);
    return out;
}

// The notices expected no matter what the player chose.
bool isTimersOwn(const Notice &n)
{
    return n.kind == NoticeKind::Transformation30 || n.kind == NoticeKind::Transformation10 ||
           n.kind == NoticeKind::JobStart;
}

using Choose = std::function<void(NoticeChoices &)>;

} // namespace

// Lets a std::function be stored in a QTest data column.
Q_DECLARE_METATYPE(Choose)

class TestNotices : public QObject
{
    Q_OBJECT

  private slots:
    void dueAt_data();
    void dueAt();
    void choicesLeaveTheTimersOwnAlone();
    void outOfDayStartIsNeverAnnounced();
    void everyNoticeAnnouncesAnAgendaEntry_data();
    void everyNoticeAnnouncesAnAgendaEntry();
    void eachNoticeFallsDueOncePerDay();
    void weatherAlertsOncePerSpell_data();
    void weatherAlertsOncePerSpell();
    void lookingAheadAgreesWithAskingEachSecond();
};

void TestNotices::dueAt_data()
{
    QTest::addColumn<qint64>("day");
    QTest::addColumn<quint32>("second");
    QTest::addColumn<int>("jobIndex");
    QTest::addColumn<Choose>("choose");
    QTest::addColumn<QStringList>("expected");

    const Choose none = [](NoticeChoices &) {};
    const QString thirty = QStringLiteral("변신시간 30분 전입니다.");
    const QString ten = QStringLiteral("변신시간 10분 전입니다.");
    const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

    // The timer's own notices, with nothing chosen.
    row("494") << kDay << 494u << 0 << none << QStringList();
    // The 30-minute notice is due for two seconds, 495 and 496; 494 and 497 are empty.
    row("495") << kDay << 495u << 0 << none << QStringList{thirty};
    row("496") << kDay << 496u << 0 << none << QStringList{thirty};
    row("497") << kDay << 497u << 0 << none << QStringList();
    row("524") << kDay << 524u << 0 << none << QStringList();
    row("525") << kDay << 525u << 0 << none << QStringList{ten};
    row("526") << kDay << 526u << 0 << none << QStringList{ten};
    row("527") << kDay << 527u << 0 << none << QStringList();
    // Job 0 starts at 810, and its start is heard in that second only.
    row("job start") << kDay << 810u << 0 << none
                     << QStringList{"빵집 아르바이트가 시작되었습니다."};
    row("job start + 1") << kDay << 811u << 0 << none << QStringList();
    // Job 1 starts at 495 too; the timer's transformation notice comes first.
    row("job joins the 30-minute notice")
        << kDay << 495u << 1 << none << QStringList{thirty, "여관 아르바이트가 시작되었습니다."};
    row("job at second 0") << kDay << 0u << 2 << none
                           << QStringList{"새벽시장 아르바이트가 시작되었습니다."};
    // Jobs 4 and 5 start outside the day and give nothing even at second 0.
    row("start before the day") << kDay << 0u << 4 << none << QStringList();
    row("start after the day") << kDay << 0u << 5 << none << QStringList();
    row("job's second is over") << kDay << 496u << 1 << none << QStringList{thirty};
    // Only the entry at jobIndex is announced: job 1 starts at 495, so 810 is empty.
    row("only the chosen job") << kDay << 810u << 1 << none << QStringList();
    row("no job chosen") << kDay << 810u << -1 << none << QStringList();
    row("choice past the list") << kDay << 810u << 9 << none << QStringList();
    // 630 is 180 s before job 0's start, but with no lead chosen nothing is due.
    row("lead not chosen") << kDay << 630u << 0 << none << QStringList();

    // Lead times of the player's own: due when the row's countdown reads the lead.
    const Choose job3 = [](NoticeChoices &c) { c.jobLead = {true, 3}; };
    // 810 − 3 × 60 = 630; the seconds on either side are empty.
    row("job lead 3") << kDay << 630u << 0 << job3
                      << QStringList{"빵집 아르바이트 시작 현실 시간 3분 전입니다."};
    row("job lead 3, a second early") << kDay << 629u << 0 << job3 << QStringList();
    row("job lead 3, a second late") << kDay << 631u << 0 << job3 << QStringList();
    row("job lead turned off") << kDay << 630u << 0 << Choose([](NoticeChoices &c) {
        c.jobLead = {false, 3};
    }) << QStringList();
    // Job 2 starts at 0, so three minutes earlier wraps to 2160 − 180 = 1980 of the same day.
    row("job lead 3 across Velde midnight")
        << kDay << 1980u << 2 << job3
        << QStringList{"새벽시장 아르바이트 시작 현실 시간 3분 전입니다."};
    // Job 3 starts at 60: 60 − 120 + 2160 = 2100.
    row("job lead 2 across Velde midnight") << kDay << 2100u << 3 << Choose([](NoticeChoices &c) {
        c.jobLead = {true, 2};
    }) << QStringList{"야경꾼 아르바이트 시작 현실 시간 2분 전입니다."};
    // A lead of 0 does not add a second notice beside the start notice.
    row("job lead 0 leaves the start notice alone")
        << kDay << 810u << 0 << Choose([](NoticeChoices &c) {
               c.jobLead = {true, 0};
           })
        << QStringList{"빵집 아르바이트가 시작되었습니다."};
    // Job 1's 30-minute lead falls elsewhere (495 − 1800 + 2160 = 855), so 525 holds only the
    // 10-minute notice.
    row("job lead 30 joins the 10-minute notice")
        << kDay << 525u << 1 << Choose([](NoticeChoices &c) {
               c.jobLead = {true, 30};
           })
        << QStringList{ten};
    // 810 − 1800 + 2160 = 1170: thirty real minutes before 810, counted back across the wrap.
    row("job lead 30 of a job at 2295-1800")
        << kDay << 810u - 1800u + 2160u << 0 << Choose([](NoticeChoices &c) {
               c.jobLead = {true, 30};
           })
        << QStringList{"빵집 아르바이트 시작 현실 시간 30분 전입니다."};

    // The moongate of day D (counted from 06:04) is kGates[D % 3]; kDay % 3 == 0.
    row("gate opens in 5") << kDay << 1326u << 0 << Choose([](NoticeChoices &c) {
        c.gateOpen = {true, 5};
    }) << QStringList{"문게이트 열림 현실 시간 5분 전입니다 (은모래항)."};
    // On day kDay + 1 the gate is kGates[1], and a lead of 0 announces the opening itself at 1626.
    row("gate opens now") << kDay + 1 << 1626u << 0 << Choose([](NoticeChoices &c) {
        c.gateOpen = {true, 0};
    }) << QStringList{"문게이트가 열립니다 (붉은협곡)."};
    // At 546 the row already names the next gate; the one closing is the one open until then.
    row("gate closes now") << kDay << 546u << 0 << Choose([](NoticeChoices &c) {
        c.gateClose = {true, 0};
    }) << QStringList{"문게이트가 닫힙니다 (별빛호수)."};
    // 546 − 600 + 2160 = 2106: ten minutes before the closing at 546 of the next day, which names
    // kGates[0].
    row("gate closes in 10, across Velde midnight")
        << kDay << 2106u << 0 << Choose([](NoticeChoices &c) {
               c.gateClose = {true, 10};
           })
        << QStringList{"문게이트 닫힘 현실 시간 10분 전입니다 (은모래항)."};
    // 546 − 9 × 60 = 6, so it names the same gate as the closing at 546.
    row("gate closes in 9") << kDay << 6u << 0 << Choose([](NoticeChoices &c) {
        c.gateClose = {true, 9};
    }) << QStringList{"문게이트 닫힘 현실 시간 9분 전입니다 (별빛호수)."};

    // Dorrik stands at kPlaces[D % 3] during day D.
    row("Dorrik moves in 30") << kDay << 360u << 0 << Choose([](NoticeChoices &c) {
        c.dorrikMove = {true, 30};
    }) << QStringList{"Dorrik 이동 현실 시간 30분 전입니다 (서리벌 → 안개늪)."};
    // Day kDay + 2 stands at kPlaces[2]; 2100 + 60 reaches midnight, where he moves on to
    // kPlaces[0].
    row("Dorrik moves in 1") << kDay + 2 << 2100u << 0 << Choose([](NoticeChoices &c) {
        c.dorrikMove = {true, 1};
    }) << QStringList{"Dorrik 이동 현실 시간 1분 전입니다 (노을해안 → 서리벌)."};
    // As day kDay begins, he moves from the previous day's kPlaces[2] to kPlaces[0].
    row("Dorrik moves now, at Velde midnight") << kDay << 0u << 0 << Choose([](NoticeChoices &c) {
        c.dorrikMove = {true, 0};
    }) << QStringList{"Dorrik이 이동합니다 (노을해안 → 서리벌)."};

    // Several at once keep a fixed order: the timer's own first.
    row("several at once") << kDay << 1980u << 2 << Choose([](NoticeChoices &c) {
        c.dorrikMove = {true, 3};
        c.jobLead = {true, 3};
    })
                           << QStringList{"새벽시장 아르바이트 시작 현실 시간 3분 전입니다.",
                                          "Dorrik 이동 현실 시간 3분 전입니다 (서리벌 → 안개늪)."};
}

void TestNotices::dueAt()
{
    QFETCH(qint64, day);
    QFETCH(quint32, second);
    QFETCH(int, jobIndex);
    QFETCH(Choose, choose);
    QFETCH(QStringList, expected);

    const ScheduleTables t = tables();
    NoticeData data;
    data.tables = &t;
    data.jobIndex = jobIndex;
    NoticeChoices choices;
    // Starts from default choices; each row's lambda turns on only what the row tests.
    choose(choices);
    QCOMPARE(texts(noticesAt(momentOf(day, second), data, choices)), expected);
}

void TestNotices::choicesLeaveTheTimersOwnAlone()
{
    const ScheduleTables t = tables();
    NoticeData data;
    data.tables = &t;
    data.regionNames = QStringList(12, QStringLiteral("어딘가"));
    // A fake weather that changes every 1200-second slot and differs by region.
    data.weatherType = [](int region, qint64 slot) { return int((slot / 1200 + region) % 4); };
    for (int jobIndex : {0, 1, 2}) {
        data.jobIndex = jobIndex;
        for (quint32 s = 0; s < kVeldeDaySeconds; ++s) {
            const NoticeMoment moment = momentOf(kDay, s);
            QList<Notice> withAll = noticesAt(moment, data, everythingOn());
            // Keeps only the timer's own notices, which must equal what is heard with nothing
            // chosen.
            withAll.removeIf([](const Notice &n) { return !isTimersOwn(n); });
            QCOMPARE(texts(withAll), texts(noticesAt(moment, data, NoticeChoices())));
        }
    }
}

void TestNotices::outOfDayStartIsNeverAnnounced()
{
    // The row of a job starting at -1 still counts down to Velde 23:59; neither it nor a job at
    // 2160 is announced.
    const ScheduleTables t = tables();
    NoticeData data;
    data.tables = &t;
    NoticeChoices choices;
    choices.jobLead = {true, 0};
    for (int index : {4, 5}) {
        data.jobIndex = index;
        for (quint32 s = 0; s < kVeldeDaySeconds; ++s) {
            // Job 4's row still counts down, but with a lead of 0 its name must never be heard.
            const QStringList heard = texts(noticesAt(momentOf(kDay, s), data, choices));
            QVERIFY2(!heard.join(QLatin1Char(' ')).contains(t.arbeitSequence[index].name),
                     qPrintable(QString::number(s)));
        }
    }
}

void TestNotices::everyNoticeAnnouncesAnAgendaEntry_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<int>("jobIndex");
    // kindsHeard counts the distinct NoticeKinds met during the walk.
    QTest::addColumn<int>("kindsHeard");

    // Both transformation notices, the job's start and lead, the gate's opening and closing and
    // Dorrik's move.
    const QTimeZone seoul("Asia/Seoul");
    // 7 kinds: both transformation notices, the job's start and lead, the gate's opening and
    // closing, and Dorrik's move.
    QTest::newRow("Seoul") << QDateTime(QDate(2026, 12, 7), QTime(9, 0), seoul) << 0 << 7;
    QTest::newRow("Seoul, job across Velde midnight")
        << QDateTime(QDate(2026, 12, 7), QTime(23, 50), seoul) << 2 << 7;
    // Across the Velde day that the clock change cuts short at midnight. The 12-minute day
    // after the clocks went forward ends without Dorrik moving on, so his notice 30 minutes
    // before the next move falls after the walk.
    const QTimeZone berlin("Europe/Berlin");
    QTest::newRow("Berlin, clocks went back")
        << QDateTime(QDate(2026, 10, 25), QTime(22, 40), berlin) << 3 << 7;
    QTest::newRow("Berlin, clocks went forward")
        << QDateTime(QDate(2026, 3, 29), QTime(23, 20), berlin) << 1 << 6;
}

void TestNotices::everyNoticeAnnouncesAnAgendaEntry()
{
    QFETCH(QDateTime, start);
    QFETCH(int, jobIndex);
    QFETCH(int, kindsHeard);

    // Each second of a Velde day asked as the tick asks it: every notice names an entry that the
    // agenda of the same day lists, of its kind, at the notice's second plus its lead.
    const ScheduleTables t = tables();
    NoticeData data;
    data.tables = &t;
    data.jobIndex = jobIndex;
    const NoticeChoices choices = everythingOn();
    // The agenda spans one day plus the longest lead, so a notice late in the day can match an
    // event after its end.
    const qint64 lead = 60 * kMaxLeadMinutes;
    const QList<AgendaEntry> agenda =
        buildAgenda(t, start, kVeldeDaySeconds + lead, jobIndex, AgendaEverything);
    const NoticeMoment first{start, start};
    QSet<NoticeKind> kinds;
    for (qint64 k = 0; k < kVeldeDaySeconds; ++k) {
        for (const Notice &n : noticesAt(momentAfter(first, k), data, choices)) {
            // The event a notice announces lies secondsBefore after the second it is heard, and
            // n.eventAt must agree.
            const qint64 eventAt = start.toSecsSinceEpoch() + k + n.secondsBefore;
            QCOMPARE(n.eventAt, eventAt);
            const auto listed =
                std::find_if(agenda.begin(), agenda.end(), [&](const AgendaEntry &e) {
                    // A match needs the same second, the same kind key and, when the entry has a
                    // subject, that subject in the notice text.
                    return e.at.toSecsSinceEpoch() == eventAt &&
                           agendaKindKey(e.kind) == noticeKindKey(n.kind) &&
                           (e.subject.isEmpty() || n.text.contains(e.subject));
                });
            QVERIFY2(listed != agenda.end(),
                     qPrintable(n.text + QStringLiteral(" at +") + QString::number(k)));
            kinds.insert(n.kind);
        }
    }
    QCOMPARE(kinds.size(), kindsHeard);
}

void TestNotices::eachNoticeFallsDueOncePerDay()
{
    const ScheduleTables t = tables();
    NoticeData data;
    data.tables = &t;
    data.jobIndex = 0;
    QList<Notice> seen;
    QList<int> seconds;
    for (quint32 s = 0; s < kVeldeDaySeconds; ++s) {
        for (const Notice &n : noticesAt(momentOf(kDay, s), data, everythingOn())) {
            bool known = false;
            for (int i = 0; i < seen.size(); ++i) {
                // isSameNotice ties the notices heard in different seconds to one event, and
                // seconds[i] counts the seconds it is due.
                if (seen[i].isSameNotice(n)) {
                    known = true;
                    ++seconds[i];
                }
            }
            if (!known) {
                seen.append(n);
                seconds.append(1);
            }
        }
    }
    QCOMPARE(seen.size(), 7); // two transformation, the job, its lead, gate open, close, Dorrik
    for (int i = 0; i < seen.size(); ++i) {
        const bool twoSeconds = seen[i].kind == NoticeKind::Transformation30 ||
                                seen[i].kind == NoticeKind::Transformation10;
        // Only the two transformation notices last two seconds; all others are due in one second.
        QVERIFY2(seconds[i] == (twoSeconds ? 2 : 1), qPrintable(seen[i].text));
    }
}

void TestNotices::weatherAlertsOncePerSpell_data()
{
    QTest::addColumn<int>("leadMinutes");
    QTest::newRow("no lead") << 0;
    QTest::newRow("5 minutes") << 5;
    // A 25-minute lead reaches back past the previous 20-minute slot.
    QTest::newRow("longer than a slot") << 25;
    QTest::newRow("an hour") << 60;
}

void TestNotices::weatherAlertsOncePerSpell()
{
    QFETCH(int, leadMinutes);

    // Slots of 20 minutes from 14:00 in Seoul, cloudy before; region 3 is watched, region 5 is
    // not. Slot 8's unknown type counts as clear, so clear goes on and is not announced again.
    const QTimeZone seoul("Asia/Seoul");
    const qint64 base = QDateTime(QDate(2026, 12, 7), QTime(14, 0), seoul).toSecsSinceEpoch();
    const QList<int> script3{0, 1, 2, 2, 3, 2, 1, 0, 7, 2, 2, 1};
    const QList<int> script5{2, 2, 2, 3, 3, 0, 0, 0, 2, 0, 3, 0};
    NoticeData data;
    const ScheduleTables t;
    data.tables = &t;
    data.regionNames = {"서리벌",   "달무리숲", "은모래항", "바람고개", "안개늪", "붉은협곡",
                        "별빛호수", "잿빛산맥", "푸른들녘", "노을해안", "얼음골", "햇살언덕"};
    data.weatherType = [&](int region, qint64 slot) {
        const QList<int> &script = region == 3 ? script3 : script5;
        // The slot index from base; slots before base give 1, and so do those past the end of the
        // script.
        const qint64 i = (slot - base) / 1200;
        return i < 0 ? 1 : int(script.value(int(i), 1));
    };
    NoticeChoices choices;
    choices.weatherRegions = {3};
    choices.weatherRain = choices.weatherThunder = choices.weatherClear = true;
    choices.weatherLeadMinutes = leadMinutes;

    QStringList heard;
    QList<qint64> when;
    // realTime is left null. Weather time starts an hour before 14:00, so even the 60-minute lead
    // falls inside the walk.
    const NoticeMoment start{QDateTime(), QDateTime::fromSecsSinceEpoch(base - 3600, seoul)};
    // Five hours of seconds cover 13:00 to 18:00: the twelve slots plus the longest lead.
    for (qint64 k = 0; k < 5 * 3600; ++k) {
        for (const Notice &n : noticesAt(momentAfter(start, k), data, choices)) {
            if (n.kind != NoticeKind::Weather)
                continue;
            heard.append(n.text);
            when.append(start.weatherNow.toSecsSinceEpoch() + k);
        }
    }
    const QStringList expected{
        "은모래항: 14:00부터 날씨가 맑아집니다.", "은모래항: 14:40부터 비가 옵니다.",
        "은모래항: 15:20부터 천둥이 칩니다.",     "은모래항: 15:40부터 비가 옵니다.",
        "은모래항: 16:20부터 날씨가 맑아집니다.", "은모래항: 17:00부터 비가 옵니다."};
    QCOMPARE(heard, expected);
    const qint64 lead = 60 * leadMinutes;
    // Spells begin at slots 0, 2, 4, 5, 7 and 9. Slots 1, 6 and 11, which turn to the value 1 held
    // before 14:00, and slot 8 give no alert.
    const QList<qint64> spellSlots{0, 2, 4, 5, 7, 9};
    for (int i = 0; i < spellSlots.size(); ++i)
        QCOMPARE(when[i], base + 1200 * spellSlots[i] - lead);
}

void TestNotices::lookingAheadAgreesWithAskingEachSecond()
{
    // The tray's look-ahead and the tick's question are the same function: what the look-ahead
    // promises at second k is what the tick finds k seconds later.
    const ScheduleTables t = tables();
    NoticeData data;
    data.tables = &t;
    data.jobIndex = 2;
    data.regionNames = QStringList(12, QStringLiteral("어딘가"));
    data.weatherType = [](int region, qint64 slot) { return int((slot / 1200 * 7 + region) % 5); };
    // Starting at 2000, the 3000-second window crosses Velde midnight.
    const NoticeMoment start = momentOf(kDay, 2000);
    // Notices due from 0 to 3000 seconds ahead, each with secondsAway set.
    const QList<Notice> ahead = noticesWithin(start, data, everythingOn(), 0, 3000);
    QList<Notice> stepped;
    for (int k = 0; k < 3000; ++k) {
        for (Notice n : noticesAt(momentAfter(start, k), data, everythingOn())) {
            // Tags each stepped notice with its offset, so both lists can be compared field by
            // field and in order.
            n.secondsAway = k;
            stepped.append(n);
        }
    }
    QCOMPARE(ahead.size(), stepped.size());
    for (int i = 0; i < ahead.size(); ++i) {
        QCOMPARE(ahead[i].text, stepped[i].text);
        QCOMPARE(ahead[i].secondsAway, stepped[i].secondsAway);
        QVERIFY(ahead[i].isSameNotice(stepped[i]));
    }
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestNotices)
#include "tst_notices.moc"
