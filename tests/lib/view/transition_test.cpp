// Screen transitions on the virtual clock: every effect ends on the new picture, passes through
// pictures of its own, keeps to its time, and stops, quits and loses its window as it should.
#include "viewtest.h"
#include "cctrnstn.h"

#include <functional>
#include <vector>

namespace {

// A picture with a pattern of its own: a gradient, or a checkerboard for seed 0.
struct Picture : DibSurface {
    Picture(int cx, int cy, int nSeed) : DibSurface(cx, cy)
    {
        for (int y = 0; y < cy; y++)
            for (int x = 0; x < cx; x++)
                pBits[y * cx + x] = nSeed ? ((x * 4) << 16) | ((y * 4) & 0xFF) << 8 | 0x80
                                          : 0x00FFFF00 ^ ((x / 8 + y / 8) % 2 ? 0xFF : 0);
    }
};

// Sees every step of a run: the thread timer's message comes through the message hook before
// it is dispatched, so the destination then shows the picture of the step before.
struct FrameWatch {
    FrameWatch() { s_pThis = this; hHook = SetWindowsHookExA(WH_GETMESSAGE, Hook, NULL, 0); }
    ~FrameWatch()
    {
        UnhookWindowsHookEx(hHook);
        s_pThis = nullptr;
    }
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        MSG* p = (MSG*)lParam;
        if (s_pThis && nCode == HC_ACTION && wParam == PM_REMOVE && p->message == WM_TIMER && !p->hwnd) {
            s_pThis->nFrames++;
            if (s_pThis->fnFrame)
                s_pThis->fnFrame(s_pThis->nFrames);
        }
        return CallNextHookEx(s_pThis ? s_pThis->hHook : NULL, nCode, wParam, lParam);
    }
    HHOOK hHook;
    int nFrames = 0;
    std::function<void(int)> fnFrame;
    static FrameWatch* s_pThis;
};
FrameWatch* FrameWatch::s_pThis = nullptr;

class TransitionTest : public testing::Test {
protected:
    void SetUp() override { host::UseVirtualClock(); }
};

TEST_F(TransitionTest, EveryEffectEndsOnTheNewPictureThroughPicturesOfItsOwn)
{
    for (int nEffect = 0; nEffect < CCTransition::kEffects; nEffect++) {
        SCOPED_TRACE(nEffect);
        Picture pNew(64, 48, 1), screen(64, 48, 0);
        std::vector<DWORD> oldPic = screen.Pixels(), newPic = pNew.Pixels();
        CCTransition t(64, 48);
        t.SetDCs(&pNew.dc, &screen.dc);
        FrameWatch watch;
        int nBetween = 0;
        watch.fnFrame = [&](int) {
            std::vector<DWORD> now = screen.Pixels();
            nBetween += now != oldPic && now != newPic;
        };
        t.Run(nEffect, 300, 8);
        EXPECT_TRUE(newPic == screen.Pixels());
        EXPECT_TRUE(t.IsDone());
        EXPECT_FALSE(t.IsRunning());
        // The cut and the soft wipe finish within their single step.
        if (nEffect != 11 && nEffect != 25)
            EXPECT_GT(nBetween, 0);
    }
}

TEST_F(TransitionTest, ATimedEffectKeepsToItsTime)
{
    Picture pNew(800, 60, 1), screen(800, 60, 0);
    CCTransition t(800, 60);
    t.SetDCs(&pNew.dc, &screen.dc);
    FrameWatch watch;
    DWORD dwStart = GetTickCount();
    t.Run(5, 1000, 10);
    DWORD dwTook = GetTickCount() - dwStart;
    EXPECT_GE(dwTook, 900u);
    EXPECT_LE(dwTook, 1100u);
    EXPECT_LT(watch.nFrames, 400) << "not one step per pixel";
    EXPECT_TRUE(pNew.Pixels() == screen.Pixels());
    // A cut takes its one step and does not sleep.
    dwStart = GetTickCount();
    t.Run(11, 1000, 10);
    EXPECT_LE(GetTickCount() - dwStart, 20u);
}

TEST_F(TransitionTest, TheDissolveRepeatsItself)
{
    std::vector<std::vector<DWORD>> runs[2];
    for (auto& frames : runs) {
        Picture pNew(60, 60, 1), screen(60, 60, 0);
        CCTransition t(60, 60);
        t.SetDCs(&pNew.dc, &screen.dc);
        FrameWatch watch;
        watch.fnFrame = [&](int) { frames.push_back(screen.Pixels()); };
        t.Run(10, 200, 200);   // more bands than the grid takes
        EXPECT_TRUE(pNew.Pixels() == screen.Pixels());
    }
    ASSERT_GT(runs[0].size(), 2u);
    EXPECT_TRUE(runs[0] == runs[1]);
}

TEST_F(TransitionTest, StopQuitAndALostWindowEndTheRun)
{
    Picture pNew(64, 48, 1), screen(64, 48, 0);
    std::vector<DWORD> oldPic = screen.Pixels(), newPic = pNew.Pixels();
    {
        // Stopped from a handler: the partly changed picture stays.
        CCTransition t(64, 48);
        t.SetDCs(&pNew.dc, &screen.dc);
        FrameWatch watch;
        watch.fnFrame = [&](int n) { if (n == 4) t.Stop(); };
        t.Run(5, 1000, 10);
        std::vector<DWORD> now = screen.Pixels();
        EXPECT_TRUE(now != oldPic && now != newPic);
        EXPECT_TRUE(t.IsDone());
        EXPECT_FALSE(t.IsRunning());
    }
    {
        // A quit ends the run and is passed on to the loop outside.
        CCTransition t(64, 48);
        t.SetDCs(&pNew.dc, &screen.dc);
        FrameWatch watch;
        watch.fnFrame = [&](int n) { if (n == 3) PostQuitMessage(7); };
        t.Run(13, 1000, 10);
        EXPECT_FALSE(t.IsRunning());
        MSG msg;
        ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
        EXPECT_EQ((UINT)WM_QUIT, msg.message);
        EXPECT_EQ(7u, msg.wParam);
    }
    {
        // The window goes: the run ends without the final copy and can be deleted.
        CWnd* pWnd = new CWnd;
        pWnd->CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48, NULL, NULL);
        CCTransition* t = new CCTransition(64, 48);
        CDC* pBuffer = t->CreateBuffer(pWnd);
        ASSERT_NE(nullptr, pBuffer);
        pBuffer->FillSolidRect(0, 0, 64, 48, RGB(1, 2, 3));
        FrameWatch watch;
        watch.fnFrame = [&](int n) { if (n == 3) pWnd->DestroyWindow(); };
        t->Run(5, 1000, 10);
        EXPECT_TRUE(t->IsLost());
        EXPECT_FALSE(t->IsRunning());
        delete t;
        EXPECT_EQ(nullptr, g_pCurTransition);
        delete pWnd;
    }
}

TEST_F(TransitionTest, TheAllowedSetGovernsTheRandomChoice)
{
    Picture pNew(32, 32, 1), screen(32, 32, 0);
    std::vector<DWORD> oldPic = screen.Pixels();
    CCTransition t(32, 32);
    t.SetDCs(&pNew.dc, &screen.dc);
    t.DisallowAll();
    t.RunRandom(100, 4);
    EXPECT_TRUE(oldPic == screen.Pixels()) << "nothing allowed, nothing runs";
    t.AllowEffect(11);
    for (int i = 0; i < 3; i++) {
        host::AdvanceClock(1000 + i * 777);
        t.RunRandom(100, 4);
        EXPECT_EQ(11, t.GetEffect());
    }
    // The moving set never picks a wipe, whatever is allowed.
    for (int i = 0; i < 5; i++) {
        host::AdvanceClock(1000 + i * 555);
        t.RunRandomMove(50, 4);
        int n = t.GetEffect();
        EXPECT_TRUE(n <= 7 || (n >= 12 && n <= 19) || n == 23 || n == 24) << n;
    }
}

TEST_F(TransitionTest, BlindsEndWhenTheirBandIsOpen)
{
    Picture pNew(40, 600, 1), screen(40, 600, 0);
    CCTransition t(40, 600);
    t.SetDCs(&pNew.dc, &screen.dc);
    FrameWatch watch;
    t.Run(20, 50, 100);
    // Bands of 7 pixels: the progress reaches 1 at 6 pixels, within a few steps.
    EXPECT_LE(watch.nFrames, 10);
    EXPECT_TRUE(pNew.Pixels() == screen.Pixels());
}

} // namespace
