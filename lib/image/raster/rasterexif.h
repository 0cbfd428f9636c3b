// rasterexif.h - ExifReader, which reads the marker segments in front of a JPEG scan and fills
// an ExifInfo record from the EXIF segment, the first comment and the frame header.
#pragma once
#include <windows.h>

class ImageFile;

// What the reader found; plain values, texts zero-terminated. The floats that hold units are
// inches per unit, so value / unit gives a count per inch.
struct ExifInfo
{
    char  szVersion[5];
    char  szMake[32];
    char  szModel[40];
    char  szDateTime[20];
    LONG  nHeight;
    LONG  nWidth;
    LONG  nOrientation;        // 1-8, 0 when undefined
    LONG  bIsColor;
    LONG  nFrameMarker;
    LONG  bFlashUsed;
    float fFocalLength;
    float fExposureTime;
    float fFNumber;
    float fSubjectDistance;
    float fCcdWidth;
    float fExposureBias;
    LONG  nLightSource;
    LONG  nMeteringMode;
    LONG  nExposureProgram;
    LONG  nIsoSpeed;
    LONG  nCompressionLevel;
    float fFocalPlaneXRes;
    float fFocalPlaneYRes;
    float fFocalPlaneUnit;
    float fXResolution;
    float fYResolution;
    float fResolutionUnit;
    float fBrightness;
    char  szComment[1000];
    BYTE* pThumbnail;          // inside the reader's copy of the segment: valid while it lives
    DWORD dwThumbnailSize;
    bool  bIsExif;
};

// One kept segment: its bytes from the two length bytes on.
struct ExifSection
{
    BYTE* pData;
    LONG  nMarker;
    DWORD dwSize;              // as stored, counting the two length bytes
};

class ExifReader
{
public:
    enum { kMaxSections = 20, kMaxDirectories = 32 };

    explicit ExifReader(ExifInfo* info = NULL);
    ~ExifReader();

    bool ReadSections(ImageFile* file);
    bool ParseExif(BYTE* data, DWORD length);
    bool ParseDirectory(BYTE* directory, BYTE* offsetBase, DWORD length, ExifInfo* info);
    void ParseComment(BYTE* segment, DWORD length);
    void ParseFrameHeader(BYTE* segment, LONG marker);

    static WORD Get16Big(const BYTE* p);
    WORD   Get16(const BYTE* p) const;
    DWORD  Get32(const BYTE* p) const;
    LONG   Get32Signed(const BYTE* p) const;
    double ToNumber(const BYTE* value, int format) const;

protected:
    void SetError(const char* text);
    void FreeSection(long slot);
    bool FollowLink(BYTE* offsetBase, DWORD length, DWORD offset, ExifInfo* info);

public:
    ExifInfo*   pInfo;
    char        szError[256];
    LONG        nExifImageWidth;
    LONG        bMotorolaOrder;
    ExifSection aSections[kMaxSections];
    LONG        nSections;
    bool        bOwnsInfo;
    // Directories walked in the current EXIF segment: links that form a cycle, or more
    // directories than any camera writes, are not followed.
    const BYTE* apVisited[kMaxDirectories];
    LONG        nVisited;
};
