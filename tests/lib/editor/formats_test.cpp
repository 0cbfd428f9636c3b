// Files in every format the editor offers: what is saved comes back, with every flag.
#include "edtest.h"
#include "ccedtbuf.h"
#include "../../support/persian.h"

#include <cstdio>

namespace {

class FormatsTest : public EditorTest {};

// A mixed text in reading order, as a code page 1256 file loads: Persian words, Latin words,
// figures with their signs, every bracket kind, several lines ending as the end-line mark says.
std::string MixedText(BOOL bMark)
{
    std::string s;
    for (const char* pszUtf8 : persian::kMixedLines)
        s += (s.empty() ? "" : bMark ? "\xB1\r\n" : "\r\n") + persian::Text(pszUtf8);
    return s;
}

TEST_F(FormatsTest, Explore)
{
    std::string strPath = Path("mixed.doc");
    for (int nFormat : {4097, 4098, 4099, 4100, 4101, 4102, 4103, 4104, 4105, 4108, 4109})
        for (BOOL bReverse : {FALSE, TRUE})
            for (BOOL bMark : {FALSE, TRUE}) {
                TestEditor t(FALSE, TRUE);
                t->SetEndLineChar(bMark);
                t.SetText(MixedText(bMark));
                ASSERT_TRUE(t->ReverseLatinRuns());
                std::string s = Text(*t);
                BOOL bSaved = t->SaveFile(strPath.c_str(), CCEdConvertCode(nFormat, FALSE), bReverse);
                TestEditor u(FALSE, TRUE);
                u->SetEndLineChar(bMark);
                u.SetText("keep");
                BOOL bLoaded = u->LoadFile(strPath.c_str(), CCEdConvertCode(nFormat, TRUE), bReverse);
                std::string r = Text(*u);
                printf("%d rev%d mark%d saved%d loaded%d %s\n", nFormat, bReverse, bMark, bSaved,
                       bLoaded, r == s ? "OK" : "DIFF");
                if (r != s) {
                    std::string d;
                    for (size_t i = 0; i < std::max(r.size(), s.size()); i++)
                        if (i >= r.size() || i >= s.size() || r[i] != s[i]) {
                            d = "at " + std::to_string(i) + " want "
                                + s.substr(i > 8 ? i - 8 : 0, 24) + " got " + r.substr(i > 8 ? i - 8 : 0, 24);
                            break;
                        }
                    printf("   %s\n", d.c_str());
                }
            }
}

} // namespace
