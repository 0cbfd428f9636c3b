// cctabtre.cpp - the outline tree's form item.
#include "cctabtre.h"
#include "ccimage.h"
#include "ccsprtre.h"
#include "cctrsrc.h"

// Forwards outline operations to the tree window when there is one; without it they do nothing or
// return a fixed value. GetTree is asked again in each call, so no pointer to the window is kept
// between calls. The indent and the state icons are held by the item and can be set while
// detached. GetCurData and AppOperation8 go to the source and do not test for a tree.
CCTabTree::CCTabTree(CCSuperItemBank* pBank, LPCSTR lpszName, CCRect rect, CCTreeSource* pSource,
                     CCImage* pImageStrip, CCTabScrollBar* pHScroll, CCTabScrollBar* pVScroll,
                     short nFont, int nLanguage, int nId)
    : CCTabGenealogy(pBank, lpszName, rect, pSource, pImageStrip, pHScroll, pVScroll, nFont,
                     nLanguage, nId),
      bShowLines(1), pClosedStateImage(NULL), pOpenStateImage(NULL), pLeafStateImage(NULL),
      nDefaultStart(1), nIndent(kIndent)
{
    // nCurRec is inherited, so it cannot stand in the initialiser list; set here, it replaces
    // whatever the base constructor left in it.
    nCurRec = 1;
}

CCTabTree::~CCTabTree()
{
    FreeStateImages();
}

void CCTabTree::FreeStateImages()
{
    delete pClosedStateImage;
    delete pOpenStateImage;
    delete pLeafStateImage;
    pClosedStateImage = pOpenStateImage = pLeafStateImage = NULL;
}

// Scrolls the current node into view before the listeners hear of a new current record.
void CCTabTree::Inform(WORD nEvent)
{
    if (nEvent == 1024)
        if (CCSuperTree* pTree = GetTree())
            pTree->EnsureCurVisible();
    CCTabGenealogy::Inform(nEvent);
}

int CCTabTree::GetCurData()
{
    int nRecord = GetCurRecord();
    if (!pSource || nRecord < 1)
        return 0;
    // Records count from 1 and the source's values from 0, so record 1 reads value 0. A record
    // below 1 was answered with 0 above.
    return pSource->GetValue(nRecord - 1);
}

void CCTabTree::ToggleCheck(int nRecord)
{
    if (CCSuperTree* pTree = GetTree())
        pTree->ToggleCheck(nRecord);
}

void CCTabTree::CheckAll()
{
    if (CCSuperTree* pTree = GetTree())
        pTree->CheckAll();
}

void CCTabTree::UncheckAll()
{
    if (CCSuperTree* pTree = GetTree())
        pTree->UncheckAll();
}

void CCTabTree::InvertChecks()
{
    if (CCSuperTree* pTree = GetTree())
        pTree->InvertChecks();
}

void CCTabTree::CollapseLevel()
{
    if (CCSuperTree* pTree = GetTree())
        pTree->CollapseLevel();
}

int CCTabTree::FindVisibleText(const char* pszText, BYTE byFromStart)
{
    CCSuperTree* pTree = GetTree();
    return pTree ? pTree->FindVisibleText(pszText, byFromStart) : 0;
}

LPCSTR CCTabTree::GetPath()
{
    CCSuperTree* pTree = GetTree();
    return pTree ? pTree->GetPath() : NULL;
}

int CCTabTree::GetChildCount(int nRecord)
{
    CCSuperTree* pTree = GetTree();
    return pTree ? pTree->GetChildCount(nRecord) : -1;
}

int CCTabTree::CountChildren(int nRecord)
{
    CCSuperTree* pTree = GetTree();
    return pTree ? pTree->GetChildCount(nRecord) : 0;
}

int CCTabTree::GetParentRecord(int* pnRecord)
{
    CCSuperTree* pTree = GetTree();
    return pTree ? pTree->GetParentRecord(pnRecord) : 0;
}

void CCTabTree::ToggleIndent()
{
    // Flips between 20 and 0. The item's copy changes even while detached; an attached tree is
    // told to toggle as well, so the two must start out equal to stay in step.
    nIndent = nIndent ? 0 : kIndent;
    if (CCSuperTree* pTree = GetTree())
        pTree->ToggleIndent();
}

void CCTabTree::SetStateImages(CCImage* pImage, RECT rcOpen, RECT rcLeaf, RECT rcClosed)
{
    // The old icons go first, so a null image simply clears all three.
    FreeStateImages();
    if (!pImage)
        return;
    pOpenStateImage = CutImage(pImage, rcOpen);
    pLeafStateImage = CutImage(pImage, rcLeaf);
    pClosedStateImage = CutImage(pImage, rcClosed);
}

CCImage* CCTabTree::CutImage(CCImage* pImage, const RECT& rc)
{
    if (!pImage->bLoaded)
        pImage->Load();
    // The caller owns the result. SetStateImages keeps its three in members that FreeStateImages
    // deletes.
    CCImage* pCut = new CCImage;
    pImage->Crop(rc, pCut);
    pCut->bLoaded = TRUE;   // made in memory: there is no file to load
    return pCut;
}

int CCTabTree::AppOperation8(int nArg1, int nArg2)
{
    if (!pSource)
        return 0;
    int nResult = pSource->AppOperation8(nArg1, nArg2);
    // The source's first record is read after the operation, as the operation may have changed it.
    SetStartRecord(pSource->GetFirstRecord());
    return nResult;
}
