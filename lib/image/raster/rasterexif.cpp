// rasterexif.cpp - ExifReader: the marker segments of a JPEG file and its EXIF directories.
#include "rasterexif.h"
#include "imagefile.h"
#include <float.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

// Bytes per component of the value formats 1-12 (index 0 unused).
static const int aBytesPerFormat[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};

// Tags read from the directories.
enum
{
    kTagMake = 0x010F, kTagModel = 0x0110, kTagOrientation = 0x0112, kTagXResolution = 0x011A,
    kTagYResolution = 0x011B, kTagResolutionUnit = 0x0128, kTagThumbnailOffset = 0x0201,
    kTagThumbnailLength = 0x0202, kTagExposureTime = 0x829A, kTagFNumber = 0x829D,
    kTagExifOffset = 0x8769, kTagExposureProgram = 0x8822, kTagIsoSpeed = 0x8827,
    kTagExifVersion = 0x9000, kTagDateTimeOriginal = 0x9003, kTagCompressionLevel = 0x9102,
    kTagShutterSpeed = 0x9201, kTagAperture = 0x9202, kTagBrightness = 0x9203,
    kTagExposureBias = 0x9204, kTagMaxAperture = 0x9205, kTagSubjectDistance = 0x9206,
    kTagMeteringMode = 0x9207, kTagLightSource = 0x9208, kTagFlash = 0x9209,
    kTagFocalLength = 0x920A, kTagUserComment = 0x9286, kTagPixelXDimension = 0xA002,
    kTagPixelYDimension = 0xA003, kTagInteropOffset = 0xA005, kTagFocalPlaneXRes = 0xA20E,
    kTagFocalPlaneYRes = 0xA20F, kTagFocalPlaneUnit = 0xA210
};

// Values from a file may be anything: conversions must not leave the target's range.
static LONG Truncate(double v)
{
    // Only NaN differs from itself, and it becomes 0.
    if (!(v == v))
        return 0;
    // An unsigned 32-bit value such as 3000000000 ends here as the largest LONG.
    if (v >= 2147483647.0)
        return 0x7FFFFFFF;
    if (v <= -2147483648.0)
        return (LONG)0x80000000;
    return (LONG)v;
}

static float ToFloat(double v)
{
    // Infinity is cut to the largest float too, while NaN passes through unchanged.
    if (v > FLT_MAX)
        return FLT_MAX;
    if (v < -FLT_MAX)
        return -FLT_MAX;
    return (float)v;
}

// Inches per unit; other unit codes leave the field as it was.
static void SetUnit(float* field, double number)
{
    // Code 3 is the centimetre, 1 / 2.54 = 0.394 inches; 4 is the millimetre and 5 the micrometre.
    // Code 1 is treated like the inch.
    switch (Truncate(number)) {
    case 1:
    case 2: *field = 1.0f; break;
    case 3: *field = 1.0f / 2.54f; break;
    case 4: *field = 1.0f / 25.4f; break;
    case 5: *field = 1.0f / 25400.0f; break;
    default: break;
    }
}

// At most max characters, stopping at a zero byte and at the end of the value.
static void CopyText(char* dest, size_t max, const BYTE* value, unsigned long long count)
{
    // The end mark comes on top of max, so dest needs max + 1 bytes: 32 for a limit of 31.
    size_t n = 0;
    while (n < max && n < count && value[n])
        dest[n] = (char)value[n], n++;
    dest[n] = 0;
}

ExifReader::ExifReader(ExifInfo* info)
{
    // A caller's structure is used as it is and not cleared. Its old values count later, for
    // instance where a field is filled only while it is 0. If the allocation fails, pInfo stays
    // NULL and ReadSections refuses to start.
    if (info) {
        pInfo = info;
        bOwnsInfo = false;
    } else {
        pInfo = (ExifInfo*)calloc(1, sizeof(ExifInfo));
        bOwnsInfo = pInfo != NULL;
    }
    szError[0] = 0;
    nExifImageWidth = 0;
    bMotorolaOrder = 0;
    // Null pointers let the slots be freed whether or not they were used.
    memset(aSections, 0, sizeof(aSections));
    nSections = 0;
    nVisited = 0;
}

ExifReader::~ExifReader()
{
    // This goes over the whole array and not just nSections, because a segment whose reading broke
    // off leaves a buffer in a slot that was not counted.
    for (long i = 0; i < kMaxSections; i++)
        free(aSections[i].pData);
    if (bOwnsInfo)
        free(pInfo);
}

void ExifReader::SetError(const char* text)
{
    // strncpy writes no end mark when the text fills the space, so the next line sets it.
    strncpy(szError, text, sizeof(szError) - 1);
    szError[sizeof(szError) - 1] = 0;
}

// Lowers the count without moving other slots, so it fits the last counted slot only; the callers
// pass nSections - 1.
void ExifReader::FreeSection(long slot)
{
    free(aSections[slot].pData);
    aSections[slot].pData = NULL;
    nSections--;
}

// JPEG segments store their numbers high byte first, whatever byte order the EXIF data inside
// declares.
WORD ExifReader::Get16Big(const BYTE* p)
{
    return (WORD)((p[0] << 8) | p[1]);
}

// Depends on the byte order ParseExif has read from the data: the bytes 01 02 give 0x0102 in
// Motorola order and 0x0201 otherwise.
WORD ExifReader::Get16(const BYTE* p) const
{
    return bMotorolaOrder ? (WORD)((p[0] << 8) | p[1]) : (WORD)((p[1] << 8) | p[0]);
}

DWORD ExifReader::Get32(const BYTE* p) const
{
    if (bMotorolaOrder)
        return ((DWORD)p[0] << 24) | ((DWORD)p[1] << 16) | ((DWORD)p[2] << 8) | p[3];
    return ((DWORD)p[3] << 24) | ((DWORD)p[2] << 16) | ((DWORD)p[1] << 8) | p[0];
}

LONG ExifReader::Get32Signed(const BYTE* p) const
{
    return (LONG)Get32(p);
}

// Reads the first component only, and the caller must make sure that it is there in full. Text and
// undefined data (formats 2 and 7) give 0.
double ExifReader::ToNumber(const BYTE* value, int format) const
{
    switch (format) {
    case 1: return value[0];
    case 3: return Get16(value);
    case 4: return Get32(value);
    case 5:
    case 10: {
        double num = Get32Signed(value), den = Get32Signed(value + 4);
        // A zero denominator gives 0 instead of a division by zero; 1 over 125 gives 0.008.
        return den == 0 ? 0 : num / den;
    }
    case 6: return (signed char)value[0];
    case 8: return (short)Get16(value);
    case 9: return Get32Signed(value);
    case 11: {
        float f;
        memcpy(&f, value, sizeof(f));
        return f;
    }
    case 12: {
        double d;
        memcpy(&d, value, sizeof(d));
        return d;
    }
    default: return 0;
    }
}

// Walks the segments from the start of the file up to the image data, keeping their bytes in
// aSections and passing frame header, comment and EXIF data to the parsers. True means that the
// start of the scan was reached, not that EXIF data was found; bIsExif tells that.
bool ExifReader::ReadSections(ImageFile* file)
{
    if (!file || !pInfo)
        return false;
    // A JPEG file begins with the bytes FF D8.
    long a = file->GetByte();
    long b = file->GetByte();
    if (a != 0xFF || b != 0xD8)
        return false;

    bool haveComment = false;
    for (;;) {
        // Checked before a slot is taken, so the index below stays inside the array.
        if (nSections >= kMaxSections) {
            SetError("Too many sections in jpg file");
            return false;
        }
        long marker = 0;
        // Skips the FF bytes before a marker code. Up to six are accepted, the normal one
        // included; a seventh ends the reading.
        for (int pad = 0;; pad++) {
            marker = file->GetByte();
            if (marker != 0xFF)
                break;
            // The texts of these two stops go to szError: the library prints nothing.
            if (pad >= 6) {
                SetError("too many padding bytes");
                return false;
            }
        }
        // A failed read is carried on as -1, so the one test on lo covers all three bytes.
        long hi = marker < 0 ? -1 : file->GetByte();
        long lo = hi < 0 ? -1 : file->GetByte();
        if (lo < 0) {
            SetError("Premature end of file?");
            return false;
        }
        ExifSection& s = aSections[nSections];
        s.nMarker = marker;
        DWORD size = (DWORD)((hi << 8) | lo);
        // The stored length counts its own two bytes, so a size of 16 means 14 bytes of content.
        if (size < 2) {
            SetError("invalid marker");
            return false;
        }
        s.dwSize = size;
        // The slot may still hold the buffer of an earlier read that broke off.
        free(s.pData);
        s.pData = (BYTE*)malloc(size);
        if (!s.pData) {
            SetError("Could not allocate memory");
            return false;
        }
        // The length bytes stay at the front, so offsets in the parsers count from the length
        // field and the content starts at 2.
        s.pData[0] = (BYTE)hi;
        s.pData[1] = (BYTE)lo;
        if (file->Read(s.pData + 2, 1, size - 2) != size - 2) {
            SetError("Premature end of file?");
            return false;
        }
        // Counted only once it is complete; from here on the last section is nSections - 1.
        nSections++;

        switch (marker) {
        // The start of scan: compressed image data follows, which has no segment structure to
        // walk.
        case 0xDA:
            return true;
        case 0xD9:
            SetError("No image in jpeg!");
            return false;
        case 0xFE:
            // The first comment is parsed and kept; later ones give their slot back.
            if (haveComment) {
                FreeSection(nSections - 1);
            } else {
                haveComment = true;
                ParseComment(s.pData, size);
            }
            break;
        case 0xE0:
            FreeSection(nSections - 1);
            break;
        case 0xE1:
            // Two length bytes and four letters make the 6. Other data under this marker is
            // dropped. If ParseExif fails, the segment stays, bIsExif becomes false and the walk
            // goes on.
            if (size >= 6 && memcmp(s.pData + 2, "Exif", 4) == 0)
                pInfo->bIsExif = ParseExif(s.pData + 2, size - 2);
            else
                FreeSection(nSections - 1);
            break;
        // The frame headers. C4, C8 and CC are left out of the range because they do not start a
        // frame.
        case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC5: case 0xC6: case 0xC7:
        case 0xC9: case 0xCA: case 0xCB: case 0xCD: case 0xCE: case 0xCF:
            if (size >= 8)
                ParseFrameHeader(s.pData, marker);
            break;
        default:
            break;
        }
    }
}

void ExifReader::ParseFrameHeader(BYTE* segment, LONG marker)
{
    // After the length come one byte of sample precision, then height, width and the number of
    // components in byte 7, hence the caller's test for 8 bytes. Three components count as colour.
    pInfo->nHeight = Get16Big(segment + 3);
    pInfo->nWidth = Get16Big(segment + 5);
    pInfo->bIsColor = segment[7] == 3;
    pInfo->nFrameMarker = marker;
}

void ExifReader::ParseComment(BYTE* segment, DWORD length)
{
    DWORD whole = length;
    // At most length - 2 characters are written, so the end mark fits. The uncut length is kept in
    // whole for the look at the byte after a carriage return.
    if (length > sizeof(pInfo->szComment))
        length = sizeof(pInfo->szComment);
    char* out = pInfo->szComment;
    size_t n = 0;
    for (DWORD a = 2; a < length; a++) {
        BYTE c = segment[a];
        // A carriage return before a line feed is dropped, so a line end becomes a single line
        // feed; one standing alone turns into a question mark.
        if (c == '\r' && a + 1 < whole && segment[a + 1] == '\n')
            continue;
        out[n++] = ((c >= 0x20 && c < 0x7F) || c == '\n' || c == '\t') ? (char)c : '?';
    }
    out[n] = 0;
}

bool ExifReader::ParseExif(BYTE* data, DWORD length)
{
    ExifInfo* info = pInfo;
    info->bFlashUsed = 0;
    info->szComment[0] = 0;
    nExifImageWidth = 0;
    // The visited list holds addresses, which mean nothing for another segment's data.
    nVisited = 0;

    // Header, byte order, the number 42 and the first directory's offset: 14 bytes.
    if (length < 14 || memcmp(data, "Exif\0\0", 6) != 0) {
        SetError("Incorrect Exif header");
        return false;
    }
    if (data[6] == 'I' && data[7] == 'I') {
        bMotorolaOrder = 0;
    } else if (data[6] == 'M' && data[7] == 'M') {
        bMotorolaOrder = 1;
    } else {
        SetError("Invalid Exif alignment marker.");
        return false;
    }
    if (Get16(data + 8) != 42) {
        SetError("Invalid Exif start (1)");
        return false;
    }
    // Offsets in EXIF data count from the byte order mark, which follows the 6-byte header.
    BYTE* base = data + 6;
    DWORD exifLength = length - 6;
    // The directory right after the 8-byte header is read first, whatever the stored offset says.
    // An offset above 8 leads to a second walk from there; the usual 8 does not.
    if (!ParseDirectory(base + 8, base, exifLength, info))
        return false;
    DWORD first = Get32(data + 10);
    if (first > 8) {
        if (first > exifLength) {
            SetError("Illegally sized directory");
            return false;
        }
        if (!ParseDirectory(base + first, base, exifLength, info))
            return false;
    }
    // Done after the walk because the three values may come in any order. 3000 pixels at 3000 per
    // centimetre give 3000 * 0.394 / 3000 = 0.394 inches.
    if (info->fFocalPlaneXRes != 0)
        info->fCcdWidth = ToFloat(nExifImageWidth * (double)info->fFocalPlaneUnit / info->fFocalPlaneXRes);
    return true;
}

// A link to another directory: refused outside the data, otherwise walked whatever it holds.
bool ExifReader::FollowLink(BYTE* offsetBase, DWORD length, DWORD offset, ExifInfo* info)
{
    if (offset > length) {
        SetError("Illegal subdirectory link");
        return false;
    }
    // The result is dropped, so a damaged subdirectory does not fail its parent, and the values
    // read before the damage stay.
    ParseDirectory(offsetBase + offset, offsetBase, length, info);
    return true;
}

bool ExifReader::ParseDirectory(BYTE* directory, BYTE* offsetBase, DWORD length, ExifInfo* info)
{
    // A directory met before adds nothing, and links may form a cycle: walk each one once, and
    // no more of them than a sane file holds, which also bounds the recursion.
    for (long i = 0; i < nVisited; i++)
        if (apVisited[i] == directory)
            return true;
    if (nVisited >= kMaxDirectories)
        return true;
    apVisited[nVisited++] = directory;

    unsigned long long start = (unsigned long long)(directory - offsetBase);
    if (start + 2 > length) {
        SetError("Illegally sized directory");
        return false;
    }
    unsigned entries = Get16(directory);
    // Two bytes of count, then 12 per entry: three entries at offset 8 end at 8 + 2 + 36 = 46.
    // With this checked, the loop can read its entries without further tests.
    unsigned long long end = start + 2 + 12ULL * entries;
    if (end > length) {
        SetError("Illegally sized directory");
        return false;
    }

    // Offset and length come as separate entries in either order, so they are collected here and
    // judged after the loop.
    DWORD thumbOffset = 0, thumbLength = 0;
    for (unsigned i = 0; i < entries; i++) {
        BYTE* entry = directory + 2 + 12 * i;
        unsigned tag = Get16(entry);
        unsigned format = Get16(entry + 2);
        DWORD components = Get32(entry + 4);
        // Must come before the format is used as an index into aBytesPerFormat.
        if (format < 1 || format > 12) {
            SetError("Illegal format code in EXIF dir");
            return false;
        }
        unsigned long long count = (unsigned long long)components * aBytesPerFormat[format];
        BYTE* value = entry + 8;
        // Up to 4 bytes sit in the entry itself; longer values are stored elsewhere and the entry
        // holds their offset. One 16-bit number takes 2 bytes and stays, one fraction takes 8 and
        // does not. The sum is formed in 64 bits so that it cannot wrap past the check.
        if (count > 4) {
            DWORD offset = Get32(entry + 8);
            if ((unsigned long long)offset + count > length) {
                SetError("Illegal pointer offset value in EXIF.");
                return false;
            }
            value = offsetBase + offset;
        }
        // A value without a whole component (a count of 0) reads as 0, not beyond the entry.
        double number = count >= (unsigned long long)aBytesPerFormat[format] ? ToNumber(value, (int)format) : 0;

        switch (tag) {
        case kTagMake:             CopyText(info->szMake, 31, value, count); break;
        case kTagModel:            CopyText(info->szModel, 39, value, count); break;
        case kTagExifVersion:      CopyText(info->szVersion, 4, value, count); break;
        case kTagDateTimeOriginal: CopyText(info->szDateTime, 19, value, count); break;
        case kTagOrientation:
            // A value outside 1 to 8 becomes 0 and leaves a text, but the walk goes on.
            info->nOrientation = Truncate(number);
            if (info->nOrientation < 1 || info->nOrientation > 8) {
                info->nOrientation = 0;
                SetError("Undefined rotation value");
            }
            break;
        case kTagXResolution:      info->fXResolution = ToFloat(number); break;
        case kTagYResolution:      info->fYResolution = ToFloat(number); break;
        case kTagResolutionUnit:   SetUnit(&info->fResolutionUnit, number); break;
        // Negative numbers become 0 here, as they would turn into huge unsigned offsets.
        case kTagThumbnailOffset:  thumbOffset = (DWORD)(number > 0 ? Truncate(number) : 0); break;
        case kTagThumbnailLength:  thumbLength = (DWORD)(number > 0 ? Truncate(number) : 0); break;
        case kTagExposureTime:     info->fExposureTime = ToFloat(number); break;
        case kTagFNumber:          info->fFNumber = ToFloat(number); break;
        case kTagExposureProgram:  info->nExposureProgram = Truncate(number); break;
        case kTagIsoSpeed: {
            LONG iso = Truncate(number);
            // Values below 50 are taken as a coded scale and multiplied by 200, so 2 becomes 400.
            info->nIsoSpeed = iso < 50 ? Truncate(iso * 200.0) : iso;
            break;
        }
        case kTagCompressionLevel: info->nCompressionLevel = Truncate(number); break;
        case kTagShutterSpeed:
            // The value is a power of two: 7 means 1 / 128 second. It fills in only while no
            // exposure time is known, whereas the exposure time tag itself overwrites.
            if (info->fExposureTime == 0)
                info->fExposureTime = ToFloat(1 / exp2(number));
            break;
        case kTagAperture:
        case kTagMaxAperture:
            // The f-number is 2 to half the value, so 4 gives f/4. The first of the two tags to
            // arrive fills the empty field.
            if (info->fFNumber == 0)
                info->fFNumber = ToFloat(exp2(number / 2));
            break;
        case kTagBrightness:       info->fBrightness = ToFloat(number); break;
        case kTagExposureBias:     info->fExposureBias = ToFloat(number); break;
        case kTagSubjectDistance:  info->fSubjectDistance = ToFloat(number); break;
        case kTagMeteringMode:     info->nMeteringMode = Truncate(number); break;
        case kTagLightSource:      info->nLightSource = Truncate(number); break;
        // The low three bits hold the fired and return-light states; a value of 16 has none of
        // them set and counts as no flash.
        case kTagFlash:            info->bFlashUsed = (Truncate(number) & 7) ? 1 : 0; break;
        case kTagFocalLength:      info->fFocalLength = ToFloat(number); break;
        case kTagUserComment: {
            // Trailing blanks are overwritten in the section's own buffer. The signed counter lets
            // the loop end at -1 and skip an empty value.
            for (long long a = (long long)count - 1; a >= 0 && value[a] == ' '; a--)
                value[a] = 0;
            const BYTE* from = value;
            if (count >= 5 && memcmp(value, "ASCII", 5) == 0) {
                from = NULL;
                // The text begins at the first byte from 5 to 9 that is neither zero nor blank.
                // With three zeros after ASCII that is byte 8. If there is none, the comment is
                // left alone.
                for (unsigned long long a = 5; a < 10 && a < count; a++)
                    if (value[a] != 0 && value[a] != ' ') {
                        from = value + a;
                        break;
                    }
            }
            // The count shrinks by the skipped prefix, so the copy stops at the end of the value.
            if (from)
                CopyText(info->szComment, 199, from, count - (unsigned long long)(from - value));
            break;
        }
        case kTagPixelXDimension:
        case kTagPixelYDimension:
            // Keeps the larger of the two sides, whichever tag comes first; ParseExif needs it for
            // the sensor width.
            if (number > nExifImageWidth)
                nExifImageWidth = Truncate(number);
            break;
        case kTagFocalPlaneXRes:   info->fFocalPlaneXRes = ToFloat(number); break;
        case kTagFocalPlaneYRes:   info->fFocalPlaneYRes = ToFloat(number); break;
        case kTagFocalPlaneUnit:   SetUnit(&info->fFocalPlaneUnit, number); break;
        default: break;
        }

        // The value is itself the offset of another directory, which is walked by recursion into
        // the same info. False means that the link points outside the data, and this ends the walk
        // here.
        if (tag == kTagExifOffset || tag == kTagInteropOffset)
            if (!FollowLink(offsetBase, length, Get32(value), info))
                return false;
    }

    // The link to the next directory, when the data holds it.
    if (end + 4 <= length) {
        // A zero marks the last directory.
        DWORD next = Get32(directory + 2 + 12 * entries);
        if (next && !FollowLink(offsetBase, length, next, info))
            return false;
    }

    // Both values must be present and the range must lie inside the data. The thumbnail is not
    // copied: the pointer leads into the section's buffer and is valid only until the reader frees
    // it.
    if (thumbOffset && thumbLength && (unsigned long long)thumbOffset + thumbLength <= length) {
        info->pThumbnail = offsetBase + thumbOffset;
        info->dwThumbnailSize = thumbLength;
    }
    return true;
}
