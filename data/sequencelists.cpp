/*
 * Reads the schedule file's Lua globals into Qt lists and names, in the player's words, the first
 * entry that cannot be read. Each public reader fills a plain record (StringListRead, ArbeitRead,
 * NameSearch, EncodingRead) and hands it to runProtected together with a protected walker. The
 * walker moves through the Lua table and calls small helpers that charge a byte budget, decode
 * text and write any problem into the record; on a problem the walker raises a Lua error, so the
 * protected call returns false. The public function then copies the problem or the type of the
 * global out of the record. veldeTimeSeconds and the name search for "did you mean" are used
 * alongside.
 */
#include "data/sequencelists.h"

#include "data/luastate.h"
#include "data/veldeminute.h"

#include <QCoreApplication>
#include <lua.hpp>

#include <QList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{

// A list may name one long string a million times; what we copy out is bounded separately from
// what the chunk may hold. Each element costs its bytes plus a share for the list slot.
constexpr qint64 kListByteLimit = 16 * 1024 * 1024;
// With 64 bytes per element, a list of a million empty strings is refused after 262144 of them (16
// MiB / 64), before its texts are decoded.
constexpr qint64 kElementOverhead = 64;
// Looking for a misspelt list name visits this many globals at most.
constexpr int kGlobalsToCompare = 10000;

// Similarity of two names for "did you mean": at most two letters apart, case aside.
int editDistance(const QByteArray &a, const QByteArray &b, int bound)
{
    // The sizes differ by more than `bound`, so the distance is at least bound + 1 and the table
    // is skipped; for closer sizes the full distance is computed and may still exceed the bound.
    if (std::abs(a.size() - b.size()) > bound)
        return bound + 1;
    // Only two rows are kept: `previous` holds row i - 1 and `current` is built as row i, each
    // indexed by prefix length of `b`.
    QList<int> previous(b.size() + 1);
    QList<int> current(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            // Bytes are lowered one at a time, so "Tivra" against "tivra" costs 0, while a letter
            // of several UTF-8 bytes can count as several changes.
            const int change =
                QChar::toLower(uchar(a[i - 1])) == QChar::toLower(uchar(b[j - 1])) ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
        }
        std::swap(previous, current);
    }
    // The swap at the end of each row leaves the last row in `previous`.
    return previous[b.size()];
}

int clampToInt(lua_Number value)
{
    // NaN gives 0 and values past either end saturate, so 1e12 gives INT_MAX; in range, 2159.9
    // becomes 2159 and -0.5 becomes 0.
    if (std::isnan(value))
        return 0;
    if (value >= lua_Number(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= lua_Number(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value); // truncates toward zero, as Lua's own integer conversion does here
}

// The bytes of a value as Lua renders it, cut at the first zero byte.
QByteArray cutAtZero(const char *bytes, size_t length)
{
    // lua_tolstring gives null for a value that is neither string nor number, which becomes an
    // empty text here.
    if (!bytes)
        return QByteArray();
    const void *zero = std::memchr(bytes, '\0', length);
    // For "ab\0cd" with length 5 the cut is 2, giving "ab".
    const size_t cut = zero ? size_t(static_cast<const char *>(zero) - bytes) : length;
    return QByteArray(bytes, qsizetype(cut));
}

// The protected readers below run inside lua_cpcall, where a Lua error unwinds with longjmp:
// their own frames hold only plain values across Lua calls, and every Qt object is made and
// dropped in a helper that has returned before the next Lua call. What a reader found wrong it
// leaves in its read record, which lives outside the protected call.

void lookUpDecoder(EncodingRead &read, int type, const char *name)
{
    // The type is recorded even when the global has no text form, so the caller can say what was
    // found instead; name and decoder then keep their defaults.
    read.type = type;
    if (!name)
        return;
    read.name = name;
    read.decoder = TextDecoder(name);
}

int readEncodingProtected(lua_State *state)
{
    // The record arrives as the userdata at stack index 1 of the protected call.
    auto *read = static_cast<EncodingRead *>(lua_touserdata(state, 1));
    lua_getfield(state, LUA_GLOBALSINDEX, "encoding");
    lookUpDecoder(*read, lua_type(state, -1), lua_tostring(state, -1));
    return 0;
}

struct StringListRead {
    StringListRead(const char *key, const TextDecoder *decoder, QStringList *list)
        : key(key), decoder(decoder), list(list)
    {
    }
    const char *key;
    const TextDecoder *decoder;
    QStringList *list;
    // Each read starts with a fresh budget, so the limit holds per list, not per file.
    qint64 budget = kListByteLimit;
    int type = LUA_TNIL; // of the global
    EntryProblem problem;
};

enum class Append { Ok, TooLarge, BadText };

Append appendText(StringListRead &read, const EntryKey &key, const char *bytes, size_t length)
{
    // The budget is charged with the full Lua length, bytes after a zero included, and before
    // decoding, so an oversized list stops without decoding its last text.
    read.budget -= qint64(length) + kElementOverhead;
    if (read.budget < 0) {
        read.problem.text = QCoreApplication::translate("SequenceFile", "%1: 목록이 너무 큽니다.")
                                .arg(QLatin1String(read.key));
        return Append::TooLarge;
    }
    const QByteArray cut = cutAtZero(bytes, length);
    const DecodedText decoded = decodeText(*read.decoder, cut.constData(), size_t(cut.size()));
    // The cut bytes go into the problem with the message, so the report can show what failed to
    // decode.
    if (!decoded.valid) {
        read.problem = {QCoreApplication::translate("SequenceFile", "%1의 %2")
                            .arg(QLatin1String(read.key), entryText(key)),
                        cut, true};
        return Append::BadText;
    }
    read.list->append(decoded.text);
    return Append::Ok;
}

void takeKey(EntryKey &key, int type, lua_Number number)
{
    // The ordinal counts entries from 1 in traversal order; a key that is not a number keeps
    // number 0 and is marked not numeric.
    ++key.ordinal;
    key.numeric = type == LUA_TNUMBER;
    key.number = number;
}

int readStringListProtected(lua_State *state)
{
    auto *read = static_cast<StringListRead *>(lua_touserdata(state, 1));
    lua_pushstring(state, read->key);
    // Raw access ignores any metatable on the globals table, so an __index handler cannot supply
    // the list.
    lua_rawget(state, LUA_GLOBALSINDEX);
    read->type = lua_type(state, -1);
    // A missing or non-table global is not an error: the read succeeds with nothing added, and the
    // recorded type tells the caller why the list is empty.
    if (!lua_istable(state, -1))
        return 0;
    // An absolute index is needed because each key and value pushed by lua_next shifts the
    // relative ones.
    const int table = lua_gettop(state);
    EntryKey key;
    lua_pushnil(state);
    while (lua_next(state, table) != 0) {
        // Only a number key is converted, and only lua_tonumber: next() needs the key unchanged.
        takeKey(key, lua_type(state, -2),
                lua_type(state, -2) == LUA_TNUMBER ? lua_tonumber(state, -2) : 0);
        size_t length = 0;
        // Converting a number rewrites only the value slot, never the key next() needs.
        const char *bytes = lua_tolstring(state, -1, &length);
        // The problem is already in the record; luaL_error only unwinds out of the walk, and its
        // own message is not what the player sees.
        if (appendText(*read, key, bytes, length) != Append::Ok)
            return luaL_error(state, "the list cannot be read");
        // Only the value is popped; the key must stay on top for the next lua_next.
        lua_pop(state, 1);
    }
    return 0;
}

// Unlike the list record, the key and the job being read are kept here, so any failure, including
// one raised by a metamethod, can still name the job.
struct ArbeitRead {
    ArbeitRead(const TextDecoder *decoder, QList<ArbeitEntry> *list) : decoder(decoder), list(list)
    {
    }
    const TextDecoder *decoder;
    QList<ArbeitEntry> *list;
    qint64 budget = kListByteLimit;
    int type = LUA_TNIL; // of the global
    EntryKey key;        // of the job being read
    ArbeitEntry job;
    EntryProblem problem;
};

QString jobText(const ArbeitRead &read)
{
    const QString entry =
        QCoreApplication::translate("SequenceFile", "arbeitSequence의 %1").arg(entryText(read.key));
    // With a name already read the job is shown as the entry followed by the name in brackets;
    // before the name is known, the entry alone.
    return read.job.name.isEmpty() ? entry : QStringLiteral("%1(%2)").arg(entry, read.job.name);
}

void nextJob(ArbeitRead &read, int keyType, lua_Number key)
{
    takeKey(read.key, keyType, key);
    read.job = ArbeitEntry(); // no name of the previous job in what this one reports
}

void refuseNonTable(ArbeitRead &read, int type)
{
    read.problem.text =
        QCoreApplication::translate(
            "SequenceFile", "%1: 표가 아니라 %2입니다.\n일자리는 { n = \"빵집\", s = \"09:00\", "
                            "e = \"15:00\" }처럼 적으세요.")
            .arg(jobText(read), luaTypeText(type));
}

bool startJob(ArbeitRead &read, const char *name, size_t length)
{
    // A missing n gives a null name, which is charged only the overhead and decodes from empty
    // bytes.
    read.budget -= qint64(length) + kElementOverhead;
    if (read.budget < 0) {
        read.problem.text =
            QCoreApplication::translate("SequenceFile", "arbeitSequence: 목록이 너무 큽니다.");
        return false;
    }
    const QByteArray cut = cutAtZero(name, length);
    const DecodedText decoded = decodeText(*read.decoder, cut.constData(), size_t(cut.size()));
    if (!decoded.valid) {
        read.problem = {
            QCoreApplication::translate("SequenceFile", "%1의 이름(n)").arg(jobText(read)), cut,
            true};
        return false;
    }
    read.job.name = decoded.text;
    return true;
}

// A time field: a number as it always was, or a Velde time "HH:MM" as players write it.
bool takeTime(ArbeitRead &read, char field, int type, const char *text, size_t length, bool numeric,
              lua_Number number)
{
    // Any field other than 's' writes the end time.
    int &target = field == 's' ? read.job.start : read.job.end;
    // A string is tried as "HH:MM" first; a string that fails but that Lua reads as a number, such
    // as "600", falls through to the number below.
    if (type == LUA_TSTRING) {
        const QByteArray bytes(text, qsizetype(length));
        if (const std::optional<int> seconds = veldeTimeSeconds(bytes)) {
            target = *seconds;
            return true;
        }
        if (!numeric) {
            const QString fieldName = field == 's'
                                          ? QCoreApplication::translate("SequenceFile", "시작(s)")
                                          : QCoreApplication::translate("SequenceFile", "끝(e)");
            read.problem = {QCoreApplication::translate(
                                "SequenceFile", "%1의 %2 = \"%3\": 시간으로 읽을 수 없습니다.\n"
                                                "벨데 시각 \"HH:MM\"(00:00~23:59)이나 벨데 하루의 "
                                                "현실 초(0~2159)로 적으세요. 예: s = \"09:00\"")
                                .arg(jobText(read), fieldName, messageText(bytes)),
                            bytes};
            return false;
        }
    }
    // For nil, booleans and tables lua_tonumber gives 0, so a missing time becomes 0.
    target = clampToInt(number);
    return true;
}

void finishJob(ArbeitRead &read)
{
    // A job is appended only after its name and both times were taken, so a refused job never
    // reaches the list.
    read.list->append(read.job);
}

int readArbeitListProtected(lua_State *state)
{
    auto *read = static_cast<ArbeitRead *>(lua_touserdata(state, 1));
    lua_pushstring(state, "arbeitSequence");
    lua_rawget(state, LUA_GLOBALSINDEX);
    read->type = lua_type(state, -1);
    if (!lua_istable(state, -1))
        return 0;
    const int table = lua_gettop(state);
    lua_pushnil(state);
    while (lua_next(state, table) != 0) {
        const int element = lua_gettop(state);
        nextJob(*read, lua_type(state, -2),
                lua_type(state, -2) == LUA_TNUMBER ? lua_tonumber(state, -2) : 0);
        if (!lua_istable(state, element)) {
            refuseNonTable(*read, lua_type(state, element));
            return luaL_error(state, "a job is not a table");
        }
        // A metamethod may raise here.
        lua_getfield(state, element, "n");
        size_t length = 0;
        // The returned pointer is valid only while the string stays on the stack, which is why it
        // is not popped until lua_settop below.
        const char *name = lua_tolstring(state, -1, &length); // stays on the stack
        if (!startJob(*read, name, length))
            return luaL_error(state, "a job cannot be read");
        for (const char field : {'s', 'e'}) {
            const char key[2] = {field, '\0'};
            lua_getfield(state, element, key);
            const int type = lua_type(state, -1);
            size_t textLength = 0;
            // Only a string is passed as text, so a number field goes straight to the numeric path
            // instead of being converted on the stack.
            const char *text =
                type == LUA_TSTRING ? lua_tolstring(state, -1, &textLength) : nullptr;
            if (!takeTime(*read, field, type, text, textLength, lua_isnumber(state, -1) != 0,
                          lua_tonumber(state, -1)))
                return luaL_error(state, "a job time cannot be read");
        }
        finishJob(*read);
        // This drops n, s, e and the element together, whatever number of values the two time
        // fields pushed.
        lua_settop(state, element - 1); // leaves the key for next()
    }
    return 0;
}

struct NameSearch {
    explicit NameSearch(const char *wanted) : wanted(wanted) {}
    QByteArray wanted;
    QByteArray best;
    // Starting at 3 admits only distances of 0 to 2; a tie keeps the name found first in traversal
    // order.
    int bestDistance = 3;
    int visited = 0;
};

bool considerName(NameSearch &search, const char *name, size_t length)
{
    const QByteArray candidate(name, qsizetype(length));
    // The wanted name itself is never offered, even when it exists as a global.
    if (candidate != search.wanted) {
        const int distance = editDistance(candidate, search.wanted, 2);
        // After a match at distance 1, only a case-only variant at distance 0, such as
        // "TivraSequence", can replace it.
        if (distance < search.bestDistance) {
            search.bestDistance = distance;
            search.best = candidate;
        }
    }
    // The count covers only string names; returning false ends the walk after 10000 of them.
    return ++search.visited < kGlobalsToCompare;
}

int findSimilarGlobalProtected(lua_State *state)
{
    auto *search = static_cast<NameSearch *>(lua_touserdata(state, 1));
    lua_pushnil(state);
    while (lua_next(state, LUA_GLOBALSINDEX) != 0) {
        if (lua_type(state, -2) == LUA_TSTRING) {
            size_t length = 0;
            const char *name = lua_tolstring(state, -2, &length); // already a string: unchanged
            if (!considerName(*search, name, length))
                return 0;
        }
        lua_pop(state, 1);
    }
    return 0;
}

} // namespace

std::optional<int> veldeTimeSeconds(const QByteArray &text)
{
    // The text must be exactly five bytes with the colon third; "9:00" and " 09:00" are refused,
    // as nothing is trimmed.
    if (text.size() != 5 || text[2] != ':')
        return std::nullopt;
    for (const int i : {0, 1, 3, 4}) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    }
    const int hours = (text[0] - '0') * 10 + (text[1] - '0');
    const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
    // "24:00" and "12:60" are refused; "09:30" becomes Velde minute 570 before conversion to
    // seconds.
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return int(firstSecondOfVeldeMinute(quint32(hours * 60 + minutes)));
}

bool readStringList(lua_State *state, const char *key, const TextDecoder &decoder,
                    QStringList &list, QString *problem)
{
    // The list is appended to, not cleared, so the caller decides whether it starts empty.
    StringListRead read{key, &decoder, &list};
    const bool ok = runProtected(state, readStringListProtected, &read);
    // The problem text is copied whether or not the read succeeded.
    if (problem)
        *problem = read.problem.text;
    return ok;
}

bool readArbeitList(lua_State *state, const TextDecoder &decoder, QList<ArbeitEntry> &list,
                    QString *problem)
{
    ArbeitRead read{&decoder, &list};
    const bool ok = runProtected(state, readArbeitListProtected, &read);
    // A failure with no recorded text, such as a metamethod that raised, still names the job being
    // read.
    if (problem)
        *problem = read.problem.text.isEmpty() && !ok ? jobText(read) : read.problem.text;
    return ok;
}

bool readEncoding(lua_State *state, EncodingRead &read)
{
    return runProtected(state, readEncodingProtected, &read);
}

ListRead readListOf(lua_State *state, const char *key, const TextDecoder &decoder,
                    QStringList &list)
{
    StringListRead read{key, &decoder, &list};
    ListRead result;
    result.ok = runProtected(state, readStringListProtected, &read);
    // The type is reported even when the read failed, for the loader's message about a missing
    // list.
    result.type = read.type;
    result.problem = read.problem;
    return result;
}

ListRead readJobsOf(lua_State *state, const TextDecoder &decoder, QList<ArbeitEntry> &list)
{
    ArbeitRead read{&decoder, &list};
    QByteArray error;
    ListRead result;
    // The error text of the raise is kept so that a failure no helper recorded can still quote it.
    result.ok = runProtected(state, readArbeitListProtected, &read, &error);
    result.type = read.type;
    result.problem = read.problem;
    if (!result.ok && result.problem.text.isEmpty())
        result.problem.text =
            QCoreApplication::translate("SequenceFile", "%1을 읽다가 오류가 났습니다: %2")
                .arg(jobText(read), messageText(error));
    return result;
}

QByteArray similarGlobalName(lua_State *state, const char *key)
{
    NameSearch search(key);
    // The outcome is ignored: whatever was best when the walk ended is returned, or an empty name
    // when nothing was within two letters.
    runProtected(state, findSimilarGlobalProtected, &search);
    return search.best;
}
