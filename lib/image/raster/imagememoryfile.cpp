// imagememoryfile.cpp - ImageMemoryFile.
#include "imagememoryfile.h"
#include <stdlib.h>
#include <string.h>

// Positions and sizes are 32-bit signed values.
static const long long kMaxPosition = 0x7FFFFFFF;

ImageMemoryFile::ImageMemoryFile(BYTE* buffer, DWORD size)
{
    pBuffer = buffer;
    nSize = nCapacity = (LONG)size;
    nPosition = 0;
    bFreeOnClose = (buffer == NULL);
}

ImageMemoryFile::~ImageMemoryFile()
{
    Close();
}

bool ImageMemoryFile::Open()
{
    if (pBuffer)
        return false;
    nSize = nCapacity = nPosition = 0;
    pBuffer = (BYTE*)malloc(1);
    bFreeOnClose = true;
    return pBuffer != NULL;
}

bool ImageMemoryFile::Close()
{
    if (pBuffer && bFreeOnClose) {
        free(pBuffer);
        pBuffer = NULL;
        nSize = 0;
    }
    return true;
}

bool ImageMemoryFile::Free()
{
    return Close();
}

BYTE* ImageMemoryFile::GetBuffer(bool detach)
{
    bFreeOnClose = !detach;
    return pBuffer;
}

bool ImageMemoryFile::Grow(long needed)
{
    if (needed <= nCapacity)
        return true;
    if (needed > kMaxPosition)
        return false;
    // Doubling keeps the copying linear in what is written; steps of a page would copy the whole
    // file again every 4 KB.
    long long capacity = (long long)nCapacity * 2, steps = ((long long)needed + 4095) / 4096 * 4096;
    if (capacity < steps)
        capacity = steps;
    if (capacity > kMaxPosition)
        capacity = kMaxPosition;
    // A buffer lent by the caller may be on the stack or static: it is copied into a block of
    // our own rather than reallocated, and left untouched.
    BYTE* grown;
    if (pBuffer && !bFreeOnClose) {
        grown = (BYTE*)malloc((size_t)capacity);
        if (grown)
            memcpy(grown, pBuffer, (size_t)nSize);
    } else {
        grown = (BYTE*)realloc(pBuffer, (size_t)capacity);
    }
    if (!grown)
        return false;
    pBuffer = grown;
    bFreeOnClose = true;
    nCapacity = (LONG)capacity;
    return true;
}

bool ImageMemoryFile::MakeRoom(size_t n)
{
    if (n > (size_t)(kMaxPosition - nPosition) || !Grow(nPosition + (long)n))
        return false;
    // A write past the end after a seek (TIFF's word-aligned directory) leaves the bytes between
    // as a file does, zeros, not what the heap held there: the same picture gives the same bytes.
    if (nPosition > nSize)
        memset(pBuffer + nSize, 0, (size_t)(nPosition - nSize));
    return true;
}

size_t ImageMemoryFile::Read(void* buffer, size_t size, size_t count)
{
    if (!buffer || !pBuffer || nPosition > nSize || size == 0 || count == 0)
        return 0;
    size_t n = size * count;
    size_t left = (size_t)(nSize - nPosition);
    if (n > left)
        n = left;
    memcpy(buffer, pBuffer + nPosition, n);
    nPosition += (LONG)n;
    return n / size;
}

size_t ImageMemoryFile::Write(const void* buffer, size_t size, size_t count)
{
    if (!buffer || !pBuffer || size == 0 || count == 0)
        return 0;
    size_t n = size * count;
    if (!MakeRoom(n))
        return 0;
    memcpy(pBuffer + nPosition, buffer, n);
    nPosition += (LONG)n;
    if (nPosition > nSize)
        nSize = nPosition;
    return count;
}

bool ImageMemoryFile::Seek(long offset, int origin)
{
    if (!pBuffer)
        return false;
    long long pos;
    switch (origin) {
    case 0:  pos = offset; break;
    case 1:  pos = (long long)nPosition + offset; break;
    case 2:  pos = (long long)nSize + offset; break;
    default: return false;
    }
    if (pos < 0 || pos > kMaxPosition)
        return false;
    nPosition = (LONG)pos;
    return true;
}

long ImageMemoryFile::Tell()
{
    return pBuffer ? nPosition : -1;
}

long ImageMemoryFile::Size()
{
    return pBuffer ? nSize : -1;
}

bool ImageMemoryFile::Flush()
{
    return pBuffer != NULL;
}

bool ImageMemoryFile::Eof()
{
    return pBuffer ? nPosition >= nSize : true;
}

long ImageMemoryFile::Error()
{
    return pBuffer ? (nPosition > nSize) : -1;
}

bool ImageMemoryFile::PutByte(BYTE c)
{
    if (!pBuffer || !MakeRoom(1))
        return false;
    pBuffer[nPosition++] = c;
    if (nPosition > nSize)
        nSize = nPosition;
    return true;
}

long ImageMemoryFile::GetByte()
{
    if (Eof())
        return -1;
    return pBuffer[nPosition++];
}
