// wnd_window.h - what the window files (wnd_window.cpp, wnd_tree.cpp, wnd_place.cpp) share; all
// of it is defined in wnd_window.cpp.
#pragma once
#include "wnd_state.h"

#include <string>
#include <vector>

namespace wnd {

// Set by ShowWindow and DestroyWindow for the hiding they do (wnd_window.cpp tells more).
extern bool g_bHidePassesActivation;

std::string Upper(LPCSTR psz);
bool        IsAtom(LPCSTR psz);
RECT        Offset(RECT rc, int dx, int dy);
// The window tree's order of siblings and of top-level windows.
void        Unlink(Window* w);
void        LinkAt(Window* w, Window* pParent, HWND hwndAfter);
bool        Restack(Window* w, HWND hwndAfter, bool bOwners);
void        InvalidateUncovered(const std::vector<Window*>& before, const Window* w);
// Frames and sizes.
void        RecalcClient(Window* w, const RECT* prcOld, WINDOWPOS* pwp);
DWORD       WithWindowEdge(DWORD dwStyle, DWORD dwExStyle);
RECT        NcInsets(DWORD dwStyle, DWORD dwExStyle);
MINMAXINFO  DefaultMinMaxInfo(const Window* w);
void        ShowOwnedWindows(HWND hwndOwner, bool bShow);
RECT        MaximizedRect(const Window* w);
RECT        MinimizedRect(const Window* w);

} // namespace wnd
