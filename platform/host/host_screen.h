// host_screen.h - the emulated screen's size and depth (default 1024x768, 32 bpp).
#pragma once
#include <windef.h>

namespace host {

void SetScreenSize(int nWidth, int nHeight);
int  ScreenWidth();
int  ScreenHeight();

} // namespace host
