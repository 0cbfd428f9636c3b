// mmsystem.h - the multimedia timer's clock.
#pragma once
#include "windef.h"
#include "winerror.h"

typedef UINT MMRESULT;
#define TIMERR_NOERROR  0
#define TIMERR_NOCANDO  97

// Counts milliseconds in 32 bits and wraps after about 49.7 days, so subtract unsigned values.
DWORD WINAPI timeGetTime(void);
MMRESULT WINAPI timeBeginPeriod(UINT uPeriod);
MMRESULT WINAPI timeEndPeriod(UINT uPeriod);
