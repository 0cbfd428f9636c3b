// ccedtitm.h - the editor's caret record and what both editor form items keep for the editor
// window they borrow. The fields carry the names of the CCEditor members they feed: the window
// copies them into its editor on CCM_ATTACH and back on CCM_DETACH.
#pragma once
#include <afxwin.h>
#include "cccolor.h"

class CCImage;
class CCTabScrollBar;

struct CCEditorCaret {
    int nLetterNo;   // bytes from the start of the caret's line to the caret
    int nLineNo;
    int nBufPtr;     // byte offset of the caret
    int nLinePtr;    // byte offset of the caret's line
    int nPosX;       // pixels in the line's coordinates
    int nPosY;
};

class CCEditorItemData {
public:
    CCEditorItemData();
    virtual ~CCEditorItemData() {}
    // The editor's events while attached, passed on to the item's listeners with the item as
    // the sender.
    virtual void Inform(WORD wEvent) = 0;

    BOOL            bChanged;
    BOOL            bSingleLine;
    BOOL            bLeftToRight;
    BOOL            bFocused;
    BOOL            bHasScope;
    BOOL            bRevers;
    BOOL            bSetEndLineChar;
    BOOL            bWordWrap;
    BYTE            chLastPrevLeter;
    int             nBorder;          // 0 none, 1 one black pixel, other values sunken
    CCColor         clrBG;
    CCColor         clrFG;
    CCColor         clrSelBG;
    CCColor         clrSelFG;
    CCEditorCaret   osCaret;
    int             nKeyboardType;
    CCImage*        pBGImage;         // not owned
    int             nLanguage;
    CCTabScrollBar* pHorzBar;         // the form's bar items; never null
    CCTabScrollBar* pVertBar;
    CPoint          ptBGOffset;
    CSize           szClient;
    int             nBufferScope;
    int             nBufSize;
    int             nBufLen;
    int             nFont;
    int             nEndSelPtr;
    int             nFormat;
    int             nLeftMargin;
    int             nRightMargin;
    int             nTopMargin;
    int             nBottomMargin;
    int             nStartLine;
    int             nStartSelPtr;
    char*           lpBuffer;         // the text block while attached (the window's then)
    int             nDragCursor;
};
