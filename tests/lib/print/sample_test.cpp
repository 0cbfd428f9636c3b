// A sample document printed at 300 dpi and kept for a person to look at
// (<build>/print-sample/): title, justified right-to-left paragraphs, a poem block, a table of
// contents line with leaders, a margin note, shading, English text, headers and footers.
#include "ccprint.h"
#include "print_test.h"

using printtest::PrintGlyphs;

std::string SampleDocument()
{
    std::string body = PrintGlyphs(
        "چاپگر هر صفحه را جداگانه می‌سازد و سطرها را از راست به چپ می‌چیند. "
        "وقتی سطری پر شود، فاصله باقی‌مانده میان حروف پیوسته پخش می‌شود تا لبه‌های متن صاف بماند. "
        "این کار با افزودن کشیده پس از حروفی انجام می‌شود که به حرف بعد می‌چسبند.");
    std::string doc;
    doc += "\\he\\fe\\hO\\AC\\fa13@\\fs10@ % egaP\\@@\\hv\\AC\\fa13@\\fs10@ % egaP\\@@";
    doc += "\\fo\\AC\\fa13@\\fs9@ elpmaS\\@@\\fv\\AC\\fa13@\\fs9@ elpmaS\\@@";
    doc += "\\AF\\fa0@\\fs14@\\GS75@\\p}";   // the document's defaults, in an empty first paragraph
    doc += "\\AC\\fa6@\\fs24@\\GS140@" + PrintGlyphs("نمونه چاپ") + "\\p}";
    doc += "\\PI100@" + body + "\\pm\\fs9@\\AR" + PrintGlyphs("نکته") + "\\@@" + " " + body + "\\p}";
    doc += "\\AF\\PT10@\\fa3@\\fs13@" + body + "\\p}";
    doc += "\\pb" + PrintGlyphs("بشنو این نی چون شکایت می‌کند") + "\\p}" +
           PrintGlyphs("از جدایی‌ها حکایت می‌کند") + "\\p}" +
           PrintGlyphs("کز نیستان تا مرا ببریده‌اند") + "\\p}" +
           PrintGlyphs("از نفیرم مرد و زن نالیده‌اند") + "\\p}\\pe";
    doc += "\\AR\\fa4@\\fs12@" + PrintGlyphs("فصل نخست") + "\\x1\\sh1300@\\x2\\xx." + PrintGlyphs("12") + "\\p}";
    doc += "\\LR\\AL\\fa15@\\fs12@The same engine prints left-to-right text in the ordinary faces: "
           "\\be bold\\bd , \\ie italic\\id , \\ueunderlined\\ud and \\cf4@coloured\\cf0@ words.\\p}";
    for (int i = 0; i < 3; i++)
        doc += body + " " + body + "\\p}";
    return doc;
}

TEST(PrintSample, PrintsASampleDocumentForAPersonToSee)
{
    host::TemporaryRoot root;
    host::PrinterSetup p;
    p.name = "Sample Printer";
    host::AddPrinter(p);
    host::SetDefaultPrinter("Sample Printer");
    host::SetSpoolFolder(std::string(ZELK_BUILD_DIR) + "/print-sample");
    CWinApp app("ZelkPrintSample");
    CCPrint job(7001, NULL, 0, CString((std::string("Z:") + ZELK_BUILD_DIR + "/fonts/").c_str()));
    job.Init();
    std::string doc = SampleDocument();
    EXPECT_EQ(PR_PRINTED, job.Print(doc.c_str(), int(doc.size()), 0, 0));
    std::vector<host::PrintJob> jobs = host::PrintJobs();
    ASSERT_EQ(1u, jobs.size());
    EXPECT_GE(jobs[0].pages.size(), 2u);
    job.RemoveFonts();
}
