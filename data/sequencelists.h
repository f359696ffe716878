#pragma once

#include "data/scheduletables.h"
#include "data/sequencereasons.h"
#include "data/textdecoding.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct lua_State;

// The readers of the schedule file's globals. Every Lua access runs protected, and what a
// reader found wrong it says in the player's words.

// The first real second of the Velde minute written as "HH:MM" (00:00 to 23:59, two digits
// each). Nothing for any other text.
std::optional<int> veldeTimeSeconds(const QByteArray &text);

// Appends the values of the global table `key` (raw access, traversal order, keys ignored) as
// text decoded with `decoder`; a value that is neither string nor number gives an empty text, and
// a global that is not a table gives nothing. False when a Lua access raised (out of memory), the
// list is too large to be a schedule or a text does not match the encoding, with `problem` saying
// which entry; the list may then be partly filled.
bool readStringList(lua_State *state, const char *key, const TextDecoder &decoder,
                    QStringList &list, QString *problem = nullptr);

// Appends one job per element of the global `arbeitSequence`, read from its fields n, s and e
// (ordinary access, so metamethods apply). A time is a number (a numeric string converts, a
// missing or non-numeric value gives 0) or a Velde time "HH:MM". False, with `problem` naming
// the job and the field, when an element is not a table, reading it raised, a name does not
// match the encoding or a time is any other text.
bool readArbeitList(lua_State *state, const TextDecoder &decoder, QList<ArbeitEntry> &list,
                    QString *problem = nullptr);

// The global `encoding` and the decoder it names (invalid when it names none).
struct EncodingRead {
    TextDecoder decoder;
    int type = 0; // of the global; 0 is nil
    QByteArray name;
};
// False when reading it raised.
bool readEncoding(lua_State *state, EncodingRead &read);

// How reading one list went, for the loader's report.
struct ListRead {
    bool ok = true;
    int type = 0; // of the global; 0 is nil
    EntryProblem problem;
};
ListRead readListOf(lua_State *state, const char *key, const TextDecoder &decoder,
                    QStringList &list);
ListRead readJobsOf(lua_State *state, const TextDecoder &decoder, QList<ArbeitEntry> &list);

// A global whose name is at most two letters from `key` (case aside), for "did you mean".
QByteArray similarGlobalName(lua_State *state, const char *key);
