#pragma once
// The animation preview's time, at the engine's 60 ticks a second. Each
// frame's end is counted from the start of play, not from the end of the
// frame before, so a timer that fires a little late shortens the next wait
// instead of delaying every later frame.

#include <QtGlobal>

class PlayClock
{
public:
    static constexpr qint64 TicksPerSecond = 60;

    // Milliseconds from the start of play to the end of that many ticks, rounded.
    static qint64 msAt(qint64 ticks) { return (ticks * 1000 + TicksPerSecond / 2) / TicksPerSecond; }

    // Play starts at `now`, in milliseconds of any steady clock.
    void start(qint64 now)
    {
        m_start = now;
        m_ticks = 0;
    }
    // The frame shown now lasts `ticks`: the wait until it ends.
    qint64 wait(qint64 ticks, qint64 now)
    {
        m_ticks += ticks;
        return qMax<qint64>(0, m_start + msAt(m_ticks) - now);
    }
    // The ticks played since the start, the frame shown now included.
    qint64 ticks() const { return m_ticks; }

private:
    qint64 m_start = 0;
    qint64 m_ticks = 0;
};
