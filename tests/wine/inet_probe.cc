// Fetches a URL through the framework's internet classes and prints what a caller sees: the
// status, the content type and length, the body, or the internet error. Built for Linux
// (libcurl) and for Windows (WinINet) by tests/wine/inet.sh, which compares the two. Not a .cpp:
// every .cpp under tests/ is taken into a test program.
#include <afxinet.h>

#include <stdio.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: inet URL [header line]\n");
        return 2;
    }
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);   // the body as it came, lines not turned to CR LF
#endif
    CInternetSession session("zelk-probe");
    CHttpFile* pFile = nullptr;
    try {
        pFile = static_cast<CHttpFile*>(session.OpenURL(argv[1], 1, INTERNET_FLAG_TRANSFER_ASCII,
                                                        argc > 2 ? argv[2] : NULL, (DWORD)-1));
        DWORD dwStatus = 0;
        pFile->QueryInfoStatusCode(dwStatus);
        CString strType, strLength;
        pFile->QueryInfo(HTTP_QUERY_CONTENT_TYPE, strType);
        pFile->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, strLength);
        printf("status %lu\ntype %s\nlength %s\n", (unsigned long)dwStatus, (LPCSTR)strType, (LPCSTR)strLength);
        char buf[4096];
        UINT n;
        while ((n = pFile->Read(buf, sizeof buf)) > 0)
            fwrite(buf, 1, n, stdout);
        delete pFile;
    } catch (CInternetException* e) {
        printf("error %lu\n", (unsigned long)e->m_dwError);
        e->Delete();
        delete pFile;
    }
    return 0;
}
