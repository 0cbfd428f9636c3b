// afxinet.h - the framework's internet classes: sessions, HTTP connections and files, HTTP/1.1
// over libcurl (WinINet on Windows). Failures are thrown as CInternetException* carrying the
// internet error code.
#pragma once
#include <windows.h>
#include <wininet.h>
#include "afx.h"

#include <string>

// Declares the client side of an HTTP exchange as a chain of objects. A session hands out
// connections, a connection opens request files, and a file gathers headers, sends its request and
// is then read through the CStdioFile interface. Session OpenURL goes through the whole chain in
// one call. Each connection points to its session and each HTTP file to its connection through
// plain pointers, which do not keep the other object alive. The response body is held whole in
// memory.
#define AFX_INET_SERVICE_FTP        1
#define AFX_INET_SERVICE_HTTP       3
#define AFX_INET_SERVICE_GOPHER     2
#define AFX_INET_SERVICE_FILE       4
// Differs from AFX_INET_SERVICE_HTTP, so code that accepts both schemes has to compare the service
// type with both values.
#define AFX_INET_SERVICE_HTTPS      0x1007
#define AFX_INET_SERVICE_UNK        0x1000

class CInternetConnection;
class CHttpConnection;
class CHttpFile;

class CInternetException : public CException {
    DECLARE_DYNAMIC(CInternetException)
public:
    // The context is not an argument here, so code that wants it in the exception has to set the
    // public m_dwContext itself.
    explicit CInternetException(DWORD dwError);
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

    DWORD_PTR m_dwContext;
    DWORD m_dwError;
};

void AFXAPI AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError = 0);

// Splits "service://server[:port]/object"; FALSE (service AFX_INET_SERVICE_UNK) if it is not a URL.
BOOL AFXAPI AfxParseURL(LPCTSTR pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject,
                        INTERNET_PORT& nPort);

class CInternetSession : public CObject {
    DECLARE_DYNAMIC(CInternetSession)
public:
    CInternetSession(LPCTSTR pstrAgent = NULL, DWORD_PTR dwContext = 1,
                     DWORD dwAccessType = PRE_CONFIG_INTERNET_ACCESS, LPCTSTR pstrProxyName = NULL,
                     LPCTSTR pstrProxyBypass = NULL, DWORD dwFlags = 0);
    ~CInternetSession() override;

    // An HTTP URL gives a CHttpFile whose request has been sent (check its status code).
    CStdioFile* OpenURL(LPCTSTR pstrURL, DWORD_PTR dwContext = 1, DWORD dwFlags = INTERNET_FLAG_TRANSFER_ASCII,
                        LPCTSTR pstrHeaders = NULL, DWORD dwHeadersLength = 0);
    CHttpConnection* GetHttpConnection(LPCTSTR pstrServer, INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER,
                                       LPCTSTR pstrUserName = NULL, LPCTSTR pstrPassword = NULL);
    // The type of the second argument picks the overload: an INTERNET_PORT variable means a port,
    // a DWORD means flags. A bare int such as 8080 converts equally well to either type, so the
    // call is ambiguous and needs a cast.
    CHttpConnection* GetHttpConnection(LPCTSTR pstrServer, DWORD dwFlags, INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER,
                                       LPCTSTR pstrUserName = NULL, LPCTSTR pstrPassword = NULL);
    virtual void Close();

    DWORD_PTR GetContext() const { return m_dwContext; }
    CString GetUserAgent() const { return m_strAgent; }

protected:
    DWORD_PTR m_dwContext;
    CString m_strAgent;
    BOOL m_bOpen;
};

class CInternetConnection : public CObject {
    DECLARE_DYNAMIC(CInternetConnection)
public:
    // A caller that leaves the port out passes INTERNET_INVALID_PORT_NUMBER, which is 0 and in
    // WinINet stands for the default port of the service.
    CInternetConnection(CInternetSession* pSession, LPCTSTR pstrServer,
                        INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER, DWORD_PTR dwContext = 1);
    ~CInternetConnection() override;
    virtual void Close();

    CInternetSession* GetSession() const { return m_pSession; }
    CString GetServerName() const { return m_strServerName; }
    DWORD_PTR GetContext() const { return m_dwContext; }

protected:
    CInternetSession* m_pSession;
    CString m_strServerName;
    INTERNET_PORT m_nPort;
    DWORD_PTR m_dwContext;
};

class CHttpConnection : public CInternetConnection {
    DECLARE_DYNAMIC(CHttpConnection)
public:
    // MIN and MAX repeat the values of the first and last verbs, so both ends of the range are
    // valid and a table indexed by verb needs 7 entries, 0 to 6. A verb added at the end must move
    // HTTP_VERB_MAX too.
    enum {
        HTTP_VERB_MIN = 0,
        HTTP_VERB_POST = 0,
        HTTP_VERB_GET = 1,
        HTTP_VERB_HEAD = 2,
        HTTP_VERB_PUT = 3,
        HTTP_VERB_LINK = 4,
        HTTP_VERB_DELETE = 5,
        HTTP_VERB_UNLINK = 6,
        HTTP_VERB_MAX = 6,
    };

    CHttpConnection(CInternetSession* pSession, LPCTSTR pstrServer,
                    INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER, LPCTSTR pstrUserName = NULL,
                    LPCTSTR pstrPassword = NULL, DWORD_PTR dwContext = 1, BOOL bSecure = FALSE);

    CHttpFile* OpenRequest(LPCTSTR pstrVerb, LPCTSTR pstrObjectName, LPCTSTR pstrReferer = NULL,
                           DWORD_PTR dwContext = 1, LPCTSTR* ppstrAcceptTypes = NULL, LPCTSTR pstrVersion = NULL,
                           DWORD dwFlags = INTERNET_FLAG_EXISTING_CONNECT);
    // HTTP_VERB_POST is 0 but still selects this overload, because an enumerator promotes to int
    // and does not become a null string pointer.
    CHttpFile* OpenRequest(int nVerb, LPCTSTR pstrObjectName, LPCTSTR pstrReferer = NULL, DWORD_PTR dwContext = 1,
                           LPCTSTR* ppstrAcceptTypes = NULL, LPCTSTR pstrVersion = NULL,
                           DWORD dwFlags = INTERNET_FLAG_EXISTING_CONNECT);

    BOOL IsSecure() const { return m_bSecure; }
    INTERNET_PORT GetPort() const { return m_nPort; }

protected:
    BOOL m_bSecure;
};

class CInternetFile : public CStdioFile {
    DECLARE_DYNAMIC(CInternetFile)
public:
    ~CInternetFile() override;

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    LPSTR ReadString(LPSTR pstr, UINT nMax) override;
    BOOL ReadString(CString& rString) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override;
    ULONGLONG GetPosition() const override;
    // Empty on purpose of the interface: a flush through a base pointer ends here and does not
    // reach the stdio version, as the body is in a string.
    void Flush() override {}
    void Close() override;
    // Goes through the virtual Close, so both ways of ending a file share one path, including a
    // Close overridden in a derived class.
    void Abort() override { Close(); }

    DWORD_PTR GetContext() const { return m_dwContext; }

protected:
    // Protected, so a file object can be made just through a derived class such as CHttpFile.
    explicit CInternetFile(DWORD_PTR dwContext);
    std::string m_body;      // the whole response body, read as a file
    UINT m_nRead;
    DWORD_PTR m_dwContext;
    BOOL m_bOpen;
};

class CHttpFile : public CInternetFile {
    DECLARE_DYNAMIC(CHttpFile)
public:
    CHttpFile(CHttpConnection* pConnection, LPCTSTR pstrVerb, LPCTSTR pstrObject, DWORD_PTR dwContext, DWORD dwFlags);
    ~CHttpFile() override;

    // In WinINet terms the default flag adds a header when none of that name exists, and a length
    // of -1 means that the string is zero-terminated. SendRequest differs: its length defaults to
    // 0.
    BOOL AddRequestHeaders(LPCTSTR pstrHeaders, DWORD dwFlags = HTTP_ADDREQ_FLAG_ADD_IF_NEW, int dwHeadersLen = -1);
    BOOL AddRequestHeaders(CString& str, DWORD dwFlags = HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    // Sends the request and takes the answer; a transport failure throws CInternetException*.
    BOOL SendRequest(LPCTSTR pstrHeaders = NULL, DWORD dwHeadersLen = 0, LPVOID lpOptional = NULL,
                     DWORD dwOptionalLen = 0);
    BOOL SendRequest(CString& strHeaders, LPVOID lpOptional = NULL, DWORD dwOptionalLen = 0);
    BOOL QueryInfoStatusCode(DWORD& dwStatusCode) const;
    BOOL QueryInfo(DWORD dwInfoLevel, CString& str, LPDWORD dwIndex = NULL) const;
    BOOL QueryInfo(DWORD dwInfoLevel, DWORD& dwResult, LPDWORD dwIndex = NULL) const;
    CString GetVerb() const { return m_strVerb; }
    CString GetObject() const { return m_strObject; }
    CString GetFileURL() const;

protected:
    CHttpConnection* m_pConnection;
    CString m_strVerb;
    CString m_strObject;
    DWORD m_dwFlags;
    CString m_strRequestHeaders;   // "Name: value\r\n" lines
    CString m_strResponseHeaders;
    DWORD m_dwStatus;
    BOOL m_bSent;

private:
    // OpenURL has to fill in m_pOwnedConnection, which is private and has no setter.
    friend class CInternetSession;
    // Kept apart from m_pConnection to mark who is responsible. With OpenRequest the caller
    // already holds the connection; with OpenURL the caller receives just the file, so the file
    // has to remember the connection made for it.
    CHttpConnection* m_pOwnedConnection;   // made by OpenURL for this file alone
};
