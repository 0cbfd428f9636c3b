// Regions made from pictures and text on memory surfaces, and the row queries.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <host.h>
#include <string.h>
#include <vector>
#include "ccrgn.h"
#include "picture.h"

namespace {

const COLORREF kKey = RGB(255, 255, 255);

BOOL CreateTextFont(CFont& font)
{
    LOGFONT lf;
    memset(&lf, 0, sizeof(lf));
    lf.lfHeight = 20;
    strcpy(lf.lfFaceName, "DejaVu Sans");
    return font.CreateFontIndirect(&lf);
}
const COLORREF kTolerance = 0x101010;

} // namespace

TEST(Region, TwoThousandAndOneRunsHoldExactlyTheNonKeyPixels)
{
    // 100 one-pixel runs on each of 20 rows and one more: one flush at the 2000th rectangle,
    // and a last one of a single rectangle.
    const int nWidth = 200, nHeight = 22;
    Picture pic(nWidth, nHeight, kKey);
    std::vector<bool> inside(nWidth * nHeight, false);
    int nRuns = 0;
    for (int y = 0; y < nHeight && nRuns < 2001; y++)
        for (int x = 0; x < nWidth && nRuns < 2001; x += 2) {
            pic.Set(x, y, RGB(x, y, 7));
            inside[y * nWidth + x] = true;
            nRuns++;
        }
    ASSERT_EQ(2001, nRuns);
    CCRgn rgn;
    ASSERT_TRUE(rgn.CreateFromBitmap(pic.Handle(), kKey, kTolerance));
    int nWrong = 0;
    for (int y = -1; y <= nHeight; y++)
        for (int x = -1; x <= nWidth; x++) {
            bool bIn = x >= 0 && y >= 0 && x < nWidth && y < nHeight && inside[y * nWidth + x];
            if (!!rgn.PtInRegion(x, y) != bIn)
                nWrong++;
        }
    EXPECT_EQ(0, nWrong);
    CRect rcBox;
    EXPECT_EQ(COMPLEXREGION, rgn.GetRgnBox(&rcBox));
    EXPECT_EQ(CRect(0, 0, 199, 21), rcBox);
}

TEST(Region, KeyRangeAndAllKeyPicture)
{
    // Key 250 with tolerance 0x10: 250-255 on each channel is key.
    Picture pic(8, 1, RGB(250, 250, 250));
    pic.Set(1, 0, RGB(255, 255, 255));
    pic.Set(2, 0, RGB(249, 250, 250));
    pic.Set(3, 0, RGB(250, 249, 255));
    pic.Set(4, 0, RGB(253, 251, 252));
    pic.Set(5, 0, RGB(250, 250, 0));
    CCRgn rgn;
    ASSERT_TRUE(rgn.CreateFromBitmap(pic.Handle(), RGB(250, 250, 250), kTolerance));
    const bool kInside[8] = { false, false, true, true, false, true, false, false };
    for (int x = 0; x < 8; x++)
        EXPECT_EQ(kInside[x], !!rgn.PtInRegion(x, 0)) << x;

    Picture all(30, 30, RGB(255, 255, 250));
    CCRgn empty;
    ASSERT_TRUE(empty.CreateFromBitmap(all.Handle(), RGB(255, 255, 240), kTolerance));
    CRect rcBox;
    EXPECT_EQ(NULLREGION, empty.GetRgnBox(&rcBox));

    // A failed build keeps the region there was.
    EXPECT_FALSE(rgn.CreateFromBitmap(NULL, kKey, kTolerance));
    EXPECT_TRUE(rgn.PtInRegion(2, 0));
    EXPECT_FALSE(rgn.CreateFromBitmapFile("C:\\no such file.bmp", kKey, kTolerance));
    EXPECT_TRUE(rgn.PtInRegion(2, 0));
    EXPECT_FALSE(rgn.CreateFromBitmapResource(999, kKey, kTolerance));
    EXPECT_TRUE(rgn.PtInRegion(2, 0));
}

TEST(Region, RowSpanAndRuns)
{
    Picture pic(12, 4, kKey);
    for (int x : { 2, 3, 4, 7, 8, 9 })
        pic.Set(x, 1, RGB(0, 0, 0));
    pic.Set(5, 3, RGB(0, 0, 0));
    CCRgn rgn;
    ASSERT_TRUE(rgn.CreateFromBitmap(pic.Handle(), kKey, kTolerance));

    int nFirst = 0, nLast = 0;
    EXPECT_EQ(7, rgn.GetRowSpan(1, &nFirst, &nLast));
    EXPECT_EQ(2, nFirst);
    EXPECT_EQ(9, nLast);
    int anRuns[4] = { 0, 0, 0, 0 };
    EXPECT_EQ(2, rgn.GetRowRuns(1, 0, 10, anRuns, 4));
    EXPECT_EQ(3, anRuns[0]);
    EXPECT_EQ(3, anRuns[1]);
    EXPECT_EQ(2, rgn.GetRunCount());
    EXPECT_EQ(2, rgn.GetRowRuns(1, 3, 9, anRuns, 4));
    EXPECT_EQ(2, anRuns[0]);

    // Runs beyond the caller's array are counted but not stored.
    int anOne[2] = { 0, -7 };
    EXPECT_EQ(2, rgn.GetRowRuns(1, 0, 10, anOne, 1));
    EXPECT_EQ(3, anOne[0]);
    EXPECT_EQ(-7, anOne[1]);

    // An empty row: first past the box's right, last before its left (box 2 to 10).
    EXPECT_EQ(10, rgn.GetRowSpan(2, &nFirst, &nLast));
    EXPECT_EQ(11, nFirst);
    EXPECT_EQ(1, nLast);

    rgn.SetRowOffset(2);
    EXPECT_EQ(0, rgn.GetRowSpan(1, &nFirst, &nLast));   // row 3
    EXPECT_EQ(5, nFirst);
    EXPECT_EQ(5, nLast);

    CCRgn none;
    EXPECT_EQ(402, none.GetRowSpan(0, &nFirst, &nLast));
    EXPECT_EQ(401, nFirst);
    EXPECT_EQ(-1, nLast);
}

TEST(Region, FromTextLiesInsideTheTextsRectangle)
{
    CFont font;
    ASSERT_TRUE(CreateTextFont(font));

    // With DT_CALCRECT the rectangle is first sized to the text, then the text is drawn.
    RECT rc = { 0, 0, 0, 0 };
    CCRgn rgn;
    ASSERT_TRUE(rgn.CreateFromText("Zelk 42", &rc, DT_SINGLELINE | DT_CALCRECT, &font, NULL));
    EXPECT_GT(rc.right, 20);
    EXPECT_GT(rc.bottom, 10);
    CRect rcBox;
    EXPECT_EQ(COMPLEXREGION, rgn.GetRgnBox(&rcBox));
    EXPECT_GE(rcBox.left, rc.left);
    EXPECT_GE(rcBox.top, rc.top);
    EXPECT_LE(rcBox.right, rc.right);
    EXPECT_LE(rcBox.bottom, rc.bottom);

    // A blank text gives an empty region; no rectangle is a programming error.
    RECT rcBlank = { 0, 0, 30, 20 };
    CCRgn blank;
    ASSERT_TRUE(blank.CreateFromText(" ", &rcBlank, DT_SINGLELINE, &font, NULL));
    EXPECT_EQ(NULLREGION, blank.GetRgnBox(&rcBox));
    host::ClearDebugRecords();
    EXPECT_FALSE(blank.CreateFromText("x", NULL, 0, NULL, NULL));
    EXPECT_EQ(1, host::CountDebugRecords(host::DebugKind::Assert));
    EXPECT_EQ(NULLREGION, blank.GetRgnBox(&rcBox));   // kept
}

namespace {

// A 4 x 2 picture, 24 bits, bottom-up rows padded to 12 bytes: the top row white, black, white,
// white; the bottom row all white. With the file header in front for a file.
std::vector<BYTE> SkinBitmap(bool bFile)
{
    size_t nHeader = bFile ? 14 : 0;
    std::vector<BYTE> bytes(nHeader + 40 + 24, 0);
    auto Put32 = [&](size_t at, DWORD v) { memcpy(&bytes[at], &v, 4); };
    if (bFile) {
        bytes[0] = 'B';
        bytes[1] = 'M';
        Put32(2, (DWORD)bytes.size());
        Put32(10, 54);
    }
    BYTE* pInfo = &bytes[nHeader];
    DWORD adwInfo[3] = { 40, 4, 2 };
    memcpy(pInfo, adwInfo, sizeof(adwInfo));
    pInfo[12] = 1;
    pInfo[14] = 24;
    memset(pInfo + 40, 0xFF, 24);
    memset(pInfo + 40 + 12 + 3, 0, 3);
    return bytes;
}

} // namespace

TEST(Region, FromABitmapFileAndResources)
{
    host::TemporaryRoot root;
    std::vector<BYTE> file = SkinBitmap(true);
    HANDLE h = CreateFile("C:\\skin.bmp", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD dwWritten = 0;
    WriteFile(h, file.data(), (DWORD)file.size(), &dwWritten, NULL);
    CloseHandle(h);

    CCRgn rgn;
    ASSERT_TRUE(rgn.CreateFromBitmapFile("C:\\skin.bmp", kKey, kTolerance));
    CRect rcBox;
    EXPECT_EQ(SIMPLEREGION, rgn.GetRgnBox(&rcBox));
    EXPECT_EQ(CRect(1, 0, 2, 1), rcBox);

    static const std::vector<BYTE> s_resource = SkinBitmap(false);
    host::RegisterResource(RT_BITMAP, MAKEINTRESOURCE(101), s_resource.data(), (DWORD)s_resource.size());
    host::RegisterResource(RT_BITMAP, "SKIN", s_resource.data(), (DWORD)s_resource.size());
    CCRgn byId, byName;
    ASSERT_TRUE(byId.CreateFromBitmapResource(101, kKey, kTolerance));
    EXPECT_EQ(SIMPLEREGION, byId.GetRgnBox(&rcBox));
    EXPECT_EQ(CRect(1, 0, 2, 1), rcBox);
    ASSERT_TRUE(byName.CreateFromBitmapResource("skin", kKey, kTolerance));
    EXPECT_TRUE(byName.PtInRegion(1, 0));
    EXPECT_FALSE(byName.CreateFromBitmapResource("missing", kKey, kTolerance));
    EXPECT_TRUE(byName.PtInRegion(1, 0));

    host::RegisterString(201, "Zelk");
    CFont font;
    ASSERT_TRUE(CreateTextFont(font));
    RECT rc = { 0, 0, 0, 0 };
    CCRgn text;
    ASSERT_TRUE(text.CreateFromString(201, &rc, DT_SINGLELINE | DT_CALCRECT, &font, NULL));
    EXPECT_EQ(COMPLEXREGION, text.GetRgnBox(&rcBox));
    host::ClearResources();
}
