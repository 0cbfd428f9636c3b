// Saving a picture over a file: every encoder tells a write that did not reach the file, and a
// save that fails or is killed part-way leaves the old file whole, the picture whole, and no
// file of its own behind.
#include <gtest/gtest.h>
#include "imagefixtures.h"
#include "imagestdiofile.h"
#include "../../support/faults.h"
#include <host.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <filesystem>
#include <memory>
#include <set>

namespace save_test {
namespace {

struct Format
{
    const char* name;
    DWORD type;
    WORD bpp;
};
const Format kFormats[] = {
    {"bmp24", ImageTypeBmp, 24}, {"bmp8", ImageTypeBmp, 8},   {"gif", ImageTypeGif, 8},   {"jpeg", ImageTypeJpg, 24},
    {"png", ImageTypePng, 24},   {"ico", ImageTypeIco, 24},   {"tiff", ImageTypeTif, 24}, {"tga", ImageTypeTga, 24},
    {"pcx", ImageTypePcx, 24},   {"wbmp", ImageTypeWbmp, 1},  {"jp2", ImageTypeJp2, 24},  {"jpc", ImageTypeJpc, 24},
    {"pgx", ImageTypePgx, 8},    {"pnm", ImageTypePnm, 24},   {"ras", ImageTypeRas, 24},
};

// A picture whose pixels differ across it; `seed` makes another one of the same size.
void Paint(CRaster& image, int seed)
{
    const long width = (long)image.GetWidth(), height = (long)image.GetHeight();
    for (long y = 0; y < height; y++)
        for (long x = 0; x < width; x++) {
            if (image.GetBpp() == 24)
                image.SetPixelColor(x, y, Rgb(BYTE(x * 7 + seed), BYTE(y * 5 + seed), BYTE((x ^ y) + seed)));
            else
                image.SetPixelIndex(x, y, BYTE(image.GetBpp() == 1 ? (x + y + seed) & 1 : x + y * 3 + seed));
        }
}

CRaster* NewPicture(const Format& f, DWORD width, DWORD height, int seed)
{
    CRaster* image = new CRaster(width, height, f.bpp, f.type);
    if (f.bpp == 8)
        image->SetGrayPalette();
    else if (f.bpp == 1)
        image->SetPaletteColor(1, Rgb(255, 255, 255));
    Paint(*image, seed);
    return image;
}

// A folder of the test's own, open to every user, removed with what is in it.
struct Folder
{
    std::string path;
    Folder()
    {
        char name[] = "/tmp/zelk-saveXXXXXX";
        path = mkdtemp(name);
        faults::Share(path);
    }
    ~Folder()
    {
        chmod(path.c_str(), 0777);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string Host(const char* name) const { return path + "/" + name; }
    std::string Windows(const char* name) const { return "Z:" + Host(name); }
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path))
            names.insert(e.path().filename().string());
        return names;
    }
};

// Whether a name is one a save of `name` gives its side file: the name, "$" and eight
// hexadecimal digits.
bool IsSideFile(const std::string& name, const std::string& other)
{
    return other.size() == name.size() + 9 && other.compare(0, name.size() + 1, name + "$") == 0 &&
           other.find_first_not_of("0123456789ABCDEF", name.size() + 1) == std::string::npos;
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    if (!bytes.empty())
        fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    chmod(path.c_str(), 0666);
}

// The picture the tests save: the old file loaded and one pixel changed, or a new picture when
// there is no old one to load.
bool LoadAndChange(CRaster& image, const Format& f, const std::string& path, bool fromFile)
{
    if (fromFile) {
        if (!image.Load(path.c_str(), f.type))
            return false;
    } else {
        CRaster* made = NewPicture(f, 200, 100, 3);
        image.Transfer(*made);
        delete made;
    }
    if (f.bpp == 24)
        image.SetPixelColor(5, 7, Rgb(250, 250, 250));
    else
        image.SetPixelIndex(5, 7, f.bpp == 1 ? 1 : 255);
    return true;
}

// The bytes a save of that picture writes. The picture is gone when this returns: one viewed in
// the file would hold it, and a process forked meanwhile could not replace it.
Bytes ChangedBytes(const Format& f, const std::string& path, bool fromFile)
{
    CRaster changed;
    if (!LoadAndChange(changed, f, path, fromFile))
        return Bytes();
    return EncodeBytes(changed, f.type);
}

TEST(RasterEncoders, EveryWriterTellsWritesThatDoNotReachTheFile)
{
    // libtiff's refusals show in message boxes: answered here.
    host::SetMessageBoxAsker([](const std::string&, const std::string&, UINT) { return IDOK; });
    FILE* full = fopen("/dev/full", "wb");
    for (const Format& f : kFormats) {
        for (DWORD side : {8u, 200u}) {
            SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(side) + " pixels a side");
            std::unique_ptr<CRaster> image(NewPicture(f, side, side / 2, 0));
            const Bytes whole = EncodeBytes(*image, f.type);
            ASSERT_FALSE(whole.empty()) << image->GetLastError();
            // Nothing, one byte, half the file and all but its last byte.
            for (long limit : {0L, 1L, (long)whole.size() / 2, (long)whole.size() - 1}) {
                ShortFile file(limit);
                EXPECT_FALSE(image->Encode(&file, f.type)) << limit << " of " << whole.size() << " bytes";
                EXPECT_STRNE("", image->GetLastError());
            }
            // A device that takes no byte: a small file's bytes wait in the stream's buffer and
            // are refused only when it goes out.
            if (full) {
                EXPECT_FALSE(image->Encode(full, f.type)) << "into /dev/full";
                clearerr(full);
            }
        }
    }
    if (full)
        fclose(full);
    host::SetMessageBoxAsker(nullptr);
}

// A disk that fills part-way (a file size limit stands in for it): the save answers failure with
// the text and the error a Windows program reads, the old file stays byte for byte, the picture
// stays as it was changed (still viewed in its file where it was), and nothing else is left.
TEST(RasterSave, AFullDiskLeavesTheOldFileAndThePicture)
{
    struct Case
    {
        const Format* format;
        DWORD width, height;
        bool oldFile;       // the file holds a picture (else it is empty)
        long limit;         // bytes a file may reach; -1: half the new file
    };
    std::vector<Case> cases;
    for (const Format& f : kFormats)
        cases.push_back({&f, 200, 100, true, -1});
    cases.push_back({&kFormats[0], 200, 100, true, 4096});    // 60,054 bytes on 4 KB
    cases.push_back({&kFormats[0], 1, 1, true, 0});
    cases.push_back({&kFormats[0], 2000, 1500, true, -1});    // 9 MB
    cases.push_back({&kFormats[4], 8, 8, true, 10});          // a small PNG
    cases.push_back({&kFormats[1], 200, 100, false, 100});    // over an empty file
    for (const Case& c : cases) {
        const Format& f = *c.format;
        SCOPED_TRACE(std::string(f.name) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        Folder folder;
        const std::string path = folder.Windows("picture.img");
        std::unique_ptr<CRaster> old(NewPicture(f, c.width, c.height, 0));
        const Bytes oldBytes = c.oldFile ? EncodeBytes(*old, f.type) : Bytes();
        WriteBytes(folder.Host("picture.img"), oldBytes);
        const Bytes newBytes = ChangedBytes(f, path, c.oldFile);
        ASSERT_FALSE(newBytes.empty());
        const long limit = c.limit >= 0 ? c.limit : (long)newBytes.size() / 2;
        ASSERT_LT(limit, (long)newBytes.size());

        int result = faults::WithFileSizeLimit(limit, [&] {
            CRaster image;
            if (!LoadAndChange(image, f, path, c.oldFile))
                return 1;
            const bool viewed = image.nDibBlock == CRaster::DibFileView;
            const RGBQUAD before = image.GetPixelColor(5, 7, false);
            if (image.Save(path.c_str(), f.type))
                return 2;
            if (::GetLastError() != ERROR_DISK_FULL)
                return 3;
            if (strcmp(image.GetLastError(), "Save: can't write the file") != 0)
                return 4;
            if (!SameRgb(before, image.GetPixelColor(5, 7, false)))
                return 5;
            if (viewed != (image.nDibBlock == CRaster::DibFileView))
                return 6;
            return 0;
        });
        EXPECT_EQ(0, result) << "1 no picture, 2 saved, 3 another error, 4 another text, 5 the picture changed, "
                                "6 the view let go";
        EXPECT_TRUE(ReadBytes(folder.Host("picture.img")) == oldBytes) << "the old file stays";
        EXPECT_EQ(std::set<std::string>({"picture.img"}), folder.Names());
    }
}

// A volume that takes every write but fails the sync, or the close, of the new file: the save
// says so (the system's error as the last error), and the old file and the picture stay.
TEST(RasterSave, AFailedSyncOrCloseLeavesTheOldFile)
{
    struct Case
    {
        const char* what;
        long call;
        int error;
        DWORD lastError;
    };
    const Case kCases[] = {
        {"sync", SYS_fdatasync, EIO, ERROR_GEN_FAILURE},
        {"sync, full", SYS_fdatasync, ENOSPC, ERROR_DISK_FULL},
        {"close", SYS_close, EIO, ERROR_GEN_FAILURE},
        {"close, full", SYS_close, ENOSPC, ERROR_DISK_FULL},
    };
    for (const Format& f : {kFormats[0], kFormats[4]})
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(f.name) + ", " + c.what);
            Folder folder;
            const std::string path = folder.Windows("picture.img");
            std::unique_ptr<CRaster> old(NewPicture(f, 200, 100, 0));
            const Bytes oldBytes = EncodeBytes(*old, f.type);
            WriteBytes(folder.Host("picture.img"), oldBytes);
            int result = faults::InChild([&] {
                CRaster image;
                if (!LoadAndChange(image, f, path, true))
                    return 1;
                const RGBQUAD before = image.GetPixelColor(5, 7, false);
                if (!faults::FailCallFrom(c.call, faults::NextFreeDescriptor(), c.error))
                    return 7;
                if (image.Save(path.c_str(), f.type))
                    return 2;
                if (::GetLastError() != c.lastError)
                    return 3;
                if (!SameRgb(before, image.GetPixelColor(5, 7, false)))
                    return 5;
                return 0;
            });
            EXPECT_EQ(0, result) << "1 no picture, 2 saved, 3 another error, 5 the picture changed, 7 no filter";
            EXPECT_TRUE(ReadBytes(folder.Host("picture.img")) == oldBytes) << "the old file stays";
            EXPECT_EQ(std::set<std::string>({"picture.img"}), folder.Names());
        }
}

// SIGKILL at moments spread over a save of a loaded and changed picture: the file is always the
// old one or the new one, and the user's files beside it are untouched. A killed save may leave
// its own side file; the next save leaves it too (no save deletes a file it did not make) and
// puts the new picture in place. Each round starts from the old file: a save of the new one
// would load and encode the lossy formats' pictures again, into bytes of their own.
TEST(RasterSave, AKillAtAnyMomentLeavesTheOldFileOrTheNew)
{
    const int kKills = 30;
    srand(69);
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        Folder folder;
        const std::string path = folder.Windows("picture.img"), host = folder.Host("picture.img");
        std::unique_ptr<CRaster> old(NewPicture(f, 200, 100, 0));
        const Bytes oldBytes = EncodeBytes(*old, f.type);
        WriteBytes(host, oldBytes);
        faults::UsersFiles users(host);
        const Bytes newBytes = ChangedBytes(f, path, true);
        ASSERT_FALSE(newBytes.empty());
        ASSERT_TRUE(oldBytes != newBytes);
        auto save = [&] {
            CRaster image;
            return LoadAndChange(image, f, path, true) && image.Save(path.c_str(), f.type) ? 0 : 1;
        };
        const long span = faults::TimeInChild(save);
        int torn = 0, olds = 0, news = 0;
        for (int i = 0; i < kKills; i++) {
            WriteBytes(host, oldBytes);
            const long moment = span * i / kKills + rand() % (span / kKills + 1);
            faults::KilledAfter(moment, save);
            const Bytes now = ReadBytes(host);
            if (now == oldBytes) {
                olds++;
            } else if (now == newBytes) {
                news++;
            } else {
                torn++;
                ADD_FAILURE() << "killed after " << moment << " of " << span << " us: " << now.size() << " bytes";
            }
        }
        EXPECT_EQ(0, torn) << olds << " old, " << news << " new";
        const std::set<std::string> left = folder.Names();
        WriteBytes(host, oldBytes);
        ASSERT_EQ(0, faults::InChild(save));
        EXPECT_TRUE(ReadBytes(host) == newBytes);
        EXPECT_EQ(left, folder.Names()) << "the next save leaves what was there";
        EXPECT_TRUE(users.Untouched());
        for (const std::string& name : left)
            EXPECT_TRUE(name == "picture.img" || name == "picture.img$" || name == "picture.img.tmp2024" ||
                        IsSideFile("picture.img", name))
                << name;
    }
}

// As an ordinary user: a file marked read-only is not replaced, nor is a file in a folder the user
// may not write; both say access denied and leave everything as it was.
TEST(RasterSave, ReadOnlyFilesAndClosedFoldersAreRefused)
{
    const Format& f = kFormats[0];
    std::unique_ptr<CRaster> old(NewPicture(f, 20, 10, 0));
    const Bytes oldBytes = EncodeBytes(*old, f.type);
    const struct
    {
        const char* what;
        mode_t file, folder;
        const char* text;
    } cases[] = {
        {"a read-only file", 0444, 0777, "Save: can't replace the file"},
        {"a closed folder", 0666, 0555, "Save: can't create the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        const std::string path = folder.Windows("picture.bmp");
        WriteBytes(folder.Host("picture.bmp"), oldBytes);
        chmod(folder.Host("picture.bmp").c_str(), c.file);
        chmod(folder.path.c_str(), c.folder);
        int result = faults::AsOrdinaryUser([&] {
            std::unique_ptr<CRaster> image(NewPicture(f, 20, 10, 1));
            if (image->Save(path.c_str(), f.type))
                return 1;
            if (::GetLastError() != ERROR_ACCESS_DENIED)
                return 2;
            return strcmp(image->GetLastError(), c.text) == 0 ? 0 : 3;
        });
        EXPECT_EQ(0, result) << "1 saved, 2 another error, 3 another text";
        chmod(folder.path.c_str(), 0777);
        EXPECT_TRUE(ReadBytes(folder.Host("picture.bmp")) == oldBytes);
        EXPECT_EQ(std::set<std::string>({"picture.bmp"}), folder.Names());
    }
}

// What may stand at the name before a save: nothing, an empty file with a file of the user's
// beside it named as side files once were, a folder or something that is not a file; and names
// that cannot be saved to.
TEST(RasterSave, ReplacesWhatStoodThereOrRefuses)
{
    const Format& f = kFormats[0];
    std::unique_ptr<CRaster> image(NewPicture(f, 20, 10, 0));
    const Bytes bytes = EncodeBytes(*image, f.type);
    {
        Folder folder;
        const std::string path = folder.Windows("picture.bmp");
        ASSERT_TRUE(image->Save(path.c_str(), f.type)) << "no file there";
        EXPECT_TRUE(ReadBytes(folder.Host("picture.bmp")) == bytes);
        WriteBytes(folder.Host("picture.bmp"), Bytes());
        WriteBytes(folder.Host("picture.bmp$"), Bytes(70000, 0xEE));
        ASSERT_TRUE(image->Save(path.c_str(), f.type)) << "an empty file, and a file of the user's beside it";
        EXPECT_TRUE(ReadBytes(folder.Host("picture.bmp")) == bytes);
        EXPECT_TRUE(ReadBytes(folder.Host("picture.bmp$")) == Bytes(70000, 0xEE));
        EXPECT_EQ(std::set<std::string>({"picture.bmp", "picture.bmp$"}), folder.Names());
    }
    {
        // A folder at the name is not replaced, as Windows answers (ERROR_ACCESS_DENIED).
        Folder folder;
        ASSERT_EQ(0, mkdir(folder.Host("picture.bmp").c_str(), 0777));
        SetLastError(0);
        EXPECT_FALSE(image->Save(folder.Windows("picture.bmp").c_str(), f.type));
        EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, ::GetLastError());
        EXPECT_STREQ("Save: can't replace the file", image->GetLastError());
        EXPECT_EQ(std::set<std::string>({"picture.bmp"}), folder.Names());
    }
    {
        // A device stays a device: nothing replaces it.
        Folder folder;
        ASSERT_EQ(0, mkfifo(folder.Host("pipe").c_str(), 0666));
        SetLastError(0);
        EXPECT_FALSE(image->Save(folder.Windows("pipe").c_str(), f.type));
        EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, ::GetLastError());
        EXPECT_STREQ("Save: can't replace the file", image->GetLastError());
        struct stat st;
        ASSERT_EQ(0, lstat(folder.Host("pipe").c_str(), &st));
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_EQ(std::set<std::string>({"pipe"}), folder.Names());
    }
    EXPECT_FALSE(image->Save(nullptr, f.type));
    EXPECT_STREQ("Save: no file name", image->GetLastError());
    EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, ::GetLastError());
    EXPECT_FALSE(image->Save("", f.type));
    const std::string tooLong = "C:\\" + std::string(MAX_PATH - 12, 'a');
    EXPECT_FALSE(image->Save(tooLong.c_str(), f.type));
    EXPECT_EQ((DWORD)ERROR_FILENAME_EXCED_RANGE, ::GetLastError()) << "no room for the file beside it";
    EXPECT_FALSE(image->Save("Z:\\nonexistent\\dir\\x.bmp", f.type));
    EXPECT_EQ((DWORD)ERROR_PATH_NOT_FOUND, ::GetLastError());
    EXPECT_STREQ("Save: can't create the file", image->GetLastError());
    // A format that cannot hold the picture fails before the disk is touched, with its text.
    Folder folder;
    EXPECT_FALSE(image->Save(folder.Windows("picture.wbmp").c_str(), ImageTypeWbmp));
    EXPECT_STREQ("Can't save this image as WBMP", image->GetLastError());
    EXPECT_TRUE(folder.Names().empty());
}

// A save keeps the file's permissions and, where root saves a picture of another user's, its
// owner and group.
TEST(RasterSave, ASaveKeepsTheFilesPermissionsAndOwner)
{
    const Format& f = kFormats[0];
    Folder folder;
    std::unique_ptr<CRaster> image(NewPicture(f, 20, 10, 0));
    WriteBytes(folder.Host("picture.bmp"), EncodeBytes(*image, f.type));
    EXPECT_EQ("", faults::WhatSavesChange(folder.Host("picture.bmp"), [&] {
                  return image->Save(folder.Windows("picture.bmp").c_str(), f.type);
              }));
}

// Two programs saving one picture at once, 20 times in every format: both saves answer success
// and the file is one of the two pictures whole, with nothing of either save left beside it.
TEST(RasterSaveAtOnce, TwoSavesOfOnePictureLeaveOneWhole)
{
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        Folder folder;
        const std::string path = folder.Windows("picture.img"), host = folder.Host("picture.img");
        // Large enough for the two saves' writes to meet; an icon and a WBMP hold at most 255 x
        // 255, and the JPEG-2000 encoder is slow.
        const bool bSmall = f.type == ImageTypeIco || f.type == ImageTypeWbmp;
        const DWORD width = bSmall ? 255 : f.type == ImageTypeJp2 || f.type == ImageTypeJpc ? 200 : 300;
        std::unique_ptr<CRaster> a(NewPicture(f, width, width * 2 / 3, 1)), b(NewPicture(f, width, width * 2 / 3, 2));
        const Bytes bytesA = EncodeBytes(*a, f.type), bytesB = EncodeBytes(*b, f.type);
        ASSERT_FALSE(bytesA.empty());
        ASSERT_TRUE(bytesA != bytesB);
        WriteBytes(host, Bytes(10, 0));
        faults::UsersFiles users(host);
        EXPECT_EQ(std::make_pair(0, 0),
                  faults::SavesAtOnce<Bytes>(
                      20, [&] { return a->Save(path.c_str(), f.type); }, [&] { return b->Save(path.c_str(), f.type); },
                      [&] { return ReadBytes(host); }, bytesA, bytesB))
            << "of 20 times, how often a save failed, how often the file was neither picture whole";
        EXPECT_TRUE(users.Untouched());
        EXPECT_EQ(std::set<std::string>({"picture.img", "picture.img$", "picture.img.tmp2024"}), folder.Names());
    }
}

// A program whose saves all fail (its disk is full) beside one whose saves succeed: right after
// each save that answered success, the file is that program's picture.
TEST(RasterSaveAtOnce, SavesThatFailBesideOnesThatSucceedChangeNothing)
{
    const Format& f = kFormats[0];
    Folder folder;
    const std::string path = folder.Windows("picture.bmp"), host = folder.Host("picture.bmp");
    std::unique_ptr<CRaster> good(NewPicture(f, 300, 200, 1)), failing(NewPicture(f, 300, 200, 2));
    const Bytes goodBytes = EncodeBytes(*good, f.type);
    faults::AtOnce(
        1,
        [&] {
            int nWrong = 0;
            for (int i = 0; i < 200; i++)
                nWrong += !good->Save(path.c_str(), f.type) || ReadBytes(host) != goodBytes;
            return nWrong;
        },
        [&] {
            if (!faults::LimitFileSize(4096))
                return 125;
            for (int i = 0; i < 400; i++)
                if (failing->Save(path.c_str(), f.type) || ::GetLastError() != ERROR_DISK_FULL)
                    return 1;
            return 0;
        },
        [](int, int nWrong, int nFailing) {
            EXPECT_EQ(0, nWrong) << "saves of 200 that answered failure, or success and left another file";
            EXPECT_EQ(0, nFailing) << "1: a save on the full disk did not fail as one";
        });
    EXPECT_EQ(std::set<std::string>({"picture.bmp"}), folder.Names());
}

// A picture viewed in its file keeps the view through a save that fails, and lets it go only to
// be saved over the file.
TEST(RasterSave, AViewedPictureIsLetGoOnlyForTheReplace)
{
    const Format& f = kFormats[0];
    Folder folder;
    const std::string path = folder.Windows("picture.bmp");
    std::unique_ptr<CRaster> old(NewPicture(f, 20, 10, 0));
    WriteBytes(folder.Host("picture.bmp"), EncodeBytes(*old, f.type));
    CRaster image;
    ASSERT_TRUE(LoadAndChange(image, f, path, true));
    ASSERT_EQ(CRaster::DibFileView, image.nDibBlock);
    EXPECT_FALSE(image.Save(path.c_str(), ImageTypeWbmp));
    EXPECT_EQ(CRaster::DibFileView, image.nDibBlock) << "a refused format";
    ASSERT_TRUE(image.Save(path.c_str(), f.type)) << image.GetLastError();
    EXPECT_NE(CRaster::DibFileView, image.nDibBlock);
    CRaster again;
    ASSERT_TRUE(again.Load(path.c_str(), f.type));
    EXPECT_TRUE(SameRgb(Rgb(250, 250, 250), again.GetPixelColor(5, 7, false)));
    EXPECT_EQ(0, memcmp(again.GetBits(0), image.GetBits(0), image.header.biSizeImage));
}

} // namespace
} // namespace save_test
