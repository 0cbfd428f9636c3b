// ccprnabr.cpp - the print progress dialog.
#include "ccprnabr.h"

#include <afxstat_.h>
#include <stdio.h>

// Shows how far a print job has come and turns a click on Cancel into the framework's user-abort
// flag. Open creates the window, and during that OnInitDialog builds the controls the part mask
// asks for and sizes the frame round them. The job then gives the page range once and each page as
// it starts. Controls left out keep NULL pointers, which the update methods test. Nothing is
// stopped here: CCPrint::AbortProc reads the flag.
BEGIN_MESSAGE_MAP(CCPrnAbort, CDialog)
    ON_COMMAND(IDC_CANCELPRINT, OnCancelPrint)
END_MESSAGE_MAP()

CCPrnAbort::CCPrnAbort(UINT nTemplate, CWnd* pParent, WORD wPartMask)
    : CDialog(nTemplate, pParent), m_bCreated(FALSE), m_bRangeSet(FALSE), m_pCancel(NULL), m_pProgress(NULL),
      m_pPageText(NULL), m_pPercent(NULL), m_pParent(pParent), m_nLastPage(0), m_wPartMask(wPartMask),
      m_nTemplate(nTemplate)
{
    _afxWinState->m_bUserAbort = FALSE;
    // The size is in tenths of a point, so 80 is 8 points. The controls use this font without
    // owning it, so it has to live as long as they do.
    m_oFont.CreatePointFont(80, "MS Sans Serif");
}

// The controls are the dialog's own, made on the heap: they go with it.
CCPrnAbort::~CCPrnAbort()
{
    delete m_pCancel;
    delete m_pProgress;
    delete m_pPageText;
    delete m_pPercent;
}

BOOL CCPrnAbort::Open()
{
    if (!Create(m_nTemplate, m_pParent))
        return FALSE;
    // SetupWindow has given the window the visible style, so it is hidden again until the caller
    // shows it.
    ShowWindow(SW_HIDE);
    m_bCreated = TRUE;
    return TRUE;
}

BOOL CCPrnAbort::OnInitDialog()
{
    CDialog::OnInitDialog();
    CreateControls();
    SetupWindow();
    return TRUE;
}

void CCPrnAbort::CreateControls()
{
    // Each bit adds one control: a mask of 9 (1 + 8) gives the bar and the page text, without
    // percentage or Cancel. Positions are client pixels, not dialog units.
    if (m_wPartMask & PART_PROGRESS) {
        m_pProgress = new CProgressCtrl;
        m_pProgress->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(15, 33, 225, 49), this, IDC_PROGRESS);
    }
    if (m_wPartMask & PART_PAGE) {
        m_pPageText = new CStatic;
        m_pPageText->Create("Page 1 of ...", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(15, 16, 171, 33), this,
                            IDC_PAGETEXT);
        m_pPageText->SetFont(&m_oFont);
    }
    if (m_wPartMask & PART_PERCENT) {
        m_pPercent = new CStatic;
        m_pPercent->Create("0%", WS_CHILD | WS_VISIBLE | SS_RIGHT, CRect(187, 16, 225, 33), this, IDC_PERCENT);
        m_pPercent->SetFont(&m_oFont);
    }
    if (m_wPartMask & PART_CANCEL) {
        m_pCancel = new CButton;
        m_pCancel->Create("&Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(81, 66, 154, 90), this,
                          IDC_CANCELPRINT);
        m_pCancel->SetFont(&m_oFont);
    }
}

void CCPrnAbort::SetupWindow()
{
    // The frame is drawn again with the caption the styles add, around a client area that holds
    // the controls whatever size the template had.
    ModifyStyle(0, WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_3DLOOK | DS_CONTEXTHELP, SWP_FRAMECHANGED);
    CRect rc(0, 0, 240, 105);
    ::AdjustWindowRectEx(&rc, GetStyle(), FALSE, GetExStyle());
    // AdjustWindowRectEx moves the left and top edges below zero, so only width and height are
    // used. A frame of 3 and a caption of 19 pixels would give 246 by 130.
    SetWindowPos(NULL, 0, 0, rc.Width(), rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowText("Print Progress");
    // Centred only now, because the position depends on the final size.
    CenterWindow();
    Invalidate(TRUE);
}

void CCPrnAbort::SetPageRange(int nFirst, int nLast)
{
    // The bar starts at the first page: page 1 of 5 leaves it empty while the percentage already
    // says 20.
    if (m_pProgress)
        m_pProgress->SetRange((short)nFirst, (short)nLast);
    m_nLastPage = nLast;
    m_bRangeSet = TRUE;
}

void CCPrnAbort::SetPage(int nPage)
{
    ASSERT(m_bRangeSet);
    if (m_pProgress)
        m_pProgress->SetPos(nPage);
    char ach[64];
    if (m_pPageText) {
        sprintf(ach, "Page  %d  of  %d", nPage, m_nLastPage);
        m_pPageText->SetWindowText(ach);
    }
    if (m_pPercent) {
        // Whole percents, rounded down: pages 1 to 3 of 3 show 33, 66 and 100. The last value
        // appears as the last page starts. A total of 0 shows 0 instead of dividing by it.
        sprintf(ach, "%d%%", m_nLastPage ? nPage * 100 / m_nLastPage : 0);
        m_pPercent->SetWindowText(ach);
    }
}

// The dialog stays open: the job ends the page it prints, aborts and closes it.
void CCPrnAbort::OnCancelPrint()
{
    _afxWinState->m_bUserAbort = TRUE;
}
