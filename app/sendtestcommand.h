#pragma once

#include "app/agendacommand.h"

#include <QString>

// `OrvaneTimer --send-test`: sends a test notice to every remote address of the settings file
// at `settingsPath`, one line per destination with how it fared. Status 0 when every one took
// it, 1 when one did not or none is set. Reads the file only.
CommandResult runSendTestCommand(const QString &settingsPath);
