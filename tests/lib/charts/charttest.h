// charttest.h - shared by the chart tests: a table of records as a chart data source, a host
// window with plain scroll bars for stand-alone charts, and pixel reads of windows and bitmaps.
#pragma once
#include "../controls/ctltest.h"
#include "ccchart.h"
#include "ccconvrt.h"
#include "ccchsdat.h"
#include "ccgroup.h"
#include "ccscrbar.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct TestRecord {
    double dValue;
    COLORREF clr;
    std::vector<int> anAttribs;
    std::vector<std::string> astrTexts;   // for the text attributes, by attribute number
};

// Records as a table. Text attributes are named by number; GetRecord counts its calls.
class TableData : public CCChartSuperData {
public:
    TableData(int nAttribs, std::vector<TestRecord> v, std::vector<int> anTextAttribs = {})
        : records(std::move(v)), textSet(nAttribs)
    {
        nAttribCount = nAttribs;
        nRecordCount = (int)records.size();
        for (int n : anTextAttribs)
            textSet.Set(n, TRUE);
        pTextAttribs = anTextAttribs.empty() ? nullptr : &textSet;
    }
    double GetRecord(int nRecord, DWORD* pdwColor, int* pnAttribs) override
    {
        nGetRecordCalls++;
        const TestRecord& r = records[nRecord];
        *pdwColor = r.clr;
        for (int i = 0; i < nAttribCount; i++)
            pnAttribs[i] = i < (int)r.anAttribs.size() ? r.anAttribs[i] : 0;
        return r.dValue;
    }
    const char* GetAttribText(int nRecord, int nAttrib) override
    {
        const TestRecord& r = records[nRecord];
        return nAttrib < (int)r.astrTexts.size() ? r.astrTexts[nAttrib].c_str() : "";
    }
    std::vector<TestRecord> records;
    CCBitSet textSet;
    int nGetRecordCalls = 0;
};

// Shares of many sizes for the pie's label tests: nRecords records in one group, or the typical
// nine in three groups.
inline std::vector<TestRecord> ShareRecords(int nRecords)
{
    std::vector<TestRecord> v;
    for (int i = 0; i < nRecords; i++)
        v.push_back({1.0 + (i * 37) % 97, 0, {nRecords == 9 ? i / 3 : 0}, {}});
    return v;
}

// Values only, one attribute each holding the record's group number.
inline std::unique_ptr<TableData> Values(std::vector<double> ad, std::vector<int> anGroups = {},
                                         std::vector<COLORREF> aclr = {})
{
    std::vector<TestRecord> v;
    for (size_t i = 0; i < ad.size(); i++)
        v.push_back({ad[i], i < aclr.size() ? aclr[i] : RGB(200, 0, 0),
                     {i < anGroups.size() ? anGroups[i] : 0}, {}});
    return std::unique_ptr<TableData>(new TableData(1, v));
}

// A Persian word as a chart takes its texts: in the library's text encoding (through code page
// 1256 and code 1), in display order.
inline std::string LibraryText(const WCHAR* psz)
{
    char ach1256[64], achLib[64];
    int n = WideCharToMultiByte(1256, 0, psz, -1, ach1256, sizeof(ach1256), NULL, NULL);
    EXPECT_GT(n, 0);
    g_Convert.Convert(ach1256, achLib, 1, 0, 0, 0, sizeof(achLib));
    std::string str(achLib);
    return std::string(str.rbegin(), str.rend());
}

// The texts of a group tree: "label:rec,rec|label:rec" with the records' numbers.
inline std::string TreeText(const CCGroupNode* pHead)
{
    std::string s;
    for (CCGroupNode* g = pHead ? pHead->pNext : nullptr; g; g = g->pNext) {
        if (!s.empty())
            s += "|";
        s += std::string(g->achLabel) + ":";
        bool bFirst = true;
        for (CCRecordNode* r = CCGroup::GetFirstRecord(g); r; r = r->pNext) {
            s += (bFirst ? "" : ",") + std::to_string(r->nRecord);
            bFirst = false;
        }
    }
    return s;
}

inline bool Reported(const std::string& strText)
{
    for (const host::DebugRecord& r : host::DebugRecords())
        if (r.text.find(strText) != std::string::npos)
            return true;
    return false;
}

// A chart's client pixel, read through a DC of the window.
inline COLORREF PixelAt(CWnd* pWnd, int x, int y)
{
    HDC hdc = ::GetDC(pWnd->m_hWnd);
    COLORREF clr = GetPixel(hdc, x, y);
    ::ReleaseDC(pWnd->m_hWnd, hdc);
    return clr;
}

inline COLORREF BitmapPixel(CBitmap* pBitmap, int x, int y)
{
    host::Pixels px;
    if (!pBitmap || !host::ReadBitmap((HBITMAP)pBitmap->m_hObject, &px))
        return CLR_INVALID;
    return px.At(x, y);
}

inline COLORREF Shade(COLORREF clr, float fLum)
{
    CCColor c(clr);
    return c.ChangeHls(0, fLum, 0);
}

// A window that notes the chart events and focus moves it is sent or posted.
class NotingWnd : public CWnd {
public:
    std::vector<std::pair<UINT, WPARAM>> notes;
    std::vector<LPARAM> senders;
    int Count(UINT nMsg, WPARAM wParam) const
    {
        int n = 0;
        for (auto& p : notes)
            n += p.first == nMsg && p.second == wParam;
        return n;
    }

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == CCM_CHARTEVENT || nMsg == WM_NEXTDLGCTL) {
            notes.push_back({nMsg, wParam});
            senders.push_back(lParam);
            return 0;
        }
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
};

// A window for stand-alone charts, with a horizontal and a vertical plain bar that tell the
// chart of their scroll actions.
class ChartHost {
public:
    explicit ChartHost(int cx = 420, int cy = 300) : cx(cx), cy(cy)
    {
        wnd.CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, cx + 40, cy + 40, NULL, NULL);
        MakeBars();
    }
    ~ChartHost()
    {
        chart.reset();
        pH.reset();
        pV.reset();
        wnd.DestroyWindow();
    }
    // A bar keeps its listeners for its life: every chart gets bars of its own.
    void MakeBars()
    {
        pH.reset(new CCScrollBar(0, 100, 10));
        pV.reset(new CCScrollBar(0, 100, 10));
        pH->Create(SBS_HORZ, CRect(0, cy + 2, cx, cy + 19), &wnd, 501);
        pV->Create(SBS_VERT, CRect(cx + 2, 0, cx + 19, cy), &wnd, 502);
    }
    // Makes and creates a chart of the kind at (0, 0, cx, cy); the plain bars report to it.
    CCChart* Make(CCChartSuperData* pData, int nKind, int nLang = 2, int cx = 400, int cy = 280,
                  std::function<void(CCChart*)> before = nullptr)
    {
        chart.reset();
        MakeBars();
        chart.reset(new CCChart(pData, nKind, pH.get(), pV.get(), 1, clrBlack, clrBlack,
                                RGB(255, 255, 255), nLang, 0));
        pH->AddInformWnd(chart.get());
        pV->AddInformWnd(chart.get());
        if (before)
            before(chart.get());
        chart->Create(0, CRect(0, 0, cx, cy), &wnd, 300);
        return chart.get();
    }
    int cx, cy;
    NotingWnd wnd;
    std::unique_ptr<CCScrollBar> pH, pV;
    std::unique_ptr<CCChart> chart;
};

class ChartTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestFonts();
        host::UseVirtualClock();
        host::ClearDebugRecords();
    }
    // No pumping here: a test's own data may be gone while its chart still waits to paint.
    void TearDown() override { ReleaseCapture(); }
};

inline std::ostream& operator<<(std::ostream& os, const CRect& rc)
{
    return os << "(" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << ")";
}

// The pairs of boxes that meet, or stand closer than nGap pixels side by side (two figures
// read as one) or nGapY above each other, and the first of them.
inline int MeetingBoxes(const std::vector<CRect>& boxes, int nGap, std::string* pFirst, int nGapY = 0)
{
    int n = 0;
    for (size_t i = 0; i < boxes.size(); i++)
        for (size_t j = i + 1; j < boxes.size(); j++) {
            CRect a = boxes[i];
            const CRect& b = boxes[j];
            a.InflateRect(nGap, nGapY);
            if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom &&
                n++ == 0)
                *pFirst = (testing::Message() << boxes[i] << " and " << b).GetString();
        }
    return n;
}
