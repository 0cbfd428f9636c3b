// EXIF reader: marker segments and EXIF directories built byte by byte, in both byte orders.
#include <gtest/gtest.h>
#include "jpegfixtures.h"
#include "imagememoryfile.h"
#include "rasterexif.h"
#include <math.h>

namespace {

// A file of the start-of-image marker, the segments, and an empty start-of-scan segment.
Bytes FileWith(std::initializer_list<Bytes> segments)
{
    // The markers around the segments are fixed here, so a test names just the segments it is
    // about and the reader still finds a start and an end.
    Bytes out{0xFF, 0xD8};
    for (const Bytes& s : segments)
        out.insert(out.end(), s.begin(), s.end());
    // The scan is where the reading stops with success. A file that ended after its last segment
    // would fail with "Premature end of file?" instead.
    Bytes scan = JpegSegment(0xDA, {});
    out.insert(out.end(), scan.begin(), scan.end());
    return out;
}

bool ReadFile(ExifReader& reader, const Bytes& file)
{
    // The cast is needed because the memory file takes a writable pointer; these tests only read
    // through it. The memory file is gone when this returns, so what a test checks afterwards has
    // to be held by the reader or its record.
    ImageMemoryFile mem(const_cast<BYTE*>(file.data()), (DWORD)file.size());
    return reader.ReadSections(&mem);
}

// The length is passed in so that zeros inside the text survive and no closing zero is added, as
// in the 16 bytes of "ASCII", three zeros, "Hello" and three blanks.
Bytes Ascii(const char* s, size_t n) { return Bytes(s, s + n); }

// Every value the reader takes, the image values in a sub-directory as cameras write them.
Bytes CameraExif(bool big)
{
    TiffWriter t(big);
    // Directories are numbered in the order they are added, and links and entries name them by
    // that number. The first is 0, which later tests use directly.
    int ifd0 = t.AddDirectory(), sub = t.AddDirectory();
    t.AddText(ifd0, 0x010F, "Maker");
    t.AddText(ifd0, 0x0110, "Model One");
    t.AddShort(ifd0, 0x0112, 6);
    t.AddRational(ifd0, 0x011A, 72, 1);
    // 144/2 comes to the same 72 as the X resolution, so a reader that took the numerator alone
    // would be noticed.
    t.AddRational(ifd0, 0x011B, 144, 2);
    t.AddShort(ifd0, 0x0128, 2);
    t.AddLink(ifd0, 0x8769, sub);
    // Four characters with no closing zero: the record must still end up holding the string
    // "0220".
    t.Add(sub, 0x9000, 7, 4, Ascii("0220", 4));
    t.AddText(sub, 0x9003, "2024:01:02 03:04:05");
    t.AddRational(sub, 0x829A, 1, 125);
    t.AddRational(sub, 0x829D, 28, 10);
    t.AddShort(sub, 0x8822, 2);
    // A small ISO value is a code that is multiplied by 200, so 2 becomes 400. The tag cases below
    // show 49 becoming 9800 and 100 staying as it is.
    t.AddShort(sub, 0x8827, 2);
    // 5/2 is 2.5, but the record keeps an integer, so the check expects 2.
    t.AddRational(sub, 0x9102, 5, 2);
    // The last argument makes the rational a signed one; -3/2 must come back as -1.5 in either
    // byte order.
    t.AddRational(sub, 0x9203, -3, 2, true);
    t.AddRational(sub, 0x9204, -1, 3, true);
    t.AddRational(sub, 0x9206, 35, 10);
    t.AddShort(sub, 0x9207, 5);
    t.AddShort(sub, 0x9208, 1);
    // 0x19 is binary 11001. The low three bits, 001, say the flash was used; the bits above them
    // do not count, as the 0x18 case below shows.
    t.AddShort(sub, 0x9209, 0x19);
    t.AddRational(sub, 0x920A, 50, 1);
    // The first eight bytes name the character set and are not part of the comment; the blanks at
    // the end are cut off, which leaves "Hello".
    t.Add(sub, 0x9286, 7, 16, Ascii("ASCII\0\0\0Hello   ", 16));
    t.AddLong(sub, 0xA002, 1600);
    t.AddLong(sub, 0xA003, 1200);
    t.AddRational(sub, 0xA20E, 4000, 1);
    t.AddRational(sub, 0xA20F, 3000, 1);
    t.AddShort(sub, 0xA210, 2);
    return t.Segment();
}

TEST(ExifReader, BothByteOrdersFillTheSameRecord)
{
    ExifInfo records[2];
    // An int and not a bool, because it is the index of the record and also the value
    // bMotorolaOrder must have: 0 for II, 1 for MM.
    for (int big = 0; big < 2; big++) {
        SCOPED_TRACE(big ? "MM" : "II");
        ExifInfo& info = records[big];
        // The two records are later compared as raw bytes, padding included, so both must start
        // from the same zeros.
        memset(&info, 0, sizeof(info));
        ExifReader reader(&info);
        ASSERT_TRUE(ReadFile(reader, FileWith({JpegSegment(0xE1, CameraExif(big))})));
        EXPECT_TRUE(info.bIsExif) << reader.szError;
        EXPECT_EQ(big, reader.bMotorolaOrder);
    }
    // The readers are gone by now; the values live in the records passed to them. Once the two are
    // byte for byte equal, checking the fields of one covers both orders.
    EXPECT_EQ(0, memcmp(&records[0], &records[1], sizeof(ExifInfo)));

    const ExifInfo& info = records[0];
    EXPECT_STREQ("Maker", info.szMake);
    EXPECT_STREQ("Model One", info.szModel);
    EXPECT_STREQ("0220", info.szVersion);
    EXPECT_STREQ("2024:01:02 03:04:05", info.szDateTime);
    EXPECT_EQ(6, info.nOrientation);
    EXPECT_FLOAT_EQ(72, info.fXResolution);
    EXPECT_FLOAT_EQ(72, info.fYResolution);
    EXPECT_FLOAT_EQ(1, info.fResolutionUnit);
    EXPECT_FLOAT_EQ(1 / 125.0f, info.fExposureTime);
    EXPECT_FLOAT_EQ(2.8f, info.fFNumber);
    EXPECT_EQ(2, info.nExposureProgram);
    EXPECT_EQ(400, info.nIsoSpeed);
    EXPECT_EQ(2, info.nCompressionLevel);
    EXPECT_FLOAT_EQ(-1.5f, info.fBrightness);
    EXPECT_FLOAT_EQ(-1 / 3.0f, info.fExposureBias);
    EXPECT_FLOAT_EQ(3.5f, info.fSubjectDistance);
    EXPECT_EQ(5, info.nMeteringMode);
    EXPECT_EQ(1, info.nLightSource);
    EXPECT_EQ(1, info.bFlashUsed);
    EXPECT_FLOAT_EQ(50, info.fFocalLength);
    EXPECT_STREQ("Hello", info.szComment);
    EXPECT_FLOAT_EQ(4000, info.fFocalPlaneXRes);
    EXPECT_FLOAT_EQ(3000, info.fFocalPlaneYRes);
    EXPECT_FLOAT_EQ(1, info.fFocalPlaneUnit);
    EXPECT_FLOAT_EQ(0.4f, info.fCcdWidth);     // 1600 pixels over 4000 per inch
}

// One directory holding the entries a case adds; the record as the reader leaves it.
struct TagCase
{
    const char* name;
    // Gets the writer and the number of the directory to fill; one function serves both byte
    // orders.
    std::function<void(TiffWriter&, int)> add;
    // The reader is passed along with the record for cases that also look at its error text.
    std::function<void(const ExifInfo&, const ExifReader&)> check;
};

TEST(ExifReader, TagValuesAndTheirConversions)
{
    // Units are kept as inches per unit: 3 gives 1/2.54, 4 gives 1/25.4, 5 gives 1/25400, and an
    // unknown code gives 0. The resolution unit and the focal plane unit use the same codes.
    const TagCase cases[] = {
        {"centimetres", [](TiffWriter& t, int d) { t.AddShort(d, 0x0128, 3); },
         [](const ExifInfo& i, const ExifReader&) { EXPECT_FLOAT_EQ(1 / 2.54f, i.fResolutionUnit); }},
        {"millimetres", [](TiffWriter& t, int d) { t.AddShort(d, 0x0128, 4); },
         [](const ExifInfo& i, const ExifReader&) { EXPECT_FLOAT_EQ(1 / 25.4f, i.fResolutionUnit); }},
        {"micrometres", [](TiffWriter& t, int d) { t.AddShort(d, 0xA210, 5); },
         [](const ExifInfo& i, const ExifReader&) { EXPECT_FLOAT_EQ(1 / 25400.0f, i.fFocalPlaneUnit); }},
        {"unknown unit", [](TiffWriter& t, int d) { t.AddShort(d, 0x0128, 9); },
         [](const ExifInfo& i, const ExifReader&) { EXPECT_EQ(0, i.fResolutionUnit); }},
        {"orientation out of range",
         [](TiffWriter& t, int d) { t.AddShort(d, 0x0112, 9); t.AddText(d, 0x010F, "After"); },
         [](const ExifInfo& i, const ExifReader& r) {
             // A bad orientation leaves the field at 0 and sets a text, yet the directory is read
             // on: the entry after it arrives and the record counts as EXIF. A text in szError
             // therefore does not by itself mean that the segment failed.
             EXPECT_EQ(0, i.nOrientation);
             EXPECT_STREQ("Undefined rotation value", r.szError);
             EXPECT_TRUE(i.bIsExif);
             EXPECT_STREQ("After", i.szMake);
         }},
        {"shutter speed and aperture values",
         [](TiffWriter& t, int d) { t.AddRational(d, 0x9201, 7, 1, true); t.AddRational(d, 0x9202, 4, 1); },
         [](const ExifInfo& i, const ExifReader&) {
             // Both values are logarithms to base 2: a shutter speed of 7 is 2^-7 = 1/128 second,
             // and an aperture of 4 is f/2^(4/2) = f/4. In the next case an exposure time already
             // read, 1/60, is not replaced by the 1/128.
             EXPECT_FLOAT_EQ(1 / 128.0f, i.fExposureTime);
             EXPECT_FLOAT_EQ(4, i.fFNumber);
         }},
        {"exposure time before the shutter speed value",
         [](TiffWriter& t, int d) { t.AddRational(d, 0x829A, 1, 60); t.AddRational(d, 0x9201, 7, 1, true); },
         [](const ExifInfo& i, const ExifReader&) { EXPECT_FLOAT_EQ(1 / 60.0f, i.fExposureTime); }},
        {"maximum aperture", [](TiffWriter& t, int d) { t.AddRational(d, 0x9205, 3, 1); },
         [](const ExifInfo& i, const ExifReader&) { EXPECT_FLOAT_EQ((float)pow(2, 1.5), i.fFNumber); }},
        {"ISO speed 100",
         [](TiffWriter& t, int d) { t.AddShort(d, 0x8827, 100); },
         [](const ExifInfo& i, const ExifReader&) { EXPECT_EQ(100, i.nIsoSpeed); }},
        {"ISO speed 49", [](TiffWriter& t, int d) { t.AddShort(d, 0x8827, 49); },
         [](const ExifInfo& i, const ExifReader&) { EXPECT_EQ(9800, i.nIsoSpeed); }},
        {"flash bits above the low three", [](TiffWriter& t, int d) { t.AddShort(d, 0x9209, 0x18); },
         [](const ExifInfo& i, const ExifReader&) { EXPECT_EQ(0, i.bFlashUsed); }},
        {"plain user comment", [](TiffWriter& t, int d) { t.Add(d, 0x9286, 7, 12, Ascii("plain text  ", 12)); },
         [](const ExifInfo& i, const ExifReader&) { EXPECT_STREQ("plain text", i.szComment); }},
        {"ASCII user comment of blanks", [](TiffWriter& t, int d) { t.Add(d, 0x9286, 7, 12, Ascii("ASCII\0\0\0    ", 12)); },
         [](const ExifInfo& i, const ExifReader&) { EXPECT_STREQ("", i.szComment); }},
        {"long user comment", [](TiffWriter& t, int d) { t.Add(d, 0x9286, 7, 300, Bytes(300, 'x')); },
         [](const ExifInfo& i, const ExifReader&) { EXPECT_EQ(std::string(199, 'x'), i.szComment); }},
        {"long make and a version without a zero",
         [](TiffWriter& t, int d) { t.AddText(d, 0x010F, std::string(50, 'm')); t.Add(d, 0x9000, 7, 2, Ascii("02", 2)); },
         [](const ExifInfo& i, const ExifReader&) {
             // 50 characters are cut to 31 and a closing zero.
             EXPECT_EQ(std::string(31, 'm'), i.szMake);
             EXPECT_STREQ("02", i.szVersion);
         }},
        {"single and double floats, signed short",
         [](TiffWriter& t, int d) {
             // The float and the double go in as the host holds them in memory, in the II and the
             // MM run alike, and both runs expect the same values.
             float f = 2.5f;
             double e = 0.25;
             t.Add(d, 0x920A, 11, 1, Bytes((BYTE*)&f, (BYTE*)&f + 4));
             t.Add(d, 0x829A, 12, 1, Bytes((BYTE*)&e, (BYTE*)&e + 8));
             // Format 8 is a signed short: 0xFFFB is 65531, and 65531 - 65536 = -5.
             t.Add(d, 0x9208, 8, 1, t.U16(0xFFFB));
         },
         [](const ExifInfo& i, const ExifReader&) {
             EXPECT_FLOAT_EQ(2.5f, i.fFocalLength);
             EXPECT_FLOAT_EQ(0.25f, i.fExposureTime);
             EXPECT_EQ(-5, i.nLightSource);
         }},
        {"zero denominator and zero components",
         [](TiffWriter& t, int d) { t.AddRational(d, 0x011A, 300, 0); t.Add(d, 0x011B, 5, 0, {}); },
         [](const ExifInfo& i, const ExifReader&) {
             // 300/0 must read as 0, not as a division by zero, and an entry with no components
             // leaves 0 too.
             EXPECT_EQ(0, i.fXResolution);
             EXPECT_EQ(0, i.fYResolution);
         }},
    };
    for (const TagCase& c : cases) {
        for (bool big : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (big ? " MM" : " II"));
            TiffWriter t(big);
            c.add(t, t.AddDirectory());
            ExifReader reader;
            ASSERT_TRUE(ReadFile(reader, FileWith({JpegSegment(0xE1, t.Segment())})));
            // The reader was made without a record, so the result is reached through its pInfo,
            // while the reader still exists.
            c.check(*reader.pInfo, reader);
        }
    }
}

TEST(ExifReader, ThumbnailFromADirectorysLinks)
{
    const Bytes thumb{0xFF, 0xD8, 1, 2, 3, 4, 5, 6, 0xFF, 0xD9};
    struct Case
    {
        const char* name;
        int offsetShift;      // added to the thumbnail's real offset
        bool withLength;
        bool found;
    } cases[] = {
        {"in the next directory", 0, true, true},
        {"without a length", 0, false, false},
        {"running past the end", 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiffWriter t(true);
        int ifd0 = t.AddDirectory(), ifd1 = t.AddDirectory();
        t.SetNext(ifd0, ifd1);
        t.AddText(ifd0, 0x010F, "M");
        // Ten bytes do not fit in an entry's four-byte value field, so they go to the data area
        // behind the directories. "M" with its zero and the long values fit in their entries,
        // which puts the thumbnail at the very start of that area.
        t.Add(ifd0, 0xC000, 7, (DWORD)thumb.size(), thumb);     // the only value in the data area
        // Must come before the offset entry: OffsetOf below counts the entries already added, and
        // its correction allows for one more.
        if (c.withLength)
            t.AddLong(ifd1, 0x0202, (unsigned)thumb.size());
        // Directory 2 would follow the last one, so its offset is where the data area begins. It
        // is computed before this entry exists, hence the 12 bytes on top. With a shift of 4, the
        // ten bytes would end four past the end of the segment.
        t.AddLong(ifd1, 0x0201, t.OffsetOf(2) + 12 + c.offsetShift);    // 12: this entry
        ExifReader reader;
        ASSERT_TRUE(ReadFile(reader, FileWith({JpegSegment(0xE1, t.Segment())})));
        // A thumbnail that is missing or out of range is simply left out; the rest of the EXIF
        // data stays valid.
        EXPECT_TRUE(reader.pInfo->bIsExif);
        if (c.found) {
            ASSERT_NE(nullptr, reader.pInfo->pThumbnail);
            ASSERT_EQ(thumb.size(), reader.pInfo->dwThumbnailSize);
            // The file's bytes were a temporary of the read call, so the thumbnail must lie in
            // memory that outlives them.
            EXPECT_EQ(thumb, Bytes(reader.pInfo->pThumbnail, reader.pInfo->pThumbnail + thumb.size()));
        } else {
            EXPECT_EQ(nullptr, reader.pInfo->pThumbnail);
        }
    }
}

// Links that lead back to a directory already walked, or down a very long chain, end.
TEST(ExifReader, DirectoryCyclesAndLongChainsEnd)
{
    struct Case
    {
        const char* name;
        // Gets a writer whose directory 0 already exists and holds the make; the links are built
        // from there.
        std::function<void(TiffWriter&)> build;
    } cases[] = {
        {"next link to itself", [](TiffWriter& t) { t.SetNext(0, 0); }},
        {"sub-directory whose next link is its parent",
         [](TiffWriter& t) { int sub = t.AddDirectory(); t.AddLink(0, 0x8769, sub); t.SetNext(sub, 0); }},
        {"sub-directory linking to itself",
         [](TiffWriter& t) { int sub = t.AddDirectory(); t.AddLink(0, 0x8769, sub); t.AddLink(sub, 0xA005, sub); }},
        {"two directories linking to each other",
         [](TiffWriter& t) { int other = t.AddDirectory(); t.SetNext(0, other); t.SetNext(other, 0); }},
        {"a chain of 300 directories",
         [](TiffWriter& t) {
             // Each directory is the sub-directory of the one before, so this tests nesting depth
             // and not a cycle. At 18 bytes for a directory with one entry, the chain takes about
             // 5,400 bytes and fits in one segment.
             int last = 0;
             for (int i = 0; i < 300; i++) {
                 int d = t.AddDirectory();
                 t.AddLink(last, 0x8769, d);
                 last = d;
             }
         }},
    };
    for (bool big : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (big ? " MM" : " II"));
            TiffWriter t(big);
            int ifd0 = t.AddDirectory();
            t.AddText(ifd0, 0x010F, "Loop");
            c.build(t);
            ExifReader reader;
            ASSERT_TRUE(ReadFile(reader, FileWith({JpegSegment(0xE1, t.Segment())})));
            // A reader that followed the links without a limit would hang or run out of stack
            // before it got here. Cutting the walk short is no error: the record still counts as
            // EXIF.
            EXPECT_TRUE(reader.pInfo->bIsExif) << reader.szError;
            EXPECT_STREQ("Loop", reader.pInfo->szMake);
        }
}

// A broken EXIF segment fails only itself: the reading goes on to the frame and the scan.
TEST(ExifReader, BrokenExifSegments)
{
    // The smallest good segment, one directory with one entry, so the damage done to it below is
    // the sole reason for a failure.
    auto base = [](bool big) {
        TiffWriter t(big);
        t.AddText(t.AddDirectory(), 0x010F, "M");
        return t;
    };
    // Positions count from the "Exif" signature: 4 is its first zero, 6 the byte order, 8 the 42,
    // 14 the entry count of the first directory. F4 01 there makes 500 entries in II order, 6,000
    // bytes, far more than the segment has. The segment is taken by value, so the original is not
    // changed.
    auto patched = [](Bytes segment, size_t at, std::initializer_list<int> bytes) {
        for (int b : bytes)
            segment[at++] = (BYTE)b;
        return segment;
    };
    TiffWriter badFormat = base(false);
    badFormat.Add(0, 0x0110, 13, 1, {});
    TiffWriter badValue = base(false);
    // 100 characters do not fit in the entry, so its four bytes are read as an offset: 20 + 100 =
    // 120 lies past the end of this small segment.
    badValue.Add(0, 0x0110, 2, 100, badValue.U32(20));
    TiffWriter badSub = base(false);
    // Written as a plain long because AddLink takes the number of a directory, which could not
    // point outside the segment.
    badSub.Add(0, 0x8769, 4, 1, badSub.U32(5000));
    TiffWriter badNext = base(true);
    badNext.SetRawNext(0, 5000);
    TiffWriter brokenSub = base(false);
    int sub = brokenSub.AddDirectory();
    brokenSub.AddLink(0, 0x8769, sub);
    // Format 0 is as illegal as 13, but here it is in a sub-directory: the text is set, while the
    // first directory has been accepted and the record stays EXIF.
    brokenSub.Add(sub, 0x9003, 0, 1, {});
    struct Case
    {
        const char* name;
        Bytes segment;
        const char* text;
        bool exif;
    } cases[] = {
        {"signature without its zeros", patched(base(false).Segment(), 4, {1}), "Incorrect Exif header", false},
        {"too short for a header", Bytes{'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0}, "Incorrect Exif header", false},
        {"unknown byte order", patched(base(false).Segment(), 6, {'X', 'X'}), "Invalid Exif alignment marker.", false},
        {"not 42", patched(base(true).Segment(), 8, {0, 43}), "Invalid Exif start (1)", false},
        {"directory larger than the segment", patched(base(false).Segment(), 14, {0xF4, 1}), "Illegally sized directory", false},
        {"format 13", badFormat.Segment(), "Illegal format code in EXIF dir", false},
        {"value past the end", badValue.Segment(), "Illegal pointer offset value in EXIF.", false},
        {"sub-directory past the end", badSub.Segment(), "Illegal subdirectory link", false},
        {"next directory past the end", badNext.Segment(), "Illegal subdirectory link", false},
        {"broken sub-directory", brokenSub.Segment(), "Illegal format code in EXIF dir", true},
    };
    // A frame header: 8 bits per sample, height 30, width 40, three components of three bytes
    // each.
    Bytes frame = {8, 0, 30, 0, 40, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExifReader reader;
        // The frame comes after the broken segment, so a width of 40 shows that the reading went
        // on past it.
        ASSERT_TRUE(ReadFile(reader, FileWith({JpegSegment(0xE1, c.segment), JpegSegment(0xC0, frame)})));
        EXPECT_EQ(c.exif, reader.pInfo->bIsExif);
        EXPECT_STREQ(c.text, reader.szError);
        EXPECT_EQ(40, reader.pInfo->nWidth);
    }
}

TEST(ExifReader, MarkerSegmentsBeforeTheScan)
{
    Bytes sixPads = {0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xDA, 0, 2};
    Bytes sevenPads = {0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xDA, 0, 2};
    Bytes noFF = {0xFF, 0xD8, 0xFE, 0, 4, 'h', 'i', 0xFF, 0xDA, 0, 2};
    // The scan counts as a section too: 19 segments and the scan make the 20 allowed, and 20
    // segments make it the 21st.
    auto many = [](int count, BYTE marker) {
        Bytes out{0xFF, 0xD8};
        for (int i = 0; i < count; i++) {
            Bytes s = JpegSegment(marker, {(BYTE)i});
            out.insert(out.end(), s.begin(), s.end());
        }
        Bytes scan = JpegSegment(0xDA, {});
        out.insert(out.end(), scan.begin(), scan.end());
        return out;
    };
    struct Case
    {
        const char* name;
        Bytes file;
        bool ok;
        const char* text;
        // Expected text after cleaning: the CR of a CR LF pair is dropped, a lone CR, a control
        // character or a byte such as 0xE9 becomes '?', and tabs and line feeds stay. Null marks
        // the 1500-byte comment, which is cut to 998 characters.
        const char* comment;
    } cases[] = {
        {"six 0xFF bytes before a marker", sixPads, true, "", ""},
        {"seven 0xFF bytes before a marker", sevenPads, false, "too many padding bytes", ""},
        {"marker without its 0xFF", noFF, true, "", "hi"},
        {"20 segments with the scan", many(19, 0xE2), true, "", ""},
        {"a 21st segment", many(20, 0xE2), false, "Too many sections in jpg file", ""},
        {"discarded segments do not count", many(30, 0xE0), true, "", ""},
        {"length below 2", {0xFF, 0xD8, 0xFF, 0xE2, 0, 1}, false, "invalid marker", ""},
        {"segment cut short", {0xFF, 0xD8, 0xFF, 0xE2, 0, 9, 1, 2}, false, "Premature end of file?", ""},
        {"file ends before a marker", {0xFF, 0xD8, 0xFF}, false, "Premature end of file?", ""},
        {"end of image before the scan", {0xFF, 0xD8, 0xFF, 0xD9, 0, 2}, false, "No image in jpeg!", ""},
        {"comment with line ends and controls", FileWith({JpegSegment(0xFE, Ascii("a\r\nb\rc\x01\td\n\xE9", 11))}), true, "",
         "a\nb?c?\td\n?"},
        {"only the first comment", FileWith({JpegSegment(0xFE, Ascii("one", 3)), JpegSegment(0xFE, Ascii("two", 3))}), true,
         "", "one"},
        {"comment beyond 1000 bytes", FileWith({JpegSegment(0xFE, Bytes(1500, 'x'))}), true, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExifReader reader;
        // Not an ASSERT, since the text and the comment are checked for refused files as well.
        EXPECT_EQ(c.ok, ReadFile(reader, c.file));
        EXPECT_STREQ(c.text, reader.szError);
        if (c.comment)
            EXPECT_STREQ(c.comment, reader.pInfo->szComment);
        else
            EXPECT_EQ(std::string(998, 'x'), reader.pInfo->szComment);
    }

    // Not a JPEG: refused at once, the record untouched.
    ExifInfo info;
    memset(&info, 0, sizeof(info));
    // A value the reader would not set by itself, so that clearing or filling the record would
    // show. The start-of-image marker two bytes into the file must not be searched for.
    info.nWidth = 77;
    ExifReader reader(&info);
    EXPECT_FALSE(ReadFile(reader, {'B', 'M', 0xFF, 0xD8}));
    EXPECT_STREQ("", reader.szError);
    EXPECT_EQ(77, info.nWidth);
    EXPECT_EQ(0, reader.nSections);
}

TEST(ExifReader, KeepsTheSegmentsItNeedsAndTheFrame)
{
    // The height comes before the width: 0, 48 and then 0, 64.
    Bytes frame = {8, 0, 48, 0, 64, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
    Bytes file = FileWith({JpegSegment(0xE0, Ascii("JFIF\0", 5)), JpegSegment(0xE1, CameraExif(false)),
                           JpegSegment(0xE1, Ascii("http://ns", 9)), JpegSegment(0xFE, Ascii("one", 3)),
                           JpegSegment(0xFE, Ascii("two", 3)), JpegSegment(0xDB, Bytes(65, 1)),
                           JpegSegment(0xC2, frame)});
    ExifReader reader;
    ASSERT_TRUE(ReadFile(reader, file));
    const ExifInfo& info = *reader.pInfo;
    EXPECT_EQ(48, info.nHeight);
    EXPECT_EQ(64, info.nWidth);
    EXPECT_EQ(1, info.bIsColor);
    EXPECT_EQ(0xC2, info.nFrameMarker);
    // In file order. The 0xE0 segment, the 0xE1 without an Exif signature and the second comment
    // are dropped, which leaves five of the eight segments.
    const LONG kept[] = {0xE1, 0xFE, 0xDB, 0xC2, 0xDA};
    ASSERT_EQ(5, reader.nSections);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(kept[i], reader.aSections[i].nMarker) << i;
        // A kept segment begins with its own two length bytes, high byte first, and that length
        // counts them: the empty scan is the two bytes 0, 2 and has size 2.
        EXPECT_EQ(reader.aSections[i].dwSize, (DWORD)(reader.aSections[i].pData[0] << 8 | reader.aSections[i].pData[1]));
    }
}

}  // namespace
