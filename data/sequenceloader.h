#pragma once

#include "data/scheduletables.h"

class TextDecoder;
struct lua_State;

enum class SequenceFailure { None, FileInvalid, NoEncoding, ContentMissing };

// Runs the Lua schedule file at `path` in a fresh, library-less and bounded Lua state and reads
// its tables. On failure the tables may be partly filled and must not be used.
SequenceFailure loadSequenceFile(const QString &path, ScheduleTables &tables);

// The message the player sees for a failure; empty for None.
QString sequenceFailureText(SequenceFailure failure);

// Appends the values of the global table `key` (raw access, traversal order, keys ignored) as
// text decoded with `decoder`; a value that is neither string nor number gives an empty text, and
// a global that is not a table gives nothing. Every Lua access runs protected: false when one
// raised (out of memory) or the list is too large to be a schedule; the list may then be partly
// filled.
bool readStringList(lua_State *state, const char *key, const TextDecoder &decoder,
                    QStringList &list);

// Appends one job per element of the global `arbeitSequence`, read from its fields n, s and e
// (ordinary access, so metamethods apply; a missing or non-numeric time gives 0). False when an
// element is not indexable or reading it raised.
bool readArbeitList(lua_State *state, const TextDecoder &decoder, QList<ArbeitEntry> &list);
