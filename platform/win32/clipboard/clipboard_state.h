// clipboard_state.h - what the window manager tells the clipboard.
#pragma once
#include <windows.h>

namespace clip {

// A window is gone: it no longer owns the clipboard, and a clipboard it opened is closed.
void WindowDestroyed(HWND hwnd);

} // namespace clip
