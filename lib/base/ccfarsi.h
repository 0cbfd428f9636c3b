// ccfarsi.h - the forms of Persian letters while they are typed: for each key the edit engine
// passes the codes around the insertion point, and the forms of the typed letter and of its
// neighbours are rewritten in place.
#pragma once
#include <afxwin.h>

class CCFarsi {
public:
    CCFarsi();
    virtual ~CCFarsi();

    int  GetKeyState() const { return nKeyState; }
    int  GetState() const { return nKeyState; }
    // The keyboard tables have seven rows: other states are ignored.
    void SetKeyState(int nState);
    static int IsJoiningCode(BYTE by);

    // prev2, prev: the codes before the insertion point; key: the typed key; next: the code
    // after it. 0 = no character; a result of 0 in a position leaves that character alone.
    // Text encoding 0, keyboard languages 1 and 2.
    BYTE ShapeOnKey(BYTE byPrev2, BYTE* pPrev, BYTE* pKey, BYTE* pNext);
    BYTE ShapeOnKey2(BYTE byPrev2, BYTE* pPrev, BYTE* pKey, BYTE* pNext);
    // The rules of ShapeOnKey for a code already taken from a key map (the editor has key maps
    // of its own); only 8 is a deletion between pPrev and pNext.
    void ShapeCode(BYTE byPrev2, BYTE* pPrev, BYTE* pCode, BYTE* pNext);
    // The library's glyph encoding, keyboard languages 1 and 2. ShapeOnKeyEx2 may answer a
    // blank to insert.
    BYTE ShapeOnKeyEx(BYTE byPrev2, BYTE* pPrev, BYTE* pKey, BYTE* pNext);
    BYTE ShapeOnKeyEx2(BYTE byPrev2, BYTE* pPrev, BYTE* pKey, BYTE* pNext);

protected:
    void ShapeText(BYTE byPrev2, BYTE* pPrev, BYTE* pKey, BYTE* pNext, bool bLanguage2);
    // bDelete46: the code 46 (the edit engine's Delete key) is a deletion too.
    void ShapeMapped(BYTE byPrev2, BYTE* pPrev, BYTE* pKey, BYTE* pNext, bool bLanguage2,
                     bool bDelete46);
    bool SpaceAfterLetter(BYTE& byPrev, BYTE& byNext);
    void EndWord(BYTE& byPrev, BYTE& byNext);

    int         bInsertSpace;
    int         nKeyState;
    const BYTE* lpstrA;
    const BYTE* lpstrB;
    const BYTE* lpstrKeyMap;
    const BYTE* lpstrE;
    const BYTE* lpstrC;
    const BYTE* lpstrD;
    const BYTE* lpstrF;
};

extern CCFarsi g_Farsi;
