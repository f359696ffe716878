#pragma once

#include "data/scheduletables.h"

enum class SequenceFailure { None, FileInvalid, NoEncoding, ContentMissing };

// Runs the Lua schedule file at `path` in a fresh, library-less and bounded Lua state and reads
// its tables. On failure the tables may be partly filled and must not be used.
SequenceFailure loadSequenceFile(const QString &path, ScheduleTables &tables);

// The message the player sees for a failure; empty for None.
QString sequenceFailureText(SequenceFailure failure);
