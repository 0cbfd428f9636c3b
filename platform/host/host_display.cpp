// The display: screen capture and PNG output for every run, and an SDL2 window for people.
#include "host_display.h"

#include "host_input.h"
#include "host_screen.h"

#include <wingdi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef ZELK_HAVE_SDL2
#include <SDL.h>
#include <dlfcn.h>
#endif

namespace host {
namespace {

// Reads the screen as an image, through the window manager's compose hook when one is registered
// and from the screen surface otherwise, and delivers it as a pixel, a PNG or the content of an
// SDL window. OpenDisplay builds that window, PresentScreen copies the current image into it, and
// PollDisplay and WaitDisplay turn its events into injected input. These act on the window only
// while g_kind is Sdl. The window's objects live in g_sdl until CloseDisplay destroys them.
WindowManagerHooks g_hooks;

#ifdef ZELK_HAVE_SDL2
// SDL is opened when a window is asked for: a headless run neither loads it nor the sound,
// X11 and Wayland libraries it pulls in, which made every run's start several times slower.
#define ZELK_SDL_CALLS(X)                                                                        \
    X(SDL_CreateRenderer) X(SDL_CreateTexture) X(SDL_CreateWindow) X(SDL_DestroyRenderer)        \
    X(SDL_DestroyTexture) X(SDL_DestroyWindow) X(SDL_GetMouseState) X(SDL_Init) X(SDL_PollEvent) \
    X(SDL_Quit) X(SDL_QuitSubSystem) X(SDL_RenderClear) X(SDL_RenderCopy) X(SDL_RenderPresent)   \
    X(SDL_UpdateTexture) X(SDL_WaitEventTimeout)
// One pointer for each name in the list, typed from SDL's own declaration. Calling a further SDL
// function takes both an entry in the list and a redirecting define below.
struct SdlCalls {
#define ZELK_SDL_POINTER(name) decltype(&::name) p##name = nullptr;
    ZELK_SDL_CALLS(ZELK_SDL_POINTER)
#undef ZELK_SDL_POINTER
};
// The pointers stay null until LoadSdl succeeds, so no redirected SDL call may run before that.
SdlCalls g_sdlCalls;

bool LoadSdl()
{
    static void* s_hLib = nullptr;
    if (s_hLib)
        return true;
    // RTLD_NOW makes unresolved symbols fail here, where the caller can stay headless, instead of
    // at some later call.
    void* h = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!h)
        return false;
    // Filled locally first, so an incomplete set never reaches g_sdlCalls.
    SdlCalls calls;
    bool bAll = true;
#define ZELK_SDL_LOAD(name)                                                                      \
    calls.p##name = reinterpret_cast<decltype(&::name)>(dlsym(h, #name));                        \
    bAll = bAll && calls.p##name;
    // Must stand before the redirecting defines: the macro takes decltype(&::name), and after them
    // the name would expand to the pointer expression and no longer compile.
    ZELK_SDL_CALLS(ZELK_SDL_LOAD)
#undef ZELK_SDL_LOAD
    if (!bAll) {
        // One missing function rejects the whole library. s_hLib stays null, so a later call tries
        // again.
        dlclose(h);
        return false;
    }
    g_sdlCalls = calls;
    s_hLib = h;
    return true;
}

// From here on the calls below go through the library opened at run time.
#define SDL_CreateRenderer (*g_sdlCalls.pSDL_CreateRenderer)
#define SDL_CreateTexture (*g_sdlCalls.pSDL_CreateTexture)
#define SDL_CreateWindow (*g_sdlCalls.pSDL_CreateWindow)
#define SDL_DestroyRenderer (*g_sdlCalls.pSDL_DestroyRenderer)
#define SDL_DestroyTexture (*g_sdlCalls.pSDL_DestroyTexture)
#define SDL_DestroyWindow (*g_sdlCalls.pSDL_DestroyWindow)
#define SDL_GetMouseState (*g_sdlCalls.pSDL_GetMouseState)
#define SDL_Init (*g_sdlCalls.pSDL_Init)
#define SDL_PollEvent (*g_sdlCalls.pSDL_PollEvent)
#define SDL_Quit (*g_sdlCalls.pSDL_Quit)
#define SDL_QuitSubSystem (*g_sdlCalls.pSDL_QuitSubSystem)
#define SDL_RenderClear (*g_sdlCalls.pSDL_RenderClear)
#define SDL_RenderCopy (*g_sdlCalls.pSDL_RenderCopy)
#define SDL_RenderPresent (*g_sdlCalls.pSDL_RenderPresent)
#define SDL_UpdateTexture (*g_sdlCalls.pSDL_UpdateTexture)
#define SDL_WaitEventTimeout (*g_sdlCalls.pSDL_WaitEventTimeout)

// The size is the screen's at opening time; PresentScreen clips to it.
struct SdlDisplay {
    SDL_Window* pWindow = nullptr;
    SDL_Renderer* pRenderer = nullptr;
    SDL_Texture* pTexture = nullptr;
    int nWidth = 0, nHeight = 0;
};
SdlDisplay g_sdl;

// SDL key codes to Windows virtual keys (US layout).
UINT VirtualKey(SDL_Keycode key)
{
    // SDL codes letters as lower case ASCII while Windows uses the upper case value: 'a' (0x61)
    // becomes 0x41.
    if (key >= 'a' && key <= 'z')
        return (UINT)(key - 'a' + 'A');
    if (key >= '0' && key <= '9')
        return (UINT)key;
    // Both sides number F1 to F12 consecutively, so F5 gives 0x70 + 4 = 0x74.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return 0x70 + (UINT)(key - SDLK_F1);
    switch (key) {
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN: case SDLK_KP_ENTER: return 0x0D;
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_SPACE: return 0x20;
    case SDLK_PAGEUP: return 0x21;
    case SDLK_PAGEDOWN: return 0x22;
    case SDLK_END: return 0x23;
    case SDLK_HOME: return 0x24;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    // Left and right modifiers fold into the one general virtual key.
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 0x10;
    case SDLK_LCTRL: case SDLK_RCTRL: return 0x11;
    case SDLK_LALT: case SDLK_RALT: return 0x12;
    case SDLK_SEMICOLON: return 0xBA;
    case SDLK_EQUALS: return 0xBB;
    case SDLK_COMMA: return 0xBC;
    case SDLK_MINUS: return 0xBD;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_SLASH: return 0xBF;
    case SDLK_BACKQUOTE: return 0xC0;
    case SDLK_LEFTBRACKET: return 0xDB;
    case SDLK_BACKSLASH: return 0xDC;
    case SDLK_RIGHTBRACKET: return 0xDD;
    case SDLK_QUOTE: return 0xDE;
    case SDLK_KP_PLUS: return 0x6B;
    case SDLK_KP_MINUS: return 0x6D;
    // Zero means no match, and HandleEvent drops such a key.
    default: return 0;
    }
}

int Button(Uint8 b)
{
    switch (b) {
    case SDL_BUTTON_RIGHT: return kRightButton;
    case SDL_BUTTON_MIDDLE: return kMiddleButton;
    case SDL_BUTTON_X1: return kXButton1;
    case SDL_BUTTON_X2: return kXButton2;
    default: return kLeftButton;
    }
}

void HandleEvent(const SDL_Event& ev)
{
    switch (ev.type) {
    case SDL_QUIT:
        // Only passes the request on; the SDL window stays open until CloseDisplay runs.
        if (g_hooks.pfnClose)
            g_hooks.pfnClose(false);
        break;
    case SDL_MOUSEMOTION:
        InjectMouseMove(ev.motion.x, ev.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
        InjectMouseDown(ev.button.x, ev.button.y, Button(ev.button.button));
        break;
    case SDL_MOUSEBUTTONUP:
        InjectMouseUp(ev.button.x, ev.button.y, Button(ev.button.button));
        break;
    case SDL_MOUSEWHEEL: {
        // The position is asked for separately, as only the amount turned is taken from the wheel
        // event.
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        // Windows counts 120 for one wheel notch, so two notches toward the user (y = -2) become
        // -240.
        InjectWheel(x, y, ev.wheel.y * 120);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (UINT vk = VirtualKey(ev.key.keysym.sym)) {
            if (ev.type == SDL_KEYDOWN)
                InjectKeyDown(vk);
            else
                InjectKeyUp(vk);
        }
        break;
    case SDL_WINDOWEVENT:
        // The window's content may be lost once it was covered, so it is drawn again.
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED)
            PresentScreen();
        break;
    default:
        break;
    }
}
#endif

DisplayKind g_kind = DisplayKind::Headless;

// Opens the window during static initialisation when the environment asks for it. The result is
// ignored, so a run that cannot open one goes on headless.
struct AutoOpen {
    AutoOpen()
    {
        const char* psz = std::getenv("ZELK_DISPLAY");
        if (psz && std::strcmp(psz, "sdl") == 0)
            OpenDisplay(DisplayKind::Sdl);
    }
};

} // namespace

void RegisterWindowManager(const WindowManagerHooks& hooks) { g_hooks = hooks; }
const WindowManagerHooks& WindowManager() { return g_hooks; }

bool ReadDisplay(Pixels* pOut)
{
    if (!pOut)
        return false;
    // The hook may not be registered yet, for instance when the display opens at start-up; the
    // bare screen surface then serves.
    if (g_hooks.pfnCompose)
        return g_hooks.pfnCompose(pOut);
    return ReadScreen(pOut);
}

COLORREF DisplayPixel(int x, int y)
{
    Pixels p;
    return ReadDisplay(&p) ? p.At(x, y) : CLR_INVALID;
}

bool CaptureDisplay(const char* pszPath)
{
    Pixels p;
    // Nothing is written when the screen cannot be read.
    return ReadDisplay(&p) && WritePng(pszPath, p);
}

bool OpenDisplay(DisplayKind kind)
{
    if (kind == g_kind)
        return true;
    CloseDisplay();
    if (kind == DisplayKind::Headless)
        return true;
#ifdef ZELK_HAVE_SDL2
    // LoadSdl has to come first, since SDL_Init is called through a pointer it fills.
    if (!LoadSdl() || SDL_Init(SDL_INIT_VIDEO) != 0)
        return false;
    g_sdl.nWidth = ScreenWidth();
    g_sdl.nHeight = ScreenHeight();
    g_sdl.pWindow = SDL_CreateWindow("Zelk", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     g_sdl.nWidth, g_sdl.nHeight, 0);
    // Each step runs only if the one before succeeded, so the single test of pTexture below covers
    // all three.
    if (g_sdl.pWindow)
        g_sdl.pRenderer = SDL_CreateRenderer(g_sdl.pWindow, -1, SDL_RENDERER_SOFTWARE);
    if (g_sdl.pRenderer)
        g_sdl.pTexture = SDL_CreateTexture(g_sdl.pRenderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, g_sdl.nWidth, g_sdl.nHeight);
    // g_kind is still Headless here, so CloseDisplay destroys what was created but skips the
    // subsystem shutdown; SDL_Quit does that.
    if (!g_sdl.pTexture) {
        CloseDisplay();
        SDL_Quit();
        return false;
    }
    // Set before the first PresentScreen, which returns at once while the kind is Headless.
    g_kind = DisplayKind::Sdl;
    PresentScreen();
    return true;
#else
    return false;
#endif
}

DisplayKind CurrentDisplay() { return g_kind; }

void CloseDisplay()
{
#ifdef ZELK_HAVE_SDL2
    // Released in reverse order of creation, as destroying a renderer also frees its textures.
    // With nothing open all three are null and no SDL function is called.
    if (g_sdl.pTexture)
        SDL_DestroyTexture(g_sdl.pTexture);
    if (g_sdl.pRenderer)
        SDL_DestroyRenderer(g_sdl.pRenderer);
    if (g_sdl.pWindow)
        SDL_DestroyWindow(g_sdl.pWindow);
    if (g_kind == DisplayKind::Sdl)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Clears the pointers, so closing twice does not destroy anything twice.
    g_sdl = SdlDisplay();
#endif
    g_kind = DisplayKind::Headless;
}

void PresentScreen()
{
#ifdef ZELK_HAVE_SDL2
    if (g_kind != DisplayKind::Sdl)
        return;
    Pixels image;
    if (!ReadDisplay(&image))
        return;
    // Clips to the smaller of image and window: a 1024x768 image in an 800x600 window shows its
    // top left 800x600.
    int w = image.cx < g_sdl.nWidth ? image.cx : g_sdl.nWidth;
    int h = image.cy < g_sdl.nHeight ? image.cy : g_sdl.nHeight;
    SDL_Rect rc = {0, 0, w, h};
    // The pitch is the full image row, not the clipped width: 1024 * 4 = 4096 bytes, even if 800
    // pixels are copied.
    SDL_UpdateTexture(g_sdl.pTexture, &rc, image.aPixels.data(), image.cx * 4);
    SDL_RenderClear(g_sdl.pRenderer);
    SDL_RenderCopy(g_sdl.pRenderer, g_sdl.pTexture, &rc, &rc);
    SDL_RenderPresent(g_sdl.pRenderer);
#endif
}

void PollDisplay()
{
#ifdef ZELK_HAVE_SDL2
    if (g_kind != DisplayKind::Sdl)
        return;
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
        HandleEvent(ev);
#endif
}

void WaitDisplay(DWORD dwMaxMs)
{
#ifdef ZELK_HAVE_SDL2
    if (g_kind == DisplayKind::Sdl) {
        SDL_Event ev;
        // SDL takes an int, so a wait such as INFINITE (0xFFFFFFFF) is cut to 0x7FFFFFFF instead
        // of turning negative. At most one event is handled per call; others stay queued for
        // PollDisplay.
        if (SDL_WaitEventTimeout(&ev, (int)(dwMaxMs > 0x7FFFFFFF ? 0x7FFFFFFF : dwMaxMs)))
            HandleEvent(ev);
        return;
    }
#endif
    (void)dwMaxMs;
}

namespace {
// Stands below the globals OpenDisplay uses, since a file's globals are initialised in order of
// definition.
AutoOpen g_autoOpen;
}

} // namespace host
