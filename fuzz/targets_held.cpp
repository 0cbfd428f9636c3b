// Files the system holds in place, changed under it by another program: a plain bitmap viewed in
// its file, a bitmap font added with AddFontResource. The input is a script of what the other
// program does (rewrites a range, cuts, grows, replaces or deletes the file) and of what the
// program does meanwhile (reads and draws, changes pixels, saves the picture over its own file).
#include "fuzz_targets.h"

#include <windows.h>
#include <host.h>
#include <host_files.h>

#include "font/fnt_file.h"
#include "raster.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fuzz {
namespace {

// A plain bottom-up 24-bit bitmap of 1-64 x 1-64 pixels, its rows from the input: the layout a
// picture keeps viewed in its file.
std::string PlainBitmap(Reader& s)
{
    const DWORD width = 1 + DWORD(s.Next() % 64), height = 1 + DWORD(s.Next() % 64);
    const DWORD rowBytes = (width * 3 + 3) & ~3u, bits = rowBytes * height;
    std::string file(54, '\0');
    auto put32 = [&](size_t o, DWORD v) { memcpy(&file[o], &v, 4); };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, 54 + bits);
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    put32(26, 1 | (24 << 16));
    std::string rows = s.Take(bits);
    rows.resize(bits, '\x5A');
    return file + rows;
}

// One change by another program to the file at strHost (ops 0-4; false for the others). Its calls
// may fail, as when the file was deleted before: that is part of the script.
bool ChangeElsewhere(Reader& s, int nOp, const std::string& strHost)
{
    if (nOp > 4)
        return false;
    struct stat st;
    off_t size = stat(strHost.c_str(), &st) == 0 ? st.st_size : 0;
    off_t at = off_t((s.Next() | (s.Next() << 8)) % (size + 1));
    int rc = 0;
    if (nOp == 0) {   // a range rewritten in place
        std::string bytes = s.Take(size_t(s.Next()));
        int fd = open(strHost.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            rc = int(pwrite(fd, bytes.data(), bytes.size(), at));
            close(fd);
        }
    } else if (nOp == 1) {   // cut
        rc = truncate(strHost.c_str(), at);
    } else if (nOp == 2) {   // grown
        rc = truncate(strHost.c_str(), size + at);
    } else if (nOp == 3) {   // replaced by a file of other bytes
        std::string strOther = strHost + ".new";
        if (FILE* f = fopen(strOther.c_str(), "wb")) {
            std::string bytes = s.Take(size_t(s.Next()) * 16);
            fwrite(bytes.data(), 1, bytes.size(), f);
            fclose(f);
            rc = rename(strOther.c_str(), strHost.c_str());
        }
    } else {   // deleted
        rc = unlink(strHost.c_str());
    }
    (void)rc;
    return true;
}

void CheckFailed(const char* pszWhat)
{
    fprintf(stderr, "held_files: %s\n", pszWhat);
    abort();
}

void HeldPicture(Reader& s)
{
    const std::string strHost = Root().Path() + "/c/held.bmp", strPath = "C:\\held.bmp";
    const std::string file = PlainBitmap(s);
    PutFile("held.bmp", reinterpret_cast<const uint8_t*>(file.data()), file.size());
    CRaster image;
    if (!image.Load(strPath.c_str()) || image.nDibBlock != CRaster::DibFileView)
        CheckFailed("a plain bitmap is viewed in its file");
    HDC hdc = CreateCompatibleDC(NULL);
    HBITMAP hbm = CreateCompatibleBitmap(hdc, 64, 64);
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    while (s.n) {
        int nOp = s.Next() % 8;
        if (ChangeElsewhere(s, nOp, strHost))
            continue;
        long x = long(s.Next() % image.GetWidth()), y = long(s.Next() % image.GetHeight());
        if (nOp == 5) {   // read and drawn
            unsigned sum = 0;
            for (long yy = 0; yy < long(image.GetHeight()); yy++)
                for (long xx = 0; xx < long(image.GetWidth()); xx++)
                    sum += image.GetPixelColor(xx, yy, false).rgbGreen;
            image.Draw(hdc, 0, 0);
            (void)sum;
        } else if (nOp == 6) {   // changed by the program
            RGBQUAD c = {BYTE(s.Next()), BYTE(s.Next()), BYTE(s.Next()), 0};
            image.SetPixelColor(x, y, c);
            RGBQUAD got = image.GetPixelColor(x, y, false);
            if (got.rgbRed != c.rgbRed || got.rgbGreen != c.rgbGreen || got.rgbBlue != c.rgbBlue)
                CheckFailed("a pixel the program set stays");
        } else {   // saved over its own file, which is then viewed again
            if (!image.Save(strPath.c_str(), ImageTypeBmp))
                CheckFailed("a picture saves over the file it was loaded from");
            CRaster again;
            if (!again.Load(strPath.c_str()) || again.GetWidth() != image.GetWidth() ||
                again.GetHeight() != image.GetHeight() || again.GetSize() != image.GetSize() ||
                memcmp(again.GetBits(0), image.GetBits(0), image.GetHeight() * image.info.dwRowBytes) != 0)
                CheckFailed("the file saved holds the picture");
            image.Transfer(again);
        }
    }
    SelectObject(hdc, hOld);
    DeleteObject(hbm);
    DeleteDC(hdc);
}

void HeldFont(Reader& s)
{
    const std::string strHost = Root().Path() + "/c/held.fon", strPath = "C:\\held.fon";
    const std::string file = s.Take(size_t(s.Next() | (s.Next() << 8)) * 4);
    const std::vector<uint8_t> bytes(file.begin(), file.end());
    PutFile("held.fon", bytes.data(), bytes.size());
    if (AddFontResourceA(strPath.c_str()) <= 0)
        return;
    const std::vector<font::FntFace> faces = font::ReadBitmapFontFile(bytes);
    HDC hdc = CreateCompatibleDC(NULL);
    HBITMAP hbm = CreateCompatibleBitmap(hdc, 64, 32);
    HGDIOBJ hOldBitmap = SelectObject(hdc, hbm);
    while (s.n) {
        int nOp = s.Next() % 6;
        if (ChangeElsewhere(s, nOp, strHost) || faces.empty())
            continue;
        // Drawn with one face, a fresh font of it each time (its glyphs made from the file as it
        // is now), and then the characters the input names.
        const font::FntFace& face = faces[size_t(s.Next()) % faces.size()];
        LOGFONTA lf = {};
        lf.lfHeight = face.wPixHeight;
        lf.lfCharSet = face.byCharSet;
        lf.lfWeight = s.Next() & 1 ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = BYTE(s.Next() & 1);
        lstrcpynA(lf.lfFaceName, face.strFace.c_str(), LF_FACESIZE);
        HFONT hFont = CreateFontIndirectA(&lf);
        HGDIOBJ hOld = SelectObject(hdc, hFont);
        std::string text = s.Take(8);
        TextOutA(hdc, 0, 0, text.data(), int(text.size()));
        SelectObject(hdc, hOld);
        DeleteObject(hFont);
    }
    SelectObject(hdc, hOldBitmap);
    DeleteObject(hbm);
    DeleteDC(hdc);
    RemoveFontResourceA(strPath.c_str());
}

} // namespace

void HeldFiles(const uint8_t* pData, size_t nSize)
{
    Reader s{pData, nSize};
    if (s.Next() & 1)
        HeldFont(s);
    else
        HeldPicture(s);
    ForgetReports();
}

} // namespace fuzz
