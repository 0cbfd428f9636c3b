// ccsprtre.h - the operations of a record-tree window that its form item forwards while it
// holds the window. The family chart and the outline implement them; each answers the ones it
// does not have with nothing.
#pragma once
#include <afxwin.h>

class CCTreeSource;

class CCSuperTree
{
public:
    virtual ~CCSuperTree() {}

    virtual void SetSource(CCTreeSource* pSource) = 0;
    virtual void SetStartRecord(int nRecord) = 0;
    virtual void Reload() = 0;
    virtual void CollapseAll() = 0;
    virtual void ExpandAll() = 0;
    virtual void ExpandAllLocked() = 0;
    virtual void SetRecordOpenable(int nRecord, BOOL bOpenable) = 0;
    virtual int  ToggleCurRecord() = 0;
    virtual int  ExpandLevel() = 0;
    virtual int  ToggleLevel() = 0;
    virtual void SetCurRecord(int nRecord) = 0;
    virtual int  GoNextAtLevel(short nLevel) = 0;
    virtual int  GoPrevAtLevel(short nLevel) = 0;
    virtual int  FindText(const char* pszText, BYTE byFromStart) = 0;
    virtual int  GetCurRecord() = 0;
    virtual int  GetCurRecordLevel(short* pnLevel) = 0;
    virtual int  GetParentRecord(int* pnRecord) = 0;
    virtual int  GetChildCount(int nRecord) = 0;

    virtual void SetShowTree(BOOL bShow) { (void)bShow; }
    // The chart's own.
    virtual void SetColumnWidth(short nWidth) { (void)nWidth; }
    // The outline's own.
    virtual void ToggleCheck(int nRecord) { (void)nRecord; }
    virtual void CheckAll() {}
    virtual void UncheckAll() {}
    virtual void InvertChecks() {}
    virtual void CollapseLevel() {}
    virtual int  FindVisibleText(const char* pszText, BYTE byFromStart)
    {
        (void)pszText;
        (void)byFromStart;
        return 0;
    }
    virtual LPCSTR GetPath() { return NULL; }
    virtual void ToggleIndent() {}
    virtual void EnsureCurVisible() {}
};
