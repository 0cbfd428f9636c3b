// treetest.h - shared by the outline tests: a stand-alone outline over a small forest in a
// window of its own, solid images for icons, ticks and buttons, the events it raises, and the
// forest's Persian names as the converter gives them.
#pragma once
#include "../convert/cctest.h"
#include "../forms/formtest.h"
#include "ccconvrt.h"
#include "ccsprscr.h"
#include "cctree.h"
#include "listsrc.h"

#include <algorithm>
#include <string>
#include <vector>

// The fonts of the tests: an English face and a right-to-left face of the generated set.
const short kEnglishFont = 13;
const short kRtlFont = 1;

inline short FontFor(int nLanguage) { return nLanguage == 2 ? kEnglishFont : kRtlFont; }

// The library's text of a Persian word as labels keep it: the converter's user-interface
// string, turned round into display order.
inline std::string Glyphs(const std::string& strUtf8)
{
    std::string strCp = ToCp1256(strUtf8);
    char achText[512], achGlyphs[512];
    g_Convert.Convert(strCp.c_str(), achText, 1, 0, 0, 0, sizeof(achText));
    g_Convert.Convert(achText, achGlyphs, 52, 0, 0, 0, sizeof(achGlyphs));
    std::string s = achGlyphs;
    std::reverse(s.begin(), s.end());
    return s;
}

// The family forest with the Persian names.
inline std::vector<ListNode> PersianForest()
{
    return {
        {Glyphs("اردشیر"), {{Glyphs("بهرام"), {{Glyphs("کوروش")}}}, {Glyphs("داریوش")}}},
        {Glyphs("اسفندیار"), {{Glyphs("فرهاد"), {{Glyphs("گیو")}}}, {Glyphs("هرمز")}}},
        {Glyphs("ایرج"), {{Glyphs("جمشید")}, {Glyphs("کاوه")}, {Glyphs("لهراسب")}}},
    };
}

// Tree events heard by a listener, in order.
class EventLog : public HostWindow {
public:
    EventLog() : HostWindow(10, 10) {}
    std::vector<int> events;
    std::string Text() const
    {
        std::string s;
        for (int n : events)
            s += (s.empty() ? "" : " ") + std::to_string(n);
        return s;
    }

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == CCM_TREEEVENT) {
            events.push_back((int)wParam);
            return 0;
        }
        return HostWindow::WindowProc(nMsg, wParam, lParam);
    }
};

// A stand-alone outline with bars of its own, in a top-level window at (0, 0).
class OutlineFixture : public testing::Test {
protected:
    explicit OutlineFixture(std::vector<ListNode> forest = FamilyForest()) : src(forest)
    {
        host::UseVirtualClock();
        TestFonts();
    }
    ~OutlineFixture() override { delete pTree; }

    CCTree& Make(int nLanguage, int cx, int cy)
    {
        delete pTree;
        pTree = new CCTree(&src, NULL, NULL, NULL, FontFor(nLanguage), nLanguage);
        pTree->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &host, 100);
        pTree->AddInformWnd(&log, 0xFFFF);
        Pump();
        return *pTree;
    }

    // Solid 9x9 images: open, leaf and closed state icons, ticked and unticked boxes, the two
    // buttons.
    void AddImages(CCTree& tree, BOOL bTicks, BOOL bButtons)
    {
        FillImage(strip, 27, 9, RGB(255, 255, 255));
        for (int y = 0; y < 9; y++)
            for (int x = 0; x < 27; x++)
                strip.SetPixelColor(x, y, x < 9 ? RGB(0, 160, 0) : x < 18 ? RGB(160, 160, 160) : RGB(200, 120, 0));
        tree.MakeStateImages(&strip, CRect(0, 0, 9, 9), CRect(9, 0, 18, 9), CRect(18, 0, 27, 9));
        if (bTicks) {
            FillImage(ticked, 9, 9, RGB(0, 90, 200));
            FillImage(unticked, 9, 9, RGB(220, 220, 240));
            tree.SetTicks(&ticks, &ticked, &unticked, FALSE);
        }
        if (bButtons) {
            FillImage(expanded, 7, 7, RGB(120, 0, 120));
            FillImage(collapsed, 7, 7, RGB(240, 160, 240));
            tree.SetButtonImages(&expanded, &collapsed);
        }
    }

    std::string Rows() { return VisibleRows(*pTree); }
    int Row(int nRecord)   // the row of a visible record, 0 when it is not
    {
        int anStack[CCTreeModel::kMaxDepth], nRec = pTree->GetStartRecord(), nDepth = 0;
        for (int nRow = 1;; nRow++) {
            if (nRec == nRecord)
                return nRow;
            if (!pTree->StepRow(nRow, nRec, anStack, nDepth, FALSE))
                return 0;
        }
    }

    HostWindow host{600, 400};
    EventLog log;
    ListSource src;
    CCTree* pTree = nullptr;
    CCBitSet ticks{12};
    CCImage strip, ticked, unticked, expanded, collapsed;
};
