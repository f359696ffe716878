#include "data/sequenceloader.h"
#include "data/textdecoding.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <lua.hpp>

#include <limits>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

Q_DECLARE_METATYPE(SequenceFailure)

namespace
{

QString fixture(const char *name)
{
    return QStringLiteral(TEST_FIXTURES "/sequence/") + QLatin1String(name);
}

int raiseError(lua_State *state)
{
    return luaL_error(state, "refused");
}

int collectChunk(lua_State *, const void *bytes, size_t size, void *out)
{
    static_cast<QByteArray *>(out)->append(static_cast<const char *>(bytes), qsizetype(size));
    return 0;
}

// A hand-built state for what no data file can express: metatables need a library to be set.
struct ScratchState {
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

void TestSequenceLoader::failures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<SequenceFailure>("expected");

    const auto invalid = SequenceFailure::FileInvalid;
    QTest::newRow("missing file") << fixture("does_not_exist.lua") << invalid;
    QTest::newRow("directory") << fixture("") << invalid;
    QTest::newRow("syntax error") << fixture("syntax_error.lua") << invalid;
    QTest::newRow("library call") << fixture("print_call.lua") << invalid;
    QTest::newRow("endless loop") << fixture("endless_loop.lua") << invalid;
    QTest::newRow("endless allocation") << fixture("endless_allocation.lua") << invalid;
    QTest::newRow("endless recursion") << fixture("endless_recursion.lua") << invalid;
    QTest::newRow("job not a table") << fixture("job_not_table.lua") << invalid;
    QTest::newRow("one string named a hundred times")
        << fixture("aliased_huge_list.lua") << invalid;

    QTest::newRow("no encoding") << fixture("no_encoding.lua") << SequenceFailure::NoEncoding;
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
    QCOMPARE(loadSequenceFile(path, tables), expected);
}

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
}

void TestSequenceLoader::rejectedFileReadsNoList()
{
    QFETCH(QString, path);
    ScheduleTables tables;
    QVERIFY(loadSequenceFile(path, tables) != SequenceFailure::None);
    QVERIFY(tables.tivraSequence.isEmpty());
    QVERIFY(tables.moongateSequence.isEmpty());
    QVERIFY(tables.arbeitSequence.isEmpty());
    QVERIFY(tables.dorrikSequence.isEmpty());
}

void TestSequenceLoader::sampleLoads()
{
    ScheduleTables tables;
    QCOMPARE(loadSequenceFile(QStringLiteral(SAMPLE_DIR "/Sequence.lua"), tables),
             SequenceFailure::None);
    QVERIFY(!tables.tivraSequence.isEmpty());
    QVERIFY(tables.moongateSequence.size() >= 8);
    QVERIFY(tables.arbeitSequence.size() >= 6);
    QCOMPARE(tables.weekdayEffectsName.size(), 7);
    QCOMPARE(tables.weekdayEffectsContent.size(), 7);
    QCOMPARE(tables.weekdayEffectsAdvance.size(), 7);
    QVERIFY(tables.dorrikSequence.size() >= 5);
    QCOMPARE(tables.moongateSequence.first(), QStringLiteral("은빛호수"));
    for (const ArbeitEntry &job : std::as_const(tables.arbeitSequence)) {
        QVERIFY2(!job.name.isEmpty(), "every job has a name");
        QVERIFY2(job.start >= 0 && job.start < job.end && job.end < 2160,
                 qPrintable(job.name + QStringLiteral(" runs inside the Velde day")));
    }
    const QList<QStringList> texts{tables.tivraSequence,         tables.moongateSequence,
                                   tables.weekdayEffectsName,    tables.weekdayEffectsContent,
                                   tables.weekdayEffectsAdvance, tables.dorrikSequence};
    for (const QStringList &list : texts) {
        for (const QString &text : list)
            QVERIFY2(!text.trimmed().isEmpty() && !text.contains(QChar::ReplacementCharacter),
                     qPrintable(text));
    }
}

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
    QCOMPARE(loadSequenceFile(path, tables), SequenceFailure::None);
    QCOMPARE(tables.moongateSequence, QStringList({"은빛호수", "바람언덕"}));
    QCOMPARE(tables.arbeitSequence.first().name, QStringLiteral("빵집"));
    QCOMPARE(tables.weekdayEffectsAdvance.first(), QStringLiteral("달빛 정령석"));
    QCOMPARE(tables.dorrikSequence, QStringList{place});
}

void TestSequenceLoader::elementsBecomeText()
{
    ScheduleTables tables;
    QCOMPARE(loadSequenceFile(fixture("element_true.lua"), tables), SequenceFailure::None);
    QCOMPARE(tables.dorrikSequence, QStringList{QString()});

    ScheduleTables numbers;
    QCOMPARE(loadSequenceFile(fixture("element_number.lua"), numbers), SequenceFailure::None);
    QCOMPARE(numbers.dorrikSequence, QStringList({"5", "2.5"}));

    ScheduleTables ordered;
    QCOMPARE(loadSequenceFile(fixture("traversal.lua"), ordered), SequenceFailure::None);
    QCOMPARE(ordered.moongateSequence, QStringList({"a", "b", "c"}));
    QCOMPARE(ordered.dorrikSequence, QStringList{QStringLiteral("앞")}); // cut at the zero byte
}

void TestSequenceLoader::jobFields()
{
    ScheduleTables tables;
    QCOMPARE(loadSequenceFile(fixture("job_without_end.lua"), tables), SequenceFailure::None);
    QCOMPARE(tables.arbeitSequence.size(), 1);
    QCOMPARE(tables.arbeitSequence[0].name, QStringLiteral("X"));
    QCOMPARE(tables.arbeitSequence[0].start, 810);
    QCOMPARE(tables.arbeitSequence[0].end, 0);

    ScheduleTables odd;
    QCOMPARE(loadSequenceFile(fixture("traversal.lua"), odd), SequenceFailure::None);
    QCOMPARE(odd.arbeitSequence.size(), 3);
    QCOMPARE(odd.arbeitSequence[0].name, QStringLiteral("빵집"));
    // A number as name, a numeric string as start, a fraction cut toward zero.
    QCOMPARE(odd.arbeitSequence[1].name, QStringLiteral("7"));
    QCOMPARE(odd.arbeitSequence[1].start, 900);
    QCOMPARE(odd.arbeitSequence[1].end, 1440);
    // No text for a boolean, 0 for a table, and a time far out of range pinned to the edge.
    QCOMPARE(odd.arbeitSequence[2].name, QString());
    QCOMPARE(odd.arbeitSequence[2].start, 0);
    QCOMPARE(odd.arbeitSequence[2].end, std::numeric_limits<int>::max());
}

void TestSequenceLoader::firstLineCommentIsAllowed()
{
    ScheduleTables tables;
    QCOMPARE(loadSequenceFile(fixture("shebang_line.lua"), tables), SequenceFailure::None);
    QCOMPARE(tables.dorrikSequence, QStringList{QStringLiteral("풍차 앞")});
}

void TestSequenceLoader::precompiledChunkIsRejected()
{
    QFile source(fixture("euc_kr.lua"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray text = source.readAll();

    ScratchState scratch;
    QCOMPARE(luaL_loadbuffer(scratch.state, text.constData(), size_t(text.size()), "chunk"), 0);
    QByteArray compiled;
    QCOMPARE(lua_dump(scratch.state, collectChunk, &compiled), 0);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QByteArray &prefix : {QByteArray(), QByteArrayLiteral("#!/usr/bin/lua\n")}) {
        const QString path = dir.filePath(QStringLiteral("Sequence.lua"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(prefix + compiled);
        file.close();
        ScheduleTables tables;
        QCOMPARE(loadSequenceFile(path, tables), SequenceFailure::FileInvalid);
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
    const QByteArray comment = "-- " + QByteArray(1021, 'x') + "\n";
    for (int i = 0; i < 9 * 1024; ++i)
        file.write(comment);
    file.close();
    ScheduleTables tables;
    QCOMPARE(loadSequenceFile(path, tables), SequenceFailure::FileInvalid);
    QVERIFY(tables.moongateSequence.isEmpty());

#ifdef Q_OS_UNIX
    // A pipe of that name would block the start for as long as nobody writes to it.
    QVERIFY(QFile::remove(path));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QCOMPARE(loadSequenceFile(path, tables), SequenceFailure::FileInvalid);
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.lua"))));
    QCOMPARE(loadSequenceFile(dir.filePath(QStringLiteral("zero.lua")), tables),
             SequenceFailure::FileInvalid);
#endif
}

void TestSequenceLoader::jobElementRaisingIsReported()
{
    ScratchState scratch;
    lua_State *state = scratch.state;
    lua_newtable(state); // arbeitSequence
    lua_newtable(state); // its only job, whose every field lookup raises
    lua_newtable(state);
    lua_pushcfunction(state, raiseError);
    lua_setfield(state, -2, "__index");
    lua_setmetatable(state, -2);
    lua_rawseti(state, -2, 1);
    lua_setglobal(state, "arbeitSequence");

    QList<ArbeitEntry> jobs;
    QVERIFY(!readArbeitList(state, TextDecoder("UTF-8"), jobs));
    QCOMPARE(lua_gettop(state), 0); // nothing left behind for the next reader
}

void TestSequenceLoader::jobFieldsGoThroughMetamethods()
{
    ScratchState scratch;
    lua_State *state = scratch.state;
    QVERIFY(luaL_dostring(state,
                          "arbeitSequence = { {} }  defaults = { n = 'Y', s = 12, e = 34 }") == 0);
    lua_getglobal(state, "arbeitSequence");
    lua_rawgeti(state, -1, 1);
    lua_newtable(state);
    lua_getglobal(state, "defaults");
    lua_setfield(state, -2, "__index");
    lua_setmetatable(state, -2);
    lua_settop(state, 0);

    QList<ArbeitEntry> jobs;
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
    lua_pushvalue(state, LUA_GLOBALSINDEX);
    lua_newtable(state);
    lua_getglobal(state, "hidden");
    lua_setfield(state, -2, "__index");
    lua_setmetatable(state, -2);
    lua_settop(state, 0);

    QStringList list;
    QVERIFY(readStringList(state, "moongateSequence", TextDecoder("UTF-8"), list));
    QVERIFY(list.isEmpty());
}

QTEST_GUILESS_MAIN(TestSequenceLoader)
#include "tst_sequenceloader.moc"
