// The emulated screen's size, read by GetSystemMetrics and the display.
#include "host_screen.h"

namespace host {
namespace {
int g_nScreenWidth = 1024;
int g_nScreenHeight = 768;
} // namespace

void SetScreenSize(int nWidth, int nHeight)
{
    if (nWidth > 0 && nHeight > 0) {
        g_nScreenWidth = nWidth;
        g_nScreenHeight = nHeight;
    }
}

int ScreenWidth() { return g_nScreenWidth; }
int ScreenHeight() { return g_nScreenHeight; }

} // namespace host
