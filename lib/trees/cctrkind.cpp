// cctrkind.cpp - the control pool's windows of the record trees.
#include "cctrkind.h"
#include "ccedtree.h"
#include "ccgenlgy.h"
#include "ccitmbnk.h"
#include "cctabetr.h"
#include "cctabgen.h"
#include "cctabtre.h"
#include "cctree.h"

namespace {

template <class WINDOW>
CWnd* MakeWindow(CWnd* pParent, UINT nId)
{
    WINDOW* pWnd = new WINDOW;
    if (!pWnd->Create(0, CRect(-100, -100, 10, 10), pParent, nId)) {
        delete pWnd;
        return NULL;
    }
    return pWnd;
}

} // namespace

void CCRegisterTreeKinds()
{
    CCItemBank::RegisterKind(CCTabTree::kKind, MakeWindow<CCTree>);
    CCItemBank::RegisterKind(CCTabGenealogy::kKind, MakeWindow<CCGenealogy>);
    CCItemBank::RegisterKind(CCTabEditTree::kKind, MakeWindow<CCEditTree>);
}
