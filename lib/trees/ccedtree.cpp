// ccedtree.cpp - the path field: the engine inside it, path resolution against the linked
// outline, the drop-down's candidates, choices and keys, the popup's geometry, and the item's
// attach and detach.
#include "ccedtree.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "ccautcmp.h"
#include "ccconvrt.h"
#include "ccfntman.h"
#include "ccimage.h"
#include "ccimgprt.h"
#include "cclstbox.h"
#include "ccmemclc.h"
#include "ccmsg.h"
#include "ccsedit.h"
#include "ccsprclc.h"
#include "ccsprlng.h"
#include "cctabtre.h"
#include "cctree.h"
#include "cctrsrc.h"
#include "ccutils.h"
#include "zelk_tables.h"

namespace {

// Create adds these to the caller's style, so the field is a visible child and a tab stop whatever
// the caller passes.
const DWORD kFieldStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// The one separator the resolving code looks for: a typed "/" and the right-to-left keyboards'
// separator letter are both turned into it first.
const char kSeparator = '\\';

// The high bit of GetKeyState tells that the key is down; the low bit is only the toggle state, so
// it is masked off.
BOOL IsDown(int nVirtKey) { return (GetKeyState(nVirtKey) & 0x8000) != 0; }

} // namespace

BEGIN_MESSAGE_MAP(CCEditTree, CWnd)
    ON_MESSAGE(CCM_SUPEREDITEVENT, OnEngineEvent)
    ON_MESSAGE(CCM_AUTOCOMPLETE, OnAutoComplete)
    ON_MESSAGE(CCM_TREEEVENT, OnTreeEvent)
    ON_MESSAGE(CCM_DROPDOWN, OnDropDown)
    ON_MESSAGE(CCM_ATTACH, OnAttach)
    ON_MESSAGE(CCM_DETACH, OnDetach)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_PAINT()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
END_MESSAGE_MAP()

void CCEditTree::Init()
{
    // Set when a WM_CHAR reaches the field and cleared once the engine's change event has been
    // handled: it tells typing from text set by the program.
    m_byTyped = 0;
    // A count of zero means that no component is resolved, and the search then starts at the first
    // level.
    m_nMatchedCount = m_nMatchedRecord = 0;
    m_bAbsolutePopup = m_bCreated = m_bSelectOnFocus = m_bSkipNextChoice = FALSE;
    m_bDropDownEnabled = FALSE;
    m_bHideSelection = TRUE;
    m_bDropDownShown = m_bCloseOnPress = m_bPressed = FALSE;
    m_nUserFlag = 1;
    m_bInforming = FALSE;
    // TRUE marks a field that takes its settings from an attached item. The constructor with a
    // tree resets it, and OnSize ignores a pooled field that has no item.
    m_bPooled = TRUE;
    m_arListeners.SetSize(3);
    m_nFrameStyle = m_nPopupFrame = 0;
    m_nTextEncoding = 1;
    m_clrBack = clrWhite;
    m_clrText = clrBlack;
    m_clrOther1 = clrRed;
    m_clrOther2 = clrGray;
    m_clrOther3 = clrWhite;
    m_nKeyboardLang = 1;
    memset(&m_fiFont, 0, sizeof(m_fiFont));
    m_pPopup = NULL;
    m_nEditSpan = 1;
    m_pPopupBack = m_pFieldBack = m_pTrack = m_pThumb = NULL;
    m_nLanguage = g_pSuperLang ? g_pSuperLang->GetLang() : 2;
    // Four times -1 means "not set": the geometry methods then work the rectangle out from the
    // field's own size.
    m_rcPopup = m_rcList = m_rcBar = CCRect(-1, -1, -1, -1);
    m_pHistory = NULL;
    // Owned by the field and deleted in its destructor, unlike m_pHistory, which is borrowed from
    // the attached item.
    m_pCandidates = new CCMemCollect(kCandidates, 0, NULL);
    m_pEngine = NULL;
    m_pItem = NULL;
    m_pTree = NULL;
    m_pList = NULL;
    m_nHistIdx = 0;
    m_nFontNumber = 0;
    m_nDropHeight = 140;
    m_nListenerCount = 0;
    m_nBarWidth = 18;
    m_nMaxLength = 0;
    m_pszConvBuffer = NULL;
    m_pszWorking = NULL;
    m_pszPartial = NULL;
    m_chPassword = 0;
}

void CCEditTree::MakeEngine(CFont* pFont)
{
    // Reads the maximum length, the encoding and the keyboard, so these must hold their values
    // before the call.
    m_pEngine = new CCSuperEdit(pFont, m_nMaxLength, m_nTextEncoding, m_nKeyboardLang, FALSE, TRUE);
    m_pEngine->AddInformWnd(this, 0xFFFF);
}

// As long as the maximum length in force, which the engine never exceeds.
void CCEditTree::MakeWorkingCopy()
{
    delete[] m_pszWorking;
    m_pszWorking = new char[MaxLength() + 1];
    m_pszWorking[0] = 0;
    // This pointer is not owned. It is aimed at the new buffer because it may have pointed into
    // the one just deleted.
    m_pszPartial = m_pszWorking;
}

CCEditTree::CCEditTree()
{
    // The engine starts without a font here; OnAttach gives it the item's font, colours, limits
    // and text.
    Init();
    MakeEngine(NULL);
    MakeWorkingCopy();
}

CCEditTree::CCEditTree(CCTree* pTree, short nFontNumber, short nMaxLength, int nKeyboardLang,
                       int nTextEncoding, int nFrameStyle, int, int nLanguage)
{
    // Init comes first because it resets every setting; the arguments then overwrite its defaults,
    // and the engine is made last from the result. The unnamed int argument is ignored.
    Init();
    m_bPooled = FALSE;
    m_pTree = pTree;
    m_nFontNumber = nFontNumber;
    m_nMaxLength = nMaxLength;
    m_nKeyboardLang = nKeyboardLang;
    m_nTextEncoding = nTextEncoding;
    m_nFrameStyle = nFrameStyle;
    m_nLanguage = nLanguage;
    if (g_pFontManager)
        g_pFontManager->GetFont(nFontNumber, &m_fiFont, TRUE, nLanguage);
    MakeEngine(m_fiFont.pFont);
    MakeWorkingCopy();
    m_pEngine->SetColors(m_clrBack, m_clrText);
}

CCEditTree::~CCEditTree()
{
    // The popup goes before the candidates: its window, when destroyed, reads the chosen text out
    // of that collection.
    delete m_pPopup;
    if (m_hWnd)
        DestroyWindow();
    // The engine's window is a child of the field's and has gone with it by now, so what is left
    // is the object.
    delete m_pEngine;
    delete m_pCandidates;
    delete[] m_pszConvBuffer;
    delete[] m_pszWorking;
}

BOOL CCEditTree::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nId)
{
    // The field's window must exist before the engine's, which takes it as parent and is placed by
    // its client area. A failure of either gives FALSE.
    if (!CWnd::Create(NULL, "CCEditTree", dwStyle | kFieldStyle, rect, pParent, nId))
        return FALSE;
    return m_pEngine->Create(0x40, GetEditRect(), this, kEngineId);
}

int CCEditTree::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // From here on the setters for the list and bar rectangles, the popup's frame, the edit span
    // and the images have no effect, while SetFont begins to reach the engine.
    m_bCreated = TRUE;
    return 0;
}

// ---- Text ----

LPCSTR CCEditTree::GetText(int nEncoding)
{
    // The result is the engine's own text or the shared conversion buffer, which the next
    // converting call or GetChosenItemText overwrites. A caller that keeps the text must copy it.
    LPCSTR lpsz = m_pEngine->GetText(TRUE);
    if (nEncoding == m_nTextEncoding)
        return lpsz;
    // Room for half as much again after conversion: a maximum length of 100 gives 150 characters
    // and a terminator. The buffer is made once and kept until OnAttach drops it, as the length
    // may differ for the next item.
    int nSize = MaxLength() * 15 / 10;
    if (!m_pszConvBuffer)
        m_pszConvBuffer = new char[nSize + 1];
    g_Convert.Convert(lpsz, m_pszConvBuffer, nEncoding == 1 ? 52 : 77, 1, 0, 0, nSize);
    return m_pszConvBuffer;
}

int CCEditTree::GetNumber()
{
    // Encoding 0 is the one with plain digits, which atoi can read; a text that does not start
    // with a number gives 0.
    return atoi(GetText(0));
}

void CCEditTree::SetNumber(int nNumber)
{
    if (m_nKeyboardLang != 3)
        return;
    // Zero is shown as an empty field, not as "0": both buffers then stay empty. Sixteen bytes
    // hold the longest int, "-2147483648", with its terminator.
    char achNumber[16] = "", achText[32];
    if (nNumber)
        sprintf(achNumber, "%d", nNumber);
    if (m_nTextEncoding == 1 && nNumber)
        g_Convert.Convert(achNumber, achText, 52, 1, 0, 0, sizeof(achText));
    else
        strcpy(achText, achNumber);
    // With an item attached the text goes through the item; without one it goes straight to the
    // engine.
    if (m_pItem)
        m_pItem->SetText(achText);
    else
        SetText(achText);
}

void CCEditTree::SetText(LPCSTR lpszText)
{
    m_pEngine->SetText(lpszText, TRUE);
}

void CCEditTree::ReplaceSel(LPCSTR lpszText, BOOL bFlag)
{
    m_pEngine->ReplaceSel(lpszText, bFlag);
}

// Key down with the low 31 bits, the character unless bit 31 is set, key up.
int CCEditTree::SendKey(UINT nCode)
{
    // The engine's handlers are called directly, so PreTranslateMessage does not see these keys:
    // "/" is not turned into the separator and the typed mark is not set. For example 0x80000025
    // sends key 0x25 down and up with no character.
    UINT nKey = nCode & 0x7FFFFFFF;
    m_pEngine->OnKeyDown(nKey, 1, 0);
    if (!(nCode & 0x80000000))
        m_pEngine->OnChar(nKey, 1, 0);
    m_pEngine->OnKeyUp(nKey, 1, 0);
    return 1;
}

BOOL CCEditTree::HasFocus()
{
    // The engine's window is the one that holds the focus, since OnSetFocus passes it on from the
    // field.
    return m_hWnd && m_pEngine->m_hWnd && CWnd::GetFocus() == m_pEngine;
}

void CCEditTree::Enable(BOOL bEnable)
{
    if (m_pEngine->m_hWnd)
        m_pEngine->EnableWindow(bEnable);
    if (m_hWnd)
        EnableWindow(bEnable);
}

// ---- History and candidates ----

namespace {

// The text as a list keeps it: blanks first stay, the numeric keyboard's rest is turned round.
// FALSE for a text of blanks only.
BOOL PrepareListText(CString& s, int nKeyboardLang)
{
    // With keyboard 3, "  123" becomes "  321": the two leading blanks keep their place. An empty
    // text fails the test below just as blanks do.
    int nStart = 0;
    while (nStart < s.GetLength() && s[nStart] == ' ')
        nStart++;
    if (nStart >= s.GetLength())
        return FALSE;
    if (nKeyboardLang == 3) {
        CString strRest = s.Mid(nStart);
        strRest.MakeReverse();
        s = s.Left(nStart) + strRest;
    }
    return TRUE;
}

} // namespace

void CCEditTree::AddListItem(LPCSTR lpszText)
{
    CString s(lpszText ? lpszText : "");
    // A text that is empty or all blanks is dropped without a word to the caller.
    if (m_pCandidates && PrepareListText(s, m_nKeyboardLang))
        m_pCandidates->Add(s, TRUE);
}

void CCEditTree::AddToHistory()
{
    CString s(m_pEngine->GetText(TRUE));
    // Without an attached item there is no history, and the text is not recorded.
    if (m_pHistory && PrepareListText(s, m_nKeyboardLang))
        m_pHistory->AddRecent(s, TRUE);
}

void CCEditTree::SelectHistoryItem(int nIndex)
{
    short i = (short)nIndex;
    // An index outside the history leaves both the text and the remembered index as they were.
    if (i < 0 || !m_pHistory || i >= m_pHistory->GetCount())
        return;
    LPCSTR lpsz = m_pHistory->GetItemRaw(i, kMaxItemText);
    CString s = CString(lpsz ? lpsz : "").Left(kMaxItemText);
    if (m_nLanguage != 2)
        s.MakeReverse();
    m_pEngine->SetText(s, TRUE);
    // Low word 0 and high word 0xFFFF ask for the whole text, so that the next typed character
    // replaces it.
    m_pEngine->SetSel(MAKELONG(0, 0xFFFF), TRUE);
    // OnDetach hands this index back to the item, so the place in the history lasts until the next
    // attach.
    m_nHistIdx = i;
}

CCSuperCollect* CCEditTree::GetCandidates() const
{
    return m_pCandidates;
}

LPCSTR CCEditTree::GetChosenItemText()
{
    if (!m_pPopup || !m_pCandidates)
        return NULL;
    // The popup's row number is also the index into the candidates, so both must come from the
    // same filling of the collection.
    int i = m_pPopup->GetCurIndex();
    if (i < 0 || i >= m_pCandidates->GetCount())
        return NULL;
    LPCSTR lpsz = m_pCandidates->GetItemRaw(i, kMaxItemText);
    int nSize = MaxLength() * 15 / 10;
    if (!m_pszConvBuffer)
        m_pszConvBuffer = new char[nSize + 1];
    lstrcpynA(m_pszConvBuffer, lpsz ? lpsz : "", nSize);
    // UpdateDropDown stored the label in path form, turned round; this turns it back to display
    // order. A label "abc" is stored as "cba" and leaves here as "abc".
    if (m_nLanguage != 2)
        _strrev(m_pszConvBuffer);
    // This is the same buffer that GetText converts into, so the result lasts only until the next
    // call of either.
    return m_pszConvBuffer;
}

// ---- Paths ----

namespace {

// A label as the path's text holds it: turned round in the right-to-left languages, whose
// labels are kept in display order; as it is in English.
CString PathForm(LPCSTR lpszLabel, int nLanguage)
{
    CString s(lpszLabel ? lpszLabel : "");
    if (nLanguage != 2)
        s.MakeReverse();
    return s;
}

} // namespace

// The right-to-left keyboards type a letter on the separator key (peh on the Persian layout):
// in their paths every form of it separates components, as "\" does in Latin text.
BOOL CCEditTree::IsTypedSeparator(BYTE by)
{
    // Worked out on first use and then shared by all fields. Zero means not known yet: if the
    // conversion gives nothing, the next call tries again and this one answers FALSE.
    static BYTE s_bySeparator = 0;
    if (!s_bySeparator) {
        // The key table starts at the blank, code 32, so the backslash, code 92, is its entry 60.
        char achKey[2] = {(char)TreeTables::abyKeyTable['\\' - 32], 0}, achGlyph[8] = "";
        g_Convert.Convert(achKey, achGlyph, 52, 1, 0, 0, sizeof(achGlyph));
        s_bySeparator = TreeTables::abyFoldTable[(BYTE)achGlyph[0]];
    }
    // Both sides are folded, so the different shapes of one letter compare equal. A zero byte is
    // never a separator.
    return s_bySeparator && by && TreeTables::abyFoldTable[by] == s_bySeparator;
}

// Resolves the path from the first level down. TRUE with the first candidate of the last,
// partial component's level; FALSE when a whole component names no label.
BOOL CCEditTree::FindPathRecord(LPCSTR lpszPath, int* pnFirstCandidate)
{
    // Cleared before any test, so that a failed call leaves no result of an earlier path behind.
    m_nMatchedCount = m_nMatchedRecord = 0;
    m_strCompleted.Empty();
    m_strPartial.Empty();
    CCTreeSource* pSource = m_pTree ? m_pTree->GetSource() : NULL;
    if (!pSource || !lpszPath)
        return FALSE;
    CString strCopy(lpszPath);
    // One byte replaces one byte, so a position in the copy is the same position in the caller's
    // text; the partial pointer below relies on this.
    if (m_nKeyboardLang == 1 || m_nKeyboardLang == 2)
        for (int i = 0; i < strCopy.GetLength(); i++)
            if (IsTypedSeparator((BYTE)strCopy[i]))
                strCopy.SetAt(i, kSeparator);
    int nPos = 0;
    // For "A\B\c" the first pass finds A from record 1 on, the second finds B among A's children,
    // and the third meets no separator: the completed part is "A\B\", the partial one "c", the
    // count 2 and the first candidate is B's first child.
    for (;;) {
        int nFirst = m_nMatchedCount ? pSource->FirstChild(m_nMatchedRecord) : 1;
        int nSlash = strCopy.Find(kSeparator, nPos);
        if (nSlash < 0) {
            // Points into the caller's buffer, not into the copy, and is good only as long as that
            // buffer; UpdateDropDown therefore passes the field's own working copy.
            m_pszPartial = (char*)lpszPath + nPos;
            m_strPartial = m_pszPartial;
            m_strCompleted = strCopy.Left(nPos);
            if (pnFirstCandidate)
                *pnFirstCandidate = nFirst;
            return TRUE;
        }
        CString strPart = strCopy.Mid(nPos, nSlash - nPos);
        int nMatch = 0;
        // Siblings are expected in rising record order. A number not above the previous one, zero
        // included, ends the walk, so a parent without children is not searched at all.
        for (int r = nFirst, nPrev = 0; r > nPrev; nPrev = r, r = pSource->NextSibling(r)) {
            // The whole label must match, case included; of equal labels the first one wins.
            if (PathForm(m_pTree->GetLabel(r, 0), m_nLanguage) == strPart) {
                nMatch = r;
                break;
            }
        }
        if (!nMatch) {
            m_nMatchedCount = m_nMatchedRecord = 0;
            return FALSE;
        }
        m_nMatchedCount++;
        m_nMatchedRecord = nMatch;
        nPos = nSlash + 1;
    }
}

// Run by a typed change: the candidates are the children, at the typed component's level,
// whose labels start with it. The history is left alone: the candidates are a list of the
// field's own.
void CCEditTree::UpdateDropDown()
{
    // Consumed by OnAutoComplete, which ignores one choice event for it.
    m_bSkipNextChoice = TRUE;
    int nSize = MaxLength() + 1;
    // The copy is the field's own, so m_pszPartial stays valid when the engine's text changes. The
    // size counts the terminator and equals the buffer made by MakeWorkingCopy.
    lstrcpynA(m_pszWorking, m_pEngine->GetText(TRUE), nSize);
    m_pCandidates->RemoveAll();
    int nFirst = 0;
    if (!FindPathRecord(m_pszWorking, &nFirst)) {
        CloseDropDown();
        return;
    }
    // Neither the tree nor its source can be null here: FindPathRecord has already returned FALSE
    // without them.
    CCTreeSource* pSource = m_pTree->GetSource();
    int n = m_strPartial.GetLength();
    for (int r = nFirst, nPrev = 0; r > nPrev; nPrev = r, r = pSource->NextSibling(r)) {
        CString strLabel = PathForm(m_pTree->GetLabel(r, 0), m_nLanguage);
        // The comparison is case-sensitive. After a trailing separator the partial text is empty,
        // n is 0 and every child at that level matches.
        if (strncmp(strLabel, m_strPartial, n) == 0)
            AddListItem(strLabel);
    }
    if (m_pCandidates->GetCount() > 0)
        ShowDropDown();
    else
        CloseDropDown();
}

// ---- The drop-down ----

void CCEditTree::ShowDropDown()
{
    // Posted, not shown at once: this runs inside the engine's change event, and the popup comes
    // up after that has been dealt with.
    if (m_bDropDownEnabled && m_hWnd)
        PostMessage(CCM_DROPDOWN, 0, 0);
}

// A focus left in the hidden list goes back to the engine, so that typing goes on.
void CCEditTree::CloseDropDown()
{
    // Asked before the window is hidden, since hiding it can itself move the focus.
    BOOL bFocusInPopup = IsInPopup(CWnd::GetFocus());
    if (m_pPopup && m_pPopup->m_hWnd)
        m_pPopup->ShowWindow(SW_HIDE);
    // Cleared before the engine gets the focus back, so that the focus events this raises do not
    // call CloseDropDown again.
    m_bDropDownShown = FALSE;
    // Gives up the capture taken in OnDropDown; without this the hidden popup would go on
    // receiving the mouse.
    ReleaseCapture();
    if (bFocusInPopup && m_pEngine->m_hWnd)
        m_pEngine->SetFocus();
}

BOOL CCEditTree::IsInPopup(CWnd* pWnd) const
{
    HWND hPopup = m_pPopup ? m_pPopup->m_hWnd : NULL;
    // The popup itself and windows inside it at any depth count, thus also its list and bar. A
    // null window or a missing popup gives FALSE.
    return hPopup && pWnd && (pWnd->m_hWnd == hPopup || ::IsChild(hPopup, pWnd->m_hWnd));
}

LRESULT CCEditTree::OnDropDown(WPARAM, LPARAM)
{
    // Tested again because the message was posted: an OnDetach in between may have deleted the
    // popup.
    if (!m_bDropDownEnabled || !m_pPopup || !m_pPopup->m_hWnd)
        return 0;
    // The list is given its source again at each showing, after UpdateDropDown has refilled the
    // collection.
    if (m_pList)
        m_pList->SetSource(m_pCandidates);
    m_pPopup->BringWindowToTop();
    m_pPopup->ShowWindow(SW_SHOWNORMAL);
    m_bDropDownShown = TRUE;
    // With the capture the popup also sees presses outside itself, which it needs for closing, and
    // passes the rest on to the list and the bar.
    m_pPopup->SetCapture();
    return 0;
}

// The first choice after a typed change is the list taking the focus; the next one completes
// the path with the chosen label.
LRESULT CCEditTree::OnAutoComplete(WPARAM wParam, LPARAM)
{
    if (wParam != CCAutoComplete::kEventChoice)
        return 0;
    if (m_bSkipNextChoice) {
        m_bSkipNextChoice = FALSE;
        return 0;
    }
    LPCSTR lpszChosen = GetChosenItemText();
    if (!lpszChosen)
        return 0;
    // Copied at once, because the chosen text stands in the shared conversion buffer.
    CString strText(lpszChosen);
    // Zero means the typed component is on the first level, and the label alone is the whole path.
    if (m_nMatchedRecord) {
        // The engine holds display order: in the right-to-left languages the resolved part
        // comes after the chosen label, turned round.
        CString strCompleted = m_strCompleted;
        // In English "A\" and the label "Beta" give "A\Beta". Otherwise a resolved part "AB\" is
        // turned into "\BA" and put after the label.
        if (m_nLanguage != 2) {
            strCompleted.MakeReverse();
            strText += strCompleted;
        } else {
            strText = strCompleted + strText;
        }
    }
    SetText(strText);
    return 0;
}

LRESULT CCEditTree::OnTreeEvent(WPARAM wParam, LPARAM lParam)
{
    // Any other tree event is ignored, and so is one without a sender, since lParam is used as a
    // pointer below.
    if (wParam != CCTreeModel::kEventCurRecord || !lParam)
        return 0;
    LPCSTR lpszPath = ((CCTabTree*)lParam)->GetPath();
    if (lpszPath)
        SetText(lpszPath);
    return 0;
}

// ---- Events ----

BOOL CCEditTree::AddInformWnd(CWnd* pTarget, WORD wMask)
{
    AddListener(m_arListeners, m_nListenerCount, pTarget, wMask);
    return TRUE;
}

void CCEditTree::Inform(WORD nEvent)
{
    // A listener may change the text from within its handler and cause a further event. That
    // nested event is dropped, not kept for later, which stops an endless round.
    if (m_bInforming)
        return;
    m_bInforming = TRUE;
    // An attached item takes the event in place of the field's own listeners.
    if (m_pItem)
        m_pItem->Inform(nEvent);
    else
        SendToMasked(m_arListeners, m_nListenerCount, CCM_ITEMEVENT, nEvent, (LPARAM)this);
    m_bInforming = FALSE;
}

LRESULT CCEditTree::OnEngineEvent(WPARAM wParam, LPARAM)
{
    switch (wParam) {
    case 1:
        // A change made by the program reaches the listeners without a new search. For a typed one
        // the candidates are rebuilt first, so listeners find them up to date.
        if (m_byTyped) {
            UpdateDropDown();
            m_byTyped = 0;
        }
        Inform(kEventChanged);
        break;
    case 2:
        Inform(kEventLButtonDown);
        break;
    case 4:
        Inform(kEventLButtonUp);
        break;
    case 8:
        Inform(kEventRButtonDown);
        break;
    case 64:
        // The focus going into the drop-down's own list (a click on a row) keeps it open.
        if (m_bDropDownShown && m_pPopup && m_pPopup->m_hWnd && !IsInPopup(CWnd::GetFocus()))
            CloseDropDown();
        break;
    default:
        break;
    }
    return 0;
}

// ---- Keys ----

void CCEditTree::ForwardKeyToList(MSG* pMsg)
{
    // Sent straight to the list's window, so its row moves while the focus and the typing stay in
    // the engine.
    if (m_pList && m_pList->m_hWnd)
        m_pList->SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
}

BOOL CCEditTree::PreTranslateMessage(MSG* pMsg)
{
    // Messages for other windows, the popup's included, go to the base class unchanged.
    BOOL bOurs = pMsg->hwnd == m_hWnd || (m_pEngine && pMsg->hwnd == m_pEngine->m_hWnd);
    if (bOurs && pMsg->message == WM_CHAR) {
        // Must be set before the character is dispatched, because the engine's change event that
        // reads it comes while the engine handles that character.
        m_byTyped = 1;
        switch (pMsg->wParam) {
        // Backspace, Tab, line feed, Return and Escape are kept from the engine as characters;
        // what they do hangs on their WM_KEYDOWN below.
        case 8: case 9: case 10: case 13: case 27:
            return TRUE;
        case '/':
            pMsg->wParam = kSeparator;
            break;
        default:
            break;
        }
    } else if (bOurs && pMsg->message == WM_KEYDOWN) {
        switch (pMsg->wParam) {
        case VK_TAB:
            // With the list open Tab walks its rows, upwards with Shift. The message is altered in
            // a copy and the key ends here.
            if (m_bDropDownShown) {
                MSG msg = *pMsg;
                msg.wParam = IsDown(VK_SHIFT) ? VK_UP : VK_DOWN;
                ForwardKeyToList(&msg);
                return TRUE;
            }
            // With the list closed the parent is asked to move the focus: 1 goes to the previous
            // control and 0 to the next.
            if (GetParent())
                GetParent()->PostMessage(WM_NEXTDLGCTL, IsDown(VK_SHIFT) ? 1 : 0, 0);
            break;
        case VK_RETURN:
            if (m_bDropDownShown) {
                // Closing may hand the focus back to the engine, and the tree takes it afterwards.
                // With the drop-down already closed, Return does nothing here.
                CloseDropDown();
                if (m_pTree) {
                    m_pTree->SetCurRecord(m_pTree->FindPath(GetOwnText()));
                    m_pTree->SetFocus();
                }
                Inform(kEventEnter);
            }
            break;
        case VK_ESCAPE:
            if (m_bDropDownShown)
                CloseDropDown();
            Inform(kEventEscape);
            break;
        case VK_PRIOR:
        case VK_NEXT:
        case VK_UP:
            // The key is not consumed: after the list has had it, it still passes on below.
            if (m_bDropDownShown)
                ForwardKeyToList(pMsg);
            break;
        case VK_BACK:
            // The Latin and numeric engines delete on Backspace's character, which the field
            // keeps from them: the field deletes on the key instead.
            if (m_nKeyboardLang != 1 && m_nKeyboardLang != 2)
                DeleteBack();
            break;
        case VK_END:
        case VK_HOME:
            // The text of a right-to-left field runs the other way.
            if (m_nKeyboardLang == 1 || m_nKeyboardLang == 2)
                pMsg->wParam = pMsg->wParam == VK_END ? VK_HOME : VK_END;
            break;
        case VK_DOWN:
            // Sent before the test, so listeners hear of the key also while the drop-down is
            // closed.
            Inform(kEventDown);
            if (m_bDropDownShown)
                ForwardKeyToList(pMsg);
            break;
        default:
            break;
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CCEditTree::DeleteBack()
{
    int nStart, nEnd;
    m_pEngine->GetSel(nStart, nEnd);
    // A selection is deleted as it stands. With none, the character before the caret is selected
    // first: a caret at 5 gives the range 4 to 5, and a caret at 0 deletes nothing.
    if (nStart == nEnd) {
        int nCaret = m_pEngine->GetCaretPos();
        if (nCaret < 1)
            return;
        m_pEngine->SetSelRange(nCaret - 1, nCaret, FALSE);
    }
    m_pEngine->ReplaceSel("", FALSE);
}

void CCEditTree::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if ((nChar == VK_ESCAPE || nChar == VK_RETURN) && m_bDropDownShown)
        CloseDropDown();
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

// ---- Geometry ----

int CCEditTree::ClientWidth()
{
    CRect rc(0, 0, 0, 0);
    // Without a window the width is 0, and the rectangles worked out from it are not usable yet.
    if (m_hWnd)
        GetClientRect(&rc);
    return rc.Width();
}

// The list's height is cut to whole rows of the field's font.
CCRect CCEditTree::GetDropListRect()
{
    if (m_rcList != CCRect(-1, -1, -1, -1))
        return m_rcList;
    int b = GetDropBorderWidth(), W = ClientWidth();
    // At least 1, because the height is 0 until a font has been loaded and the next line divides
    // by it.
    int nRow = max(m_fiFont.nHeight, 1);
    // A height of 140 with rows of 16 gives 128, eight full rows.
    int h = m_nDropHeight - m_nDropHeight % nRow;
    return CCRect(b, b, W - m_nBarWidth - b, b + h);
}

CCRect CCEditTree::GetDropScrollRect()
{
    if (m_rcBar != CCRect(-1, -1, -1, -1))
        return m_rcBar;
    int b = GetDropBorderWidth(), W = ClientWidth();
    CCRect rcList = GetDropListRect();
    // With a width of 200, a border of 1 and a bar of 18, the list spans 1 to 181 and the bar 182
    // to 199, one pixel apart and equally high.
    return CCRect(W - m_nBarWidth - b + 1, b, W - b, b + rcList.Height());
}

CCRect CCEditTree::GetDropWindowRect()
{
    CRect rcWnd(0, 0, 0, 0);
    if (m_hWnd)
        GetWindowRect(&rcWnd);
    CCRect rc;
    if (m_rcPopup != CCRect(-1, -1, -1, -1)) {
        rc = m_rcPopup;
        // A relative rectangle counts from the field's lower left corner: with that at (100, 50),
        // (0, 0, 200, 150) becomes (100, 50, 300, 200).
        if (!m_bAbsolutePopup)
            rc.OffsetRect(rcWnd.left, rcWnd.bottom);
    } else {
        int b = GetDropBorderWidth();
        // By default the popup hangs directly below the field, as wide as it, with a border above
        // and below the list: 128 and a border of 1 give 130.
        rc = CCRect(rcWnd.left, rcWnd.bottom, rcWnd.right,
                    rcWnd.bottom + GetDropListRect().Height() + 2 * b);
    }
    return KeepRectOnScreen(rc);
}

CCRect CCEditTree::GetEditRect()
{
    CRect rc(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&rc);
    int b = GetBorderWidth();
    rc.top += b;
    rc.bottom -= b;
    // A span of 2 lets the engine run over the side borders: with a border of 2 and a width of 200
    // it reaches from -2 to 202, otherwise from 2 to 198.
    if (m_nEditSpan == 2) {
        rc.left -= b;
        rc.right += b;
    } else {
        rc.left += b;
        rc.right -= b;
    }
    return CCRect(rc);
}

// ---- Settings ----

// The engine keeps the side its text stands on from its first keyboard; the field's text
// stands on the side its keyboard writes from.
void CCEditTree::SetKeyboardLanguage(int nLanguage)
{
    m_nKeyboardLang = nLanguage;
    m_pEngine->SetKeyboardLanguage(nLanguage);
    m_pEngine->SetRightAlign(nLanguage == 1 || nLanguage == 2);
}

void CCEditTree::SetColors(CCColor clrBack, CCColor clrText, CCColor clrOther1, CCColor clrOther2,
                           CCColor clrOther3)
{
    m_clrBack = clrBack;
    m_clrText = clrText;
    m_clrOther1 = clrOther1;
    m_clrOther2 = clrOther2;
    m_clrOther3 = clrOther3;
    // The engine uses two of the colours; the other three are kept for the popup, which receives
    // its colours when it is made.
    m_pEngine->SetColors(clrBack, clrText);
}

// The list's font number is not changed.
void CCEditTree::SetFont(short nFont)
{
    // The font data is refreshed even before creation, because GetDropListRect takes its row
    // height from it.
    if (g_pFontManager)
        g_pFontManager->GetFont(nFont, &m_fiFont, TRUE, m_nLanguage);
    if (m_bCreated)
        m_pEngine->SetFont(m_fiFont.pFont, TRUE);
}

void CCEditTree::SetHideSelection(BOOL bHide)
{
    m_bHideSelection = bHide;
    m_pEngine->SetHideSelection(bHide);
}

void CCEditTree::SetPasswordChar(char ch)
{
    m_chPassword = ch;
    m_pEngine->SetPasswordChar(ch);
}

void CCEditTree::SetDropWindowRect(int l, int t, int r, int b, BOOL bAbsolute)
{
    m_rcPopup = CCRect(l, t, r, b);
    m_bAbsolutePopup = bAbsolute;
}

void CCEditTree::SetDropHeight(short nHeight)
{
    // With a background image for the popup the height is the image's, and a set one is ignored.
    if (!m_pPopupBack)
        m_nDropHeight = nHeight;
}

void CCEditTree::SetDropListRect(int l, int t, int r, int b)
{
    // Accepted only before the window exists; later calls are ignored without notice, as in the
    // setters below that make the same test.
    if (!m_bCreated)
        m_rcList = CCRect(l, t, r, b);
}

void CCEditTree::SetDropScrollRect(int l, int t, int r, int b)
{
    if (!m_bCreated)
        m_rcBar = CCRect(l, t, r, b);
}

void CCEditTree::SetDropBorder(int nStyle)
{
    if (!m_bCreated)
        m_nPopupFrame = nStyle;
}

void CCEditTree::SetEditSpan(int nSpan)
{
    if (!m_bCreated)
        m_nEditSpan = nSpan;
}

void CCEditTree::SetImages(CCImage* pFieldBack, CCImage* pTrack, CCImage* pThumb, CCImage* pPopupBack)
{
    if (m_bCreated)
        return;
    m_pFieldBack = pFieldBack;
    m_pTrack = pTrack;
    m_pThumb = pThumb;
    m_pPopupBack = pPopupBack;
    // The image fixes the drop-down's height, and SetDropHeight no longer changes it.
    if (pPopupBack)
        m_nDropHeight = (short)pPopupBack->GetHeight();
}

// ---- Mouse, focus, painting ----

void CCEditTree::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // A background image takes the place of any frame; the frame styles are drawn only without
    // one.
    if (m_pFieldBack) {
        m_pFieldBack->Draw(dc.GetSafeHdc(), 0, 0, 0, 0, 0, 0, SRCCOPY, 0);
    } else if (m_nFrameStyle == 1) {
        Draw3dFrame(&dc, rc, clrBlack, clrBlack);
    } else if (m_nFrameStyle == 2) {
        CCRect rcFrame(rc);
        DrawSunkenFrame(&dc, rcFrame);
    }
}

void CCEditTree::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A pooled field between items leaves its engine alone. OnAttach sets the item before it moves
    // the window, so that resize does get through.
    if (m_bPooled && !m_pItem)
        return;
    CCRect rcEdit = GetEditRect();
    if (m_pEngine->m_hWnd)
        m_pEngine->MoveWindow(&rcEdit, TRUE);
}

void CCEditTree::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    if (m_pEngine->m_hWnd) {
        // The field does not keep the focus itself; selecting the text comes after the engine has
        // it.
        m_pEngine->SetFocus();
        if (m_bSelectOnFocus)
            m_pEngine->SetSel(MAKELONG(0, 0xFFFF), FALSE);
    }
}

void CCEditTree::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    // The focus going to the popup or its children keeps the drop-down open; going anywhere else
    // closes it.
    if (m_bDropDownShown && m_pPopup && m_pPopup->m_hWnd && !IsInPopup(pNewWnd))
        CloseDropDown();
}

void CCEditTree::OnLButtonDown(UINT nFlags, CPoint pt)
{
    CWnd::OnLButtonDown(nFlags, pt);
    SetFocus();
    m_bPressed = TRUE;
}

void CCEditTree::OnLButtonUp(UINT nFlags, CPoint pt)
{
    CWnd::OnLButtonUp(nFlags, pt);
    m_bPressed = FALSE;
    Invalidate(FALSE);
}

void CCEditTree::OnMouseMove(UINT nFlags, CPoint pt)
{
    CWnd::OnMouseMove(nFlags, pt);
    if (!m_bPressed || !m_bCloseOnPress || !m_pPopup || !m_pPopup->m_hWnd)
        return;
    CPoint ptScreen = pt;
    // The mouse point is in client coordinates and the popup's rectangle in screen coordinates, so
    // the point is converted before the test.
    ClientToScreen(&ptScreen);
    CRect rcPopup;
    m_pPopup->GetWindowRect(&rcPopup);
    if (rcPopup.PtInRect(ptScreen)) {
        m_bPressed = FALSE;
        Invalidate(FALSE);
    }
}

// ---- Attach and detach ----

LRESULT CCEditTree::OnAttach(WPARAM, LPARAM lParam)
{
    CCTabEditTree* pItem = (CCTabEditTree*)lParam;
    if (!pItem)
        return 0;
    CCAutoComplete::RegisterClass();
    // Set before MoveWindow below, since OnSize would otherwise skip the engine of a pooled field.
    m_pItem = pItem;
    CWnd* pTreeWnd = pItem->pTreeItem ? pItem->pTreeItem->GetWnd() : NULL;
    // Null when there is no tree item or its window is not a CCTree; FindPathRecord then fails and
    // no candidates are offered.
    m_pTree = dynamic_cast<CCTree*>(pTreeWnd);
    m_bDropDownEnabled = pItem->bDropDownEnabled;
    m_bCloseOnPress = pItem->bCloseOnPress;
    m_nFrameStyle = pItem->nBorderStyle;
    m_nPopupFrame = pItem->nDropDownBorder;
    m_nTextEncoding = pItem->nEncoding;
    m_clrBack = pItem->clrBack;
    m_clrText = pItem->clrText;
    m_clrOther1 = pItem->clrDrop1;
    m_clrOther2 = pItem->clrDrop3;
    m_clrOther3 = pItem->clrDrop2;
    m_nKeyboardLang = pItem->nKeyboardLanguage;
    m_nEditSpan = pItem->nButtonSide;
    m_pFieldBack = pItem->pBackImage;
    m_pTrack = pItem->pPopupImage1;
    m_pThumb = pItem->pPopupImage2;
    m_pPopupBack = pItem->pDropBackImage;
    m_rcPopup = pItem->rcDropDown;
    m_bAbsolutePopup = pItem->bDropDownAbsolute;
    m_rcList = pItem->rcDropList;
    m_rcBar = pItem->rcDropBar;
    m_bSelectOnFocus = pItem->bSelectOnFocus;
    m_pHistory = pItem->pHistory;
    m_nFontNumber = pItem->nDropFontNumber;
    m_nLanguage = pItem->nLanguage;
    m_nDropHeight = pItem->nDropHeight;
    m_nBarWidth = pItem->nBarWidth;
    m_nMaxLength = pItem->nMaxLength;
    m_nHistIdx = pItem->nHistIdx;
    m_bHideSelection = pItem->bHideSelection;
    m_nUserFlag = pItem->nUserFlag;
    m_bDropDownShown = m_bPressed = FALSE;
    // Nothing is deleted here: OnDetach must have removed the previous popup before another item
    // is attached.
    m_pPopup = NULL;
    delete[] m_pszConvBuffer;
    m_pszConvBuffer = NULL;
    // Has to follow the new maximum length, which sets the buffer's size.
    MakeWorkingCopy();
    memset(&m_fiFont, 0, sizeof(m_fiFont));
    if (g_pFontManager)
        g_pFontManager->GetFont(pItem->nFontNumber, &m_fiFont, TRUE, m_nLanguage);

    m_pEngine->SetColors(m_clrBack, m_clrText);
    m_pEngine->SetTextEncoding(m_nTextEncoding);
    SetKeyboardLanguage(m_nKeyboardLang);
    // The limit is in force before the item's text is put in.
    m_pEngine->SetMaxLength(MaxLength());
    m_pEngine->SetFont(m_fiFont.pFont, TRUE);
    m_pEngine->SetHideSelection(m_bHideSelection);
    m_pEngine->SetPasswordChar(pItem->chPassword);
    m_pEngine->SetReadOnly(FALSE);
    m_pEngine->SetText(pItem->pszText, FALSE);
    m_pEngine->SetSel(MAKELONG(0, 0xFFFF), TRUE);
    // Undoes the full selection of the line above and leaves an empty one at the start.
    m_pEngine->SetSel(0, TRUE);
    // The field takes its place before the popup is made, because the popup's rectangles are
    // worked out from the field's position and width.
    MoveWindow(&pItem->GetRect(), TRUE);

    // The popup borrows the candidates and does not delete them, but it owns its list and bar. An
    // image that is not a CCImagePart becomes null, and a null track gives the plain bar.
    m_pPopup = new CCAutoComplete(this, GetDropWindowRect(), GetDropListRect(), GetDropScrollRect(),
                                  m_pCandidates, m_nFontNumber, m_nLanguage, m_nPopupFrame,
                                  m_bCloseOnPress, m_clrBack, m_clrText, m_clrOther1, m_clrOther2,
                                  m_clrOther3, dynamic_cast<CCImagePart*>(m_pTrack),
                                  dynamic_cast<CCImagePart*>(m_pThumb), m_pPopupBack, m_nKeyboardLang);
    if (m_pPopup->CreatePopup()) {
        m_pPopup->CreateControls(m_pList);
        m_pPopup->BringWindowToTop();
        m_pPopup->AddInformWnd(this, 0xFFFF);
    }
    // CreateControls may have taken the mouse capture for the popup; this gives it back and leaves
    // the drop-down hidden until there are candidates.
    CloseDropDown();
    return 0;
}

LRESULT CCEditTree::OnDetach(WPARAM, LPARAM)
{
    if (!m_pItem)
        return 0;
    // Cleared before the popup is deleted, so that focus changes during its destruction do not
    // call CloseDropDown on it.
    m_bDropDownShown = FALSE;
    m_pHistory = NULL;
    delete m_pPopup;
    m_pPopup = NULL;
    // The list was deleted along with the popup that owned it, so the pointer must not outlive it.
    m_pList = NULL;
    // The history index and the text go back to the item while it is still attached, and the next
    // OnAttach reads them from there.
    m_pItem->nHistIdx = m_nHistIdx;
    lstrcpynA(m_pItem->pszText, m_pEngine->GetText(FALSE), m_pItem->GetMaxLength());
    m_pTree = NULL;
    m_pItem = NULL;
    return 0;
}
