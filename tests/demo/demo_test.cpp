// The demonstration program run headless: it ends by itself with exit code 0 and its screenshot
// shows both lines of text and the decoded image where the program puts them.
#include <gtest/gtest.h>
#include <png.h>

#include <stdio.h>
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Image {
    int cx = 0, cy = 0;
    std::vector<uint8_t> rgb;
    uint32_t At(int x, int y) const
    {
        const uint8_t* p = &rgb[((size_t)y * cx + x) * 3];
        return (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
    }
    int Count(int x0, int y0, int x1, int y1, uint32_t rgbColor) const
    {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                n += At(x, y) == rgbColor;
        return n;
    }
};

bool LoadPng(const std::string& path, Image* pOut)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    pOut->cx = (int)image.width;
    pOut->cy = (int)image.height;
    pOut->rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, pOut->rgb.data(), 0, nullptr) != 0;
}

// The program's layout (client coordinates) and colours.
const uint32_t kText = 0x14288C;
const uint32_t kBack = 0xFAF8F0;
const uint32_t kQuadrants[4] = {0xE63C32, 0x289650, 0x285AD2, 0xFABE1E};

} // namespace

TEST(Demo, RunsHeadlessAndShowsTextAndImage)
{
    std::string cmd = "env -u DISPLAY -u ZELK_DISPLAY " ZELK_BUILD_DIR "/demo/zelk-demo 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(nullptr, p);
    std::string out;
    char line[512];
    while (fgets(line, sizeof(line), p))
        out += line;
    ASSERT_EQ(0, pclose(p)) << out;
    const std::string kTag = "screenshot ";
    size_t at = out.find(kTag);
    ASSERT_NE(std::string::npos, at) << out;
    std::string path = out.substr(at + kTag.size());
    path = path.substr(0, path.find('\n'));
    EXPECT_EQ(std::string(ZELK_BUILD_DIR "/demo/zelk-demo.png"), path);

    Image shot;
    ASSERT_TRUE(LoadPng(path, &shot)) << path;
    ASSERT_GE(shot.cx, 784);
    ASSERT_GE(shot.cy, 450);
    EXPECT_EQ(kBack, shot.At(5, 5));

    // The Persian line (rows 24-74) and the English one (rows 100-137) are written in the text
    // colour, about centred: ink on both sides of the middle, none at the far edges.
    struct Line {
        int y0, y1;
    } lines[] = {{24, 74}, {100, 137}};
    for (const Line& l : lines) {
        SCOPED_TRACE(l.y0);
        EXPECT_GT(shot.Count(392 - 150, l.y0, 392, l.y1, kText), 150);
        EXPECT_GT(shot.Count(392, l.y0, 392 + 150, l.y1, kText), 150);
        EXPECT_EQ(0, shot.Count(0, l.y0, 24, l.y1, kText));
        EXPECT_EQ(0, shot.Count(760, l.y0, 784, l.y1, kText));
    }
    EXPECT_EQ(0, shot.Count(0, 74, 784, 100, kText));

    // The image at (24, 170), 192x128, and stretched twice its size at (260, 170): a point of each
    // quadrant away from the grey diagonal has the quadrant's colour.
    const int kPoints[4][2] = {{72, 16}, {144, 32}, {48, 96}, {120, 112}};
    for (int q = 0; q < 4; q++) {
        SCOPED_TRACE(q);
        int x = kPoints[q][0], y = kPoints[q][1];
        EXPECT_EQ(kQuadrants[q], shot.At(24 + x, 170 + y));
        EXPECT_EQ(kQuadrants[q], shot.At(260 + 2 * x, 170 + 2 * y));
    }
    EXPECT_EQ(0x5A5A5Au, shot.At(24 + 96, 170 + 64));
}
