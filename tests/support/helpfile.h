// helpfile.h - for the tests of the help window and of what opens it: help files made byte by
// byte (the paragraph index, the texts, then the 16-byte topic records), and the end of a script
// that the help's modal loops ran.
#pragma once
#include <afxwin.h>
#include <gtest/gtest.h>
#include <host.h>

#include <algorithm>
#include <string>
#include <vector>

namespace helpfile {

struct Topic {
    int nKey, nNext, nPrev, nFirst, nCount;
};

inline void Put16(std::string& s, int n) { s += (char)(n & 0xFF); s += (char)((n >> 8) & 0xFF); }
inline void Put32(std::string& s, int n) { Put16(s, n & 0xFFFF); Put16(s, (n >> 16) & 0xFFFF); }

// The paragraph index, the texts, then the topic table and whatever tail is given.
inline std::string HelpFile(const std::vector<std::string>& paras, const std::vector<Topic>& topics,
                            const std::string& tail = "")
{
    std::string s;
    Put16(s, (int)paras.size());
    size_t nLongest = 0;
    for (const std::string& p : paras)
        nLongest = std::max(nLongest, p.size());
    Put16(s, (int)nLongest);
    int nOffset = 4 + 6 * (int)paras.size();
    for (const std::string& p : paras) {
        Put32(s, nOffset);
        Put16(s, (int)p.size());
        nOffset += (int)p.size();
    }
    for (const std::string& p : paras)
        s += p;
    for (const Topic& t : topics) {
        Put32(s, t.nKey);
        Put32(s, t.nNext);
        Put32(s, t.nPrev);
        Put16(s, t.nFirst);
        Put16(s, t.nCount);
    }
    return s + tail;
}

// Lets the loop the script has been waiting in take the quit of its last step.
inline void EndScript()
{
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    EXPECT_FALSE(host::ScriptActive());
}

} // namespace helpfile
