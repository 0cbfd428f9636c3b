// listsrc.h - a record source over a nested list, numbered in pre-order, for the tree tests.
#pragma once
#include <afxwin.h>
#include <string>
#include <vector>
#include "cctrmodl.h"
#include "cctrsrc.h"

// Flattens a nested list of labels into parallel arrays indexed by record number, so that the tree
// model's questions become plain lookups. The constructor numbers and links a forest through the
// recursive Add, while Chain appends its records directly. Record 0 stands for "none", which lets
// a link be tested as a plain zero. Application operations log their arguments in calls and return
// a distinct number, so a test can check both directions of the forwarding. VisibleRows walks a
// model over its source and turns the rows into text for comparison.
struct ListNode
{
    std::string strLabel;
    std::vector<ListNode> children;
};

class ListSource : public CCTreeSource
{
public:
    explicit ListSource(const std::vector<ListNode>& forest)
    {
        Add(forest, 0);
    }

    // A chain of n records, each the only child of the one before.
    static ListSource Chain(int n)
    {
        ListSource src({});
        for (int i = 1; i <= n; i++) {
            // Chain(3) gives records 1, 2 and 3 the back links 0, 1 and 2, and the first children
            // 2, 3 and 0.
            src.Append("level " + std::to_string(i - 1), i > 1 ? i - 1 : 0);
            if (i > 1)
                src.m_anFirst[i - 1] = i;
        }
        return src;
    }

    int  nFirstRecord = 1;
    int  nReloads = 0;
    std::vector<std::string> calls;   // the application operations, as "op(args)"

    int AppOperation1(int n) override { return Log("1(" + std::to_string(n) + ")", 11); }
    int AppOperation2() override { return Log("2()", 12); }
    // Record 0 is not counted, and an empty forest has no record 0 to subtract.
    int GetRecordCount() override { return m_labels.empty() ? 0 : int(m_labels.size()) - 1; }
    int NextSibling(int r) override { return Valid(r) ? m_anNext[r] : 0; }
    // Gives the previous sibling, or the parent for a first child. From 12 the links run 11, 10,
    // 9, and 9 is the parent because its first child is 10.
    int BackLink(int r) override { return Valid(r) ? m_anBack[r] : 0; }
    int FirstChild(int r) override { return Valid(r) ? m_anFirst[r] : 0; }
    LPCSTR GetHint(int r, int, int, int) override { return Valid(r) ? m_labels[r].c_str() : ""; }
    int GetIconFrame(short, int, int nState) override { return nState; }
    int GetValue(int r) override { return r * 10; }
    int GetFirstRecord() override { return nFirstRecord; }
    int  nLabelsAsked = 0;
    LPCSTR GetLabel(int r, short, int, int) override
    {
        nLabelsAsked++;
        return Valid(r) ? m_labels[r].c_str() : "";
    }
    void Reload() override { nReloads++; }
    int AppOperation3() override { return Log("3()", 13); }
    int AppOperation4() override { return Log("4()", 14); }
    int AppOperation5(int a, int b) override
    {
        return Log("5(" + std::to_string(a) + "," + std::to_string(b) + ")", 15);
    }
    int AppOperation6() override { return Log("6()", 16); }
    int AppOperation7(int a, int b, BYTE f) override
    {
        return Log("7(" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(f) + ")",
                   17);
    }
    int AppOperation8(int a, int b) override
    {
        return Log("8(" + std::to_string(a) + "," + std::to_string(b) + ")", 18);
    }

private:
    bool Valid(int r) const { return r > 0 && r < int(m_labels.size()); }
    int Log(const std::string& s, int nResult)
    {
        calls.push_back(s);
        return nResult;
    }

    int Append(const std::string& strLabel, int nBack)
    {
        // All four arrays grow together, so one record number indexes each of them.
        if (m_labels.empty()) {   // record 0 is none
            m_labels.push_back("");
            m_anNext.push_back(0);
            m_anFirst.push_back(0);
            m_anBack.push_back(0);
        }
        m_labels.push_back(strLabel);
        m_anNext.push_back(0);
        m_anFirst.push_back(0);
        m_anBack.push_back(nBack);
        return int(m_labels.size()) - 1;
    }

    // Siblings are linked as they are numbered; a first child links back to its parent.
    void Add(const std::vector<ListNode>& nodes, int nParent)
    {
        int nPrev = 0;
        for (const ListNode& node : nodes) {
            int r = Append(node.strLabel, nPrev ? nPrev : nParent);
            if (nPrev)
                m_anNext[nPrev] = r;
            else if (nParent)
                m_anFirst[nParent] = r;
            // Numbering the whole subtree before the next sibling makes the order pre-order:
            // Bahram is 2, Cyrus 3, and Darius 4 with a back link to 2.
            Add(node.children, r);
            nPrev = r;
        }
    }

    std::vector<std::string> m_labels;
    std::vector<int> m_anNext, m_anFirst, m_anBack;
};

// 1 Ardeshir      5 Esfandiar      9 Iraj
//   2 Bahram        6 Farhad         10 Jamshid
//     3 Cyrus         7 Giv          11 Kaveh
//   4 Darius        8 Hormoz         12 Lohrasp
inline std::vector<ListNode> FamilyForest()
{
    return {
        {"Ardeshir", {{"Bahram", {{"Cyrus"}}}, {"Darius"}}},
        {"Esfandiar", {{"Farhad", {{"Giv"}}}, {"Hormoz"}}},
        {"Iraj", {{"Jamshid"}, {"Kaveh"}, {"Lohrasp"}}},
    };
}

// The visible rows as "record" or "record+" for an open node, the current one in brackets.
inline std::string VisibleRows(CCTreeModel& model)
{
    std::string s;
    if (!model.GetSource() || model.GetRowCount() < 1)
        return s;
    int anStack[CCTreeModel::kMaxDepth];
    int nRecord = model.GetStartRecord(), nDepth = 0, nRow = 1;
    // StepRow moves nRecord on to the next visible row and ends the loop when there is none; nRow
    // has to advance in step with it.
    for (;; nRow++) {
        if (!s.empty())
            s += ' ';
        // A leaf can have its open flag set, as after opening a whole subtree, so the "+" also
        // needs a child.
        bool bOpen = model.IsRowOpen(nRow) && model.GetSource()->FirstChild(nRecord);
        std::string strRow = std::to_string(nRecord) + (bOpen ? "+" : "");
        s += nRow == model.GetCurRow() ? "[" + strRow + "]" : strRow;
        if (!model.StepRow(nRow, nRecord, anStack, nDepth, FALSE))
            break;
    }
    return s;
}
