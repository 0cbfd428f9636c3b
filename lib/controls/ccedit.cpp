// ccedit.cpp - the edit field around the entry engine: its border and drop button, the history
// and its drop-down, the engine's events mapped to the field's, and the links to a list or view.
#include "ccedit.h"
#include "cceditem.h"
#include "cchstdlg.h"
#include "cclstbox.h"
#include "ccconvrt.h"
#include "ccfntman.h"
#include "ccimgprt.h"
#include "ccmemclc.h"
#include "ccparag.h"
#include "ccregclc.h"
#include "ccsedit.h"
#include "ccsprlng.h"
#include "ccutils.h"
#include "ccview.h"
#include <crtdbg.h>
#include <stdio.h>
#include <string.h>

namespace {

const UINT kEngineId = 300;
const DWORD kFieldStyle = 0x50010000;   // WS_CHILD | WS_VISIBLE | WS_TABSTOP
// This capacity applies only to lists the field creates for itself. A list passed in by the caller
// keeps its own limit.
const int kHistoryCapacity = 100;
// The cut is made on the stored text before any reversal, so the first 1000 stored characters are
// the ones that survive.
const int kMaxItemText = 1000;

} // namespace

// The field posts CCM_DROPDOWN to itself. Opening the list runs a modal loop, and posting lets the
// mouse or key handler that asked for it return first.
BEGIN_MESSAGE_MAP(CCEdit, CWnd)
    ON_MESSAGE(CCM_DROPDOWN, OnDropDownMsg)
    ON_MESSAGE(CCM_SUPEREDITEVENT, OnEngineEvent)
    ON_MESSAGE(CCM_LISTEVENT, OnListEvent)
    ON_MESSAGE(CCM_HISTDLGEVENT, OnHistDlgEvent)
    ON_MESSAGE(CCM_ATTACH, OnAttach)
    ON_MESSAGE(CCM_DETACH, OnDetach)
    ON_MESSAGE(CCM_VIEWEVENT, OnViewEvent)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_KILLFOCUS()
    ON_WM_PAINT()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
END_MESSAGE_MAP()

void CCEdit::Init()
{
    // Each constructor calls this before anything else and then overwrites what it was given, so a
    // member without a parameter still has a defined value. It allocates no engine, history or
    // buffers.
    bDropDownAbsolute = bCreated = bSelectOnFocus = bDropDown = FALSE;
    bHideSel = TRUE;
    bCloseOnRelease = bButtonDown = FALSE;
    bLinkByNumber = TRUE;
    bInInform = bOwnHistory = bPooled = FALSE;
    arInformData.SetSize(0, 3);
    nBorderStyle = 0;
    nDropDownBorder = 0;
    nTextEncoding = 0;
    nHistoryMode = 1;
    clrSelText = clrRed;
    clrBack = clrWhite;
    clrFrameBottomRight = clrWhite;
    clrText = clrBlack;
    clrFrameTopLeft = clrGray;
    nKeyboardLang = 0;
    memset(&fiFont, 0, sizeof(fiFont));
    pDropDown = NULL;
    nButtonPos = 1;
    nListKind = 2;
    bImageFlag = FALSE;
    pImgButtonUp = pImgButtonDown = pImgDropBack = pImgBack = pImgBarTrack = pImgBarThumb = NULL;
    nDisplayLang = 2;
    // Four times -1 means "not set": the geometry methods compare against this value and work out
    // a rectangle themselves when they find it.
    rcDropDown = rcDropList = rcDropBar = CCRect(-1, -1, -1, -1);
    rgnDropDown = NULL;
    pHistory = NULL;
    pEngine = NULL;
    pItem = NULL;
    nHistIdx = 0;
    nFlatCols = nFlatRows = -1;
    nFontNumber = 0;
    nDropHeight = 140;
    nButtonWidth = 18;
    nInformCount = 0;
    nBarWidth = 18;
    nMaxLength = 200;
    lpszConvBuf = lpszLinkBuf = NULL;
}

void CCEdit::MakeEngine(CFont* pFont, int nLength, BOOL bReadOnly)
{
    // The engine object exists from construction on, but its window only from Create, so code that
    // needs the window tests pEngine->m_hWnd. Encoding and keyboard language must be set before
    // this call, because they are passed on here. The full mask brings the engine's events to
    // OnEngineEvent.
    pEngine = new CCSuperEdit(pFont, nLength, nTextEncoding, nKeyboardLang, bReadOnly, TRUE);
    pEngine->AddInformWnd(this, 0xFFFF);
}

void CCEdit::LoadFont()
{
    // Without a font manager fiFont keeps the zeros from Init, so pFont is NULL and nHeight is 0;
    // WholeRowsHeight allows for that.
    if (g_pFontManager)
        g_pFontManager->GetFont(nFontNumber, &fiFont, TRUE, nDisplayLang);
}

CCEdit::CCEdit(short nFont, short nMaxLen, int nKeyboard, int nEncoding, int nBorder, int, int nDisplay)
{
    Init();
    nFontNumber = nFont;
    nMaxLength = nMaxLen;
    nKeyboardLang = nKeyboard;
    nTextEncoding = nEncoding;
    nBorderStyle = nBorder;
    nDisplayLang = nDisplay;
    // The font number and display language must be in place before this call, and the font must be
    // loaded before MakeEngine hands it to the engine.
    LoadFont();
    MakeEngine(fiFont.pFont, nMaxLength, FALSE);
    pEngine->SetColors(clrBack, clrText);
}

CCEdit::CCEdit(int nMode, short nFont, short nMaxLen, int nKeyboard, int nEncoding, int nBorder,
               CCSuperCollect* pList, BOOL bOwn, int nButton, int nKind, LPCSTR lpszSection, short nRows,
               short nCols, int, int nDisplay)
{
    Init();
    bDropDown = TRUE;
    nDropDownBorder = 1;
    nFontNumber = nFont;
    nMaxLength = nMaxLen;
    nKeyboardLang = nKeyboard;
    nTextEncoding = nEncoding;
    nBorderStyle = nBorder;
    nButtonPos = nButton;
    nListKind = nKind;
    nFlatRows = nRows;
    nFlatCols = nCols;
    nDisplayLang = nDisplay;
    LoadFont();
    nHistoryMode = nMode;
    pHistory = pList;
    bOwnHistory = bOwn;
    // Mode 0 keeps the history in memory and mode 2 in the registry, each with a list made here
    // when none is passed. Mode 3 picks from the caller's list, which must exist.
    if (nMode == 0 && !pList) {
        pHistory = new CCMemCollect(kHistoryCapacity, 0, &fiFont);
        // A list made here has no other owner, so this overrides whatever bOwn said.
        bOwnHistory = TRUE;
    } else if (nMode == 2 && !pList) {
        pHistory = new CCRegCollect(lpszSection, kHistoryCapacity);
        bOwnHistory = TRUE;
    } else if (nMode == 3) {
        _ASSERTE(pList != NULL);
    } else if (pList) {
        _ASSERTE(nMode == 0 || nMode == 2);
    }
    // In mode 3 the text can come only from the list, so the engine starts read-only.
    MakeEngine(fiFont.pFont, nMaxLength, nMode == 3);
    pEngine->SetColors(clrBack, clrText);
}

CCEdit::CCEdit()
{
    Init();
    // A pooled field has placeholder settings and no font. It becomes usable for a form item when
    // OnAttach copies that item's settings in.
    bPooled = TRUE;
    nTextEncoding = 1;
    nKeyboardLang = 1;
    nDisplayLang = g_pSuperLang ? g_pSuperLang->GetLang() : 2;
    MakeEngine(NULL, 200, FALSE);
}

CCEdit::~CCEdit()
{
    // The window goes first, while the engine and history still exist, so that messages sent
    // during destruction find live objects. Left to the CWnd destructor, it would happen after the
    // deletes below.
    DestroyWindow();
    if (bOwnHistory)
        delete pHistory;
    delete[] lpszConvBuf;
    delete[] lpszLinkBuf;
    delete pEngine;
}

// The conversion and link buffers, made at the current length on first use.
char* CCEdit::Buffer(char*& p)
{
    if (!p) {
        // Half as much again as the text limit, in integer arithmetic: 200 gives 300 and 5 gives
        // 7, plus one byte for the terminator. Callers repeat this formula for their size limit,
        // so all the copies must change together.
        int n = (nMaxLength < 1 ? 200 : nMaxLength) * 15 / 10;
        p = new char[n + 1];
        p[0] = 0;
    }
    return p;
}

// ---- window ---------------------------------------------------------------------------------

BOOL CCEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    if (!CWnd::Create(NULL, "CCEdit", dwStyle | kFieldStyle, rect, pParent, nID))
        return FALSE;
    // GetEngineRect reads the client area, so the field's own window has to exist before the
    // engine's is made.
    pEngine->Create(0x40, GetEngineRect(), this, kEngineId);
    if (nHistoryMode == 3) {
        pEngine->SetReadOnly(TRUE);
        // A pick-only field starts on the first item. With an empty list SetCurSel does nothing
        // and the engine stays as it was.
        SetCurSel(0);
    }
    return TRUE;
}

int CCEdit::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // From here on several setters ignore their calls, because the layout they would change has
    // been used to place the windows.
    bCreated = TRUE;
    return 0;
}

BOOL CCEdit::EnableWindow(BOOL bEnable)
{
    // The engine is a window of its own and needs its own enabled state. The return value is that
    // of the field's window alone.
    if (pEngine && pEngine->m_hWnd)
        pEngine->EnableWindow(bEnable);
    return CWnd::EnableWindow(bEnable);
}

BOOL CCEdit::HasFocus()
{
    // The keyboard focus rests in the engine's window, since OnSetFocus passes it on, so the
    // field's own handle is not the one to compare.
    return m_hWnd && pEngine && CWnd::GetFocus() == pEngine;
}

void CCEdit::AddInformWnd(CWnd* pTarget, WORD nMask)
{
    AddListener(arInformData, nInformCount, pTarget, nMask);
}

void CCEdit::Inform(WORD nEvent)
{
    // An event raised while listeners are still handling an earlier one is dropped, not queued.
    // OnListEvent and OnViewEvent test the same flag, so a linked control that moves in answer to
    // this field does not write back into it.
    if (bInInform)
        return;
    bInInform = TRUE;
    // An attached item takes the event alone; the field's own listeners are told only when there
    // is no item.
    if (pItem) {
        pItem->Inform(nEvent);
    } else {
        SendToMasked(arInformData, nInformCount, CCM_ITEMEVENT, nEvent, (LPARAM)this);
    }
    bInInform = FALSE;
}

// ---- text -----------------------------------------------------------------------------------

void CCEdit::SetText(LPCSTR lpsz)
{
    // In mode 3 the text is set by index through SetCurSel, so that it matches nHistIdx.
    _ASSERTE(nHistoryMode != 3);
    pEngine->SetText(lpsz, TRUE);
    pEngine->SetSel(MAKELONG(0, 0xFFFF), TRUE);
}

LPCSTR CCEdit::GetText(int nEncoding)
{
    // The caller gets a pointer it must not free: the engine's text when the encodings match,
    // otherwise lpszConvBuf, which the next converting call overwrites.
    LPCSTR lpsz = pEngine->GetText(TRUE);
    if (nEncoding == nTextEncoding)
        return lpsz;
    // Bounded by the buffer: the conversion is cut to what it holds.
    int nSize = (nMaxLength < 1 ? 200 : nMaxLength) * 15 / 10 + 1;
    g_Convert.Convert(lpsz, Buffer(lpszConvBuf), nEncoding == 1 ? 52 : 77, 1, 0, 0, nSize);
    return lpszConvBuf;
}

int CCEdit::GetNumber()
{
    // The text is read in encoding 0 because atoi needs plain digits. Empty or non-numeric text
    // gives 0.
    return atoi(GetText(0));
}

void CCEdit::SetNumber(int n)
{
    // Numbers are accepted only with keyboard language 3; with another one the call changes
    // nothing.
    if (nKeyboardLang != 3)
        return;
    char ach[16] = "";
    // Zero is shown as an empty field, which GetNumber reads back as 0.
    if (n != 0)
        sprintf(ach, "%d", n);
    SetLinkedText(ach);
}

// A number or a linked control's text, in the field's encoding, through the item when attached.
void CCEdit::SetLinkedText(LPCSTR lpsz)
{
    int nSize = (nMaxLength < 1 ? 200 : nMaxLength) * 15 / 10 + 1;
    // The link buffer is separate from the conversion buffer, so a converted text returned by
    // GetText is not overwritten here.
    char* pBuf = Buffer(lpszLinkBuf);
    if (nTextEncoding == 1 && nKeyboardLang == 3)
        g_Convert.Convert(lpsz, pBuf, 52, 1, 0, 0, nSize);
    else
        lstrcpyn(pBuf, lpsz, nSize);
    if (pItem)
        pItem->SetText(pBuf);
    else
        SetText(pBuf);
}

void CCEdit::ReplaceSel(LPCSTR lpsz, BOOL bCaretBack)
{
    pEngine->ReplaceSel(lpsz, bCaretBack);
}

void CCEdit::TypeChar(int c)
{
    // The apostrophe is also the Right key's code: as a key it is the apostrophe key.
    UINT nKey = (c & 0x7FFFFFFF) == 0x27 ? 0xDE : (UINT)(c & 0x7FFFFFFF);
    pEngine->OnKeyDown(nKey, 1, 0);
    // The top bit marks a key without a character: 0x80000025 sends Left down and up only, while
    // 0x41 sends key down, the character A and key up.
    if (!(c & 0x80000000))
        pEngine->OnChar((UINT)c, 1, 0);
    pEngine->OnKeyUp(nKey, 1, 0);
}

// ---- history --------------------------------------------------------------------------------

void CCEdit::SetHistory(int nMode, CCSuperCollect* pList, LPCSTR lpszSection, BOOL bOwn)
{
    if (nMode == 3) {
        // The same list may be passed again, for example to change who owns it, so it is deleted
        // only when it is really being replaced.
        if (bOwnHistory && pHistory != pList)
            delete pHistory;
        nHistoryMode = 3;
        _ASSERTE(pList != NULL);
        pHistory = pList;
        bOwnHistory = bOwn;
        return;
    }
    // Asking for the current mode empties the existing list and keeps the object; the other
    // arguments are not used.
    if (nMode == nHistoryMode) {
        if (pHistory)
            pHistory->RemoveAll();
        return;
    }
    if (bOwnHistory)
        delete pHistory;
    bOwnHistory = FALSE;
    nHistoryMode = nMode;
    pHistory = pList;
    if (nMode == 0 && !pList) {
        pHistory = new CCMemCollect(kHistoryCapacity, 0, &fiFont);
        bOwnHistory = TRUE;
    } else if (nMode == 2 && !pList) {
        pHistory = new CCRegCollect(lpszSection, kHistoryCapacity);
        bOwnHistory = TRUE;
    }
}

void CCEdit::AddToHistory()
{
    // Runs when Tab is pressed and just before the drop-down opens. Text that is empty or all
    // blanks is not stored.
    CString s = pEngine->GetText(TRUE);
    int nStart = 0;
    while (nStart < s.GetLength() && s[nStart] == ' ')
        nStart++;
    // Leading blanks stay in front and only the rest is turned round: two blanks and 123 become
    // two blanks and 321.
    if (nKeyboardLang == 3) {
        CString strRest = s.Mid(nStart);
        strRest.MakeReverse();
        s = s.Left(nStart) + strRest;
    }
    if (nStart < s.GetLength() && pHistory)
        pHistory->AddRecent(s, TRUE);
}

void CCEdit::SetCurSel(int i)
{
    // Indexes are 16-bit: 40000 becomes -25536 and is rejected by the test below. A rejected index
    // leaves both text and nHistIdx unchanged.
    i = (short)i;
    if (i < 0 || !pHistory || i >= pHistory->GetCount())
        return;
    CString s = CString(pHistory->GetItemText(i)).Left(kMaxItemText);
    if (nDisplayLang != 2)
        s.MakeReverse();
    pEngine->SetText(s, TRUE);
    pEngine->SetSel(MAKELONG(0, 0xFFFF), TRUE);
    nHistIdx = i;
}

int CCEdit::GetCurSel()
{
    // While the drop-down is open this is the row current in it, which need not be chosen yet;
    // otherwise it is the last index set or chosen, 0 at the start.
    return pDropDown ? pDropDown->GetCurIndex() : nHistIdx;
}

LPCSTR CCEdit::GetDropDownText()
{
    // Gives a text only while the drop-down is open, so a listener can follow the current row. The
    // result sits in the link buffer and lasts until that is next written.
    if (!pDropDown || !pHistory)
        return NULL;
    int i = pDropDown->GetCurIndex();
    if (i < 0 || i >= pHistory->GetCount())
        return NULL;
    CString s = CString(pHistory->GetItemText(i)).Left(kMaxItemText);
    if (nDisplayLang != 2)
        s.MakeReverse();
    int nSize = (nMaxLength < 1 ? 200 : nMaxLength) * 15 / 10 + 1;
    lstrcpyn(Buffer(lpszLinkBuf), s, nSize);
    return lpszLinkBuf;
}

void CCEdit::DropDown()
{
    if (bDropDown)
        PostMessage(CCM_DROPDOWN);
}

LRESULT CCEdit::OnDropDownMsg(WPARAM, LPARAM)
{
    // Tested again here because the mouse, Down key and mode 3 paths post the message without
    // looking at bDropDown.
    if (!bDropDown)
        return 0;
    // Done before the list is built, so the text now in the field is among the entries offered.
    AddToHistory();
    // The pointer is stored before DoModal because GetCurSel, GetDropDownText and the mouse
    // handlers use it while the modal loop runs.
    pDropDown = new CCHistDlg(this, GetDropDownWindowRect(), GetDropDownListRect(), GetDropDownBarRect(), pHistory,
                              nFontNumber, nDisplayLang, nFlatRows, nFlatCols, nDropDownBorder, bCloseOnRelease,
                              clrBack, clrText, clrSelText, clrFrameTopLeft, clrFrameBottomRight, pImgBarTrack,
                              pImgBarThumb, pImgDropBack, bImageFlag, nKeyboardLang);
    pDropDown->AddInformWnd(this, 0xFFFF);
    if (rgnDropDown)
        pDropDown->SetRgn(rgnDropDown);
    INT_PTR nResult = pDropDown->DoModal();
    // Result 1 means an entry was chosen. 1000 and 1001 leave the text alone and move the focus to
    // the next or previous control of the parent; other results, such as the 0 from OnLButtonUp,
    // change nothing.
    if (nResult == 1) {
        nHistIdx = pDropDown->GetChosenIndex();
        CString s = pDropDown->GetChosenText();
        if (nDisplayLang == 2)
            s.MakeReverse();
        pEngine->SetText(s, TRUE);
        pEngine->SetSel(MAKELONG(0, 0xFFFF), TRUE);
    } else if (nResult == 1000 && GetParent()) {
        GetParent()->PostMessage(WM_NEXTDLGCTL, 0, 0);
    } else if (nResult == 1001 && GetParent()) {
        GetParent()->PostMessage(WM_NEXTDLGCTL, 1, 0);
    }
    delete pDropDown;
    // NULL is how the other methods know that no drop-down is open.
    pDropDown = NULL;
    return 0;
}

LRESULT CCEdit::OnHistDlgEvent(WPARAM wParam, LPARAM)
{
    // Reported with the same code as Escape pressed in the field itself.
    if (wParam == 8)
        Inform(128);
    return 0;
}

// ---- settings -------------------------------------------------------------------------------

void CCEdit::SetColors(COLORREF clrBackNew, COLORREF clrTextNew, COLORREF clrSelTextNew, COLORREF clrTopLeft,
                       COLORREF clrBottomRight)
{
    clrBack = CCColor(clrBackNew);
    clrText = CCColor(clrTextNew);
    clrSelText = CCColor(clrSelTextNew);
    clrFrameTopLeft = CCColor(clrTopLeft);
    clrFrameBottomRight = CCColor(clrBottomRight);
    // The engine needs only these two colours. The selection and frame colours are read when a
    // drop-down is created, so a change shows the next time it opens.
    pEngine->SetColors(clrBack, clrText);
}

void CCEdit::SetKeyboardLanguage(int n)
{
    nKeyboardLang = n;
    pEngine->SetKeyboardLanguage(n);
}

void CCEdit::SetFont(int nFont, int nLang)
{
    nFontNumber = (short)nFont;
    nDisplayLang = nLang;
    LoadFont();
    if (bCreated)
        pEngine->SetFont(fiFont.pFont, TRUE);
}

void CCEdit::SetRuns(int nFont, int nLang, LPCSTR lpszRuns)
{
    // A local record is used so that fiFont, from which the row height is worked out, stays the
    // field's main font. Its pFont stays NULL when there are no runs or no font manager.
    CCFontInfo fi;
    memset(&fi, 0, sizeof(fi));
    if (g_pFontManager && nFont >= 0 && lpszRuns && *lpszRuns)
        g_pFontManager->GetFont((short)nFont, &fi, TRUE, nLang);
    pEngine->SetRuns(fi.pFont, lpszRuns);
}

void CCEdit::SetHideSelection(BOOL b)
{
    bHideSel = b;
    pEngine->SetHideSelection(b);
}

void CCEdit::SetPasswordChar(char ch)
{
    pEngine->SetPasswordChar(ch);
}

void CCEdit::SetDropDownRect(int l, int t, int r, int b, BOOL bAbsolute)
{
    // Absolute means screen coordinates; otherwise the rectangle is measured from the field's
    // bottom left corner when the list opens.
    rcDropDown = CCRect(l, t, r, b);
    bDropDownAbsolute = bAbsolute;
}

void CCEdit::SetDropDownBarRect(int l, int t, int r, int b)
{
    if (!bCreated)
        rcDropBar = CCRect(l, t, r, b);
}

void CCEdit::SetDropDownBorder(int n)
{
    if (!bCreated)
        nDropDownBorder = n;
}

void CCEdit::SetButtonPos(int n)
{
    if (!bCreated)
        nButtonPos = n;
}

void CCEdit::SetButtonWidth(short n)
{
    // With a button image the width comes from the image, so a number given later is ignored.
    if (!bCreated && !pImgButtonUp)
        nButtonWidth = n;
}

void CCEdit::SetDropDownHeight(short n)
{
    if (!pImgDropBack)
        nDropHeight = n;
}

void CCEdit::SetDropDownStyle(int nKind, short nRows, short nCols)
{
    nListKind = nKind;
    nFlatRows = nRows;
    nFlatCols = nCols;
}

void CCEdit::SetImages(CCImagePart* pBack, CCImagePart* pButtonUp, CCImagePart* pButtonDown,
                       CCImagePart* pBarTrack, CCImagePart* pBarThumb, CCImagePart* pDropBack, BOOL bFlag)
{
    if (bCreated)
        return;
    pImgBack = pBack;
    pImgButtonUp = pButtonUp;
    pImgButtonDown = pButtonDown;
    pImgBarTrack = pBarTrack;
    pImgBarThumb = pBarThumb;
    pImgDropBack = pDropBack;
    bImageFlag = bFlag;
    // The images dictate these two sizes, replacing values set earlier, so that button and
    // drop-down fit their pictures.
    if (pImgDropBack)
        nDropHeight = (short)pImgDropBack->GetHeight();
    if (pImgButtonUp)
        nButtonWidth = (short)pImgButtonUp->GetWidth();
}

// ---- geometry -------------------------------------------------------------------------------

CRect CCEdit::GetButtonRect()
{
    // Without a button the rectangle is empty, so no point tests as inside it.
    if (!bDropDown || !m_hWnd)
        return CRect(0, 0, 0, 0);
    CRect rc;
    GetClientRect(&rc);
    int b = GetBorderWidth();
    if (nButtonPos == 0)
        return CRect(b, b, b + nButtonWidth, rc.bottom - b);
    // With a client area of 200 by 24, a border of 1 and a button width of 18 this gives 181,1 to
    // 199,23.
    return CRect(rc.right - b - nButtonWidth, b, rc.right - b, rc.bottom - b);
}

CRect CCEdit::GetEngineRect()
{
    CRect rc(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&rc);
    int b = GetBorderWidth();
    rc.DeflateRect(b, b);
    // The engine gives up the button's width on the left for position 0 and on the right for
    // position 2; for other values it keeps the full width inside the border.
    if (bDropDown && nButtonPos == 0)
        rc.left += nButtonWidth;
    else if (bDropDown && nButtonPos == 2)
        rc.right -= nButtonWidth;
    return rc;
}

// The drop-down list's height cut to whole rows of the field's font.
int CCEdit::WholeRowsHeight() const
{
    // With a height of 140 and rows of 16 the result is 128, that is 8 rows. The lower limit of 1
    // prevents a division by zero when no font was loaded.
    int nRow = max(fiFont.nHeight, 1);
    return nDropHeight / nRow * nRow;
}

CRect CCEdit::GetDropDownListRect()
{
    if (rcDropList != CCRect(-1, -1, -1, -1))
        return rcDropList;
    CRect rc(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&rc);
    int d = GetDropDownBorderWidth(), W = rc.Width();
    // Kind 1 has a separate scroll bar, so the list is narrower and shows no partial row. With a
    // width of 200, bar 18 and border 1 it runs from 1 to 181.
    if (nListKind == 1)
        return CRect(d, d, W - nBarWidth - d, WholeRowsHeight() + d);
    return CRect(d, d, W - d, nDropHeight + d);
}

CRect CCEdit::GetDropDownBarRect()
{
    if (rcDropBar != CCRect(-1, -1, -1, -1))
        return rcDropBar;
    CRect rc(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&rc);
    int d = GetDropDownBorderWidth(), W = rc.Width();
    // Starts one pixel past the list's right edge: in the same example from 182 to 199.
    if (nListKind == 1)
        return CRect(W - nBarWidth - d + 1, d, W - d, WholeRowsHeight() + d);
    // The other kinds do not use this bar, so it is placed left of the visible area.
    return CRect(-100, 0, -20, 50);
}

CRect CCEdit::GetDropDownWindowRect()
{
    CCRect rc;
    CRect rcWnd(0, 0, 0, 0);
    if (m_hWnd)
        GetWindowRect(&rcWnd);
    if (rcDropDown != CCRect(-1, -1, -1, -1)) {
        rc = rcDropDown;
        if (!bDropDownAbsolute)
            rc.OffsetRect(rcWnd.left, rcWnd.bottom);
    } else {
        CRect rcList = GetDropDownListRect();
        int d = GetDropDownBorderWidth();
        // By default the window hangs below the field at the same width, with room for the border
        // above and below: a list of 140 with a border of 1 gives 142.
        rc = CCRect(rcWnd.left, rcWnd.bottom, rcWnd.right, rcWnd.bottom + rcList.Height() + 2 * d);
    }
    return KeepRectOnScreen(rc);
}

// ---- events and keys ------------------------------------------------------------------------

LRESULT CCEdit::OnEngineEvent(WPARAM wParam, LPARAM)
{
    // Engine codes are renumbered to the field's own. The field's codes 2, 64 and 128 do not come
    // from here but from the keys and the drop-down, and engine codes not listed are dropped.
    switch (wParam) {
    case 1:  Inform(1); break;
    case 2:  Inform(4); break;
    case 4:
        if (nHistoryMode == 3)
            PostMessage(CCM_DROPDOWN);
        Inform(8);
        break;
    case 8:  Inform(16); break;
    case 32: Inform(256); break;
    case 64: Inform(512); break;
    default: break;
    }
    return 0;
}

BOOL CCEdit::PreTranslateMessage(MSG* pMsg)
{
    // MFC offers a message to the parent windows before dispatching it, so keys bound for the
    // engine can be caught or changed here before it sees them.
    if (pMsg->message == WM_KEYDOWN && (pMsg->hwnd == m_hWnd || (pEngine && pMsg->hwnd == pEngine->m_hWnd))) {
        switch (pMsg->wParam) {
        case VK_TAB:
            // Stored now because Tab is about to take the focus away; the key itself still goes on
            // to the base class.
            AddToHistory();
            break;
        case VK_RETURN:
            Inform(64);
            break;
        case VK_ESCAPE:
            Inform(128);
            break;
        case VK_END:
        case VK_HOME:
            // The text of a right-to-left field runs the other way.
            if (nKeyboardLang == 1 || nKeyboardLang == 2)
                pMsg->wParam = pMsg->wParam == VK_END ? VK_HOME : VK_END;
            break;
        case VK_DOWN:
            Inform(2);
            PostMessage(CCM_DROPDOWN);
            // Consumed, so the engine does not also act on the key that opens the list.
            return TRUE;
        default:
            break;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- mouse, focus, painting -----------------------------------------------------------------

void CCEdit::EndPress()
{
    // Cleared before the repaint so that OnPaint draws the button raised again.
    bButtonDown = FALSE;
    ReleaseCapture();
    Invalidate(FALSE);
    // The mouse button may still be held, so an open drop-down takes over the capture and can
    // follow the drag.
    if (pDropDown && pDropDown->m_hWnd)
        pDropDown->SetCapture();
}

void CCEdit::OnLButtonDown(UINT nFlags, CPoint pt)
{
    // The engine's window receives the clicks on the text, so this handles presses on the parts
    // the field draws itself.
    CWnd::OnLButtonDown(nFlags, pt);
    SetFocus();
    SetCapture();
    bButtonDown = TRUE;
    Invalidate(FALSE);
    PostMessage(CCM_DROPDOWN);
}

void CCEdit::OnMouseMove(UINT nFlags, CPoint pt)
{
    if (bButtonDown) {
        // Normally the press ends once the pointer leaves the button. With bCloseOnRelease it
        // lasts until the pointer enters the drop-down, which then takes over the mouse.
        if (!bCloseOnRelease) {
            if (!GetButtonRect().PtInRect(pt))
                EndPress();
        } else if (pDropDown && pDropDown->m_hWnd) {
            CPoint ptScreen = pt;
            ClientToScreen(&ptScreen);
            CRect rcDrop;
            pDropDown->GetWindowRect(&rcDrop);
            if (rcDrop.PtInRect(ptScreen))
                EndPress();
        }
    }
    CWnd::OnMouseMove(nFlags, pt);
}

void CCEdit::OnLButtonUp(UINT nFlags, CPoint pt)
{
    if (bButtonDown)
        EndPress();
    // In this mode the button has to be released over the list: letting go elsewhere, even on the
    // drop button, closes it with result 0 and keeps the text.
    if (bCloseOnRelease && pDropDown && pDropDown->m_hWnd) {
        CPoint ptScreen = pt;
        ClientToScreen(&ptScreen);
        CRect rcDrop;
        pDropDown->GetWindowRect(&rcDrop);
        if (!rcDrop.PtInRect(ptScreen))
            pDropDown->EndDialog(0);
    }
    CWnd::OnLButtonUp(nFlags, pt);
}

void CCEdit::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    // The field only relays the focus; the typing goes to the engine, whose window may not exist
    // yet.
    if (pEngine->m_hWnd)
        pEngine->SetFocus();
    if (bSelectOnFocus)
        pEngine->SetSel(MAKELONG(0, 0xFFFF), FALSE);
}

void CCEdit::OnKillFocus(CWnd*)
{
}

void CCEdit::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A pooled field without an item has no layout worth following; OnAttach places the engine
    // once the item's settings are in.
    if (bPooled && !pItem)
        return;
    if (pEngine && pEngine->m_hWnd)
        pEngine->MoveWindow(GetEngineRect(), TRUE);
}

void CCEdit::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    // A background image takes the place of the border, so the border style counts only without
    // one.
    if (pImgBack) {
        pImgBack->Draw(dc.GetSafeHdc(), 0, 0, 0, 0, 0, 0, SRCCOPY, 0);
    } else if (nBorderStyle == 1) {
        Draw3dFrame(&dc, rcClient, clrBlack, clrBlack);
    } else if (nBorderStyle == 2) {
        CCRect rc(rcClient);
        DrawSunkenFrame(&dc, rc);
    }
    if (!bDropDown)
        return;
    CRect rcButton = GetButtonRect();
    if (pImgButtonUp) {
        // The pressed image is optional; without it the normal one is shown in both states.
        CCImagePart* pFace = bButtonDown && pImgButtonDown ? pImgButtonDown : pImgButtonUp;
        pFace->Draw(dc.GetSafeHdc(), (short)rcButton.left, (short)rcButton.top, 0, 0, 0, 0, SRCCOPY, 0);
        return;
    }
    FillRectWithColor(&dc, CCRect(rcButton), clrLightGray);
    // Centres the 7 by 3 arrow: for a button from 181,1 to 199,23 it lands at 186,10. The pressed
    // state moves it one pixel right and down.
    int x = rcButton.left + (rcButton.Width() - 7) / 2, y = rcButton.top + (rcButton.Height() - 3) / 2;
    if (!bButtonDown) {
        CCRect rc(rcButton);
        DrawRaisedFrame(&dc, rc);
        FillDownTriangle(&dc, x, y, 7, 3, clrBlack);
    } else {
        CRect rc = rcButton;
        rc.right--;
        Draw3dFrame(&dc, rc, clrGray, clrGray);
        FillDownTriangle(&dc, x + 1, y + 1, 7, 3, clrBlack);
    }
}

// ---- links ----------------------------------------------------------------------------------

LRESULT CCEdit::OnListEvent(WPARAM wParam, LPARAM lParam)
{
    // While the user is typing in this field its text must not be replaced by the list, so events
    // are ignored when the engine has the focus.
    if ((wParam != 8 && wParam != 0x4000) || bInInform || (pEngine && CWnd::GetFocus() == pEngine))
        return 0;
    // For an attached field lParam is something the item resolves to a window; otherwise it is the
    // list's pointer itself.
    CCListBox* pList = (CCListBox*)(pItem ? pItem->GetSenderWnd(lParam) : (CWnd*)lParam);
    if (!pList)
        return 0;
    if (nKeyboardLang == 3 && bLinkByNumber) {
        char ach[16];
        // Positions are shown counting from 1: the first row gives 1, and an empty list gives 0.
        sprintf(ach, "%d", pList->GetCount() > 0 ? pList->GetCurIndex() + 1 : 0);
        SetLinkedText(ach);
        return 0;
    }
    CString s = pList->GetCurText();
    if (nKeyboardLang != 0) {
        if (nTextEncoding == 1) {
            CString strConv;
            // Four bytes per character plus 16 leaves room for text that grows in conversion: 10
            // characters get 56 bytes.
            int nSize = s.GetLength() * 4 + 16;
            g_Convert.Convert(s, strConv.GetBuffer(nSize), 52, 1, 0, 0, nSize);
            strConv.ReleaseBuffer();
            s = strConv;
        }
        // Reversed only after the conversion, which therefore sees the text in its stored order.
        s.MakeReverse();
    }
    int nSize = (nMaxLength < 1 ? 200 : nMaxLength) * 15 / 10 + 1;
    lstrcpyn(Buffer(lpszLinkBuf), s, nSize);
    if (pItem)
        pItem->SetText(lpszLinkBuf);
    else
        SetText(lpszLinkBuf);
    return 0;
}

LRESULT CCEdit::OnViewEvent(WPARAM wParam, LPARAM lParam)
{
    if ((wParam != 18 && wParam != 19) || bInInform || (pEngine && CWnd::GetFocus() == pEngine))
        return 0;
    CCView* pView = (CCView*)(pItem ? pItem->GetSenderWnd(lParam) : (CWnd*)lParam);
    if (!pView)
        return 0;
    CCParagraph* pSource = pView->GetSource();
    int nParag = pView->GetCaret().nParagNo;
    if (nKeyboardLang == 3) {
        char ach[16] = "";
        // Paragraphs are shown counting from 1, and a view without paragraphs empties the field.
        if (pSource && pSource->GetParagCount() > 0)
            sprintf(ach, "%d", nParag + 1);
        SetLinkedText(ach);
        return 0;
    }
    // The key list is indexed by paragraph number. When there is no key for the paragraph the
    // field keeps its text.
    CCSuperList* pKeys = pSource ? pSource->GetKeyList() : NULL;
    if (!pKeys || pKeys->GetCount() == 0 || nParag < 0 || nParag >= pKeys->GetCount())
        return 0;
    CString s = pKeys->GetItemText(nParag);
    if (nDisplayLang != 2)
        s.MakeReverse();
    int nSize = (nMaxLength < 1 ? 200 : nMaxLength) * 15 / 10 + 1;
    lstrcpyn(Buffer(lpszLinkBuf), s, nSize);
    if (pItem)
        pItem->SetText(lpszLinkBuf);
    else
        SetText(lpszLinkBuf);
    return 0;
}

// ---- form-item protocol ---------------------------------------------------------------------

LRESULT CCEdit::OnAttach(WPARAM, LPARAM lParam)
{
    CCEditItemData* p = (CCEditItemData*)lParam;
    if (!p)
        return 0;
    // The window takes on all of the item's settings. The images, region and history are taken
    // over as pointers only, so they must outlive the attachment.
    pItem = p;
    rgnDropDown = p->pDropRgn;
    bDropDown = p->bDropDown;
    bCloseOnRelease = p->bCloseOnRelease;
    nBorderStyle = p->nBorderStyle;
    nDropDownBorder = p->nDropDownBorder;
    nTextEncoding = p->nTextEncoding;
    nHistoryMode = p->nHistoryMode;
    clrSelText = p->clrSelText;
    clrBack = p->clrBack;
    clrFrameBottomRight = p->clrFrameBottomRight;
    clrText = p->clrText;
    clrFrameTopLeft = p->clrFrameTopLeft;
    nKeyboardLang = p->nKeyboardLang;
    nButtonPos = p->nButtonPos;
    nListKind = p->nListKind;
    bImageFlag = p->bImageFlag;
    pImgButtonUp = p->pImgButtonUp;
    pImgButtonDown = p->pImgButtonDown;
    pImgDropBack = p->pImgDropBack;
    pImgBack = p->pImgBack;
    pImgBarTrack = p->pImgBarTrack;
    pImgBarThumb = p->pImgBarThumb;
    rcDropDown = p->rcDropDown;
    bDropDownAbsolute = p->bDropDownAbsolute;
    rcDropList = p->rcDropList;
    rcDropBar = p->rcDropBar;
    bSelectOnFocus = p->bSelectOnFocus;
    // A list of the field's own is freed here, before its pointer is replaced. The new one belongs
    // to the item, which is why bOwnHistory is cleared below.
    if (bOwnHistory)
        delete pHistory;
    pHistory = p->pHistory;
    nFlatRows = p->nFlatRows;
    nFlatCols = p->nFlatCols;
    nFontNumber = p->nFontNumber;
    nDisplayLang = p->nDisplayLang;
    nDropHeight = p->nDropHeight;
    nButtonWidth = p->nButtonWidth;
    nBarWidth = p->nBarWidth;
    nMaxLength = p->nMaxLength;
    nHistIdx = p->nHistIdx;
    bHideSel = p->bHideSel;
    bLinkByNumber = p->bLinkByNumber;
    bButtonDown = bOwnHistory = FALSE;
    pDropDown = NULL;
    // The old buffers were sized for the previous length limit; Buffer makes new ones at the new
    // size when needed.
    delete[] lpszConvBuf;
    delete[] lpszLinkBuf;
    lpszConvBuf = lpszLinkBuf = NULL;
    LoadFont();
    pEngine->SetColors(clrBack, clrText);
    pEngine->SetTextEncoding(nTextEncoding);
    pEngine->SetKeyboardLanguage(nKeyboardLang);
    pEngine->SetMaxLength(nMaxLength);
    pEngine->SetFont(fiFont.pFont, TRUE);
    pEngine->SetHideSelection(bHideSel);
    pEngine->SetPasswordChar(p->chPassword);
    // The item's place first: a pooled window still has its last size, and the engine lays the
    // text out against the width it has when it gets the text.
    MoveWindow(p->rc.left, p->rc.top, p->rc.Width(), p->rc.Height(), TRUE);
    pEngine->MoveWindow(GetEngineRect(), TRUE);
    // A pick-only field restores its text from the saved index, the others from the item's text
    // buffer.
    if (nHistoryMode == 3) {
        pEngine->SetReadOnly(TRUE);
        SetCurSel(nHistIdx);
    } else {
        pEngine->SetReadOnly(FALSE);
        pEngine->SetText(p->lpszText ? p->lpszText : "", FALSE);
        // The runs describe one particular text, so they are applied only while the item still
        // holds exactly that text.
        if (p->nRunFontNumber >= 0 && p->lpszText && p->strRunsText == p->lpszText)
            SetRuns(p->nRunFontNumber, p->nRunLang, p->strRuns);
    }
    pEngine->SetSel(MAKELONG(0, 0xFFFF), FALSE);
    pEngine->SetSel(MAKELONG(0, 0), FALSE);
    return 0;
}

LRESULT CCEdit::OnDetach(WPARAM, LPARAM)
{
    if (!pItem)
        return 0;
    // The history belongs to the item. Dropping both the pointer and the ownership keeps the
    // destructor or a later attach from deleting it.
    bOwnHistory = FALSE;
    pHistory = NULL;
    pItem->nHistIdx = nHistIdx;
    // The item's buffer must hold at least this many bytes, terminator included: a limit of 200
    // copies up to 199 characters.
    if (pItem->lpszText)
        lstrcpyn(pItem->lpszText, pEngine->GetText(FALSE), nMaxLength > 0 ? nMaxLength : 200);
    pItem = NULL;
    return 0;
}
