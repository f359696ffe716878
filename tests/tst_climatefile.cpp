/*
 * Checks that parseClimates and readClimateFile turn weathercommon.xml text into one climate per
 * region, and that each rejected value becomes an issue with its line and column. A table of XML
 * snippets gives, for one region, the description the parse must give and every issue it must
 * report. Regions and fields the file does not set keep the built-in climate, which
 * describe(builtInClimate(n)) gives. Other cases check the position of a fatal XML error, that the
 * sample file matches the built-ins and logs nothing, and the log lines written when a file on
 * disk is broken, out of range or too large.
 */
#include "data/climatefile.h"
#include "support/climatetext.h"
#include "support/logcapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Every issue of a parse, the error first, one per line.
QString issues(const ClimateParse &parse)
{
    // The fatal error, if any, comes before the fallbacks, so each expected string lists it first
    // with an "error " prefix; an empty result means a clean parse.
    QStringList lines;
    if (parse.error)
        lines.append(QStringLiteral("error ") + parse.error->toString());
    for (const ClimateIssue &fallback : parse.fallbacks)
        lines.append(fallback.toString());
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// weathercommon.xml: the climates it gives, every fallback with its place, and the log.
class ClimateFileTest : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void parses_data();
    void parses();
    void pointsAtTheFirstError_data();
    void pointsAtTheFirstError();
    void shippedFileIsCleanAndQuiet();
    void logsWhyItFellBack_data();
    void logsWhyItFellBack();
};

void ClimateFileTest::parses_data()
{
    // Each row gives raw file bytes, the 1-based region to inspect, its expected describe() text
    // and the expected issues joined by newlines.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("region");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("issues");

    // Built-in descriptions for regions 1 and 3, for rows where the file must leave that region as
    // it was.
    const QString d1 = describe(builtInClimate(1));
    const QString d3 = describe(builtInClimate(3));

    QTest::newRow("one region set")
        << QByteArray("<?xml version='1.0'?><weathercommon version='1'><region id='3'>"
                      "<clear weight='10' run='2'/><cloudy weight='20' run='3'/>"
                      "<rain weight='30' run='4' minLevel='5' maxLevel='6'/>"
                      "<thunder weight='40' run='5' minLevel='7' maxLevel='19'/>"
                      "</region></weathercommon>")
        << 3 << "weights 10/20/30/40 runs 2/3/4/5 rain 5-6 thunder 7-19" << QString();
    // Setting region 3 must not change region 1, which still matches the built-in.
    QTest::newRow("other regions untouched")
        << QByteArray("<weathercommon><region id='3'><clear weight='10'/></region>"
                      "</weathercommon>")
        << 1 << d1 << QString();
    // Spaces around the region id and the numbers are trimmed. Only clear's weight and run change:
    // region 3's built-in 40/30/22/8 and 8/5/4/2 become 10/30/22/8 and 2/5/4/2.
    QTest::newRow("whitespace around numbers")
        << QByteArray("<weathercommon><region id=' 3 '><clear weight=' 10 ' run='2 '/>"
                      "</region></weathercommon>")
        << 3 << "weights 10/30/22/8 runs 2/5/4/2 rain 2-10 thunder 7-14" << QString();
    // Each bad attribute is dropped on its own, and the valid ones next to it still apply:
    // thunder's 1000 and 24 sit on the upper bounds and are used. When one side of a level pair is
    // rejected, the built-in range stays and no "needs both" issue is added. The column is where
    // the element's tag ends: the two opening tags take 30 characters and the <clear .../> tag 29,
    // which gives column 59.
    QTest::newRow("out of range fields fall back one by one")
        << QByteArray("<weathercommon><region id='3'>"
                      "<clear weight='-1' run='25'/><cloudy weight='1001' run='0'/>"
                      "<rain weight='abc' run='3.5' minLevel='4' maxLevel='20'/>"
                      "<thunder weight='1000' run='24' minLevel='-1' maxLevel='5'/>"
                      "</region></weathercommon>")
        << 3 << "weights 40/30/22/1000 runs 8/5/4/24 rain 2-10 thunder 7-14"
        << QString(
               "line 1, column 59: region 3: weight '-1' of <clear> is not a whole number 0..1000; "
               "ignored\nline 1, column 59: region 3: run '25' of <clear> is not a whole number "
               "1..24; ignored\nline 1, column 90: region 3: weight '1001' of <cloudy> is not a "
               "whole number 0..1000; ignored\nline 1, column 90: region 3: run '0' of <cloudy> is "
               "not a whole number 1..24; ignored\nline 1, column 147: region 3: weight 'abc' of "
               "<rain> is not a whole number 0..1000; ignored\nline 1, column 147: region 3: run "
               "'3.5' of <rain> is not a whole number 1..24; ignored\nline 1, column 147: region "
               "3: maxLevel '20' of <rain> is not a whole number 0..19; ignored\nline 1, column "
               "207: region 3: minLevel '-1' of <thunder> is not a whole number 0..19; ignored");
    // A crossed pair drops both levels, so rain keeps 2-10, while an equal pair such as thunder's
    // 0-0 is accepted.
    QTest::newRow("crossed level range")
        << QByteArray("<weathercommon><region id='3'>"
                      "<rain minLevel='9' maxLevel='3'/><thunder minLevel='0' maxLevel='0'/>"
                      "</region></weathercommon>")
        << 3 << "weights 40/30/22/8 runs 8/5/4/2 rain 2-10 thunder 0-0"
        << QString("line 1, column 63: region 3: minLevel 9 of <rain> is above maxLevel 3; both "
                   "ignored");
    // A lone minLevel is ignored, so region 3 stays exactly built-in.
    QTest::newRow("half a level range")
        << QByteArray("<weathercommon><region id='3'><rain minLevel='0'/></region>"
                      "</weathercommon>")
        << 3 << d3
        << QString("line 1, column 50: region 3: <rain> needs both minLevel and maxLevel; ignored");
    // Zero weights each pass the 0..1000 check, but together they bring back the built-in weights,
    // while clear's run of 2 is kept. The issue sits at column 125, the end of </region>, once all
    // four elements have been seen.
    QTest::newRow("all weights zero")
        << QByteArray("<weathercommon><region id='3'><clear weight='0' run='2'/>"
                      "<cloudy weight='0'/><rain weight='0'/><thunder weight='0'/>"
                      "</region></weathercommon>")
        << 3 << "weights 40/30/22/8 runs 2/5/4/2 rain 2-10 thunder 7-14"
        << QString(
               "line 1, column 125: region 3: every weight is 0; the built-in weights are used");
    // The second <region id='3'> is reported at its own tag and its clear weight of 2 is not
    // applied.
    QTest::newRow("first entry of a region wins")
        << QByteArray("<weathercommon><region id='3'><clear weight='1'/></region>"
                      "<region id='3'><clear weight='2'/></region></weathercommon>")
        << 3 << "weights 1/30/22/8 runs 8/5/4/2 rain 2-10 thunder 7-14"
        << QString("line 1, column 73: region 3: a second <region> of this id is ignored");
    // The ids 0, 13, a non-number and a missing id each give an issue and their contents are
    // skipped. The valid region 1 still applies its clear weight of 5.
    QTest::newRow("bad region ids ignored")
        << QByteArray("<weathercommon><region id='0'><clear weight='1'/></region>"
                      "<region id='13'><clear weight='1'/></region>"
                      "<region id='x'><clear weight='1'/></region>"
                      "<region><clear weight='1'/></region>"
                      "<region id='1'><clear weight='5'/></region></weathercommon>")
        << 1 << "weights 5/35/20/5 runs 8/6/4/2 rain 1-6 thunder 4-9"
        << QString("line 1, column 30: id '0' of <region> is not a whole number 1..12; "
                   "ignored\nline 1, column 74: id '13' of <region> is not a whole number 1..12; "
                   "ignored\nline 1, column 117: id 'x' of <region> is not a whole number 1..12; "
                   "ignored\nline 1, column 153: a <region> without an id is ignored");
    // The <region> nested inside the unknown <note> is skipped with it, so weight 9 never applies.
    // Unknown attributes and the unknown <fog> element give no issue.
    QTest::newRow("unknown elements skipped with their content")
        << QByteArray("<weathercommon><note><region id='1'><clear weight='9'/></region></note>"
                      "<region id='1' extra='y'><fog weight='1'/><clear weight='6' colour='red'/>"
                      "</region></weathercommon>")
        << 1 << "weights 6/35/20/5 runs 8/6/4/2 rain 1-6 thunder 4-9" << QString();
    // A wrong root is fatal, and nothing inside it is applied.
    QTest::newRow("wrong root")
        << QByteArray("<climates><region id='1'><clear weight='5'/></region></climates>") << 1 << d1
        << QString("error line 1, column 10: the root element is <climates>, not <weathercommon>");
    // A file cut off part-way keeps every region read before the error.
    QTest::newRow("cut off after the first region")
        << QByteArray("<weathercommon><region id='1'><clear weight='5'/></region>"
                      "<region id='3'><clear weight='7'/><cloudy wei")
        << 1 << "weights 5/35/20/5 runs 8/6/4/2 rain 1-6 thunder 4-9"
        << QString("error line 1, column 103: Premature end of document");
    // The same truncated file also keeps clear's weight of 7 from the unfinished region 3.
    QTest::newRow("cut off region keeps what it read")
        << QByteArray("<weathercommon><region id='1'><clear weight='5'/></region>"
                      "<region id='3'><clear weight='7'/><cloudy wei")
        << 3 << "weights 7/30/22/8 runs 8/5/4/2 rain 2-10 thunder 7-14"
        << QString("error line 1, column 103: Premature end of document");
    // The length given excludes only the terminating NUL of the literal, so the leading NUL byte
    // stays part of the file.
    static const char garbage[] = "\x00\xff\xfe<\x01region id='1'>";
    QTest::newRow("binary garbage")
        << QByteArray(garbage, sizeof garbage - 1) << 1 << d1
        << QString("error line 1, column 1: Encountered incorrectly encoded content");
    QTest::newRow("undefined entity")
        << QByteArray("<weathercommon><region id='1'><clear weight='&boom;'/></region>"
                      "</weathercommon>")
        << 1 << d1 << QString("error line 1, column 51: Entity 'boom' not declared");
    // A file of only whitespace is a fatal error, and region 3 keeps its built-in climate.
    QTest::newRow("empty file") << QByteArray(" ") << 3 << d3
                                << QString("error line 1, column 1: Premature end of document");
}

void ClimateFileTest::parses()
{
    QFETCH(QByteArray, file);
    QFETCH(int, region);
    QFETCH(QString, expected);
    QFETCH(QString, issues);
    const ClimateParse parse = parseClimates(file);
    // Regions are numbered from 1 and climates is indexed from 0, so region 3 is climates[2].
    QCOMPARE(describe(parse.climates[size_t(region - 1)]), expected);
    // The :: prefix reaches the helper function, which the local QString called issues hides.
    QCOMPARE(::issues(parse), issues);
    // isClean must be true exactly when there is neither an error nor a fallback.
    QCOMPARE(parse.isClean(), issues.isEmpty());
}

// Where a player's editor would find what broke the file.
void ClimateFileTest::pointsAtTheFirstError_data()
{
    // Expected 1-based line and column of the fatal error, as a text editor shows them.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    QTest::newRow("unclosed tag, found on line 4")
        << QByteArray("<weathercommon>\n<region id='1'>\n  <clear weight='5'\n</region>\n") << 4
        << 1;
    QTest::newRow("mismatched end tag")
        << QByteArray("<weathercommon>\n  <region id='2'></regoin>\n</weathercommon>") << 2 << 26;
    QTest::newRow("unquoted attribute")
        << QByteArray("<weathercommon>\n<region id='1'>\n<clear weight=5/>") << 3 << 15;
}

void ClimateFileTest::pointsAtTheFirstError()
{
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(int, column);
    const ClimateParse parse = parseClimates(file);
    // Only the error is checked here; the climates are not.
    QVERIFY(parse.error);
    QCOMPARE(parse.error->line, line);
    QCOMPARE(parse.error->column, column);
    QVERIFY(!parse.error->reason.isEmpty());
}

void ClimateFileTest::shippedFileIsCleanAndQuiet()
{
    LogCapture log;
    // SAMPLE_DIR is a string macro joined to the file name at compile time.
    const ClimateParse parse = readClimateFile(QStringLiteral(SAMPLE_DIR "/weathercommon.xml"));
    // On failure the issues are printed, so the message shows what was not clean.
    QVERIFY2(parse.isClean(), qPrintable(issues(parse)));
    for (int region = 1; region <= kWeatherRegionCount; ++region) {
        QCOMPARE(describe(parse.climates[size_t(region - 1)]), describe(builtInClimate(region)));
    }
    // LogCapture collects log lines while it lives, so reading the sample file must log nothing at
    // all.
    QCOMPARE(log.lines, QStringList());
}

void ClimateFileTest::logsWhyItFellBack_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    // A broken file is logged with its path, the position of the error, and a note that only the
    // part before it is used.
    QTest::newRow("broken") << QByteArray("<weathercommon>\n<region id='1'>\n<clear weight='5'")
                            << QString("orvane.weather: FILE is broken at line 3, column 17: "
                                       "Premature end of document; only what comes before is used");
    QTest::newRow("field out of range")
        << QByteArray("<weathercommon>\n<region id='4'>\n  <rain weight='-1'/>\n</region>\n"
                      "</weathercommon>\n")
        << QString("orvane.weather: FILE: line 3, column 21: region 4: weight '-1' of <rain> is "
                   "not a whole number 0..1000; ignored");
    // The content is kMaxClimateFileBytes of spaces plus both tags, so it is over the bound. Only
    // the beginning is read, the closing tag is never reached, and two lines are logged.
    QTest::newRow("larger than the bound")
        << QByteArray("<weathercommon>") + QByteArray(kMaxClimateFileBytes, ' ') +
               QByteArray("</weathercommon>")
        << QString("orvane.weather: FILE is larger than 262144 bytes; only its beginning is read\n"
                   "orvane.weather: FILE is broken at line 1, column 262144: Premature end of "
                   "document; only what comes before is used");
}

void ClimateFileTest::logsWhyItFellBack()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    // The file is written to a fresh temporary directory so each row reads only its own content.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("weathercommon.xml"));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    // The capture starts after the file is written, so only lines logged by readClimateFile are
    // collected.
    LogCapture log;
    readClimateFile(fileName);
    // The temporary path differs on each run, so it is replaced by FILE before comparing.
    QCOMPARE(log.lines.join(QLatin1Char('\n')).replace(fileName, QStringLiteral("FILE")), expected);
}

QTEST_GUILESS_MAIN(ClimateFileTest)
#include "tst_climatefile.moc"
