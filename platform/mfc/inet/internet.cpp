// The framework's internet classes: one request on the wire per sent request (libcurl here,
// WinINet on Windows), the answer kept whole in memory and read back as a file.
#include <afxinet.h>

#ifndef _WIN32
// The calls go through pointers (below), which the checking macros of the header would hide.
#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>
#include <dlfcn.h>
#include <mutex>
#endif

#include <algorithm>
#include <cstring>
#include <string>

// Runs HTTP requests for the framework's session, connection and file classes. A session makes
// connections and a connection makes CHttpFile objects without sending anything; SendRequest then
// gathers the settings of all three into a Request, passes it to Transfer and keeps the Answer.
// From then on reads, seeks and header queries are served from memory. Transfer has one body per
// platform, and both report failure as a WinINet error code, which SendRequest throws as a
// CInternetException. Connections and files point back to their makers, so a session must outlive
// its connections and a connection its files.
IMPLEMENT_DYNAMIC(CInternetException, CException)
IMPLEMENT_DYNAMIC(CInternetSession, CObject)
IMPLEMENT_DYNAMIC(CInternetConnection, CObject)
IMPLEMENT_DYNAMIC(CHttpConnection, CInternetConnection)
IMPLEMENT_DYNAMIC(CInternetFile, CStdioFile)
IMPLEMENT_DYNAMIC(CHttpFile, CInternetFile)

namespace {

// One HTTP request as sent, and the answer taken.
struct Request {
    bool bSecure;
    std::string server;    // a name or an address, IPv6 without brackets
    INTERNET_PORT nPort;
    std::string verb, object;
    // Each line, the last one too, ends with "\r\n"; the libcurl Transfer splits on that and
    // counts on finding it.
    std::string headers;   // "Name: value\r\n" lines
    std::string agent;     // empty: no User-Agent
    // Not owned and not copied: the caller's buffer has to stay valid until Transfer returns.
    const void* pBody;
    DWORD nBody;
    bool bFollowRedirects;
};
struct Answer {
    DWORD dwStatus = 0;
    std::string headers;   // of the last answer after redirects, from its status line
    std::string body;
};

#ifdef _WIN32

// Closes a WinINet handle at the end of the scope.
struct NetHandle {
    HINTERNET h;
    explicit NetHandle(HINTERNET handle) : h(handle) {}
    ~NetHandle()
    {
        if (h)
            ::InternetCloseHandle(h);
    }
    NetHandle(const NetHandle&) = delete;
    NetHandle& operator=(const NetHandle&) = delete;
};

// The request over WinINet; 0, or the internet error code of the failure.
DWORD Transfer(const Request& r, Answer* pAnswer)
{
    // The three handles are declared from the outermost in, so their destructors close the request
    // first, then the connection, then the session, on every return below.
    NetHandle net(::InternetOpenA(r.agent.empty() ? NULL : r.agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, NULL, NULL, 0));
    if (!net.h)
        return ::GetLastError();
    DWORD dwTimeout = 60000;
    ::InternetSetOptionA(net.h, INTERNET_OPTION_CONNECT_TIMEOUT, &dwTimeout, sizeof dwTimeout);
    NetHandle connection(::InternetConnectA(net.h, r.server.c_str(), r.nPort, NULL, NULL, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection.h)
        return ::GetLastError();
    DWORD dwFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_COOKIES |
                    INTERNET_FLAG_NO_UI | (r.bSecure ? INTERNET_FLAG_SECURE : 0) |
                    (r.bFollowRedirects ? 0 : INTERNET_FLAG_NO_AUTO_REDIRECT);
    NetHandle request(::HttpOpenRequestA(connection.h, r.verb.c_str(), r.object.c_str(), "HTTP/1.1", NULL, NULL,
                                         dwFlags, 0));
    if (!request.h)
        return ::GetLastError();
    // On failure the return value is taken from GetLastError before the handles are closed, so
    // closing them cannot overwrite the code.
    if (!::HttpSendRequestA(request.h, r.headers.empty() ? NULL : r.headers.c_str(), (DWORD)r.headers.size(),
                            const_cast<void*>(r.pBody), r.nBody))
        return ::GetLastError();
    DWORD dwStatus = 0, cb = sizeof dwStatus;
    if (!::HttpQueryInfoA(request.h, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &dwStatus, &cb, NULL))
        return ::GetLastError();
    std::string headers(1024, '\0');
    // Asks for the headers until the buffer is large enough. On success cb is the length without
    // the terminator, and the string is cut to it.
    for (;;) {
        cb = (DWORD)headers.size();
        if (::HttpQueryInfoA(request.h, HTTP_QUERY_RAW_HEADERS_CRLF, &headers[0], &cb, NULL)) {
            headers.resize(cb);
            break;
        }
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            return ::GetLastError();
        // On ERROR_INSUFFICIENT_BUFFER cb holds the size needed. Taking the larger of that and
        // double the old size makes each round grow: with 1024 bytes, a need of 1500 gives 2048
        // and a need of 5000 gives 5000.
        headers.resize(std::max<size_t>(cb, headers.size() * 2));
    }
    std::string body;
    char buf[16384];
    for (;;) {
        DWORD n = 0;
        if (!::InternetReadFile(request.h, buf, sizeof buf, &n))
            return ::GetLastError();
        // A successful read of zero bytes marks the end of the body.
        if (n == 0)
            break;
        body.append(buf, n);
    }
    // The answer is filled in only here, after the last step that can fail, so a failed transfer
    // leaves it untouched.
    pAnswer->dwStatus = dwStatus;
    pAnswer->headers.swap(headers);
    pAnswer->body.swap(body);
    return 0;
}

#else

// libcurl is opened with the first internet session: a program that never goes on line does
// not load it and the TLS, Kerberos and LDAP libraries it pulls in.
struct CurlCalls {
    // The types are taken from the curl header, so a call through a pointer is checked against the
    // real signature. A new libcurl function needs a member here, a dlsym line and a place in the
    // test for missing symbols.
    decltype(&::curl_global_init) pGlobalInit = nullptr;
    decltype(&::curl_easy_init) pEasyInit = nullptr;
    decltype(&::curl_easy_setopt) pEasySetopt = nullptr;
    decltype(&::curl_easy_perform) pEasyPerform = nullptr;
    decltype(&::curl_easy_getinfo) pEasyGetinfo = nullptr;
    decltype(&::curl_easy_cleanup) pEasyCleanup = nullptr;
    decltype(&::curl_slist_append) pSlistAppend = nullptr;
    decltype(&::curl_slist_free_all) pSlistFreeAll = nullptr;
};
CurlCalls g_curl;

void InitCurl()
{
    static std::once_flag once;
    // Runs once per process, whichever thread comes first. A failed load returns normally, so it
    // counts as done and is not tried again.
    std::call_once(once, [] {
        void* h = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!h)
            return;
        CurlCalls c;
        c.pGlobalInit = reinterpret_cast<decltype(c.pGlobalInit)>(dlsym(h, "curl_global_init"));
        c.pEasyInit = reinterpret_cast<decltype(c.pEasyInit)>(dlsym(h, "curl_easy_init"));
        c.pEasySetopt = reinterpret_cast<decltype(c.pEasySetopt)>(dlsym(h, "curl_easy_setopt"));
        c.pEasyPerform = reinterpret_cast<decltype(c.pEasyPerform)>(dlsym(h, "curl_easy_perform"));
        c.pEasyGetinfo = reinterpret_cast<decltype(c.pEasyGetinfo)>(dlsym(h, "curl_easy_getinfo"));
        c.pEasyCleanup = reinterpret_cast<decltype(c.pEasyCleanup)>(dlsym(h, "curl_easy_cleanup"));
        c.pSlistAppend = reinterpret_cast<decltype(c.pSlistAppend)>(dlsym(h, "curl_slist_append"));
        c.pSlistFreeAll = reinterpret_cast<decltype(c.pSlistFreeAll)>(dlsym(h, "curl_slist_free_all"));
        // One missing symbol gives up the whole library. g_curl is therefore either filled
        // completely or left all null, and EasyInit needs to test just one pointer.
        if (!c.pGlobalInit || !c.pEasyInit || !c.pEasySetopt || !c.pEasyPerform || !c.pEasyGetinfo ||
            !c.pEasyCleanup || !c.pSlistAppend || !c.pSlistFreeAll) {
            dlclose(h);
            return;
        }
        // The global setup has to come before the first easy handle, so it is done before g_curl
        // is published.
        c.pGlobalInit(CURL_GLOBAL_DEFAULT);
        g_curl = c;
    });
}

// Without the library no transfer starts: the request fails as one without handles does.
CURL* EasyInit()
{
    // Repeated for each request, though the session's constructor has already done it; after the
    // first time it costs only the once check.
    InitCurl();
    return g_curl.pEasyInit ? g_curl.pEasyInit() : nullptr;
}

DWORD ErrorFromCurl(CURLcode rc)
{
    switch (rc) {
    case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
    case CURLE_URL_MALFORMAT: return ERROR_INTERNET_INVALID_URL;
    // Only http and https URLs are made here, so this is an answer of HTTP/0.9 or none at all.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY: return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE: return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_SEND_ERROR: return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_TOO_MANY_REDIRECTS: return ERROR_HTTP_REDIRECT_FAILED;
    default: return ERROR_INTERNET_INTERNAL_ERROR;
    }
}

size_t AppendTo(char* p, size_t size, size_t n, void* pv)
{
    // pv is the std::string set with CURLOPT_WRITEDATA or CURLOPT_HEADERDATA. libcurl calls this
    // once per piece, so it appends.
    static_cast<std::string*>(pv)->append(p, size * n);
    // libcurl takes any other count than the one it passed in as an error and stops the transfer.
    return size * n;
}

// The request over libcurl; 0, or the internet error code of the failure.
DWORD Transfer(const Request& r, Answer* pAnswer)
{
    CURL* curl = EasyInit();
    if (!curl)
        return ERROR_INTERNET_OUT_OF_HANDLES;
    std::string url = r.bSecure ? "https://" : "http://";
    url += r.server.find(':') != std::string::npos ? "[" + r.server + "]" : r.server;
    url += ":" + std::to_string(r.nPort) + r.object;

    std::string body, headers;
    curl_slist* pList = nullptr;
    // libcurl wants one list entry per header, without the line end. The list copies each string,
    // so the temporary may go.
    for (size_t start = 0; start < r.headers.size();) {
        size_t e = r.headers.find("\r\n", start);
        pList = g_curl.pSlistAppend(pList, r.headers.substr(start, e - start).c_str());
        start = e + 2;
    }
    g_curl.pEasySetopt(curl, CURLOPT_URL, url.c_str());
    // pEasySetopt takes variable arguments, so nothing converts a number to the type libcurl
    // reads. Numeric options have to be passed as long, which is why the casts and the L suffixes
    // are there.
    g_curl.pEasySetopt(curl, CURLOPT_HTTP_VERSION, (long)CURL_HTTP_VERSION_1_1);
    // Sets only the word sent as the method. How libcurl handles the exchange is decided by the
    // options below.
    g_curl.pEasySetopt(curl, CURLOPT_CUSTOMREQUEST, r.verb.c_str());
    // Without CURLOPT_NOBODY libcurl would wait for the body that the Content-Length of a HEAD
    // answer announces but that never comes.
    if (r.verb == "HEAD")
        g_curl.pEasySetopt(curl, CURLOPT_NOBODY, 1L);
    if (r.pBody && r.nBody) {
        // libcurl keeps the pointer and does not copy the data. The size is set as well because
        // the body may contain zero bytes, where a string length would stop.
        g_curl.pEasySetopt(curl, CURLOPT_POSTFIELDS, r.pBody);
        g_curl.pEasySetopt(curl, CURLOPT_POSTFIELDSIZE, (long)r.nBody);
    }
    g_curl.pEasySetopt(curl, CURLOPT_HTTPHEADER, pList);
    if (!r.agent.empty())
        g_curl.pEasySetopt(curl, CURLOPT_USERAGENT, r.agent.c_str());
    g_curl.pEasySetopt(curl, CURLOPT_FOLLOWLOCATION, r.bFollowRedirects ? 1L : 0L);
    // The eleventh redirect ends the transfer with CURLE_TOO_MANY_REDIRECTS, which ErrorFromCurl
    // turns into ERROR_HTTP_REDIRECT_FAILED.
    g_curl.pEasySetopt(curl, CURLOPT_MAXREDIRS, 10L);
    // In seconds, the same limit as the 60000 milliseconds of the WinINet version. It covers
    // connecting, not the whole transfer.
    g_curl.pEasySetopt(curl, CURLOPT_CONNECTTIMEOUT, 60L);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    g_curl.pEasySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    g_curl.pEasySetopt(curl, CURLOPT_PROXY, "");   // no proxy from the environment: the preconfigured access is direct
    g_curl.pEasySetopt(curl, CURLOPT_WRITEFUNCTION, AppendTo);
    g_curl.pEasySetopt(curl, CURLOPT_WRITEDATA, &body);
    g_curl.pEasySetopt(curl, CURLOPT_HEADERFUNCTION, AppendTo);
    g_curl.pEasySetopt(curl, CURLOPT_HEADERDATA, &headers);
    CURLcode rc = g_curl.pEasyPerform(curl);
    long nStatus = 0;
    // The status must be read before the handle is cleaned up, and the header list must last until
    // the transfer is over.
    g_curl.pEasyGetinfo(curl, CURLINFO_RESPONSE_CODE, &nStatus);
    g_curl.pSlistFreeAll(pList);
    g_curl.pEasyCleanup(curl);
    if (rc != CURLE_OK)
        return ErrorFromCurl(rc);
    // After redirects the headers of the last answer count.
    size_t last = headers.rfind("HTTP/");
    // "HTTP/" counts only at the start of a line, as it may also stand inside a header's value.
    // After "HTTP/1.1 302 Found\r\nLocation: /b\r\n\r\nHTTP/1.1 200 OK\r\n\r\n" the search stops
    // at 36, where "\r\n" comes just before, and the 302 block is dropped.
    while (last != std::string::npos && last != 0 && headers.compare(last - 2, 2, "\r\n") != 0)
        last = headers.rfind("HTTP/", last - 1);
    pAnswer->dwStatus = (DWORD)nStatus;
    pAnswer->headers = headers.substr(last == std::string::npos ? 0 : last);
    pAnswer->body.swap(body);
    return 0;
}

#endif

// The header's name (before ':'), lower-cased, or empty.
std::string HeaderName(const std::string& line)
{
    size_t colon = line.find(':');
    // A status line or a blank line has no colon and gives the empty name, which the callers take
    // as no header.
    if (colon == std::string::npos)
        return std::string();
    std::string name = line.substr(0, colon);
    // Blanks before the colon do not count: "Content-Type : x" gives "content-type". For a name of
    // blanks only, find_last_not_of returns npos, adding 1 wraps to 0, and the whole name is
    // erased.
    name.erase(name.find_last_not_of(" \t") + 1);
    for (char& c : name)
        c = (char)tolower((unsigned char)c);
    return name;
}

const char* VerbName(int nVerb)
{
    // Indexed directly by the HTTP_VERB_ constants, so the order must follow theirs. A number out
    // of their range is sent as GET.
    static const char* const s_verbs[] = {"POST", "GET", "HEAD", "PUT", "LINK", "DELETE", "UNLINK"};
    return nVerb >= CHttpConnection::HTTP_VERB_MIN && nVerb <= CHttpConnection::HTTP_VERB_MAX ? s_verbs[nVerb] : "GET";
}

} // namespace

// ---- CInternetException --------------------------------------------------------------------------

CInternetException::CInternetException(DWORD dwError) : m_dwContext(0), m_dwError(dwError) {}

// The text is cut to fit: nMaxError counts the terminator, which lstrcpynA always writes. Codes
// without a text of their own get the general one.
BOOL CInternetException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!lpszError || !nMaxError)
        return FALSE;
    const char* psz;
    switch (m_dwError) {
    case ERROR_INTERNET_CANNOT_CONNECT: psz = "The attempt to connect to the server failed."; break;
    case ERROR_INTERNET_NAME_NOT_RESOLVED: psz = "The server name or address could not be resolved."; break;
    case ERROR_INTERNET_TIMEOUT: psz = "The operation timed out."; break;
    case ERROR_INTERNET_INVALID_URL: psz = "The URL is invalid."; break;
    case ERROR_INTERNET_UNRECOGNIZED_SCHEME: psz = "The URL does not use a recognized protocol."; break;
    case ERROR_INTERNET_CONNECTION_ABORTED: psz = "The connection with the server was terminated abnormally."; break;
    case ERROR_INTERNET_CONNECTION_RESET: psz = "The connection with the server was reset."; break;
    case ERROR_HTTP_INVALID_SERVER_RESPONSE: psz = "The server returned an invalid or unrecognized response."; break;
    default: psz = "An internal error occurred."; break;
    }
    lstrcpynA(lpszError, psz, (int)nMaxError);
    return TRUE;
}

void AFXAPI AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError)
{
    // Zero stands for the calling thread's last error, so it has to be read before anything else
    // can change it.
    if (!dwError)
        dwError = GetLastError();
    // Thrown as a pointer, in the MFC manner: whoever catches it and does not rethrow has to
    // delete it. The function does not return, and callers go on as if the tested condition no
    // longer holds.
    CInternetException* e = new CInternetException(dwError);
    e->m_dwContext = dwContext;
    throw e;
}

// ---- AfxParseURL -----------------------------------------------------------------------------------

BOOL AFXAPI AfxParseURL(LPCTSTR pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject,
                        INTERNET_PORT& nPort)
{
    // The results are reset first and set again only at the very end, so after FALSE the caller
    // sees no half-parsed values.
    dwServiceType = AFX_INET_SERVICE_UNK;
    strServer.Empty();
    strObject.Empty();
    nPort = INTERNET_INVALID_PORT_NUMBER;
    if (!pstrURL)
        return FALSE;
    std::string url(pstrURL);
    url.erase(0, url.find_first_not_of(" \t"));
    size_t sep = url.find("://");
    if (sep == std::string::npos || sep == 0)
        return FALSE;
    std::string scheme = url.substr(0, sep);
    for (char& c : scheme)
        c = (char)tolower((unsigned char)c);
    struct Service {
        const char* pszName;
        DWORD dwType;
        INTERNET_PORT nPort;
    };
    static const Service s_services[] = {
        {"http", AFX_INET_SERVICE_HTTP, INTERNET_DEFAULT_HTTP_PORT},
        {"https", AFX_INET_SERVICE_HTTPS, INTERNET_DEFAULT_HTTPS_PORT},
        {"ftp", AFX_INET_SERVICE_FTP, INTERNET_DEFAULT_FTP_PORT},
        {"gopher", AFX_INET_SERVICE_GOPHER, INTERNET_DEFAULT_GOPHER_PORT},
        {"file", AFX_INET_SERVICE_FILE, INTERNET_INVALID_PORT_NUMBER},
    };
    const Service* pService = nullptr;
    for (const Service& s : s_services)
        if (scheme == s.pszName)
            pService = &s;
    if (!pService)
        return FALSE;
    std::string rest = url.substr(sep + 3);
    size_t slash = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, slash);
    std::string object = slash == std::string::npos ? "/" : rest.substr(slash);
    if (object[0] != '/')
        object.insert(0, "/");
    // A user name and password before the server are dropped. The last '@' is taken, so one inside
    // the password does not cut the server short.
    size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority.erase(0, at + 1);
    INTERNET_PORT port = pService->nPort;
    size_t colon = authority.rfind(':');
    // A colon with a ']' after it belongs to an IPv6 address. "[::1]" therefore has no port, while
    // in "[::1]:8080" the last colon follows the bracket and 8080 is split off. The brackets stay
    // in strServer until SendRequest removes them.
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
        std::string digits = authority.substr(colon + 1);
        authority.erase(colon);
        // At most five digits and nothing else, so stoul can neither throw nor overflow. "host:"
        // with no digits is refused, and 99999 passes here but fails the range test below.
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return FALSE;
        unsigned long n = std::stoul(digits);
        if (n == 0 || n > 65535)
            return FALSE;
        port = (INTERNET_PORT)n;
    }
    if (authority.empty() && pService->dwType != AFX_INET_SERVICE_FILE)
        return FALSE;
    dwServiceType = pService->dwType;
    strServer = authority.c_str();
    strObject = object.c_str();
    nPort = port;
    return TRUE;
}

// ---- CInternetSession ------------------------------------------------------------------------------

CInternetSession::CInternetSession(LPCTSTR pstrAgent, DWORD_PTR dwContext, DWORD, LPCTSTR, LPCTSTR, DWORD)
    : m_dwContext(dwContext), m_strAgent(pstrAgent ? pstrAgent : ""), m_bOpen(TRUE)
{
#ifndef _WIN32
    // Loads the library with the session, so the first request does not have to wait for it.
    InitCurl();
#endif
}

CInternetSession::~CInternetSession() { Close(); }

// Only stops new connections from being made. Those handed out earlier do not look at this flag.
void CInternetSession::Close() { m_bOpen = FALSE; }

CHttpConnection* CInternetSession::GetHttpConnection(LPCTSTR pstrServer, INTERNET_PORT nPort, LPCTSTR pstrUserName,
                                                     LPCTSTR pstrPassword)
{
    if (!m_bOpen)
        AfxThrowInternetException(m_dwContext, ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    return new CHttpConnection(this, pstrServer, nPort, pstrUserName, pstrPassword, m_dwContext);
}

// INTERNET_FLAG_SECURE in dwFlags chooses https, and with it the default port if nPort is
// INTERNET_INVALID_PORT_NUMBER. The caller owns the connection returned.
CHttpConnection* CInternetSession::GetHttpConnection(LPCTSTR pstrServer, DWORD dwFlags, INTERNET_PORT nPort,
                                                     LPCTSTR pstrUserName, LPCTSTR pstrPassword)
{
    if (!m_bOpen)
        AfxThrowInternetException(m_dwContext, ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    return new CHttpConnection(this, pstrServer, nPort, pstrUserName, pstrPassword, m_dwContext,
                               (dwFlags & INTERNET_FLAG_SECURE) != 0);
}

CStdioFile* CInternetSession::OpenURL(LPCTSTR pstrURL, DWORD_PTR dwContext, DWORD dwFlags, LPCTSTR pstrHeaders,
                                      DWORD dwHeadersLength)
{
    DWORD dwService;
    CString strServer, strObject;
    INTERNET_PORT nPort;
    if (!AfxParseURL(pstrURL, dwService, strServer, strObject, nPort))
        AfxThrowInternetException(dwContext, ERROR_INTERNET_INVALID_URL);
    if (dwService != AFX_INET_SERVICE_HTTP && dwService != AFX_INET_SERVICE_HTTPS)
        AfxThrowInternetException(dwContext, ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    // The file keeps the connection alive for its life; it deletes it when it is deleted.
    CHttpConnection* pConnection = GetHttpConnection(strServer, dwService == AFX_INET_SERVICE_HTTPS ? INTERNET_FLAG_SECURE : 0,
                                                     nPort);
    // Stays null until OpenRequest succeeds, which tells the handler below whether the connection
    // already belongs to a file.
    CHttpFile* pFile = nullptr;
    try {
        pFile = pConnection->OpenRequest(CHttpConnection::HTTP_VERB_GET, strObject, NULL, dwContext, NULL, NULL, dwFlags);
        // Handed over before SendRequest, the first step that uses the network, so from here
        // deleting the file also deletes the connection.
        pFile->m_pOwnedConnection = pConnection;
        pFile->SendRequest(pstrHeaders, dwHeadersLength);
    } catch (CInternetException*) {
        // Exactly one of the two is deleted: the file takes its connection along, and deleting
        // both would free the connection twice.
        if (pFile)
            delete pFile;
        else
            delete pConnection;
        throw;
    }
    return pFile;
}

// ---- CInternetConnection, CHttpConnection -----------------------------------------------------------

CInternetConnection::CInternetConnection(CInternetSession* pSession, LPCTSTR pstrServer, INTERNET_PORT nPort,
                                         DWORD_PTR dwContext)
    : m_pSession(pSession), m_strServerName(pstrServer ? pstrServer : ""), m_nPort(nPort), m_dwContext(dwContext)
{
}

CInternetConnection::~CInternetConnection() { Close(); }

// There is nothing to release, since Transfer opens and closes its own link to the server for each
// request.
void CInternetConnection::Close() {}

CHttpConnection::CHttpConnection(CInternetSession* pSession, LPCTSTR pstrServer, INTERNET_PORT nPort, LPCTSTR,
                                 LPCTSTR, DWORD_PTR dwContext, BOOL bSecure)
    : CInternetConnection(pSession, pstrServer, nPort, dwContext), m_bSecure(bSecure)
{
    // The invalid port number stands for "not given" and becomes the default port of the scheme.
    if (m_nPort == INTERNET_INVALID_PORT_NUMBER)
        m_nPort = bSecure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
}

// Only prepares the file; nothing is sent before SendRequest. The caller owns the file, which
// keeps using this connection. The version argument is unused, as Transfer asks for HTTP/1.1.
CHttpFile* CHttpConnection::OpenRequest(LPCTSTR pstrVerb, LPCTSTR pstrObjectName, LPCTSTR pstrReferer,
                                        DWORD_PTR dwContext, LPCTSTR* ppstrAcceptTypes, LPCTSTR, DWORD dwFlags)
{
    CHttpFile* pFile = new CHttpFile(this, pstrVerb ? pstrVerb : "GET", pstrObjectName, dwContext, dwFlags);
    if (pstrReferer && *pstrReferer) {
        CString s = "Referer: ";
        s += pstrReferer;
        s += "\r\n";
        pFile->AddRequestHeaders(s, HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    }
    if (ppstrAcceptTypes) {
        CString s = "Accept: ";
        for (int i = 0; ppstrAcceptTypes[i]; i++) {
            if (i)
                s += ", ";
            s += ppstrAcceptTypes[i];
        }
        s += "\r\n";
        pFile->AddRequestHeaders(s, HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    }
    return pFile;
}

CHttpFile* CHttpConnection::OpenRequest(int nVerb, LPCTSTR pstrObjectName, LPCTSTR pstrReferer, DWORD_PTR dwContext,
                                        LPCTSTR* ppstrAcceptTypes, LPCTSTR pstrVersion, DWORD dwFlags)
{
    return OpenRequest(VerbName(nVerb), pstrObjectName, pstrReferer, dwContext, ppstrAcceptTypes, pstrVersion, dwFlags);
}

// ---- CInternetFile -----------------------------------------------------------------------------------

CInternetFile::CInternetFile(DWORD_PTR dwContext) : m_nRead(0), m_dwContext(dwContext), m_bOpen(TRUE) {}

CInternetFile::~CInternetFile() { Close(); }

// Body and position are reset together, which keeps the rule that m_nRead never exceeds the size
// of m_body. Read subtracts one from the other without a sign and depends on that.
void CInternetFile::Close()
{
    m_bOpen = FALSE;
    m_body.clear();
    m_nRead = 0;
}

UINT CInternetFile::Read(void* lpBuf, UINT nCount)
{
    if (!m_bOpen)
        AfxThrowInternetException(m_dwContext, ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    // A short count means the end is near and 0 means it is reached; before SendRequest the body
    // is empty and the result is 0 too.
    UINT n = (UINT)std::min<size_t>(nCount, m_body.size() - m_nRead);
    if (n && lpBuf)
        std::memcpy(lpBuf, m_body.data() + m_nRead, n);
    // The position moves on even if lpBuf is null, so such a call skips bytes.
    m_nRead += n;
    return n;
}

// The file is only for reading the answer. Data for the server goes in the lpOptional argument of
// SendRequest.
void CInternetFile::Write(const void*, UINT) { AfxThrowNotSupportedException(); }

// Up to nMax - 1 characters, up to and with the "\n"; NULL at the end.
LPSTR CInternetFile::ReadString(LPSTR pstr, UINT nMax)
{
    if (!m_bOpen)
        AfxThrowInternetException(m_dwContext, ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    if (!pstr || nMax == 0 || m_nRead >= m_body.size())
        return NULL;
    UINT n = 0;
    // n + 1 keeps room for the terminator. With nMax 3 the body "ab\ncd" is read as "ab", "\n" and
    // "cd", and then NULL.
    while (n + 1 < nMax && m_nRead < m_body.size()) {
        char c = m_body[m_nRead++];
        pstr[n++] = c;
        if (c == '\n')
            break;
    }
    pstr[n] = 0;
    return pstr;
}

// One line without its "\n" (a "\r" before it stays, as the framework leaves it); FALSE at the end.
BOOL CInternetFile::ReadString(CString& rString)
{
    if (!m_bOpen)
        AfxThrowInternetException(m_dwContext, ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    rString.Empty();
    if (m_nRead >= m_body.size())
        return FALSE;
    // The body "a\r\nb" gives "a\r" and moves the position to 3, then "b", then FALSE. An empty
    // line gives TRUE with an empty string, and a final "\n" does not add another line.
    size_t end = m_body.find('\n', m_nRead);
    size_t stop = end == std::string::npos ? m_body.size() : end;
    rString.Append(m_body.data() + m_nRead, (int)(stop - m_nRead));
    m_nRead = (UINT)(end == std::string::npos ? stop : end + 1);
    return TRUE;
}

ULONGLONG CInternetFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // Any value other than begin and current counts from the end: in a body of 10 bytes, -3 from
    // the end gives 7.
    LONGLONG base = nFrom == CFile::begin ? 0 : nFrom == CFile::current ? (LONGLONG)m_nRead : (LONGLONG)m_body.size();
    LONGLONG pos = base + lOff;
    // Position and size may be equal, which is the end of the data. Going past it throws and
    // leaves the position as it was.
    if (pos < 0 || pos > (LONGLONG)m_body.size())
        AfxThrowInternetException(m_dwContext, ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    m_nRead = (UINT)pos;
    return (ULONGLONG)pos;
}

ULONGLONG CInternetFile::GetLength() const { return m_body.size(); }

ULONGLONG CInternetFile::GetPosition() const { return m_nRead; }

// ---- CHttpFile -----------------------------------------------------------------------------------------

CHttpFile::CHttpFile(CHttpConnection* pConnection, LPCTSTR pstrVerb, LPCTSTR pstrObject, DWORD_PTR dwContext,
                     DWORD dwFlags)
    : CInternetFile(dwContext), m_pConnection(pConnection), m_strVerb(pstrVerb), m_strObject(pstrObject ? pstrObject : "/"),
      m_dwFlags(dwFlags), m_dwStatus(0), m_bSent(FALSE), m_pOwnedConnection(nullptr)
{
    // A request needs a path that starts with a slash, so "index.html" becomes "/index.html" and
    // an empty name becomes "/".
    if (m_strObject.IsEmpty() || m_strObject[0] != '/')
        m_strObject = "/" + m_strObject;
}

CHttpFile::~CHttpFile()
{
    Close();
    // Null, and so without effect, unless OpenURL gave the file its connection. A file from
    // OpenRequest leaves its connection to the caller.
    delete m_pOwnedConnection;
}

BOOL CHttpFile::AddRequestHeaders(LPCTSTR pstrHeaders, DWORD dwFlags, int dwHeadersLen)
{
    if (!pstrHeaders)
        return FALSE;
    // A negative length means the text runs to its terminator.
    std::string all = dwHeadersLen < 0 ? std::string(pstrHeaders) : std::string(pstrHeaders, (size_t)dwHeadersLen);
    std::string current(m_strRequestHeaders);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        std::string line = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? all.size() : end + 1;
        // Lines are split at "\n" and lose any "\r" here, so both line ends are accepted while the
        // stored text always uses "\r\n".
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        std::string name = HeaderName(line);
        // A line without a name before a colon is skipped without an error; the result is still
        // TRUE.
        if (name.empty())
            continue;
        // Find an existing header of that name.
        size_t pos = 0, found = std::string::npos;
        // Every stored line ends with "\r\n", so the find always succeeds and pos lands on the
        // next line or on the end.
        while (pos < current.size()) {
            size_t e = current.find("\r\n", pos);
            if (HeaderName(current.substr(pos, e - pos)) == name) {
                found = pos;
                break;
            }
            pos = e + 2;
        }
        if (found != std::string::npos) {
            // With "Accept: a" stored and "accept: b" added, ADD_IF_NEW keeps a, REPLACE puts the
            // new line in its place, and neither flag leaves both lines. If the name is not there
            // yet, the line is appended whatever the flags.
            if ((dwFlags & HTTP_ADDREQ_FLAG_ADD_IF_NEW) && !(dwFlags & HTTP_ADDREQ_FLAG_REPLACE))
                continue;
            if (dwFlags & HTTP_ADDREQ_FLAG_REPLACE) {
                size_t e = current.find("\r\n", found);
                current.replace(found, e - found, line);
                continue;
            }
        }
        current += line + "\r\n";
    }
    m_strRequestHeaders = current.c_str();
    return TRUE;
}

BOOL CHttpFile::AddRequestHeaders(CString& str, DWORD dwFlags)
{
    return AddRequestHeaders((LPCTSTR)str, dwFlags, str.GetLength());
}

BOOL CHttpFile::SendRequest(LPCTSTR pstrHeaders, DWORD dwHeadersLen, LPVOID lpOptional, DWORD dwOptionalLen)
{
    if (!m_bOpen)
        AfxThrowInternetException(m_dwContext, ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    // These headers join the stored ones and stay for a later send. A length of 0 means the text
    // runs to its terminator.
    if (pstrHeaders && *pstrHeaders)
        AddRequestHeaders(pstrHeaders, HTTP_ADDREQ_FLAG_ADD, dwHeadersLen ? (int)dwHeadersLen : -1);
    std::string server(m_pConnection->GetServerName());
    // Request wants an IPv6 address without brackets, but AfxParseURL leaves them on, so "[::1]"
    // becomes "::1" here.
    if (server.size() > 1 && server.front() == '[' && server.back() == ']')
        server = server.substr(1, server.size() - 2);
    // The braces fill Request in the order its members are declared, so the two must be changed
    // together. Without a body pointer the length is forced to 0.
    Request r{m_pConnection->IsSecure() != FALSE, server, m_pConnection->GetPort(), std::string(m_strVerb),
              std::string(m_strObject), std::string(m_strRequestHeaders),
              std::string(m_pConnection->GetSession()->GetUserAgent()), lpOptional, lpOptional ? dwOptionalLen : 0,
              (m_dwFlags & INTERNET_FLAG_NO_AUTO_REDIRECT) == 0};
    Answer a;
    // Only a failed transfer throws; an answer such as 404 is a success here and is seen through
    // the status code. The throw comes before any member changes, so the answer of an earlier send
    // is still there.
    if (DWORD dwError = Transfer(r, &a))
        AfxThrowInternetException(m_dwContext, dwError);
    m_strResponseHeaders = a.headers.c_str();
    m_dwStatus = a.dwStatus;
    m_body.swap(a.body);
    m_nRead = 0;
    m_bSent = TRUE;
    return TRUE;
}

BOOL CHttpFile::SendRequest(CString& strHeaders, LPVOID lpOptional, DWORD dwOptionalLen)
{
    return SendRequest((LPCTSTR)strHeaders, (DWORD)strHeaders.GetLength(), lpOptional, dwOptionalLen);
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& dwStatusCode) const
{
    // Unlike the read methods, the queries report a missing answer by FALSE and the last error,
    // not by an exception.
    if (!m_bSent) {
        SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
        return FALSE;
    }
    dwStatusCode = m_dwStatus;
    return TRUE;
}

BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, CString& str, LPDWORD) const
{
    str.Empty();
    if (!m_bSent) {
        SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
        return FALSE;
    }
    std::string all(m_strResponseHeaders);
    // The low word selects the query. Modifier flags such as HTTP_QUERY_FLAG_NUMBER are above it
    // and are ignored; the DWORD overload does the conversion to a number.
    DWORD level = dwInfoLevel & 0xFFFF;
    if (level == HTTP_QUERY_RAW_HEADERS_CRLF) {
        str = all.c_str();
        return TRUE;
    }
    if (level == HTTP_QUERY_STATUS_CODE) {
        str.Format("%lu", (unsigned long)m_dwStatus);
        return TRUE;
    }
    size_t eol = all.find("\r\n");
    if (level == HTTP_QUERY_STATUS_TEXT) {
        std::string first = all.substr(0, eol);
        size_t sp = first.find(' ');
        // The text starts after the second blank. In "HTTP/1.1 404 Not Found" the blanks are at 8
        // and 12, which leaves "Not Found"; "HTTP/1.1 200" has no second one and gives an empty
        // string.
        sp = sp == std::string::npos ? std::string::npos : first.find(' ', sp + 1);
        str = sp == std::string::npos ? "" : first.substr(sp + 1).c_str();
        return TRUE;
    }
    // Only these two headers can be asked for by level. Any other level leaves the name null, the
    // loop does not run, and the query ends with ERROR_HTTP_HEADER_NOT_FOUND.
    const char* pszName = level == HTTP_QUERY_CONTENT_TYPE ? "content-type" : level == HTTP_QUERY_CONTENT_LENGTH ? "content-length" : nullptr;
    for (size_t pos = eol == std::string::npos ? all.size() : eol + 2; pszName && pos < all.size();) {
        size_t e = all.find("\r\n", pos);
        std::string line = all.substr(pos, e - pos);
        // HeaderName lower-cases its result, so the names above have to be in lower case. The
        // first header that matches is the one returned.
        if (HeaderName(line) == pszName) {
            std::string value = line.substr(line.find(':') + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            str = value.c_str();
            return TRUE;
        }
        if (e == std::string::npos)
            break;
        pos = e + 2;
    }
    SetLastError(ERROR_HTTP_HEADER_NOT_FOUND);
    return FALSE;
}

BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, DWORD& dwResult, LPDWORD dwIndex) const
{
    CString s;
    if (!QueryInfo(dwInfoLevel, s, dwIndex))
        return FALSE;
    // strtoul stops at the first character that is not a digit, so a value that is no number, such
    // as a content type, gives 0 and still TRUE.
    dwResult = (DWORD)strtoul(s, nullptr, 10);
    return TRUE;
}

CString CHttpFile::GetFileURL() const
{
    // Put together from the connection and the object first asked for; following a redirect does
    // not change it.
    CString s = m_pConnection->IsSecure() ? "https://" : "http://";
    s += m_pConnection->GetServerName();
    s += m_strObject;
    return s;
}
