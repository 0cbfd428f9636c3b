// The list kind and the hint window: columns, rows in the list's format codes, numbering
// across groups, the vertical bar's codes, and where a hint box goes near the area's edges.
#include "charttest.h"
#include "ccchtsls.h"
#include "cchintwn.h"
#include "cclstbox.h"
#include "cclstcht.h"
#include "ccconvrt.h"
#include "ccfntman.h"

#include <limits>

namespace {

class ChartListTest : public ChartTest {
protected:
    CCListBox* List() { return host.chart->GetListChart()->GetListBox(); }
    CCChartSuperList* Rows() { return host.chart->GetListChart()->GetList(); }
    // The list of pData's records in one colour, not grouped, in language nLang.
    CCChart* MakeUngrouped(TableData* pData, int nLang, COLORREF clr,
                           std::function<void(CCChart*)> before = nullptr)
    {
        CCChart* pChart = host.Make(pData, 3, nLang, 400, 200, before);
        pChart->ClearColors();
        pChart->AddColor(clr);
        CCBitSet setNone(pData->GetAttribCount());
        char achEmpty[] = "";
        pChart->BuildGroups(&setNone, &setNone, achEmpty, achEmpty);
        pChart->Refresh();
        return pChart;
    }
    ChartHost host;
};

std::unique_ptr<TableData> Attribs(int nAttribs, int nRecords)
{
    std::vector<TestRecord> v;
    for (int i = 0; i < nRecords; i++)
        v.push_back({1.0 + i, RGB(10, 20, 30), std::vector<int>(nAttribs, i), {}});
    return std::unique_ptr<TableData>(new TableData(nAttribs, v));
}

TEST_F(ChartListTest, OneColumnPerAttributeAndOneForTheValue)
{
    struct Case {
        int nAttribs, nColumns, nWidth;
    };
    const Case kCases[] = {{3, 4, 100}, {1, 2, 200}, {8, 9, 44}, {10, 9, 36}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.nAttribs);
        auto data = Attribs(c.nAttribs, 5);
        host.Make(data.get(), 3, 2, 400, 200);
        ASSERT_TRUE(List() && List()->m_hWnd);
        EXPECT_EQ(c.nColumns, List()->GetColumnCount());
        for (int i = 0; i < c.nColumns; i++)
            EXPECT_EQ(c.nWidth, List()->GetColumnWidth(i)) << "column " << i;
        EXPECT_EQ(5, List()->GetCount());
        host.chart.reset();
    }
}

TEST_F(ChartListTest, RowsCarryTheRecordColourAsFormatCodes)
{
    struct Case {
        COLORREF clr;
        std::string strCode;
    };
    const Case kCases[] = {
        {RGB(255, 0, 16), std::string("\\f\xFF\\000\x10")},
        {RGB(1, 2, 3), std::string("\\f\x01\x02\x03")},
        // The escape byte itself would start an escape of its own.
        {RGB(92, 48, 49), std::string("\\f\\092" "01")},
    };
    for (const Case& c : kCases) {
        std::vector<TestRecord> v = {{12.5, 0, {7, 0}, {"", "txt"}}};
        TableData data(2, v, {1});
        MakeUngrouped(&data, 2, c.clr);
        std::string strRow = Rows()->GetRow(0);
        EXPECT_EQ(c.strCode + "7\\C" + c.strCode + "txt\\C" + c.strCode + " 12.5", strRow);
        host.chart.reset();
    }
}

TEST_F(ChartListTest, NumbersAndTextsTakeTheLanguagesForm)
{
    // The list lays a right-to-left cell from its right end. Numbers go to it reversed (in the
    // library's digits for language 0); a text, kept in display order, goes as the glyphs of
    // its group label in reading order.
    std::vector<TestRecord> v = {{12.5, RGB(1, 2, 3), {305, 0}, {"", "\x8E\xA9\x9C"}}};
    TableData data(2, v, {1});
    const std::string strCode = "\\f\x01\x02\x03";
    for (int nLang = 0; nLang <= 2; nLang++) {
        SCOPED_TRACE(nLang);
        MakeUngrouped(&data, nLang, RGB(1, 2, 3));
        auto Number = [&](std::string s) {
            char ach[64];
            strcpy(ach, s.c_str());
            if (nLang == 0) {
                char achConv[64];
                g_Convert.Convert(ach, achConv, 52, 0, 0, 0, 64);
                strcpy(ach, achConv);
            }
            if (nLang != 2)
                CCConvert::ReverseString(ach);
            return std::string(ach);
        };
        char achText[64] = "\x8E\xA9\x9C";
        if (nLang != 2) {
            char achReading[] = "\x9C\xA9\x8E";
            g_Convert.Convert(achReading, achText, 52, 1, 0, 0, 64);
        }
        EXPECT_EQ(strCode + Number("305") + "\\C" + strCode + achText + "\\C" + strCode
                      + Number(" 12.5"),
                  Rows()->GetRow(0));
        if (nLang == 1) {
            std::string strRow = Rows()->GetRow(0);
            EXPECT_EQ("5.21 ", strRow.substr(strRow.size() - 5));
        }
        host.chart.reset();
    }
}

// Values whose figures hold letters, and ordinary ones around them.
const std::vector<double> kFigures = {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(), 1e-300, 12.5};

// The screen's Latin face beside font nFont of language nLang.
CFont* LatinFace(int nFont, int nLang)
{
    CCFontInfo fi;
    memset(&fi, 0, sizeof(fi));
    int n = LatinFigureFont(nFont, nLang);
    EXPECT_GE(n, 0);
    return n >= 0 && g_pFontManager->GetFont(n, &fi, false, 2) ? fi.pFont : nullptr;
}

// Right to left the value cell of a figure with letters holds it as it stands, in the column's
// Latin face from the cell's left end on: converted like the other figures, "1e+300" lost its
// "e" or showed it as a Persian letter. The other figures keep the language's form.
TEST_F(ChartListTest, RightToLeftFiguresWithLettersStayWholeInTheLatinFace)
{
    auto data = Values(kFigures);
    for (int nLang : {0, 1}) {
        SCOPED_TRACE(nLang);
        CCChart* pChart = host.Make(data.get(), 3, nLang, 400, 280, [](CCChart* c) { c->nFont = 38; });
        Pump();
        host::StartTextLog();
        List()->Invalidate();
        Pump();
        host::StopTextLog();
        const int nColumn = List()->GetColumnWidth(0);
        for (int i = 0; i < (int)kFigures.size(); i++) {
            double d = kFigures[CCGroup::FindRecord(pChart->GetGroup()->GetTree(), i)->nRecord];
            char achFigure[64];
            FormatChartValue(d, achFigure, sizeof(achFigure));
            SCOPED_TRACE(achFigure);
            bool bLatin = IsLatinFigure(achFigure);
            std::string strCell = achFigure;
            if (bLatin) {
                strCell = "\\G\\002\\j\\000\\000" + strCell;
            } else {
                char ach[64];
                strcpy(ach, achFigure);
                if (nLang == 0)
                    g_Convert.Convert(achFigure, ach, 52, 0, 0, 0, sizeof(ach));
                CCConvert::ReverseString(ach);
                strCell = ach;
            }
            std::string strRow = Rows()->GetRow(i);
            ASSERT_GE(strRow.size(), strCell.size());
            EXPECT_EQ(strCell, strRow.substr(strRow.size() - strCell.size()));

            // What the row shows: the figure's characters, left to right, in the Latin face,
            // inside one column; nothing of another row's figure in that face.
            CRect rcRow = List()->GetRowRect(i);
            std::vector<host::TextRecord> latin;
            for (const host::TextRecord& t : host::TextLog())
                if (t.yDev >= rcRow.top && t.yDev < rcRow.bottom && t.face == "Zelk Arial")
                    latin.push_back(t);
            if (!bLatin) {
                EXPECT_TRUE(latin.empty());
                continue;
            }
            std::string strShown;
            for (size_t k = 0; k < latin.size(); k++) {
                strShown += latin[k].text;
                if (k > 0)
                    EXPECT_GT(latin[k].xDev, latin[k - 1].xDev);
            }
            EXPECT_EQ(achFigure, strShown);
            ASSERT_FALSE(latin.empty());
            EXPECT_EQ(latin.front().xDev / nColumn, latin.back().xDev / nColumn);
        }
        host.chart.reset();
    }
}

TEST_F(ChartListTest, EveryRowsTextStaysClearOfItsGridLines)
{
    // Words with tall letters and tails, in English and right to left, each row's text in the
    // row's colour: no pixel of it lies on a grid line or next to one.
    struct Case {
        int nLang;
        short nFont;
        std::vector<std::string> astrWords;
    };
    const Case cases[] = {{2, 13, {"Quality", "jog", "Bright"}},
                          // jeem-noon-waw-beh, ghain-reh-beh, sheen-meem-alef-lam (display order)
                          {0, 0, {"\x8E\xEF\xB5\x97", "\x8E\xEC\xE9", "\xF2\x83\xAF\xA1"}}};
    const COLORREF clrInk = RGB(150, 30, 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLang);
        std::vector<TestRecord> v;
        for (const std::string& w : c.astrWords)
            v.push_back({12.5, clrInk, {0}, {w}});
        TableData data(1, v, {0});
        MakeUngrouped(&data, c.nLang, clrInk, [&](CCChart* p) {
            p->nFont = c.nFont;
        });
        Pump();
        host::Pixels px = ReadClient(List());
        std::vector<bool> abLine(px.cy, false), abInk(px.cy, false);
        int nLines = 0;
        for (int y = 0; y < px.cy; y++) {
            abLine[y] = px.At(px.cx / 4, y) == GetSysColor(COLOR_GRAYTEXT);
            nLines += abLine[y];
            for (int x = 0; x < px.cx; x++)
                abInk[y] = abInk[y] || px.At(x, y) == clrInk;
        }
        EXPECT_GE(nLines, 2);   // above the second and third rows (the first has the focus)
        for (int y = 0; y < px.cy; y++)
            if (abInk[y]) {
                EXPECT_FALSE(abLine[y]) << "text on the line at row " << y;
                EXPECT_FALSE(y > 0 && abLine[y - 1]) << "text under the line at row " << y - 1;
                EXPECT_FALSE(y + 1 < px.cy && abLine[y + 1]) << "text over the line at row " << y + 1;
            }
        host.chart.reset();
    }
}

// The ink of one colour inside a rectangle, cut to its bounds.
std::vector<std::string> InkIn(const host::Pixels& px, const CRect& rc, COLORREF clrInk)
{
    return InkRows(rc.Width(), rc.Height(),
                   [&](int x, int y) { return px.At(rc.left + x, rc.top + y) == clrInk; });
}

// Every cell of an English row, the value's figures with their point and noughts among them,
// shows exactly what its face draws of the cell's text in one run: no line across the
// figures (a struck-out face, a line at a wrong height) and no format code drawn as a glyph.
TEST_F(ChartListTest, EnglishCellsShowJustTheirFacesGlyphs)
{
    const COLORREF clrInk = RGB(150, 30, 60);
    const std::vector<double> adValues = {42, 30, 1000.5};
    std::vector<TestRecord> v;
    for (double d : adValues)
        v.push_back({d, clrInk, {305}, {}});
    TableData data(1, v);
    CCChart* pChart = MakeUngrouped(&data, 2, clrInk, [](CCChart* p) { p->nFont = 13; });
    Pump();
    host::Pixels px = ReadClient(List());
    ASSERT_EQ(2, List()->GetColumnCount());

    CCFontInfo fi;
    memset(&fi, 0, sizeof(fi));
    ASSERT_TRUE(g_pFontManager->GetFont(13, &fi, FALSE, 2) && fi.pFont);
    CClientDC dcScreen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&dcScreen);
    CBitmap bm;
    bm.CreateCompatibleBitmap(&dcScreen, 200, 40);
    CBitmap* pOldBmp = dc.SelectObject(&bm);
    CFont* pOldFont = dc.SelectObject(fi.pFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(clrInk);
    auto FacePicture = [&](const char* psz) {
        dc.FillSolidRect(0, 0, 200, 40, RGB(255, 255, 255));
        dc.TextOut(4, 4, psz, (int)strlen(psz));
        host::Pixels pxFace;
        EXPECT_TRUE(host::ReadDC(dc.GetSafeHdc(), &pxFace));
        return InkIn(pxFace, CRect(0, 0, 200, 40), clrInk);
    };
    for (int i = 0; i < (int)adValues.size(); i++) {
        char achValue[64];
        FormatChartValue(adValues[CCGroup::FindRecord(pChart->GetGroup()->GetTree(), i)->nRecord], achValue,
                         sizeof(achValue));
        SCOPED_TRACE(achValue);
        CRect rcRow = List()->GetRowRect(i);
        int nSplit = List()->GetColumnWidth(0);
        std::vector<std::string> astrValue = FacePicture(achValue);
        ASSERT_FALSE(astrValue.empty());
        EXPECT_EQ(FacePicture("305"), InkIn(px, CRect(0, rcRow.top, nSplit, rcRow.bottom), clrInk));
        EXPECT_EQ(astrValue, InkIn(px, CRect(nSplit, rcRow.top, px.cx, rcRow.bottom), clrInk));
    }
    dc.SelectObject(pOldFont);
    dc.SelectObject(pOldBmp);
    host.chart.reset();
}

TEST_F(ChartListTest, ItemsAreNumberedAcrossGroups)
{
    // Groups of 2 and 3 records: item 2 is the first record of the second group.
    auto data = Values({1, 2, 3, 4, 5}, {9, 8, 9, 8, 8});
    CCChart* pChart = host.Make(data.get(), 3, 2, 400, 200);
    CCBitSet setGroup(1), setSeries(1);
    setGroup.Set(0, TRUE);
    char achEmpty[] = "";
    pChart->BuildGroups(&setGroup, &setSeries, achEmpty, achEmpty);
    pChart->Refresh();
    CCGroupNode* pSecond = pChart->GetGroup()->GetTree()->pNext->pNext;
    std::string strRow = Rows()->GetRow(3);
    char achValue[16];
    sprintf(achValue, "%5.1f", data->records[CCGroup::GetFirstRecord(pSecond)->nRecord].dValue);
    EXPECT_EQ(achValue, strRow.substr(strRow.size() - 5));
    EXPECT_EQ(9, data->records[CCGroup::GetFirstRecord(pSecond)->nRecord].anAttribs[0]);
    EXPECT_EQ(5, Rows()->GetCount());
    // A row past the last is an assertion report and an empty row.
    host::ClearDebugRecords();
    EXPECT_STREQ("", Rows()->GetRow(5));
    EXPECT_EQ(1, host::CountDebugRecords(host::DebugKind::Assert));
}

TEST_F(ChartListTest, TheVerticalBarMovesTheCurrentRow)
{
    auto data = Attribs(2, 40);
    host.Make(data.get(), 3, 2, 400, 200);
    int nMin, nMax;
    host.pV->GetRange(&nMin, &nMax);
    EXPECT_EQ(39, nMax);
    host.pV->SetPos(12, TRUE, FALSE);
    LPARAM lBar = (LPARAM) static_cast<CCSuperScrollBar*>(host.pV.get());
    // Thumb position changes nothing; the other codes take the bar's position.
    EXPECT_EQ(0, host.chart->SendMessage(CCM_SCROLL, SB_THUMBPOSITION, lBar));
    EXPECT_EQ(0, List()->GetCurIndex());
    EXPECT_EQ(0, host.chart->SendMessage(CCM_SCROLL, SB_LINEDOWN, lBar));
    EXPECT_EQ(12, List()->GetCurIndex());
    // Another bar is not the list's.
    LPARAM lOther = (LPARAM) static_cast<CCSuperScrollBar*>(host.pH.get());
    EXPECT_EQ(-1, host.chart->SendMessage(CCM_SCROLL, SB_LINEDOWN, lOther));
    // The list's own focus event copies its row to the bar.
    List()->SelectItem(20, 1, 0);
    host.chart->SendMessage(CCM_LISTEVENT, 8, (LPARAM)List());
    EXPECT_EQ(20, host.pV->GetPos());
}

// Right to left a hint writes the figure with letters of its record label as it stands, in the
// Latin face, beside the label's own words shaped as before: shaped with them, "1e+300" lost
// its "e" or showed it as a Persian letter. Other figures keep the library's digits.
TEST_F(ChartListTest, RightToLeftHintsWriteFiguresWithLettersInTheLatinFace)
{
    auto data = Values(kFigures);
    const std::string strWord = "\x8E\xA9\x9C";   // beh, noon, dal in display order
    std::string strFormat = "%F " + strWord;
    CCChart* pChart = host.Make(data.get(), 1, 0, 400, 280);
    CCBitSet setNone(1);
    char achEmpty[] = "";
    pChart->BuildGroups(&setNone, &setNone, achEmpty, &strFormat[0]);
    pChart->Refresh();
    CCHintWnd* pHint = pChart->GetHintWnd();
    CWindowDC dc(NULL);
    CCSelectedFont font(&dc, LatinFace(pHint->nFont, 0));
    auto Shaped = [](const std::string& str) {
        char ach[260];
        CCGroup::ShapeDisplayText(str.c_str(), ach, sizeof(ach), 52, 1);
        return std::string(ach);
    };
    for (int i = 0; i < (int)kFigures.size(); i++) {
        CCRecordNode* pRec = CCGroup::FindRecord(pChart->GetGroup()->GetTree(), i);
        char achFigure[64];
        FormatChartValue(kFigures[pRec->nRecord], achFigure, sizeof(achFigure));
        SCOPED_TRACE(achFigure);
        host::StartTextLog();
        pHint->Show(100, 100, pRec->achText, CCRect(0, 0, 400, 280), 2);
        host::StopTextLog();
        CRect rc;
        pHint->GetClientRect(&rc);
        std::vector<host::TextRecord> texts = host::TextLog();
        if (!IsLatinFigure(achFigure)) {
            ASSERT_EQ(1u, texts.size());
            EXPECT_EQ(Shaped(std::string(achFigure) + " " + strWord), texts[0].text);
            EXPECT_NE("Zelk Arial", texts[0].face);
            continue;
        }
        // The figure on the left (display order), then the word, both inside the box.
        ASSERT_EQ(2u, texts.size());
        EXPECT_EQ(achFigure, texts[0].text);
        EXPECT_EQ("Zelk Arial", texts[0].face);
        EXPECT_EQ(Shaped(" " + strWord), texts[1].text);
        EXPECT_NE("Zelk Arial", texts[1].face);
        int nFigureEnd = texts[0].x + dc.GetTextExtent(achFigure, (int)strlen(achFigure)).cx;
        EXPECT_EQ(0, texts[0].x);
        EXPECT_EQ(nFigureEnd, texts[1].x);
        EXPECT_LT(texts[1].x, rc.right);
        EXPECT_GE(texts[0].y, 0);
        EXPECT_GE(texts[1].y, 0);
    }
}

TEST_F(ChartListTest, HintsStayInsideTheirArea)
{
    HostWindow parent(300, 200);
    CCHintWnd hint(0, RGB(255, 255, 255), RGB(0, 0, 0), 2, NULL);
    ASSERT_TRUE(hint.CreateHint(WS_CHILD | WS_TABSTOP, CCRect(0, 0, 0, 0), &parent, 4002));
    EXPECT_FALSE(hint.GetStyle() & WS_TABSTOP);
    CRect rcText = g_pFontManager->GetTextExtent("a hint", 0, 2);
    int w = rcText.Width(), h = rcText.Height();
    const CCRect rcArea(0, 0, 300, 200);
    struct Case {
        const char* pszWhere;
        int x, y;
        CRect want;
    };
    const Case kCases[] = {
        {"middle", 100, 100, CRect(100, 100 - h, 100 + w, 100)},
        {"right edge", 300 - 5 - w + 1, 100, CRect(300 - 5 - w + 1 - w, 100 - h, 300 - 5 - w + 1, 100)},
        {"just inside the right", 300 - 5 - w - 1, 100, CRect(300 - 5 - w - 1, 100 - h, 300 - 5 - 1, 100)},
        {"top", 100, 3, CRect(100, 5, 100 + w, 5 + h)},
        {"bottom", 100, 198, CRect(100, 198 - h, 100 + w, 198)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pszWhere);
        hint.Show(c.x, c.y, "a hint", rcArea, 5);
        CRect rc;
        hint.GetWindowRect(&rc);
        parent.ScreenToClient(&rc);
        EXPECT_EQ(c.want, rc);
    }
    EXPECT_FALSE(hint.Create(NULL, "x", WS_CHILD, CRect(0, 0, 1, 1), &parent, 1));
}

} // namespace
