// charttest.h - shared by the family chart tests: a stand-alone chart with bars of its own over
// a small forest, in a window of its own, with a strip of round node icons and their masks.
#pragma once
#include "treetest.h"
#include "ccgenlgy.h"

#include <algorithm>
#include <cmath>

// Six 16 x 16 frames: the open, leaf and closed pictures, then their masks (black where the
// icon stands), as the chart draws a node: mask with AND, then picture with OR.
class IconStrip : public CCImage {
public:
    static const COLORREF kOpen = RGB(30, 140, 70), kLeaf = RGB(70, 110, 190), kClosed = RGB(210, 120, 30);
    IconStrip() { SetFrame(0); }
    short GetFrameCount() override { return 6; }
    void SetFrame(int nFrame) override
    {
        if (!IsValid())
            Create(16, 16, 24, 0);
        nShown = nFrame;
        COLORREF clr = nFrame % 3 == 0 ? kOpen : nFrame % 3 == 1 ? kLeaf : kClosed;
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) {
                double r = std::hypot(x - 7.5, y - 7.5);
                // A disc; the leaf has a lighter core, the closed node a ring.
                bool bIn = r < 7.6;
                COLORREF c = clr;
                if (nFrame % 3 == 1 && r < 3.5)
                    c = RGB(200, 215, 245);
                if (nFrame % 3 == 2 && r > 4.5 && r < 5.8)
                    c = RGB(255, 235, 200);
                if (nFrame >= 3)
                    SetPixelColor(x, y, bIn ? RGB(0, 0, 0) : RGB(255, 255, 255));
                else
                    SetPixelColor(x, y, bIn ? c : RGB(0, 0, 0));
            }
        bLoaded = TRUE;
    }
    int nShown = 0;
};

// A stand-alone chart with its own bars, in a top-level window at (0, 0).
class ChartFixture : public testing::Test {
protected:
    explicit ChartFixture(std::vector<ListNode> forest = FamilyForest()) : src(forest)
    {
        host::UseVirtualClock();
        TestFonts();
    }
    ~ChartFixture() override { delete pChart; }

    CCGenealogy& Make(int nLanguage, int cx, int cy)
    {
        delete pChart;
        pChart = new CCGenealogy(&src, &icons, NULL, NULL, FontFor(nLanguage), nLanguage, 0);
        pChart->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &host, 100);
        pChart->AddInformWnd(&log, 0xFFFF);
        Pump();
        return *pChart;
    }
    // The client point at the middle of a content rectangle.
    CPoint ClientPoint(const CCRect& rc)
    {
        int x = pChart->ClientX((rc.left + rc.right) / 2);
        int y = (rc.top + rc.bottom) / 2 - pChart->GetContentRect().top + pChart->GetClientArea().top
                - pChart->GetVertOffset();
        return CPoint(x, y);
    }
    CPoint LabelPoint(int nRecord) { return ClientPoint(pChart->GetLabelRect(nRecord)); }
    CPoint IconPoint(int nRow) { return ClientPoint(pChart->GetIconRect(nRow)); }
    std::string Rows() { return VisibleRows(*pChart); }
    int Row(int nRecord)   // the row of a visible record, 0 when it is not
    {
        int anStack[CCTreeModel::kMaxDepth], nRec = pChart->GetStartRecord(), nDepth = 0;
        for (int nRow = 1;; nRow++) {
            if (nRec == nRecord)
                return nRow;
            if (!pChart->StepRow(nRow, nRec, anStack, nDepth, FALSE))
                return 0;
        }
    }

    HostWindow host{600, 400};
    EventLog log;
    ListSource src;
    IconStrip icons;
    CCGenealogy* pChart = nullptr;
};

// A record source of n top-level records labelled "node 1" to "node n".
inline std::vector<ListNode> FlatForest(int n)
{
    std::vector<ListNode> v;
    for (int i = 1; i <= n; i++)
        v.push_back({"node " + std::to_string(i), {}});
    return v;
}

