// cczarfsm.cpp - reading Zarnegar documents: the header with its font table, and the control
// sequences of the text, recognised by a state machine and turned into tags.
#include "ccconvrt.h"
#include <string.h>
#include <stdio.h>

namespace {

struct ZARFSMRECORD
{
    int nState;
    BYTE byInput;
    int nNext;
};

// The transitions; the first record with a state and byte wins.
const ZARFSMRECORD aZarFsm[] = {
    {0, 1, 1}, {0, 2, 1}, {0, 5, 1}, {0, 28, 2}, {0, 215, 3}, {0, 214, 7}, {0, 216, 26},
    {0, 219, 23}, {0, 218, 5}, {0, 220, 15}, {0, 242, 21}, {0, 222, 4}, {0, 241, 4},
    {0, 223, 5}, {0, 224, 7}, {0, 225, 6}, {0, 226, 25}, {0, 228, 11}, {0, 230, 7},
    {0, 231, 7}, {0, 233, 14}, {0, 234, 8}, {0, 235, 9}, {0, 236, 9}, {0, 244, 9},
    {0, 243, 10}, {0, 245, 12}, {0, 254, 12}, {0, 246, 13}, {0, 250, 14}, {0, 252, 14},
    {0, 255, 14}, {0, 253, 15}, {0, 247, 16}, {0, 248, 17}, {0, 229, 22}, {0, 213, 27},
    {2, 125, 18}, {2, 127, 18}, {2, 126, 19},
    {18, 8, 0}, {18, 15, 0}, {18, 19, 0}, {18, 26, 0}, {18, 7, 0}, {18, 16, 0},
    {24, 7, 0}, {24, 16, 0}, {24, 26, 0},
    {-1, 0, 0},
};

// The sequence code of the states that wait for the byte 255 after their lead byte.
int CodeAfterLead(int nState)
{
    switch (nState) {
    case 3: return 26;
    case 4: return 6;
    case 5: return 8;
    case 6: return 62;
    case 7: return 43;
    case 8: return 11;
    case 9: return 101;
    case 10: return 68;
    case 11: return 16;
    case 12: return 14;
    case 13: return 19;
    case 14: return 4;
    case 15: return 5;
    case 16: return 32;
    case 17: return 41;
    case 21: return 10;
    case 23: return 501;
    case 25: return 601;
    case 26: return 770;
    case 27: return 248;
    }
    return -1;
}

const int FSM_NONE = 0x7FFF;
const int MAX_SEQUENCE_LENGTH = 997;  // a longer length field consumes only the 4-byte head
const int MAX_TAGGED_FONTS = (int)sizeof(((CCConvert*)0)->achTaggedFonts) - 1;

// The document's input: bytes past the end the caller gave read as 0.
struct ZARINPUT
{
    const BYTE* p;
    int nAvail;
    BYTE At(int i) const { return (nAvail < 0 || i < nAvail) ? p[i] : 0; }
    int Word(int i) const { return At(i) | (At(i + 1) << 8); }
    // The count of bytes at i that may be copied: at most nCount, within the input.
    int Span(int i, int nCount) const
    {
        if (nAvail >= 0 && i + nCount > nAvail)
            nCount = nAvail > i ? nAvail - i : 0;
        return nCount;
    }
};

// A name's count byte, cut to the data of its sequence (the bytes after the count).
int LabelLength(int nCount, int nLength)
{
    int nData = nLength - 1;
    if (nData < 0)
        nData = 0;
    return nCount < nData ? nCount : nData;
}

// A note's label is kept in a 50-byte buffer by the file driver.
const int MAX_NOTE_LABEL = 49;

char* Append(char* q, const char* s)
{
    size_t n = strlen(s);
    memcpy(q, s, n + 1);
    return q + n;
}

BOOL IsLetterByte(BYTE b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
BOOL IsAlnumByte(BYTE b) { return IsLetterByte(b) || (b >= '0' && b <= '9'); }

BOOL SameNoCase(const char* a, const char* b)
{
    for (;; a++, b++) {
        char ca = *a, cb = *b;
        if (ca >= 'A' && ca <= 'Z')
            ca = (char)(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = (char)(cb - 'A' + 'a');
        if (ca != cb)
            return FALSE;
        if (!ca)
            return TRUE;
    }
}

} // namespace

int CCZarFSM::Lookup(int nState, BYTE by)
{
    for (const ZARFSMRECORD* r = aZarFsm; r->nState != -1; r++)
        if (r->nState == nState && r->byInput == by)
            return r->nNext;
    return FSM_NONE;
}

int CCZarFSM::Feed(BYTE by)
{
    int nNext = Lookup(nState, by);
    BOOL bFound = nNext != FSM_NONE;
    switch (nState) {
    case 0:
        if (!bFound)
            return 0;
        nState = nNext;
        return 1;
    case 1:
        nState = 0;
        return by == 0 ? 3 : 0;
    case 2:
        nState = bFound ? nNext : 24;
        return 201;
    case 18:
        nState = 0;
        if (!bFound)
            return 203;
        return by == 15 ? 202 : (by == 7 || by == 8) ? 205 : 1;
    case 19:
        nState = 0;
        return 10;
    case 20:
        nState = 0;
        return by;
    case 22:
        nState = 0;
        return by == 255 ? 56 : 99;
    case 24:
        if (!bFound) {
            nState = 0;
            return 203;
        }
        nState = nNext;
        return (by == 7 || by == 8) ? 205 : 1;
    }
    int nCode = CodeAfterLead(nState);
    if (nCode < 0)
        return 0;  // a state above the table's: nothing, and the state stays
    nState = 0;
    return by == 255 ? nCode : 0;
}

// ---- the header ---------------------------------------------------------------------------------

int CCConvert::ReadZarnegarHeader(CFile* pFile)
{
    nZarFont = 0;
    memset(achTaggedFonts, 0, sizeof achTaggedFonts);
    oaZarFont.RemoveAll();

    char achVersion[7] = {0};
    pFile->Read(achVersion, 7);
    // The field is not a string: "7500" may follow a zero byte.
    BOOL b7500 = FALSE;
    for (int i = 0; i + 4 <= 7; i++)
        b7500 = b7500 || memcmp(achVersion + i, "7500", 4) == 0;
    const int nRecord = b7500 ? 32 : 22;
    const long lTable = b7500 ? 1024 : 15;
    long lLength = (long)pFile->GetLength();
    long lOffset = lTable;
    pFile->Seek(lTable, CFile::begin);
    long nLeft = lLength - lTable;

    BYTE abyRecord[32];
    while (nLeft >= nRecord && (int)pFile->Read(abyRecord, nRecord) == nRecord &&
           IsLetterByte(abyRecord[0]) && IsAlnumByte(abyRecord[1]) && IsAlnumByte(abyRecord[2])) {
        memcpy(oZarFontScratch.achName, abyRecord, 3);
        oZarFontScratch.achName[3] = 0;
        oZarFontScratch.nKind = abyRecord[3];
        oZarFontScratch.chStyle = (char)abyRecord[4];
        // The short record ends before the size field: its size is not known.
        oZarFontScratch.nSize = b7500 ? (abyRecord[23] | (abyRecord[24] << 8)) / 20 : 0;
        oaZarFont.Add(oZarFontScratch);
        lOffset += nRecord;
        nLeft -= nRecord;
    }

    // The text starts after the last run of 153 zero bytes that follows within 1500 bytes of
    // the one before (of the table at first).
    pFile->Seek(lOffset, CFile::begin);
    long lTextStart = 1;
    int nWindow = 0, nZeros = 0;
    BYTE by;
    while (nLeft > 0 && nWindow < 1500 && pFile->Read(&by, 1) == 1) {
        lOffset++;
        nLeft--;
        nWindow++;
        nZeros = by == 0 ? nZeros + 1 : 0;
        if (nZeros == 153) {
            lTextStart = lOffset;
            nWindow = 0;
        }
    }
    pFile->Seek(lTextStart, CFile::begin);
    long lFirst = lTextStart;
    while (pFile->Read(&by, 1) == 1 && by == 0)
        lFirst++;
    bZarInput = 1;
    return (int)(lFirst + 54);
}

// ---- the control sequences ----------------------------------------------------------------------

// Font change to the font byte F (one-based).
void CCConvert::ChangeZarFont(int nFont, char* out, int* pFlags, int bTags)
{
    int nNew = nFont - 1;
    if (nFont == 0 || nNew >= oaZarFont.GetSize())
        return;
    CCZarFontData& fNew = oaZarFont[nNew];
    if (bTags) {
        BOOL bSame = FALSE;
        if (nZarFont >= 0 && nZarFont < oaZarFont.GetSize()) {
            const CCZarFontData& fOld = oaZarFont[nZarFont];
            bSame = SameNoCase(fOld.achName, fNew.achName) && fOld.nSize == fNew.nSize &&
                    fOld.chStyle == fNew.chStyle;
        }
        nZarFont = nNew;
        if (!bSame) {
            for (char* s = fNew.achName; *s; s++)
                if (*s >= 'A' && *s <= 'Z')
                    *s = (char)(*s - 'A' + 'a');
            sprintf(out, "%s<F = %s%d St='%c'>", achTaggedFonts[0] ? "</F>" : "", fNew.achName,
                    fNew.nSize, fNew.chStyle);
            // Only whether a font was tagged matters once the set is full.
            size_t nTagged = strlen(achTaggedFonts);
            if (!strchr(achTaggedFonts, (char)nFont) && (int)nTagged < MAX_TAGGED_FONTS)
                achTaggedFonts[nTagged] = (char)nFont;
        }
    } else {
        nZarFont = nNew;
    }
    *pFlags = fNew.nKind == 1 ? 0 : 1;
    bSymbolFont = SameNoCase(fNew.achName, "SMB");
}

int CCConvert::WriteZarnegarTag(BYTE* p, char* out, int* pFlags, int bTags, int nAvail)
{
    ZARINPUT in = {p, nAvail};
    out[0] = 0;
    CCZarFSM ocFSM;
    BYTE byLead = in.At(0);
    if (ocFSM.Feed(byLead) == 0) {
        if (byLead != 25)
            return 0;
        // A note number: the counter of the group that 28, 125 and a digit name, else of 0.
        int j = 0;
        if (in.At(1) == 28 && in.At(2) == 125 && in.At(3) >= '0' && in.At(3) <= '9')
            j = in.At(3) - '0';
        char achNum[16];
        sprintf(achNum, "%d", anNoteCounter[j]++);
        ReverseString(achNum);
        strcpy(out, achNum);
        return j != 0 ? 4 : 1;
    }
    int b = ocFSM.Feed(in.At(1));
    int nLength = in.Word(2);
    int nCount = nLength + 4;
    switch (b) {
    case 0:
        return 0;
    case 3:  // mode
        bZarMode = byLead == 2;
        strcpy(out, " ");
        if (bTags && !bInNote && bCloseAlign && bAlignOpen) {
            strcat(out, "</align>");
            bCloseAlign = 0;
            bAlignOpen = 0;
        }
        return 4;
    case 8:  // note counters
        if (in.At(4) == 249) {
            for (int i = 0; i < 10; i++)
                anNoteCounter[i] = in.Word(5);
        } else {
            int nGroup = (in.At(4) - 1) / 8;
            if (nGroup >= 0 && nGroup < 10)
                anNoteCounter[nGroup] = in.Word(5);
        }
        return 9;
    case 62:  // page
        if (bTags && in.At(4) != 255)
            sprintf(out, "\r\n<Page = %d>\r\n", in.Word(6));
        break;
    case 14:
        return 15;
    case 4:  // verse
        if (bTags && byLead == 252)
            sprintf(out, "<%sPome>\r\n", in.At(4) == 0 ? "/" : "");
        if (in.At(3) == 217)
            return 7;
        break;
    case 32:  // end of note
        if (in.At(2) == 29) {
            bNoteEnd = 1;
            return 33;
        }
        break;
    case 41:  // a note's label
        if (nNoteRefCount != 0) {
            // The label lies within the sequence and the input.
            int n = in.Span(5, LabelLength(in.At(4), nLength));
            if (n > MAX_NOTE_LABEL)
                n = MAX_NOTE_LABEL;
            memcpy(out, p + 5, n);
            out[n] = 0;
            bInNote = 1;
            bNoteStart = 1;
        }
        break;
    case 501:
        if (bTags && in.At(2) == 3)
            sprintf(out, "\r\n<Page = %d>\r\n", in.Word(5));
        break;
    case 601:  // image
        if (bNoteRefOpen) {
            bNoteRefOpen = 0;
            if (nNoteRefCount > 0) {
                memmove(dnNoteRefPos, dnNoteRefPos + 1, (nNoteRefCount - 1) * sizeof dnNoteRefPos[0]);
                nNoteRefCount--;
            }
        }
        if (bTags) {
            int n = in.Span(5, LabelLength(in.At(4), nLength));
            char* q = Append(out, "<Image = ");
            for (int i = n - 1; i >= 0; i--)
                *q++ = (char)p[5 + i];
            strcpy(q, " >");
        }
        break;
    case 248:
        return 37;
    case 99:  // not a sequence: the lead byte reads as the digit zero
        p[0] = '0';
        return 0;
    case 201:
        return ZarFontSequence(ocFSM, in.At(1), in.At(2), out, pFlags, bTags);
    default:
        break;
    }
    return nCount > 1001 ? 4 : nCount;
}

// The sequences of the lead byte 28: alignment, hidden blocks, note references, fonts.
int CCConvert::ZarFontSequence(CCZarFSM& ocFSM, BYTE bySecond, BYTE byThird, char* out,
                               int* pFlags, int bTags)
{
    int d = ocFSM.Feed(byThird);
    switch (d) {
    case 1:
        if (bTags)
            bCloseAlign = 1;
        return 2;
    case 205:
        if (bTags && !bInNote) {
            strcpy(out, byThird == 7 ? "<align = Center>" : "<align = left>");
            bAlignOpen = 1;
        } else {
            strcpy(out, "   ");
        }
        return 3;
    case 202:
        return 302;
    case 10:
        bNoteRef = 1;
        bNoteRefOpen = 1;
        return 11;
    case 203:
        if (bySecond != 125 && bySecond != 127)
            ChangeZarFont(bySecond, out, pFlags, bTags);
        return 2;
    }
    return 2;
}
