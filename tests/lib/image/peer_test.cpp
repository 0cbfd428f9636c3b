// Files made by others: every image of Debian's Go image test data (with the PNG suite) and of
// gdk-pixbuf's test folders, decoded by the codec and by the format's own library. Where the
// reference decodes a file, the codec gives the same size and pixels (within the tolerances
// listed below); where the reference refuses a file, the codec refuses it without harm.
#include <gtest/gtest.h>
#include "references.h"
#include <dirent.h>
#include <algorithm>

namespace {

const char* const kFolders[] = {
    "/usr/share/go-1.19/src/image/testdata/",
    "/usr/share/go-1.19/src/image/png/testdata/",
    "/usr/share/go-1.19/src/image/png/testdata/pngsuite/",
    "/usr/libexec/installed-tests/gdk-pixbuf/test-images/fail/",
    "/usr/libexec/installed-tests/gdk-pixbuf/test-images/randomly-modified/",
    "/usr/libexec/installed-tests/gdk-pixbuf/test-images/reftests/",
    "/usr/libexec/installed-tests/gdk-pixbuf/test-images/reftests/tga/",
};

// Where the codec's rules differ from the reference's on purpose: a tolerance on the colour
// channels and alpha, or an outcome of its own. Every other file must agree exactly.
enum Outcome { Same, OpaqueOnly, OwnPixels, OursRefuses, OursAccepts };
struct Difference
{
    const char* name;
    int colour, alpha;
    Outcome outcome;
    const char* reason;
};
const char kComposited[] = "PNG transparency other than 8-bit RGBA and 16-bit grey with alpha is composited over the "
                           "file's background or light grey";
const Difference kDifferences[] = {
    {"basn4a08.png", 0, 0, OpaqueOnly, kComposited},
    {"basn6a16.png", 0, 0, OpaqueOnly, kComposited},
    {"ftbbn0g01.png", 0, 0, OpaqueOnly, kComposited},
    {"ftbbn0g02.png", 0, 0, OpaqueOnly, kComposited},
    {"ftbbn0g04.png", 0, 0, OpaqueOnly, kComposited},
    {"ftbbn2c16.png", 0, 0, OpaqueOnly, kComposited},
    {"ftbgn2c16.png", 0, 0, OpaqueOnly, kComposited},
    {"ftbrn2c08.png", 0, 0, OpaqueOnly, kComposited},
    {"ftbwn0g16.png", 0, 0, OpaqueOnly, kComposited},
    {"colormap-too-small.tga", 0, 0, OwnPixels, "colour-map entries are read as 3 bytes whatever size the header gives"},
};

const Difference* DifferenceOf(const std::string& name)
{
    for (const Difference& d : kDifferences)
        if (d.name && name == d.name)
            return &d;
    return nullptr;
}

std::vector<std::string> ImageFiles(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (TypeOfName(name) != ImageTypeUnknown && name.find(".ref.png") == std::string::npos)
                names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The codec composites some files' transparency away: only the pixels the reference has opaque
// are compared, as opaque.
void KeepOpaque(RgbaImage& ours, RgbaImage& reference)
{
    for (size_t i = 3; i < reference.rgba.size() && i < ours.rgba.size(); i += 4) {
        bool opaque = reference.rgba[i] == 255;
        reference.rgba[i] = ours.rgba[i] = opaque ? 255 : 0;
    }
}

bool OursDecode(const Bytes& file, DWORD type, long frame, CRaster& image)
{
    image.info.nFrame = frame;
    return DecodeBytes(file, image, type);
}

}   // namespace

TEST(PeerFiles, DecodeLikeTheFormatsOwnLibraries)
{
    int files = 0, compared = 0, refusedByBoth = 0;
    for (const char* folder : kFolders) {
        for (const std::string& name : ImageFiles(folder)) {
            SCOPED_TRACE(std::string(folder) + name);
            files++;
            Bytes file = ReadBytes(std::string(folder) + name);
            DWORD type = TypeOfName(name);
            const Difference* known = DifferenceOf(name);
            Outcome outcome = known ? known->outcome : Same;

            RgbaImage reference;
            bool referenceOk = ReferenceDecode(file, type, reference);
            CRaster image;
            bool ours = OursDecode(file, type, 0, image);
            // An icon's reference is the entry gdk-pixbuf chose: the codec's entry of that size.
            for (long frame = 1; ours && referenceOk && type == ImageTypeIco && frame < image.info.nFrameCount &&
                                 ((int)image.GetWidth() != reference.width || (int)image.GetHeight() != reference.height);
                 frame++) {
                CRaster other;
                if (OursDecode(file, type, frame, other))
                    image.Transfer(other);
            }

            if (!referenceOk) {
                if (outcome == OursAccepts) {
                    EXPECT_TRUE(ours) << "listed as accepted: " << known->reason;
                } else {
                    EXPECT_FALSE(ours) << "the reference refuses it";
                    refusedByBoth += !ours;
                }
                continue;
            }
            if (outcome == OursRefuses) {
                EXPECT_FALSE(ours) << "listed as refused: " << known->reason;
                continue;
            }
            if (!ours) {
                ADD_FAILURE() << "the reference decodes it; the codec: " << image.GetLastError();
                continue;
            }
            RgbaImage mine = RgbaOf(image);
            if (outcome == OwnPixels) {
                EXPECT_EQ(reference.width, mine.width);
                EXPECT_EQ(reference.height, mine.height);
                continue;
            }
            if (outcome == OpaqueOnly)
                KeepOpaque(mine, reference);
            std::string difference = CompareRgba(mine, reference, known ? known->colour : 0, known ? known->alpha : 0);
            EXPECT_EQ("", difference);
            compared++;
        }
    }
    EXPECT_GT(files, 150) << "the Go and gdk-pixbuf test images are installed by scripts/setup.sh";
    RecordProperty("files", files);
    RecordProperty("compared", compared);
    RecordProperty("refusedByBoth", refusedByBoth);
}

// Damaged files the reference refuses, refused with the codec's own error: a colour map larger
// than the bit count can index (one of them declaring 131,168 x 4,096), LZW codes past the
// table or of a code size no table has, and an icon whose bitmap declares more rows than its
// entry holds.
TEST(PeerFiles, DamagedFilesAreRefusedWithTheCodecsError)
{
    const std::string fail = "/usr/libexec/installed-tests/gdk-pixbuf/test-images/fail/";
    const std::string modified = "/usr/libexec/installed-tests/gdk-pixbuf/test-images/randomly-modified/";
    struct Case { std::string path; const char* error; };
    const Case cases[] = {
        {fail + "bug776694.bmp", "Error reading BMP info"},
        {modified + "decodecolormap.bmp", "Error reading BMP info"},
        {fail + "overflow-codes.gif", "Corrupted GIF data"},
        {fail + "overflow-codes-max.gif", "Corrupted GIF data"},
        {fail + "invalid.4.gif", "Corrupted GIF data"},
        {fail + "hang_114.gif", "Corrupted GIF data"},
        {modified + "invalid.2.ico", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Bytes file = ReadBytes(c.path);
        ASSERT_FALSE(file.empty());
        CRaster image;
        EXPECT_FALSE(OursDecode(file, TypeOfName(c.path), 0, image));
        if (c.error) {
            EXPECT_STREQ(c.error, image.GetLastError());
        }
    }
}
