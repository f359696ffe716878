#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The program's own command line. Each option is one row of the table in commandline.cpp: its
// names, its value, its help text and its limits; the parser, --help and the refusals all read
// that row. Qt's own options (-platform, -style, ...) are left to the toolkit.

// What a command line asks the program to do.
enum class CommandLineAction {
    StartTimer, // no option of our own: open the timer window
    Agenda,     // --agenda: print the coming events and end
    SendTest,   // --send-test: send a test notice to the remote addresses and end
    Version,    // --version
    Help,       // --help
    Refuse,     // a mistake: say why on standard error and end with status 2
};

enum class AgendaFormat { Text, Json, Calendar };

// The agenda as the command line asks for it, each value already checked against its limits.
struct AgendaRequest {
    int hours = 0;
    AgendaFormat format = AgendaFormat::Text;
    // Where the agenda starts, whole seconds; invalid: now.
    QDateTime from;
    int reminderMinutes = 0;
    // The job to mark as chosen, counted from 1 as --job counts; 0: the one chosen in the timer.
    int job = 0;
    unsigned kinds = 0; // a mix of the engine's agenda groups
};

struct CommandLine {
    CommandLineAction action = CommandLineAction::StartTimer;
    AgendaRequest agenda;
    QString refusal; // why, for Refuse
};

// arguments[0] is the program's name. --at is read in the zone of the game clock (Clock::at).
CommandLine parseCommandLine(const QStringList &arguments);

// The usage lines and what each option does, for --help.
QString commandLineHelp();
// "OrvaneTimer 0.5.3.1", for --version.
QString commandLineVersion();
// Why, the usage lines and where to read more: what a refused command line prints.
QString commandLineRefusal(const QString &why);
// The refusal of a --job beyond the `jobs` that Sequence.lua lists.
QString jobOutOfRange(const QString &typed, int jobs);

// `text` safe to print on a terminal: each control character (C0, DEL, C1) written as \xHH,
// "\x1b" for an escape; everything else as it is.
QString escapedForTerminal(const QString &text);
