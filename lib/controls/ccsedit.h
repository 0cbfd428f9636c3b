// ccsedit.h - the single-line text-entry engine behind the edit field and the tree path field.
// The text is kept in display order: right-to-left text is stored reversed, its end anchored to
// the right edge, and a typed letter goes in at the caret with the caret left on its left side.
// Positions on the screen are derived from one anchor, the caret's pixel x.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>
#include "cccolor.h"
#include "ccinform.h"
#include "ccmsg.h"

class CCSuperEdit : public CWnd {
public:
    CCSuperEdit(CFont* pFont, int nMaxLength, int nTextEncoding, int nKeyboardLang, BOOL bReadOnly,
                BOOL bHideSel);
    virtual ~CCSuperEdit();

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    // The engine has room for three listeners; more are appended.
    void AddInformWnd(CWnd* pTarget, WORD nMask);

    // Text and selection. GetText(TRUE) answers reading order in the right-to-left languages.
    void  SetText(LPCSTR lpsz, BOOL bNotify);
    LPSTR GetText(BOOL bReverse);
    void  SetSel(DWORD dwRange, BOOL bFlag);
    void  SetSelRange(int nStart, int nEnd, BOOL bFlag);
    void  ReplaceSel(LPCSTR lpsz, BOOL bCaretBack);
    void  GetSel(int& nStart, int& nEnd) const { nStart = nSelStart; nEnd = nSelEnd; }
    int   GetTextLength() const { return strText.GetLength(); }
    int   CopyText(LPSTR lpBuf, int n);
    int   GetLine(int nLine, LPSTR lpBuf, int n);
    int   GetTextRange(LPSTR lpBuf, int nFrom, int nTo);
    int   LineFromChar(int) const { return 0; }
    int   LineIndex(int) const { return 0; }
    int   LineLength();
    void  SetMaxLength(int n);
    int   GetCaretPos() const { return nCaretPos; }
    int   GetCaretX() const { return nCaretX; }
    // The pixel x of character boundary i under the current anchor.
    class Measure;
    int   PosX(int i, Measure* pMeasure = NULL);
    int   CharFromPos(int x);

    // Settings.
    void SetTextEncoding(int n) { nTextEncoding = n; }
    void SetReadOnly(BOOL b) { bReadOnly = b; }
    void SetPasswordChar(char ch);
    void SetFontSource(CFont* p) { pFont = p; }
    void SetColors(COLORREF clrBackNew, COLORREF clrTextNew);
    void SetFont(CFont* pFontNew, BOOL bRedraw);
    // A second font for some of the text: one character of lpszRuns for each of the text's, '1'
    // where it is drawn in pRunFont. Until the text changes; NULL or "" ends it.
    void SetRuns(CFont* pRunFont, LPCSTR lpszRuns);
    BOOL HasRuns() const { return !strRuns.IsEmpty(); }
    void SetKeyboardLanguage(int n);
    int  GetKeyboardLanguage() const { return nKeyboardLang; }
    void SetHideSelection(BOOL b);
    void SetRightAlign(BOOL b);
    void SetCaretAtStart(BOOL b) { bCaretAtStart = b; }

    void Cut();
    void Copy();
    void Paste();

    // The owners simulate keystrokes through these with a repeat count of 1 and flags 0.
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);

    virtual BOOL PreTranslateMessage(MSG* pMsg);

protected:
    void Inform(WORD nCode);
    int  TextWidth(int nFrom, int nTo, Measure* pMeasure = NULL);
    // The end of the run of one font that starts at nFrom (not past nTo).
    int  RunEnd(int nFrom, int nTo) const;
    BOOL InRun(int i) const { return i < strRuns.GetLength() && strRuns[i] == '1'; }
    void DrawText(CDC* pDC, int nFrom, int nTo, int y);
    void MoveCaret(int i);
    void LayFromEdge();
    void ReplaceSelText(CString s);
    void ResetText(const CString& s);
    void ExtendSel(int t);
    void Redraw(BOOL bErase);
    void ClearSel() { SendMessage(WM_CLEAR); }
    void HandleKey(UINT nChar);
    void InsertChar(UINT nChar);
    void ShapeKey(BYTE byKey);
    void PutAt(int i, BYTE by, BOOL bInsert);
    void AllocBuffers();
    void FreeBuffers();
    void Recreate();
    CString ReadingOrder(const CString& s) const;

    afx_msg int     OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void    OnSize(UINT nType, int cx, int cy);
    afx_msg void    OnPaint();
    afx_msg BOOL    OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH  CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg UINT    OnGetDlgCode();
    afx_msg void    OnSetFocus(CWnd* pOldWnd);
    afx_msg void    OnKillFocus(CWnd* pNewWnd);
    afx_msg void    OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void    OnLButtonDown(UINT nFlags, CPoint pt);
    afx_msg void    OnLButtonUp(UINT nFlags, CPoint pt);
    afx_msg void    OnLButtonDblClk(UINT nFlags, CPoint pt);
    afx_msg void    OnMouseMove(UINT nFlags, CPoint pt);
    afx_msg void    OnRButtonDown(UINT nFlags, CPoint pt);
    afx_msg void    OnRButtonUp(UINT nFlags, CPoint pt);
    afx_msg LRESULT OnClear(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLimitText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLineLength(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReplaceSel(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL     bHideSel;
    BOOL     bChanged;
    BOOL     bReadOnly;
    BOOL     bNoFocus;
    BOOL     bRightAlign;
    BOOL     bCaretAtStart;
    CCInformArray arInformData;
    CBrush   brBack;
    int      nTextEncoding;
    CCColor  clrBack;
    CCColor  clrText;
    int      nKeyboardLang;
    CFont*   pFont;
    CFont    fntEdit;
    CFont    fntRun;     // the second font of the runs
    CString  strRuns;
    CString  strUndo;
    CString  strText;
    DWORD    dwStyle;
    int      nCaretX;
    int      nCaretPos;
    int      nUndoStart, nUndoEnd;
    int      nSelEnd, nSelStart;
    int      nMaxLength;
    short     nInformCount;
    char*    lpszLastText;
    char*    lpszRevText;
    char*    lpszWork;
    char     chPassword;
    int      nID;
    int      nLimit;
    int      nAveWidth;   // the font's average character width, measured once per font
};
