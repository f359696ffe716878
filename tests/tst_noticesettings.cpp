/*
 * Tests that notice choices written through a SettingsStore read back unchanged, that writing them
 * leaves the keys of the "global" group untouched, and that each missing, broken or out-of-range
 * value falls back to its own default while the valid keys beside it are still read. Before each
 * test, init gives a fresh temporary folder, and writeIni puts OrvaneTimer.ini inside it. Every
 * check reads the file through readNoticeChoices on a new SettingsStore and compares the result
 * with a default-built NoticeChoices or with fields of one.
 */
#include "data/noticesettings.h"
#include "data/settingsstore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace
{
using Expect = std::function<bool(const NoticeChoices &)>;
}
// QFETCH can only take a column whose type is a registered metatype, so the predicate type must be
// declared before brokenValuesFallBack_data can use it.
Q_DECLARE_METATYPE(Expect)

// The notice choices in OrvaneTimer.ini: a group of their own, defaults for anything missing or
// broken, the four keys of "global" never touched.
class TestNoticeSettings : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void roundTrip();
    void leavesTheGlobalKeysAlone();
    void brokenValuesFallBack_data();
    void brokenValuesFallBack();
    void unreadableFileGivesDefaults();

  private:
    // Returns the path even when the file cannot be opened, so a failed write shows up as a failed
    // comparison later.
    QString writeIni(const QByteArray &content);
    std::unique_ptr<QTemporaryDir> dir;
};

void TestNoticeSettings::init()
{
    // Replacing the pointer destroys the previous folder, so no file from one test or data row is
    // seen by the next.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

QString TestNoticeSettings::writeIni(const QByteArray &content)
{
    const QString path = dir->filePath(QStringLiteral("OrvaneTimer.ini"));
    QFile file(path);
    // Truncate makes the file hold exactly the given content; an empty array leaves an empty file.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
    return path;
}

void TestNoticeSettings::roundTrip()
{
    // Values sit on the range edges the fallback rows probe: volumes 0 and 100, leads 0 and 30,
    // weather lead 60. A lead that is off keeps its minutes too.
    NoticeChoices choices;
    choices.chime = true;
    choices.chimeVolume = 0;
    choices.voice = true;
    choices.voiceVolume = 100;
    choices.jobLead = {true, 30};
    choices.gateOpen = {false, 7};
    choices.gateClose = {true, 0};
    choices.dorrikMove = {true, 12};
    choices.weatherRegions = {1, 3, 12};
    choices.weatherThunder = true;
    choices.weatherClear = true;
    choices.weatherLeadMinutes = 60;
    const QString path = writeIni(QByteArray());
    {
        // The store is closed at the end of this block, before the same path is opened again for
        // reading.
        SettingsStore settings(path);
        writeNoticeChoices(settings, choices);
    }
    // The comparison uses NoticeChoices' operator==, so every field, the region list included,
    // must survive the round trip.
    QCOMPARE(readNoticeChoices(SettingsStore(path)), choices);
    // A missing group is the defaults: everything off.
    QCOMPARE(readNoticeChoices(SettingsStore(writeIni("[global]\narbeit=1\n"))), NoticeChoices());
}

void TestNoticeSettings::leavesTheGlobalKeysAlone()
{
    // Four keys with values that differ from any notice key, so a rewrite or an added key would
    // show up.
    const QByteArray global = "[global]\narbeit=3\nweather=7\nweatherAlign=0\nweatherShow=false\n";
    const QString path = writeIni(global);
    {
        SettingsStore settings(path);
        NoticeChoices choices;
        choices.voice = true;
        writeNoticeChoices(settings, choices);
    }
    // Plain QSettings reads the file as it is on disk, without going through SettingsStore.
    QSettings again(path, QSettings::IniFormat);
    again.beginGroup(QStringLiteral("global"));
    // Exactly four keys means the notice choices went to a group of their own and nothing was
    // added to "global".
    QCOMPARE(again.childKeys().size(), 4);
    QCOMPARE(again.value(QStringLiteral("arbeit")).toInt(), 3);
    QCOMPARE(again.value(QStringLiteral("weather")).toInt(), 7);
    QCOMPARE(again.value(QStringLiteral("weatherAlign")).toInt(), 0);
    QCOMPARE(again.value(QStringLiteral("weatherShow")).toBool(), false);
}

void TestNoticeSettings::brokenValuesFallBack_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<Expect>("expect");
    // A default-built value captured by the predicates. Each row checks only the fields it breaks,
    // plus a valid neighbour where there is one.
    const NoticeChoices d;
    auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

    // "maybe" is not accepted as a flag, so chime keeps its default, off, while voice=1 on the
    // next line is still read.
    row("flag that is no flag") << QByteArray("chime=maybe\nvoice=1\n")
                                << Expect(
                                       [](const NoticeChoices &c) { return !c.chime && c.voice; });
    // Only 0 and 1 count as flags here: 2 and -1 leave their flags off, while weatherRain=1 is
    // still taken.
    row("flag out of range") << QByteArray("chime=2\nvoice=-1\nweatherRain=1\n")
                             << Expect([](const NoticeChoices &c) {
                                    return !c.chime && !c.voice && c.weatherRain;
                                });
    // 250 lies outside the 0 to 100 range used in roundTrip, so only the volume falls back; the
    // chime flag is still read as on.
    row("volume above the range") << QByteArray("chime=1\nchimeVolume=250\n")
                                  << Expect([d](const NoticeChoices &c) {
                                         return c.chime && c.chimeVolume == d.chimeVolume;
                                     });
    row("volume below the range") << QByteArray("voiceVolume=-1\n")
                                  << Expect([d](const NoticeChoices &c) {
                                         return c.voiceVolume == d.voiceVolume;
                                     });
    // 31 is one past the 30-minute ceiling reached in roundTrip, so the default minutes stay while
    // the flag is taken.
    row("lead past 30 minutes") << QByteArray("jobLead=1\njobLeadMinutes=31\n")
                                << Expect([d](const NoticeChoices &c) {
                                       return c.jobLead.on &&
                                              c.jobLead.minutes == d.jobLead.minutes;
                                   });
    row("lead that is no number") << QByteArray("dorrikLead=1\ndorrikLeadMinutes=ten\n")
                                  << Expect([d](const NoticeChoices &c) {
                                         return c.dorrikMove.on &&
                                                c.dorrikMove.minutes == d.dorrikMove.minutes;
                                     });
    // A number too large for an int must fall back, not wrap around into a value that looks valid.
    row("lead of a huge number") << QByteArray("gateOpenLeadMinutes=99999999999999\n")
                                 << Expect([d](const NoticeChoices &c) {
                                        return c.gateOpen.minutes == d.gateOpen.minutes;
                                    });
    // Keys come in any order and 0 marks an unchosen region; the result is the chosen numbers in
    // ascending order.
    row("regions") << QByteArray("weatherRegion12=1\nweatherRegion3=1\nweatherRegion5=0\n")
                   << Expect([](const NoticeChoices &c) {
                          return c.weatherRegions == QList<int>{3, 12};
                      });
    // "yes" and 7 are not flags, and region 13 lies past the twelve regions, so no region is
    // chosen.
    row("region flag out of range, region past the twelve")
        << QByteArray("weatherRegion3=yes\nweatherRegion4=7\nweatherRegion13=1\n")
        << Expect([](const NoticeChoices &c) { return c.weatherRegions.isEmpty(); });
    row("weather lead past an hour")
        << QByteArray("weatherLeadMinutes=61\n") << Expect([d](const NoticeChoices &c) {
               return c.weatherLeadMinutes == d.weatherLeadMinutes;
           });
    // An empty value counts as missing, so the whole result equals the defaults.
    row("empty values") << QByteArray("chime=\nchimeVolume=\nweatherRegion1=\n")
                        << Expect([d](const NoticeChoices &c) { return c == d; });
}

void TestNoticeSettings::brokenValuesFallBack()
{
    QFETCH(QByteArray, lines);
    QFETCH(Expect, expect);
    // The group header is put in front of each row's lines, so every key lands in the notices
    // group.
    QVERIFY(expect(readNoticeChoices(SettingsStore(writeIni("[notices]\n" + lines)))));
}

void TestNoticeSettings::unreadableFileGivesDefaults()
{
    // An unclosed group header followed by control bytes and a 0xff byte.
    const QString path = writeIni("[notices]\nchime=true\n[broken\n\x01\x02\xff");
    QSettings plain(path, QSettings::IniFormat);
    // allKeys makes QSettings read the file, so status() reports whether the format itself is
    // rejected.
    plain.allKeys();
    if (plain.status() == QSettings::NoError)
        QSKIP("the toolkit reads this file without complaint");
    // A file that QSettings cannot parse gives the defaults, even though it contains chime=true.
    QCOMPARE(readNoticeChoices(SettingsStore(path)), NoticeChoices());
}

QTEST_GUILESS_MAIN(TestNoticeSettings)
#include "tst_noticesettings.moc"
