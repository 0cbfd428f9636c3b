// The file dialog's folder list over names that the ANSI code page may not hold, under Wine
// (tests/wine/names.sh runs it at code pages 1252 and 1256): in C:\zelk-names, beside Data, Temp,
// Logs and Work, "کتاب" (book), which code page 1256 holds and 1252 reads as "????", and "پیام"
// (message), whose Persian yeh neither holds. With the keyboard and the mouse at a person's pace
// it asks for a label edit on each, opens one by the dialog's Open, and deletes the other. Prints
// a line for each check ("ok ..." or "FAIL ...") and what the folder holds at the end; exits 1 on
// any failure. The Linux side is test_lib_controls' FDListTest.ForeignNamesTouchOnlyTheChosenItem.
// Not a .cpp: every .cpp under tests/ is taken into a test program.
#include <afxwin.h>
#include <afxcmn.h>
#include <commctrl.h>
#include <shlobj.h>

#include "ccfdlist.h"
#include "input.h"

#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <string>

namespace {

const WCHAR kBase[] = L"C:\\zelk-names";
const WCHAR kBook[] = L"\u06A9\u062A\u0627\u0628";
const WCHAR kMessage[] = L"\u067E\u06CC\u0627\u0645";
const WCHAR* const kLatin[] = {L"Data", L"Temp", L"Logs", L"Work"};

int g_nFailed = 0;

std::string Utf8(const WCHAR* pwsz)
{
    char ach[4 * MAX_PATH];
    if (!WideCharToMultiByte(CP_UTF8, 0, pwsz, -1, ach, sizeof(ach), NULL, NULL))
        return "?";
    return ach;
}

void Check(bool bOk, const char* pszWhat)
{
    printf("%s %s\n", bOk ? "ok" : "FAIL", pszWhat);
    g_nFailed += !bOk;
}

// Messages for a while, the list seeing keys first as the framework's loop lets it.
void Pump(CCFDList* pList, DWORD dwMs)
{
    DWORD dwEnd = GetTickCount() + dwMs;
    while ((int)(dwEnd - GetTickCount()) > 0) {
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_KEYDOWN && pList->PreTranslateMessage(&msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    }
}

void Press(CCFDList* pList, WORD vk)
{
    Input(INPUT_KEYBOARD, 0, vk);
    Pump(pList, 40);
    Input(INPUT_KEYBOARD, KEYEVENTF_KEYUP, vk);
    Pump(pList, 80);
}

// Answers the shell's questions before it deletes (Yes is the default button) with Enter, as a
// person would: each that comes up within three seconds.
DWORD WINAPI AnswerQuestions(LPVOID)
{
    for (int i = 0; i < 60; i++) {
        Sleep(50);
        HWND hwnd = GetForegroundWindow();
        char achClass[64] = "";
        GetClassNameA(hwnd, achClass, sizeof(achClass));
        DWORD dwPid = 0;
        GetWindowThreadProcessId(hwnd, &dwPid);
        if (dwPid == GetCurrentProcessId() && !strcmp(achClass, "#32770")) {
            Sleep(100);
            Input(INPUT_KEYBOARD, 0, VK_RETURN);
            Sleep(40);
            Input(INPUT_KEYBOARD, KEYEVENTF_KEYUP, VK_RETURN);
            Sleep(300);
        }
    }
    return 0;
}

class ProbeList : public CCFDList
{
public:
    ProbeList() : CCFDList(TRUE, 1, NULL, NULL, RGB(255, 255, 255), RGB(0, 0, 0)) {}

    int RowOf(const WCHAR* pwszName)
    {
        for (int i = 0; i < pListCtrl->GetItemCount(); i++) {
            WCHAR awsz[MAX_PATH];
            if (GetWideName(GetRowData(i)->pidl, SHGDN_INFOLDER, awsz) && !wcscmp(awsz, pwszName))
                return i;
        }
        return -1;
    }
    // A click on the row's middle.
    void ClickRow(int nRow)
    {
        CRect rc;
        pListCtrl->GetItemRect(nRow, &rc, LVIR_LABEL);
        CPoint pt = rc.CenterPoint();
        pListCtrl->ClientToScreen(&pt);
        SetCursorPos(pt.x, pt.y);
        Pump(this, 60);
        Input(INPUT_MOUSE, MOUSEEVENTF_LEFTDOWN, 0);
        Pump(this, 40);
        Input(INPUT_MOUSE, MOUSEEVENTF_LEFTUP, 0);
        Pump(this, 300);   // past the double-click time, so the next click is one of its own
    }
    BOOL Editing() { return pListCtrl->GetEditControl() != NULL; }
};

bool Exists(const WCHAR* pwszName)
{
    WCHAR awsz[MAX_PATH];
    _snwprintf(awsz, MAX_PATH, L"%ls\\%ls", kBase, pwszName);
    return GetFileAttributesW(awsz) != INVALID_FILE_ATTRIBUTES;
}

void LayOut()
{
    WCHAR awsz[MAX_PATH];
    SHFILEOPSTRUCTW op;
    memset(&op, 0, sizeof(op));
    WCHAR awszFrom[MAX_PATH + 1];
    _snwprintf(awszFrom, MAX_PATH, L"%ls", kBase);
    awszFrom[wcslen(awszFrom) + 1] = 0;
    op.wFunc = FO_DELETE;
    op.pFrom = awszFrom;
    op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    SHFileOperationW(&op);
    CreateDirectoryW(kBase, NULL);
    for (const WCHAR* pwsz : {kLatin[0], kLatin[1], kLatin[2], kLatin[3], kBook, kMessage}) {
        _snwprintf(awsz, MAX_PATH, L"%ls\\%ls", kBase, pwsz);
        CreateDirectoryW(awsz, NULL);
    }
}

} // namespace

int main()
{
    UINT nCodePage = GetACP();
    printf("code page %u\n", nCodePage);
    InitCommonControls();
    LayOut();

    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "names", WS_POPUP | WS_VISIBLE, 100, 100, 420, 300, NULL, NULL);
    ProbeList* pList = new ProbeList;
    pList->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 410, 290), &host, 113);
    SetForegroundWindow(host.m_hWnd);
    CHAR achBase[MAX_PATH];
    WideCharToMultiByte(CP_ACP, 0, kBase, -1, achBase, MAX_PATH, NULL, NULL);
    Check(pList->SetFolderPath(achBase, TRUE) && pList->GetListCtrl()->GetItemCount() == 6, "the folder shows six rows");
    Pump(pList, 200);

    // A label edit starts only over a name its ANSI text holds whole.
    struct Edit {
        const WCHAR* pwszName;
        bool bEdits;
        const char* pszWhat;
    } edits[] = {
        {L"Data", true, "F2 edits Data"},
        {kBook, nCodePage == 1256, nCodePage == 1256 ? "F2 edits the book, which code page 1256 holds"
                                                      : "F2 leaves the book alone, which reads ???? here"},
        {kMessage, false, "F2 leaves the message alone: no ANSI code page here has its yeh"},
    };
    for (const Edit& e : edits) {
        int nRow = pList->RowOf(e.pwszName);
        if (nRow < 0) {
            Check(false, e.pszWhat);
            continue;
        }
        pList->ClickRow(nRow);
        Press(pList, VK_F2);
        Check(!!pList->Editing() == e.bEdits, e.pszWhat);
        if (pList->Editing())
            Press(pList, VK_ESCAPE);
    }
    for (const Edit& e : edits)
        Check(Exists(e.pwszName), ("the label edits left " + Utf8(e.pwszName) + " as it was").c_str());

    // Delete on the book: it goes alone.
    int nRow = pList->RowOf(kBook);
    Check(nRow >= 0, "the book has a row");
    if (nRow >= 0) {
        pList->ClickRow(nRow);
        HANDLE hThread = CreateThread(NULL, 0, AnswerQuestions, NULL, 0, NULL);
        Press(pList, VK_DELETE);
        WaitForSingleObject(hThread, 5000);
        CloseHandle(hThread);
        Pump(pList, 300);
    }
    Check(!Exists(kBook), "Delete took the book");
    bool bAll = Exists(kMessage);
    for (const WCHAR* pwsz : kLatin)
        bAll = bAll && Exists(pwsz);
    Check(bAll, "Delete left Data, Temp, Logs, Work and the message");
    Check(pList->GetListCtrl()->GetItemCount() == 5, "the list shows the five left");

    // The dialog's Open on the message opens that folder (empty), by its item.
    nRow = pList->RowOf(kMessage);
    if (nRow >= 0)
        pList->ClickRow(nRow);
    Check(nRow >= 0 && pList->OpenSelected() && pList->GetListCtrl()->GetItemCount() == 0,
          "Open on the message opens it");

    printf("left:");
    WIN32_FIND_DATAW fd;
    WCHAR awszPattern[MAX_PATH];
    _snwprintf(awszPattern, MAX_PATH, L"%ls\\*", kBase);
    HANDLE hFind = FindFirstFileW(awszPattern, &fd);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            if (wcscmp(fd.cFileName, L".") && wcscmp(fd.cFileName, L".."))
                printf(" %s", Utf8(fd.cFileName).c_str());
        } while (FindNextFileW(hFind, &fd));
        FindClose(hFind);
    }
    printf("\n");
    delete pList;
    host.DestroyWindow();
    return g_nFailed ? 1 : 0;
}
