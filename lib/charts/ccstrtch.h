// ccstrtch.h - CCStretchStore: the stretchable letters of a justified line being measured, and
// the elongation counts decided for them, kept as records that drawing reads back in order.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>

class CCStretchStore
{
public:
    CCStretchStore();
    ~CCStretchStore() {}

    void Reset() { m_nLast = -1; }          // a new line
    void Rewind() { m_nPtr = 0; }           // the next record written or read is the first
    BOOL Add(int nPos, int nUnitWidth);
    BOOL IsStretchChar(int c) const;
    void Distribute(int nSlack, int nBreakPos);
    int  TakeCount(int nPos);
    void SkipTo(int nPos);
    void SetMode(int nMode) { m_nMode = nMode; }

    enum { POSITIONS = 100 };

private:
    struct CCStretchRecord
    {
        int   nPos;
        short nCount;
    };

    int  m_nMode;
    char m_achLetters[200];
    // The records, in the order written, with one place for writing and reading as in a file;
    // a record written cuts off those after it, which belonged to an earlier paragraph.
    CArray<CCStretchRecord, const CCStretchRecord&> m_aRecords;
    int  m_nPtr;
    int  m_anPos[POSITIONS];
    int  m_anUnit[POSITIONS];
    int  m_anCount[POSITIONS];
    int  m_nLast;
};
