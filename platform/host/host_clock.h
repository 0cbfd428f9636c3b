// host_clock.h - the one clock behind GetTickCount, timeGetTime, Sleep, time() and timers.
// Real by default; a test switches it to virtual, after which it moves only when advanced.
#pragma once
#include <windef.h>

namespace host {

void  UseVirtualClock(bool bVirtual = true);   // virtual starts at the current reading
bool  IsVirtualClock();
DWORD ClockMs();                               // milliseconds since the machine's start, wraps as DWORD
void  AdvanceClock(DWORD dwMs);                // virtual only; ignored on the real clock
void  SetClockMs(DWORD dwMs);                  // virtual only
// The real time of day the clock stands for (seconds since 1970, UTC); the virtual clock starts
// at the real time of day unless set.
long long ClockUnixMs();                       // milliseconds since 1970 (UTC)
long long ClockUnixTime();                     // seconds
void  SetClockUnixTime(long long tSeconds);    // virtual only

} // namespace host
