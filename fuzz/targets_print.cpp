// The fuzzing entry point of the print markup (a file of its own: the print engine and the text
// view each have a line record of the same name).
#include "fuzz_targets.h"

#include <windows.h>
#include <host.h>

#include "ccpgmng.h"
#include "cctokenz.h"

#include <string>

namespace fuzz {

void PrintMarkup(const uint8_t* pData, size_t nSize)
{
    std::string text(reinterpret_cast<const char*>(pData), nSize);
    // The tokenizer alone: every token takes at least one byte until the end.
    CCStream stream(text.c_str(), int(text.size()));
    CCMarkupTokenizer tokens(&stream);
    for (size_t i = 0; i <= nSize && !stream.IsEnd(); i++)
        tokens.NextToken();
    // Laid out on 100 dpi pages, and the first pages drawn.
    HDC hdc = CreateCompatibleDC(NULL);
    CDC dc;
    dc.Attach(hdc);
    dc.SetMapMode(MM_LOMETRIC);
    stream.SetBuffer(text.c_str(), int(text.size()));
    CCMargins margins = {100, 200, 200, 100};
    SIZE page = {2000, 2800};
    CCPageManager pages;
    pages.Init(&dc, &stream, &margins, &page);
    pages.EnableHeader(TRUE);
    pages.EnableFooter(TRUE);
    pages.Paginate();
    for (int p = 1; p <= pages.GetPageCount() && p <= 3; p++)
        pages.PrintPage(p);
    dc.DeleteDC();
    host::ClearMessageBoxRecords();
    host::ClearDebugRecords();
}

} // namespace fuzz
