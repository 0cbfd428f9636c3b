// wnd_state.h - the window manager's own state: classes, the window tree, the queue, timers,
// focus and input. One UI thread owns it; other threads only post.
#pragma once
#include <windows.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace wnd {

// What WM_WINDOWPOSCHANGED adds to the flags of a move: the client area kept its size, its place.
constexpr UINT kSwpNoClientSize = 0x0800;
constexpr UINT kSwpNoClientMove = 0x1000;

struct WndClass {
    std::string strName;
    ATOM        atom = 0;
    UINT        style = 0;
    WNDPROC     pfnProc = nullptr;
    int         cbClsExtra = 0;
    int         cbWndExtra = 0;
    HINSTANCE   hInstance = nullptr;
    HICON       hIcon = nullptr;
    HICON       hIconSm = nullptr;
    HCURSOR     hCursor = nullptr;
    HBRUSH      hbrBackground = nullptr;
    std::string strMenuName;
    std::vector<BYTE> extra;
    int         nWindows = 0;      // live windows of the class; a class in use cannot be unregistered
};

// One step in making a window's visible region (wnd_paint.cpp): a screen rectangle, cut by a
// window's region placed at its top-left corner when there is one, begun with, kept or cut away.
struct VisStep {
    enum Op : uint8_t { Begin, Keep, Cut } op = Begin;
    RECT     rc = {};
    HRGN     hrgnShape = nullptr;   // the window region, window coordinates; null for none
    uint64_t nShape = 0;            // the region's serial (0: none): steps compare by it, never by the handle
};

// A visible region made for a window's DCs, with the steps it was made from: it serves again
// while the same steps come out of the window tree.
struct VisCache {
    std::vector<VisStep> steps;
    HRGN hrgn = nullptr;            // screen coordinates
};

struct Window {
    HWND        hwnd = nullptr;
    WndClass*   pClass = nullptr;
    WNDPROC     pfnProc = nullptr;
    DWORD       dwStyle = 0;
    DWORD       dwExStyle = 0;
    Window*     pParent = nullptr;   // the desktop for top-level windows
    Window*     pOwner = nullptr;
    std::vector<Window*> children;   // z-order, topmost first
    RECT        rcWindow = {};       // in the parent's client coordinates
    RECT        rcClient = {};       // in the parent's client coordinates
    std::string strText;
    LONG_PTR    nId = 0;             // GWL_ID (child) or the menu (top-level)
    LONG_PTR    nUserData = 0;
    HINSTANCE   hInstance = nullptr;
    std::vector<BYTE> extra;
    std::map<std::string, HANDLE> props;
    DWORD       dwHelpId = 0;
    HRGN        hrgnWindow = nullptr; // owned; window coordinates
    uint64_t    nRgnSerial = 0;       // new with every SetWindowRgn: a handle's value may come back
    mutable std::vector<VisCache> visCache;   // the last visible regions made for its DCs (wnd_paint.cpp)
    HRGN        hrgnUpdate = nullptr; // client coordinates; NULL when nothing to paint
    HRGN        hrgnReach = nullptr;  // a CS_PARENTDC child's invalidations past its client area
    bool        bErase = false;       // WM_ERASEBKGND owed with the next BeginPaint
    HRGN        hrgnFrame = nullptr;  // client coordinates: the invalid part of the frame, outside the client
    bool        bNcPaint = false;     // WM_NCPAINT owed: invalidated with RDW_FRAME
    bool        bInternalPaint = false;
    bool        bPaintDispatched = false; // its WM_PAINT is being handled and BeginPaint not yet called
    bool        bDestroying = false;
    bool        bFreeing = false;     // its children are gone and WM_NCDESTROY comes: it takes no new
                                      // child, parent or place in the z-order
    bool        bDead = false;        // after WM_NCDESTROY; the handle is invalid
    bool        bMinimized = false;
    bool        bMaximized = false;
    bool        bRestoreToMax = false; // minimised from the maximised state: restoring maximises
    RECT        rcRestore = {};       // before minimise or maximise
    POINT       ptMin = {-1, -1};     // where it was last minimised (GetWindowPlacement)
    bool        bHiddenWithOwner = false; // hidden as its owner was minimised: shown again on restore
    // layered windows
    bool        bLayeredSet = false;  // SetLayeredWindowAttributes or UpdateLayeredWindow called
    BYTE        byAlpha = 255;
    COLORREF    crKey = 0;
    DWORD       dwLayerFlags = 0;
    std::vector<DWORD> layerBits;     // 0xAARRGGBB from UpdateLayeredWindow (premultiplied)
    int         nLayerWidth = 0, nLayerHeight = 0;
    bool        bLayerPerPixel = false;
};

struct Timer {
    HWND      hwnd = nullptr;
    UINT_PTR  id = 0;
    UINT      uElapse = 0;
    TIMERPROC pfnProc = nullptr;
    DWORD     dwDue = 0;
    bool      bSeen = false;    // due, and GetQueueStatus or a retrieval has looked since
};

struct Hook {
    HHOOK    hhk = nullptr;
    int      idHook = 0;
    HOOKPROC pfnProc = nullptr;
    bool     bGlobal = false;   // set for every thread (thread id 0)
};

struct Caret {
    HWND    hwnd = nullptr;
    HBITMAP hBitmap = nullptr;
    int     nWidth = 0, nHeight = 0;
    POINT   pt = {};
    int     nHide = 1;              // created hidden
    bool    bOn = false;            // currently drawn
    DWORD   dwNextBlink = 0;
};

struct State {
    std::map<std::string, std::unique_ptr<WndClass>> classes;   // upper-cased names
    std::map<HWND, std::unique_ptr<Window>> windows;
    std::vector<std::unique_ptr<Window>> dead;                  // freed when no message is in progress
    Window* pDesktop = nullptr;
    uintptr_t nNextHandle = 0x10020;
    ATOM nNextAtom = 0xC000;

    std::mutex mPosted;              // PostMessage may come from other threads
    std::deque<MSG> posted;
    bool bQuit = false;
    int nQuitCode = 0;
    MSG current = {};                // the message last retrieved (GetMessageTime/Pos)
    DWORD dwQueueNew = 0;            // QS_ kinds come since GetQueueStatus or a retrieval looked (under mPosted)

    std::vector<Timer> timers;
    UINT_PTR nNextThreadTimer = 0x7FF0;
    std::vector<std::unique_ptr<Hook>> hooks;
    uintptr_t nNextHook = 0x20010;

    HWND hwndFocus = nullptr;
    HWND hwndActive = nullptr;
    HWND hwndCapture = nullptr;
    HWND hwndMouse = nullptr;        // window last under the mouse
    HWND hwndPointerTop = nullptr;   // top-level window under the pointer when last looked at
    bool bPointerCheck = false;      // a top-level window changed: look again at the next retrieval
    HWND hwndTrackLeave = nullptr;   // TrackMouseEvent(TME_LEAVE)
    BYTE keySync[256] = {};          // as of the message being processed
    BYTE keyAsync[256] = {};
    POINT ptCursor = {};
    HCURSOR hCursor = nullptr;
    int nCursorShow = 0;
    UINT uDoubleClickTime = 500;
    UINT  uLastDownMsg = 0;          // the last button press, for double clicks
    HWND  hwndLastDown = nullptr;
    DWORD dwLastDownTime = 0;
    POINT ptLastDown = {};
    bool  bLastWasDouble = false;

    Caret caret;
    UINT uCaretBlink = 530;
    std::map<std::string, UINT> registeredMessages;
    UINT nNextRegistered = 0xC000;
    int nInProc = 0;                 // window procedures running
    bool bScreenChanged = true;
};

State& S();

// Handles: NULL and stale handles give nullptr; Get also sets ERROR_INVALID_WINDOW_HANDLE.
Window* Get(HWND hwnd);
Window* GetQuiet(HWND hwnd);
bool    Alive(HWND hwnd);
void    SetError(DWORD dwError);
DWORD   Now();

// Geometry, in screen coordinates.
POINT   ClientOrigin(const Window* w);
RECT    ScreenWindowRect(const Window* w);
RECT    ScreenClientRect(const Window* w);
bool    IsVisibleUpward(const Window* w);      // the window and every ancestor visible
bool    IsTopLevel(const Window* w);           // the parent is the desktop
bool    IsActivatable(const Window* w);        // not WS_CHILD alone: a top-level window, or a popup put inside a window
bool    IsChildStyle(const Window* w);         // WS_CHILD and not a child of the desktop
Window* TopLevelOf(Window* w);
Window* ActivationRootOf(Window* w);           // the first window up from w not WS_CHILD alone: the one activated for it
bool    IsDescendant(const Window* pAncestor, const Window* w);
bool    OwnedBy(const Window* o, const Window* w);     // o owned by w, directly or through owned windows
bool    PtInWindowShape(const Window* w, POINT ptScreen);

// Messages.
LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallHooks(int idHook, int nCode, WPARAM wParam, LPARAM lParam);
void    PurgeMessages(HWND hwnd);
void    MarkQueueNew(DWORD dwQs);                 // a message of the QS_ kind came (GetQueueStatus)

// Timers, focus, activation, input (wnd_input.cpp, wnd_message.cpp).
void    KillWindowTimers(HWND hwnd);
void    OnWindowHiddenOrGone(HWND hwnd, bool bDestroying);
void    OnWindowMinimized(HWND hwnd, bool bKeepActive);
HWND    NextToActivate(const Window* w, bool bSkipMinimized);   // topmost other window that may take the activation
void    ActivateWindow(HWND hwnd, UINT uHow);
bool    RetrieveInput(MSG& msg, HWND hwndFilter, UINT uMin, UINT uMax, bool bRemove);
void    DrainHostInput();
// A top-level window was shown, hidden, moved, sized, restacked or destroyed; at the next retrieval
// a still pointer that another one has come under gets a mouse move there.
void    PointerMayHaveChanged();
void    CheckPointerWindow();
void    UpdateCaret();
bool    NextCaretBlink(DWORD& dwDue);

// Painting (wnd_paint.cpp).
bool    FindPaintWindow(HWND hwndFilter, MSG& msg);
void    InvalidateWindow(HWND hwnd, const RECT* prcClient, HRGN hrgnClient, UINT uFlags);
void    EraseNow(HWND hwnd, UINT uFlags, bool bNamed);   // RDW_ERASENOW: frame and background owed, sent at once
// What a window left on the screen (a region in screen coordinates) is repainted below it.
void    InvalidateParentArea(Window* pParent, HRGN hrgnScreen);
// After a move: what the window and its descendants owe keeps only what their parents show.
void    CropUpdateToParents(Window* w);
// Whether anything of the window could be seen on the screen (its siblings aside).
bool    InSight(const Window* w);
void    DropUpdate(Window* w);
void    StartPaintHooks();
void    PresentIfChanged();
void    MarkScreenChanged();
void    DropVisibleCache(Window* w);                     // the window goes: its kept visible regions too
void    FollowHeldDCs();                                 // windows moved, sized, shown, hidden or restacked

// Placement (wnd_place.cpp).
void    SetWindowPosInternal(HWND hwnd, HWND hwndAfter, int x, int y, int cx, int cy, UINT uFlags);

} // namespace wnd
