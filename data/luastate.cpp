/*
 * Builds a Lua state whose allocator and count hook share one Budget, passed as the allocator's
 * user data. The allocator keeps bytes in use under a fixed cap. The hook runs every thousand
 * instructions, charges them and checks the instruction and wall-clock limits. runProtected runs a
 * C reader inside such a state.
 */
#include "data/luastate.h"

#include <cstdlib>

const char *const kRunsTooLong = "the schedule file runs too long";

namespace
{

constexpr int kHookInterval = 1000; // instructions between two budget checks
constexpr quint64 kInstructionLimit = 100'000'000;
constexpr qint64 kTimeLimitMs = 2000;
constexpr size_t kMemoryLimit = BoundedLuaState::kMemoryLimit;
using StateBudget = BoundedLuaState::Budget;

void *boundedAlloc(void *ud, void *ptr, size_t osize, size_t nsize)
{
    auto *budget = static_cast<StateBudget *>(ud);
    if (nsize == 0) {
        std::free(ptr);
        budget->used -= osize;
        return nullptr;
    }
    // Compared against the room left rather than summed, so the check cannot overflow; shrinking
    // skips it.
    if (nsize > osize && nsize - osize > kMemoryLimit - budget->used)
        return nullptr; // Lua turns this into a memory error
    void *grown = std::realloc(ptr, nsize);
    if (!grown)
        return nsize <= osize ? ptr : nullptr; // Lua relies on shrinking never failing
    budget->used = budget->used - osize + nsize;
    return grown;
}

void budgetHook(lua_State *state, lua_Debug *where)
{
    void *ud = nullptr;
    lua_getallocf(state, &ud);
    auto *budget = static_cast<StateBudget *>(ud);
    budget->instructions += kHookInterval;
    // With steps of 1000 instructions, the limit is passed after 100,000 steps, or sooner once 2
    // seconds have gone by since the constructor started the clock.
    if (budget->instructions <= kInstructionLimit && !budget->clock.hasExpired(kTimeLimitMs))
        return;
    // The line the chunk is stuck on, as Lua's own errors give it.
    if (lua_getinfo(state, "l", where) && where->currentline > 0)
        luaL_error(state, "Sequence.lua:%d: %s", where->currentline, kRunsTooLong);
    luaL_error(state, kRunsTooLong);
}

} // namespace

BoundedLuaState::BoundedLuaState()
{
    budget.clock.start();
    state = lua_newstate(boundedAlloc, &budget);
    if (state)
        lua_sethook(state, budgetHook, LUA_MASKCOUNT, kHookInterval);
}

BoundedLuaState::~BoundedLuaState()
{
    if (state)
        lua_close(state);
}

bool runProtected(lua_State *state, lua_CFunction reader, void *read, QByteArray *error)
{
    const int top = lua_gettop(state);
    const bool ok = lua_cpcall(state, reader, read) == 0;
    if (!ok && error) {
        size_t length = 0;
        const char *message = lua_tolstring(state, -1, &length);
        *error = message ? QByteArray(message, qsizetype(length)) : QByteArray();
    }
    // Drops the error message and anything the reader left, so the caller finds the stack as
    // before.
    lua_settop(state, top);
    return ok;
}
