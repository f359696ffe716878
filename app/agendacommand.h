#pragma once

#include "app/commandline.h"

#include <QByteArray>
#include <QStringList>

// Answering the command line: `OrvaneTimer --agenda` prints the agenda for the Sequence.lua the
// timer window would read and ends; --version and --help answer; a mistake is refused. None of
// them opens a window, needs a display or writes a file.

struct CommandResult {
    int status = 0; // 0 done, 1 the schedule file failed, 2 bad arguments
    QByteArray out;
    QByteArray err;
};

// Reads the clock through Clock::now() and the chosen job from the settings file, read only.
CommandResult runAgendaCommand(const AgendaRequest &request);

// What `line` prints, and its exit status.
CommandResult answerCommandLine(const CommandLine &line);

// Parses the command line of a QCoreApplication whose folder places are set, prints the answer
// and returns the exit status.
int runCommandLine(const QStringList &arguments);
