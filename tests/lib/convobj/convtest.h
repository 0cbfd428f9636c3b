// convtest.h - helpers of the converter object's tests: code 52 through the global object and
// glyphs picked from its tables by role.
#pragma once
#include "ccconvrt.h"
#include "../convert/cctest.h"
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <functional>
#include <string>

// A string through the global object; the destination has room for the largest growth.
inline std::string Conv(const std::string& in, int nCode, int nArg = 0, int nFlags = 0,
                        int nMode = 0)
{
    std::string out(in.size() * 30 + 64, '\0');
    g_Convert.Convert(in.c_str(), &out[0], nCode, nArg, nFlags, nMode);
    out.resize(strlen(out.c_str()));
    return out;
}

inline std::string Show(const std::string& in, int nArg = 0, int nFlags = 0)
{
    return Conv(in, 52, nArg, nFlags);
}

// The standalone glyph of a byte.
inline std::string Glyph(int b) { return Out(MapOf(Code52::lpstrChSet, b)); }

// A letter that joins the next one (first in the joining list above the marks).
inline int JoiningLetter()
{
    for (int i = 0; Code52::lpstrJoinsNext[i]; i++)
        if (Code52::lpstrJoinsNext[i] >= 0x80 && Contains(Code52::lpstrChasbanToNext, Code52::lpstrJoinsNext[i]))
            return Code52::lpstrJoinsNext[i];
    return 0;
}

// A stream that claims more bytes than it gives (its bytes are '1').
struct ShortFile
{
    off64_t pos, nClaimed, nReal;
};
inline ssize_t ShortRead(void* cookie, char* buf, size_t n)
{
    ShortFile& f = *(ShortFile*)cookie;
    size_t nGive = f.pos < f.nReal ? std::min(n, (size_t)(f.nReal - f.pos)) : 0;
    memset(buf, '1', nGive);
    f.pos += nGive;
    return (ssize_t)nGive;
}
inline int ShortSeek(void* cookie, off64_t* pos, int whence)
{
    ShortFile& f = *(ShortFile*)cookie;
    f.pos = (whence == SEEK_END ? f.nClaimed : whence == SEEK_CUR ? f.pos : 0) + *pos;
    *pos = f.pos;
    return 0;
}
inline FILE* OpenShortFile(ShortFile* pFile)
{
    cookie_io_functions_t io = { ShortRead, NULL, ShortSeek, NULL };
    return fopencookie(pFile, "r", io);
}

// The bytes a file driver writes for the input bytes, through a pair of temporary streams.
inline std::string DriveFile(const std::string& in, const std::function<BOOL(FILE*, FILE*)>& drive,
                             BOOL* pbOk = nullptr)
{
    FILE* fin = tmpfile();
    FILE* fout = tmpfile();
    fwrite(in.data(), 1, in.size(), fin);
    rewind(fin);
    BOOL bOk = drive(fin, fout);
    if (pbOk)
        *pbOk = bOk;
    fflush(fout);
    fseek(fout, 0, SEEK_END);
    std::string out(ftell(fout), '\0');
    rewind(fout);
    out.resize(fread(&out[0], 1, out.size(), fout));
    fclose(fin);
    fclose(fout);
    return out;
}

// The context a print core sees at position nPos of s: blanks before the text, zeros after it.
struct CoreContext
{
    BYTE prev3, prev2, prev1, cur, next1, next2, next3;
};
inline CoreContext ContextAt(const std::string& s, size_t nPos)
{
    auto at = [&](long i) -> BYTE { return i < 0 ? ' ' : (size_t)i < s.size() ? (BYTE)s[(size_t)i] : 0; };
    long p = (long)nPos;
    CoreContext c = { at(p - 3), at(p - 2), at(p - 1), at(p), at(p + 1), 0, 0 };
    c.next2 = c.next1 ? at(p + 2) : 0;
    c.next3 = c.next2 ? at(p + 3) : 0;
    return c;
}

// One step of a print core, and a case of a core's rules: the text, the position, the joining
// state, and what the step writes, consumes and moves.
struct CoreStep
{
    std::string out;
    int n, nMove;
};
struct CoreCase
{
    const char* what;
    std::string s;
    size_t nPos;
    int bJoined;
    std::string out;
    int n, nMove;
};

// A unit repeated and cut to nSize bytes.
inline std::string Repeated(const std::string& unit, size_t nSize)
{
    std::string s;
    while (s.size() < nSize)
        s += unit;
    s.resize(nSize);
    return s;
}
