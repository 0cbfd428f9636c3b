// winuser_wnd.h - the window manager: classes, windows, messages, painting, input, focus, timers.
#pragma once
#include "windef.h"
#include "wingdi.h"
