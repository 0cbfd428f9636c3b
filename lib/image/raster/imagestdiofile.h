// imagestdiofile.h - ImageStdioFile, an ImageFile over a C stream.
#pragma once
#include "imagefile.h"
#include <stdio.h>

class ImageStdioFile : public ImageFile
{
public:
    explicit ImageStdioFile(FILE* stream = NULL);
    virtual ~ImageStdioFile();
    virtual bool   Close();
    virtual size_t Read(void* buffer, size_t size, size_t count);
    virtual size_t Write(const void* buffer, size_t size, size_t count);
    virtual bool   Seek(long offset, int origin);
    virtual long   Tell();
    virtual long   Size();
    virtual bool   Flush();
    virtual bool   Eof();
    virtual long   Error();
    virtual bool   PutByte(BYTE c);
    virtual long   GetByte();

public:
    FILE* pStream;
    BYTE  bCloseStream;     // a stream handed in belongs to the caller and is never closed here
};
