// The demonstration program run headless: it ends by itself with exit code 0 and its screenshot
// shows both lines of text and the decoded image where the program puts them. Driven by a script
// file, it takes the script's clicks and typing and ends when the script says.
#include <gtest/gtest.h>
#include <host.h>
#include <png.h>

#include "../support/run.h"

#include <stdio.h>
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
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

ProgramRun RunDemo(const std::string& env)
{
    return RunProgram("env -u DISPLAY -u ZELK_DISPLAY " + env + " " ZELK_BUILD_DIR "/demo/zelk-demo");
}

// The program's layout (client coordinates) and colours.
const uint32_t kText = 0x14288C;
const uint32_t kBack = 0xFAF8F0;
const uint32_t kQuadrants[4] = {0xE63C32, 0x289650, 0x285AD2, 0xFABE1E};
// A scripted run shoots the whole 1024x768 screen, the dialog centred: its client area starts here.
const int kLeft = 119, kTop = 113;

} // namespace

TEST(Demo, RunsHeadlessAndShowsTextAndImage)
{
    // A picture of an earlier run must not stand in for this run's.
    std::remove(ZELK_BUILD_DIR "/demo/zelk-demo.png");
    ProgramRun run = RunDemo("");
    ASSERT_EQ(0, run.nExit) << run.out;
    const std::string& out = run.out;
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

// The dialog is centred on the 1024x768 screen: its client area starts at (119, 113). The script
// shoots the screen, clicks into the name field, types, clicks the scroll bar's page area right
// of the thumb (60 -> 70), shoots again and ends.
TEST(Demo, AScriptFileDrivesTheProgram)
{
    host::TemporaryRoot root;
    std::ofstream(root.Path() + "/run.txt") << "# the demonstration, driven\n"
                                               "Screenshot before.png\n"
                                               "Click 665 609\n"
                                               "Type \"Zelk 2026\"\n"
                                               "Click 450 609 left\n"
                                               "Screenshot after.png\n"
                                               "End\n";
    ProgramRun run = RunDemo("ZELK_ROOT='" + root.Path() + "' ZELK_SCRIPT='" + root.Path() + "/run.txt'");
    ASSERT_EQ(0, run.nExit) << run.out;
    EXPECT_EQ("", run.out) << "a scripted run takes no screenshot of its own";

    Image before, after;
    ASSERT_TRUE(LoadPng(root.Path() + "/before.png", &before));
    ASSERT_TRUE(LoadPng(root.Path() + "/after.png", &after));
    ASSERT_EQ(1024, after.cx);
    ASSERT_EQ(768, after.cy);
    EXPECT_EQ(kBack, before.At(kLeft + 5, kTop + 5));
    EXPECT_EQ(kBack, after.At(kLeft + 5, kTop + 5));
    // The painted part is as the program draws it, the same in both shots.
    EXPECT_EQ(kQuadrants[0], after.At(kLeft + 24 + 72, kTop + 170 + 16));
    int nChanged = 0;
    for (int y = kTop; y < kTop + 450; y++)
        for (int x = kLeft; x < kLeft + 784; x++)
            nChanged += before.At(x, y) != after.At(x, y);
    EXPECT_EQ(0, nChanged);

    // The name field: empty but for the caret before, the typed text after.
    const int xEdit = kLeft + 437, yEdit = kTop + 488, cxEdit = 220, cyEdit = 17;
    EXPECT_LT(before.Count(xEdit, yEdit, xEdit + cxEdit, yEdit + cyEdit, 0x000000), 20);
    EXPECT_GT(after.Count(xEdit, yEdit, xEdit + 60, yEdit + cyEdit, 0x000000), 80);

    // The progress bar follows the scroll bar: its blocks fill a tenth more of its ~374 pixels.
    auto fillEnd = [&](const Image& shot) {
        int xEnd = kLeft + 18;
        for (int x = xEnd; x < kLeft + 400; x++)
            if (shot.At(x, kTop + 529) == 0x000080)
                xEnd = x + 1;
        return xEnd - (kLeft + 18);
    };
    int nBefore = fillEnd(before), nAfter = fillEnd(after);
    EXPECT_NEAR(0.6 * 374, nBefore, 12);
    EXPECT_NEAR(0.7 * 374, nAfter, 12);
}

// A script the program cannot use ends it with the reason: exit code 2 for a line it cannot read
// (nothing runs), 3 when the steps run out while the program waits for more.
TEST(Demo, AFaultyScriptEndsTheRunWithTheReason)
{
    host::TemporaryRoot root;
    const std::string script = root.Path() + "/run.txt";
    struct {
        const char* text;
        int nExit;
        std::string message;
    } cases[] = {
        {"Click 665 609\nTyep \"Zelk\"\nEnd\n", 2, "zelk: " + script + ":2: unknown step or setting \"Tyep\"\n"},
        {"Click 665 609\n\n", 3, "zelk: a message loop would block with no script step left\n"
                                  "zelk: the script " + script + " has no step after line 1\n"},
    };
    for (const auto& t : cases) {
        std::ofstream(script) << t.text;
        ProgramRun run = RunDemo("ZELK_ROOT='" + root.Path() + "' ZELK_SCRIPT='" + script + "'");
        EXPECT_EQ(t.nExit, run.nExit) << t.text;
        EXPECT_EQ(t.message, run.out) << t.text;
    }
}

// Every run writes its picture's file beside the program and reads it back: runs side by side
// (as the tests run) must each read a whole picture, never one another run is still writing.
TEST(Demo, RunsSideBySideEachShowTheWholeImage)
{
    const int kRuns = 6;
    std::vector<host::TemporaryRoot> roots(kRuns);
    for (int nRound = 0; nRound < 5; nRound++) {
        SCOPED_TRACE(nRound);
        std::vector<ProgramRun> runs(kRuns);
        std::vector<std::thread> threads;
        for (int i = 0; i < kRuns; i++) {
            std::ofstream(roots[i].Path() + "/run.txt") << "Screenshot shot.png\nEnd\n";
            threads.emplace_back([&, i] {
                runs[i] = RunDemo("ZELK_ROOT='" + roots[i].Path() + "' ZELK_SCRIPT='" + roots[i].Path() + "/run.txt'");
            });
        }
        for (std::thread& t : threads)
            t.join();
        for (int i = 0; i < kRuns; i++) {
            SCOPED_TRACE(i);
            ASSERT_EQ(0, runs[i].nExit) << runs[i].out;
            Image shot;
            ASSERT_TRUE(LoadPng(roots[i].Path() + "/shot.png", &shot));
            EXPECT_EQ(kQuadrants[0], shot.At(kLeft + 24 + 72, kTop + 170 + 16));
            EXPECT_EQ(kQuadrants[3], shot.At(kLeft + 24 + 120, kTop + 170 + 112));
        }
    }
}
