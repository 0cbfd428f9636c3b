/* input.h - one mouse button or key event through SendInput, for the programs that drive
 * Windows programs under Wine (driver.c, modal_probe.c). */
#pragma once
#include <windows.h>
#include <string.h>

static void Input(DWORD type, DWORD flags, WORD vk)
{
    INPUT in;
    memset(&in, 0, sizeof in);
    in.type = type;
    if (type == INPUT_MOUSE)
        in.mi.dwFlags = flags;
    else {
        in.ki.wVk = vk;
        in.ki.dwFlags = flags;
    }
    SendInput(1, &in, sizeof in);
}
