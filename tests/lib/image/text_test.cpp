// Text written into images: one line in one colour, and text boxes with their background, rounded
// corners, alignment and see-through boxes; the record's defaults and the corrections written
// back into it.
#include <gtest/gtest.h>
#include "imagefixtures.h"
#include <set>
#include <utility>

namespace text_test {

namespace {

// Pixels in (column, row counted from the top), the way the text calls place them.
using Pixels = std::set<std::pair<long, long>>;

// Ground and ink differ in red, green and blue, so a pixel that takes the ink shows up in Changed.
const RGBQUAD kGround = Rgb(10, 200, 90);
// The fourth byte, 77, is the alpha looked for when RenderText is asked to write alpha. It differs
// from the 200 that the alpha channel is filled with beforehand.
const RGBQUAD kInk = Rgb(250, 20, 40, 77);

// The rows need no flipping here, since the whole image gets one colour.
void Fill(CRaster& image, RGBQUAD colour)
{
    for (long y = 0; y < (long)image.GetHeight(); y++)
        for (long x = 0; x < (long)image.GetWidth(); x++)
            image.SetPixelColor(x, y, colour);
}

// A 24-bit image whose pixel at (x, y from the top) is (x * 3, y * 5, 77): every pixel differs.
void FillCoordinates(CRaster& image)
{
    // SetPixelColor counts rows from the bottom, so a row y from the top is written at h - 1 - y.
    long h = (long)image.GetHeight();
    // The casts wrap beyond x = 85 and y = 51, but 3 and 5 are odd, so columns and rows below 256
    // still get values of their own: x = 86 gives 258, stored as 2. Blue stays 77, which neither
    // the ink nor the default box and text colours have, so drawn pixels cannot be mistaken for
    // background.
    for (long y = 0; y < h; y++)
        for (long x = 0; x < (long)image.GetWidth(); x++)
            image.SetPixelColor(x, h - 1 - y, Rgb((BYTE)(x * 3), (BYTE)(y * 5), 77));
}

// Row 0 is the top row here. In an image 80 rows high, At(image, x, 0) reads row 79 of the image's
// own count.
RGBQUAD At(const CRaster& image, long x, long top)
{
    return image.GetPixelColor(x, (long)image.GetHeight() - 1 - top, false);
}

// Pixels of the image that differ from the other image.
Pixels Changed(const CRaster& before, const CRaster& after)
{
    // Both images must have the same size, because the loops run over the second one and read the
    // same places in the first. The tests copy the image before drawing to get such a pair.
    Pixels out;
    for (long y = 0; y < (long)after.GetHeight(); y++)
        for (long x = 0; x < (long)after.GetWidth(); x++)
            if (!SameRgb(At(before, x, y), At(after, x, y)))
                out.insert({x, y});
    return out;
}

// Pixels of the image that have the colour.
Pixels WithColour(const CRaster& image, RGBQUAD colour)
{
    // The match is exact, with no tolerance. Comparing this set with Changed therefore also proves
    // that no blended edge pixels were drawn.
    Pixels out;
    for (long y = 0; y < (long)image.GetHeight(); y++)
        for (long x = 0; x < (long)image.GetWidth(); x++)
            if (SameRgb(At(image, x, y), colour))
                out.insert({x, y});
    return out;
}

// Moves the pixels right by dx and down by dy and drops those outside width by height, just as an
// image edge cuts a text drawn partly outside it.
Pixels Shifted(const Pixels& p, long dx, long dy, long width, long height)
{
    Pixels out;
    for (auto& q : p) {
        long x = q.first + dx, y = q.second + dy;
        if (x >= 0 && y >= 0 && x < width && y < height)
            out.insert({x, y});
    }
    return out;
}

// Right and bottom lie one past the last pixel, as usual for a RECT: a single pixel at (4, 7)
// gives {4, 7, 5, 8}. An empty set leaves left greater than right.
RECT Bounds(const Pixels& p)
{
    RECT r = {1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (auto& q : p) {
        r.left = std::min<LONG>(r.left, q.first);
        r.top = std::min<LONG>(r.top, q.second);
        r.right = std::max<LONG>(r.right, q.first + 1);
        r.bottom = std::max<LONG>(r.bottom, q.second + 1);
    }
    return r;
}

// The metrics and the DrawText extent of a text in a font, as a DC on the screen gives them.
struct Measured
{
    TEXTMETRICA tm;
    RECT extent;
};

// The format has to hold the flags that affect layout. DT_CALCRECT is added here, so DrawTextA
// draws nothing and just sizes the rectangle.
Measured Measure(const LOGFONTA& font, const char* text, UINT format = 0)
{
    Measured m;
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HFONT f = CreateFontIndirectA(&font);
    HGDIOBJ old = SelectObject(dc, f);
    GetTextMetricsA(dc, &m.tm);
    // Starting from an empty rectangle at the origin makes right the text's width and bottom its
    // height.
    m.extent = RECT{0, 0, 0, 0};
    DrawTextA(dc, text, -1, &m.extent, format | DT_CALCRECT);
    // The old font goes back first, because a font must not be deleted while it is selected into a
    // DC.
    SelectObject(dc, old);
    DeleteObject(f);
    DeleteDC(dc);
    ReleaseDC(NULL, screen);
    return m;
}

// A negative size asks for the character height, a positive one for the cell height including
// internal leading. The other fields stay zero.
LOGFONTA Font(const char* face, long size, long weight = 400, BYTE italic = 0)
{
    LOGFONTA f;
    memset(&f, 0, sizeof(f));
    strcpy(f.lfFaceName, face);
    f.lfHeight = size;
    f.lfWeight = weight;
    f.lfItalic = italic;
    return f;
}

// A box style over the record's defaults, box and text in one colour so that the box's shape
// is what changes.
CRasterTextStyle Style(const char* text, int alignment, BYTE corner, BYTE opaque = 1)
{
    // InitTextStyle has to run before the fields are set, because it clears the whole record. The
    // colours stay at their defaults here; a test that wants box and text alike sets textColor
    // itself.
    CRasterTextStyle s;
    CRaster::InitTextStyle(&s);
    strcpy(s.text, text);
    s.alignment = alignment;
    s.cornerPercent = corner;
    s.opaque = opaque;
    return s;
}

} // namespace

TEST(TextStyle, InitClearsTheRecordAndSetsTheDefaults)
{
    CRasterTextStyle s;
    // Filling the record with a non-zero pattern first exposes any checked byte that InitTextStyle
    // leaves untouched.
    memset(&s, 0xCC, sizeof(s));
    CRaster::InitTextStyle(&s);

    EXPECT_STREQ("Sample Text 01234\xF5\xFB", s.text);
    // The loop starts at the terminator, so the rest of the text buffer must be zero too, not just
    // the end of the string.
    for (size_t i = strlen(s.text); i < sizeof(s.text); i++)
        ASSERT_EQ(0, s.text[i]) << i;
    // The record's font is compared byte by byte, including the unused end of the face name, so
    // the expected one must be built on zeroed memory.
    LOGFONTA f;
    memset(&f, 0, sizeof(f));
    f.lfHeight = -36;
    f.lfWeight = 400;
    f.lfCharSet = EASTEUROPE_CHARSET;
    f.lfQuality = PROOF_QUALITY;
    strcpy(f.lfFaceName, "Arial");
    EXPECT_EQ(0, memcmp(&f, &s.font, sizeof(f)));
    EXPECT_EQ(RGB(255, 255, 160), s.textColor);
    EXPECT_EQ(1, s.alignment);
    EXPECT_EQ(1, s.opaque);
    EXPECT_EQ(RGB(32, 96, 0), s.backColor);
    EXPECT_EQ(0.0f, s.backTransparency);
    EXPECT_EQ(0, s.outline);
    EXPECT_EQ(20, s.cornerPercent);
}

TEST(RenderText, PutsTheTextsBottomRowAtYAndLeavesTheRestAlone)
{
    CRaster image(160, 80, 24);
    FillCoordinates(image);
    CRaster before(image);
    const long x = 12, y = 60;
    EXPECT_EQ(1, image.RenderText(NULL, x, y, "Lg", kInk, "Arial", -36, 400, 0, 0, false));

    Pixels changed = Changed(before, image);
    ASSERT_FALSE(changed.empty());
    // The two sets are equal just when the changed pixels all have the exact ink colour, without
    // smoothed edges.
    EXPECT_EQ(changed, WithColour(image, kInk));
    Measured m = Measure(Font("Arial", -36), "Lg");
    RECT b = Bounds(changed);
    EXPECT_GE(b.left, x);
    EXPECT_LE(b.right, x + m.extent.right);
    // The cell's bottom row is y: the descender of g ends in the descent, L's foot on the baseline.
    EXPECT_LE(b.bottom - 1, y);
    // The lowest pixel must lie below the baseline, which the g in the text ensures.
    EXPECT_GT(b.bottom - 1, y - m.tm.tmDescent);
    EXPECT_GE(b.top, y - m.tm.tmHeight + 1);
    // The descent takes the rows up to and including y. With y = 60 and a descent of 8 these are
    // rows 53 to 60, so the baseline row is 52.
    long foot = y - m.tm.tmDescent;   // the baseline row
    long footWidth = 0, topWidth = 0;
    // Looking at the left half of the extent mostly isolates the L. Its foot is a wide bar and its
    // top just the stem, so a text drawn upside down would reverse the two counts.
    for (auto& p : changed) {
        footWidth += p.second == foot && p.first < x + m.extent.right / 2;
        topWidth += p.second == b.top && p.first < x + m.extent.right / 2;
    }
    EXPECT_GT(footWidth, 3 * topWidth) << "L stands upright on the baseline";
}

namespace {

// An image of the depth with the ground and the ink in its palette (palette images), filled
// with the ground.
CRaster Canvas(WORD bpp, long width, long height)
{
    // The palette has to be in place before the fill, which writes by colour. The ink takes entry
    // 11 at 4 bits, since 16 entries have no room for 201.
    CRaster image(width, height, bpp);
    if (bpp == 1) {
        RGBQUAD pal[2] = {kGround, kInk};
        image.SetPalette(pal, 2);
    } else if (bpp <= 8) {
        image.SetGrayPalette();
        image.SetPaletteColor(3, kGround);
        image.SetPaletteColor(bpp == 4 ? 11 : 201, kInk);
    }
    Fill(image, kGround);
    return image;
}

} // namespace

TEST(RenderText, DrawsTheSamePixelsAtEveryPositionAndDepth)
{
    // At (12, 60) the whole text fits into 160 by 80, so its pixels can serve as the full pattern
    // from which the cut cases are derived.
    CRaster reference = Canvas(24, 160, 80);
    CRaster ground(reference);
    reference.RenderText(NULL, 12, 60, "Lg", kInk, "Arial", -36, 400, 0, 0, false);
    Pixels text = Changed(ground, reference);
    ASSERT_FALSE(text.empty());

    struct Case { WORD bpp; long x, y; };
    const Case cases[] = {
        {24, 0, 0},      // only the cell's bottom row can be seen
        {24, 3, 8},      // the descender of g only
        {24, -7, 30},    // cut on the left
        {24, 140, 79},   // cut on the right, bottom row
        {1, 12, 60}, {4, 30, 50}, {8, 12, 60},
    };
    // A screen DC is passed here, while the reference was drawn with NULL, so the comparison also
    // shows that both give the same pixels.
    HDC screen = GetDC(NULL);
    for (const Case& c : cases) {
        CRaster image = Canvas(c.bpp, 160, 80);
        CRaster before(image);
        EXPECT_EQ(1, image.RenderText(screen, c.x, c.y, "Lg", kInk, "Arial", -36, 400, 0, 0, false));
        Pixels changed = Changed(before, image);
        // The reference pattern is moved from (12, 60) to the case's position. For (-7, 30) that
        // is 19 columns left and 30 rows up, and what falls outside the image is dropped.
        EXPECT_EQ(Shifted(text, c.x - 12, c.y - 60, 160, 80), changed) << c.bpp << " bits at " << c.x << ", " << c.y;
        for (auto& p : changed)
            ASSERT_TRUE(SameRgb(kInk, At(image, p.first, p.second))) << c.bpp << " bits";
    }
    ReleaseDC(NULL, screen);
}

TEST(RenderText, WritesTheColoursFourthByteAsAlphaOnlyWhenAsked)
{
    for (bool setAlpha : {false, true}) {
        CRaster image = Canvas(24, 100, 50);
        image.CreateAlpha();
        image.FillAlpha(200);
        CRaster before(image);
        image.RenderText(NULL, 5, 45, "Wg", kInk, "Arial", -30, 700, 1, 1, setAlpha);
        Pixels changed = Changed(before, image);
        ASSERT_FALSE(changed.empty());
        for (long y = 0; y < 50; y++)
            for (long x = 0; x < 100; x++) {
                // GetPixelAlpha counts rows from the bottom and the set from the top, hence 49 - y
                // in an image 50 rows high.
                bool lit = changed.count({x, 49 - y}) != 0;
                // Pixels outside the letters keep 200 in both rounds; the letters get the ink's 77
                // when alpha is asked for.
                ASSERT_EQ(lit && setAlpha ? 77 : 200, image.GetPixelAlpha(x, y)) << x << ", " << y;
            }
    }
}

TEST(RenderText, FallsBackToAnotherFaceWhenTheFaceIsMissing)
{
    CRaster image = Canvas(24, 200, 60);
    CRaster before(image);
    image.RenderText(NULL, 4, 50, "Missing", kInk, "No Such Face At All", -24, 400, 0, 0, false);
    Pixels changed = Changed(before, image);
    ASSERT_FALSE(changed.empty());
    // Which face replaces the missing one depends on the system, so the limits are wide: two font
    // heights upwards and 48 columns across.
    RECT b = Bounds(changed);
    EXPECT_LE(b.bottom - 1, 50);
    EXPECT_GT(b.top, 50 - 2 * 24);
    EXPECT_GT(b.right - b.left, 4 * 12) << "seven letters of a 24-pixel font";
}

TEST(RenderText, DrawsNothingWithoutPixelsOrText)
{
    // Without pixels the two calls answer differently: RenderText returns 1, the text box call -1.
    CRaster empty;
    EXPECT_EQ(1, empty.RenderText(NULL, 0, 10, "Text", kInk, "Arial", -12, 400, 0, 0, false));
    CRasterTextStyle style;
    CRaster::InitTextStyle(&style);
    EXPECT_EQ(-1, empty.RenderTextBox(NULL, 0, 10, &style, false));

    CRaster image = Canvas(24, 40, 20);
    CRaster before(image);
    EXPECT_EQ(1, image.RenderText(NULL, 0, 10, "", kInk, "Arial", -12, 400, 0, 0, false));
    EXPECT_EQ(1, image.RenderText(NULL, 0, 10, NULL, kInk, "Arial", -12, 400, 0, 0, false));
    // An empty text in a valid record counts as success, while a missing record returns -1.
    // Neither may touch the image.
    style.text[0] = 0;
    EXPECT_EQ(1, image.RenderTextBox(NULL, 0, 10, &style, false));
    EXPECT_EQ(-1, image.RenderTextBox(NULL, 0, 10, NULL, false));
    EXPECT_TRUE(Changed(before, image).empty());
}

namespace {

// The box the text box calls draw for a style, worked out from the measured text.
struct Box
{
    long width, height, radius, frame;
};

Box ExpectedBox(const CRasterTextStyle& s)
{
    // DT_NOPREFIX makes an ampersand count as a character instead of an underline mark.
    Measured m = Measure(s.font, s.text, DT_NOPREFIX);
    long lines = 1;
    for (const char* p = s.text; *p; p++)
        lines += *p == 13;
    long line = m.extent.bottom / lines;
    Box b = {m.extent.right, m.extent.bottom, 0, 0};
    // Slanted letters lean out of the measured width, so half a line's height is added, whether or
    // not a box is drawn.
    if (s.font.lfItalic)
        b.width += (m.extent.bottom / 2) / lines;
    if (s.opaque) {
        b.radius = line * s.cornerPercent / 100;
        // 0.29289 is 1 - 1/sqrt(2): at 45 degrees the arc lies that share of the radius inside the
        // square corner, so a text rectangle moved in by this much just meets the arc.
        b.frame = (long)(b.radius * 0.29289);
        b.width += line / 3 + 2 * b.frame;
        b.height += 2 * b.frame;
    }
    return b;
}

// Rows with pixels of the colour, in runs: the number of separate bands.
int Bands(const Pixels& p)
{
    std::set<long> rows;
    for (auto& q : p)
        rows.insert(q.second);
    int bands = 0;
    // With -2 a band beginning at row 0 is counted. Starting from -1 would make row 0 look like
    // the continuation of an earlier row.
    long last = -2;
    for (long r : rows) {
        bands += r != last + 1;
        last = r;
    }
    return bands;
}

} // namespace

TEST(RenderTextBox, WritesItsCorrectionsBackIntoTheRecord)
{
    struct Case { int alignment; BYTE corner; float t; int wantAlignment; BYTE wantCorner; float wantT; };
    // An alignment outside 0 to 2 becomes 1, a corner above 50 becomes 10, and a transparency
    // outside 0 to 1 becomes 0. The values 50 and 1.0 lie on the limits and stay.
    const Case cases[] = {
        {7, 60, 1.5f, 1, 10, 0},
        {-1, 51, -0.5f, 1, 10, 0},
        {2, 50, 1.0f, 2, 50, 1.0f},   // exactly 1 is kept, and draws a solid box
        {0, 0, 0.5f, 0, 0, 0.5f},
    };
    for (const Case& c : cases) {
        CRaster image(200, 80, 24), same(200, 80, 24);
        FillCoordinates(image);
        FillCoordinates(same);
        CRasterTextStyle s = Style("Box", c.alignment, c.corner), corrected = s;
        s.backTransparency = c.t;
        corrected.alignment = c.wantAlignment;
        corrected.cornerPercent = c.wantCorner;
        // A transparency of 1 stays in the record but draws like 0, so the record used for
        // comparison gets 0.
        corrected.backTransparency = c.wantT == 1.0f ? 0 : c.wantT;
        EXPECT_EQ(1, image.RenderTextBox(NULL, 100, 70, &s, false));
        same.RenderTextBox(NULL, 100, 70, &corrected, false);
        EXPECT_EQ(c.wantAlignment, s.alignment) << c.alignment;
        EXPECT_EQ(c.wantCorner, s.cornerPercent) << c.alignment;
        EXPECT_EQ(c.wantT, s.backTransparency) << c.alignment;
        EXPECT_TRUE(Changed(same, image).empty()) << c.alignment;
    }
}

TEST(RenderTextBox, FillsARoundedBoxPlacedByTheAlignment)
{
    struct Case { int alignment; BYTE corner; long x; };
    const Case cases[] = {
        {0, 0, 20},     // square corners: the whole rectangle
        {0, 50, 20},
        {1, 25, 100},
        {2, 20, 190},
        {2, 20, 5},     // right-aligned box wider than x starts at column 0
        {1, 40, 10},
    };
    for (const Case& c : cases) {
        CRaster image(220, 90, 24);
        FillCoordinates(image);
        CRaster before(image);
        CRasterTextStyle s = Style("Hello", c.alignment, c.corner);
        // Letters in another colour would leave holes in the set of box pixels and upset the area
        // and symmetry checks.
        s.textColor = s.backColor;   // the box's shape alone
        const long y = 80;
        image.RenderTextBox(NULL, c.x, y, &s, false);
        Box box = ExpectedBox(s);
        // x is the left edge for alignment 0, the middle for 1 and the right edge for 2. A box 90
        // wide at x = 100 would start at 100, 55 or 10.
        long left = c.x - (c.alignment == 1 ? box.width / 2 : c.alignment == 2 ? box.width : 0);
        // A box that would start left of the image is moved to column 0 and not cut: its full
        // width is still expected below.
        left = std::max(0L, left);
        std::string label = std::to_string(c.alignment) + "/" + std::to_string(c.corner) + "/" + std::to_string(c.x);

        Pixels changed = Changed(before, image);
        EXPECT_EQ(changed, WithColour(image, CRaster::ColorrefToQuad(s.backColor))) << label;
        RECT b = Bounds(changed);
        EXPECT_EQ(left, b.left) << label;
        EXPECT_EQ(left + box.width, b.right) << label;
        EXPECT_EQ(y + 1, b.bottom) << label;
        EXPECT_EQ(y + 1 - box.height, b.top) << label;
        long w = b.right - b.left, h = b.bottom - b.top;
        if (c.corner == 0) {
            EXPECT_EQ((size_t)(w * h), changed.size()) << label;
            continue;
        }
        // Rounded: the corners are cut, the edges' middles are not, and the shape is symmetric.
        for (long cx : {b.left, b.right - 1})
            for (long cy : {b.top, b.bottom - 1})
                EXPECT_EQ(0u, changed.count({cx, cy})) << label;
        EXPECT_EQ(1u, changed.count({b.left, b.top + h / 2})) << label;
        EXPECT_EQ(1u, changed.count({b.left + w / 2, b.top})) << label;
        // Mirroring twice leads back to the same pixel, so finding the mirror image of each pixel
        // in one direction is enough to prove symmetry.
        for (auto& p : changed) {
            ASSERT_EQ(1u, changed.count({b.right - 1 - (p.first - b.left), p.second})) << label;
            ASSERT_EQ(1u, changed.count({p.first, b.bottom - 1 - (p.second - b.top)})) << label;
        }
        // Each corner cuts about r(1 - pi/4) pixels; square corners cut none.
        double cut = 4 * box.radius * box.radius * (1 - 3.14159265 / 4);
        // With radius 10 the four corners lose about 86 pixels together, and the count may be off
        // by 44, because an arc made of whole pixels does not match the exact area.
        EXPECT_NEAR(w * h - cut, (double)changed.size(), 4 * box.radius + 4) << label;
    }
}

TEST(RenderTextBox, PutsTheTextInsideTheFrameAndWithoutABoxWhereRenderTextDoes)
{
    CRaster plain = Canvas(24, 200, 80), boxed = Canvas(24, 200, 80), line = Canvas(24, 200, 80);
    CRaster before(plain);
    CRasterTextStyle s = Style("Lg", 0, 40, 0);
    // The defaults bring their own character set and quality. Clearing the font leaves the face,
    // height and weight that the RenderText call also passes, so the pixels can be compared.
    memset(&s.font, 0, sizeof(s.font));
    strcpy(s.font.lfFaceName, "Arial");
    s.font.lfHeight = -36;
    s.font.lfWeight = 400;
    s.textColor = RGB(250, 20, 40);
    line.RenderText(NULL, 30, 60, "Lg", kInk, "Arial", -36, 400, 0, 0, false);
    plain.RenderTextBox(NULL, 30, 60, &s, false);
    EXPECT_EQ(40, s.cornerPercent) << "no box, no correction needed";
    Pixels text = Changed(before, line);
    EXPECT_EQ(text, Changed(before, plain)) << "without a box the text is not offset";

    s.opaque = 1;
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    boxed.RenderTextBox(memory, 30, 60, &s, false);
    DeleteDC(memory);
    ReleaseDC(NULL, screen);
    Box box = ExpectedBox(s);
    // With a frame of 0 the next check could not tell a text moved into the box from one left in
    // place.
    ASSERT_GT(box.frame, 0);
    // The box's bottom row is at y, so the text moves up by the frame as well as right. The extra
    // third of a line in the width does not move a left-aligned text.
    EXPECT_EQ(Shifted(text, box.frame, -box.frame, 200, 80), WithColour(boxed, kInk));
}

TEST(RenderTextBox, LetsThePictureShowThroughWithTheTransparencyAsWeight)
{
    CRaster image(200, 80, 24);
    FillCoordinates(image);
    CRaster before(image);
    CRasterTextStyle s = Style("See", 0, 30);
    s.backTransparency = 0.25f;
    image.RenderTextBox(NULL, 10, 70, &s, false);
    RGBQUAD box = CRaster::ColorrefToQuad(s.backColor), ink = CRaster::ColorrefToQuad(s.textColor);
    // Counting the blended pixels keeps the test from passing when the loop has checked few or
    // none.
    size_t blended = 0;
    for (auto& p : Changed(before, image)) {
        RGBQUAD was = At(before, p.first, p.second), now = At(image, p.first, p.second);
        // Text pixels are not blended; they have the plain text colour.
        if (SameRgb(now, ink))
            continue;
        // Both shares are added before the cast drops the fraction. A red of 30 under the box's 32
        // gives 7.5 + 24 = 31.5, stored as 31.
        RGBQUAD want = Rgb((BYTE)(was.rgbRed * 0.25f + box.rgbRed * 0.75f),
                           (BYTE)(was.rgbGreen * 0.25f + box.rgbGreen * 0.75f),
                           (BYTE)(was.rgbBlue * 0.25f + box.rgbBlue * 0.75f));
        ASSERT_TRUE(SameRgb(want, now)) << p.first << ", " << p.second << ": " << RgbText(now);
        blended++;
    }
    Box b = ExpectedBox(s);
    EXPECT_GT(blended, (size_t)(b.width * b.height / 2));
}

TEST(RenderTextBox, CountsLinesByCarriageReturnsForCornersAndItalics)
{
    CRaster image(240, 200, 24);
    FillCoordinates(image);
    CRaster before(image);
    CRasterTextStyle s = Style("AB\rCD\rEF", 0, 30);
    s.font.lfItalic = 1;
    const long y = 190;
    image.RenderTextBox(NULL, 8, y, &s, false);

    // Corners and slant follow one line, not the whole text. A text 120 high in three lines has
    // lines of 40, so radius 12 and frame 3, and the slant adds 20 to the width.
    Box box = ExpectedBox(s);
    Measured m = Measure(s.font, s.text, DT_NOPREFIX);
    // ExpectedBox divides by the number of carriage returns plus one, which is right just when
    // DrawText breaks the lines there too.
    ASSERT_EQ(3 * m.tm.tmHeight, m.extent.bottom) << "three lines measured";
    RECT b = Bounds(Changed(before, image));
    EXPECT_EQ(8, b.left);
    EXPECT_EQ(8 + box.width, b.right);
    EXPECT_EQ(y + 1 - box.height, b.top);
    EXPECT_EQ(y + 1, b.bottom);
    // The capitals have no descenders, so rows without text colour separate the three lines.
    EXPECT_EQ(3, Bands(WithColour(image, CRaster::ColorrefToQuad(s.textColor))));
}

TEST(RenderTextBox, GivesBoxAndTextAlphaZeroOnlyWhenAsked)
{
    for (bool setAlpha : {false, true}) {
        CRaster image(200, 80, 24);
        FillCoordinates(image);
        image.CreateAlpha();
        image.FillAlpha(200);
        CRaster before(image);
        // The default colours are made with RGB, which leaves the fourth byte zero, and 0 is the
        // alpha expected where something was drawn.
        CRasterTextStyle s = Style("Alpha", 1, 20);
        image.RenderTextBox(NULL, 100, 70, &s, setAlpha);
        Pixels changed = Changed(before, image);
        ASSERT_FALSE(changed.empty());
        for (long y = 0; y < 80; y++)
            for (long x = 0; x < 200; x++) {
                bool drawn = changed.count({x, 79 - y}) != 0;
                ASSERT_EQ(drawn && setAlpha ? 0 : 200, image.GetPixelAlpha(x, y)) << x << ", " << y;
            }
    }
}

} // namespace text_test
