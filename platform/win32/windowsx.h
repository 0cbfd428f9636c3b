// windowsx.h - the message crackers' helpers that code takes from here rather than windows.h.
#pragma once
#include "windows.h"

// The signed coordinates of a mouse message's lParam.
#define GET_X_LPARAM(lp)    ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp)    ((int)(short)HIWORD(lp))
