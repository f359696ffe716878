#include "data/sequenceloader.h"

#include "data/textdecoding.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <lua.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

// The data file is something a player may download from anywhere, so the chunk runs on a
// budget: it can neither spin nor eat the machine, and whatever it does ends as "file invalid".
namespace
{

constexpr size_t kMemoryLimit = 64u * 1024u * 1024u;
constexpr int kHookInterval = 1000; // instructions between two budget checks
constexpr quint64 kInstructionLimit = 100'000'000;
constexpr qint64 kTimeLimitMs = 2000;
// A list may name one long string a million times; what we copy out is bounded separately from
// what the chunk may hold. Each element costs its bytes plus a share for the list slot.
constexpr qint64 kListByteLimit = 16 * 1024 * 1024;
constexpr qint64 kElementOverhead = 64;

struct StateBudget {
    size_t used = 0;
    quint64 instructions = 0;
    QElapsedTimer clock;
};

void *boundedAlloc(void *ud, void *ptr, size_t osize, size_t nsize)
{
    auto *budget = static_cast<StateBudget *>(ud);
    if (nsize == 0) {
        std::free(ptr);
        budget->used -= osize;
        return nullptr;
    }
    if (nsize > osize && nsize - osize > kMemoryLimit - budget->used)
        return nullptr; // Lua turns this into a memory error
    void *grown = std::realloc(ptr, nsize);
    if (!grown)
        return nsize <= osize ? ptr : nullptr; // Lua relies on shrinking never failing
    budget->used = budget->used - osize + nsize;
    return grown;
}

void budgetHook(lua_State *state, lua_Debug *)
{
    void *ud = nullptr;
    lua_getallocf(state, &ud);
    auto *budget = static_cast<StateBudget *>(ud);
    budget->instructions += kHookInterval;
    if (budget->instructions > kInstructionLimit || budget->clock.hasExpired(kTimeLimitMs))
        luaL_error(state, "the schedule file runs too long");
}

// Closes the state on every way out of the loader.
struct StateHolder {
    lua_State *state;
    ~StateHolder()
    {
        if (state)
            lua_close(state);
    }
};

// Only a plain file of bounded size is read: a pipe or a device of that name would block the
// start, and a giant file would only be parsed to be refused by the memory cap.
constexpr qint64 kSourceLimit = 8 * 1024 * 1024;

bool readSource(const QString &path, QByteArray &source)
{
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    source = file.read(kSourceLimit + 1);
    return source.size() <= kSourceLimit;
}

// Lua 5.1 cannot check precompiled chunks well enough to run untrusted ones safely, so only
// source text is accepted. As the file loader does, an optional first line starting with '#'
// is skipped (its line break stays, so line numbers hold), then the escape byte marks a binary
// chunk.
bool prepareSource(QByteArray &source)
{
    if (source.startsWith('#')) {
        const qsizetype lineEnd = source.indexOf('\n');
        source.remove(0, lineEnd < 0 ? source.size() : lineEnd);
    }
    return !source.startsWith(LUA_SIGNATURE[0]);
}

int clampToInt(lua_Number value)
{
    if (std::isnan(value))
        return 0;
    if (value >= lua_Number(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= lua_Number(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value); // truncates toward zero, as Lua's own integer conversion does here
}

// Text of a value as Lua renders it, cut at its first zero byte and decoded.
QString decode(const TextDecoder &decoder, const char *bytes, size_t length)
{
    if (!bytes)
        return QString();
    const void *zero = std::memchr(bytes, '\0', length);
    const size_t cut = zero ? size_t(static_cast<const char *>(zero) - bytes) : length;
    return decoder.decode(QByteArrayView(bytes, qsizetype(cut)));
}

// The protected readers below run inside lua_cpcall, where a Lua error unwinds with longjmp:
// their own frames hold only plain values across Lua calls, and every Qt object is made and
// dropped in a helper that has returned before the next Lua call.

struct EncodingRead {
    TextDecoder decoder;
};

void lookUpCodec(EncodingRead &read, const char *name)
{
    if (name)
        read.decoder = TextDecoder(name);
}

int readEncodingProtected(lua_State *state)
{
    auto *read = static_cast<EncodingRead *>(lua_touserdata(state, 1));
    lua_getfield(state, LUA_GLOBALSINDEX, "encoding");
    lookUpCodec(*read, lua_tostring(state, -1));
    return 0;
}

struct StringListRead {
    const char *key;
    const TextDecoder &decoder;
    QStringList *list;
    qint64 budget = kListByteLimit;
};

bool appendText(StringListRead &read, const char *bytes, size_t length)
{
    read.budget -= qint64(length) + kElementOverhead;
    if (read.budget < 0)
        return false;
    read.list->append(decode(read.decoder, bytes, length));
    return true;
}

int readStringListProtected(lua_State *state)
{
    auto *read = static_cast<StringListRead *>(lua_touserdata(state, 1));
    lua_pushstring(state, read->key);
    lua_rawget(state, LUA_GLOBALSINDEX);
    if (!lua_istable(state, -1))
        return 0;
    const int table = lua_gettop(state);
    lua_pushnil(state);
    while (lua_next(state, table) != 0) {
        size_t length = 0;
        // Converting a number rewrites only the value slot, never the key next() needs.
        const char *bytes = lua_tolstring(state, -1, &length);
        if (!appendText(*read, bytes, length))
            return luaL_error(state, "the list is too large");
        lua_pop(state, 1);
    }
    return 0;
}

struct ArbeitRead {
    const TextDecoder &decoder;
    QList<ArbeitEntry> *list;
    qint64 budget = kListByteLimit;
};

bool appendJob(ArbeitRead &read, const char *name, size_t length, lua_Number start, lua_Number end)
{
    read.budget -= qint64(length) + kElementOverhead;
    if (read.budget < 0)
        return false;
    ArbeitEntry entry;
    entry.name = decode(read.decoder, name, length);
    entry.start = clampToInt(start);
    entry.end = clampToInt(end);
    read.list->append(entry);
    return true;
}

int readArbeitListProtected(lua_State *state)
{
    auto *read = static_cast<ArbeitRead *>(lua_touserdata(state, 1));
    lua_pushstring(state, "arbeitSequence");
    lua_rawget(state, LUA_GLOBALSINDEX);
    if (!lua_istable(state, -1))
        return 0;
    const int table = lua_gettop(state);
    lua_pushnil(state);
    while (lua_next(state, table) != 0) {
        const int element = lua_gettop(state);
        // Indexing anything but a table raises here, and so may a metamethod.
        lua_getfield(state, element, "n");
        size_t length = 0;
        const char *name = lua_tolstring(state, -1, &length); // stays on the stack
        lua_getfield(state, element, "s");
        const lua_Number start = lua_tonumber(state, -1);
        lua_getfield(state, element, "e");
        const lua_Number end = lua_tonumber(state, -1);
        if (!appendJob(*read, name, length, start, end))
            return luaL_error(state, "the list is too large");
        lua_settop(state, element - 1); // leaves the key for next()
    }
    return 0;
}

bool runProtected(lua_State *state, lua_CFunction reader, void *read)
{
    const int top = lua_gettop(state);
    const bool ok = lua_cpcall(state, reader, read) == 0;
    lua_settop(state, top); // drops the error message, which nobody is shown
    return ok;
}

} // namespace

bool readStringList(lua_State *state, const char *key, const TextDecoder &decoder,
                    QStringList &list)
{
    StringListRead read{key, decoder, &list};
    return runProtected(state, readStringListProtected, &read);
}

bool readArbeitList(lua_State *state, const TextDecoder &decoder, QList<ArbeitEntry> &list)
{
    ArbeitRead read{decoder, &list};
    return runProtected(state, readArbeitListProtected, &read);
}

SequenceFailure loadSequenceFile(const QString &path, ScheduleTables &tables)
{
    StateBudget budget;
    budget.clock.start();
    StateHolder holder{lua_newstate(boundedAlloc, &budget)};
    lua_State *state = holder.state;
    if (!state)
        return SequenceFailure::FileInvalid;
    lua_sethook(state, budgetHook, LUA_MASKCOUNT, kHookInterval);

    QByteArray source;
    if (!readSource(path, source) || !prepareSource(source))
        return SequenceFailure::FileInvalid;
    if (luaL_loadbuffer(state, source.constData(), size_t(source.size()), "=Sequence.lua") != 0)
        return SequenceFailure::FileInvalid;
    source.clear();
    if (lua_pcall(state, 0, 0, 0) != 0)
        return SequenceFailure::FileInvalid;

    EncodingRead encoding;
    if (!runProtected(state, readEncodingProtected, &encoding))
        return SequenceFailure::FileInvalid;
    if (!encoding.decoder.isValid())
        return SequenceFailure::NoEncoding;
    const TextDecoder &codec = encoding.decoder;

    const bool read =
        readStringList(state, "tivraSequence", codec, tables.tivraSequence) &&
        readStringList(state, "moongateSequence", codec, tables.moongateSequence) &&
        readArbeitList(state, codec, tables.arbeitSequence) &&
        readStringList(state, "weekdayEffectsName", codec, tables.weekdayEffectsName) &&
        readStringList(state, "weekdayEffectsContent", codec, tables.weekdayEffectsContent) &&
        readStringList(state, "weekdayEffectsAdvance", codec, tables.weekdayEffectsAdvance) &&
        readStringList(state, "dorrikSequence", codec, tables.dorrikSequence);
    if (!read)
        return SequenceFailure::FileInvalid;

    const bool complete =
        !tables.tivraSequence.isEmpty() && !tables.moongateSequence.isEmpty() &&
        !tables.arbeitSequence.isEmpty() && !tables.weekdayEffectsName.isEmpty() &&
        !tables.weekdayEffectsContent.isEmpty() && !tables.weekdayEffectsAdvance.isEmpty() &&
        !tables.dorrikSequence.isEmpty();
    return complete ? SequenceFailure::None : SequenceFailure::ContentMissing;
}

QString sequenceFailureText(SequenceFailure failure)
{
    switch (failure) {
    case SequenceFailure::None:
        break;
    case SequenceFailure::FileInvalid:
        return QStringLiteral("설정파일[Sequence.lua]이 잘못 되었습니다.\n"
                              "프로그램을 실행 할 수 없습니다.");
    case SequenceFailure::NoEncoding:
        return QStringLiteral(
            "설정파일[Sequence.lua]에서 encoding를 찾을 수 없거나 올바르지 않습니다.");
    case SequenceFailure::ContentMissing:
        return QStringLiteral("설정파일[Sequence.lua]의 내용이 누락 되었습니다.\n"
                              "프로그램을 실행 할 수 없습니다.");
    }
    return QString();
}
