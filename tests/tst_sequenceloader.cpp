/*
 * Tests the loader that runs a schedule script in Lua and turns its global lists into
 * ScheduleTables, along with the Velde time conversions it uses. Each load yields one SequenceLoad
 * holding a failure kind, a reason text and the tables, and take() splits these apart. Loads come
 * from fixture files, from scheduleSource() with line edits, or from a hand-built Lua state when a
 * list reader is called directly. The checks cover which failure kind a bad file gets, which words
 * its reason must name, that a rejected load returns no lists, the size and special-file limits,
 * Korean encodings, and how odd element types are coerced.
 */
#include "data/sequenceloader.h"
#include "data/textdecoding.h"
#include "engine/gameclock.h"
#include "support/collidingstrings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <lua.hpp>

#include <limits>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Lets the failure enum travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(SequenceFailure)

namespace
{

// The loader's one result, taken apart as the tests look at it.
SequenceFailure take(SequenceLoad load, ScheduleTables &tables, QString *reason)
{
    // The tables are moved out and replace the caller's tables whole, so after a failed load the
    // caller holds whatever the load returned, which is empty lists.
    tables = std::move(load.tables);
    // The reason is optional; callers that only compare the failure kind pass null and the text is
    // dropped.
    if (reason)
        *reason = load.reason;
    return load.failure;
}

SequenceFailure loadFile(const QString &path, ScheduleTables &tables, QString *reason = nullptr)
{
    // Reads from a path on disk, so size, file-type and missing-file checks take part as well as
    // parsing.
    return take(loadSequenceFile(path), tables, reason);
}

SequenceFailure loadSource(const QByteArray &source, ScheduleTables &tables,
                           QString *reason = nullptr)
{
    // Loads straight from bytes, so no file checks apply and the reason's line numbers count lines
    // of the given source.
    return take(loadSequenceSource(source), tables, reason);
}

// A good schedule, one line per list; `edit` replaces whole lines by their first words.
QByteArray scheduleSource(const QList<QByteArray> &edits = {})
{
    QList<QByteArray> lines = {
        "encoding = \"UTF-8\"",
        "tivraSequence = { \"물안개 제단\" }",
        "moongateSequence = { \"은빛호수\", \"바람언덕\" }",
        "arbeitSequence = {",
        "    { n = \"빵집\", s = 810, e = 1350 },",
        "    { n = \"여관\", s = \"18:00\", e = \"23:30\" },",
        "}",
        "weekdayEffectsName = { \"일\", \"월\", \"화\", \"수\", \"목\", \"금\", \"토\" }",
        "weekdayEffectsContent = { \"가\", \"나\", \"다\", \"라\", \"마\", \"바\", \"사\" }",
        "weekdayEffectsAdvance = { \"정령석\", \"주괴\", \"문장\", \"결정\", \"씨앗\", \"저울\", "
        "\"지도\" }",
        "dorrikSequence = { \"풍차 앞\" }",
    };
    for (const QByteArray &edit : edits) {
        // "5:..." replaces line 5; anything else is appended.
        const qsizetype colon = edit.indexOf(':');
        bool numbered = false;
        const int line = colon > 0 ? edit.left(colon).toInt(&numbered) : 0;
        if (numbered && line >= 1 && line <= lines.size())
            lines[line - 1] = edit.mid(colon + 1);
        else
            lines.append(edit);
    }
    // Joined with newlines and ending in one, so every line, appended ones too, ends where the
    // reason's line count expects.
    return lines.join('\n') + '\n';
}

QString fixture(const char *name)
{
    // An empty name gives the fixture folder itself, which the directory row loads as though it
    // were a file.
    return QStringLiteral(TEST_FIXTURES "/sequence/") + QLatin1String(name);
}

int raiseError(lua_State *state)
{
    // Raises a Lua error with the message refused; used as an __index metamethod, it makes every
    // field read on a job fail.
    return luaL_error(state, "refused");
}

int collectChunk(lua_State *, const void *bytes, size_t size, void *out)
{
    // Writer for lua_dump: appends each piece of bytecode to the QByteArray passed as its data,
    // and returning 0 tells Lua to go on.
    static_cast<QByteArray *>(out)->append(static_cast<const char *>(bytes), qsizetype(size));
    return 0;
}

// A hand-built state for what no data file can express: metatables need a library to be set.
struct ScratchState {
    // A bare state with no standard library opened; the destructor closes it, so each test gets
    // its own state, freed when the scope ends.
    lua_State *state = luaL_newstate();
    ~ScratchState() { lua_close(state); }
};

} // namespace

class TestSequenceLoader : public QObject
{
    Q_OBJECT

  private slots:
    void failures_data();
    void failures();
    void reasons_data();
    void reasons();
    void missingFileNamesThePathLookedIn();
    void veldeTimes_data();
    void veldeTimes();
    void everyVeldeMinuteStartsOnItsFirstSecond();
    void jobTimesAsVeldeTimes();
    void notepadUtf8MarkIsIgnored();
    void collidingStringsAreBoundedBySize();
    void failureTexts_data();
    void failureTexts();
    void rejectedFileReadsNoList_data();
    void rejectedFileReadsNoList();
    void sampleLoads();
    void koreanEncodings_data();
    void koreanEncodings();
    void elementsBecomeText();
    void jobFields();
    void firstLineCommentIsAllowed();
    void precompiledChunkIsRejected();
    void oversizedOrSpecialFilesFailAtOnce();
    void jobElementRaisingIsReported();
    void jobFieldsGoThroughMetamethods();
    void listsAreReadRaw();
};

// Every file-level fault, including runaway loops, allocation and recursion and one string named
// many times, falls under FileInvalid; only encoding faults and absent, empty or non-table lists
// have kinds of their own.
void TestSequenceLoader::failures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<SequenceFailure>("expected");

    const auto invalid = SequenceFailure::FileInvalid;
    QTest::newRow("missing file") << fixture("does_not_exist.lua") << invalid;
    // fixture("") is the folder path ending in a slash, so a directory is handed to the loader as
    // if it were a file.
    QTest::newRow("directory") << fixture("") << invalid;
    QTest::newRow("syntax error") << fixture("syntax_error.lua") << invalid;
    QTest::newRow("library call") << fixture("print_call.lua") << invalid;
    QTest::newRow("endless loop") << fixture("endless_loop.lua") << invalid;
    QTest::newRow("endless allocation") << fixture("endless_allocation.lua") << invalid;
    QTest::newRow("endless recursion") << fixture("endless_recursion.lua") << invalid;
    // A job that is not a table makes the file invalid, while a list that is not a table counts as
    // missing content.
    QTest::newRow("job not a table") << fixture("job_not_table.lua") << invalid;
    QTest::newRow("one string named a hundred times")
        << fixture("aliased_huge_list.lua") << invalid;

    QTest::newRow("no encoding") << fixture("no_encoding.lua") << SequenceFailure::NoEncoding;
    // An encoding that names no known codec is treated the same as no encoding at all.
    QTest::newRow("unknown codec") << fixture("unknown_codec.lua") << SequenceFailure::NoEncoding;

    const auto missing = SequenceFailure::ContentMissing;
    QTest::newRow("empty list") << fixture("empty_list.lua") << missing;
    QTest::newRow("absent list") << fixture("absent_list.lua") << missing;
    QTest::newRow("list not a table") << fixture("list_not_table.lua") << missing;
}

void TestSequenceLoader::failures()
{
    QFETCH(QString, path);
    QFETCH(SequenceFailure, expected);
    ScheduleTables tables;
    QCOMPARE(loadFile(path, tables), expected);
}

// Each row only requires the reason to contain the listed parts, so the wording around them may
// change; line numbers count the lines of scheduleSource after its edits.
void TestSequenceLoader::reasons_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<SequenceFailure>("expected");
    QTest::addColumn<QStringList>("named"); // what the reason must mention

    const auto invalid = SequenceFailure::FileInvalid;
    const auto encoding = SequenceFailure::NoEncoding;
    const auto missing = SequenceFailure::ContentMissing;

    QTest::newRow("comma missing inside a list")
        << scheduleSource({"3:moongateSequence = { \"은빛호수\" \"바람언덕\" }"}) << invalid
        << QStringList{"3번째 줄", "쉼표"};
    QTest::newRow("comma missing between two jobs")
        << scheduleSource({"5:    { n = \"빵집\", s = 810, e = 1350 }"}) << invalid
        << QStringList{"6번째 줄", "쉼표"};
    QTest::newRow("unclosed quote") << scheduleSource({"11:dorrikSequence = { \"풍차 앞 }"})
                                    << invalid << QStringList{"11번째 줄", "따옴표"};
    QTest::newRow("library call") << scheduleSource({"print(\"hello\")"}) << invalid
                                  << QStringList{"12번째 줄", "print"};
    QTest::newRow("endless loop") << scheduleSource({"while true do end"}) << invalid
                                  << QStringList{"12번째 줄", "끝나지 않습니다"};
    // A source that starts like a precompiled chunk is refused as an invalid file, not as a
    // missing encoding.
    QTest::newRow("precompiled") << QByteArray("\x1bLua\x51") << invalid << QStringList{"컴파일된"};
    // The explicit length of 6 keeps the embedded zero bytes, which would otherwise end a C string
    // after the first two bytes.
    QTest::newRow("saved as UTF-16") << QByteArray("\xFF\xFE"
                                                   "e\0n\0",
                                                   6)
                                     << invalid << QStringList{"UTF-16", "UTF-8"};

    // The reason must name both the list that is expected and the misspelt name actually in the
    // file, side by side.
    QTest::newRow("misspelt list name")
        << scheduleSource({"11:dorrikSequnce = { \"풍차 앞\" }"}) << missing
        << QStringList{"dorrikSequence 목록이 없습니다", "dorrikSequnce"};
    QTest::newRow("list is a text") << scheduleSource({"11:dorrikSequence = \"풍차 앞\""})
                                    << missing << QStringList{"dorrikSequence", "글자"};
    QTest::newRow("empty list") << scheduleSource({"11:dorrikSequence = {}"}) << missing
                                << QStringList{"dorrikSequence", "비어"};
    // With two lists gone, both are named, so the loader keeps checking after it finds the first
    // missing one.
    QTest::newRow("two lists missing")
        << scheduleSource({"2:", "11:"}) << missing
        << QStringList{"tivraSequence 목록이 없습니다", "dorrikSequence 목록이 없습니다"};

    // Unlike a list given as a text, a job given as a text makes the whole file invalid.
    QTest::newRow("job is a text")
        << scheduleSource({"6:    \"대장간\","}) << invalid
        << QStringList{"arbeitSequence의 2번째 항목:", "표가 아니라 글자"};
    // The reason names the job by its position and its name, the field, the bad value and the
    // HH:MM form it expects.
    QTest::newRow("job time in words")
        << scheduleSource({"6:    { n = \"여관\", s = \"아홉시\", e = \"23:30\" },"}) << invalid
        << QStringList{"6번째 줄", "arbeitSequence의 2번째 항목(여관)", "시작(s)", "아홉시",
                       "HH:MM"};
    // 24:00 is past the last minute, 23:59, and is refused for an end just as it is for a start.
    QTest::newRow("job end past the day")
        << scheduleSource({"6:    { n = \"여관\", s = \"18:00\", e = \"24:00\" },"}) << invalid
        << QStringList{"여관", "끝(e)", "24:00"};
    QTest::newRow("job time without leading zero")
        << scheduleSource({"5:    { n = \"빵집\", s = \"9:00\", e = 1350 },"}) << invalid
        << QStringList{"빵집", "시작(s)", "9:00"};

    // "1:" empties the encoding line, leaving the rest of the schedule as it was.
    QTest::newRow("no encoding") << scheduleSource({"1:"}) << encoding
                                 << QStringList{"encoding이 없습니다"};
    QTest::newRow("unknown encoding") << scheduleSource({"1:encoding = \"KLINGON-8\""}) << encoding
                                      << QStringList{"KLINGON-8", "CP949"};
    QTest::newRow("encoding is a table")
        << scheduleSource({"1:encoding = {}"}) << encoding << QStringList{"표"};
    // A file that declares UTF-8 but holds text that does not decode as UTF-8 is an encoding
    // failure, and the reason suggests both possible declarations.
    QTest::newRow("CP949 text in a file that says UTF-8")
        << scheduleSource({"11:dorrikSequence = { \"\xC7\xB3\xC2\xF7 \xBE\xD5\" }"}) << encoding
        << QStringList{"11번째 줄", "dorrikSequence의 1번째 항목", "encoding = \"UTF-8\"",
                       "encoding = \"CP949\""};
    QTest::newRow("CP949 job name in a file that says UTF-8")
        << scheduleSource({"6:    { n = \"\xBF\xA9\xB0\xFC\", s = 1620, e = 2115 },"}) << encoding
        << QStringList{"6번째 줄", "arbeitSequence의 2번째 항목", "이름(n)"};
    QTest::newRow("UTF-8 file that says CP949")
        << scheduleSource({"1:encoding = \"CP949\""}) << encoding
        << QStringList{"2번째 줄", "encoding = \"CP949\"", "encoding = \"UTF-8\""};
}

void TestSequenceLoader::reasons()
{
    QFETCH(QByteArray, source);
    QFETCH(SequenceFailure, expected);
    QFETCH(QStringList, named);
    ScheduleTables tables;
    QString reason;
    // Each rejection logs a warning naming Sequence.lua; QTest fails the test if the ignored
    // warning never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Sequence.lua refused"));
    QCOMPARE(loadSource(source, tables, &reason), expected);
    for (const QString &part : named)
        QVERIFY2(reason.contains(part), qPrintable(reason + " lacks " + part));
}

// A missing file and an oversized file both come back as FileInvalid, and each has its own reason.
void TestSequenceLoader::missingFileNamesThePathLookedIn()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Sequence.lua"));
    ScheduleTables tables;
    QString reason;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Sequence.lua refused"));
    QCOMPARE(loadFile(path, tables, &reason), SequenceFailure::FileInvalid);
    // The path must appear with native separators, in the form the user sees it on their system.
    QVERIFY2(reason.contains(QDir::toNativeSeparators(path)), qPrintable(reason));

    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(scheduleSource());
    // Padding with kSequenceFileLimit bytes pushes the file over the limit, whatever the
    // schedule's own length.
    file.write(QByteArray(kSequenceFileLimit, '-'));
    file.close();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Sequence.lua refused"));
    QCOMPARE(loadFile(path, tables, &reason), SequenceFailure::FileInvalid);
    QVERIFY2(reason.contains(QStringLiteral("너무 큽니다")), qPrintable(reason));
}

// Each minute of the HH:MM text counts for one and a half seconds, rounded up: 09:01 is 541
// minutes, 541 × 1.5 = 811.5, which becomes 812, and 23:59 gives 2159 of a 2160-second day.
void TestSequenceLoader::veldeTimes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("seconds"); // -1: refused
    QTest::newRow("midnight") << QByteArray("00:00") << 0;
    QTest::newRow("odd minute rounds up") << QByteArray("00:01") << 2;
    QTest::newRow("even minute") << QByteArray("00:02") << 3;
    QTest::newRow("09:00") << QByteArray("09:00") << 810;
    QTest::newRow("09:01") << QByteArray("09:01") << 812;
    QTest::newRow("12:30") << QByteArray("12:30") << 1125;
    QTest::newRow("last minute") << QByteArray("23:59") << 2159;
    // Hours stop at 23 and minutes at 59, and the text must be exactly two digits, one colon and
    // two digits, with no spaces, signs or seconds.
    QTest::newRow("hour 24") << QByteArray("24:00") << -1;
    QTest::newRow("minute 60") << QByteArray("09:60") << -1;
    QTest::newRow("one-digit hour") << QByteArray("9:00") << -1;
    QTest::newRow("seconds too") << QByteArray("09:00:00") << -1;
    QTest::newRow("space") << QByteArray(" 09:00") << -1;
    QTest::newRow("dot") << QByteArray("09.00") << -1;
    QTest::newRow("sign") << QByteArray("-1:00") << -1;
    QTest::newRow("empty") << QByteArray() << -1;
}

void TestSequenceLoader::veldeTimes()
{
    QFETCH(QByteArray, text);
    QFETCH(int, seconds);
    // An empty optional means the text was refused, which the data marks with -1.
    const std::optional<int> converted = veldeTimeSeconds(text);
    QCOMPARE(converted.has_value(), seconds >= 0);
    if (converted)
        QCOMPARE(*converted, seconds);
}

// Rounding up makes the returned second the first one on which veldeMinute shows that minute:
// minute 1 gives second 2, and second 1 still shows minute 0.
void TestSequenceLoader::everyVeldeMinuteStartsOnItsFirstSecond()
{
    // The clock shows minute m from the returned second on, and minute m - 1 just before it.
    for (int minute = 0; minute < 1440; ++minute) {
        // Builds every zero-padded HH:MM from 00:00 to 23:59.
        const QByteArray text = QByteArray::number(minute / 60).rightJustified(2, '0') + ':' +
                                QByteArray::number(minute % 60).rightJustified(2, '0');
        const std::optional<int> second = veldeTimeSeconds(text);
        QVERIFY(second);
        QCOMPARE(int(veldeMinute(quint32(*second))), minute);
        if (minute > 0)
            QCOMPARE(int(veldeMinute(quint32(*second - 1))), minute - 1);
    }
}

// Start and end accept either HH:MM text or a number of seconds; the unedited second job's 18:00
// and 23:30 come out as 1080 × 1.5 = 1620 and 1410 × 1.5 = 2115.
void TestSequenceLoader::jobTimesAsVeldeTimes()
{
    ScheduleTables tables;
    QCOMPARE(
        loadSource(scheduleSource({"5:    { n = \"빵집\", s = \"09:01\", e = \"900\" },"}), tables),
        SequenceFailure::None);
    QCOMPARE(tables.arbeitSequence.size(), 2);
    QCOMPARE(tables.arbeitSequence[0].start, 812);
    QCOMPARE(tables.arbeitSequence[0].end, 900); // a numeric text stays a number of seconds
    QCOMPARE(tables.arbeitSequence[1].start, 1620);
    QCOMPARE(tables.arbeitSequence[1].end, 2115);
}

void TestSequenceLoader::notepadUtf8MarkIsIgnored()
{
    ScheduleTables tables;
    QString reason;
    // A UTF-8 byte order mark before the first line is skipped without setting any reason.
    QCOMPARE(loadSource("\xEF\xBB\xBF" + scheduleSource(), tables, &reason), SequenceFailure::None);
    QVERIFY(reason.isEmpty());
    QCOMPARE(tables.dorrikSequence, QStringList{QStringLiteral("풍차 앞")});
}

void TestSequenceLoader::collidingStringsAreBoundedBySize()
{
    // The largest file accepted, every string in one hash chain: parsed at once (the suite's
    // time limit catches a bound raised to where this takes minutes), and refused for its
    // missing lists with their names.
    ScheduleTables tables;
    QString reason;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Sequence.lua refused"));
    // A file of exactly kSequenceFileLimit bytes is still within the limit, so it is parsed and
    // judged by its content.
    QCOMPARE(loadSource(collidingScheduleSource(kSequenceFileLimit), tables, &reason),
             SequenceFailure::ContentMissing);
    // The moongate list was read whole: only the others are named missing.
    QVERIFY2(!reason.contains(QStringLiteral("moongateSequence")), qPrintable(reason));
    QVERIFY2(reason.contains(QStringLiteral("dorrikSequence")), qPrintable(reason));

    // One byte more is refused before Lua sees it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Sequence.lua refused"));
    QCOMPARE(loadSource(collidingScheduleSource(kSequenceFileLimit + 1), tables, &reason),
             SequenceFailure::FileInvalid);
    QVERIFY2(reason.contains(QStringLiteral("너무 큽니다")), qPrintable(reason));
}

// Each failure kind has one fixed message for the user, and None has an empty text.
void TestSequenceLoader::failureTexts_data()
{
    QTest::addColumn<SequenceFailure>("failure");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << SequenceFailure::None << QString();
    QTest::newRow("file invalid")
        << SequenceFailure::FileInvalid
        << QStringLiteral("설정파일[Sequence.lua]이 잘못 되었습니다.\n프로그램을 실행 할 수 "
                          "없습니다.");
    QTest::newRow("no encoding")
        << SequenceFailure::NoEncoding
        << QStringLiteral("설정파일[Sequence.lua]에서 encoding를 찾을 수 없거나 올바르지 "
                          "않습니다.");
    QTest::newRow("content missing")
        << SequenceFailure::ContentMissing
        << QStringLiteral("설정파일[Sequence.lua]의 내용이 누락 되었습니다.\n프로그램을 실행 할 "
                          "수 없습니다.");
}

void TestSequenceLoader::failureTexts()
{
    QFETCH(SequenceFailure, failure);
    QFETCH(QString, text);
    QCOMPARE(sequenceFailureText(failure), text);
}

void TestSequenceLoader::rejectedFileReadsNoList_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("run-time error") << fixture("print_call.lua");
    QTest::newRow("no encoding") << fixture("no_encoding.lua");
    QTest::newRow("unknown codec") << fixture("unknown_codec.lua");
    // The other lists were read before the missing one was found: none of them comes back.
    QTest::newRow("content missing") << fixture("absent_list.lua");
    QTest::newRow("job not a table") << fixture("job_not_table.lua");
}

// Whichever step fails, no list from the file reaches the caller's tables.
void TestSequenceLoader::rejectedFileReadsNoList()
{
    QFETCH(QString, path);
    ScheduleTables tables;
    QVERIFY(loadFile(path, tables) != SequenceFailure::None);
    QVERIFY(tables.tivraSequence.isEmpty());
    QVERIFY(tables.moongateSequence.isEmpty());
    QVERIFY(tables.arbeitSequence.isEmpty());
    QVERIFY(tables.dorrikSequence.isEmpty());
}

// The sample file shipped with the program must load cleanly, and every job must lie inside the
// Velde day of 2160 seconds, which is 1440 minutes at 1.5 seconds each.
void TestSequenceLoader::sampleLoads()
{
    ScheduleTables tables;
    QCOMPARE(loadFile(QStringLiteral(SAMPLE_DIR "/Sequence.lua"), tables), SequenceFailure::None);
    QVERIFY(!tables.tivraSequence.isEmpty());
    QVERIFY(tables.moongateSequence.size() >= 8);
    QVERIFY(tables.arbeitSequence.size() >= 6);
    QCOMPARE(tables.weekdayEffectsName.size(), 7);
    QCOMPARE(tables.weekdayEffectsContent.size(), 7);
    QCOMPARE(tables.weekdayEffectsAdvance.size(), 7);
    QVERIFY(tables.dorrikSequence.size() >= 5);
    QCOMPARE(tables.moongateSequence.first(), QStringLiteral("은빛호수"));
    QCOMPARE(tables.arbeitSequence.first().start, 585); // "06:30"
    // 945 is 10:30 converted: 630 minutes × 1.5.
    QCOMPARE(tables.arbeitSequence.first().end, 945);
    for (const ArbeitEntry &job : std::as_const(tables.arbeitSequence)) {
        QVERIFY2(!job.name.isEmpty(), "every job has a name");
        QVERIFY2(job.start >= 0 && job.start < job.end && job.end < 2160,
                 qPrintable(job.name + QStringLiteral(" runs inside the Velde day")));
    }
    // No text in any string list may be blank or hold a replacement character, the mark a failed
    // decode leaves.
    const QList<QStringList> texts{tables.tivraSequence,         tables.moongateSequence,
                                   tables.weekdayEffectsName,    tables.weekdayEffectsContent,
                                   tables.weekdayEffectsAdvance, tables.dorrikSequence};
    for (const QStringList &list : texts) {
        for (const QString &text : list)
            QVERIFY2(!text.trimmed().isEmpty() && !text.contains(QChar::ReplacementCharacter),
                     qPrintable(text));
    }
}

// Covers legacy Korean text: cp949.lua holds text outside EUC-KR, and one fixture names its
// encoding by a number.
void TestSequenceLoader::koreanEncodings_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("place");
    QTest::newRow("EUC-KR") << fixture("euc_kr.lua") << QStringLiteral("풍차 앞");
    QTest::newRow("CP949 beyond EUC-KR") << fixture("cp949.lua") << QStringLiteral("똠방각하 주점");
    QTest::newRow("codec named by a number")
        << fixture("numeric_encoding.lua") << QStringLiteral("풍차 앞");
}

void TestSequenceLoader::koreanEncodings()
{
    QFETCH(QString, path);
    QFETCH(QString, place);
    ScheduleTables tables;
    QCOMPARE(loadFile(path, tables), SequenceFailure::None);
    // The fixtures share these texts and differ only in the dorrik place, so the decoded lists are
    // compared directly.
    QCOMPARE(tables.moongateSequence, QStringList({"은빛호수", "바람언덕"}));
    QCOMPARE(tables.arbeitSequence.first().name, QStringLiteral("빵집"));
    QCOMPARE(tables.weekdayEffectsAdvance.first(), QStringLiteral("달빛 정령석"));
    QCOMPARE(tables.dorrikSequence, QStringList{place});
}

void TestSequenceLoader::elementsBecomeText()
{
    ScheduleTables tables;
    // A boolean element becomes an empty text rather than being skipped, so the list keeps its
    // length.
    QCOMPARE(loadFile(fixture("element_true.lua"), tables), SequenceFailure::None);
    QCOMPARE(tables.dorrikSequence, QStringList{QString()});

    ScheduleTables numbers;
    QCOMPARE(loadFile(fixture("element_number.lua"), numbers), SequenceFailure::None);
    // Numbers become their decimal text, fractions included.
    QCOMPARE(numbers.dorrikSequence, QStringList({"5", "2.5"}));

    ScheduleTables ordered;
    QCOMPARE(loadFile(fixture("traversal.lua"), ordered), SequenceFailure::None);
    QCOMPARE(ordered.moongateSequence, QStringList({"a", "b", "c"}));
    QCOMPARE(ordered.dorrikSequence, QStringList{QStringLiteral("앞")}); // cut at the zero byte
}

void TestSequenceLoader::jobFields()
{
    ScheduleTables tables;
    // A job without e gets end 0, and loading does not require the start to come before the end.
    QCOMPARE(loadFile(fixture("job_without_end.lua"), tables), SequenceFailure::None);
    QCOMPARE(tables.arbeitSequence.size(), 1);
    QCOMPARE(tables.arbeitSequence[0].name, QStringLiteral("X"));
    QCOMPARE(tables.arbeitSequence[0].start, 810);
    QCOMPARE(tables.arbeitSequence[0].end, 0);

    ScheduleTables odd;
    QCOMPARE(loadFile(fixture("traversal.lua"), odd), SequenceFailure::None);
    QCOMPARE(odd.arbeitSequence.size(), 3);
    QCOMPARE(odd.arbeitSequence[0].name, QStringLiteral("빵집"));
    // A number as name, a numeric string as start, a fraction cut toward zero.
    QCOMPARE(odd.arbeitSequence[1].name, QStringLiteral("7"));
    QCOMPARE(odd.arbeitSequence[1].start, 900);
    QCOMPARE(odd.arbeitSequence[1].end, 1440);
    // No text for a boolean, 0 for a table, and a time far out of range pinned to the edge.
    QCOMPARE(odd.arbeitSequence[2].name, QString());
    QCOMPARE(odd.arbeitSequence[2].start, 0);
    // A number far beyond int range is clamped to the maximum rather than wrapping.
    QCOMPARE(odd.arbeitSequence[2].end, std::numeric_limits<int>::max());
}

void TestSequenceLoader::firstLineCommentIsAllowed()
{
    ScheduleTables tables;
    // A first line that starts with # is skipped, as Lua skips a script header.
    QCOMPARE(loadFile(fixture("shebang_line.lua"), tables), SequenceFailure::None);
    QCOMPARE(tables.dorrikSequence, QStringList{QStringLiteral("풍차 앞")});
}

// Bytecode compiled by the test's own Lua from a fixture that loads cleanly must still be refused.
void TestSequenceLoader::precompiledChunkIsRejected()
{
    QFile source(fixture("euc_kr.lua"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray text = source.readAll();

    ScratchState scratch;
    // Compiles the fixture text in the scratch state; lua_dump then writes the compiled function
    // into compiled.
    QCOMPARE(luaL_loadbuffer(scratch.state, text.constData(), size_t(text.size()), "chunk"), 0);
    QByteArray compiled;
    QCOMPARE(lua_dump(scratch.state, collectChunk, &compiled), 0);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The second pass checks that a # header line, skipped like a comment, does not let bytecode
    // in behind it.
    for (const QByteArray &prefix : {QByteArray(), QByteArrayLiteral("#!/usr/bin/lua\n")}) {
        const QString path = dir.filePath(QStringLiteral("Sequence.lua"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(prefix + compiled);
        file.close();
        ScheduleTables tables;
        QCOMPARE(loadFile(path, tables), SequenceFailure::FileInvalid);
    }
}

void TestSequenceLoader::oversizedOrSpecialFilesFailAtOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Sequence.lua"));

    // Valid source, but larger than any schedule: refused before it is parsed.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QFile sample(QStringLiteral(SAMPLE_DIR "/Sequence.lua"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    file.write(sample.readAll());
    // Each line is 3 + 1021 + 1 = 1025 bytes, and 9 × 1024 of them add 9,446,400 bytes after the
    // sample.
    const QByteArray comment = "-- " + QByteArray(1021, 'x') + "\n";
    for (int i = 0; i < 9 * 1024; ++i)
        file.write(comment);
    file.close();
    ScheduleTables tables;
    QCOMPARE(loadFile(path, tables), SequenceFailure::FileInvalid);
    // The valid sample part at the start is not read either.
    QVERIFY(tables.moongateSequence.isEmpty());

#ifdef Q_OS_UNIX
    // A pipe of that name would block the start for as long as nobody writes to it.
    QVERIFY(QFile::remove(path));
    // A FIFO is not a regular file and must be refused without the loader waiting on it.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QCOMPARE(loadFile(path, tables), SequenceFailure::FileInvalid);
    // A link to /dev/zero leads to a device that never ends; like the FIFO, it must be refused.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.lua"))));
    QCOMPARE(loadFile(dir.filePath(QStringLiteral("zero.lua")), tables),
             SequenceFailure::FileInvalid);
#endif
}

void TestSequenceLoader::jobElementRaisingIsReported()
{
    ScratchState scratch;
    lua_State *state = scratch.state;
    // The stack ends up as one global arbeitSequence whose job at index 1 has a metatable with a
    // raising __index.
    lua_newtable(state); // arbeitSequence
    lua_newtable(state); // its only job, whose every field lookup raises
    lua_newtable(state);
    lua_pushcfunction(state, raiseError);
    lua_setfield(state, -2, "__index");
    lua_setmetatable(state, -2);
    lua_rawseti(state, -2, 1);
    lua_setglobal(state, "arbeitSequence");

    QList<ArbeitEntry> jobs;
    // A raising field lookup makes the reader return false instead of letting the error escape to
    // the caller.
    QVERIFY(!readArbeitList(state, TextDecoder("UTF-8"), jobs));
    QCOMPARE(lua_gettop(state), 0); // nothing left behind for the next reader
}

void TestSequenceLoader::jobFieldsGoThroughMetamethods()
{
    ScratchState scratch;
    lua_State *state = scratch.state;
    // The job table is empty; its fields can come only through the metatable set below.
    QVERIFY(luaL_dostring(state,
                          "arbeitSequence = { {} }  defaults = { n = 'Y', s = 12, e = 34 }") == 0);
    lua_getglobal(state, "arbeitSequence");
    lua_rawgeti(state, -1, 1);
    lua_newtable(state);
    lua_getglobal(state, "defaults");
    lua_setfield(state, -2, "__index");
    lua_setmetatable(state, -2);
    // Clears the stack so the reader starts from an empty one.
    lua_settop(state, 0);

    QList<ArbeitEntry> jobs;
    // Field reads on a job go through __index, so n, s and e inherited from defaults count as the
    // job's own.
    QVERIFY(readArbeitList(state, TextDecoder("UTF-8"), jobs));
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].name, QStringLiteral("Y"));
    QCOMPARE(jobs[0].start, 12);
    QCOMPARE(jobs[0].end, 34);
}

void TestSequenceLoader::listsAreReadRaw()
{
    ScratchState scratch;
    lua_State *state = scratch.state;
    // The globals table itself offers a list through __index; a raw read must not see it.
    QVERIFY(luaL_dostring(state, "hidden = { moongateSequence = { 'x' } }") == 0);
    // LUA_GLOBALSINDEX is the pseudo-index of the globals table in the Lua C API, so the metatable
    // goes on the globals table itself.
    lua_pushvalue(state, LUA_GLOBALSINDEX);
    lua_newtable(state);
    lua_getglobal(state, "hidden");
    lua_setfield(state, -2, "__index");
    lua_setmetatable(state, -2);
    lua_settop(state, 0);

    QStringList list;
    // The reader returns true with an empty list here, because a raw read finds no
    // moongateSequence at all.
    QVERIFY(readStringList(state, "moongateSequence", TextDecoder("UTF-8"), list));
    QVERIFY(list.isEmpty());
}

QTEST_GUILESS_MAIN(TestSequenceLoader)
#include "tst_sequenceloader.moc"
