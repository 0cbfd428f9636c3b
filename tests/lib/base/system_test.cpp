// The system around the program: drives by label, mail and web launches, short texts by HTTP.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <host.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "ccutils.h"
#include "../../support/http_server.h"

// Checks the helpers that reach outside the process by giving them surroundings the test controls.
// Drives are mapped to folders under a temporary root, shell launches are read back as records,
// and HTTP calls go to a TinyServer whose answers RelationAnswer picks by path. Records are
// cleared at the start of a test or case, while a server's request count runs on for as long as
// the server lives.
TEST(Drives, FoundByLabelOnlyOnRemovableMedia)
{
    host::TemporaryRoot root;
    auto Map = [&](char chLetter, UINT uType, const char* pszLabel) {
        std::string strFolder = root.Path() + "/drive_" + chLetter;
        std::filesystem::create_directories(strFolder);
        host::DriveSetup setup;
        setup.hostFolder = strFolder;
        setup.uType = uType;
        setup.volumeLabel = pszLabel;
        host::MapDrive(chLetter, setup);
    };
    Map('D', DRIVE_FIXED, "SETUPDISK");       // the same label on a fixed drive is passed over
    Map('E', DRIVE_REMOTE, "SETUPDISK");
    Map('F', DRIVE_CDROM, "SETUPDISK");
    Map('G', DRIVE_CDROM, "OTHER");
    struct Case { const char* pszLabel; const char* pszRoot; };
    // The label is compared with its case, and a label that is not found gives an empty string,
    // not NULL. The root comes without a backslash.
    const Case kCases[] = {
        { "SETUPDISK", "F:" }, { "OTHER", "G:" }, { "setupdisk", "" }, { "NONE", "" },
    };
    for (const Case& c : kCases) {
        // The result is an array the caller owns, also when it is empty.
        std::unique_ptr<char[]> pszRoot(FindDriveByLabel(c.pszLabel));
        ASSERT_NE(nullptr, pszRoot.get());
        EXPECT_STREQ(c.pszRoot, pszRoot.get()) << c.pszLabel;
    }
}

TEST(Shell, MailLaunchesAreRecordedWithTheirLink)
{
    host::ClearShellRecords();
    // A shell launch reports success with a value above 32, disguised as a handle, hence the
    // casts.
    EXPECT_GT((INT_PTR)SendMailTo("info@example.com", "Setup question"), 32);
    EXPECT_GT((INT_PTR)SendMailTo("info@example.com", NULL), 32);
    std::string strLong(250, 'a');
    EXPECT_LE((INT_PTR)SendMailTo(strLong.c_str(), NULL), 32);   // would not fit: not sent
    std::vector<host::ShellRecord> records = host::ShellRecords();
    // Three calls but two records: the long address never reached the shell. The assertion stops
    // the test here because both records are indexed below.
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ("open", records[0].operation);
    EXPECT_EQ("mailto:info@example.com?subject=Setup question", records[0].file);
    EXPECT_EQ("", records[0].parameters);
    EXPECT_EQ("", records[0].directory);
    EXPECT_EQ(SW_HIDE, records[0].nShowCmd);
    EXPECT_EQ("mailto:info@example.com", records[1].file);
}

TEST(Shell, UrlNavigationIsRecorded)
{
    host::ClearShellRecords();
    EXPECT_EQ(S_OK, NavigateToUrl("http://www.example.com/setup"));
    std::string strLong(200, 'a');
    // The 200-character address must fail before the launch, so that one record is left.
    EXPECT_NE(S_OK, NavigateToUrl(strLong.c_str()));
    std::vector<host::ShellRecord> records = host::ShellRecords();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ("navigate", records[0].operation);
    EXPECT_EQ("http://www.example.com/setup", records[0].file);
}

namespace {

// The relation server: a number for the relation query, a number-like 404 page otherwise.
std::string RelationAnswer(const std::string& strPath)
{
    if (strPath == "/text")
        return HttpAnswer("200 OK", "0123456789abcdef");
    if (strPath == "/rel?GetRelation$word$1234567")
        return HttpAnswer("200 OK", "42 relations");
    // The first ten of these digits, 1234567890, still fit a 32-bit int.
    if (strPath == "/rel?GetRelation$long$7")
        return HttpAnswer("200 OK", "123456789012345");
    // A prefix test, since GetRelationCount appends its query to the path.
    if (strPath.rfind("/garbage", 0) == 0)
        return "no status line\r\n\r\n";
    // The body starts with a number on purpose: a caller that overlooked the status would return
    // 404 as a count.
    return HttpAnswer("404 Not Found", "404 Not Found");
}

} // namespace

TEST(Http, GetTextReadsTheFirstBytesAndAsksForText)
{
    TinyServer server(RelationAnswer);
    char achBuf[16];
    // The filler shows which bytes the call wrote.
    memset(achBuf, '*', sizeof(achBuf));
    HttpGetText(server.Url("/text").c_str(), achBuf, 10);
    // n bytes, not terminated: the rest of the buffer stays as it was.
    EXPECT_EQ("0123456789******", std::string(achBuf, sizeof(achBuf)));
    std::string strRequest = server.LastRequest();
    // With a start position of 0, rfind returns 0 only if the request begins with this text.
    EXPECT_EQ(0u, strRequest.rfind("GET /text HTTP/1.1\r\n", 0)) << strRequest;
    EXPECT_NE(std::string::npos, strRequest.find("\r\nAccept: text/*\r\n")) << strRequest;

    HttpTouch(server.Url("/text").c_str());
    EXPECT_EQ(2, server.Requests());
}

TEST(Http, RelationCountIsTheAnswersLeadingNumber)
{
    TinyServer server(RelationAnswer);
    std::string strBase = server.Url("/rel");
    EXPECT_EQ(42, GetRelationCount(strBase.c_str(), "word", 1234567L));
    EXPECT_EQ(0u, server.LastRequest().rfind("GET /rel?GetRelation$word$1234567 HTTP/1.1\r\n", 0))
        << server.LastRequest();
    // Ten bytes are read of a longer answer.
    EXPECT_EQ(1234567890, GetRelationCount(strBase.c_str(), "long", 7L));
}

TEST(Http, FailuresGiveNoCount)
{
    TinyServer server(RelationAnswer);
    struct Case {
        const char* pszWhat;
        std::string strBase;
        // For this case alone; the loop adds them up.
        int nRequests;   // that reach the server
        int nAsserts;
    };
    // All four must give 0, but they fail at different points: two get an answer, one finds no
    // listener, and one is given up before anything is sent. Only the 404 answer raises an
    // assertion.
    const Case kCases[] = {
        // The error page's number is no count.
        { "not found", server.Url("/missing"), 1, 1 },
        { "refused", "http://127.0.0.1:" + std::to_string(RefusingPort()) + "/rel", 0, 0 },
        { "not HTTP", server.Url("/garbage"), 1, 0 },
        { "query too long", server.Url("/" + std::string(90, 'r')), 0, 0 },
    };
    int nRequests = 0;
    for (const Case& c : kCases) {
        host::ClearDebugRecords();
        EXPECT_EQ(0, GetRelationCount(c.strBase.c_str(), "word", 5L)) << c.pszWhat;
        // The server counts from its start, so the expected totals are 1, 1, 2 and 2.
        nRequests += c.nRequests;
        EXPECT_EQ(nRequests, server.Requests()) << c.pszWhat;
        EXPECT_EQ(c.nAsserts, host::CountDebugRecords(host::DebugKind::Assert)) << c.pszWhat;
    }
    // The text and its terminator fill the buffer; an error page must not overwrite any of it.
    char achBuf[4] = "old";
    HttpGetText(server.Url("/missing").c_str(), achBuf, 3);
    EXPECT_STREQ("old", achBuf);
}
