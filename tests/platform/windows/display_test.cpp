// The demo on a real display: run under a private X server, its pixels must reach the server's
// frame buffer.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Xvfb keeps its screen as an XWD file in the -fbdir folder: a header whose fields are 32-bit
// big-endian words, a colour map, then the pixels.
struct XwdImage {
    int cx = 0, cy = 0, nBpp = 0, nStride = 0, nByteOrder = 0;
    std::vector<unsigned char> data;
    size_t nPixels = 0;   // offset of the first pixel

    bool Load(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        if (data.size() < 100)
            return false;
        auto word = [&](int i) {
            const unsigned char* p = &data[(size_t)i * 4];
            return (unsigned)p[0] << 24 | (unsigned)p[1] << 16 | (unsigned)p[2] << 8 | p[3];
        };
        unsigned nHeader = word(0);
        cx = (int)word(4);
        cy = (int)word(5);
        nByteOrder = (int)word(7);
        nBpp = (int)word(11);
        nStride = (int)word(12);
        unsigned nColors = word(19);
        nPixels = nHeader + (size_t)nColors * 12;
        return nBpp == 32 && nPixels + (size_t)nStride * cy <= data.size();
    }

    int Count(unsigned char r, unsigned char g, unsigned char b) const
    {
        int n = 0;
        for (int y = 0; y < cy; y++)
            for (int x = 0; x < cx; x++) {
                const unsigned char* p = &data[nPixels + (size_t)y * nStride + (size_t)x * 4];
                bool bMatch = nByteOrder == 0 ? (p[2] == r && p[1] == g && p[0] == b)
                                              : (p[1] == r && p[2] == g && p[3] == b);
                n += bMatch;
            }
        return n;
    }
};

TEST(Display, TheDemoShowsOnAnXServer)
{
    if (!Exists("/usr/bin/Xvfb") || !Exists(ZELK_BUILD_DIR "/demo/windows-demo"))
        GTEST_SKIP() << "no Xvfb, or the demo is not built";
    int nDisplay = 90;
    while (nDisplay < 140 && Exists("/tmp/.X" + std::to_string(nDisplay) + "-lock"))
        nDisplay++;
    char szDir[] = "/tmp/zelk-xvfb-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(szDir));
    std::string display = ":" + std::to_string(nDisplay);
    pid_t pidX = fork();
    if (pidX == 0) {
        execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-fbdir", szDir,
              "-nolisten", "tcp", (char*)nullptr);
        _exit(127);
    }
    ASSERT_GT(pidX, 0);
    std::string fb = std::string(szDir) + "/Xvfb_screen0";
    std::string sock = "/tmp/.X11-unix/X" + std::to_string(nDisplay);
    for (int i = 0; i < 100 && !(Exists(fb) && Exists(sock)); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    std::string cmd = "DISPLAY=" + display + " ZELK_DEMO_SECONDS=3 " ZELK_BUILD_DIR "/demo/windows-demo 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(nullptr, p);
    std::string out;
    char line[256];
    while (fgets(line, sizeof(line), p)) {
        out += line;
        if (out.find("painted") != std::string::npos)
            break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    XwdImage image;
    bool bLoaded = image.Load(fb);
    while (fgets(line, sizeof(line), p))
        out += line;
    int rc = pclose(p);
    kill(pidX, SIGTERM);
    waitpid(pidX, nullptr, 0);

    EXPECT_NE(std::string::npos, out.find("on the display")) << out;
    EXPECT_EQ(0, rc) << out;
    ASSERT_TRUE(bLoaded);
    // The first tile is a 220x140 orange block.
    EXPECT_GT(image.Count(250, 120, 30), 200 * 120);
    EXPECT_GT(image.Count(40, 90, 220), 200 * 120);
    unlink(fb.c_str());
    rmdir(szDir);
}

TEST(Display, WithoutADisplayTheDemoRunsHeadless)
{
    if (!Exists(ZELK_BUILD_DIR "/demo/windows-demo"))
        GTEST_SKIP() << "the demo is not built";
    FILE* p = popen("env -u DISPLAY ZELK_DEMO_SECONDS=1 " ZELK_BUILD_DIR "/demo/windows-demo 2>&1", "r");
    ASSERT_NE(nullptr, p);
    std::string out;
    char line[256];
    while (fgets(line, sizeof(line), p))
        out += line;
    EXPECT_EQ(0, pclose(p));
    EXPECT_NE(std::string::npos, out.find("headless")) << out;
    EXPECT_NE(std::string::npos, out.find("painted")) << out;
}

} // namespace
