#pragma once

#include <QByteArray>
#include <QStringList>

// The command line for scripts and chat bots: `OrvaneTimer --agenda [--hours N]
// [--format text|json|ics] [--at "YYYY-MM-DD HH:MM:SS"] [--reminder M]` prints the agenda for the
// Sequence.lua the timer would read (the first data folder that holds it) and ends; `--help`
// explains. It never opens a window, needs no display and never writes the settings file.

// True when the arguments name one of the command line's own options, so the program answers
// on the terminal instead of starting the timer. Other arguments go to the toolkit unchanged.
bool isCommandLineRequest(const QStringList &arguments);

struct CommandResult {
    int status = 0; // 0 done, 1 the schedule file failed, 2 bad arguments
    QByteArray out;
    QByteArray err;
};

// arguments[0] is the program's name. Reads the clock through Clock::now() and the chosen job
// from the settings file, read only.
CommandResult runAgendaCommand(const QStringList &arguments);

// Parses the command line of a QCoreApplication, prints and returns the exit status.
int runCommandLine(const QStringList &arguments);
