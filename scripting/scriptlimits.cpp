#include "scripting/scriptlimits.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

const char* const ScriptLimits::stoppedText = "script stopped";

namespace {

// Instructions between two looks at the clock: rare enough to cost little,
// often enough that a plain Lua loop is seen within a millisecond.
const int hookCount = 1000;
// A growth this large is a slow operation: watch at the next instruction.
const size_t largeGrowth = size_t(1) << 20;
const qint64 eventIntervalNs = 50 * 1000000LL;
// The longest stretch between two looks counted as running: a C call that
// held control longer (a modal dialog, a save) was not the script looping.
const qint64 longestStepNs = 200 * 1000000LL;

int panic(lua_State* L)
{
    std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", lua_tostring(L, -1));
    return 0;
}

} // namespace

ScriptLimits::~ScriptLimits()
{
    closeState();
}

lua_State* ScriptLimits::newState()
{
    closeState();
    m_used = 0;
    m_ran = 0;
    m_nextAskNs = 0;
    m_stopped = false;
    m_hurried = false;
    lua_State* L = lua_newstate(&ScriptLimits::allocate, this);
    if (!L)
        return nullptr;
    m_state = L;
    lua_atpanic(L, panic);
    lua_sethook(L, &ScriptLimits::hook, LUA_MASKCOUNT, hookCount);
    m_clock.start();
    m_lastTick = 0;
    m_lastEvents = 0;
    return L;
}

void ScriptLimits::closeState()
{
    if (!m_state)
        return;
    lua_close(m_state);
    m_state = nullptr;
}

ScriptLimits* ScriptLimits::of(lua_State* L)
{
    void* ud = nullptr;
    return lua_getallocf(L, &ud) == &ScriptLimits::allocate ? static_cast<ScriptLimits*>(ud) : nullptr;
}

void ScriptLimits::check(lua_State* L)
{
    if (ScriptLimits* limits = of(L))
        limits->tick(L);
}

void* ScriptLimits::allocate(void* ud, void* block, size_t oldSize, size_t newSize)
{
    auto* self = static_cast<ScriptLimits*>(ud);
    if (newSize == 0) {
        std::free(block);
        self->m_used -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize) {
        const size_t growth = newSize - oldSize;
        if (growth > self->m_memoryLimit - std::min(self->m_used, self->m_memoryLimit))
            return nullptr;
        if (growth >= largeGrowth)
            self->watchSoon();
    }
    void* grown = std::realloc(block, newSize);
    if (grown)
        self->m_used = self->m_used - oldSize + newSize;
    return grown;
}

void ScriptLimits::hook(lua_State* L, lua_Debug*)
{
    check(L);
}

void ScriptLimits::watchSoon()
{
    if (!m_state || m_hurried || m_stopped)
        return;
    // Only fields of the state change here, which Lua allows at any time.
    lua_sethook(m_state, &ScriptLimits::hook, LUA_MASKCOUNT, 1);
    m_hurried = true;
}

void ScriptLimits::tick(lua_State* L)
{
    if (m_stopped)
        raiseStop(L);
    if (m_hurried) {
        m_hurried = false;
        lua_sethook(m_state, &ScriptLimits::hook, LUA_MASKCOUNT, hookCount);
    }
    const qint64 now = m_clock.nsecsElapsed();
    m_ran += std::min(now - m_lastTick, longestStepNs);
    m_lastTick = now;
    if (now - m_lastEvents >= eventIntervalNs && QCoreApplication::instance()) {
        // Paint and timers only: a click must not start another run or close
        // a project under the script; the clicks wait for the run's end.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_lastEvents = m_lastTick = m_clock.nsecsElapsed();
    }
    if (m_ran < std::max(m_timeLimitNs, m_nextAskNs))
        return;
    m_nextAskNs = m_ran + m_repeatNs;
    const bool stop = m_ask && m_ask(m_ran / 1000000000);
    m_lastTick = m_clock.nsecsElapsed();
    if (stop) {
        m_stopped = true;
        raiseStop(L);
    }
}

void ScriptLimits::raiseStop(lua_State* L)
{
    // Every instruction raises again, in this thread and the main one, so a
    // pcall or a coroutine that caught the error cannot keep the script going.
    lua_sethook(L, &ScriptLimits::hook, LUA_MASKCOUNT, 1);
    if (m_state && m_state != L)
        lua_sethook(m_state, &ScriptLimits::hook, LUA_MASKCOUNT, 1);
    luaL_error(L, "%s", stoppedText);
    std::abort();  // luaL_error does not return
}
