#pragma once

#include <QByteArray>
#include <QElapsedTimer>

#include <lua.hpp>

// A Lua state for a chunk a player may have downloaded from anywhere: no library opened, and a
// budget of memory, instructions and time, so the chunk can neither spin nor eat the machine.
// What exceeds the budget ends as a Lua error; kRunsTooLong marks the one of instructions and
// time.
class BoundedLuaState
{
  public:
    static constexpr size_t kMemoryLimit = 64u * 1024u * 1024u;

    BoundedLuaState();
    ~BoundedLuaState();
    BoundedLuaState(const BoundedLuaState &) = delete;
    BoundedLuaState &operator=(const BoundedLuaState &) = delete;

    // Null when not even an empty state could be made.
    lua_State *get() const { return state; }

    struct Budget {
        size_t used = 0;
        quint64 instructions = 0;
        QElapsedTimer clock;
    };

  private:
    Budget budget;
    lua_State *state = nullptr;
};

// The message of the error a spent budget raises.
extern const char *const kRunsTooLong;

// Runs `reader` with `read` as its light userdata in protected mode and leaves the stack as it
// was. False when it raised; `error` (when given) then holds the message.
bool runProtected(lua_State *state, lua_CFunction reader, void *read, QByteArray *error = nullptr);
