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

// A line a child writes on a pipe, without its end; empty when the pipe ends first.
std::string ReadLine(FILE* p)
{
    std::string s;
    int c;
    while ((c = fgetc(p)) != EOF && c != '\n')
        s += (char)c;
    return s;
}

// Nothing here waits for a time: the server says when it takes connections, the demo stays until
// it is closed, and the frame buffer is read until the demo's tiles are in it (a limit only ends
// a run that hangs). A fixed wait after "painted" found no tile on a loaded machine: the demo
// announces its painting before the platform hands the frame to the display.
TEST(Display, TheDemoShowsOnAnXServer)
{
    if (!Exists("/usr/bin/Xvfb") || !Exists(ZELK_BUILD_DIR "/demo/windows-demo"))
        GTEST_SKIP() << "no Xvfb, or the demo is not built";
    char szDir[] = "/tmp/zelk-xvfb-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(szDir));
    // Xvfb picks a free display and writes its number once it takes connections.
    int afdReady[2];
    ASSERT_EQ(0, pipe(afdReady));
    pid_t pidX = fork();
    if (pidX == 0) {
        close(afdReady[0]);
        std::string fd = std::to_string(afdReady[1]);
        execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-fbdir", szDir,
              "-nolisten", "tcp", (char*)nullptr);
        _exit(127);
    }
    ASSERT_GT(pidX, 0);
    close(afdReady[1]);
    FILE* pReady = fdopen(afdReady[0], "r");
    std::string number = ReadLine(pReady);
    fclose(pReady);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    std::string fb = std::string(szDir) + "/Xvfb_screen0";

    // The demo without an end of its own; closed below as a window manager closes a window (SDL
    // turns SIGTERM into its quit event).
    int afdOut[2];
    ASSERT_EQ(0, pipe(afdOut));
    pid_t pidDemo = fork();
    if (pidDemo == 0) {
        dup2(afdOut[1], 1);
        dup2(afdOut[1], 2);
        close(afdOut[0]);
        close(afdOut[1]);
        setenv("DISPLAY", (":" + number).c_str(), 1);
        unsetenv("ZELK_DEMO_SECONDS");
        execl(ZELK_BUILD_DIR "/demo/windows-demo", "windows-demo", (char*)nullptr);
        _exit(127);
    }
    ASSERT_GT(pidDemo, 0);
    close(afdOut[1]);
    FILE* p = fdopen(afdOut[0], "r");
    std::string out, line;
    do {
        line = ReadLine(p);
        out += line + "\n";
    } while (!line.empty() && line.find("painted") == std::string::npos);

    XwdImage image;
    bool bShown = false, bEnded = false;
    int status = 0;
    auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!bShown && !bEnded && std::chrono::steady_clock::now() < limit) {
        // The first tile is a 220x140 orange block, the third a blue one.
        bShown = image.Load(fb) && image.Count(250, 120, 30) > 200 * 120 && image.Count(40, 90, 220) > 200 * 120;
        bEnded = waitpid(pidDemo, &status, WNOHANG) == pidDemo;
        if (!bShown && !bEnded)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!bEnded)
        kill(pidDemo, SIGTERM);
    while (!(line = ReadLine(p)).empty() || !feof(p))
        out += line + "\n";
    fclose(p);
    if (!bEnded)
        waitpid(pidDemo, &status, 0);
    kill(pidX, SIGTERM);
    waitpid(pidX, nullptr, 0);

    EXPECT_NE(std::string::npos, out.find("on the display")) << out;
    EXPECT_TRUE(bShown) << "the tiles did not reach the server's frame buffer";
    EXPECT_FALSE(bEnded) << "the demo ended before it was closed: " << out;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ": " << out;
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
