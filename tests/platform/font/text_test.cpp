// Conformance of the font and text calls: what Windows does, checked through a memory DC.
#include "canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The tests call the GDI text functions on in-memory canvases and check the results in two ways:
// by arithmetic on the metrics, or by drawing the same text by a simpler route on a second canvas
// and comparing pixels. TextCanvas supplies a selected font and fixed colours, and white stands
// for pixels not drawn on. Expected positions are computed from measured widths and heights, so
// the measuring tests support the drawing ones. Fonts and clip regions belong to the test that
// makes them, and a font is taken out of its DC before it is deleted.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);

// The caller owns the font returned. A positive height asks for a cell height, a negative one for
// a character height, and 0 for the default size.
HFONT MakeFont(const char* pszFace, LONG lHeight, BYTE byCharSet = DEFAULT_CHARSET, LONG lWeight = 0)
{
    LOGFONTA lf = {};
    lf.lfHeight = lHeight;
    lf.lfWeight = lWeight;
    lf.lfCharSet = byCharSet;
    // Copies at most 31 characters. The zeroed structure supplies the terminator for a longer
    // name.
    strncpy(lf.lfFaceName, pszFace, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// A canvas with a font selected, black text, transparent background.
struct TextCanvas : Canvas {
    TextCanvas(const char* pszFace, LONG lHeight, int cx = 200, int cy = 60) : Canvas(cx, cy)
    {
        hFont = MakeFont(pszFace, lHeight);
        hOldFont = SelectObject(Dc(), hFont);
        SetTextColor(Dc(), kBlack);
        // Red shows up only when a test fills the background, and then it can be told from both
        // the black ink and the white canvas.
        SetBkColor(Dc(), kRed);
        SetBkMode(Dc(), TRANSPARENT);
    }
    // Runs before the Canvas destructor, so the DC is still there to take the old font back. A
    // font must not be deleted while it is selected.
    ~TextCanvas()
    {
        SelectObject(Dc(), hOldFont);
        DeleteObject(hFont);
    }

    // Owned here. A test that selects another font puts this one back before deleting its own.
    HFONT hFont;
    HGDIOBJ hOldFont;
};

// Compares each pixel (x, y) of a with (x + dx, y + dy) of b, and counts a position outside b as
// white. With dx = 3, for example, a's (0, 0) is held against b's (3, 0). The loops run over a's
// size, so canvases of equal size and no offset are compared in full.
bool SamePixels(const Canvas& a, const Canvas& b, int dx = 0, int dy = 0)
{
    for (int y = 0; y < a.Height(); y++)
        for (int x = 0; x < a.Width(); x++) {
            int x2 = x + dx, y2 = y + dy;
            COLORREF cb = (x2 >= 0 && y2 >= 0 && x2 < b.Width() && y2 < b.Height()) ? b.At(x2, y2) : kWhite;
            if (a.At(x, y) != cb)
                return false;
        }
    return true;
}

} // namespace

TEST(TextMetrics, WidthsExtentsAndPenAdvanceAgree)
{
    for (const char* pszFace : {"MS Sans Serif", "Arial"}) {
        SCOPED_TRACE(pszFace);
        TextCanvas c(pszFace, 13);
        const char szText[] = "Width of a line, 0123!";
        const int n = int(strlen(szText));
        int anWidth[256];
        // Fills one width for each of the 256 byte codes, so the table can be indexed directly by
        // character.
        ASSERT_TRUE(GetCharWidthA(c.Dc(), 0, 255, anWidth));
        int nSum = 0;
        // The cast to BYTE keeps a code above 127 from becoming a negative index where char is
        // signed.
        for (int i = 0; i < n; i++)
            nSum += anWidth[BYTE(szText[i])];
        SIZE sz;
        ASSERT_TRUE(GetTextExtentPoint32A(c.Dc(), szText, n, &sz));
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetricsA(c.Dc(), &tm));
        EXPECT_EQ(nSum, sz.cx) << "extent = sum of GetCharWidth";
        EXPECT_EQ(tm.tmHeight, sz.cy);
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);

        // TA_UPDATECP moves the current position by exactly the extent.
        SetTextAlign(c.Dc(), TA_UPDATECP);
        // With TA_UPDATECP the text starts at the current position and the 0, 0 passed to TextOut
        // is ignored. That is why the end is expected at 5 + nSum, with y still 5.
        MoveToEx(c.Dc(), 5, 5, nullptr);
        TextOutA(c.Dc(), 0, 0, szText, n);
        POINT pt;
        GetCurrentPositionEx(c.Dc(), &pt);
        EXPECT_EQ(5 + nSum, pt.x);
        EXPECT_EQ(5, pt.y);
        SetTextAlign(c.Dc(), TA_TOP | TA_LEFT);

        // GetTextExtentExPoint: partial extents and the count that fits.
        int nFit = 0, anDx[64];
        // The limit is exactly the width of "Wi", so a text that just reaches the limit still fits
        // and the count is 2. The partial extents are filled in for the whole text and not just
        // for the part that fits, so the last one equals the full sum.
        ASSERT_TRUE(GetTextExtentExPointA(c.Dc(), szText, n, anWidth['W'] + anWidth['i'], &nFit, anDx, &sz));
        EXPECT_EQ(2, nFit);
        EXPECT_EQ(nSum, anDx[n - 1]);
    }
}

TEST(TextMetrics, FaceObjectAndStockFonts)
{
    TextCanvas c("arial", -20);
    char szFace[LF_FACESIZE];
    // The characters copied before the NUL; without a buffer, the size it needs.
    const struct {
        // The buffer size passed, which includes room for the NUL. The result does not count it: 3
        // bytes hold "ar" and give 2.
        int cb;
        int nResult;
        const char* pszCopied;
    } faces[] = {{LF_FACESIZE, 5, "arial"}, {6, 5, "arial"}, {3, 2, "ar"}, {2, 1, "a"}, {1, 0, ""}, {0, 0, "x"}};
    for (const auto& f : faces) {
        // Put back before each call, so that the row with size 0 can show that the buffer was not
        // touched.
        strcpy(szFace, "x");
        EXPECT_EQ(f.nResult, GetTextFaceA(c.Dc(), f.cb, szFace)) << f.cb;
        EXPECT_STREQ(f.pszCopied, szFace) << f.cb;
    }
    EXPECT_EQ(6, GetTextFaceA(c.Dc(), 0, nullptr));
    GetTextFaceA(c.Dc(), sizeof szFace, szFace);
    EXPECT_STREQ("arial", szFace) << "a substituted face answers to the name asked for";

    LOGFONTA lf = {};
    EXPECT_EQ(int(sizeof(LOGFONTA)), GetObjectA(c.hFont, sizeof lf, &lf));
    EXPECT_EQ(-20, lf.lfHeight);
    EXPECT_STREQ("arial", lf.lfFaceName);

    // A font made again from its own LOGFONT measures the same.
    HFONT hAgain = CreateFontIndirectA(&lf);
    TEXTMETRICA tm1, tm2;
    GetTextMetricsA(c.Dc(), &tm1);
    SelectObject(c.Dc(), hAgain);
    GetTextMetricsA(c.Dc(), &tm2);
    EXPECT_EQ(0, memcmp(&tm1, &tm2, sizeof tm1));
    // Takes hAgain out of the DC so that it can be deleted, and leaves the canvas's own font in
    // place for its destructor.
    SelectObject(c.Dc(), c.hFont);
    DeleteObject(hAgain);

    HGDIOBJ hGui = GetStockObject(DEFAULT_GUI_FONT);
    ASSERT_NE(nullptr, hGui);
    ASSERT_EQ(int(sizeof(LOGFONTA)), GetObjectA(hGui, sizeof lf, &lf));
    EXPECT_STREQ("MS Shell Dlg", lf.lfFaceName);
    EXPECT_EQ(-11, lf.lfHeight);

    // The stock bitmap fonts ask for 12 pixels and get their 13-pixel sizes.
    for (int nStock : {ANSI_VAR_FONT, ANSI_FIXED_FONT}) {
        HGDIOBJ hStock = GetStockObject(nStock);
        ASSERT_EQ(int(sizeof(LOGFONTA)), GetObjectA(hStock, sizeof lf, &lf));
        EXPECT_EQ(12, lf.lfHeight) << nStock;
        HGDIOBJ hOld = SelectObject(c.Dc(), hStock);
        TEXTMETRICA tm;
        GetTextMetricsA(c.Dc(), &tm);
        EXPECT_EQ(13, tm.tmHeight) << nStock;
        // Stock fonts are only deselected. They belong to the system and are not deleted here.
        SelectObject(c.Dc(), hOld);
    }

    // A face name of 32 characters keeps 31 and the null.
    memset(lf.lfFaceName, 'A', sizeof lf.lfFaceName);
    // lf still describes the last stock font read. Only its name has been overwritten, with 32
    // letters and no terminator.
    HFONT hLong = CreateFontIndirectA(&lf);
    ASSERT_NE(nullptr, hLong);
    LOGFONTA lfLong;
    // Filled with 'x' so that the terminator after the 31 letters has to come from GetObject and
    // not from memory that happened to be zero.
    memset(&lfLong, 'x', sizeof lfLong);
    GetObjectA(hLong, sizeof lfLong, &lfLong);
    EXPECT_EQ(std::string(LF_FACESIZE - 1, 'A'), lfLong.lfFaceName);
    DeleteObject(hLong);

    // A new DC starts with the system font.
    HDC hdc = CreateCompatibleDC(nullptr);
    EXPECT_GT(GetTextFaceA(hdc, sizeof szFace, szFace), 0);
    EXPECT_STREQ("System", szFace);
    DeleteDC(hdc);
}

TEST(TextMetrics, SyntheticBoldOutlineIsOnePixelWider)
{
    // Wingdings has no bold file: FW_BOLD makes it bold.
    TEXTMETRICA tm[2];
    // Row 0 holds the normal widths and row 1 the bold ones.
    int anWidth[2][256];
    for (int i = 0; i < 2; i++) {
        // Used for its DC. The font measured is the one made on the next line, which asks for the
        // symbol character set and the weight under test.
        TextCanvas c("Wingdings", 0);
        HFONT hFont = MakeFont("Wingdings", 0, SYMBOL_CHARSET, i ? FW_BOLD : FW_NORMAL);
        SelectObject(c.Dc(), hFont);
        ASSERT_TRUE(GetTextMetricsA(c.Dc(), &tm[i]));
        ASSERT_TRUE(GetCharWidth32A(c.Dc(), 0, 255, anWidth[i]));
        SelectObject(c.Dc(), c.hFont);
        DeleteObject(hFont);
    }
    // The checks below are about outline fonts, so the test stops here if the face found is not
    // TrueType.
    ASSERT_TRUE(tm[0].tmPitchAndFamily & TMPF_TRUETYPE);
    EXPECT_EQ(FW_BOLD, tm[1].tmWeight);
    EXPECT_EQ(tm[0].tmHeight, tm[1].tmHeight);
    EXPECT_EQ(tm[0].tmAscent, tm[1].tmAscent);
    // The extra pixel goes into the average, the maximum and the single widths, while height,
    // ascent and overhang stay as they were.
    EXPECT_EQ(tm[0].tmAveCharWidth + 1, tm[1].tmAveCharWidth);
    EXPECT_EQ(tm[0].tmMaxCharWidth + 1, tm[1].tmMaxCharWidth);
    EXPECT_EQ(tm[0].tmOverhang, tm[1].tmOverhang);
    // Starts at the first code after the control characters. Codes that have no width in the
    // normal font are passed over, as the extra pixel is expected only where there is a width to
    // add it to.
    for (int b = 0x20; b < 256; b++)
        if (anWidth[0][b])
            EXPECT_EQ(anWidth[0][b] + 1, anWidth[1][b]) << "code " << b;
}

TEST(TextMetrics, NoCharactersMeasureNothing)
{
    TextCanvas c("MS Sans Serif", 13);
    // A text with characters and an empty one must give the same answer, since it is the count of
    // 0 that decides.
    for (const char* psz : {"o", ""}) {
        SIZE sz;
        // Filled with a pattern before each call, so that the zeros checked afterwards must have
        // been written by the call.
        memset(&sz, 0xcc, sizeof sz);
        EXPECT_TRUE(GetTextExtentPointA(c.Dc(), psz, 0, &sz));
        EXPECT_EQ(0, sz.cx);
        EXPECT_EQ(0, sz.cy);
        memset(&sz, 0xcc, sizeof sz);
        EXPECT_TRUE(GetTextExtentPoint32A(c.Dc(), psz, 0, &sz));
        EXPECT_EQ(0, sz.cx);
        EXPECT_EQ(0, sz.cy);
        int nFit = -1;
        memset(&sz, 0xcc, sizeof sz);
        // No array for the partial extents is passed. The fit count must still be set, to 0 from
        // its starting -1.
        EXPECT_TRUE(GetTextExtentExPointA(c.Dc(), psz, 0, 100, &nFit, nullptr, &sz));
        EXPECT_EQ(0, nFit);
        EXPECT_EQ(0, sz.cx);
        EXPECT_EQ(0, sz.cy);
    }
    SIZE sz;
    EXPECT_TRUE(GetTextExtentPointA(c.Dc(), "o", 1, &sz));
    EXPECT_EQ(13, sz.cy) << "one character measures the font's height";
}

TEST(TextMetrics, BadArgumentsFailAsOnWindows)
{
    TEXTMETRICA tm;
    // Room for the codes 0 to 3, which is what the valid-looking range on the null DC would need.
    int an[4];
    SIZE sz;
    EXPECT_FALSE(GetTextMetricsA(nullptr, &tm));
    EXPECT_FALSE(GetCharWidthA(nullptr, 0, 3, an));
    EXPECT_FALSE(TextOutA(nullptr, 0, 0, "a", 1));
    EXPECT_FALSE(GetTextExtentPoint32A(nullptr, "a", 1, &sz));
    EXPECT_EQ(nullptr, CreateFontIndirectA(nullptr));
    EXPECT_EQ(0, AddFontResourceA("C:\\no such folder\\none.fon"));
    EXPECT_FALSE(RemoveFontResourceA("C:\\no such folder\\none.fon"));
    TextCanvas c("MS Sans Serif", 13);
    EXPECT_FALSE(GetCharWidthA(c.Dc(), 5, 4, an)) << "last before first";
    // 256 is one past the last byte code. The call has to refuse the range before it writes, as an
    // holds just four widths.
    EXPECT_FALSE(GetCharWidthA(c.Dc(), 0, 256, an)) << "codes are bytes";
    // -1 is no limit; a width below it is refused and what would be written is left alone.
    int nFit = -215;
    // nFit starts with an arbitrary value, and finding it unchanged shows that the refused call
    // did not write to it. The same variable then receives 3 from the call with -1, because the
    // whole of "One" fits when there is no limit.
    EXPECT_FALSE(GetTextExtentExPointA(c.Dc(), "One", 3, -2, &nFit, nullptr, &sz));
    EXPECT_EQ(-215, nFit);
    EXPECT_TRUE(GetTextExtentExPointA(c.Dc(), "One", 3, -1, &nFit, nullptr, &sz));
    EXPECT_EQ(3, nFit);

    // Sets a different error first, so that ERROR_INVALID_HANDLE must come from the SelectObject
    // call.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(nullptr, SelectObject(nullptr, c.hFont)) << "no DC";
    EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
}

TEST(TextOutput, AlignmentPlacesTheCell)
{
    TextCanvas ref("MS Sans Serif", 13);
    const TEXTMETRICA tm = ref.Metrics();
    const SIZE sz = ref.Extent("Hg");
    // The reference uses the default alignment, where the point given is the top left corner of
    // the cell.
    TextOutA(ref.Dc(), 40, 10, "Hg", 2);
    // Each case moves the point to where its alignment wants it, so that the cell lands at (40,
    // 10) again. TA_BOTTOM, for example, needs y = 10 + 13 = 23 for a 13-pixel cell. Half of an
    // odd width is rounded down when centring. TA_RTLREADING must not change where this Latin text
    // goes.
    struct Case { UINT uAlign; int x; int y; } cases[] = {
        {TA_BASELINE | TA_LEFT, 40, 10 + int(tm.tmAscent)},
        {TA_BOTTOM | TA_LEFT, 40, 10 + int(tm.tmHeight)},
        {TA_TOP | TA_RIGHT, 40 + int(sz.cx), 10},
        {TA_TOP | TA_CENTER, 40 + int(sz.cx) / 2, 10},
        {TA_BASELINE | TA_RIGHT | TA_RTLREADING, 40 + int(sz.cx), 10 + int(tm.tmAscent)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "align " << k.uAlign);
        TextCanvas c("MS Sans Serif", 13);
        SetTextAlign(c.Dc(), k.uAlign);
        TextOutA(c.Dc(), k.x, k.y, "Hg", 2);
        EXPECT_TRUE(SamePixels(ref, c));
    }
}

TEST(TextOutput, OpaqueFillsCellsAndRectangles)
{
    TextCanvas c("MS Sans Serif", 13);
    const TEXTMETRICA tm = c.Metrics();
    const SIZE sz = c.Extent("ab");
    // From here the background is painted too, so the area that is not white is the whole cell
    // area and not just the ink.
    SetBkMode(c.Dc(), OPAQUE);
    TextOutA(c.Dc(), 10, 5, "ab", 2);
    RECT rc = c.BoundsOfNot(kWhite);
    EXPECT_EQ(10, rc.left);
    EXPECT_EQ(5, rc.top);
    EXPECT_EQ(10 + sz.cx, rc.right) << "the cells, right edge exclusive";
    EXPECT_EQ(5 + tm.tmHeight, rc.bottom);
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++)
            ASSERT_TRUE(c.At(x, y) == kRed || c.At(x, y) == kBlack) << x << "," << y;

    // ETO_OPAQUE with no text fills the rectangle, right and bottom exclusive.
    c.Fill(kWhite);
    RECT rcFill = {3, 4, 13, 9};
    // The text position plays no part when there is no text. The rectangle alone decides what is
    // filled, in the background colour.
    ExtTextOutA(c.Dc(), 0, 0, ETO_OPAQUE, &rcFill, "", 0, nullptr);
    RECT got = c.BoundsOfNot(kWhite);
    EXPECT_TRUE(got.left == 3 && got.top == 4 && got.right == 13 && got.bottom == 9)
        << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    EXPECT_EQ(kRed, c.At(3, 4));
}

TEST(TextOutput, ClippedTextStaysInItsRectangle)
{
    TextCanvas c("MS Sans Serif", 13);
    // The cells start at (10, 2) and are 13 pixels high, so they cover rows 2 to 14. The rectangle
    // keeps columns 12 to 19 and rows 6 to 11, and so cuts into the text from the left, above and
    // below.
    RECT rcClip = {12, 6, 20, 12};
    ExtTextOutA(c.Dc(), 10, 2, ETO_CLIPPED, &rcClip, "WWWW", 4, nullptr);
    RECT got = c.BoundsOfNot(kWhite);
    EXPECT_GE(got.left, rcClip.left);
    EXPECT_GE(got.top, rcClip.top);
    EXPECT_LE(got.right, rcClip.right);
    EXPECT_LE(got.bottom, rcClip.bottom);
    EXPECT_LT(got.left, got.right) << "something inside is drawn";
}

TEST(TextOutput, DxSpacingMovesEachGlyph)
{
    TextCanvas ref("MS Sans Serif", 13);
    TextOutA(ref.Dc(), 10, 0, "l", 1);
    TextOutA(ref.Dc(), 40, 0, "l", 1);
    TextCanvas c("MS Sans Serif", 13);
    // The first step puts the second "l" at 10 + 30 = 40. The last step comes after the final
    // glyph and changes no pixel here.
    const INT anDx[] = {30, 5};
    ExtTextOutA(c.Dc(), 10, 0, 0, nullptr, "ll", 2, anDx);
    EXPECT_TRUE(SamePixels(ref, c));
}

// Copies of one glyph a pixel apart (a justified line's stretch drawn one glyph a pixel) are
// painted as their union: every copy must land where a call of its own puts it, clipped or not.
TEST(TextOutput, GlyphCopiesAPixelApartMatchOneCallEach)
{
    // Runs of a narrow glyph, of a glyph with a gap inside it and of a wide one, and a pair with
    // no repeats as a contrast.
    const char* apszTexts[] = {"W------l", "\"\"\"\"\"\"", "lW", "WWWWWWWWWWWW-"};
    for (const char* psz : apszTexts)
        for (int nStep : {-1, 1})
            for (int nClip = 0; nClip < 3; nClip++) {
                SCOPED_TRACE(std::string(psz) + " step " + std::to_string(nStep) + " clip "
                             + std::to_string(nClip));
                // Starting at 60 leaves room on the left for steps of -1: twelve W's go from 60
                // down to 49.
                const int n = int(strlen(psz)), x0 = 60, y = 2;
                std::vector<INT> anDx(size_t(n), 0);
                std::vector<int> anX(size_t(n), x0);
                // Equal neighbours are one pixel apart and different ones 14. For "W------l" with
                // step 1, W is at 60, the dashes are at 74 to 79 and "l" is at 93. anX keeps these
                // absolute positions for the reference, and the last step stays 0.
                for (int i = 0; i + 1 < n; i++) {
                    anDx[size_t(i)] = psz[i + 1] == psz[i] ? nStep : 14;
                    anX[size_t(i) + 1] = anX[size_t(i)] + anDx[size_t(i)];
                }
                // 1: a clip rectangle crossing the copies; 2: a clip region of two bands that
                // meet inside them.
                RECT rcClip = {x0 - 4, 4, x0 + 3, 11};
                // Without ETO_CLIPPED the rectangle passed to the calls below has no effect, so it
                // can be passed in all three cases.
                UINT uOptions = nClip == 1 ? ETO_CLIPPED : 0;
                TextCanvas ref("MS Sans Serif", 13), c("MS Sans Serif", 13);
                for (TextCanvas* p : {&ref, &c})
                    if (nClip == 2) {
                        // The upper band covers columns 0 to 61 in rows 0 to 7 and the lower one
                        // columns 55 to 199 from row 8 down. The glyph cells cover rows 2 to 14,
                        // so the clip edge changes partway down them.
                        HRGN hRgn = CreateRectRgn(0, 0, x0 + 2, 8);
                        HRGN hLow = CreateRectRgn(x0 - 5, 8, 200, 60);
                        CombineRgn(hRgn, hRgn, hLow, RGN_OR);
                        SelectClipRgn(p->Dc(), hRgn);
                        // SelectClipRgn takes a copy of the region, so both handles can be deleted
                        // before anything is drawn.
                        DeleteObject(hRgn);
                        DeleteObject(hLow);
                    }
                // The reference draws one character per call at its computed position, under the
                // same clipping as the single call it is compared with.
                for (int i = 0; i < n; i++)
                    ExtTextOutA(ref.Dc(), anX[size_t(i)], y, uOptions, &rcClip, psz + i, 1, nullptr);
                ExtTextOutA(c.Dc(), x0, y, uOptions, &rcClip, psz, UINT(n), anDx.data());
                EXPECT_TRUE(SamePixels(ref, c));
                // Two blank canvases would also be equal, so the comparison counts only if there
                // is ink.
                EXPECT_NE(c.BoundsOfNot(kWhite).right, 0) << "something is drawn";
            }
}

namespace {

// "MS Sans Serif" of 13 pixels with its own underline or else its strike-out, selected into a
// canvas drawing transparently while it lives.
struct LinedFont {
    // Exactly one of the two lines is switched on, so a full black row can be put down to that
    // line. The text colour is left as the DC has it.
    LinedFont(Canvas& canvas, bool bUnderline) : c(canvas)
    {
        LOGFONTA lf = {};
        lf.lfHeight = 13;
        lf.lfUnderline = bUnderline;
        lf.lfStrikeOut = !bUnderline;
        strcpy(lf.lfFaceName, "MS Sans Serif");
        h = CreateFontIndirectA(&lf);
        hOld = SelectObject(c.Dc(), h);
        SetBkMode(c.Dc(), TRANSPARENT);
    }
    ~LinedFont()
    {
        SelectObject(c.Dc(), hOld);
        DeleteObject(h);
    }
    // Held by reference, so the canvas must outlive this object. The tests declare the canvas
    // first, which makes it the last to be destroyed.
    Canvas& c;
    HFONT   h;
    HGDIOBJ hOld;
};

} // namespace

// Steps given with the text, other than the font's advances, set the width that alignment, the
// current position, the opaque background and the font's own lines use.
TEST(TextOutput, GivenStepsSetTheWidthOfWhatSpansTheText)
{
    const char szText[] = "Hg i";
    const INT anDx[] = {9, 7, 12, 5};
    // The sum of the steps, 9 + 7 + 12 + 5. It is written out by hand and has to be changed along
    // with anDx.
    const int nSum = 33;
    auto Draw = [&](Canvas& c, int x, int y) { ExtTextOutA(c.Dc(), x, y, 0, nullptr, szText, 4, anDx); };
    for (UINT uAlign : {UINT(TA_RIGHT), UINT(TA_CENTER)}) {
        SCOPED_TRACE(testing::Message() << "align " << uAlign);
        TextCanvas ref("MS Sans Serif", 13), c("MS Sans Serif", 13);
        // The reference is left-aligned at the start worked out by hand: 80 - 33 = 47 for right
        // alignment and 80 - 16 = 64 for centring.
        Draw(ref, 80 - (uAlign == TA_RIGHT ? nSum : nSum / 2), 10);
        SetTextAlign(c.Dc(), uAlign);
        Draw(c, 80, 10);
        EXPECT_TRUE(SamePixels(ref, c));
    }
    {
        TextCanvas c("MS Sans Serif", 13);
        SetTextAlign(c.Dc(), TA_UPDATECP);
        MoveToEx(c.Dc(), 5, 5, nullptr);
        // The 0, 0 is ignored under TA_UPDATECP. Drawing starts at (5, 5) and ends at x = 38.
        Draw(c, 0, 0);
        POINT pt;
        GetCurrentPositionEx(c.Dc(), &pt);
        EXPECT_EQ(5 + nSum, pt.x) << "the current position moves by the steps";
    }
    {
        TextCanvas c("MS Sans Serif", 13);
        SetBkMode(c.Dc(), OPAQUE);
        Draw(c, 10, 5);
        RECT rc = c.BoundsOfNot(kWhite);
        EXPECT_EQ(10, rc.left);
        EXPECT_EQ(10 + nSum, rc.right) << "the background covers the steps";
    }
    for (bool bUnderline : {true, false}) {
        Canvas c(100, 40);
        LinedFont font(c, bUnderline);
        Draw(c, 10, 5);
        int nFullRows = 0;
        for (int y = 0; y < 40; y++) {
            // A row counts if columns 10 to 42 are black and columns 9 and 43 are white, so a line
            // that is too short or too long is not counted. A count of 1 also means that the line
            // is one pixel thick.
            bool bFull = c.At(9, y) == kWhite && c.At(10 + nSum, y) == kWhite;
            for (int x = 10; x < 10 + nSum; x++)
                bFull = bFull && c.At(x, y) == kBlack;
            nFullRows += bFull;
        }
        EXPECT_EQ(1, nFullRows) << (bUnderline ? "underline" : "strike-out") << " spans the steps";
    }
}

TEST(TextOutput, UnderlineAndStrikeOutSpanTheText)
{
    for (bool bUnderline : {true, false}) {
        Canvas c(100, 40);
        LinedFont font(c, bUnderline);
        // The two spaces leave a gap in the glyphs, so no row of letter ink can be mistaken for
        // the line.
        const SIZE sz = c.Extent("a  b");
        TextOutA(c.Dc(), 5, 5, "a  b", 4);
        int nFullRows = 0;
        for (int y = 0; y < 40; y++) {
            bool bFull = true;
            for (int x = 5; x < 5 + sz.cx; x++)
                bFull = bFull && c.At(x, y) == kBlack;
            nFullRows += bFull;
        }
        EXPECT_EQ(1, nFullRows) << (bUnderline ? "underline" : "strike-out") << " is one full row";
    }
}

TEST(TextOutput, TrueTypeThroughASubstituteIsTwoColoursInsideItsExtent)
{
    Canvas c(300, 80);
    HFONT h = MakeFont("Arial", -36, EASTEUROPE_CHARSET);
    HGDIOBJ hOld = SelectObject(c.Dc(), h);
    SetTextColor(c.Dc(), RGB(0, 0, 255));
    SetBkMode(c.Dc(), TRANSPARENT);
    // A hex escape runs on for as long as hex digits follow. The second one ends before "g", which
    // is not a hex digit, so the text has four characters.
    const char szText[] = "H\xF5\xFBg";   // o and u with double acute in code page 1250
    SIZE sz;
    GetTextExtentPoint32A(c.Dc(), szText, 4, &sz);
    TextOutA(c.Dc(), 10, 10, szText, 4);
    std::set<COLORREF> colours = c.Colours();
    EXPECT_EQ(2u, colours.size()) << "no antialiasing: background and text colour only";
    EXPECT_TRUE(colours.count(RGB(0, 0, 255)));
    RECT got = c.BoundsOfNot(kWhite);
    EXPECT_LT(got.left, got.right);
    // The ink has to stay in the box that starts at the drawing point and has the measured extent
    // as its size.
    EXPECT_GE(got.left, 10);
    EXPECT_GE(got.top, 10);
    EXPECT_LE(got.right, 10 + sz.cx);
    EXPECT_LE(got.bottom, 10 + sz.cy);
    SelectObject(c.Dc(), hOld);
    DeleteObject(h);
}

TEST(TextDrawing, CalcRectMeasuresLinesWithoutDrawing)
{
    TextCanvas c("MS Sans Serif", 13);
    const TEXTMETRICA tm = c.Metrics();
    const SIZE szLong = c.Extent("longest");
    RECT rc = {5, 7, 5, 7};
    // The text splits into "ab", "longest", "cd" and "x". The rectangle starts with no width and
    // no height, so the size checked below comes from the measuring: the widest line and four line
    // heights.
    int nHeight = DrawTextA(c.Dc(), "ab\r\nlongest\ncd\rx", -1, &rc, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(4 * tm.tmHeight, nHeight) << "CR LF, LF and CR each end a line";
    EXPECT_EQ(5, rc.left);
    EXPECT_EQ(7, rc.top);
    EXPECT_EQ(5 + szLong.cx, rc.right);
    EXPECT_EQ(7 + 4 * tm.tmHeight, rc.bottom);
    EXPECT_EQ(0u, c.BoundsOfNot(kWhite).right) << "nothing drawn";

    RECT rcOne = {0, 0, 0, 0};
    // With DT_SINGLELINE the CR LF does not start a new line, so the height is that of one line.
    DrawTextA(c.Dc(), "ab\r\ncd", -1, &rcOne, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(tm.tmHeight, rcOne.bottom);

    // Word breaking at the rectangle's width.
    const SIZE szTwo = c.Extent("aaa bbb");
    // The rectangle is exactly as wide as "aaa bbb". Both words stay on the first line, "ccc ddd"
    // goes to the second, and the space at the break adds nothing to the width.
    RECT rcWrap = {0, 0, szTwo.cx, 0};
    DrawTextA(c.Dc(), "aaa bbb ccc ddd", -1, &rcWrap, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(2 * tm.tmHeight, rcWrap.bottom);
    EXPECT_EQ(szTwo.cx, rcWrap.right);

    // Prefixes: "&&" is one '&', "&F" is F (underlined when drawn).
    const SIZE szPlain = c.Extent("File & Exit");
    RECT rcPrefix = {0, 0, 0, 0};
    DrawTextA(c.Dc(), "&File && Exit", -1, &rcPrefix, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(szPlain.cx, rcPrefix.right);
    RECT rcNoPrefix = {0, 0, 0, 0};
    const SIZE szRaw = c.Extent("&File && Exit");
    // With DT_NOPREFIX each '&' is an ordinary character, so the width is that of the raw text.
    DrawTextA(c.Dc(), "&File && Exit", -1, &rcNoPrefix, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(szRaw.cx, rcNoPrefix.right);
}

TEST(TextDrawing, EmptyTextIsOneLineAndACountOfZeroNothing)
{
    // "" or NULL with a count of -1 is one empty line: one line high, nothing wide; several lines
    // of it give an empty rectangle. A count of 0 measures nothing and leaves the rectangle.
    TextCanvas c("MS Sans Serif", 13);
    const int h = c.Metrics().tmHeight;
    struct EmptyCase { const char* pszText; int nCount; UINT uFormat; int nReturn; RECT rcAfter; };
    // Each case starts from the rectangle 10, 10, 100, 100. An empty text returns one line height
    // even where the measured rectangle has none. With DT_SINGLELINE, or with a line break in the
    // text, the bottom moves to 10 + h as well. Without DT_CALCRECT the rectangle stays as it was.
    const EmptyCase kCases[] = {
        {"", -1, DT_CALCRECT, h, {10, 10, 10, 10}},
        {nullptr, -1, DT_CALCRECT, h, {10, 10, 10, 10}},
        {"", -1, DT_CALCRECT | DT_WORDBREAK, h, {10, 10, 10, 10}},
        {"", -1, DT_CALCRECT | DT_SINGLELINE, h, {10, 10, 10, 10 + h}},
        {"", -1, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER, h, {10, 10, 10, 10 + h}},
        {"", -1, DT_CALCRECT | DT_SINGLELINE | DT_BOTTOM, h, {10, 10, 10, 10 + h}},
        {"\r\n", -1, DT_CALCRECT, h, {10, 10, 10, 10 + h}},
        {"abc", 0, DT_CALCRECT, 0, {10, 10, 100, 100}},
        {"abc", 0, DT_CALCRECT | DT_SINGLELINE, 0, {10, 10, 100, 100}},
        {nullptr, 0, DT_CALCRECT, 0, {10, 10, 100, 100}},
        {"", -1, 0, h, {10, 10, 100, 100}},
        {nullptr, -1, 0, h, {10, 10, 100, 100}},
        {"", -1, DT_SINGLELINE | DT_VCENTER, h, {10, 10, 100, 100}},
        {"", -1, DT_SINGLELINE | DT_BOTTOM, h, {10, 10, 100, 100}},
        {"abc", 0, 0, 0, {10, 10, 100, 100}},
        {nullptr, 10, 0, 0, {10, 10, 100, 100}},
    };
    for (const EmptyCase& k : kCases) {
        SCOPED_TRACE(testing::Message() << (k.pszText ? "text" : "NULL") << ", count " << k.nCount << ", format "
                                        << k.uFormat);
        // Made afresh for each case, because DT_CALCRECT writes its result into it.
        RECT rc = {10, 10, 100, 100};
        EXPECT_EQ(k.nReturn, DrawTextA(c.Dc(), k.pszText, k.nCount, &rc, k.uFormat));
        EXPECT_EQ(k.rcAfter.left, rc.left);
        EXPECT_EQ(k.rcAfter.top, rc.top);
        EXPECT_EQ(k.rcAfter.right, rc.right);
        EXPECT_EQ(k.rcAfter.bottom, rc.bottom);
    }
    EXPECT_EQ(0u, c.BoundsOfNot(kWhite).right) << "nothing drawn";
}

TEST(TextDrawing, ExtendedParametersAndEditControlBreaks)
{
    TextCanvas c("MS Sans Serif", 13);
    const int h = c.Metrics().tmHeight;

    // Parameters of another size fail the call: nothing measured, nothing written back.
    char szEmpty[] = "";
    char szText[] = "abc";
    for (char* pszText : {szEmpty, static_cast<char*>(nullptr), szText}) {
        DRAWTEXTPARAMS dtp = {};
        dtp.cbSize = UINT(-1);
        // An arbitrary value that must still be there after the refused call.
        dtp.uiLengthDrawn = 1337;
        RECT rc = {10, 10, 100, 100};
        EXPECT_EQ(0, DrawTextExA(c.Dc(), pszText, -1, &rc, DT_CALCRECT, &dtp));
        EXPECT_EQ(1337u, dtp.uiLengthDrawn);
        EXPECT_EQ(100, rc.right);
        EXPECT_EQ(100, rc.bottom);
    }

    // DT_TABSTOP's count (here 2, the byte above the flags) holds over the parameters' tab length.
    char szTab[] = "a\tb";
    RECT rcFormat = {0, 0, 0, 0};
    DrawTextA(c.Dc(), szTab, -1, &rcFormat, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | 0x200);
    DRAWTEXTPARAMS dtp = {};
    dtp.cbSize = sizeof(dtp);
    // Differs from the 2 in the format, so equal widths show that the format's count was used.
    dtp.iTabLength = 8;
    RECT rcBoth = {0, 0, 0, 0};
    DrawTextExA(c.Dc(), szTab, -1, &rcBoth, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | 0x200, &dtp);
    EXPECT_EQ(rcFormat.right, rcBoth.right);
    RECT rcEight = {0, 0, 0, 0};
    DrawTextA(c.Dc(), szTab, -1, &rcEight, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    // DT_CALCRECT is 0x400 and lies in the same byte as the tab count. A call that did not measure
    // would leave the right edge at 0 and fail here.
    EXPECT_GE(rcFormat.right, c.Extent("ab").cx) << "DT_CALCRECT holds";
    EXPECT_LT(rcFormat.right, rcEight.right) << "the shorter tab";

    // A word wider than the rectangle: whole on its line, or cut after what fits in an edit
    // control (at least one character a line).
    RECT rcWord = {0, 0, 1, 1};
    // In a rectangle one pixel wide the only break is at the space, which gives the two lines
    // "abcd" and "efg".
    EXPECT_EQ(2 * h, DrawTextA(c.Dc(), "abcd efg", -1, &rcWord, DT_CALCRECT | DT_WORDBREAK));
    RECT rcEdit = {0, 0, 1, 1};
    // Each of the seven letters gets a line of its own, and the space does not add an eighth.
    EXPECT_EQ(7 * h, DrawTextA(c.Dc(), "abcd efg", -1, &rcEdit, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL));
    const SIZE szAb = c.Extent("ab");
    RECT rcTwo = {0, 0, szAb.cx, 1};
    EXPECT_EQ(3 * h, DrawTextA(c.Dc(), "ababa", -1, &rcTwo, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL))
        << "ab, ab, a";

    // Drawn, an edit control leaves out a partly visible last line, and so does its height.
    const char* pszLines = "one\ntwo\nthree";
    struct ShownCase { int cy; UINT uExtra; int nReturn; };
    // With h = 13 the heights 19, 26 and 6 show one, two and one lines in an edit control, so 13,
    // 26 and 13 are returned. Without the flag all three lines count, 39, although the rectangle
    // is only 19 high.
    const ShownCase kShown[] = {
        {h + h / 2, DT_EDITCONTROL, h},
        {2 * h, DT_EDITCONTROL, 2 * h},
        {h / 2, DT_EDITCONTROL, h},    // the first line is shown all the same
        {h + h / 2, 0, 3 * h},
    };
    for (const ShownCase& k : kShown) {
        SCOPED_TRACE(testing::Message() << "height " << k.cy << ", format " << k.uExtra);
        RECT rc = {0, 0, 200, k.cy};
        EXPECT_EQ(k.nReturn, DrawTextA(c.Dc(), pszLines, -1, &rc, k.uExtra));
    }

    // A single line measured centred or at the bottom answers where its bottom would be drawn,
    // and the rectangle's bottom moves there (a 16-pixel line centred in rectangles from 0 to -2,
    // 2 and 6 ends at 7, 9 and 11; the offset is rounded towards 0).
    struct SingleCase { RECT rc; UINT uAlign; int nReturn; int nBottom; };
    // The return value is measured from the top of the rectangle, while nBottom is a coordinate.
    // With h = 13, the rectangle from 20 to 100 gives an offset of (80 - 13) / 2 = 33, a return of
    // 46 and a bottom of 66. Where the line would end exactly at the top, the return is 1 and not
    // 0, since 0 means failure.
    const SingleCase kSingle[] = {
        {{0, 0, 0, 100}, DT_VCENTER, (100 + h) / 2, (100 + h) / 2},
        {{0, 20, 0, 100}, DT_VCENTER, (80 - h) / 2 + h, 20 + (80 - h) / 2 + h},
        {{0, 0, 0, -2}, DT_VCENTER, h - (h + 2) / 2, h - (h + 2) / 2},
        {{0, 0, 0, 6}, DT_VCENTER, h - (h - 6) / 2, h - (h - 6) / 2},
        {{0, 10, 0, 8}, DT_VCENTER, h - (h + 2) / 2, 10 + h - (h + 2) / 2},
        {{0, 0, 0, 100}, DT_BOTTOM, 100, 100},
        {{0, 0, 0, 6}, DT_BOTTOM, 6, 6},
        {{0, 0, 0, 100}, DT_TOP, h, h},
        {{0, 0, 0, 6}, DT_TOP, h, h},
        {{0, h, 0, 0}, DT_VCENTER, 1, h},   // the bottom at the top: 1
        {{0, 0, 0, 0}, DT_BOTTOM, 1, 0},
    };
    for (const SingleCase& k : kSingle) {
        SCOPED_TRACE(testing::Message() << "top " << k.rc.top << ", bottom " << k.rc.bottom << ", align "
                                        << k.uAlign);
        // The call changes the bottom, so it works on a copy and the table keeps the starting
        // values.
        RECT rc = k.rc;
        EXPECT_EQ(k.nReturn, DrawTextA(c.Dc(), "abc", -1, &rc, DT_CALCRECT | DT_SINGLELINE | k.uAlign));
        EXPECT_EQ(k.rc.top, rc.top);
        EXPECT_EQ(k.nBottom, rc.bottom);
    }
}

TEST(TextDrawing, AlignsLinesInTheRectangle)
{
    // Used only for measuring. Drawing happens on fresh canvases in each case.
    const TextCanvas m("MS Sans Serif", 13);
    const TEXTMETRICA tm = m.Metrics();
    const SIZE sz = m.Extent("Text");
    // Positions worked out for the rectangle 10, 5, 150, 55, which is 140 wide and 50 high. A
    // 13-pixel line centred vertically starts at 5 + (50 - 13) / 2 = 23, and at the bottom it
    // starts at 55 - 13 = 42.
    struct Case { UINT uFormat; int x; int y; } cases[] = {
        {DT_LEFT | DT_TOP, 10, 5},
        {DT_RIGHT, 150 - int(sz.cx), 5},
        {DT_CENTER, 10 + (140 - int(sz.cx)) / 2, 5},
        {DT_SINGLELINE | DT_VCENTER, 10, 5 + (50 - int(tm.tmHeight)) / 2},
        {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 150 - int(sz.cx), 55 - int(tm.tmHeight)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "format " << k.uFormat);
        TextCanvas ref("MS Sans Serif", 13);
        TextOutA(ref.Dc(), k.x, k.y, "Text", 4);
        TextCanvas c("MS Sans Serif", 13);
        RECT rc = {10, 5, 150, 55};
        DrawTextA(c.Dc(), "Text", 4, &rc, k.uFormat);
        EXPECT_TRUE(SamePixels(ref, c));
    }
}

TEST(TextDrawing, EndEllipsisAndTabs)
{
    TextCanvas c("MS Sans Serif", 13);
    const SIZE szDots = c.Extent("...");
    // Room for the dots and a little text, far less than the whole line needs. The ink must then
    // end inside the rectangle but less than one "..." from its right edge.
    RECT rc = {0, 0, 3 * szDots.cx, 20};
    DrawTextA(c.Dc(), "A long line that does not fit", -1, &rc, DT_SINGLELINE | DT_END_ELLIPSIS);
    RECT got = c.BoundsOfNot(kWhite);
    EXPECT_LE(got.right, rc.right);
    // The last pixels drawn are the three dots: columns of black separated by white.
    EXPECT_GT(got.right, rc.right - szDots.cx);

    const TEXTMETRICA tm = c.Metrics();
    RECT rcTab = {0, 0, 0, 0};
    DrawTextA(c.Dc(), "a\tb", -1, &rcTab, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    int anW[256];
    GetCharWidthA(c.Dc(), 0, 255, anW);
    // "a" is narrower than the first tab stop, so "b" starts exactly at that stop and adds only
    // its own width.
    EXPECT_EQ(8 * tm.tmAveCharWidth + anW['b'], rcTab.right) << "default tab stops every 8 average widths";
}

TEST(TextDrawing, PrefixUnderlinesItsCharacter)
{
    TextCanvas c("MS Sans Serif", 13);
    const TEXTMETRICA tm = c.Metrics();
    RECT rc = {0, 0, 100, 20};
    DrawTextA(c.Dc(), "a&bc", -1, &rc, DT_SINGLELINE);
    int anW[256];
    GetCharWidthA(c.Dc(), 0, 255, anW);
    // The ascent covers rows 0 to tmAscent - 1, so this is the second row below the baseline.
    int y = tm.tmAscent + 1;
    for (int x = anW['a']; x < anW['a'] + anW['b']; x++)
        EXPECT_EQ(kBlack, c.At(x, y)) << "underline under b at x " << x;
    // Looks at the last column of c's cell, to see that the line ends with b.
    EXPECT_EQ(kWhite, c.At(anW['a'] + anW['b'] + anW['c'] - 1, y)) << "c is not underlined";
}

TEST(TextDrawing, MonochromeBitmapsGetTheSamePixels)
{
    const char szText[] = "Mono &text\r\nline two";
    TextCanvas ref("Arial", -13, 120, 40);
    // Opaque white on the reference matches the monochrome canvas, where the background can only
    // be one of two colours.
    SetBkMode(ref.Dc(), OPAQUE);
    SetBkColor(ref.Dc(), kWhite);
    RECT rc = {2, 3, 118, 38};
    DrawTextA(ref.Dc(), szText, -1, &rc, DT_LEFT);

    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP hbm = CreateBitmap(120, 40, 1, 1, nullptr);
    HGDIOBJ hOldBitmap = SelectObject(hdc, hbm);
    // A bitmap created without bits has undefined contents, so it is cleared before drawing.
    PatBlt(hdc, 0, 0, 120, 40, WHITENESS);
    HFONT hFont = MakeFont("Arial", -13);
    HGDIOBJ hOldFont = SelectObject(hdc, hFont);
    SetTextColor(hdc, kBlack);
    SetBkColor(hdc, kWhite);
    // The same rectangle serves both calls, because DrawText does not change it without
    // DT_CALCRECT.
    DrawTextA(hdc, szText, -1, &rc, DT_LEFT);
    int nBad = 0, nInk = 0;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 120; x++) {
            nInk += ref.At(x, y) == kBlack;
            // Counts every differing pixel but reports just the first three, so that a shifted
            // line does not flood the output.
            if (GetPixel(hdc, x, y) != ref.At(x, y) && nBad++ < 3)
                ADD_FAILURE() << "pixel " << x << "," << y;
        }
    // Makes sure that the two images agree on real text and are not both blank.
    EXPECT_GT(nInk, 50);
    // The font and the bitmap are taken out of the DC before they are deleted, and the DC goes
    // last.
    SelectObject(hdc, hOldFont);
    DeleteObject(hFont);
    SelectObject(hdc, hOldBitmap);
    DeleteObject(hbm);
    DeleteDC(hdc);
}
