// HTTP GET through the framework's internet classes against a small server on the loopback.
#include <afxinet.h>

#include <gtest/gtest.h>

#include "../../support/http_server.h"

#include <string>

namespace {

// Answers from a fixed table by path.
std::string Answer(const std::string& path)
{
    // The body mixes CR LF with a bare LF, has two bytes beyond ASCII and ends without a newline,
    // so any conversion or lost tail on the way shows up in the tests below.
    if (path == "/hello.txt")
        return HttpAnswer("200 OK", "first line\r\nsecond\n\x90\x81 end", "Content-Type: text/plain\r\n");
    // The Location has no host, so the client must resolve it against the server it asked.
    if (path == "/moved")
        return HttpAnswer("302 Found", "", "Location: /hello.txt\r\n");
    // Sent raw, without HttpAnswer, so that the reply has no status line at all.
    if (path == "/garbage")
        return "this is no answer\r\n\r\n";
    return HttpAnswer("404 Not Found", "<h1>Not Found</h1>");
}

// The library's way of fetching a text: parse, connect, GET, status, read.
struct Fetched {
    // Stays 0, which is no HTTP status, if the query fails.
    DWORD dwStatus = 0;
    std::string body;
};

// Returns for any HTTP status, 404 included; failures to connect or to understand the reply leave
// as exceptions, after the objects made here are freed.
Fetched Get(const std::string& url)
{
    Fetched f;
    CInternetSession session(NULL, 1, PRE_CONFIG_INTERNET_ACCESS, NULL, NULL, 0);
    DWORD dwService;
    CString strServer, strObject;
    INTERNET_PORT nPort;
    // EXPECT is needed here: ASSERT returns without a value, which a function returning Fetched
    // cannot do.
    EXPECT_TRUE(AfxParseURL(url.c_str(), dwService, strServer, strObject, nPort));
    CHttpConnection* pConnection = session.GetHttpConnection(strServer, nPort);
    // Null before the try, so that the catch block may delete it even when OpenRequest throws.
    CHttpFile* pFile = nullptr;
    try {
        pFile = pConnection->OpenRequest(CHttpConnection::HTTP_VERB_GET, strObject, NULL, 1, NULL, NULL,
                                         INTERNET_FLAG_RELOAD | INTERNET_FLAG_EXISTING_CONNECT);
        // Headers must be added before SendRequest, which sends them; the status can be read only
        // after it.
        pFile->AddRequestHeaders("Accept: text/*\r\n", HTTP_ADDREQ_FLAG_ADD_IF_NEW);
        pFile->SendRequest();
        EXPECT_TRUE(pFile->QueryInfoStatusCode(f.dwStatus));
        char buf[256];
        UINT n;
        // Read returns 0 at the end of the body. Appending by count keeps every byte, zeros too,
        // and longer bodies take several rounds of 256.
        while ((n = pFile->Read(buf, sizeof(buf))) > 0)
            f.body.append(buf, n);
    } catch (...) {
        // Freed in the reverse order of their making: the file came from the connection, and the
        // connection from the session.
        delete pFile;
        delete pConnection;
        session.Close();
        // Rethrows the same exception pointer, so the caller receives the object and must delete
        // it.
        throw;
    }
    delete pFile;
    delete pConnection;
    session.Close();
    return f;
}

} // namespace

TEST(Http, GetReturnsBodyAndStatus)
{
    TinyServer server(Answer);
    std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/hello.txt";
    Fetched f = Get(url);
    EXPECT_EQ(f.dwStatus, 200u);
    EXPECT_EQ(f.body, "first line\r\nsecond\n\x90\x81 end") << "bytes arrive untouched";
    std::string req = server.LastRequest();
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // request line itself.
    EXPECT_EQ(req.rfind("GET /hello.txt HTTP/1.1\r\n", 0), 0u) << req;
    EXPECT_NE(req.find("Accept: text/*\r\n"), std::string::npos) << req;
}

TEST(Http, NotFoundIsAStatusNotAnAnswer)
{
    TinyServer server(Answer);
    // No exception is expected: the server did answer, and the caller must look at the status.
    Fetched f = Get("http://127.0.0.1:" + std::to_string(server.Port()) + "/missing");
    EXPECT_EQ(f.dwStatus, 404u);
}

TEST(Http, FailuresAreThrownWithTheirCode)
{
    struct Case {
        const char* pszWhat;
        std::string url;
        DWORD dwError;
    };
    TinyServer server(Answer);
    const Case cases[] = {
        {"refused", "http://127.0.0.1:" + std::to_string(RefusingPort()) + "/x", ERROR_INTERNET_CANNOT_CONNECT},
        {"not HTTP", "http://127.0.0.1:" + std::to_string(server.Port()) + "/garbage",
         ERROR_HTTP_INVALID_SERVER_RESPONSE},
    };
    for (const Case& c : cases) {
        // Stays 0 if nothing is thrown, so the comparison after the try fails too.
        DWORD dwGot = 0;
        try {
            Get(c.url);
            ADD_FAILURE() << c.pszWhat << ": no exception";
        } catch (CInternetException* e) {
            // The code is copied first, as Delete destroys the exception.
            dwGot = e->m_dwError;
            e->Delete();
        }
        EXPECT_EQ(dwGot, c.dwError) << c.pszWhat;
    }
}

TEST(Http, OpenUrlFollowsRedirectsAndReadsLines)
{
    TinyServer server(Answer);
    CInternetSession session;
    CStdioFile* pFile = session.OpenURL(("http://127.0.0.1:" + std::to_string(server.Port()) + "/moved").c_str());
    ASSERT_NE(pFile, nullptr);
    // OpenURL returns the base class; the status and header queries need the HTTP one.
    CHttpFile* pHttp = dynamic_cast<CHttpFile*>(pFile);
    ASSERT_NE(pHttp, nullptr);
    DWORD dwStatus = 0;
    pHttp->QueryInfoStatusCode(dwStatus);
    // 200 and not 302: the status belongs to the page reached after the redirect.
    EXPECT_EQ(dwStatus, 200u);
    CString strType;
    EXPECT_TRUE(pHttp->QueryInfo(HTTP_QUERY_CONTENT_TYPE, strType));
    EXPECT_STREQ(strType, "text/plain");
    CString line;
    ASSERT_TRUE(pFile->ReadString(line));
    // ReadString removes the LF only, so the CR of a CR LF ending remains.
    EXPECT_STREQ(line, "first line\r");
    ASSERT_TRUE(pFile->ReadString(line));
    EXPECT_STREQ(line, "second");
    // The last line has no newline but still counts as read; only the call after it reports the
    // end.
    ASSERT_TRUE(pFile->ReadString(line));
    EXPECT_FALSE(pFile->ReadString(line));
    pFile->Close();
    delete pFile;
}

TEST(Http, ParsesUrls)
{
    struct Case {
        const char* pszUrl;
        BOOL bOk;
        DWORD dwService;
        const char* pszServer;
        const char* pszObject;
        INTERNET_PORT nPort;
    };
    // The port comes from the scheme unless the URL gives one, and a missing path becomes "/". A
    // URL without a scheme, a port above 65535 and an unhandled scheme are refused.
    const Case cases[] = {
        {"http://example.org/a/b.txt?q=1", TRUE, AFX_INET_SERVICE_HTTP, "example.org", "/a/b.txt?q=1", 80},
        {"http://127.0.0.1:8080", TRUE, AFX_INET_SERVICE_HTTP, "127.0.0.1", "/", 8080},
        {"HTTPS://Host/x", TRUE, AFX_INET_SERVICE_HTTPS, "Host", "/x", 443},
        {"ftp://files.example/pub", TRUE, AFX_INET_SERVICE_FTP, "files.example", "/pub", 21},
        {"example.org/a", FALSE, AFX_INET_SERVICE_UNK, "", "", 0},
        {"http://host:99999/", FALSE, AFX_INET_SERVICE_UNK, "", "", 0},
        {"mailto://x", FALSE, AFX_INET_SERVICE_UNK, "", "", 0},
    };
    for (const Case& c : cases) {
        // Filled with values that no row expects, so a result the parser fails to write is
        // noticed. On refusal only the service is checked, which must become AFX_INET_SERVICE_UNK.
        DWORD dwService = 12345;
        CString strServer = "old", strObject = "old";
        INTERNET_PORT nPort = 1;
        EXPECT_EQ(AfxParseURL(c.pszUrl, dwService, strServer, strObject, nPort), c.bOk) << c.pszUrl;
        EXPECT_EQ(dwService, c.dwService) << c.pszUrl;
        if (c.bOk) {
            EXPECT_STREQ(strServer, c.pszServer) << c.pszUrl;
            EXPECT_STREQ(strObject, c.pszObject) << c.pszUrl;
            EXPECT_EQ(nPort, c.nPort) << c.pszUrl;
        }
    }
}
