// cchyptxt.h - the hypertext view: a text view over a help file's topic source, in which a
// link shows its topic in the same view, a popup link asks for a popup, and Alt with an arrow
// asks for history or sequence moves.
#pragma once
#include "ccview.h"
#include "ccvitem.h"

class CCHprTxtParag;

// Hypertext events: wParam of CCM_HYPERTEXTEVENT, lParam the view.
enum {
    HE_TOPIC = 1, HE_POPUP = 2, HE_BUTTONUP = 4, HE_LINKENTER = 8, HE_LINKLEAVE = 16,
    HE_BACK = 32, HE_FORWARD = 64, HE_PREVIOUS = 128, HE_NEXT = 256,
};

// What a hypertext form item keeps besides the view's record; the item sends CCM_ATTACH with
// a pointer to this.
class CCHyperTextItemData : public CCViewItemData {
public:
    CCHyperTextItemData() : nTopic(-1), nPopupTopic(-1) {}
    int nTopic;
    int nPopupTopic;
};

class CCHyperText : public CCView {
public:
    // A link id with the top bit set is a popup link to topic (id AND kPopupMask).
    enum { kPopupMask = 0x7FFFFFF };

    CCHyperText(CCHprTxtParag* pReader, CCSuperScrollBar* pBar);
    CCHyperText();
    virtual ~CCHyperText();

    BOOL AddInformWnd(CWnd* pWnd, WORD wMask);
    void Inform(WORD nCode);
    int  GetTopic() const { return nTopic; }
    int  GetPopupTopic() const { return nPopupTopic; }
    CCHprTxtParag* GetReader() const { return pReader; }
    virtual BOOL PreTranslateMessage(MSG* pMsg);

protected:
    afx_msg LRESULT OnViewEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHyperTextAttach(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CArray<CCInformData, const CCInformData&> arInformWnd;
    CCHprTxtParag* pReader;
    int            nTopic;
    int            nPopupTopic;
};
