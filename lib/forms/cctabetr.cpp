// cctabetr.cpp - the path field's form item.
#include "cctabetr.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "ccconvrt.h"
#include "ccimage.h"
#include "ccmsg.h"
#include "ccregclc.h"
#include "cctabtre.h"

// Keeps a path field's text, history and settings across the times its page is hidden. The
// constructor makes the profile history and the text buffer, then registers with the tree item, if
// there is one, to hear its events. Attach sends the item itself to the window, which reads the
// public members; Detach lets the window answer before it is released. In between, GetField
// decides where each call goes: to the field when it is held, otherwise to the stored values or
// nowhere.
CCTabEditTree::CCTabEditTree(CCSuperItemBank* pBank, CCTabTree* pTree, LPCSTR lpszName, CCRect rect,
                             short nFont, short nMaxLen, int nKeyboardLang, int nEnc, int nBorder,
                             int nSide, int nId, int nLang)
    : CCTabItem(pBank, rect, lpszName, nId, NULL), bDropDownAbsolute(FALSE), bSelectOnFocus(FALSE),
      bDropDownEnabled(TRUE), bHideSelection(TRUE), bCloseOnPress(FALSE),
      bChangedWhileDetached(FALSE), nBorderStyle(nBorder), nDropDownBorder(1), nEncoding(nEnc),
      clrDrop1(clrBlack), clrBack(clrWhite), clrDrop2(clrBlack), clrText(clrBlack),
      clrDrop3(clrBlack), nKeyboardLanguage(nKeyboardLang), nButtonSide(nSide), pBackImage(NULL),
      pDropBackImage(NULL), pPopupImage1(NULL), pPopupImage2(NULL), nLanguage(nLang),
      rcDropDown(-1, -1, -1, -1), rcDropList(-1, -1, -1, -1), rcDropBar(-1, -1, -1, -1),
      pHistory(NULL), nHistIdx(0), nFontNumber(nFont), nDropFontNumber(nFont), nDropHeight(140),
      nButtonWidth(18), nBarWidth(18), nMaxLength(nMaxLen), nUserFlag(1), chPassword(0),
      pszText(NULL), pTreeItem(pTree), pszConvBuffer(NULL), pszHistorySection(NULL)
{
    CString strSection("Hist");
    strSection += lpszName ? lpszName : "";
    pszHistorySection = new char[strSection.GetLength() + 1];
    strcpy(pszHistorySection, strSection);
    // The collection is built on the section string, so the string comes first here and is freed
    // after the collection in the destructor.
    pHistory = new CCRegCollect(pszHistorySection, kHistorySize);
    // The size counts the terminator: a maximum of 50 holds 49 characters, and 0 or less gives 200
    // bytes.
    pszText = new char[GetMaxLength()];
    pszText[0] = 0;
    // Done last, when the buffer and history already exist. The mask has its fifteen low bits set.
    if (pTreeItem)
        pTreeItem->AddInformItem(this, 0x7FFF);
}

CCTabEditTree::~CCTabEditTree()
{
    delete pHistory;
    delete[] pszText;
    delete[] pszConvBuffer;
    delete[] pszHistorySection;
}

CCSuperEditTree* CCTabEditTree::GetField()
{
    // CCSuperEditTree is not derived from CWnd, so this is a cast across the window's bases, and a
    // plain C cast would not adjust the address. The result is null both when detached and when
    // the window does not implement the interface.
    return pWnd ? dynamic_cast<CCSuperEditTree*>(pWnd) : NULL;
}

BOOL CCTabEditTree::Attach(CWnd* pParent)
{
    if (!CreateWnd(pParent))
        return FALSE;
    // The settings are members of the item itself, so its own address is sent and the receiver
    // must cast it back to CCTabEditTree.
    pWnd->SendMessage(CCM_ATTACH, 0, (LPARAM)this);
    if (bChangedWhileDetached)
        Inform(kEventChanged);
    // Not reached when CreateWnd fails, so the change is still reported at a later attach.
    bChangedWhileDetached = FALSE;
    return TRUE;
}

BOOL CCTabEditTree::Detach()
{
    // Must come before ReleaseWnd: the field gives the text and history index back on this
    // message, and pWnd is needed to send it. Without a window the call still returns TRUE.
    if (pWnd)
        pWnd->SendMessage(CCM_DETACH, 0, (LPARAM)this);
    ReleaseWnd();
    return TRUE;
}

BOOL CCTabEditTree::HasFocus()
{
    CCSuperEditTree* pField = GetField();
    return pField ? pField->HasFocus() : FALSE;
}

// Detached, the text in the other encoding is converted into a buffer of the item's.
LPCSTR CCTabEditTree::GetText(int nWantEncoding)
{
    if (CCSuperEditTree* pField = GetField())
        return pField->GetText(nWantEncoding);
    if (nWantEncoding == nEncoding)
        return pszText;
    int nSize = GetMaxLength() * 15 / 10;
    if (!pszConvBuffer)
        pszConvBuffer = new char[nSize];
    g_Convert.Convert(pszText, pszConvBuffer, nWantEncoding == 1 ? 52 : 76, 1, 0, 0, nSize);
    return pszConvBuffer;
}

int CCTabEditTree::GetNumber()
{
    if (CCSuperEditTree* pField = GetField())
        return pField->GetNumber();
    // Asks for encoding 0, since atoi reads plain digits; text without leading digits gives 0.
    return atoi(GetText(0));
}

void CCTabEditTree::SetText(LPCSTR lpszText)
{
    // The stored copy is cut first and then passed on, so field and item agree. A null text counts
    // as empty.
    lstrcpynA(pszText, lpszText ? lpszText : "", GetMaxLength());
    if (CCSuperEditTree* pField = GetField())
        pField->SetText(pszText);
    else
        bChangedWhileDetached = TRUE;
}

// Numbers only in the numeric keyboard; 0 is an empty field.
void CCTabEditTree::SetNumber(int nNumber)
{
    if (nKeyboardLanguage != 3)
        return;
    if (CCSuperEditTree* pField = GetField()) {
        pField->SetNumber(nNumber);
        return;
    }
    char achNumber[16] = "";
    if (nNumber)
        sprintf(achNumber, "%d", nNumber);
    // The empty string that stands for 0 skips the conversion. A converted number goes through
    // SetText, which also marks the change for the next attach.
    if (nEncoding == 1 && nNumber) {
        char achCoded[32];
        g_Convert.Convert(achNumber, achCoded, 52, 1, 0, 0, sizeof(achCoded));
        SetText(achCoded);
    } else {
        SetText(achNumber);
    }
}

CCSuperCollect* CCTabEditTree::GetHistory()
{
    CCSuperEditTree* pField = GetField();
    return pField ? pField->GetHistory() : pHistory;
}

int CCTabEditTree::GetHistIdx()
{
    CCSuperEditTree* pField = GetField();
    return pField ? pField->GetHistoryIndex() : nHistIdx;
}

// Detached, the chosen entry becomes the text; entries of the right-to-left languages are kept
// in display order and turned round, English ones are taken as they are.
void CCTabEditTree::SetCurSel(int nIndex)
{
    // Stored before the range check, so a detached index outside the list is remembered although
    // the text stays the same.
    nHistIdx = nIndex;
    if (CCSuperEditTree* pField = GetField()) {
        pField->SelectHistoryItem(nIndex);
        return;
    }
    if (!pHistory || nIndex < 0 || nIndex >= pHistory->GetCount())
        return;
    LPCSTR lpsz = pHistory->GetItemText(nIndex);
    lstrcpynA(pszText, lpsz ? lpsz : "", GetMaxLength());
    // Turned round in place after the cut: with a 5-byte buffer the entry abcdef is first cut to
    // abcd and then becomes dcba.
    if (nLanguage != 2)
        _strrev(pszText);
}

void CCTabEditTree::AddToHistory()
{
    if (CCSuperEditTree* pField = GetField())
        pField->AddToHistory();
}

void CCTabEditTree::DropDown()
{
    if (CCSuperEditTree* pField = GetField())
        pField->ShowDropDown();
}

void CCTabEditTree::ReplaceSel(LPCSTR lpszText, BOOL bFlag)
{
    if (CCSuperEditTree* pField = GetField())
        pField->ReplaceSel(lpszText, bFlag);
}

int CCTabEditTree::TypeChar(UINT nKey)
{
    CCSuperEditTree* pField = GetField();
    // A result of 0 can simply mean that no field is held.
    return pField ? pField->SendKey(nKey) : 0;
}

void CCTabEditTree::Inform(WORD nEvent)
{
    // This also covers the report Attach makes, so a change to a disabled item passes without an
    // event.
    if (!IsEnabled() || !IsVisible())
        return;
    listeners.Send(CCM_ITEMEVENT, nEvent, (LPARAM)this, TRUE);
}

void CCTabEditTree::SetColors(CCColor clrBackground, CCColor clrTextColour, CCColor clrD1,
                              CCColor clrD3, CCColor clrD2)
{
    clrBack = clrBackground;
    clrText = clrTextColour;
    // The last two parameters arrive as clrD3, then clrD2; keep the pairing by name when changing
    // the order.
    clrDrop1 = clrD1;
    clrDrop3 = clrD3;
    clrDrop2 = clrD2;
}

void CCTabEditTree::SetKeyboardLanguage(int nLang)
{
    nKeyboardLanguage = nLang;
    if (CCSuperEditTree* pField = GetField())
        pField->SetKeyboardLanguage(nLang);
}

void CCTabEditTree::SetSelectOnFocus(BOOL bSelect)
{
    bSelectOnFocus = bSelect;
    if (CCSuperEditTree* pField = GetField())
        pField->SetSelectOnFocus(bSelect);
}

void CCTabEditTree::SetUserFlag(int nFlag)
{
    nUserFlag = nFlag;
    if (CCSuperEditTree* pField = GetField())
        pField->SetUserFlag(nFlag);
}

void CCTabEditTree::SetDropDownHeight(short nHeight)
{
    // A back image fixes the height, so the call then has no effect. The field is not told here
    // and takes the height at the next attach.
    if (!pDropBackImage)
        nDropHeight = nHeight;
}

void CCTabEditTree::SetImages(CCImage* pBack, CCImage* pPopup1, CCImage* pPopup2, CCImage* pDropBack)
{
    pBackImage = pBack;
    pPopupImage1 = pPopup1;
    pPopupImage2 = pPopup2;
    pDropBackImage = pDropBack;
    // Taken from the image at once: one 180 high makes nDropHeight 180. Passing null later keeps
    // that height but lets SetDropDownHeight change it again.
    if (pDropBack)
        nDropHeight = (short)pDropBack->GetHeight();
}

void CCTabEditTree::SetDropDownRect(int l, int t, int r, int b, BOOL bAbsolute)
{
    // Stored without telling a held field. Four values of -1 bring back the default place below
    // the field.
    rcDropDown = CCRect(l, t, r, b);
    bDropDownAbsolute = bAbsolute;
}
