/*
 * Checks parseCommandLine, which maps an argument list to one CommandLineAction and, on refusal, a
 * message in Korean, together with the texts the program prints. Each row passes its arguments
 * through args(), which puts the program name in front as argv[0]. Options the toolkit itself
 * handles are accepted next to the program's own. The help text is checked against the parser both
 * ways and against an 80-column width. escapedForTerminal must turn control characters into
 * visible \xNN text.
 */
#include "app/commandline.h"

#include <QRegularExpression>
#include <QTest>

namespace
{

// parseCommandLine treats the first element as the program name, so every test list gets one in
// front.
QStringList args(const QStringList &rest)
{
    return QStringList{QStringLiteral("OrvaneTimer")} + rest;
}

} // namespace

// The command line's options: what each asks for, what is refused and why, and what --help and
// --version say. Running the agenda is tst_agendacommand's.
class CommandLineTest : public QObject
{
    Q_OBJECT

  private slots:
    void recognisesItsOwnOptions_data();
    void recognisesItsOwnOptions();
    void refusals_data();
    void refusals();
    void refusalShowsTheUsage();
    void help();
    void version();
    void escapedForTerminal_data();
    void escapedForTerminal();
};

void CommandLineTest::recognisesItsOwnOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    // The actions are compared as ints so that QCOMPARE can print them.
    const int timer = int(CommandLineAction::StartTimer);
    const int refuse = int(CommandLineAction::Refuse);
    QTest::newRow("no arguments start the timer") << QStringList{} << timer;
    // Toolkit options and their values are skipped, not refused, and still start the timer.
    QTest::newRow("the toolkit's own options too")
        << QStringList{"-platform", "offscreen", "-style", "fusion", "-reverse"} << timer;
    QTest::newRow("toolkit options with = and two dashes")
        << QStringList{"-style=fusion", "--platform", "offscreen"} << timer;
    // A session restart option and its id are also accepted and start the timer.
    QTest::newRow("a session manager's restart") << QStringList{"-session", "1a2b3c"} << timer;
    QTest::newRow("--agenda") << QStringList{"--agenda"} << int(CommandLineAction::Agenda);
    QTest::newRow("--agenda after a toolkit option")
        << QStringList{"-platform", "offscreen", "--agenda"} << int(CommandLineAction::Agenda);
    // "-1" right after --reminder is taken as its value, not as an option.
    QTest::newRow("a negative value")
        << QStringList{"--agenda", "--reminder", "-1"} << int(CommandLineAction::Agenda);
    QTest::newRow("--help") << QStringList{"--help"} << int(CommandLineAction::Help);
    QTest::newRow("-h") << QStringList{"-h"} << int(CommandLineAction::Help);
    // --help decides the action even when --agenda comes first.
    QTest::newRow("help wins") << QStringList{"--agenda", "--help"} << int(CommandLineAction::Help);
    QTest::newRow("--send-test") << QStringList{"--send-test"} << int(CommandLineAction::SendTest);
    // --send-test refuses options that belong with --agenda.
    QTest::newRow("--send-test with an agenda's option")
        << QStringList{"--send-test", "--hours", "2"} << int(CommandLineAction::Refuse);
    QTest::newRow("--version") << QStringList{"--version"} << int(CommandLineAction::Version);
    QTest::newRow("-v") << QStringList{"-v"} << int(CommandLineAction::Version);
    // An agenda option without --agenda is refused.
    QTest::newRow("--format=json alone") << QStringList{"--format=json"} << refuse;
    QTest::newRow("misspelt") << QStringList{"--agnda"} << refuse;
    // A single dash is refused even though "-h" and "-v" are accepted.
    QTest::newRow("one dash") << QStringList{"-agenda"} << refuse;
    QTest::newRow("a stray word") << QStringList{"tomorrow"} << refuse;
    QTest::newRow("a stray word after a toolkit option")
        << QStringList{"-platform", "offscreen", "tomorrow"} << refuse;
    // After "--" even a toolkit option counts as a stray argument.
    QTest::newRow("after the end of options") << QStringList{"--", "-platform"} << refuse;
}

void CommandLineTest::recognisesItsOwnOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QCOMPARE(int(parseCommandLine(args(arguments)).action), action);
}

void CommandLineTest::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Each row needs the refusal to contain this text; the full refusal adds more lines around it.
    QTest::newRow("unknown option")
        << QStringList{"--agenda", "--days", "3"} << "알 수 없는 옵션입니다: --days";
    QTest::newRow("misspelt option") << QStringList{"--agnda"} << "알 수 없는 옵션입니다: --agnda";
    // One dash in front of a known long option also suggests the two-dash spelling.
    QTest::newRow("one dash for two")
        << QStringList{"-agenda"} << "알 수 없는 옵션입니다: -agenda (빼기 두 개: --agenda)";
    QTest::newRow("stray argument")
        << QStringList{"--agenda", "tomorrow"} << "알 수 없는 인자입니다: tomorrow";
    QTest::newRow("options without --agenda")
        << QStringList{"--hours", "3"} << "--agenda 와 함께 씁니다.";
    QTest::newRow("missing value")
        << QStringList{"--agenda", "--hours"} << "--hours 뒤에 값이 필요합니다.";
    QTest::newRow("value for a switch")
        << QStringList{"--agenda=yes"} << "--agenda 에는 값을 주지 않습니다.";
    // --hours takes whole numbers 1..168, so six, 0 and 169 are refused alike, and the bad value
    // is echoed back.
    QTest::newRow("hours not a number") << QStringList{"--agenda", "--hours", "six"}
                                        << "--hours 의 값은 1부터 168까지의 정수입니다: six";
    QTest::newRow("hours zero") << QStringList{"--agenda", "--hours", "0"}
                                << "--hours 의 값은 1부터 168까지의 정수입니다: 0";
    QTest::newRow("hours past a week") << QStringList{"--agenda", "--hours=169"}
                                       << "--hours 의 값은 1부터 168까지의 정수입니다: 169";
    // Giving the same option twice is refused, even when both values are valid.
    QTest::newRow("hours twice") << QStringList{"--agenda", "--hours", "1", "--hours", "2"}
                                 << "옵션을 두 번 주었습니다: --hours";
    QTest::newRow("unknown format") << QStringList{"--agenda", "--format", "xml"}
                                    << "--format 의 값은 text, json, ics 중 하나입니다: xml";
    // Only the "YYYY-MM-DD HH:MM:SS" form is accepted, and a date that does not exist, such as 30
    // February, is refused with the same message.
    QTest::newRow("time in another form") << QStringList{"--agenda", "--at", "07.12.2026 10:00"}
                                          << "--at 의 값은 \"YYYY-MM-DD HH:MM:SS\" 형식입니다";
    QTest::newRow("impossible date") << QStringList{"--agenda", "--at", "2026-02-30 10:00:00"}
                                     << "--at 의 값은 \"YYYY-MM-DD HH:MM:SS\" 형식입니다";
    QTest::newRow("reminder out of range") << QStringList{"--agenda", "--reminder", "-5"}
                                           << "--reminder 의 값은 -1부터 1440까지의 정수입니다: -5";
    // --only takes a comma-separated list, and the first kind it does not know is named.
    QTest::newRow("unknown kind") << QStringList{"--agenda", "--only", "moongate,rain"}
                                  << "--only 에 모르는 종류가 있습니다: rain";
    QTest::newRow("job below one")
        << QStringList{"--agenda", "--job", "0"} << "--job 의 값은 1 이상의 정수입니다: 0";
    // A typed escape sequence comes back as visible \x1b text, so echoing the input cannot drive
    // the terminal.
    QTest::newRow("a typed escape is echoed escaped")
        << QStringList{"--agenda", "--format", "\x1b[2J"}
        << "--format 의 값은 text, json, ics 중 하나입니다: \\x1b[2J";
}

void CommandLineTest::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CommandLine line = parseCommandLine(args(arguments));
    QCOMPARE(int(line.action), int(CommandLineAction::Refuse));
    QVERIFY2(line.refusal.contains(message), qPrintable(line.refusal));
    // Besides the message, no raw ESC character may reach the refusal at all.
    QVERIFY(!line.refusal.contains(QLatin1Char('\x1b')));
}

void CommandLineTest::refusalShowsTheUsage()
{
    // commandLineRefusal adds the program name in front, then the usage lines and a pointer to
    // --help.
    const QString text = commandLineRefusal(QStringLiteral("알 수 없는 옵션입니다: --agnda"));
    QVERIFY2(text.startsWith(QStringLiteral("OrvaneTimer: 알 수 없는 옵션입니다: --agnda\n"
                                            "사용법: OrvaneTimer\n")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("OrvaneTimer --agenda [--hours N]")));
    QVERIFY(text.endsWith(QStringLiteral("OrvaneTimer --help 로 볼 수 있습니다.\n")));
}

// Every option is explained, and everything explained is an option the parser knows.
void CommandLineTest::help()
{
    // Both spellings must give the Help action before the text itself is checked.
    for (const char *option : {"--help", "-h"})
        QCOMPARE(int(parseCommandLine(args({QString::fromLatin1(option)})).action),
                 int(CommandLineAction::Help));
    {
        const QString text = commandLineHelp();
        QVERIFY(text.startsWith(QStringLiteral("사용법: OrvaneTimer\n")));
        // Each entry must start a line indented by two spaces, as the help text lists its options.
        for (const char *named :
             {"--agenda", "--hours N", "--format FORMAT", "--at TIME", "--reminder M", "--job N",
              "--only KINDS", "--send-test", "-v, --version", "-h, --help"})
            QVERIFY2(text.contains(QStringLiteral("\n  ") + QString::fromLatin1(named)), named);
        // Only the part after the options heading is searched for option lines.
        const QString options = text.section(QStringLiteral("\n옵션:\n"), 1);
        QVERIFY(!options.isEmpty());
        // Group 2 captures the long name after "--", with or without a short "-x, " in front.
        static const QRegularExpression optionLine(QStringLiteral("^  (-\\w, )?--([\\w-]+)"),
                                                   QRegularExpression::MultilineOption);
        bool explained = false;
        // The loop's step sets explained after each match, so it ends true only if at least one
        // option line was found.
        for (auto it = optionLine.globalMatch(options); it.hasNext(); explained = true) {
            const QString name = QStringLiteral("--") + it.next().captured(2);
            // A trailing "1" gives options that need a value something to take, so the only
            // refusal looked for is an unknown option.
            const CommandLine known = parseCommandLine(args({name, "1"}));
            QVERIFY2(!known.refusal.contains(QStringLiteral("알 수 없는 옵션")), qPrintable(name));
        }
        QVERIFY(explained);
        // Nothing a terminal of 80 columns would break: Hangul takes two.
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            int columns = 0;
            for (const QChar c : line)
                columns += c.unicode() >= 0x1100 ? 2 : 1;
            QVERIFY2(columns <= 80, qPrintable(line));
        }
    }
}

void CommandLineTest::version()
{
    for (const char *option : {"--version", "-v"})
        QCOMPARE(int(parseCommandLine(args({QString::fromLatin1(option)})).action),
                 int(CommandLineAction::Version));
    // What packagers' tools read as the program and its version.
    QCOMPARE(commandLineVersion(), QStringLiteral("OrvaneTimer " ORVANE_VERSION "\n"));
}

void CommandLineTest::escapedForTerminal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // Printable text, backslashes and percent signs pass through unchanged; only control
    // characters are escaped.
    QTest::newRow("plain Hangul and signs") << "문게이트 → 나 (선택) \\ %1"
                                            << "문게이트 → 나 (선택) \\ %1";
    QTest::newRow("escape sequence") << "\x1b[2J가"
                                     << "\\x1b[2J가";
    QTest::newRow("bell") << "종\x07"
                          << "종\\x07";
    // CR and LF are escaped too, so a value cannot start a new line that looks like program
    // output.
    QTest::newRow("forged line") << "나\r\nforged"
                                 << "나\\x0d\\x0aforged";
    // The length of 5 keeps the embedded NUL, which the literal form would end the string at.
    QTest::newRow("tab and NUL") << QString::fromUtf16(u"a\tb\0c", 5) << "a\\x09b\\x00c";
    QTest::newRow("delete") << "x\x7f"
                            << "x\\x7f";
    // The C1 range is escaped like C0 and DEL, each as a backslash, x and two lowercase hex
    // digits.
    QTest::newRow("C1 control sequence introducer")
        << QString::fromUtf16(u"\u009b31m") << "\\x9b31m";
    // U+00A0, the first code point after the C1 range, is left as it is.
    QTest::newRow("just past C1") << QString::fromUtf16(u"\u00a0") << QString::fromUtf16(u"\u00a0");
}

void CommandLineTest::escapedForTerminal()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // The :: prefix reaches the free function, which this slot of the same name hides.
    QCOMPARE(::escapedForTerminal(text), shown);
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
