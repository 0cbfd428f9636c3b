/*
 * Gives each test a visible parent window and keeps what the controls in it send there, so that a
 * test can drive a control and then look at the messages. ParentProc appends the listed messages
 * to one static list and lets an optional callback answer them before DefWindowProcA does. The
 * input helpers inject events through the host and then pump the queue, so their effects are in
 * place on return. SetUp has to run before Make, which creates its controls as children of
 * m_hwndParent.
 */
#include "ctl_fixture.h"

namespace {

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_HSCROLL: case WM_VSCROLL: case WM_COMMAND: case WM_DRAWITEM: case WM_MEASUREITEM:
    case WM_DELETEITEM: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC: case WM_VKEYTOITEM: case WM_CHARTOITEM:
    case WM_NOTIFY: case WM_CONTEXTMENU: {
        // Recorded before the callback is asked, so answered messages are in the list too. An
        // lParam that is a pointer is kept as a bare value: what it points to may be gone when the
        // test reads the record.
        ControlTest::Record().push_back(Sent{msg, wParam, lParam});
        LRESULT r = 0;
        if (ControlTest::Answer() && ControlTest::Answer()(msg, wParam, lParam, &r))
            return r;
        break;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)>& ControlTest::Answer()
{
    static std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> f;
    return f;
}

std::vector<Sent>& ControlTest::Record()
{
    static std::vector<Sent> v;
    return v;
}

void ControlTest::SetUp()
{
    host::UseVirtualClock();
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ParentProc;
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = "CtlParent";
    // Runs for every test; once the class exists the call fails, which does no harm because the
    // first registration stays in force.
    RegisterClassA(&wc);
    Answer() = nullptr;
    m_hwndParent = CreateWindowExA(0, "CtlParent", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, kLeft, kTop, 400, 300,
                                   nullptr, nullptr, nullptr, nullptr);
    Pump();
    // The record is static and outlives a test, so this drops the last test's leftovers along with
    // what creating the parent caused.
    Record().clear();
}

void ControlTest::TearDown()
{
    // Dropped before the window goes, so that messages sent during destruction can't reach a
    // callback that refers to locals of the finished test.
    Answer() = nullptr;
    ReleaseCapture();
    DestroyWindow(m_hwndParent);
    Pump();
}

HWND ControlTest::Make(LPCSTR pszClass, LPCSTR pszText, DWORD dwStyle, int x, int y, int cx, int cy, int nId,
                       DWORD dwExStyle)
{
    HWND hwnd = CreateWindowExA(dwExStyle, pszClass, pszText, WS_CHILD | WS_VISIBLE | dwStyle, x, y, cx, cy,
                                m_hwndParent, (HMENU)(INT_PTR)nId, nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr) << pszClass;
    Pump();
    return hwnd;
}

std::vector<Sent> ControlTest::Take(std::vector<UINT> filter)
{
    std::vector<Sent> v;
    for (const Sent& s : Record()) {
        bool bKeep = filter.empty();
        for (UINT m : filter)
            bKeep |= m == s.msg;
        if (bKeep)
            v.push_back(s);
    }
    // Clears the messages the filter passed over as well: after Take({WM_COMMAND}) a recorded
    // WM_CTLCOLOREDIT is lost.
    Record().clear();
    return v;
}

void ControlTest::Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

POINT ControlTest::At(HWND hwnd, int x, int y)
{
    POINT pt = {x, y};
    ClientToScreen(hwnd, &pt);
    return pt;
}

void ControlTest::Click(HWND hwnd, int x, int y)
{
    POINT pt = At(hwnd, x, y);
    host::InjectClick(pt.x, pt.y);
    Pump();
}

void ControlTest::Type(const char* psz)
{
    for (; *psz; psz++) {
        // The low byte is the virtual key and 0x100 stands for Shift: 'H' is typed with Shift
        // held, 'i' without.
        SHORT vk = VkKeyScanA(*psz);
        if (vk & 0x100)
            host::InjectKeyDown(VK_SHIFT);
        host::InjectKey(vk & 0xFF);
        if (vk & 0x100)
            host::InjectKeyUp(VK_SHIFT);
    }
    Pump();
}

HIMAGELIST ControlTest::MakeImageList(int cx, int cy, std::vector<COLORREF> colours)
{
    HIMAGELIST himl = ImageList_Create(cx, cy, ILC_COLOR24 | ILC_MASK, (int)colours.size(), 4);
    for (COLORREF cr : colours) {
        HDC hdc = CreateCompatibleDC(nullptr);
        HBITMAP hbm = CreateBitmap(cx, cy, 1, 32, nullptr);
        HGDIOBJ hOld = SelectObject(hdc, hbm);
        RECT rc = {0, 0, cx, cy};
        // White is the mask colour given to ImageList_AddMasked, so these pixels turn transparent.
        // For a 16 x 16 image the block is {1, 3, 15, 14}.
        FillRect(hdc, &rc, (HBRUSH)GetStockObject(WHITE_BRUSH));
        HBRUSH hbr = CreateSolidBrush(cr);
        RECT rcBody = {1, cy / 5, cx - 1, cy - 2};
        FillRect(hdc, &rcBody, hbr);
        DeleteObject(hbr);
        SelectObject(hdc, hOld);
        DeleteDC(hdc);
        // The list copies the pixels, so the bitmap can be deleted next; it had to be out of the
        // DC first.
        ImageList_AddMasked(himl, hbm, RGB(255, 255, 255));
        DeleteObject(hbm);
    }
    return himl;
}
