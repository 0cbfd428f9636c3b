// cctrkind.cpp - the control pool's windows of the record trees.
#include "cctrkind.h"
#include "ccitmbnk.h"
#include "cctabtre.h"
#include "cctree.h"

namespace {

CWnd* MakeTree(CWnd* pParent, UINT nId)
{
    CCTree* pTree = new CCTree;
    if (!pTree->Create(0, CRect(-100, -100, 10, 10), pParent, nId)) {
        delete pTree;
        return NULL;
    }
    return pTree;
}

} // namespace

void CCRegisterTreeKinds()
{
    CCItemBank::RegisterKind(CCTabTree::kKind, MakeTree);
}
