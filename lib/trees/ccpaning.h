// ccpaning.h - middle-button panning: a small round window at the point where the button went
// down; while the pointer stays away from it the panned window's bars move on a timer, the
// farther the faster. Any button, key or wheel turn ends it, and the panned window is told with
// the registered message. The object deletes itself when its window is gone.
#pragma once
#include <afxwin.h>

class CCSuperScrollBar;

class CCPanning : public CWnd
{
public:
    // The registered message posted to the panned window when panning ends.
    static const char kEndMessage[];
    enum { kTimer = 8171, kSize = 36, kDeadZone = 16 };
    enum { kVertical = 1, kHorizontal = 2 };

    // Panning starts at once. When it cannot (no bar can scroll, or the window cannot be made)
    // the object has no window and the caller deletes it.
    CCPanning(CWnd* pTarget, int x, int y, CCSuperScrollBar* pHorzBar, CCSuperScrollBar* pVertBar,
              int nDivisor, int nPeriod, int nDirections, BOOL bThumbPosition);
    ~CCPanning() override;

    int  GetDirections() const { return m_nDirections; }
    int  GetHorzStep() const { return m_nHorzStep; }
    int  GetVertStep() const { return m_nVertStep; }
    BOOL HasMoved() const { return m_bMoved; }
    HCURSOR GetCursorOf(int nIndex) const { return nIndex >= 0 && nIndex < 9 ? m_ahCursors[nIndex] : NULL; }
    // The running panning of this thread, or null.
    static CCPanning* GetRunning() { return s_pRunning; }

protected:
    void PostNcDestroy() override;
    void Reset();
    void CreateCursors();
    void UpdateCursor();
    int  GetWindowType();
    static LRESULT CALLBACK KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MouseProc(int nCode, WPARAM wParam, LPARAM lParam);

    afx_msg int  OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) { OnButtonDown(nFlags, point); }
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point) { OnButtonDown(nFlags, point); }
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point) { OnButtonDown(nFlags, point); }
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point) { OnButtonUp(nFlags, point); }
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point) { OnButtonUp(nFlags, point); }
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point) { OnButtonUp(nFlags, point); }
    afx_msg LRESULT OnXButtonDown(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnXButtonUp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    HHOOK             m_hKeyboardHook;
    HHOOK             m_hMouseHook;
    BOOL              m_bMoved;
    CCSuperScrollBar* m_pHorzBar;
    CCSuperScrollBar* m_pVertBar;
    CPoint            m_ptAnchor;      // screen coordinates
    CRgn              m_rgn;
    CWnd*             m_pTarget;
    // Down, down-left, down-right, left, neutral, right, up, up-left, up-right.
    HCURSOR           m_ahCursors[9];
    HICON             m_hIcon;
    int               m_nDirections;
    int               m_nHorzStep;
    int               m_nScrollCode;
    int               m_nDivisor;
    int               m_nVertStep;
    int               m_nWindowType;

    static CCPanning* s_pRunning;
};
