// Debug output goes to the host's recorder.
#include <windows.h>
#include <host.h>

void WINAPI OutputDebugStringA(LPCSTR lpOutputString)
{
    host::RecordDebug(host::DebugKind::Output, nullptr, 0, lpOutputString ? lpOutputString : "");
}

// No debugger to break into: recorded like an assertion, and the program goes on.
void WINAPI DebugBreak(void) { host::RecordDebug(host::DebugKind::Assert, nullptr, 0, "DebugBreak"); }

// MessageBoxA is with the dialogs (dialog/msgbox.cpp).
