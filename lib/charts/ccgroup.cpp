// ccgroup.cpp - sorting, grouping, series, colours and labels of a chart's records.
#include "ccgroup.h"
#include "ccchart.h"
#include "cctabcht.h"
#include "ccconvrt.h"

#include <crtdbg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// Sorts a chart's records into groups, numbers their series, colours them and writes their labels,
// leaving the result as a linked tree. Build drives it all: it takes a snapshot of the attributes,
// sorts an entry array by the grouping attributes, cuts it into runs of equal records, and then
// has FormatLabel expand the caller's format strings for the nodes. The comparison and label code
// reads its attribute set, format and snapshot from members that Build sets beforehand, so the
// order of its steps matters. The tree starts with a head node holding the group count, and a
// group's record list starts with a node holding its record count; the static lookup functions
// step over both.
const int kLabelLen = 260;

// A bounded copy: texts longer than a node's buffer are cut.
void CopyText(char* pszDest, const char* pszSrc)
{
    if (!pszSrc)
        pszSrc = "";
    strncpy(pszDest, pszSrc, kLabelLen - 1);
    // strncpy writes no terminator when the source fills the room, so the last byte is set here.
    pszDest[kLabelLen - 1] = 0;
}

// Adds what still fits and drops the rest. With 250 characters present, at most 9 more go in,
// which leaves byte 259 for the terminator that strncat writes beyond its limit.
void Append(char* pszDest, const char* pszSrc)
{
    size_t n = strlen(pszDest);
    if (n < (size_t)kLabelLen - 1)
        strncat(pszDest, pszSrc, kLabelLen - 1 - n);
}

} // namespace

// Exactly one of pChart and pItem is set by either constructor; GetOwnerColor and FormatLabel test
// which one to learn the owner's colours and language.
CCGroup::CCGroup(CCChart* pOwner, CCChartSuperData* pSource) : pChart(pOwner), pItem(NULL)
{
    Init(pSource);
    bLeftToRight = pOwner && pOwner->GetLanguage() == 2;
}

CCGroup::CCGroup(CCTabChart* pOwner, CCChartSuperData* pSource) : pChart(NULL), pItem(pOwner)
{
    Init(pSource);
    bLeftToRight = pOwner && pOwner->GetLanguage() == 2;
}

void CCGroup::Init(CCChartSuperData* pSource)
{
    pData = pSource;
    pTree = NULL;
    pEntries = NULL;
    nGroupCount = 0;
    lpstrFormat = NULL;
    pGroupAttribs = NULL;
    pnAttribCache = NULL;
    bCacheValid = FALSE;
    // The scratch arrays are sized once, from the attribute count at construction, and hold at
    // least one int. The count must not grow during the object's life, since the comparisons and
    // Build index these arrays by the current count.
    int n = pData && pData->GetAttribCount() > 0 ? pData->GetAttribCount() : 1;
    pnScratch1 = new int[n];
    pnScratch2 = new int[n];
}

CCGroup::~CCGroup()
{
    delete[] pEntries;
    FreeTree();
    delete[] pnAttribCache;
    delete[] pnScratch1;
    delete[] pnScratch2;
}

// Each next pointer is read before its node is deleted. Node pointers handed out earlier are dead
// after this, which includes the tree returned by a previous Build.
void CCGroup::FreeTree()
{
    CCGroupNode* pGroup = pTree;
    while (pGroup) {
        CCRecordNode* pRec = pGroup->pFirstRecord;
        while (pRec) {
            CCRecordNode* pNextRec = pRec->pNext;
            delete pRec;
            pRec = pNextRec;
        }
        CCGroupNode* pNextGroup = pGroup->pNext;
        delete pGroup;
        pGroup = pNextGroup;
    }
    pTree = NULL;
}

// Series beyond the owner's table wrap round it instead of reading past it.
COLORREF CCGroup::GetOwnerColor(int nSeries)
{
    int nCount = pChart ? pChart->GetColorCount() : pItem ? pItem->GetColorCount() : 0;
    // An owner without colours gives black and keeps the remainder below from dividing by zero.
    // With 5 colours, series 7 takes colour 2.
    if (nCount <= 0)
        return 0;
    nSeries %= nCount;
    return pChart ? pChart->GetColor(nSeries) : pItem->GetColor(nSeries);
}

// The result points either into the snapshot or at pnScratch, so without a valid snapshot it lasts
// only until that scratch array is filled again. CompareRecords passes two different arrays for
// this reason.
const int* CCGroup::ReadAttribs(int nRecord, int* pnScratch)
{
    if (bCacheValid)
        return pnAttribCache + (size_t)nRecord * pData->GetAttribCount();
    DWORD dwColor;
    pData->GetRecord(nRecord, &dwColor, pnScratch);
    return pnScratch;
}

// Reads the source even while the snapshot is valid, because the snapshot holds attributes and no
// values. It overwrites pnScratch1 with this record's attributes.
double CCGroup::ReadValue(int nRecord)
{
    DWORD dwColor;
    return pData->GetRecord(nRecord, &dwColor, pnScratch1);
}

// Compares the attributes in the set by ascending index, and the first difference decides. A NULL
// or empty set makes all valid records equal, so Build then forms a single group or series. A
// record number out of range gives -1 whichever side it is on, so sorting relies on valid numbers.
int CCGroup::CompareRecords(int nRecord1, int nRecord2, CCBitSet* pAttribs)
{
    int nCount = pData->GetRecordCount();
    if (nRecord1 < 0 || nRecord2 < 0 || nRecord1 >= nCount || nRecord2 >= nCount)
        return -1;
    const int* pn1 = ReadAttribs(nRecord1, pnScratch1);
    const int* pn2 = ReadAttribs(nRecord2, pnScratch2);
    int nResult = 0;
    for (int p = 0; p < pData->GetAttribCount() && nResult == 0; p++) {
        if (!pAttribs || !pAttribs->IsSet(p))
            continue;
        if (pData->IsTextAttrib(p)) {
            char ach1[kLabelLen], ach2[kLabelLen];
            // Both texts are cut to 259 characters first, so texts that differ only beyond that
            // count as equal.
            CopyText(ach1, pData->GetAttribText(nRecord1, p));
            CopyText(ach2, pData->GetAttribText(nRecord2, p));
            nResult = strcmp(ach1, ach2);
        } else {
            // Compared, not subtracted: a difference of large values would overflow.
            nResult = pn1[p] < pn2[p] ? -1 : pn1[p] > pn2[p] ? 1 : 0;
        }
    }
    return nResult;
}

// qsort passes no context, so every entry carries its CCGroup, and the attribute set is reached
// through it. Build must therefore set pGroupAttribs before sorting. Entries that compare equal
// end up in an unspecified order, as qsort is not stable.
int CCGroup::CompareEntries(const void* p1, const void* p2)
{
    const CCGroupEntry* pe1 = (const CCGroupEntry*)p1;
    const CCGroupEntry* pe2 = (const CCGroupEntry*)p2;
    CCGroup* pGroup = pe2->pGroup;
    return pGroup->CompareRecords(pe1->nRecord, pe2->nRecord, pGroup->pGroupAttribs);
}

// Gives all entries of series k one colour, summed from a third of each member's channels. The
// division is done per record: three records of 100 give 33 + 33 + 33 = 99, while four of 255 give
// 340, kept as 84. The members are coloured in a second pass because the sum is complete only
// after the first.
COLORREF CCGroup::MixSeriesColor(int k)
{
    int n = pData->GetRecordCount();
    BYTE byRed = 0, byGreen = 0, byBlue = 0;   // 8-bit sums: they wrap
    for (int i = 0; i < n; i++) {
        if (pEntries[i].nSeries != k)
            continue;
        DWORD dwColor = 0;
        pData->GetRecord(pEntries[i].nRecord, &dwColor, pnScratch1);
        byRed = (BYTE)(byRed + GetRValue(dwColor) / 3);
        byGreen = (BYTE)(byGreen + GetGValue(dwColor) / 3);
        byBlue = (BYTE)(byBlue + GetBValue(dwColor) / 3);
    }
    COLORREF clr = RGB(byRed, byGreen, byBlue);
    for (int i = 0; i < n; i++)
        if (pEntries[i].nSeries == k)
            pEntries[i].dwColor = clr;
    return clr;
}

// Returns a tree that this object owns: it lives until the next Build or the destructor. The
// format strings and attribute sets stay the caller's.
CCGroupNode* CCGroup::Build(CCBitSet* pGroupSet, CCBitSet* pSeriesSet, char* lpstrGroupFormat,
                            char* lpstrRecordFormat, BOOL bUseColorTable)
{
    pGroupAttribs = pGroupSet;
    int n = pData->GetRecordCount();
    if (n < 0)
        n = 0;
    int nAttribs = pData->GetAttribCount() > 0 ? pData->GetAttribCount() : 0;

    delete[] pnAttribCache;
    // The multiplication is done in size_t so that many records times many attributes does not
    // overflow an int; the extra element keeps the array from being empty.
    pnAttribCache = new int[(size_t)n * nAttribs + 1];
    // The values are totalled along with the snapshot, so a percentage in a label needs no new
    // pass over all records.
    sumCache = CCScaledSum();
    for (int i = 0; i < n; i++) {
        DWORD dwColor;
        sumCache.Add(pData->GetRecord(i, &dwColor, pnScratch1));
        if (nAttribs)
            memcpy(pnAttribCache + (size_t)i * nAttribs, pnScratch1, nAttribs * sizeof(int));
    }
    // Set only once the snapshot is filled, as ReadAttribs serves from it from here on.
    bCacheValid = TRUE;

    delete[] pEntries;
    pEntries = new CCGroupEntry[n > 0 ? n : 1];
    for (int i = 0; i < n; i++) {
        pEntries[i].nSeries = -1;
        pEntries[i].nRecord = i;
        pEntries[i].dwColor = 0xFFFFFFFF;
        pEntries[i].pGroup = this;
    }
    if (n > 0)
        qsort(pEntries, n, sizeof(CCGroupEntry), CompareEntries);

    // Groups: runs of consecutive entries equal to the run's first.
    std::vector<int> anRuns;
    // Sorting has put equal records side by side, so one pass finds the groups: sorted keys 3, 3,
    // 5 give the run lengths 2 and 1.
    for (int nStart = 0; nStart < n;) {
        int nLen = 1;
        while (nStart + nLen < n
               && CompareRecords(pEntries[nStart].nRecord, pEntries[nStart + nLen].nRecord,
                                 pGroupSet) == 0)
            nLen++;
        anRuns.push_back(nLen);
        nStart += nLen;
    }
    nGroupCount = (int)anRuns.size();

    // Series, numbered in the order they first occur in the sorted sequence. Equal records are
    // found by sorting positions over the series attributes rather than by comparing every pair.
    std::vector<int> anPos(n);
    for (int i = 0; i < n; i++)
        anPos[i] = i;
    auto Cmp = [&](int a, int b) {
        return CompareRecords(pEntries[a].nRecord, pEntries[b].nRecord, pSeriesSet);
    };
    // Ties are broken by position, so the first member of a class in anPos is also its earliest
    // position. Series keys B, A, B sort to positions 1, 0, 2, which makes anFirst 0, 1, 0 and the
    // series numbers 0, 1, 0.
    std::sort(anPos.begin(), anPos.end(), [&](int a, int b) {
        int c = Cmp(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    std::vector<int> anFirst(n);   // for each position, the first position of its class
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && Cmp(anPos[i], anPos[j]) == 0)
            j++;
        for (int k = i; k < j; k++)
            anFirst[anPos[k]] = anPos[i];
        i = j;
    }
    int nSeries = 0;
    // A class's first position is never after i, so its number is already there when a later
    // member copies it.
    for (int i = 0; i < n; i++)
        pEntries[i].nSeries = anFirst[i] == i ? nSeries++ : pEntries[anFirst[i]].nSeries;

    if (bUseColorTable) {
        for (int i = 0; i < n; i++)
            pEntries[i].dwColor = GetOwnerColor(pEntries[i].nSeries);
    } else {
        for (int k = 0; k < nSeries; k++)
            MixSeriesColor(k);
    }

    FreeTree();
    // The head node is no group: its label is the group count as text, which GetCount reads back.
    pTree = new CCGroupNode();
    sprintf(pTree->achLabel, "%d", nGroupCount);
    CCGroupNode* pLastGroup = pTree;
    int nPos = 0;
    for (int g = 0; g < nGroupCount; g++) {
        CCGroupNode* pGroup = new CCGroupNode();
        // FormatLabel takes its format from this member, so it is switched to the group format
        // here and to the record format before the records.
        lpstrFormat = lpstrGroupFormat;
        // The label comes from the run's first record; an attribute outside the grouping set would
        // show that record's value for the whole group.
        FormatLabel(pEntries[nPos].nRecord, pGroup->achLabel, TRUE);
        CCRecordNode* pCount = new CCRecordNode();
        sprintf(pCount->achText, "%d", anRuns[g]);
        pGroup->pFirstRecord = pCount;
        CCRecordNode* pLast = pCount;
        lpstrFormat = lpstrRecordFormat;
        // nPos runs on across the groups, since the runs together cover the sorted entries without
        // gaps.
        for (int r = 0; r < anRuns[g]; r++, nPos++) {
            CCRecordNode* pRec = new CCRecordNode();
            FormatLabel(pEntries[nPos].nRecord, pRec->achText, FALSE);
            pRec->dwColor = pEntries[nPos].dwColor;
            pRec->nRecord = pEntries[nPos].nRecord;
            pLast->pNext = pRec;
            pLast = pRec;
        }
        pLastGroup->pNext = pGroup;
        pLastGroup = pGroup;
    }
    // The snapshot and the caller's attribute set serve this call alone; later reads go to the
    // data source again.
    bCacheValid = FALSE;
    pGroupAttribs = NULL;
    return pTree;
}

// Expands lpstrFormat one character at a time: %n is attribute n, %f the value, %p its percentage
// of the total, %% a percent sign. With attributes 3 and 2024, "Q%0-%1%%" becomes "Q3-2024%". Any
// other character after %, or the end of the format there, stops the expansion and returns FALSE,
// with the text so far still written to pszOut.
BOOL CCGroup::FormatLabel(int nRecord, char* pszOut, BOOL bForDisplay)
{
    enum { kText, kDirective, kNumber };
    char achText[kLabelLen] = "";
    char achAttribSavedDigits[16] = "";
    BOOL bDone = FALSE;
    BOOL bFailed = FALSE;
    const int* pnAttribs = ReadAttribs(nRecord, pnScratch1);
    double dValue = ReadValue(nRecord);
    if (!bCacheValid)
        pnAttribs = pnScratch1;   // ReadValue filled it
    const char* p = lpstrFormat ? lpstrFormat : "";
    int nState = kText;

    // Right to left the figures with letters of labels are marked (see ShapeLabel); one that
    // would not fit whole with its marks goes plain, cut as any text.
    const int nLang = pChart ? pChart->GetLanguage() : pItem ? pItem->GetLanguage() : 0;
    bool bMarked = false;
    // A figure between the switches to English and back to the label's language.
    auto Marked = [&](const std::string& strFigure) {
        char achBack[8];
        sprintf(achBack, "\\G\\%03d", nLang);
        return "\\G\\002" + strFigure + achBack;
    };
    auto AppendFigure = [&](const char* pszFigure) {
        std::string str = pszFigure;
        if (!bLeftToRight && IsLatinFigure(pszFigure))
            str = Marked(str);
        // The marks add 12 characters, and a cut switch would no longer be recognised by
        // SplitLabel. The test is strict to leave room for the terminator.
        bool bFits = strlen(achText) + str.size() < (size_t)kLabelLen;
        bMarked = bMarked || (bFits && str.size() != strlen(pszFigure));
        Append(achText, bFits ? str.c_str() : pszFigure);
    };

    auto EmitAttrib = [&]() {
        int nAttrib = atoi(achAttribSavedDigits);
        // Nine digits at most always fit an int, so atoi's result is used only when it is
        // reliable. A rejected number adds nothing to the label, but the expansion goes on and
        // does not count as failed.
        if (strlen(achAttribSavedDigits) > 9 || nAttrib >= pData->GetAttribCount()) {
            _RPTF1(_CRT_WARN, "Attrib count should be up to %d", pData->GetAttribCount());
            return;
        }
        if (pData->IsTextAttrib(nAttrib)) {
            Append(achText, pData->GetAttribText(nRecord, nAttrib));
        } else {
            char achNum[16];
            sprintf(achNum, "%d", pnAttribs[nAttrib]);
            Append(achText, achNum);
        }
    };

    while (!bDone) {
        char ch = *p;
        switch (nState) {
        case kText:
            if (ch == '%')
                nState = kDirective;
            else if (ch == 0)
                bDone = TRUE;
            else {
                char ach[2] = {ch, 0};
                Append(achText, ach);
            }
            break;
        case kDirective:
            if (ch == '%') {
                Append(achText, "%");
                nState = kText;
            } else if (ch == 'P' || ch == 'p') {
                // Without a valid snapshot the total is taken again from all records. That loop
                // has its own attribute buffer because pnAttribs points at pnScratch1 then, and
                // later directives still need this record's attributes there.
                CCScaledSum sum = sumCache;
                if (!bCacheValid) {
                    sum = CCScaledSum();
                    std::vector<int> anAttribs(pData->GetAttribCount() > 0 ? pData->GetAttribCount() : 1);
                    for (int i = 0; i < pData->GetRecordCount(); i++) {
                        DWORD dwColor;
                        sum.Add(pData->GetRecord(i, &dwColor, anAttribs.data()));
                    }
                }
                // A total of 0 has no shares: the share is shown as 0.
                char achNum[64];
                FormatChartValue(sum.Share(dValue) * 100.0, achNum, sizeof(achNum));
                AppendFigure(achNum);
                nState = kText;
            } else if (ch == 'F' || ch == 'f') {
                char achNum[64];
                FormatChartValue(dValue, achNum, sizeof(achNum));
                AppendFigure(achNum);
                nState = kText;
            } else if (ch >= '0' && ch <= '9') {
                achAttribSavedDigits[0] = ch;
                achAttribSavedDigits[1] = 0;
                nState = kNumber;
            } else {
                bDone = bFailed = TRUE;
            }
            break;
        case kNumber:
            if (ch >= '0' && ch <= '9') {
                size_t nLen = strlen(achAttribSavedDigits);
                // Digits beyond the 15th are dropped, but the stored length is still over 9, so
                // EmitAttrib rejects the number rather than using a shortened one.
                if (nLen < sizeof(achAttribSavedDigits) - 1) {
                    achAttribSavedDigits[nLen] = ch;
                    achAttribSavedDigits[nLen + 1] = 0;
                }
                break;
            }
            EmitAttrib();
            // The character that ends a number is dealt with in this same step, because p moves
            // past it afterwards: in "%0%1" the second % has to open a directive here.
            if (ch == '%')
                nState = kDirective;
            else if (ch == 0)
                bDone = TRUE;
            else {
                char ach[2] = {ch, 0};
                Append(achText, ach);
                nState = kText;
            }
            break;
        }
        if (!bDone)
            p++;
    }

    // Only group labels are shaped at this point. Record texts are copied as expanded, switches
    // included, and are left for ShapeLabel to shape when they are shown.
    if (bForDisplay && bMarked) {
        // Group labels are held shaped; their figures keep their switches for the renderers
        // (SplitLabel). One that would not fit so is shaped whole, as before.
        std::string strShaped;
        // SplitLabel removes the switches, so the Latin runs get theirs back while the label is
        // put together again.
        for (const CCLabelRun& r : ShapeLabel(achText, 52, 1))
            strShaped += r.bLatin ? Marked(r.strText) : r.strText;
        if (strShaped.size() < (size_t)kLabelLen)
            CopyText(pszOut, strShaped.c_str());
        else
            ShapeDisplayText(achText, pszOut, kLabelLen, 52, 1);
    } else if (bForDisplay && !bLeftToRight) {
        ShapeDisplayText(achText, pszOut, kLabelLen, 52, 1);
    } else {
        CopyText(pszOut, achText);
    }
    return !bFailed;
}

// Takes and returns display order, but the conversion works on reading order, hence a reversal
// before and after it. NULL counts as an empty text, and with nSize of 0 or less pszOut is left
// untouched.
void CCGroup::ShapeDisplayText(const char* pszText, char* pszOut, int nSize, int nCode, int nArg)
{
    if (nSize <= 0)
        return;
    std::string strReading(pszText ? pszText : "");
    std::reverse(strReading.begin(), strReading.end());
    g_Convert.Convert(strReading.c_str(), pszOut, nCode, nArg, 0, 0, nSize);
    CCConvert::ReverseString(pszOut);
}

std::vector<CCLabelRun> CCGroup::ShapeLabel(const char* pszLabel, int nCode, int nArg)
{
    std::vector<CCLabelRun> runs = SplitLabel(pszLabel);
    for (CCLabelRun& r : runs) {
        if (r.bLatin || r.strText.empty())
            continue;
        // Leaves room for the converted text to be longer than its source: 10 characters get 56
        // bytes.
        std::vector<char> ach(r.strText.size() * 4 + 16);
        ShapeDisplayText(r.strText.c_str(), ach.data(), (int)ach.size(), nCode, nArg);
        r.strText = ach.data();
    }
    return runs;
}

// Cuts a label at its language switches, which are not part of the runs. "ab\G\0021e+300\G\000cd"
// gives "ab", "1e+300" marked Latin, and "cd". Text before the first switch counts as not Latin.
std::vector<CCLabelRun> CCGroup::SplitLabel(const char* pszLabel)
{
    std::vector<CCLabelRun> runs;
    std::string strRun;
    bool bLatin = false;
    auto EndRun = [&]() {
        // Empty stretches make no run, for instance when a label begins with a switch or two
        // switches meet.
        if (!strRun.empty())
            runs.push_back({strRun, bLatin});
        strRun.clear();
    };
    for (const char* p = pszLabel ? pszLabel : ""; *p;) {
        // "\G\00n": language n follows (2 English).
        if (strncmp(p, "\\G\\00", 5) == 0 && p[5] >= '0' && p[5] <= '2') {
            EndRun();
            bLatin = p[5] == '2';
            p += 6;
            continue;
        }
        strRun += *p++;
    }
    EndRun();
    // An empty label still gives one empty run, so callers can rely on at least one.
    if (runs.empty())
        runs.push_back({"", false});
    return runs;
}

// Meant for the tree's head node; on a group node it would read a number out of the group's label.
int CCGroup::GetCount(const CCGroupNode* pNode)
{
    return pNode ? atoi(pNode->achLabel) : 0;
}

// Expects the count node, which is the group's pFirstRecord and not the node GetFirstRecord
// returns.
int CCGroup::GetCount(const CCRecordNode* pCountNode)
{
    return pCountNode ? atoi(pCountNode->achText) : 0;
}

// Steps over the count node, so a group without records gives NULL.
CCRecordNode* CCGroup::GetFirstRecord(const CCGroupNode* pGroup)
{
    return pGroup && pGroup->pFirstRecord ? pGroup->pFirstRecord->pNext : NULL;
}

// nIndex counts from 0 through the groups in tree order. It is not the record's number in the data
// source, which the node keeps in nRecord. The walk starts from the head each time, and a negative
// or too large index gives NULL.
CCRecordNode* CCGroup::FindRecord(const CCGroupNode* pHead, int nIndex)
{
    int i = 0;
    for (CCGroupNode* pGroup = pHead ? pHead->pNext : NULL; pGroup; pGroup = pGroup->pNext)
        for (CCRecordNode* pRec = GetFirstRecord(pGroup); pRec; pRec = pRec->pNext, i++)
            if (i == nIndex)
                return pRec;
    return NULL;
}

// Where areas overlap, the first record in tree order wins. Build stores no areas, so a new tree
// needs its nodes' rArea filled before a point can be looked up.
CCRecordNode* CCGroup::FindRecordAt(const CCGroupNode* pHead, int x, int y)
{
    for (CCGroupNode* pGroup = pHead ? pHead->pNext : NULL; pGroup; pGroup = pGroup->pNext)
        for (CCRecordNode* pRec = GetFirstRecord(pGroup); pRec; pRec = pRec->pNext)
            if (pRec->rArea.PtInRect(CPoint(x, y)))
                return pRec;
    return NULL;
}
