// Time on the host clock: every reading comes from the one clock, real or virtual.
#include <windows.h>
#include <host.h>

#include <chrono>
#include <thread>
#include <time.h>

// Serves the Win32 time calls from the host clock. Tick counts and the performance counter read
// its millisecond count, while calendar times start from its Unix time and are split into fields
// by one shared helper. Conversion to and from FILETIME passes through Unix time as well, shifted
// by the distance between the 1601 and 1970 epochs. Sleeping moves the clock itself when it is
// virtual and blocks the thread otherwise.
DWORD WINAPI GetTickCount(void) { return host::ClockMs(); }

DWORD WINAPI timeGetTime(void) { return host::ClockMs(); }

// Any period is accepted and ignored; neither Sleep nor the tick readings depend on it.
MMRESULT WINAPI timeBeginPeriod(UINT uPeriod) { return TIMERR_NOERROR; }
MMRESULT WINAPI timeEndPeriod(UINT uPeriod) { return TIMERR_NOERROR; }

void WINAPI Sleep(DWORD dwMilliseconds)
{
    // On the virtual clock a sleep takes no real time: the clock moves by the interval.
    if (host::IsVirtualClock())
        host::AdvanceClock(dwMilliseconds);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

namespace {

void FromUnixMs(long long ms, bool bLocal, LPSYSTEMTIME st)
{
    // Whole seconds go through the C library and the remainder becomes the milliseconds: 1500
    // gives second 1 and 500 ms.
    time_t t = (time_t)(ms / 1000);
    struct tm tmv;
    if (bLocal)
        localtime_r(&t, &tmv);
    else
        gmtime_r(&t, &tmv);
    // struct tm counts years from 1900 and months from 0, SYSTEMTIME from year 0 and month 1.
    st->wYear = (WORD)(tmv.tm_year + 1900);
    st->wMonth = (WORD)(tmv.tm_mon + 1);
    st->wDayOfWeek = (WORD)tmv.tm_wday;
    st->wDay = (WORD)tmv.tm_mday;
    st->wHour = (WORD)tmv.tm_hour;
    st->wMinute = (WORD)tmv.tm_min;
    st->wSecond = (WORD)tmv.tm_sec;
    st->wMilliseconds = (WORD)(ms % 1000);
}

const long long kFileTimeEpochDiff = 11644473600LL;   // seconds from 1601 to 1970

} // namespace

void WINAPI GetSystemTime(LPSYSTEMTIME lpSystemTime)
{
    if (lpSystemTime)
        FromUnixMs(host::ClockUnixMs(), false, lpSystemTime);
}

void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime)
{
    if (lpSystemTime)
        FromUnixMs(host::ClockUnixMs(), true, lpSystemTime);
}

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime)
{
    if (!lpSystemTime || !lpFileTime || lpSystemTime->wMonth < 1 || lpSystemTime->wMonth > 12) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct tm tmv = {};
    tmv.tm_year = lpSystemTime->wYear - 1900;
    tmv.tm_mon = lpSystemTime->wMonth - 1;
    tmv.tm_mday = lpSystemTime->wDay;
    tmv.tm_hour = lpSystemTime->wHour;
    tmv.tm_min = lpSystemTime->wMinute;
    tmv.tm_sec = lpSystemTime->wSecond;
    // timegm reads the fields as UTC, so the local time zone has no effect. wDayOfWeek is not
    // used.
    long long secs = (long long)timegm(&tmv) + kFileTimeEpochDiff;
    // FILETIME counts 100 ns units, 10,000,000 to a second and 10,000 to a millisecond. The start
    // of 1970 gives 11644473600 seconds, or 116444736000000000 units.
    unsigned long long ticks = (unsigned long long)secs * 10000000ULL + lpSystemTime->wMilliseconds * 10000ULL;
    lpFileTime->dwLowDateTime = (DWORD)ticks;
    lpFileTime->dwHighDateTime = (DWORD)(ticks >> 32);
    return TRUE;
}

BOOL WINAPI FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime)
{
    if (!lpFileTime || !lpSystemTime) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    unsigned long long ticks = ((unsigned long long)lpFileTime->dwHighDateTime << 32) | lpFileTime->dwLowDateTime;
    // Dividing while still unsigned brings any 64-bit count into signed range before the epoch is
    // subtracted. Parts of a millisecond are dropped: 15,000 units count as 1 ms.
    long long ms = (long long)(ticks / 10000ULL) - kFileTimeEpochDiff * 1000;
    FromUnixMs(ms, false, lpSystemTime);
    return TRUE;
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency)
{
    if (!lpFrequency)
        return FALSE;
    // Must match the unit of QueryPerformanceCounter, which reports milliseconds: a difference of
    // 250 counts is 250 / 1000 = 0.25 s.
    lpFrequency->QuadPart = 1000;
    return TRUE;
}

// Millisecond resolution on the host clock, so that it agrees with GetTickCount.
BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount)
{
    if (!lpPerformanceCount)
        return FALSE;
    lpPerformanceCount->QuadPart = host::ClockMs();
    return TRUE;
}
