// ccgroup.h - the records of a chart sorted and cut into groups, each record with a series, a
// colour and a label: the tree every renderer draws.
#pragma once
#include <afxwin.h>
#include "ccbitset.h"
#include "ccchsdat.h"
#include "ccrect.h"

#include <string>
#include <vector>

class CCChart;
class CCTabChart;
class CCGroup;

struct CCRecordNode {
    COLORREF      dwColor;
    char          achText[260];
    int           nRecord;
    CCRect        rArea;     // where a renderer drew the record, for its hit tests
    CCRecordNode* pNext;
};

// The head node holds the group count in achLabel; every group node's pFirstRecord is a count
// node (its record count in achText) followed by the group's records.
struct CCGroupNode {
    char          achLabel[260];
    CCRecordNode* pFirstRecord;
    CCGroupNode*  pNext;
};

// A piece of a record label as it is shown: the label's own text, shaped, or a figure with
// letters, as it stands, for a Latin face.
struct CCLabelRun {
    std::string strText;
    bool        bLatin;
};

struct CCGroupEntry {
    int      nSeries;
    int      nRecord;
    COLORREF dwColor;
    CCGroup* pGroup;   // the sort callback gets only two entries
};

class CCGroup {
public:
    CCGroup(CCChart* pChart, CCChartSuperData* pData);
    CCGroup(CCTabChart* pItem, CCChartSuperData* pData);
    ~CCGroup();

    // The sets have one bit per attribute and need only outlive the call.
    CCGroupNode* Build(CCBitSet* pGroupAttribs, CCBitSet* pSeriesAttribs, char* lpstrGroupFormat,
                       char* lpstrRecordFormat, BOOL bUseColorTable);
    CCGroupNode* GetTree() const { return pTree; }
    int          GetGroupCount() const { return nGroupCount; }

    // Expands lpstrFormat for one record into pszOut (260 bytes); FALSE when the format stops
    // at an unknown directive (what was built so far is written all the same).
    BOOL FormatLabel(int nRecord, char* pszOut, BOOL bForDisplay);
    int  CompareRecords(int nRecord1, int nRecord2, CCBitSet* pAttribs);
    static int CompareEntries(const void* p1, const void* p2);

    // The head node's count and a count node's count, read back from their texts.
    static int GetCount(const CCGroupNode* pNode);
    static int GetCount(const CCRecordNode* pCountNode);
    // The first record node of a group (after its count node), and record nIndex counted over
    // all groups in order; null when there is none.
    static CCRecordNode* GetFirstRecord(const CCGroupNode* pGroup);
    static CCRecordNode* FindRecord(const CCGroupNode* pHead, int nIndex);
    // The first record, in drawing order, whose drawn area holds the point (left and top
    // inclusive, right and bottom exclusive).
    static CCRecordNode* FindRecordAt(const CCGroupNode* pHead, int x, int y);

    // A chart's texts (attribute texts, formats, labels) are in the library's text encoding in
    // display order, as its edit fields keep them; the conversions that shape them read reading
    // order. The text reversed, converted by the code and reversed back: display-order glyphs,
    // ready to be drawn left to right in one run.
    static void ShapeDisplayText(const char* pszText, char* pszOut, int nSize, int nCode,
                                 int nArg);
    // Right to left, a figure with letters (IsLatinFigure) that %F or %P writes into a record
    // label stands between the language switches "\G\002" and "\G\00n" (n the chart's
    // language): shaping would turn its letters into glyphs. The label's runs in display order:
    // the text between such switches shaped by ShapeDisplayText, the figures as they stand (an
    // empty text run for an empty label).
    static std::vector<CCLabelRun> ShapeLabel(const char* pszLabel, int nCode, int nArg);
    // The runs of a label as they stand, split at those switches. Right to left group labels
    // are held shaped in this form: a renderer writes them run by run.
    static std::vector<CCLabelRun> SplitLabel(const char* pszLabel);

protected:
    void     Init(CCChartSuperData* pData);
    COLORREF MixSeriesColor(int k);
    COLORREF GetOwnerColor(int nSeries);
    void     FreeTree();
    const int* ReadAttribs(int nRecord, int* pnScratch);
    double   ReadValue(int nRecord);

    BOOL              bLeftToRight;
    CCChart*          pChart;
    CCChartSuperData* pData;
    CCGroupNode*      pTree;
    CCGroupEntry*     pEntries;
    CCTabChart*       pItem;
    int               nGroupCount;
    char*             lpstrFormat;
    CCBitSet*         pGroupAttribs;

    // Read once per Build, so that sorting does not ask the source again for every comparison.
    int*              pnAttribCache;
    CCScaledSum       sumCache;
    BOOL              bCacheValid;
    int*              pnScratch1;
    int*              pnScratch2;
};
