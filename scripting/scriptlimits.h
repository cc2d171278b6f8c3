#pragma once
// The time and memory bounds of a script's Lua state. Every allocation of the
// state counts against a memory limit, past which Lua gets its "not enough
// memory" error instead of the process running out. An instruction hook keeps
// the window painting while the script runs and, once the script has run past
// the time limit, asks whether to stop it, and again after every further
// stretch of the repeat interval the script runs; stopping raises a Lua error on
// every following instruction, so no pcall can hold it back.

#include <lua.hpp>

#include <QElapsedTimer>

#include <cstddef>
#include <functional>

class ScriptLimits
{
public:
    static constexpr size_t defaultMemoryLimit = size_t(512) << 20;
    static constexpr qint64 defaultTimeLimitMs = 10000;
    static constexpr qint64 defaultRepeatIntervalMs = 30000;
    // The objects (widgets, layouts, dialogs) a run may keep alive at once.
    static constexpr int defaultObjectLimit = 100000;
    static const char* const stoppedText;

    ScriptLimits() = default;
    ~ScriptLimits();
    ScriptLimits(const ScriptLimits&) = delete;
    ScriptLimits& operator=(const ScriptLimits&) = delete;

    // A state bound by these limits; null when not even the state fits. One
    // state at a time: an open one is closed first.
    lua_State* newState();
    void closeState();
    lua_State* state() const { return m_state; }

    void setMemoryLimit(size_t bytes) { m_memoryLimit = bytes; }
    size_t memoryLimit() const { return m_memoryLimit; }
    size_t memoryUsed() const { return m_used; }
    // Applied to the registry of each new state.
    void setObjectLimit(int objects) { m_objectLimit = objects; }
    int objectLimit() const { return m_objectLimit; }
    void setTimeLimit(qint64 ms) { m_timeLimitNs = ms * 1000000; }
    // The running time between a No to the question and the next question.
    void setRepeatInterval(qint64 ms) { m_repeatNs = ms * 1000000; }
    // Called with the seconds run so far; true stops the script.
    void setStopQuestion(std::function<bool(qint64)> ask) { m_ask = std::move(ask); }

    // The limits of the state, or null for a state they do not bind.
    static ScriptLimits* of(lua_State* L);
    // Called by the hook and by C loops the hook cannot reach (the pattern
    // matcher): keeps the window responsive, asks, and raises the stop error.
    static void check(lua_State* L);

private:
    static void* allocate(void* ud, void* block, size_t oldSize, size_t newSize);
    static void hook(lua_State* L, lua_Debug*);
    void tick(lua_State* L);
    void watchSoon();
    [[noreturn]] void raiseStop(lua_State* L);

    lua_State* m_state = nullptr;
    size_t m_memoryLimit = defaultMemoryLimit;
    size_t m_used = 0;
    int m_objectLimit = defaultObjectLimit;
    qint64 m_timeLimitNs = defaultTimeLimitMs * 1000000;
    qint64 m_repeatNs = defaultRepeatIntervalMs * 1000000;
    // The running time the question waits for after a No; 0 before the first.
    qint64 m_nextAskNs = 0;
    std::function<bool(qint64)> m_ask;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    qint64 m_lastEvents = 0;
    qint64 m_ran = 0;
    bool m_stopped = false;
    bool m_hurried = false;
};
