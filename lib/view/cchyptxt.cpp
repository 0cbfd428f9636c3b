// cchyptxt.cpp - the hypertext view: view events turned into topic moves and hypertext events.
#include "cchyptxt.h"
#include "cchptpar.h"
#include "ccfntman.h"
#include <crtdbg.h>

// Turns the base view's events and a few keys into hypertext events for the windows registered
// here. A released link goes through OnViewEvent to the topic source, and the view is refreshed
// and HE_TOPIC sent only if that move succeeds. The Alt and arrow keys merely send an event; no
// topic changes here in answer to them.
BEGIN_MESSAGE_MAP(CCHyperText, CCView)
    ON_MESSAGE(CCM_VIEWEVENT, OnViewEvent)
    ON_MESSAGE(CCM_ATTACH, OnHyperTextAttach)
END_MESSAGE_MAP()

CCHyperText::CCHyperText(CCHprTxtParag* pNewReader, CCSuperScrollBar* pBar)
    : CCView(pNewReader, pBar, g_pFontManager, 1), pReader(pNewReader), nTopic(-1),
      nPopupTopic(-1)
{
    // The view hears its own events, every one of them.
    CCView::AddInformWnd(this, 0xFFFF);
}

CCHyperText::CCHyperText() : pReader(NULL), nTopic(-1), nPopupTopic(-1) {}

CCHyperText::~CCHyperText() {}

// This list is separate from the base view's and serves hypertext events alone. wMask combines HE_
// bits: 3 hears HE_TOPIC and HE_POPUP but not HE_BUTTONUP (4).
BOOL CCHyperText::AddInformWnd(CWnd* pWnd, WORD wMask)
{
    CCInformData d = {pWnd, wMask};
    arInformWnd.Add(d);
    return TRUE;
}

void CCHyperText::Inform(WORD nCode)
{
    for (int i = 0; i < arInformWnd.GetSize(); i++)
        if (arInformWnd[i].wMask & nCode)
            ((CWnd*)arInformWnd[i].pTarget)->SendMessage(CCM_HYPERTEXTEVENT, nCode, (LPARAM)this);
}

LRESULT CCHyperText::OnHyperTextAttach(WPARAM wParam, LPARAM lParam)
{
    // The item sends its view record; a hypertext item's is this derived one.
    const CCHyperTextItemData* p = static_cast<const CCHyperTextItemData*>((const CCViewItemData*)lParam);
    nTopic = p->nTopic;
    nPopupTopic = p->nPopupTopic;
    return OnAttach(wParam, lParam);
}

LRESULT CCHyperText::OnViewEvent(WPARAM wParam, LPARAM)
{
    if (!pReader) {
        _RPTF0(_CRT_ASSERT, "A hypertext view needs a topic source");
        return 0;
    }
    switch (wParam) {
    case VE_LINKENTER:
        Inform(HE_LINKENTER);
        break;
    case VE_LINKLEAVE:
        Inform(HE_LINKLEAVE);
        break;
    case VE_LBUTTONUP:
        Inform(HE_BUTTONUP);
        break;
    case VE_LINKUP: {
        int nId = GetHitSense();
        if (nId < 0) {
            nPopupTopic = nId & kPopupMask;
            Inform(HE_POPUP);
        }
        // A negative id names no topic: a popup link raises only the popup event.
        if (pReader->GoToTopic(nId, TRUE)) {
            // nTopic changes before the event goes out, since Inform sends it synchronously and a
            // listener may call GetTopic at once.
            nTopic = nId;
            SetSource(NULL, TRUE, TRUE);
            Inform(HE_TOPIC);
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

BOOL CCHyperText::PreTranslateMessage(MSG* pMsg)
{
    // The base sees every message first, but its answer is dropped for the keys handled below.
    BOOL bResult = CCView::PreTranslateMessage(pMsg);
    if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN)
        return bResult;
    if (pMsg->wParam == VK_RETURN) {
        Inform(HE_BUTTONUP);
        return TRUE;
    }
    // Windows reports an arrow pressed with Alt as WM_SYSKEYDOWN, so both messages get this far; a
    // negative key state means Alt is down.
    if (::GetKeyState(VK_MENU) >= 0)
        return bResult;
    switch (pMsg->wParam) {
    case VK_LEFT: Inform(HE_BACK); return TRUE;
    case VK_RIGHT: Inform(HE_FORWARD); return TRUE;
    case VK_UP: Inform(HE_PREVIOUS); return TRUE;
    case VK_DOWN: Inform(HE_NEXT); return TRUE;
    default: return bResult;
    }
}
