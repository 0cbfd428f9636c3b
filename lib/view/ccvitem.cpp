// ccvitem.cpp - the defaults of a text-view item's record: those of a new view.
#include "ccvitem.h"

CCViewItemData::CCViewItemData()
    : bTransition(FALSE), bEnterSense(TRUE), bCaretEnabled(TRUE), bSelectEnabled(TRUE),
      nCurSense(0), nTextOffsetY(0), nBorder(0), state(&info), bBackPlainCurParag(FALSE),
      bBackPlainCodes(FALSE), pBackImage(NULL), ptBackImage(0, 0), pMark1Image(NULL),
      pMark16Image(NULL), pMark2Image(NULL), pSource(NULL), pList(NULL), pShapeRgn(NULL),
      hSense0Cursor(NULL), hSense2Cursor(NULL), hSense1Cursor(NULL), hSense3Cursor(NULL),
      bSavedState(FALSE)
{
    for (int& n : anNextId)
        n = 1;
}
