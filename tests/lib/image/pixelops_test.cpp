// Alpha channel, selection, and colour depth: the operations on whole images.
#include <gtest/gtest.h>
#include "imagefixtures.h"

// A 3x2 image has x from 0 to 2 and y from 0 to 1. The values 7 and 10 are placed in the two ends
// of row 1, so each later mirror or flip can be followed by where they land.
TEST(RasterAlpha, ChannelOperations)
{
    CRaster image(3, 2, 24, 0);
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_EQ(0, image.GetPixelAlpha(0, 0));
    image.SetPixelAlpha(0, 0, 5);       // no channel: nothing
    image.CreateAlpha();
    EXPECT_EQ(255, image.GetPixelAlpha(2, 1));
    image.SetPixelAlpha(2, 1, 7);
    image.CreateAlpha();                // an existing channel keeps its values
    EXPECT_EQ(7, image.GetPixelAlpha(2, 1));
    image.SetPixelAlpha(3, 0, 1);       // outside: nothing
    EXPECT_EQ(0, image.GetPixelAlpha(-1, 0));
    EXPECT_EQ(0, image.GetPixelAlpha(3, 0));

    image.SetPixelAlpha(0, 1, 10);
    ASSERT_TRUE(image.MirrorAlpha());
    EXPECT_EQ(10, image.GetPixelAlpha(2, 1));
    EXPECT_EQ(7, image.GetPixelAlpha(0, 1));
    // The second mirror undoes the first and puts 7 back at (2, 1). The flip then exchanges rows 0
    // and 1, which is why 7 is expected at (2, 0).
    ASSERT_TRUE(image.MirrorAlpha());
    ASSERT_TRUE(image.FlipAlpha());
    EXPECT_EQ(7, image.GetPixelAlpha(2, 0));
    image.FillAlpha(255);
    image.InvertAlpha();
    EXPECT_EQ(0, image.GetPixelAlpha(1, 1));
    image.ClearAlpha();
    EXPECT_EQ(0, image.GetPixelAlpha(1, 0));

    // The 2x2 image gets a channel of its own, so its size is the only thing that can make the
    // copy fail. Depth does not matter: the 8-bit image accepts the channel of a 24-bit one
    // further down.
    CRaster other(3, 2, 8, 0), wrongSize(2, 2, 8, 0);
    wrongSize.CreateAlpha();
    // The value 40 shows that a refused copy leaves the old channel in place.
    image.FillAlpha(40);
    EXPECT_FALSE(image.CopyAlpha(wrongSize));
    EXPECT_EQ(40, image.GetPixelAlpha(0, 0));
    // The overall maximum travels with the channel, but it does not scale the copied values: the
    // pixel still reads 40, not 40 x 99 / 255.
    image.info.nAlphaMax = 99;
    ASSERT_TRUE(other.CopyAlpha(image));
    EXPECT_EQ(40, other.GetPixelAlpha(2, 1));
    EXPECT_EQ(99, other.info.nAlphaMax);
    image.DeleteAlpha();
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_FALSE(image.MirrorAlpha());
}

TEST(RasterAlpha, GreyImagesAndAlphaPalette)
{
    CRaster grey(3, 2, 8, 0);
    grey.SetGrayPalette();
    // Each pixel gets its own level from 100 to 105, so a swapped row or column would show. (2, 1)
    // holds 1 x 3 + 2 + 100 = 105, and (1, 1) holds 104.
    for (long y = 0; y < 2; y++)
        for (long x = 0; x < 3; x++)
            grey.SetPixelIndex(x, y, (BYTE)(y * 3 + x + 100));
    CRaster image(3, 2, 24, 0);
    ASSERT_TRUE(image.AlphaFromGrey(grey));
    EXPECT_EQ(105, image.GetPixelAlpha(2, 1));
    CRaster back;
    ASSERT_TRUE(image.AlphaToGrey(&back));
    EXPECT_EQ(8, back.GetBpp());
    EXPECT_TRUE(back.IsGrayScale());
    EXPECT_EQ(104, back.GetPixelIndex(1, 1));

    // Entry 1 is white here instead of grey level 1, so an index can't be read directly as an
    // alpha value and the image is refused as a source.
    CRaster blackWhite(3, 2, 8, 0);
    blackWhite.SetPaletteColor(1, 255, 255, 255, 0);
    EXPECT_FALSE(image.AlphaFromGrey(blackWhite));

    CRaster pal(2, 1, 4, 0);
    // At 4 bits a byte holds two pixels, the left one in the high half. The fill byte 0x01
    // therefore gives pixel 0 index 0 and pixel 1 index 1, and the grey result shows the alpha of
    // both entries.
    pal.Clear(0x01);
    EXPECT_FALSE(pal.HasAlphaPalette());
    pal.SetPaletteColor(1, 10, 20, 30, 128);
    EXPECT_TRUE(pal.HasAlphaPalette());
    ASSERT_TRUE(pal.AlphaPaletteToGrey(&back));
    EXPECT_EQ(128, back.GetPixelIndex(1, 0));
    EXPECT_EQ(0, back.GetPixelIndex(0, 0));
    pal.ClearAlphaPalette();
    EXPECT_FALSE(pal.HasAlphaPalette());
    // With the palette alpha cleared and no channel ever created, neither export has a source, so
    // both report failure even though the target already holds an image.
    EXPECT_FALSE(pal.AlphaPaletteToGrey(&back));
    EXPECT_FALSE(pal.AlphaToGrey(&back));
}

TEST(RasterAlpha, FlattenAgainstTheBackground)
{
    // When channel is false the alpha number is not used at all: the pixel counts as opaque and
    // only the maximum acts on it. That is why alpha 0 gives 200 with maximum 255, but 50 with
    // maximum 0.
    struct Case { int alpha; int maximum; bool channel; BYTE expected; };
    // Pixel 200 over background 50: (c x a + bg x (255 - a)) / 255, a = alpha x max / 255.
    const Case cases[] = {
        {0, 255, true, 50}, {255, 255, true, 200}, {128, 255, true, (200 * 128 + 50 * 127) / 255},
        {255, 127, true, (200 * 127 + 50 * 128) / 255}, {0, 255, false, 200}, {0, 0, false, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alpha << " " << c.maximum << " " << c.channel);
        CRaster image(1, 1, 24, 0);
        image.SetPixelColor(0, 0, Rgb(200, 200, 200));
        // The transparent colour serves as the background that the pixel is mixed over.
        image.info.rgbTransColor = Rgb(50, 50, 50);
        image.info.nAlphaMax = (BYTE)c.maximum;
        if (c.channel) {
            image.CreateAlpha();
            image.SetPixelAlpha(0, 0, (BYTE)c.alpha);
        }
        image.FlattenAlpha();
        EXPECT_FALSE(image.HasAlpha());
        EXPECT_EQ(c.expected, image.GetPixelColor(0, 0).rgbRed);
    }
    // A palette image with an alpha palette becomes a true-colour image with fresh settings.
    CRaster pal(2, 1, 8, 0);
    // Both entries are the same red and differ only in alpha. Pixel 0 uses the opaque entry and
    // stays red, while pixel 1 uses the invisible one and must show the background (0, 0, 100).
    pal.SetPaletteColor(0, 255, 0, 0, 255);
    pal.SetPaletteColor(1, 255, 0, 0, 0);
    pal.Clear(0);
    pal.SetPixelIndex(1, 0, 1);
    pal.info.rgbTransColor = Rgb(0, 0, 100);
    // Set so that the reset can be seen: after flattening there is no palette left for an index to
    // refer to, and -1 is expected.
    pal.SetTransparentIndex(1);
    pal.FlattenAlpha();
    EXPECT_EQ(24, pal.GetBpp());
    EXPECT_TRUE(SameRgb(Rgb(255, 0, 0), pal.GetPixelColor(0, 0)));
    EXPECT_TRUE(SameRgb(Rgb(0, 0, 100), pal.GetPixelColor(1, 0)));
    EXPECT_EQ(-1, pal.GetTransparentIndex());
}

TEST(RasterSelection, RectanglesEllipsesAndTheBox)
{
    CRaster image(30, 25, 8, 0);
    // Without a selection every pixel inside the image counts as selected, and coordinates outside
    // it do not.
    EXPECT_TRUE(image.IsSelected(0, 0));
    EXPECT_TRUE(image.IsSelected(29, 24));
    EXPECT_FALSE(image.IsSelected(-1, 0));
    EXPECT_FALSE(image.IsSelected(30, 0));

    // RECT lists left, top, right, bottom, and y grows upwards here, so top is the larger number.
    // Only left and right are reversed in this one, and they come back ordered as 0 and 10.
    RECT reversed = {10, 20, 0, 5};
    ASSERT_TRUE(image.SelectRect(reversed));
    // This is a reference, so the expectations below see every later change of the box without
    // fetching it again.
    const RECT& box = image.info.rcSelection;
    EXPECT_EQ(0, box.left);
    EXPECT_EQ(5, box.bottom);
    EXPECT_EQ(10, box.right);
    EXPECT_EQ(20, box.top);
    // Left and bottom belong to the rectangle, right and top do not. (9, 19) is the last pixel
    // inside, while x = 10 and y = 20 are already out.
    EXPECT_TRUE(image.IsSelected(9, 19));
    EXPECT_TRUE(image.IsSelected(0, 5));
    EXPECT_FALSE(image.IsSelected(10, 10));
    EXPECT_FALSE(image.IsSelected(5, 20));
    EXPECT_FALSE(image.IsSelected(5, 4));

    // The part beyond the 30x25 image is cut off: right goes from 40 to 30 and top from 40 to 25,
    // which keeps (29, 24) as the last selected pixel.
    RECT outside = {25, 40, 40, 22};
    ASSERT_TRUE(image.SelectRect(outside));
    EXPECT_EQ(30, box.right);
    EXPECT_EQ(25, box.top);
    EXPECT_TRUE(image.IsSelected(29, 24));

    ASSERT_TRUE(image.ClearSelection());
    // An empty box is kept inside out, with left at the image width and right at 0. The next shape
    // can then only pull left down and push right up.
    EXPECT_EQ(30, box.left);
    EXPECT_EQ(0, box.right);
    EXPECT_FALSE(image.IsSelected(5, 10));
    // Only one pixel wide, from x 5 to 6. The ellipse is refused, and the box must stay empty as
    // if the call had not been made.
    RECT thin = {5, 5, 6, 15};
    EXPECT_FALSE(image.SelectEllipse(thin));
    EXPECT_EQ(30, box.left);
    // A circle of diameter 20 centred near (10, 10). (10, 1) is about 9 away and inside; the
    // corners (1, 1) and (19, 19) are more than 12 away and stay out, although the box covers
    // them.
    RECT round = {0, 20, 20, 0};
    ASSERT_TRUE(image.SelectEllipse(round));
    EXPECT_TRUE(image.IsSelected(10, 10));
    EXPECT_TRUE(image.IsSelected(10, 1));
    EXPECT_FALSE(image.IsSelected(1, 1));
    EXPECT_FALSE(image.IsSelected(19, 19));
    EXPECT_EQ(0, box.left);
    EXPECT_EQ(20, box.right);

    // A single pixel leaves the box; inverting a cleared selection marks all, box still empty.
    image.ClearSelection();
    EXPECT_TRUE(image.SelectPixel(3, 3));
    EXPECT_FALSE(image.SelectPixel(30, 3));
    EXPECT_TRUE(image.IsSelected(3, 3));
    EXPECT_EQ(0, box.right);
    image.ClearSelection();
    EXPECT_TRUE(image.InvertSelection());
    EXPECT_TRUE(image.IsSelected(12, 12));
    EXPECT_EQ(0, box.top);
    EXPECT_TRUE(image.DeleteSelection());
    // Clearing and inverting need an existing mask. Once it is deleted both return false and do
    // not create a new one.
    EXPECT_FALSE(image.ClearSelection());
    EXPECT_FALSE(image.InvertSelection());
}

TEST(RasterSelection, PolygonsAndColours)
{
    CRaster image(20, 20, 24, 0);
    image.Clear(0);
    // The slanted edge runs where x + y = 14. (7, 7) lies exactly on it and is selected, (4, 4)
    // with sum 8 is inside, and (10, 10) with sum 20 is beyond. Two points enclose nothing and are
    // refused.
    const POINT triangle[3] = {{2, 2}, {12, 2}, {2, 12}};
    EXPECT_FALSE(image.SelectPolygon(triangle, 2));
    ASSERT_TRUE(image.SelectPolygon(triangle, 3));
    EXPECT_TRUE(image.IsSelected(2, 2));     // corner, on the edges
    EXPECT_TRUE(image.IsSelected(4, 4));     // inside
    EXPECT_TRUE(image.IsSelected(7, 7));     // on the slanted edge
    EXPECT_FALSE(image.IsSelected(10, 10));  // beyond it
    EXPECT_FALSE(image.IsSelected(1, 1));
    // The polygon's box is looser than the shape by one pixel: left is 2 - 1 = 1, and top is 12 +
    // 1 for the open end + 1 = 14.
    EXPECT_EQ(1, image.info.rcSelection.left);
    EXPECT_EQ(14, image.info.rcSelection.top);

    // The triangle contains (2, 2) and has (6, 2) on its lower edge, so the mask is dropped first
    // to keep it out of the results for the squares.
    image.DeleteSelection();
    // The point (-1, -1) ends one outline and starts the next. No edge joins the two squares, so
    // the pixels between them, such as (7, 7) and (6, 2), stay unselected.
    const POINT squares[9] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}, {-1, -1}, {10, 10}, {14, 10}, {14, 14}, {10, 14}};
    ASSERT_TRUE(image.SelectPolygon(squares, 9));
    EXPECT_TRUE(image.IsSelected(2, 2));
    EXPECT_TRUE(image.IsSelected(12, 12));
    EXPECT_FALSE(image.IsSelected(7, 7));
    EXPECT_FALSE(image.IsSelected(6, 2));

    // One pixel wide or high images fill without running out of queue.
    CRaster line(1, 9, 8, 0);
    const POINT column[3] = {{0, 0}, {0, 8}, {0, 4}};
    EXPECT_TRUE(line.SelectPolygon(column, 3));
    EXPECT_TRUE(line.IsSelected(0, 6));

    image.DeleteSelection();
    image.SetPixelColor(3, 4, Rgb(1, 2, 3));
    image.SetPixelColor(8, 2, Rgb(1, 2, 3));
    // The fourth value, 99, differs from the pixels and must be ignored when colours are compared.
    // The matches at (3, 4) and (8, 2) give a tight box: 3 to 9 across and 2 to 5 upwards, with
    // the upper ends open.
    ASSERT_TRUE(image.SelectColor(Rgb(1, 2, 3, 99)));
    EXPECT_TRUE(image.IsSelected(3, 4));
    EXPECT_FALSE(image.IsSelected(3, 3));
    EXPECT_EQ(3, image.info.rcSelection.left);
    EXPECT_EQ(2, image.info.rcSelection.bottom);
    EXPECT_EQ(9, image.info.rcSelection.right);
    EXPECT_EQ(5, image.info.rcSelection.top);
    // A copy by value this time. Selecting a colour that no pixel has still succeeds, and it must
    // leave the box exactly as it was.
    RECT before = image.info.rcSelection;
    ASSERT_TRUE(image.SelectColor(Rgb(9, 9, 9)));
    EXPECT_EQ(0, memcmp(&before, &image.info.rcSelection, sizeof(RECT)));

    // Copying a selection depends on equal size and not on depth, so the 8-bit 20x20 image accepts
    // it from a 24-bit one and the 5x5 image does not.
    CRaster copy(20, 20, 8, 0), other(5, 5, 8, 0);
    ASSERT_TRUE(copy.CopySelection(image));
    EXPECT_TRUE(copy.IsSelected(8, 2));
    EXPECT_EQ(9, copy.info.rcSelection.right);
    EXPECT_FALSE(other.CopySelection(image));
}

TEST(RasterDepth, GreyLevelsAndNegative)
{
    CRaster rgb(4, 1, 24, 0);
    rgb.SetPixelColor(0, 0, Rgb(255, 255, 255));
    rgb.SetPixelColor(1, 0, Rgb(255, 0, 0));
    rgb.SetPixelColor(2, 0, Rgb(0, 255, 0));
    rgb.SetPixelColor(3, 0, Rgb(0, 0, 255));
    rgb.CreateAlpha();
    rgb.SetPixelAlpha(2, 0, 33);
    ASSERT_TRUE(rgb.GrayScale());
    EXPECT_EQ(8, rgb.GetBpp());
    EXPECT_TRUE(rgb.IsGrayScale());
    // The usual luma weights 0.299, 0.587 and 0.114, rounded down: red gives 76.2, green 149.7 and
    // blue 29.1. White must still reach 255, so the weights may not lose a level in their sum.
    const BYTE levels[4] = {255, 76, 149, 29};
    for (int x = 0; x < 4; x++)
        EXPECT_EQ(levels[x], rgb.GetPixelIndex(x, 0));
    EXPECT_EQ(33, rgb.GetPixelAlpha(2, 0));

    CRaster one(3, 1, 1, ImageTypeGif);
    one.SetPaletteColor(1, 255, 255, 255, 0);
    one.Clear(0);
    one.SetPixelIndex(2, 0, 1);
    ASSERT_TRUE(one.GrayScale());
    EXPECT_EQ(8, one.GetBpp());
    EXPECT_EQ((DWORD)ImageTypeGif, one.info.dwImageType);
    EXPECT_EQ(255, one.GetPixelIndex(2, 0));
    EXPECT_EQ(0, one.GetPixelIndex(0, 0));

    CRaster pal(2, 1, 8, 0);
    pal.SetPaletteColor(3, 255, 0, 0, 0);
    // The pixels change from index 3 to grey level 76, so the transparent index has to move to 76
    // with them or it would mark the wrong entry.
    pal.SetTransparentIndex(3);
    pal.Clear(3);
    ASSERT_TRUE(pal.GrayScale());
    EXPECT_EQ(76, pal.GetTransparentIndex());
    EXPECT_EQ(76, pal.GetPixelIndex(1, 0));

    CRaster neg(2, 2, 24, 0);
    neg.Clear(10);
    neg.info.rgbTransColor = Rgb(1, 2, 3);
    // Taken before the first negation. Since 255 - (255 - v) = v, the second one must restore the
    // whole bitmap byte for byte, header and palette area included.
    CRaster start(neg);
    ASSERT_TRUE(neg.Negate());
    EXPECT_EQ(245, neg.GetPixelColor(1, 1).rgbGreen);
    EXPECT_TRUE(SameRgb(Rgb(254, 253, 252), neg.info.rgbTransColor));
    ASSERT_TRUE(neg.Negate());
    EXPECT_EQ(0, memcmp(start.pDib, neg.pDib, start.GetSize()));

    CRaster colours(2, 1, 4, 0);
    colours.SetPaletteColor(0, 10, 20, 30, 0);
    // Selects just pixel (0, 0). For a palette image the negation works on the entries, so the
    // selection does not limit it: entry 15 turns from black to white as well.
    RECT r = {0, 1, 1, 0};
    colours.SelectRect(r);
    ASSERT_TRUE(colours.Negate());
    EXPECT_TRUE(SameRgb(Rgb(245, 235, 225), colours.GetPaletteColor(0)));
    EXPECT_TRUE(SameRgb(Rgb(255, 255, 255), colours.GetPaletteColor(15)));
}

TEST(RasterDepth, IncreaseDepth)
{
    CRaster image(3, 1, 8, 0);
    // Asking for the present depth succeeds without doing anything. A smaller depth, or 16 bits,
    // is refused.
    EXPECT_TRUE(image.IncreaseDepth(8));
    EXPECT_FALSE(image.IncreaseDepth(4));
    EXPECT_FALSE(image.IncreaseDepth(16));
    CRaster rgb(1, 1, 24, 0);
    EXPECT_FALSE(rgb.IncreaseDepth(8));

    CRaster four(3, 1, 4, ImageTypeBmp);
    four.SetPaletteColor(5, 1, 2, 3, 0);
    // Each half of 0x55 is 5, so all three pixels use entry 5, including the odd last one that
    // shares its byte with padding.
    four.Clear(0x55);
    ASSERT_TRUE(four.IncreaseDepth(8));
    EXPECT_EQ(8, four.GetBpp());
    EXPECT_EQ(5, four.GetPixelIndex(2, 0));
    EXPECT_TRUE(SameRgb(Rgb(1, 2, 3), four.GetPaletteColor(5)));

    // Palette alpha moves into the channel; the transparent entry becomes the transparent colour.
    CRaster pal(2, 1, 8, 0);
    pal.SetPaletteColor(0, 10, 20, 30, 200);
    pal.SetPaletteColor(1, 40, 50, 60, 7);
    pal.Clear(0);
    pal.SetPixelIndex(1, 0, 1);
    pal.SetTransparentIndex(1);
    ASSERT_TRUE(pal.IncreaseDepth(24));
    EXPECT_EQ(24, pal.GetBpp());
    ASSERT_TRUE(pal.HasAlpha());
    EXPECT_EQ(200, pal.GetPixelAlpha(0, 0));
    EXPECT_EQ(7, pal.GetPixelAlpha(1, 0));
    EXPECT_TRUE(SameRgb(Rgb(40, 50, 60), pal.GetPixelColor(1, 0)));
    EXPECT_TRUE(SameRgb(Rgb(40, 50, 60), pal.info.rgbTransColor));
}

TEST(RasterDepth, DecreaseToTheStandardPalette)
{
    CRaster rgb(3, 1, 24, 0);
    rgb.SetPixelColor(0, 0, Rgb(255, 0, 0));   // (254, 0, 0) at 40 is one step away
    rgb.SetPixelColor(1, 0, Rgb(160, 160, 166));
    rgb.SetPixelColor(2, 0, Rgb(3, 3, 3));
    // The NULL palette selects the built-in one. As with increasing, asking for the present depth
    // is a success that changes nothing, and the last call shows that this method never goes up.
    EXPECT_TRUE(rgb.DecreaseDepth(24, false, NULL, 0));
    EXPECT_EQ(24, rgb.GetBpp());
    ASSERT_TRUE(rgb.DecreaseDepth(8, false, NULL, 0));
    EXPECT_EQ(8, rgb.GetBpp());
    EXPECT_EQ(249, rgb.GetPixelIndex(0, 0));     // (255, 0, 0)
    EXPECT_EQ(247, rgb.GetPixelIndex(1, 0));     // (160, 160, 164)
    EXPECT_EQ(0, rgb.GetPixelIndex(2, 0));
    EXPECT_FALSE(rgb.DecreaseDepth(24, false, NULL, 0));

    CRaster four(2, 1, 24, 0);
    four.SetPixelColor(0, 0, Rgb(120, 0, 0));
    four.SetPixelColor(1, 0, Rgb(250, 250, 250));
    ASSERT_TRUE(four.DecreaseDepth(4, false, NULL, 0));
    EXPECT_EQ(1, four.GetPixelIndex(0, 0));
    EXPECT_EQ(15, four.GetPixelIndex(1, 0));

    // One grey level on each side of the middle: 100 is nearer to black and 200 nearer to white.
    CRaster bw(2, 1, 8, 0);
    bw.SetGrayPalette();
    bw.SetPixelIndex(0, 0, 100);
    bw.SetPixelIndex(1, 0, 200);
    ASSERT_TRUE(bw.DecreaseDepth(1, false, NULL, 0));
    EXPECT_EQ(0, bw.GetPixelIndex(0, 0));
    EXPECT_EQ(1, bw.GetPixelIndex(1, 0));

    // Error diffusion of mid grey to black and white alternates.
    CRaster grey(8, 1, 24, 0);
    for (int x = 0; x < 8; x++)
        grey.SetPixelColor(x, 0, Rgb(128, 128, 128));
    ASSERT_TRUE(grey.DecreaseDepth(1, true, NULL, 0));
    // With two entries the index is 0 or 1, so the sum of the indices is the number of white
    // pixels. Level 128 should give about 4 of 8, and the range leaves room for how the error is
    // passed on.
    int white = 0;
    for (int x = 0; x < 8; x++)
        white += grey.GetPixelIndex(x, 0);
    EXPECT_GE(white, 3);
    EXPECT_LE(white, 5);
}

TEST(RasterDepth, DitherMidGrey)
{
    CRaster ordered(8, 8, 8, 0);
    ordered.SetGrayPalette();
    ordered.Clear(128);
    ASSERT_TRUE(ordered.Dither(1));
    EXPECT_EQ(1, ordered.GetBpp());
    // A cell gives white when its number is below 8, so level 128 turns exactly half of the 16
    // cells white. Row 0 holds 0, 8, 2, 10 and becomes white, black, white, black, and the pattern
    // repeats every 4 pixels.
    const BYTE matrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            EXPECT_EQ(matrix[y % 4][x % 4] < 8 ? 1 : 0, ordered.GetPixelIndex(x, y)) << x << "," << y;
    EXPECT_TRUE(SameRgb(Rgb(255, 255, 255), ordered.GetPaletteColor(1)));

    // Diffusion: 128 is below 129, so the first pixel is black and its error of 128 makes the
    // next (128 + 56 = 184) white.
    CRaster diffused(8, 2, 24, 0);
    diffused.Clear(128);
    ASSERT_TRUE(diffused.Dither(0));
    EXPECT_EQ(0, diffused.GetPixelIndex(0, 0));
    EXPECT_EQ(1, diffused.GetPixelIndex(1, 0));
    int white = 0;
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 8; x++)
            white += diffused.GetPixelIndex(x, y);
    // About half of the 16 pixels should be white. The exact number depends on how the error
    // spreads into the second row, so a margin of 2 is left on each side.
    EXPECT_GE(white, 6);
    EXPECT_LE(white, 10);
    // An image that already has 1 bit needs no work and counts as success, whereas an image
    // without pixels is a failure.
    CRaster one(2, 2, 1, 0);
    EXPECT_TRUE(one.Dither(1));
    CRaster empty;
    EXPECT_FALSE(empty.Dither(1));
}
