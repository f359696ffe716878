#pragma once

#include "data/scheduletables.h"
#include "data/sequencelists.h"
#include "data/sequencereasons.h"

#include <QByteArray>
#include <QString>

// A schedule file is a few kilobytes. Lua interns every string while it parses, before any
// budget can stop it, so the size is what bounds a file crafted to make that slow.
constexpr qint64 kSequenceFileLimit = 64 * 1024;

// What reading a schedule file gave: the tables, or why there are none.
struct SequenceLoad {
    // Empty unless the file was taken whole.
    ScheduleTables tables;
    SequenceFailure failure = SequenceFailure::None;
    // What is wrong and where, in Korean, for the player: the line, the list, the entry, the
    // field, the encoding or the path looked in. Empty on success.
    QString reason;

    bool ok() const { return failure == SequenceFailure::None; }
};

// Runs the Lua schedule file at `path` in a fresh, library-less and bounded Lua state and reads
// its tables. A refusal also goes to the log with its reason.
SequenceLoad loadSequenceFile(const QString &path);

// The same for the file's bytes, already read.
SequenceLoad loadSequenceSource(QByteArray source);
