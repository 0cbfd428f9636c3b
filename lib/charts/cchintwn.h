// cchintwn.h - the small window in which a chart shows the hint text of the record under the
// mouse. It is never hidden: the chart's next redraw paints over it.
#pragma once
#include <afxwin.h>
#include "ccfntinf.h"
#include "ccrect.h"

class CCHintWnd : public CWnd {
public:
    CCHintWnd(int nFont, COLORREF clrText, COLORREF clrBack, int nLang, HCURSOR hCursor);
    ~CCHintWnd() override;

    // Only CreateHint makes the window.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = NULL) override;
    BOOL CreateHint(DWORD dwStyle, const CCRect& rect, CWnd* pParent, UINT nID);
    void Show(int x, int y, const char* pszText, CCRect rcArea, BYTE nMargin);

    int      nLang;
    CCFontInfo fiFont;
    COLORREF clrText;
    COLORREF clrBack;
    HCURSOR  hCursor;
    int      nFont;

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
