#pragma once

#include "data/scheduletables.h"

#include <QByteArray>
#include <QString>

#include <optional>

class TextDecoder;
struct lua_State;

enum class SequenceFailure { None, FileInvalid, NoEncoding, ContentMissing };

// A schedule file is a few kilobytes. Lua interns every string while it parses, before any
// budget can stop it, so the size is what bounds a file crafted to make that slow.
constexpr qint64 kSequenceFileLimit = 64 * 1024;

// Runs the Lua schedule file at `path` in a fresh, library-less and bounded Lua state and reads
// its tables. On failure the tables may be partly filled and must not be used, and `reason`
// (when given) tells the player in Korean what is wrong and where: the line, the list, the
// entry, the field, the encoding or the path looked in. The reason also goes to the log.
SequenceFailure loadSequenceFile(const QString &path, ScheduleTables &tables,
                                 QString *reason = nullptr);

// The same for the file's bytes, already read.
SequenceFailure loadSequenceSource(QByteArray source, ScheduleTables &tables,
                                   QString *reason = nullptr);

// The message the player sees for a failure; empty for None.
QString sequenceFailureText(SequenceFailure failure);

// The first real second of the Velde minute written as "HH:MM" (00:00 to 23:59, two digits
// each): minute m begins at second ceil(3m / 2). Nothing for any other text.
std::optional<int> veldeTimeSeconds(const QByteArray &text);

// Appends the values of the global table `key` (raw access, traversal order, keys ignored) as
// text decoded with `decoder`; a value that is neither string nor number gives an empty text, and
// a global that is not a table gives nothing. Every Lua access runs protected: false when one
// raised (out of memory), the list is too large to be a schedule or a text does not match the
// encoding, with `problem` saying which entry; the list may then be partly filled.
bool readStringList(lua_State *state, const char *key, const TextDecoder &decoder,
                    QStringList &list, QString *problem = nullptr);

// Appends one job per element of the global `arbeitSequence`, read from its fields n, s and e
// (ordinary access, so metamethods apply). A time is a number (a numeric string converts, a
// missing or non-numeric value gives 0) or a Velde time "HH:MM". False, with `problem` naming
// the job and the field, when an element is not a table, reading it raised, a name does not
// match the encoding or a time is any other text.
bool readArbeitList(lua_State *state, const TextDecoder &decoder, QList<ArbeitEntry> &list,
                    QString *problem = nullptr);
