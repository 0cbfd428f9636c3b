// Fuzzing entry points for the charts and the image encoders. A chart input is a few setting
// bytes, two format strings and then records (a double, a colour byte and attribute bytes):
// any values, NaN and infinities included, in any kind, language and direction. The image
// input is any file: decoded, then encoded in every writable format and decoded back, or saved
// over a file in one format with the disk full or the file read-only.
#include "fuzz_targets.h"

#include <windows.h>
#include <host.h>
#include <host_files.h>
#include <host_printers.h>

#include "ccchart.h"
#include "ccchsdat.h"
#include "ccfntman.h"
#include "raster.h"

#include <filesystem>
#include <memory>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fuzz {

namespace {

class FuzzData : public CCChartSuperData {
public:
    struct Record {
        double d;
        COLORREF clr;
        int an[3];
        std::string text;
    };
    std::vector<Record> records;
    CCBitSet textSet{3};
    double GetRecord(int n, DWORD* pdwColor, int* pnAttribs) override
    {
        const Record& r = records[(size_t)n];
        *pdwColor = r.clr;
        for (int i = 0; i < nAttribCount; i++)
            pnAttribs[i] = r.an[i];
        return r.d;
    }
    const char* GetAttribText(int n, int) override { return records[(size_t)n].text.c_str(); }
};

// The chart fonts, when the build made them.
void UseFonts()
{
#ifdef ZELK_FONT_DIR
    static bool bDone = false;
    if (!bDone) {
        bDone = true;
        std::string str = std::string("Z:") + ZELK_FONT_DIR;
        for (char& ch : str)
            if (ch == '/')
                ch = '\\';
        g_pFontManager = new CCFontManager(str.c_str(), str.c_str());
    }
#endif
}

struct FuzzChart {
    FuzzData data;
    CWnd parent;
    std::unique_ptr<CCChart> chart;
    std::string strTitle, strMiddle;
    int nLength = 0;

    explicit FuzzChart(Reader& r)
    {
        UseFonts();
        int nKind = r.Next() % 7, nLang = r.Next() % 2 ? 0 : 2, nFlags = r.Next();
        int nDepth = r.Next() % 101, nBarDepth = r.Next() % 101, nThickness = r.Next();
        int nBorder = r.Next() % 8, nGap = r.Next() % 32;
        int cx = 20 + r.Next() * 3, cy = 20 + r.Next() * 2;
        int nAttribs = 1 + r.Next() % 3, nGroupMask = r.Next(), nSeriesMask = r.Next();
        nLength = r.Next() % 8;
        std::string strGroup = r.Text(24), strRecord = r.Text(24);
        strTitle = r.Text(40);
        strMiddle = r.Text(40);
        data.nAttribCount = nAttribs;
        if (nFlags & 0x80) {
            data.textSet.Set(0, TRUE);
            data.pTextAttribs = &data.textSet;
        }
        while (r.n > 0 && data.records.size() < 5000) {
            FuzzData::Record rec;
            rec.d = r.Double();
            rec.clr = RGB(r.Next(), 40, 200);
            for (int& a : rec.an)
                a = r.Next() % 8 - 1;
            rec.text = std::string(1 + rec.an[0] % 3, (char)('a' + rec.an[1] + 1));
            data.records.push_back(rec);
        }
        data.nRecordCount = (int)data.records.size();

        parent.CreateEx(0, NULL, "", WS_POPUP | WS_VISIBLE, 0, 0, cx + 40, cy + 40, NULL, NULL);
        chart.reset(new CCChart(&data, nKind, nullptr, nullptr, 1, RGB(90, 90, 100), RGB(20, 20, 40),
                                RGB(252, 252, 248), nLang, 0));
        chart->bLogScale = (nFlags & 1) != 0;
        chart->bValueLabels = (nFlags & 2) != 0;
        chart->bGrid = (nFlags & 4) != 0;
        chart->bGroupLabels = (nFlags & 8) != 0;
        chart->nDirection = (nFlags >> 4) & 1;
        chart->bFixedGap = (nFlags & 0x20) != 0;
        chart->nDepthPercent = nDepth;
        chart->nBarDepthPercent = nBarDepth;
        chart->nBarThickness = nThickness;
        chart->nBorder = nBorder;
        chart->nGroupGap = nGap;
        chart->Create(0, CRect(0, 0, cx, cy), &parent, 300);
        CCBitSet setGroup(nAttribs), setSeries(nAttribs);
        for (int i = 0; i < nAttribs; i++) {
            setGroup.Set(i, (nGroupMask >> i) & 1);
            setSeries.Set(i, (nSeriesMask >> i) & 1);
        }
        chart->BuildGroups(&setGroup, &setSeries, &strGroup[0], &strRecord[0]);
        chart->Refresh();
    }
    ~FuzzChart()
    {
        chart.reset();
        parent.DestroyWindow();
    }
};

} // namespace

void ChartData(const uint8_t* pData, size_t nSize)
{
    Reader r{pData, nSize};
    FuzzChart f(r);
    if (!f.chart->m_hWnd)
        return;
    f.chart->UpdateWindow();
    char achHint[260];
    for (int i = 0; i < 4; i++)
        f.chart->HitTest(i * 37, i * 23, achHint);
    f.chart->SetSelectedItem(f.data.nRecordCount / 2);
    f.chart->GetFirstVisible();
    f.chart->SetChartKind((f.chart->GetChartKind() + 4) % 7);
    f.chart->UpdateWindow();
    host::ClearDebugRecords();
}

void ChartPrint(const uint8_t* pData, size_t nSize)
{
    Reader r{pData, nSize};
    FuzzChart f(r);
    static bool bPrinter = false;
    if (!bPrinter) {
        bPrinter = true;
        host::PrinterSetup p;
        p.name = "Fuzz Printer";
        p.nDpiX = p.nDpiY = 20;
        host::AddPrinter(p);
    }
    CDC* pDC = new CDC;
    if (pDC->CreateDC("WINSPOOL", "Fuzz Printer", NULL, NULL))
        f.chart->Print(pDC, f.nLength, CCRect(1000, 1000, 1000, 1000), &f.strTitle[0],
                       f.strMiddle.empty() ? nullptr : &f.strMiddle[0]);
    delete pDC;
    // The spooled pages go at once: a run prints many thousands.
    std::error_code ec;
    for (const host::PrintJob& job : host::PrintJobs())
        std::filesystem::remove_all(job.folder, ec);
    host::ClearPrintJobs();
    host::ClearDebugRecords();
    host::ClearMessageBoxRecords();
}

// Any file decoded, then written in every format that has a writer and read back.
void ImageEncoders(const uint8_t* pData, size_t nSize)
{
    std::vector<BYTE> buffer(pData, pData + nSize);
    CRaster image;
    if (buffer.empty() || !image.Decode(buffer.data(), DWORD(nSize), ImageTypeUnknown) ||
        (unsigned long long)image.GetWidth() * image.GetHeight() > 1 << 20) {
        host::ClearMessageBoxRecords();
        host::ClearDebugRecords();
        return;
    }
    for (DWORD type : {ImageTypeBmp, ImageTypeGif, ImageTypeJpg, ImageTypePng, ImageTypeIco, ImageTypeTif,
                       ImageTypeTga, ImageTypePcx, ImageTypeWbmp, ImageTypeJp2, ImageTypeJpc, ImageTypePnm}) {
        CRaster copy(image);
        BYTE* pOut = nullptr;
        long nOut = 0;
        if (copy.Encode(pOut, nOut, type) && pOut) {
            CRaster back;
            back.Decode(pOut, (DWORD)nOut, type);
        }
        free(pOut);
    }
    host::ClearMessageBoxRecords();
    host::ClearDebugRecords();
}

// A decoded picture saved over a file. The first byte chooses the format, the second what stands
// in the way: nothing, a full disk, a file marked read-only, or no file at all; the rest is the
// picture. A save that answers true left exactly what the encoder writes; one that fails says
// why and left the old file as it was; no file of the save's own is ever left beside it.
void ImageSave(const uint8_t* pData, size_t nSize)
{
    static const DWORD kTypes[] = {ImageTypeBmp, ImageTypeGif, ImageTypeJpg, ImageTypePng, ImageTypeIco,
                                   ImageTypeTif, ImageTypeTga, ImageTypePcx, ImageTypeWbmp, ImageTypeJp2,
                                   ImageTypeJpc, ImageTypePgx, ImageTypePnm, ImageTypeRas};
    enum { Nothing, DiskFull, ReadOnly, NoFile };
    Reader s{pData, nSize};
    const DWORD type = kTypes[s.Next() % (sizeof(kTypes) / sizeof(kTypes[0]))];
    const int nFault = s.Next() % 4;
    std::vector<BYTE> picture(s.p, s.p + s.n);
    CRaster image;
    if (picture.empty() || !image.Decode(picture.data(), DWORD(picture.size()), ImageTypeUnknown) ||
        (unsigned long long)image.GetWidth() * image.GetHeight() > 1 << 20) {
        ForgetReports();
        return;
    }
    // The same picture is encoded and saved: a copy does not keep every header field (the
    // resolution), and what the encoder writes depends on them.
    BYTE* pOut = nullptr;
    long nOut = 0;
    const bool bEncodes = image.Encode(pOut, nOut, type);
    const std::string strWritten = bEncodes ? std::string((const char*)pOut, size_t(nOut)) : std::string();
    free(pOut);

    const std::string strOld = "the old file", strHost = Root().Path() + "/c/saved.img";
    if (nFault != NoFile)
        PutFile("saved.img", (const uint8_t*)strOld.data(), strOld.size());
    if (nFault == ReadOnly)
        chmod(strHost.c_str(), 0444);
    host::SetDiskFull('C', nFault == DiskFull);
    const bool bSaved = image.Save("C:\\saved.img", type);
    const DWORD dwError = GetLastError();
    host::SetDiskFull('C', false);

    auto check = [](bool bHolds, const char* pszWhat) {
        if (!bHolds) {
            fprintf(stderr, "image_save: %s\n", pszWhat);
            abort();
        }
    };
    bool bThere = false;
    std::string strNow;
    if (FILE* f = fopen(strHost.c_str(), "rb")) {
        bThere = true;
        char ach[4096];
        for (size_t n; (n = fread(ach, 1, sizeof(ach), f)) > 0;)
            strNow.append(ach, n);
        fclose(f);
    }
    check(bSaved == (bEncodes && (nFault == Nothing || nFault == NoFile)), "a save fails exactly when it must");
    if (bSaved) {
        check(strNow == strWritten, "the file saved holds what the encoder writes");
    } else {
        check(nFault == NoFile ? !bThere : strNow == strOld, "a failed save leaves the old file");
        check(image.GetLastError()[0] != 0, "a failed save says why");
        check(!bEncodes || nFault != DiskFull || dwError == ERROR_DISK_FULL, "a full disk says so");
        check(!bEncodes || nFault != ReadOnly || dwError == ERROR_ACCESS_DENIED, "a read-only file is access denied");
    }
    check(access((strHost + "$").c_str(), F_OK) != 0, "no file of the save's own is left");
    chmod(strHost.c_str(), 0666);
    unlink(strHost.c_str());
    ForgetReports();
}

} // namespace fuzz
