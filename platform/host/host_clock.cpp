// The host clock: one reading for every timer and time query of the platform.
#include "host_clock.h"

#include <atomic>
#include <chrono>

namespace host {
namespace {

using Steady = std::chrono::steady_clock;

struct ClockState {
    // From the machine's start (the steady clock's), as Windows counts its ticks: a program's first
    // millisecond does not read 0, which a message's time would then say was never set.
    Steady::time_point start{};
    long long startUnixMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch() -
                                Steady::now().time_since_epoch()).count();
    bool bVirtual = false;
    unsigned long long virtualMs = 0;   // since start, not wrapped
};

ClockState& State()
{
    static ClockState s;
    return s;
}

unsigned long long RealElapsedMs()
{
    return (unsigned long long)std::chrono::duration_cast<std::chrono::milliseconds>(
        Steady::now() - State().start).count();
}

unsigned long long ElapsedMs()
{
    return State().bVirtual ? State().virtualMs : RealElapsedMs();
}

} // namespace

void UseVirtualClock(bool bVirtual)
{
    ClockState& s = State();
    if (bVirtual && !s.bVirtual)
        s.virtualMs = RealElapsedMs();
    else if (!bVirtual && s.bVirtual) {
        // Continue the real clock from where the virtual one stood.
        s.start = Steady::now() - std::chrono::milliseconds(s.virtualMs);
    }
    s.bVirtual = bVirtual;
}

bool IsVirtualClock() { return State().bVirtual; }

DWORD ClockMs() { return (DWORD)ElapsedMs(); }

void AdvanceClock(DWORD dwMs)
{
    if (State().bVirtual)
        State().virtualMs += dwMs;
}

void SetClockMs(DWORD dwMs)
{
    if (State().bVirtual)
        State().virtualMs = dwMs;
}

long long ClockUnixMs() { return State().startUnixMs + (long long)ElapsedMs(); }

long long ClockUnixTime() { return ClockUnixMs() / 1000; }

void SetClockUnixTime(long long tSeconds)
{
    if (State().bVirtual)
        State().startUnixMs = tSeconds * 1000 - (long long)State().virtualMs;
}

} // namespace host
