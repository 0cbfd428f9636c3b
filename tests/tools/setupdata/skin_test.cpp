// The skin bitmaps, decoded by the project's own codec: sizes and format, every rectangle the
// installer cuts, normal faces that are the page beneath them, distinct states, the thumb's
// transparent surround, the message box's face grid, and the colours items paint themselves.
#include "setupfiles.h"

#include "raster.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Both corner pixels belong to the rectangle, hence the + 1 in W() and H(): {729, 601, 820, 633}
// is 92 wide and 33 high. Calls to Crop add 1 to r and b for the same reason.
struct Rect {
    int l, t, r, b;   // inclusive, as the skin tables give them
    int W() const { return r - l + 1; }
    int H() const { return b - t + 1; }
};

// A decoded bitmap addressed as the skin tables address it, y counted down from the top row. A
// load that fails is recorded without stopping the test, since a constructor cannot use
// ASSERT_TRUE.
struct Picture {
    CRaster img;
    explicit Picture(int nNumber) { EXPECT_TRUE(img.Load(DataFile(nNumber).c_str(), ImageTypeBmp)) << nNumber; }
    int W() const { return int(img.GetWidth()); }
    int H() const { return int(img.GetHeight()); }
    COLORREF At(int x, int y) const
    {
        // GetPixelColor counts rows from the bottom, so y is turned over: in a picture 3289 high,
        // y = 0 reads row 3288.
        RGBQUAD q = img.GetPixelColor(x, H() - 1 - y, false);
        // Only the three colours are kept; the fourth byte of the RGBQUAD takes no part in the
        // comparisons.
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    // The part as the skin loader cuts it.
    std::vector<COLORREF> Part(const Rect& rc) const
    {
        CRaster part;
        // Crop's right and bottom lie one past the last pixel, while Rect's are inclusive. The
        // cast is there because Part is const and Crop is called on a non-const object.
        EXPECT_TRUE(const_cast<CRaster&>(img).Crop(rc.l, rc.t, rc.r + 1, rc.b + 1, &part));
        // A rectangle that reaches outside the bitmap and comes back clipped shows up here,
        // whichever test asked for it.
        EXPECT_EQ(DWORD(rc.W()), part.GetWidth());
        EXPECT_EQ(DWORD(rc.H()), part.GetHeight());
        std::vector<COLORREF> px;
        // Walks the rows from last to first so that the result starts at the top left: the pixel
        // at (x, y) of the part is px[y * W + x]. The thumb and normal-face tests index it that
        // way.
        for (int y = int(part.GetHeight()) - 1; y >= 0; --y)
            for (int x = 0; x < int(part.GetWidth()); ++x) {
                RGBQUAD q = part.GetPixelColor(x, y, false);
                px.push_back(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
            }
        return px;
    }
    bool All(const Rect& rc, COLORREF c) const
    {
        // An empty cut would pass this loop, but Part has by then already recorded the wrong size
        // as a failure.
        for (COLORREF p : Part(rc))
            if (p != c)
                return false;
        return true;
    }
};

// Data file numbers of the main skin, indexed by language; DataFile turns 316 into /Er00316.cdf.
const int kMain[3] = {316, 323, 324};
// The message box skins, in the same language order as kMain.
const int kBox[3] = {314, 327, 328};

// Every part cut from the main skin whose rectangle does not depend on the language.
const Rect kCommonParts[] = {
    {219, 533, 582, 573}, {0, 0, 799, 599},
    {365, 1785, 727, 2080}, {1, 1785, 363, 2080}, {365, 897, 727, 1192}, {365, 1193, 727, 1488},
    {365, 601, 727, 895}, {1, 897, 363, 1192}, {365, 2673, 727, 2967}, {1, 2081, 363, 2376},
    {365, 2377, 727, 2672}, {1, 2377, 363, 2672}, {365, 2081, 727, 2376}, {1, 1489, 363, 1784},
    {1, 601, 363, 896}, {1, 2673, 363, 2967}, {1, 1193, 363, 1488},
    {729, 1315, 820, 1347}, {729, 1349, 820, 1381},
    {660, 1489, 723, 1505}, {660, 1527, 723, 1543}, {660, 1565, 723, 1581},
    {660, 1508, 724, 1525}, {660, 1546, 724, 1563}, {660, 1584, 724, 1601},
    {353, 3260, 516, 3288}, {518, 3260, 681, 3288},
    {325, 1846, 334, 2021}, {33, 1848, 320, 2018}, {687, 665, 698, 881},
    {325, 755, 335, 838}, {30, 755, 324, 837},
    {415, 1550, 521, 1561},
};

TEST(SkinFiles, BitmapsHaveTheirSizesAndFormat)
{
    struct Case {
        int nNumber, nWidth, nHeight;
    };
    // The three main skins share one size, so kCommonParts fits each of them: its largest right
    // edge, 820, and bottom edge, 3288, are the last column and row of 821 x 3289.
    const Case cases[] = {
        {316, 821, 3289}, {323, 821, 3289}, {324, 821, 3289}, {314, 420, 385}, {327, 420, 385},
        {328, 420, 385},  {320, 224, 768},  {321, 801, 168},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nNumber);
        std::vector<uint8_t> d = ReadAll(DataFile(c.nNumber));
        // 54 bytes are the BMP file header (14) and info header (40). The check must stop the
        // test, because the lambdas below index the bytes without a bounds check.
        ASSERT_GT(d.size(), 54u);
        auto u16 = [&](size_t i) { return int(d[i] | d[i + 1] << 8); };
        // BMP fields are little-endian. The top byte is widened to unsigned first, so that
        // shifting it by 24 does not run into the sign bit of an int.
        auto i32 = [&](size_t i) { return int32_t(d[i] | d[i + 1] << 8 | d[i + 2] << 16 | uint32_t(d[i + 3]) << 24); };
        EXPECT_EQ('B', d[0]);
        EXPECT_EQ('M', d[1]);
        EXPECT_EQ(c.nWidth, i32(18));
        EXPECT_EQ(c.nHeight, i32(22));   // positive: bottom-up
        EXPECT_EQ(24, u16(28));
        EXPECT_EQ(0, i32(30));           // uncompressed
        // BMP rows are padded to a multiple of four bytes: 821 pixels take 2463 bytes, stored as
        // 2464, while 224 pixels take 672 and need no padding.
        size_t row = (size_t(c.nWidth) * 3 + 3) & ~size_t(3);
        // The pixel data offset plus all rows must be the whole file, so neither missing rows nor
        // extra bytes at the end pass.
        EXPECT_EQ(size_t(i32(10)) + row * c.nHeight, d.size());
        Picture pic(c.nNumber);
        EXPECT_EQ(c.nWidth, pic.W());
        EXPECT_EQ(c.nHeight, pic.H());
    }
}

TEST(SkinFiles, TwoRunsGiveTheSameBytes)
{
    // mkdtemp writes the unique name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char achTemplate[] = "/tmp/setupdataXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(achTemplate));
    std::string strDir = achTemplate;
    std::string strCmd = std::string(ZELK_SETUPDATA_TOOL) + " " + ZELK_CHART_FILE + " " + ZELK_FONT_DIR + " " +
                         strDir + "/data " + strDir + "/tables > /dev/null";
    ASSERT_EQ(0, system(strCmd.c_str()));
    for (int n : {312, 314, 316, 317, 320, 321, 323, 324, 325, 327, 328}) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> mine = ReadAll(DataFile(n, strDir + "/data"));
        // ReadAll gives an empty vector for a file it cannot open; without this check two missing
        // files would compare as equal.
        EXPECT_FALSE(mine.empty());
        EXPECT_TRUE(mine == ReadAll(DataFile(n)));
    }
    for (const char* pszTable : {"/setuptxt.h", "/setuptxt.cpp"})
        EXPECT_TRUE(ReadAll(strDir + "/tables" + pszTable) ==
                    ReadAll(std::string(ZELK_BUILD_DIR) + "/generated/setup_texts" + pszTable))
            << pszTable;
    system(("rm -rf " + strDir).c_str());
}

TEST(MainSkin, EveryPartIsCutWhole)
{
    for (int nLang = 0; nLang < 3; ++nLang) {
        SCOPED_TRACE(nLang);
        Picture pic(kMain[nLang]);
        for (const Rect& rc : kCommonParts)
            EXPECT_EQ(size_t(rc.W() * rc.H()), pic.Part(rc).size());
        // Six buttons, 34 rows apart and 33 high, so one row separates them. Their three states
        // are blocks 238 rows apart: the button at 601 has its others at 839 and 1077.
        for (int y = 601; y <= 771; y += 34)
            for (int s = 0; s < 3; ++s)
                EXPECT_EQ(size_t(92 * 33), pic.Part({729, y + 238 * s, 820, y + 238 * s + 32}).size());
    }
}

// A control in its normal state looks exactly like the page behind it, and its locked (or
// focus, pressed) face is a picture of its own.
TEST(MainSkin, NormalFacesAreThePageAndOtherStatesDiffer)
{
    // item is relative to the top left of body, whereas body and other are positions in the whole
    // skin.
    struct Case {
        int nLang;
        const char* pszWhat;
        Rect body;      // the page body in the skin
        Rect item;      // the item on its page
        Rect other;     // its locked (or focus) face
    };
    const Rect licence = {1, 1785, 363, 2080}, folders = {365, 1193, 727, 1488};
    const Rect type = {1, 601, 363, 896}, language = {1, 1489, 363, 1784};
    const Case cases[] = {
        {2, "licence pad", licence, {36, 236, 334, 294}, {372, 1689, 670, 1747}},
        {0, "licence pad", licence, {144, 239, 338, 288}, {372, 1689, 566, 1738}},
        {1, "licence pad", licence, {144, 239, 338, 288}, {372, 1689, 566, 1738}},
        {2, "tools pad", folders, {28, 202, 148, 220}, {478, 1520, 598, 1538}},
        {0, "tools pad", folders, {256, 202, 336, 221}, {518, 1520, 598, 1539}},
        {1, "tools pad", folders, {216, 202, 336, 221}, {478, 1520, 598, 1539}},
        {2, "setup-type pad", type, {39, 108, 334, 135}, {1, 2970, 296, 2997}},
        {0, "setup-type pad", type, {76, 109, 330, 136}, {1, 2970, 255, 2997}},
        {2, "maintenance pad", {365, 2673, 727, 2967}, {0, 0, 362, 294}, {1, 2673, 363, 2967}},
        {1, "language 0 button", language, {123, 106, 240, 129}, {365, 1587, 482, 1610}},
        {1, "language 2 button", language, {123, 166, 240, 189}, {484, 1639, 601, 1662}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pszWhat << ", language " << c.nLang);
        Picture pic(kMain[c.nLang]);
        // For the language 2 licence pad, item {36, 236, 334, 294} on the body at (1, 1785) gives
        // the face {37, 2021, 335, 2079}.
        Rect face = {c.body.l + c.item.l, c.body.t + c.item.t, c.body.l + c.item.r, c.body.t + c.item.b};
        // Cut from the body, then from the skin at the face's own rectangle: the same pixels.
        CRaster body;
        ASSERT_TRUE(pic.img.Crop(c.body.l, c.body.t, c.body.r + 1, c.body.b + 1, &body));
        CRaster fromBody;
        // A crop of a crop: both paths start from the same bitmap, so a mismatch below points to
        // an offset or a row order that differs between them.
        ASSERT_TRUE(body.Crop(c.item.l, c.item.t, c.item.r + 1, c.item.b + 1, &fromBody));
        std::vector<COLORREF> normal = pic.Part(face);
        ASSERT_EQ(DWORD(face.W()), fromBody.GetWidth());
        for (int y = 0; y < face.H(); ++y)
            for (int x = 0; x < face.W(); ++x) {
                RGBQUAD q = fromBody.GetPixelColor(x, face.H() - 1 - y, false);
                ASSERT_EQ(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue), normal[size_t(y) * face.W() + x]) << x << "," << y;
            }
        // The cut takes the face's width and the smaller of the two heights, so both pictures have
        // equally long rows.
        std::vector<COLORREF> other = pic.Part({c.other.l, c.other.t, c.other.l + face.W() - 1,
                                                c.other.t + std::min(face.H(), c.other.H()) - 1});
        // With equal row lengths this drops only whole rows at the bottom. Vectors of different
        // lengths would be unequal whatever their pixels, and the check below would prove nothing.
        normal.resize(other.size());
        EXPECT_NE(normal, other);
    }
}

TEST(MainSkin, ButtonStatesAreDistinct)
{
    for (int nLang = 0; nLang < 3; ++nLang) {
        SCOPED_TRACE(nLang);
        Picture pic(kMain[nLang]);
        for (int y = 601; y <= 771; y += 34) {
            // For y = 635 the normal face is rows 635 to 667, the focus face 873 to 905 and the
            // pressed face 1111 to 1143.
            std::vector<COLORREF> normal = pic.Part({729, y, 820, y + 32});
            std::vector<COLORREF> focus = pic.Part({729, y + 238, 820, y + 270});
            std::vector<COLORREF> pressed = pic.Part({729, y + 476, 820, y + 508});
            EXPECT_NE(normal, focus) << y;
            EXPECT_NE(normal, pressed) << y;
            EXPECT_NE(focus, pressed) << y;
        }
        // The disabled next face is not the next face.
        EXPECT_NE(pic.Part({729, 635, 820, 667}), pic.Part({729, 1315, 820, 1347}));
        // Both rectangles are 64 x 17, so only a difference in pixels can satisfy this.
        EXPECT_NE(pic.Part({660, 1489, 723, 1505}), pic.Part({660, 1527, 723, 1543}));
    }
}

// The thumb is drawn with black as the transparent colour.
TEST(MainSkin, ThumbsStandOnBlack)
{
    struct Case {
        const char* pszWhat;
        Rect crop;   // inclusive
    };
    const Case cases[] = {{"skin thumb", {365, 1496, 370, 1517}}, {"horizontal thumb", {320, 2970, 341, 2975}}};
    for (int nLang = 0; nLang < 3; ++nLang) {
        Picture pic(kMain[nLang]);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.pszWhat << ", language " << nLang);
            std::vector<COLORREF> px = pic.Part(c.crop);
            int w = c.crop.W(), h = c.crop.H();
            // Indexes of the four corners in Part's row order; for the 6 x 22 skin thumb they are
            // 0, 5, 126 and 131.
            for (int i : {0, w - 1, (h - 1) * w, h * w - 1})
                EXPECT_EQ(RGB(0, 0, 0), px[size_t(i)]) << "corner " << i;
            // The middle must not be black, or the thumb would be transparent there as well.
            EXPECT_NE(RGB(0, 0, 0), px[size_t(h / 2) * w + w / 2]);
            // The ring around the crop is black too, so a crop one pixel off still shows none.
            for (int x = c.crop.l - 1; x <= c.crop.r + 1; ++x) {
                // x runs one past the crop on either side, so these two rows take in the corners
                // of the ring.
                EXPECT_EQ(RGB(0, 0, 0), pic.At(x, c.crop.t - 1));
                EXPECT_EQ(RGB(0, 0, 0), pic.At(x, c.crop.b + 1));
            }
        }
    }
}

// Items that paint their own background do so in the colour of the skin beneath them.
TEST(MainSkin, ItemsPaintOverTheirOwnColour)
{
    const Rect folders = {365, 1193, 727, 1488};
    // One rectangle per language, relative to the folders page; for language 0 it becomes {472,
    // 1436, 511, 1458} in the skin.
    const Rect figure[3] = {{107, 243, 146, 265}, {121, 242, 170, 267}, {211, 242, 248, 263}};
    for (int nLang = 0; nLang < 3; ++nLang) {
        SCOPED_TRACE(nLang);
        Picture pic(kMain[nLang]);
        const Rect& f = figure[nLang];
        EXPECT_TRUE(pic.All({folders.l + f.l, folders.t + f.t, folders.l + f.r, folders.t + f.b}, RGB(193, 234, 233)));
        // The folder edits are white.
        for (int y : {43, 99, 156}) {
            // The edits stand further right in language 2 than in the other two, and each is 18
            // rows high.
            Rect e = nLang == 2 ? Rect{118, y, 335, y + 17} : Rect{29, y, 244, y + 17};
            EXPECT_TRUE(pic.All({folders.l + e.l, folders.t + e.t, folders.l + e.r, folders.t + e.b}, RGB(255, 255, 255)));
        }
    }
}

TEST(MessageBoxSkin, FacesSitOnTheirGrid)
{
    for (int nLang = 0; nLang < 3; ++nLang) {
        SCOPED_TRACE(nLang);
        Picture pic(kBox[nLang]);
        EXPECT_TRUE(pic.All({32, 73, 380, 175}, RGB(189, 240, 237)));
        EXPECT_EQ(size_t(9 * 106), pic.Part({383, 71, 391, 176}).size());
        // The band's own colour, sampled one row above the first face and one column to its left.
        COLORREF band = pic.At(0, 252);
        const int cols[] = {1, 71, 141, 211, 281};
        // Nine faces, five in the first band and four in the second. A band is 66 rows, three
        // states of 22, so the second starts at 319 and ends on the picture's last row, 384.
        for (int band2 = 0; band2 < 2; ++band2)
            for (int i = 0; i < (band2 ? 4 : 5); ++i) {
                int x = cols[i], y = 253 + 66 * band2;
                SCOPED_TRACE(testing::Message() << "face at " << x << "," << y);
                // A probe inside the face's edge, away from its caption.
                for (int s = 0; s < 3; ++s)
                    EXPECT_NE(band, pic.At(x + 5, y + 22 * s + 11));
                EXPECT_NE(pic.Part({x, y, x + 69, y + 21}), pic.Part({x, y + 22, x + 69, y + 43}));
                EXPECT_NE(pic.Part({x, y, x + 69, y + 21}), pic.Part({x, y + 44, x + 69, y + 65}));
            }
    }
}

// The strips go on where the frame stops, and end in the colour a larger screen is filled with.
TEST(BackdropStrips, MeetTheFrameAndTheFill)
{
    // Each strip bitmap holds two halves. The side picture is 112 columns for the left and 112 for
    // the right; the edge picture is 84 rows for above and 84 for below. Around the 800 x 600
    // frame that makes 1024 x 768.
    Picture side(320), edge(321), frame(324);
    // Compares channel by channel, d being the largest difference allowed in each.
    auto close = [](COLORREF a, COLORREF b, int d) {
        return std::abs(GetRValue(a) - GetRValue(b)) <= d && std::abs(GetGValue(a) - GetGValue(b)) <= d &&
               std::abs(GetBValue(a) - GetBValue(b)) <= d;
    };
    for (int y = 0; y < 600; y += 7) {
        // Column 111 is the left half's inner edge and 112 the right half's. The frame's top row
        // lies 84 rows down the side strip, hence 84 + y.
        EXPECT_TRUE(close(side.At(111, 84 + y), frame.At(0, y), 6)) << y;
        EXPECT_TRUE(close(side.At(112, 84 + y), frame.At(799, y), 6)) << y;
    }
    for (int x = 0; x < 800; x += 7) {
        // Row 83 touches the frame from above and row 84 from below.
        EXPECT_TRUE(close(edge.At(x, 83), frame.At(x, 0), 6)) << x;
        EXPECT_TRUE(close(edge.At(x, 84), frame.At(x, 599), 6)) << x;
    }
    const COLORREF fill = RGB(0, 62, 40);
    for (int y = 0; y < 768; y += 16) {
        // Columns 0 and 223 are the outer edges, where the fill of a larger screen begins.
        EXPECT_TRUE(close(side.At(0, y), fill, 4)) << y;
        EXPECT_TRUE(close(side.At(223, y), fill, 4)) << y;
    }
    // The edge strip is 801 wide, one more than the frame, and the last step, x = 800, samples
    // that extra column.
    for (int x = 0; x < 801; x += 16) {
        EXPECT_TRUE(close(edge.At(x, 0), fill, 4)) << x;
        EXPECT_TRUE(close(edge.At(x, 167), fill, 4)) << x;
    }
}

} // namespace
