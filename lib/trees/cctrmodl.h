// cctrmodl.h - the view model that the family chart and the outline tree keep over a record
// source: open nodes, visible rows, the current row, the accordion levels and the records the
// user may open. The windows derive from it and supply layout, painting and events.
#pragma once
#include <afxwin.h>
#include "ccbitset.h"
#include "ccsprtre.h"
#include "cctrsrc.h"

class CCTreeModel : public CCSuperTree
{
public:
    enum { kMaxDepth = 100, kLabelSize = 512, kHintSize = 256 };
    enum { kEventCurRecord = 1024 };

    CCTreeModel();
    ~CCTreeModel() override;

    void SetSource(CCTreeSource* pSource) override;
    CCTreeSource* GetSource() const { return m_pSource; }
    void SetStartRecord(int nRecord) override;
    void Reload() override;
    void CollapseAll() override;
    void ExpandAll() override;
    void ExpandAllLocked() override;
    void SetRecordOpenable(int nRecord, BOOL bOpenable) override;
    void SetCloseLevel(short nLevel);

    int  ToggleCurRecord() override;
    int  ExpandLevel() override;
    int  ToggleLevel() override;
    void SetCurRecord(int nRecord) override;
    int  GoNextAtLevel(short nLevel) override;
    int  GoPrevAtLevel(short nLevel) override;
    int  FindText(const char* pszText, BYTE byFromStart) override;

    int  GetCurRecord() override;
    int  GetCurRecordLevel(short* pnLevel) override;
    int  GetParentRecord(int* pnRecord) override;
    int  GetLastDescendant(int nRecord);
    int  GetChildCount(int nRecord) override;
    LPCSTR GetLabel(int nRecord, short nLimit);
    int  CountNodesAtLevel(short nLevel, int nFrom);

    // Typed keys and label starts, as the type-ahead of both windows compares them.
    BYTE MapKey(BYTE byKey) const;
    BOOL MatchStart(char* pszLabel, char* pszText, int nLength) const;

    int AppOperation1(int nArg);
    int AppOperation2();
    int AppOperation3();
    int AppOperation4();
    int AppOperation5(int nArg1, int nArg2);
    int AppOperation6();
    int AppOperation7(int nArg1, int nArg2, BYTE byFlag);

    // The view-model fields, as the tree items keep them.
    int   GetStartRecord() const { return m_nStart; }
    int   GetRowCount() const { return m_nItem; }
    int   GetCurRow() const { return m_nRbn; }
    short GetCloseLevel() const { return m_nCloseLevel; }
    int   GetLanguage() const { return m_nLanguage; }
    void  SetLanguage(int nLanguage) { m_nLanguage = nLanguage; }
    BOOL  IsRowOpen(int nRow) const { return m_pExpanded && m_pExpanded->IsSet(nRow - 1); }
    CCBitSet* GetExpandedSet() const { return m_pExpanded; }
    CCBitSet* GetOpenableSet() const { return m_pOpenable; }
    int*  GetCloseLevelRecords() { return m_anCloseRec; }
    int*  GetCloseLevelRows() { return m_anCloseRow; }

    // The item's sets while attached: the model uses them and frees neither.
    void  UseItemSets(CCBitSet* pExpanded, CCBitSet* pOpenable);
    void  ReleaseItemSets();

    // Moves from the node on nRow to the node on nRow + 1; FALSE when the walk has ended.
    // Nodes at the depth limit are walked as leaves.
    BOOL StepRow(int nRow, int& nRecord, int* anStack, int& nDepth, BOOL bForceOpen,
                 int* anRowStack = NULL);
    int  CountVisibleRows();

protected:
    // What the window does when the model changes; the model alone does nothing.
    virtual void Relayout() {}
    virtual void Repaint() {}
    virtual void ShowCurRow() {}            // bring the current row into view
    virtual void OnRowsChanged() {}         // after a toggle or a level opened or closed
    virtual void UpdateHint() {}            // before a toggle
    virtual void RaiseEvent(int nEvent) { (void)nEvent; }

    // The record and depth on nRow; FALSE when the rows end before it. A window may walk
    // from a point of its own nearer the row.
    virtual BOOL WalkToRow(int nRow, int& nRecord, int& nDepth);
    BOOL StepRowBelow(int nBase, int nRow, int& nRecord, int* anStack, int& nDepth,
                      BOOL bForceOpen, int* anRowStack);
    BOOL HasChildren(int nRecord, int nLevel);   // nodes on the last level count as leaves
    BOOL FindRow(int nRecord, int& nRow, int& nDepth);
    int  CountSubtreeRows(int nRecord, int nRow, int nLevel, BOOL bForceOpen);
    int  GetLastChild(int nRecord);
    void InsertRows(int nRow0, int n, BOOL bValue);
    void RemoveRows(int nRow0, int n);
    void OpenNode(int nRecord, int nDepth, int& nRow);
    void CloseNode(int nRecord, int nDepth, int nRow);
    void ApplyCloseLevel(int nLevel, int nRecord, int& nRow);
    int  SetGroupOpen(int nFirst, int nRow, int nLevel, BOOL bOpen, int nKeep);
    BOOL IsInForest(int nRecord);
    void EmptyCloseLevels(int nFrom);
    void RestartAfterExpansion();
    // The first of the siblings of nRecord on nLevel: the start record on the top level.
    int  FirstOfGroup(int nRecord, int nLevel);
    BOOL IsOpenable(int nRecord) const;
    void FreeOwnSets();

    CCTreeSource* m_pSource;
    int       m_nStart;
    int       m_nItem;
    int       m_nRbn;
    CCBitSet* m_pExpanded;
    CCBitSet* m_pOpenable;
    BOOL      m_bOwnSets;
    short     m_nCloseLevel;
    int       m_anCloseRec[kMaxDepth];
    int       m_anCloseRow[kMaxDepth];
    int       m_nDeltaV;
    short     m_nDeltaH;
    int       m_nLanguage;
    // Raised whenever rows move: rows inserted or removed, every node opened or closed at once,
    // a new start record. A window keeping row positions of its own compares it.
    int       m_nShapeChanges;
};
