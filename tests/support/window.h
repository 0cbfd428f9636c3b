// window.h - a hidden popup window for tests that need a CWnd with a handle, destroyed with it.
#pragma once
#include <afxwin.h>

class TestWindow : public CWnd {
public:
    TestWindow() { CreateEx(0, NULL, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL); }
    ~TestWindow() override { DestroyWindow(); }
};
