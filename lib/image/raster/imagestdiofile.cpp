// imagestdiofile.cpp - ImageStdioFile.
#include "imagestdiofile.h"

// Forwards the ImageFile calls to a C stream; without one, reads and writes transfer nothing. A
// stream given to the constructor stays the caller's to close, while one placed in pStream after
// construction with NULL is closed by Close or the destructor.
ImageStdioFile::ImageStdioFile(FILE* stream)
{
    pStream = stream;
    bCloseStream = (stream == NULL);
}

ImageStdioFile::~ImageStdioFile()
{
    Close();
}

bool ImageStdioFile::Close()
{
    if (!pStream || !bCloseStream)
        return true;
    bool ok = fclose(pStream) == 0;
    // Cleared so that the destructor's Close does not close the stream twice.
    pStream = NULL;
    return ok;
}

size_t ImageStdioFile::Read(void* buffer, size_t size, size_t count)
{
    return pStream ? fread(buffer, size, count, pStream) : 0;
}

size_t ImageStdioFile::Write(const void* buffer, size_t size, size_t count)
{
    return pStream ? fwrite(buffer, size, count, pStream) : 0;
}

bool ImageStdioFile::Seek(long offset, int origin)
{
    return pStream ? fseek(pStream, offset, origin) == 0 : false;
}

long ImageStdioFile::Tell()
{
    return pStream ? ftell(pStream) : 0;
}

long ImageStdioFile::Size()
{
    if (!pStream)
        return -1;
    // Measured by seeking to the end, then back to the remembered position.
    long pos = ftell(pStream);
    fseek(pStream, 0, SEEK_END);
    long size = ftell(pStream);
    fseek(pStream, pos, SEEK_SET);
    return size;
}

bool ImageStdioFile::Flush()
{
    return pStream ? fflush(pStream) == 0 : false;
}

bool ImageStdioFile::Eof()
{
    // feof turns true after a read has hit the end, not on reaching it.
    return pStream ? feof(pStream) != 0 : true;
}

long ImageStdioFile::Error()
{
    return pStream ? ferror(pStream) : -1;
}

bool ImageStdioFile::PutByte(BYTE c)
{
    return pStream ? fputc(c, pStream) == c : false;
}

long ImageStdioFile::GetByte()
{
    return pStream ? fgetc(pStream) : -1;
}
