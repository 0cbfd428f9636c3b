// group_images.h - icons and cursors from the module's group resources, for LoadImage and
// LoadCursor (which live with GDI and the window manager).
#pragma once
#include <windows.h>

namespace dlg {

// bIcon: RT_GROUP_ICON, else RT_GROUP_CURSOR. cx/cy 0: the system's standard size.
HICON LoadGroupImage(HINSTANCE hInst, LPCSTR pszName, bool bIcon, int cx, int cy);

} // namespace dlg
