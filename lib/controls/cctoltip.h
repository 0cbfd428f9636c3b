// cctoltip.h - the library's tooltip: a popup that shows a short text beside the pointer when
// it rests over a registered area of a window, drawn with the library's fonts so that a
// right-to-left and an English part can share one tip. It hooks nothing: windows that want tips
// pass their mouse and key messages to RelayEvent.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "ccfntinf.h"

struct CCToolTipAttr {
    CWnd* pWnd;        // null: the tip's owner window
    char* lpszText;    // heap copy owned by the record
    RECT  rect;        // client coordinates of pWnd; left = -1: the whole window
    UINT  nId;         // non-zero
};

class CCToolTip : public CWnd {
public:
    enum { kMaxPieces = 10, kMaxPieceLen = 499 };

    CCToolTip(short nFontRtl, short nFontEnglish, int nLanguage, BOOL bAbove);
    virtual ~CCToolTip();

    BOOL Create(CWnd* pOwner, DWORD dwStyle = 0);
    BOOL AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRect, UINT nId);
    void DelTool(CWnd* pWnd, UINT nId);
    void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT nId);
    void SetToolRect(LPCRECT lpRect, CWnd* pWnd, UINT nId);
    void SetDelayTime(int nType, int nMs);
    int  GetDelayTime(int nType) const;          // -1 for an unknown type
    void SetFonts(short nRtl, short nEnglish);
    void SetLanguage(int nLang);
    void SetActive(BOOL bActivate) { bActive = bActivate; }
    // Takes the mouse and key messages a tip cares about and ignores the others.
    void RelayEvent(MSG* pMsg);
    void ShowText(LPCSTR lpszText, int x, int y);
    void Hide();
    void Reset();

    // The tip of a control of its own (key pad, image map): the tip fonts in the process's
    // language and longer delays than the global tip's.
    static CCToolTip* NewControlTip(BOOL bAbove);

    int  GetToolCount() const { return (int)arTools.GetSize() - 1; }
    BOOL IsShown() const { return bShown; }

protected:
    enum { kShowTimer = 1, kHideTimer = 2 };

    int  FindRecord(CWnd* pWnd, UINT nId) const;
    UINT FindTool(const MSG* pMsg);
    void UpdateHover(UINT nId);
    void LoadFonts();
    void Show();
    void FreeOwnText();
    void FreeRecordText(int i);

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    BOOL bActive;
    BOOL bNewTool;
    BOOL bShown;
    BOOL bButtonDown;
    BOOL bMustHide;
    BOOL bMayShow;
    BOOL bAbove;
    CArray<CCToolTipAttr, CCToolTipAttr&> arTools;   // index 0 is never used
    CCFontInfo fiCur;
    CCFontInfo fiOther;
    BOOL   bFontsDue;    // the fonts asked for are loaded when the tip is next shown
    int    nLanguage;
    CWnd*  pOwner;
    int    nDelayInitial;
    int    nDelayShow;
    int    nDelayOther;
    short  nFontRtl;
    short  nFontEnglish;
    char*  lpszText;     // the tool's text, or the tip's own copy after ShowText
    BOOL   bOwnText;
    CPoint ptShow;
    UINT   nToolId;
};

// The process's tooltip, made by the application's main window; null until then.
extern CCToolTip* g_pToolTip;
