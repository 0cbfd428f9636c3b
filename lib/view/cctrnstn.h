// cctrnstn.h - screen transitions: the picture a window shows is replaced by a new one through
// one of 43 animated effects, stepped by a thread timer inside a message loop of the
// transition's own so that the effect takes about the time asked for.
#pragma once
#include <afxwin.h>

class CCBitSet;
class CCMemDc;

class CCTransition {
public:
    enum { kEffects = 43, kTimerMs = 5 };

    CCTransition(int nWidth, int nHeight);
    ~CCTransition();

    void AllowEffect(int n);
    void DisallowAll();
    void SetDCs(CDC* pSource, CDC* pDest);
    // A picture of the window's client size to draw the new picture into; the window becomes
    // the destination.
    CDC* CreateBuffer(CWnd* pWnd);

    void Run(int nEffect, int nDuration, int nBands);
    void RunRandom(int nDuration, int nBands);
    void RunRandomMove(int nDuration, int nBands);
    void RunRandomWipe(int nDuration, int nBands);
    void Stop() { bStop = TRUE; }
    BOOL IsDone() const { return bDone; }
    BOOL IsRunning() const { return bRunning; }
    BOOL IsLost() const { return bLost; }
    int  GetEffect() const { return nEffect; }

protected:
    static void CALLBACK TimerProc(HWND hwnd, UINT uMsg, UINT_PTR nId, DWORD dwTime);
    void RunFrom(const int* pnEffects, int nCount, int nDuration, int nBands);
    BOOL IsAlive(CDC* pDC) const;
    void Setup();
    void Tick();
    BOOL Step(double* pfCur, double* pfTotal);
    void Copy(int x, int y, int cx, int cy, CDC* pFrom, int xFrom, int yFrom);
    void Stretch(int x, int y, int cx, int cy, int xFrom, int yFrom, int cxFrom, int cyFrom);
    void CopyCell(int nCell);
    void SoftWipe();
    void Iris();
    void CornerBlocks(BOOL bCentre);
    void ReleaseOld();
    CDC* Work(int i);
    void ReleaseWork();

    BYTE      bLost;
    BYTE      bDone;
    BYTE      bRunning;
    BYTE      bStop;
    CCBitSet* pCells;
    CCBitSet* pAllowed;
    CCMemDc*  pBufferDC;
    int       nEffect;
    CClientDC* pWindowDC;
    CDC*      pDst;
    CDC*      pSrc;
    CDC*      pOld;
    DWORD     dwStart;
    int       nSize1, nSize2;
    int       nX, nY;
    int       nBands;
    int       nHeight;
    int       nSleep;
    int       nStep;
    UINT_PTR  nTimerId;
    int       nDuration;
    int       nWidth;
    float     fRatio;
    CBitmap   bmBuffer;
    CBitmap   bmOld;
    CBitmap*  pOldSaved;
    // Two pictures of the picture's size that the mask effects work in, kept for the run.
    CCMemDc*  apWork[2];
    CBitmap   abmWork[2];
    CBitmap*  apWorkSaved[2];
    unsigned  nRandom;     // the dissolve's generator
};

// The transition constructed last; cleared when it is destroyed.
extern CCTransition* g_pCurTransition;
