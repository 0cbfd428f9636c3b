// imagememoryfile.h - ImageMemoryFile, an ImageFile over a growable memory buffer.
#pragma once
#include "imagefile.h"

class ImageMemoryFile : public ImageFile
{
public:
    ImageMemoryFile(BYTE* buffer = NULL, DWORD size = 0);
    virtual ~ImageMemoryFile();
    bool  Open();
    BYTE* GetBuffer(bool detach = true);
    bool  Free();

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

protected:
    bool Grow(long needed);
    bool MakeRoom(size_t n);   // for n bytes at the position, the bytes before it that were never written zeroed

public:
    BYTE* pBuffer;
    LONG  nSize;            // bytes of valid data
    BYTE  bFreeOnClose;     // the buffer is the memory file's own
    LONG  nPosition;
    LONG  nCapacity;        // bytes allocated
};
