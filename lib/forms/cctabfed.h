// cctabfed.h - the framed-edit form item: colours, font, maximum length and the text last given
// to it. The framed edit writes nothing back, so text typed into it is not kept by the item.
#pragma once
#include "cctabitm.h"
#include "ccstcitm.h"

class CCTabFedt : public CCTabItem, public CCFrEditItemData {
public:
    enum { kKind = 19 };

    CCTabFedt(CCSuperItemBank* pBank, CCRect rect, short nFontNo, short nMaxLength,
              CCColor clrBackground, CCColor clrTextColour, char* lpszToolText, int nId);
    ~CCTabFedt() override;

    BOOL Attach(CWnd* pParent) override;
    BOOL Detach() override { return DetachWith(0); }
    int  GetKind() override { return kKind; }

    // At most the maximum length with the terminator, from the window while one is held.
    int  GetText(LPSTR lpszDest);
    void SetText(LPCSTR lpsz);
    void SetColors(CCColor clrBackground, CCColor clrTextColour);
    void SetFontNumber(short nFontNo);

    BOOL AddInformItem(CCTabItem* pItem, WORD wMask) { return listeners.AddItem(pItem, wMask); }
    BOOL AddInformWnd(CWnd* pTarget, WORD wMask) { return listeners.AddWnd(pTarget, wMask); }
    void Inform(WORD nEvent) override;

protected:
    int GetMaxText() const { return nMaxLen > 0 ? nMaxLen : 200; }

    CCItemListeners listeners;
};
