// host_display.h - the screen as the host shows it: headless (tests, screenshots) or an SDL2
// window. The window manager supplies the composed screen image and takes the close request.
#pragma once
#include <windef.h>

#include "host_gdi.h"

namespace host {

// The display shows the screen surface (ReadScreen) with the layered windows composed over it.
struct WindowManagerHooks {
    bool (*pfnCompose)(Pixels* pOut) = nullptr;        // the screen as seen, layered windows included
    void (*pfnQuit)(int nExitCode) = nullptr;          // PostQuitMessage
    // The close request of the active window: WM_CLOSE (the display window's close button, a
    // taskbar's Close), or with bWindowMenu WM_SYSCOMMAND SC_CLOSE (the window menu's Close).
    void (*pfnClose)(bool bWindowMenu) = nullptr;
    SHORT (*pfnKeyScan)(CHAR ch) = nullptr;            // VkKeyScanA, for typed text
};
void RegisterWindowManager(const WindowManagerHooks& hooks);
const WindowManagerHooks& WindowManager();

bool     ReadDisplay(Pixels* pOut);
COLORREF DisplayPixel(int x, int y);           // as RGB(); CLR_INVALID outside the screen
bool     CaptureDisplay(const char* pszPath);  // as PNG

// Headless unless a display is asked for, by OpenDisplay or ZELK_DISPLAY=sdl at start-up.
enum class DisplayKind { Headless, Sdl };
bool        OpenDisplay(DisplayKind kind);     // false (and headless) when no display can be opened
DisplayKind CurrentDisplay();
void        CloseDisplay();
void        PresentScreen();                   // shows the composed screen; no-op headless
void        PollDisplay();                     // turns the display's events into injected input
void        WaitDisplay(DWORD dwMaxMs);        // blocks up to dwMaxMs for display events or input

} // namespace host
