// convtest.h - helpers of the converter object's tests: code 52 through the global object and
// glyphs picked from its tables by role.
#pragma once
#include "ccconvrt.h"
#include "../convert/cctest.h"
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
