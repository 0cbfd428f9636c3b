// cckinds.cpp - the pool's window classes of the controls and views beneath the forms.
#include "ccitmbnk.h"
#include "ccbutton.h"
#include "ccedit.h"
#include "ccfredit.h"
#include "cchyptxt.h"
#include "ccimgscr.h"
#include "cckeypad.h"
#include "cclstbox.h"
#include "ccmap.h"
#include "ccprogrs.h"
#include "ccradbtn.h"
#include "ccscrbar.h"
#include "ccstatic.h"
#include "cctabwin.h"
#include "ccview.h"

namespace {

// Supplies the make functions through which the pool creates its control and view windows. Three
// templates cover the different ways of creation: MakeStd passes a style, MakeView does not, and
// MakeBar finishes a scroll bar already constructed with its range. Each returns null after
// deleting a window that failed to create, which CreateWnd turns into -1.
const CRect s_rc(-100, -100, 10, 10);

// A window made by its default constructor and created by its own Create(style, rect, parent,
// id); deleted again when the creation fails.
template <class WND>
CWnd* MakeStd(CWnd* pParent, UINT nId)
{
    WND* pWnd = new WND;
    if (!pWnd->Create(0, s_rc, pParent, nId)) {
        delete pWnd;
        return NULL;
    }
    return pWnd;
}

template <class VIEW>
CWnd* MakeView(CWnd* pParent, UINT nId)
{
    VIEW* pWnd = new VIEW;
    if (!pWnd->Create(s_rc, pParent, nId)) {
        delete pWnd;
        return NULL;
    }
    return pWnd;
}

// Takes over pBar: it is deleted here on failure and otherwise passes to the caller.
template <class BAR>
CWnd* MakeBar(BAR* pBar, CWnd* pParent, UINT nId)
{
    // The cast looks up Create in CCSuperScrollBar, so a Create with other parameters in the
    // derived bar cannot hide it.
    if (!static_cast<CCSuperScrollBar*>(pBar)->Create(0, s_rc, pParent, nId)) {
        delete pBar;
        return NULL;
    }
    return pBar;
}

CWnd* MakeImgBar(CWnd* pParent, UINT nId)
{
    return MakeBar(new CCImgScrollBar(1, NULL, NULL, FALSE, 0, 100, 10), pParent, nId);
}

CWnd* MakePlainBar(CWnd* pParent, UINT nId)
{
    return MakeBar(new CCScrollBar(0, 100, 10), pParent, nId);
}

} // namespace

void CCRegisterControlKinds()
{
    // The numbers index the pool's table and must stay below kKinds (21), or RegisterKind ignores
    // them. Kind 8 must match kListBoxKind, which BorrowWnd tests to remake list boxes.
    CCItemBank::RegisterKind(0, MakeStd<CCButton>);
    CCItemBank::RegisterKind(2, MakeStd<CCEdit>);
    CCItemBank::RegisterKind(5, MakeView<CCHyperText>);
    CCItemBank::RegisterKind(6, MakeImgBar);
    CCItemBank::RegisterKind(7, MakeStd<CCKeyPad>);
    CCItemBank::RegisterKind(8, MakeStd<CCListBox>);
    CCItemBank::RegisterKind(9, MakeStd<CCMap>);
    CCItemBank::RegisterKind(10, MakeStd<CCProgress>);
    CCItemBank::RegisterKind(11, MakeStd<CCRadioBtn>);
    CCItemBank::RegisterKind(12, MakePlainBar);
    CCItemBank::RegisterKind(13, MakeStd<CCStatic>);
    CCItemBank::RegisterKind(14, MakeStd<CCTabWin>);
    CCItemBank::RegisterKind(16, MakeView<CCView>);
    CCItemBank::RegisterKind(19, MakeStd<CCFrEdit>);
}
