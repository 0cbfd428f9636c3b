// host_input.h - input injected by tests and the display: raw mouse and key events, taken by the
// window manager in order, which routes them as Windows does (hit test, capture, focus, hooks).
#pragma once
#include <windef.h>

#include <vector>

namespace host {

enum class InputType { MouseMove, MouseDown, MouseUp, Wheel, KeyDown, KeyUp };
enum MouseButton { kLeftButton = 0, kRightButton = 1, kMiddleButton = 2, kXButton1 = 3, kXButton2 = 4 };

struct InputEvent {
    InputType type = InputType::MouseMove;
    int  x = 0, y = 0;      // screen coordinates (mouse events)
    int  nButton = 0;       // MouseButton
    int  nWheel = 0;        // wheel delta, 120 per notch
    UINT vk = 0;            // virtual key (key events)
};

void InjectInput(const InputEvent& e);
void InjectMouseMove(int x, int y);
void InjectMouseDown(int x, int y, int nButton = kLeftButton);
void InjectMouseUp(int x, int y, int nButton = kLeftButton);
void InjectClick(int x, int y, int nButton = kLeftButton);   // move, down, up
void InjectWheel(int x, int y, int nDelta);
void InjectKeyDown(UINT vk);
void InjectKeyUp(UINT vk);
void InjectKey(UINT vk);                                     // down, up

// MessageBeep calls, recorded in order; TakeBeeps returns and forgets them.
void RecordBeep(UINT uType);
std::vector<UINT> TakeBeeps();

// For the window manager.
bool PopInput(InputEvent& e);
bool HasInput();
void SetInputListener(void (*pfnWake)());                    // called after each injection

} // namespace host
