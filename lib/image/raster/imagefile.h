// imagefile.h - ImageFile, the byte stream under every codec of the image library.
#pragma once
#include <windows.h>
#include <stddef.h>

class ImageFile
{
public:
    virtual ~ImageFile() {}
    virtual bool   Close() = 0;
    virtual size_t Read(void* buffer, size_t size, size_t count) = 0;   // whole elements read
    virtual size_t Write(const void* buffer, size_t size, size_t count) = 0;
    virtual bool   Seek(long offset, int origin) = 0;                   // 0 start, 1 current, 2 end
    virtual long   Tell() = 0;
    virtual long   Size() = 0;
    virtual bool   Flush() = 0;
    virtual bool   Eof() = 0;
    virtual long   Error() = 0;
    virtual bool   PutByte(BYTE c) { return Write(&c, 1, 1) == 1; }
    virtual long   GetByte() = 0;                                       // 0-255, or -1 at the end

    // Writes the whole block; false when the file took fewer bytes.
    bool WriteAll(const void* buffer, size_t size) { return !size || Write(buffer, 1, size) == size; }

    // True when everything written so far has reached the file: a C stream sends its buffer's
    // last bytes only at the flush, and keeps a refused write as its error.
    bool AllWritten() { return Flush() && Error() == 0; }

    // The bytes from the position to the end, for sizing work by what the data can hold; as
    // many as can be when the stream cannot tell.
    unsigned long long BytesLeft()
    {
        long size = Size(), position = Tell();
        if (size < 0 || position < 0)
            return ~0ULL;
        return size > position ? (unsigned long long)(size - position) : 0;
    }
};
