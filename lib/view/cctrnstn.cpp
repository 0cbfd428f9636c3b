// cctrnstn.cpp - the screen transitions: the run with its own message loop and thread timer,
// the pacing that keeps an effect near its time, and the 43 effects' steps.
#include "cctrnstn.h"
#include "ccbitset.h"
#include "ccmemdc.h"
#include <crtdbg.h>
#include <algorithm>
#include <ctime>

// Replaces the picture on a destination context by the one on a source context in animated steps.
// Run takes a snapshot of the old picture, prepares the effect's counters in Setup and pumps
// messages until the effect ends, is stopped or loses a context. Each timer message reaches Tick
// through TimerProc; Tick draws one Step and compares the progress with the time gone by to choose
// the next step size or a sleep. SetDCs or CreateBuffer must come before a run. The random
// variants only choose an effect number and hand it to Run.
CCTransition* g_pCurTransition = NULL;

namespace {

// The transition whose run the thread timer steps.
CCTransition* s_pRunning = NULL;

// The classic 15-bit generator of the C runtime, kept here so that every platform walks the
// same sequence of cells.
int NextRandom(unsigned* pState)
{
    *pState = *pState * 214013u + 2531011u;
    // The state wraps at 32 bits and bits 16 to 30 are returned, so results run from 0 to 32767.
    // From state 1 the new state is 2745024 and the first result is 41.
    return (int)((*pState >> 16) & 0x7FFF);
}

// Effects 25 and 41 are in neither list, so they come up only through Run or RunRandom.
const int kMoveEffects[] = {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 18, 19, 23, 24};
const int kWipeEffects[] = {8, 9, 10, 11, 20, 21, 22, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
                            36, 37, 38, 39, 40, 42};

} // namespace

// A new object counts as done, allows every effect and takes g_pCurTransition over from an earlier
// one. Both contexts stay null until SetDCs or CreateBuffer, and Run refuses to start without
// them.
CCTransition::CCTransition(int nW, int nH)
    : bLost(FALSE), bDone(TRUE), bRunning(FALSE), bStop(FALSE), pCells(NULL),
      pAllowed(new CCBitSet(kEffects)), pBufferDC(NULL), nEffect(0), pWindowDC(NULL), pDst(NULL),
      pSrc(NULL), pOld(NULL), dwStart(0), nSize1(0), nSize2(0), nX(0), nY(0), nBands(1),
      nHeight(nH), nSleep(0), nStep(1), nTimerId(0), nDuration(1), nWidth(nW), fRatio(0),
      pOldSaved(NULL), nRandom(1)
{
    apWork[0] = apWork[1] = NULL;
    apWorkSaved[0] = apWorkSaved[1] = NULL;
    pAllowed->SetAll();
    g_pCurTransition = this;
}

// pSrc and pDst are not deleted: they are borrowed from the caller of SetDCs, or are the same
// objects as pBufferDC and pWindowDC.
CCTransition::~CCTransition()
{
    delete pAllowed;
    delete pCells;
    ReleaseOld();
    ReleaseWork();
    if (pBufferDC) {
        pBufferDC->SelectObject((CBitmap*)NULL);
        delete pBufferDC;
    }
    delete pWindowDC;
    // Cleared only if it points here, so destroying an older transition leaves a newer one
    // registered.
    if (g_pCurTransition == this)
        g_pCurTransition = NULL;
    // A timer message that arrives later then finds null instead of a destroyed object.
    if (s_pRunning == this)
        s_pRunning = NULL;
}

void CCTransition::AllowEffect(int n)
{
    // Numbers outside 0 to 42 are ignored.
    if (n >= 0 && n < kEffects)
        pAllowed->Set(n, TRUE);
}

// Comes before AllowEffect calls that build up a smaller choice. With nothing allowed RunRandom
// does nothing, while the move and wipe variants do not consult this set at all.
void CCTransition::DisallowAll()
{
    pAllowed->ClearAll();
}

// Only the pointers are kept, so both contexts must outlive any run that uses them.
void CCTransition::SetDCs(CDC* pSource, CDC* pDest)
{
    pSrc = pSource;
    pDst = pDest;
}

// The returned context stays owned by this object: the caller draws into it but must not delete
// it, and the next call replaces it together with its bitmap. The result is null when the bitmap
// cannot be created.
CDC* CCTransition::CreateBuffer(CWnd* pWnd)
{
    delete pWindowDC;
    pWindowDC = new CClientDC(pWnd);
    CRect rc;
    pWnd->GetClientRect(&rc);
    if (pBufferDC) {
        pBufferDC->SelectObject((CBitmap*)NULL);
        delete pBufferDC;
        pBufferDC = NULL;
    }
    bmBuffer.DeleteObject();
    // A window with an empty client area still asks for a bitmap of 1 by 1 pixel.
    if (!bmBuffer.CreateCompatibleBitmap(pWindowDC, std::max(1, rc.Width()), std::max(1, rc.Height())))
        return NULL;
    pBufferDC = new CCMemDc(pWindowDC);
    pBufferDC->SelectObject(&bmBuffer);
    SetDCs(pBufferDC, pWindowDC);
    return pBufferDC;
}

// ---- the run -------------------------------------------------------------------------------------

BOOL CCTransition::IsAlive(CDC* pDC) const
{
    if (!pDC)
        return FALSE;
    HDC hdc = pDC->GetSafeHdc();
    if (!hdc || !::GetObjectType(hdc))
        return FALSE;
    // A window's device context dies with its window.
    HWND hwnd = ::WindowFromDC(hdc);
    // A memory context belongs to no window, so WindowFromDC gives null for it and the valid
    // handle alone makes it count as alive.
    return !hwnd || ::IsWindow(hwnd);
}

void CCTransition::ReleaseOld()
{
    if (!pOld)
        return;
    // The bitmap has to leave the context before it is deleted, because GDI does not delete a
    // bitmap that is still selected.
    pOld->SelectObject(pOldSaved);
    delete pOld;
    pOld = NULL;
    bmOld.DeleteObject();
}

// Makes work picture 0 or 1 on first use and returns the same one until ReleaseWork. It still
// holds what the previous step drew, so a user must repaint the whole area first, as CornerBlocks
// and Iris do.
CDC* CCTransition::Work(int i)
{
    if (!apWork[i]) {
        apWork[i] = new CCMemDc(pDst);
        // Made from pDst and not from the new memory context, whose default bitmap is monochrome
        // and would give a monochrome copy.
        abmWork[i].CreateCompatibleBitmap(pDst, nWidth, nHeight);
        apWorkSaved[i] = apWork[i]->SelectObject(&abmWork[i]);
    }
    return apWork[i];
}

void CCTransition::ReleaseWork()
{
    for (int i = 0; i < 2; i++) {
        if (!apWork[i])
            continue;
        apWork[i]->SelectObject(apWorkSaved[i]);
        delete apWork[i];
        apWork[i] = NULL;
        abmWork[i].DeleteObject();
    }
}

// Returns only when the run is over. Other messages of the thread are dispatched meanwhile, so the
// program's own handlers can run, and may call Stop, while this function is still on the stack.
void CCTransition::Run(int nNewEffect, int nNewDuration, int nNewBands)
{
    // A handler reached from the loop below may call Run again on this object; that nested call is
    // dropped.
    if (bRunning)
        return;
    if (!pSrc || !pDst) {
        _RPTF0(_CRT_ASSERT, "A transition needs a source and a destination");
        return;
    }
    // No progress is defined outside the effects, nor for an empty picture.
    if (nNewEffect < 0 || nNewEffect >= kEffects || nWidth <= 0 || nHeight <= 0)
        return;
    bRunning = TRUE;
    nEffect = nNewEffect;
    // Both values are divisors later, the duration in Tick and the bands in Setup and Step, so
    // neither may be zero.
    nDuration = std::max(1, nNewDuration);
    nBands = std::max(1, nNewBands);

    pOld = new CCMemDc(pDst);
    bmOld.CreateCompatibleBitmap(pDst, nWidth, nHeight);
    pOldSaved = pOld->SelectObject(&bmOld);
    // The old picture must be saved before the first step draws over the destination, as many
    // effects go on reading it.
    pOld->BitBlt(0, 0, nWidth, nHeight, pDst, 0, 0, SRCCOPY);

    Setup();
    dwStart = ::GetTickCount();
    s_pRunning = this;
    // A timer without a window sends its messages to this thread's queue, and DispatchMessage
    // calls TimerProc for them; without the loop below no step would be drawn.
    nTimerId = ::SetTimer(NULL, 0, kTimerMs, TimerProc);
    bDone = FALSE;
    nStep = 1;
    nSleep = 0;
    bStop = FALSE;
    bLost = FALSE;

    BOOL bQuit = FALSE;
    WPARAM nQuitCode = 0;
    while (!bDone && !bStop && !bLost) {
        MSG msg;
        BOOL bGot = ::GetMessage(&msg, NULL, 0, 0);
        if (bGot == 0) {
            bQuit = TRUE;
            nQuitCode = msg.wParam;
            break;
        }
        if (bGot == -1)
            break;
        // Checked for each message before it is dispatched, because an earlier handler may have
        // destroyed the window.
        if (!IsAlive(pDst) || !IsAlive(pSrc)) {
            bLost = TRUE;
            break;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    ::KillTimer(NULL, nTimerId);
    nTimerId = 0;
    if (s_pRunning == this)
        s_pRunning = NULL;
    delete pCells;
    pCells = NULL;
    // Only an effect that reached its end gets the closing copy, which also fills what rounding
    // left out. A stopped run leaves the destination as its last step drew it.
    if (bLost)
        bDone = FALSE;
    else if (bDone && IsAlive(pDst) && IsAlive(pSrc))
        pDst->BitBlt(0, 0, nWidth, nHeight, pSrc, 0, 0, SRCCOPY);
    // Every way out gives the old picture back and leaves the object ready to run again.
    ReleaseOld();
    ReleaseWork();
    // A stopped run also reports itself done; only a lost context leaves bDone false.
    if (!bLost)
        bDone = TRUE;
    bRunning = FALSE;
    // The quit was meant for the loop outside.
    if (bQuit)
        ::PostQuitMessage((int)nQuitCode);
}

void CCTransition::RunFrom(const int* pnEffects, int nCount, int nDur, int nB)
{
    if (!pSrc || !pDst) {
        _RPTF0(_CRT_ASSERT, "A transition needs a source and a destination");
        return;
    }
    BOOL bAny = FALSE;
    // The fixed sets choose among themselves; the whole range only among the allowed effects.
    for (int i = 0; i < nCount; i++)
        if (pnEffects || pAllowed->IsSet(i))
            bAny = TRUE;
    // Without this check the drawing of numbers below would never end when no effect qualifies.
    if (!bAny)
        return;
    unsigned nSeed = (unsigned)time(NULL);
    for (;;) {
        // Numbers are drawn from all 43 effects and rejected until one belongs to the set: a move
        // run that draws 9, a wipe, simply draws again.
        int n = NextRandom(&nSeed) % kEffects;
        BOOL bIn = !pnEffects;
        for (int i = 0; pnEffects && i < nCount; i++)
            if (pnEffects[i] == n)
                bIn = TRUE;
        if (bIn && (pnEffects || pAllowed->IsSet(n))) {
            Run(n, nDur, nB);
            return;
        }
    }
}

void CCTransition::RunRandom(int nDur, int nB)
{
    if (pAllowed->IsEmpty()) {
        if (!pSrc || !pDst)
            _RPTF0(_CRT_ASSERT, "A transition needs a source and a destination");
        return;
    }
    // The null list tells RunFrom to test the allowed set instead of a fixed one.
    RunFrom(NULL, kEffects, nDur, nB);
}

void CCTransition::RunRandomMove(int nDur, int nB)
{
    RunFrom(kMoveEffects, sizeof(kMoveEffects) / sizeof(int), nDur, nB);
}

void CCTransition::RunRandomWipe(int nDur, int nB)
{
    RunFrom(kWipeEffects, sizeof(kWipeEffects) / sizeof(int), nDur, nB);
}

void CALLBACK CCTransition::TimerProc(HWND, UINT, UINT_PTR nId, DWORD)
{
    CCTransition* p = s_pRunning;
    // A WM_TIMER can still be queued after its timer is killed; the id and the flags drop ticks
    // that do not belong to the current run.
    if (p && p->bRunning && p->nTimerId == nId && !p->bDone)
        p->Tick();
}

// Keeps the effect on time by comparing the share drawn, p, with the share of the duration gone,
// t. With a total of 400 and 1000 ms, being at 100 after 500 ms gives p 0.25 and t 0.5, so the
// next step is 100. Being at 200 after 250 ms gives a step of 0 and a sleep of 250 ms.
void CCTransition::Tick()
{
    if (!IsAlive(pSrc) || !IsAlive(pDst)) {
        bLost = TRUE;
        return;
    }
    double fCur = 0, fTotal = 1;
    BOOL bEnd = Step(&fCur, &fTotal);
    // A total of 0, as W / 2 gives for a picture one pixel wide, counts as finished and avoids the
    // division.
    double p = fTotal > 0 ? fCur / fTotal : 1;
    if (bEnd || p >= 1)
        bDone = TRUE;
    // The unsigned subtraction stays right when the tick count wraps past zero during a run.
    double t = (double)(DWORD)(::GetTickCount() - dwStart) / nDuration;
    if (p < t) {
        nStep = (int)((t - p) * fTotal);
        nSleep = 0;
    } else if (p > t) {
        // The tick after the sleep draws without advancing, and its comparison with the clock then
        // sets a new step.
        nStep = 0;
        nSleep = (int)((p - t) * nDuration);
    }
    if (nSleep > 0 && !bDone)
        ::Sleep(nSleep);
}

// ---- effects -------------------------------------------------------------------------------------

void CCTransition::Setup()
{
    int W = nWidth, H = nHeight, B = nBands;
    switch (nEffect) {
    case 0: case 1: case 2: case 3: case 29: case 30: case 31: case 32: case 38:
        // The height gained per pixel of width: a 400 by 300 picture has 0.75, so nX 100 goes with
        // nY 75 and the rectangle keeps the picture's shape.
        fRatio = (float)H / W;
        nX = nY = 0;
        break;
    case 4: case 5: case 6: case 7: case 12: case 13: case 14: case 15: case 16: case 17:
    case 18: case 19: case 33: case 34: case 35: case 41:
        nX = nY = 0;
        break;
    case 8:
        nX = 0;
        // The extra pixel makes the bands cover the division's remainder: 100 rows in 8 bands give
        // 13 each, 104 in all, where 12 each would leave 4 rows out.
        nSize1 = H / B + 1;
        break;
    case 9:
        nY = 0;
        nSize1 = W / B + 1;
        break;
    case 10:
        // 150 bands make 22500 cells, fewer than the 32768 values NextRandom can return, so every
        // cell number can still be drawn. B is read again because CopyCell divides by the reduced
        // nBands.
        if (nBands > 150)
            nBands = 150;
        B = nBands;
        delete pCells;
        pCells = new CCBitSet(B * B);
        pCells->ClearAll();
        nSize1 = W / B + 1;
        nSize2 = H / B + 1;
        nX = 0;
        // For this effect nY is the number of cells and nX the number already shown, not
        // positions.
        nY = B * B;
        break;
    case 20:
        nY = 0;
        nSize1 = H / B + 1;
        break;
    case 21:
        nX = 0;
        nSize1 = W / B + 1;
        nSize2 = H / B + 1;
        break;
    case 22:
        nX = 0;
        nSize1 = W / B + 1;
        break;
    case 23: case 36:
        nX = 0;
        nSize1 = W;
        nSize2 = H;
        break;
    case 24: case 42:
        nY = 0;
        nSize1 = H;
        nSize2 = W;
        break;
    case 26: case 37:
        fRatio = (float)H / W;
        nSize1 = W / 2;
        nSize2 = H / 2;
        // Starts effect 26 with a square box, hence a circle, around the centre: 400 by 300 gives
        // nX 0 and nY -50, a box from (0, -50) to (400, 350).
        if (nSize2 < nSize1) {
            nX = 0;
            nY = nSize2 - nSize1;
        } else {
            nY = 0;
            nX = nSize1 - nSize2;
        }
        break;
    case 27: case 28: case 39: case 40:
        fRatio = (float)H / W;
        nSize1 = W / 2;
        nSize2 = H / 2;
        // These effects start at the centre and count nX down towards the edge.
        nX = W / 2;
        nY = H / 2;
        break;
    default:
        break;
    }
}

void CCTransition::Copy(int x, int y, int cx, int cy, CDC* pFrom, int xFrom, int yFrom)
{
    // Steps often pass an empty strip, for instance while nX is 0 or when nStep is 0 after a
    // sleep.
    if (cx <= 0 || cy <= 0)
        return;
    pDst->BitBlt(x, y, cx, cy, pFrom, xFrom, yFrom, SRCCOPY);
}

void CCTransition::Stretch(int x, int y, int cx, int cy, int xFrom, int yFrom, int cxFrom, int cyFrom)
{
    // A negative size would make StretchBlt mirror the picture, so it is left out like an empty
    // one.
    if (cx <= 0 || cy <= 0 || cxFrom <= 0 || cyFrom <= 0)
        return;
    // This mode drops surplus rows and columns, where the default mode would combine their colours
    // and darken the shrunken picture.
    pDst->SetStretchBltMode(COLORONCOLOR);
    pDst->StretchBlt(x, y, cx, cy, pOld, xFrom, yFrom, cxFrom, cyFrom, SRCCOPY);
}

void CCTransition::CopyCell(int nCell)
{
    // Cells are numbered down the columns: with 3 bands, cell 7 is column 2, row 1.
    int nCol = nCell / nBands, nRow = nCell % nBands;
    Copy(nCol * nSize1, nRow * nSize2, nSize1, nSize2, pSrc, nCol * nSize1, nRow * nSize2);
}

// Draws at the position the last tick reached and only then advances by nStep, so an effect
// starting at 0 shows nothing at first and leaves its last stretch to Run's closing copy. The
// result is TRUE at the end; Tick also ends the run once the reported progress reaches 1.
BOOL CCTransition::Step(double* pfCur, double* pfTotal)
{
    int W = nWidth, H = nHeight, B = nBands, s = nStep;
    CDC* pNew = pSrc;
    auto advanceX = [&]() { nX += s; *pfCur = nX; *pfTotal = W; return nX > W; };
    auto advanceY = [&]() { nY += s; *pfCur = nY; *pfTotal = H; return nY > H; };
    auto advanceRatio = [&]() {
        nX += s;
        nY = (int)(nX * fRatio);
        *pfCur = nX;
        *pfTotal = W;
        return nX > W;
    };
    switch (nEffect) {
    // In effects 0 to 7 the source offset moves with the strip, so the new picture slides in: with
    // W 400 and nX 100, case 0 puts source column 300 at column 0.
    case 0: Copy(0, 0, nX, nY, pNew, W - nX, H - nY); return advanceRatio();
    case 1: Copy(W - nX, 0, nX, nY, pNew, 0, H - nY); return advanceRatio();
    case 2: Copy(W - nX, H - nY, nX, nY, pNew, 0, 0); return advanceRatio();
    case 3: Copy(0, H - nY, nX, nY, pNew, W - nX, 0); return advanceRatio();
    case 4: Copy(0, 0, W, nY, pNew, 0, H - nY); return advanceY();
    case 5: Copy(0, 0, nX, H, pNew, W - nX, 0); return advanceX();
    case 6: Copy(W - nX, 0, nX, H, pNew, 0, 0); return advanceX();
    case 7: Copy(0, H - nY, W, nY, pNew, 0, 0); return advanceY();
    case 8:
        // Even bands add a strip s wide at nX, odd ones repaint their whole right part. The strips
        // join up although s varies, because nX then moves by the same s.
        for (int i = 0; i <= B; i += 2) {
            Copy(nX, i * nSize1, s, nSize1, pNew, nX, i * nSize1);
            Copy(W - nX, (i + 1) * nSize1, nX, nSize1, pNew, W - nX, (i + 1) * nSize1);
        }
        return advanceX();
    case 9:
        for (int i = 0; i <= B; i += 2) {
            Copy(i * nSize1, nY, nSize1, s, pNew, i * nSize1, nY);
            Copy((i + 1) * nSize1, H - nY, nSize1, nY, pNew, (i + 1) * nSize1, H - nY);
        }
        return advanceY();
    case 10: {
        // Every step walks the same sequence from its start, so the cells always come in the
        // same order for a grid.
        int nLimit = nY * 95 / 100;
        unsigned nState = 1;
        int nShown = 0;
        // Random draws stop near 95 percent of the cells, since in an almost full set they would
        // mostly hit cells already shown. With 100 cells nLimit is 95, and the rest is copied in
        // order below.
        while (nShown < s && nX + nShown <= nLimit) {
            int r = NextRandom(&nState);
            int nCell = (int)((nY - 1) * (r / 32767.0));
            if (pCells->IsSet(nCell))
                continue;
            pCells->Set(nCell, TRUE);
            CopyCell(nCell);
            nShown++;
        }
        nX += s;
        *pfCur = nX;
        *pfTotal = nY;
        if (nX > nLimit) {
            for (int c = 0; c < nY; c++)
                if (!pCells->IsSet(c))
                    CopyCell(c);
            Copy(0, 0, W, H, pNew, 0, 0);
            return TRUE;
        }
        return FALSE;
    }
    // Both effects finish within one tick, so the requested duration does not pace them, and no
    // message is handled while SoftWipe works.
    case 11: case 25:
        if (nEffect == 11)
            Copy(0, 0, W, H, pNew, 0, 0);
        else
            SoftWipe();
        *pfCur = 1;
        *pfTotal = 1;
        return TRUE;
    // In 12 to 15 both source offsets shift, so the new picture pushes the old one out.
    case 12: Copy(0, H - nY, W, nY, pNew, 0, 0); Copy(0, 0, W, H - nY, pOld, 0, nY); return advanceY();
    case 13: Copy(0, 0, nX, H, pNew, W - nX, 0); Copy(nX, 0, W - nX, H, pOld, 0, 0); return advanceX();
    case 14: Copy(W - nX, 0, nX, H, pNew, 0, 0); Copy(0, 0, W - nX, H, pOld, nX, 0); return advanceX();
    case 15: Copy(0, 0, W, nY, pNew, 0, H - nY); Copy(0, nY, W, H - nY, pOld, 0, 0); return advanceY();
    // In 16 to 19 the new picture stays in place and only the old one slides off it.
    case 16: Copy(0, H - nY, W, nY, pNew, 0, H - nY); Copy(0, 0, W, H - nY, pOld, 0, nY); return advanceY();
    case 17: Copy(0, 0, nX, H, pNew, 0, 0); Copy(nX, 0, W - nX, H, pOld, 0, 0); return advanceX();
    case 18: Copy(W - nX, 0, nX, H, pNew, W - nX, 0); Copy(0, 0, W - nX, H, pOld, nX, 0); return advanceX();
    case 19: Copy(0, 0, W, nY, pNew, 0, 0); Copy(0, nY, W, H - nY, pOld, 0, 0); return advanceY();
    case 20:
        for (int i = 0; i <= B; i++)
            Copy(0, i * nSize1 + nY, W, s, pNew, 0, i * nSize1 + nY);
        nY += s;
        *pfCur = nY;
        *pfTotal = (double)H / B;
        return nY > nSize1;
    case 21:
        for (int i = 0; i <= B; i++)
            for (int j = 0; j <= B; j++) {
                // Neighbouring cells open from opposite sides: with nSize1 51 and nX 10, cell (1,
                // 1) gets its strip at 61 and cell (1, 0) at 92.
                int x = j % 2 == i % 2 ? i * nSize1 + nX : (i + 1) * nSize1 - nX;
                Copy(x, j * nSize2, s, nSize2, pNew, x, j * nSize2);
            }
        nX += s;
        *pfCur = nX;
        *pfTotal = (double)W / B;
        return nX >= nSize1;
    case 22:
        for (int i = 0; i <= B; i++)
            Copy(i * nSize1 + nX, 0, s, H, pNew, i * nSize1 + nX, 0);
        nX += s;
        *pfCur = nX;
        *pfTotal = (double)W / B;
        return nX > nSize1;
    case 23: {
        nSize1 -= s;
        // The remaining width may step below zero and is cut off there. With W 400 and n 100 the
        // old halves are squeezed to 50 pixels at each side and the new picture fills the 300
        // between them.
        int n = std::max(nSize1, 0);
        Stretch(0, 0, n / 2, H, 0, 0, W / 2, H);
        Stretch(W - n / 2, 0, n / 2, H, W / 2, 0, W / 2, H);
        Copy(n / 2, 0, W - n, H, pNew, n / 2, 0);
        return advanceX();
    }
    case 24: {
        nSize1 -= s;
        int n = std::max(nSize1, 0);
        Stretch(0, 0, W, n / 2, 0, 0, W, H / 2);
        Stretch(0, H - n / 2, W, n / 2, 0, H / 2, W, H / 2);
        Copy(0, n / 2, W, H - n, pNew, 0, n / 2);
        return advanceY();
    }
    case 26: case 27: case 28:
        Iris();
        if (nEffect == 26) {
            nX += s;
            nY += s;
            *pfCur = nX;
            *pfTotal = W / 2.0;
            return nX >= nSize1;
        }
        nX -= s;
        nY -= s;
        *pfCur = W / 2.0 - nX;
        *pfTotal = nEffect == 27 ? W / 2.0 : W / 2.0 + 100;
        // At nX 0 the ellipse of effect 28 does not yet contain the corner opposite its centre, so
        // it grows on until nX is -100.
        return nEffect == 27 ? nX <= 0 : nX <= -100;
    case 29: Copy(0, 0, nX, nY, pNew, 0, 0); return advanceRatio();
    case 30: Copy(W - nX, 0, nX, nY, pNew, W - nX, 0); return advanceRatio();
    case 31: Copy(W - nX, H - nY, nX, nY, pNew, W - nX, H - nY); return advanceRatio();
    case 32: Copy(0, H - nY, nX, nY, pNew, 0, H - nY); return advanceRatio();
    // The strip sits just above the rows already shown: H 300, nY 40 and s 10 give a 250, next to
    // row 260.
    case 33: { int a = H - nY - s; Copy(0, a, W, s, pNew, 0, a); return advanceY(); }
    case 34: Copy(nX, 0, s, H, pNew, nX, 0); return advanceX();
    case 35: { int a = W - nX - s; Copy(a, 0, s, H, pNew, a, 0); return advanceX(); }
    case 36: {
        nSize1 -= s;
        int n = std::max(nSize1, 0);
        Copy(n / 2, 0, W - n, H, pNew, n / 2, 0);
        return advanceX();
    }
    case 37:
        CornerBlocks(TRUE);
        nX += s;
        nY = (int)(nX * fRatio);
        *pfCur = nX;
        *pfTotal = W / 2.0;
        return nX >= nSize1;
    case 38:
        Copy(0, 0, nX, nY, pNew, 0, 0);
        Copy(W - nX, 0, nX, nY, pNew, W - nX, 0);
        Copy(W - nX, H - nY, nX, nY, pNew, W - nX, H - nY);
        Copy(0, H - nY, nX, nY, pNew, 0, H - nY);
        nX += s;
        nY = (int)(nX * fRatio);
        *pfCur = nX;
        *pfTotal = W / 2;
        return nX > W / 2;
    case 39:
        Copy(nX, nY, 2 * (nSize1 - nX), 2 * (nSize2 - nY), pNew, nX, nY);
        nX -= s;
        nY = (int)(nX * fRatio);
        *pfCur = W / 2.0 - nX;
        *pfTotal = W / 2.0;
        return nX <= 0 || 2 * (nSize1 - nX) >= W;
    case 40:
        CornerBlocks(FALSE);
        nX -= s;
        nY = (int)(nX * fRatio);
        *pfCur = W / 2 - nX;
        *pfTotal = W / 2;
        return nX < 0;
    case 41: Copy(0, nY, W, s, pNew, 0, nY); return advanceY();
    case 42: {
        nSize1 -= s;
        int n = std::max(nSize1, 0);
        Copy(0, n / 2, W, H - n, pNew, 0, n / 2);
        return advanceY();
    }
    default:
        *pfCur = *pfTotal = 1;
        return TRUE;
    }
}

// The new picture with old blocks over it: one block in the centre (37) or the four corners (40).
void CCTransition::CornerBlocks(BOOL bCentre)
{
    int W = nWidth, H = nHeight;
    CDC* pMem = Work(0);
    pMem->BitBlt(0, 0, W, H, pSrc, 0, 0, SRCCOPY);
    if (bCentre) {
        int cx = 2 * (nSize1 - nX), cy = 2 * (nSize2 - nY);
        if (cx > 0 && cy > 0)
            pMem->BitBlt(nX, nY, cx, cy, pOld, nX, nY, SRCCOPY);
    } else if (nX > 0 && nY > 0) {
        const POINT apt[4] = {{0, 0}, {W - nX, 0}, {W - nX, H - nY}, {0, H - nY}};
        for (const POINT& pt : apt)
            pMem->BitBlt(pt.x, pt.y, nX, nY, pOld, pt.x, pt.y, SRCCOPY);
    }
    // The picture is put together off screen and shown by one copy, so no half-drawn state
    // appears.
    Copy(0, 0, W, H, pMem, 0, 0);
}

namespace {

// A filled ellipse without an outline.
void FillEllipse(CDC* pDC, const CRect& rc, COLORREF clr)
{
    if (rc.Width() <= 0 || rc.Height() <= 0)
        return;
    CBrush br(clr);
    CBrush* pOldBrush = pDC->SelectObject(&br);
    CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);
    pDC->Ellipse(rc);
    pDC->SelectObject(pOldPen);
    // The old brush goes back before br is destroyed, since a selected brush cannot be deleted.
    pDC->SelectObject(pOldBrush);
}

} // namespace

void CCTransition::Iris()
{
    int W = nWidth, H = nHeight;
    // Effect 28 centres its ellipse on the top-left corner, so only a quarter of it shows; the
    // others are centred on the picture.
    CRect rc = nEffect == 28 ? CRect(-(W - 2 * nX), -(H - 2 * nY), W - 2 * nX, H - 2 * nY)
                             : CRect(nX, nY, W - nX, H - nY);
    CDC* pMask = Work(0);
    // White on black makes a mask: AND with one picture keeps it inside the ellipse only. The
    // other picture gets a black ellipse there, and OR then joins the two without mixing colours.
    pMask->FillSolidRect(0, 0, W, H, RGB(0, 0, 0));
    FillEllipse(pMask, rc, RGB(255, 255, 255));
    if (nEffect == 26) {
        // The old picture inside a shrinking circle, the new one around it.
        pMask->BitBlt(0, 0, W, H, pOld, 0, 0, SRCAND);
        CDC* pMem = Work(1);
        pMem->BitBlt(0, 0, W, H, pSrc, 0, 0, SRCCOPY);
        FillEllipse(pMem, rc, RGB(0, 0, 0));
        pMem->BitBlt(0, 0, W, H, pMask, 0, 0, SRCPAINT);
        Copy(0, 0, W, H, pMem, 0, 0);
    } else {
        // The new picture inside a growing ellipse; the old one is blackened there for good.
        pMask->BitBlt(0, 0, W, H, pSrc, 0, 0, SRCAND);
        // Painting into the snapshot itself works because these ellipses only grow, and each run
        // takes a new snapshot.
        FillEllipse(pOld, rc, RGB(0, 0, 0));
        pMask->BitBlt(0, 0, W, H, pOld, 0, 0, SRCPAINT);
        Copy(0, 0, W, H, pMask, 0, 0);
    }
}

void CCTransition::SoftWipe()
{
    // A band of ten pixels blends from the new picture into the old one and moves across.
    int W = nWidth, H = nHeight;
    CCMemDc band(pDst);
    CBitmap bm;
    bm.CreateCompatibleBitmap(pDst, W + 10, H);
    CBitmap* pOldBm = band.SelectObject(&bm);
    for (int i = 0; i <= W; i++) {
        for (int j = i; j < i + 10 && j < W; j++) {
            // The new picture's weight falls from 9 to 0 tenths across the band: new 200 over old
            // 100 gives 190 in its first column and 100 in its last.
            int w = 9 - (j - i);
            for (int y = 0; y < H; y++) {
                COLORREF n = pSrc->GetPixel(j, y), o = pOld->GetPixel(j, y);
                band.SetPixel(j, y, RGB((GetRValue(n) * w + GetRValue(o) * (10 - w)) / 10,
                                        (GetGValue(n) * w + GetGValue(o) * (10 - w)) / 10,
                                        (GetBValue(n) * w + GetBValue(o) * (10 - w)) / 10));
            }
        }
        Copy(0, 0, i, H, pSrc, 0, 0);
        Copy(i, 0, std::min(10, W - i), H, &band, i, 0);
    }
    // bm is destroyed before band, being declared after it, so it must be selected out first.
    band.SelectObject(pOldBm);
}
