// The text editor's entry points: a file loaded in every format and with every flag, a script of
// keys, selections and clipboard work, search and replace against a plain model, and a text saved
// in every format and loaded back. Each checks what must hold and stops the process when it does
// not, so that the fuzzer keeps the input.
#include "fuzz_targets.h"

#include <afxwin.h>
#include <host.h>

#include "ccconvrt.h"
#include "cceditor.h"
#include "ccedtext.h"
#include "cctmpfil.h"

#include <stdio.h>
#include <stdlib.h>
#include <string>

namespace fuzz {

namespace {

const int kFormats[] = {4097, 4098, 4099, 4100, 4101, 4102, 4103, 4104, 4105, 4108, 4109};
const int kFormatCount = int(sizeof(kFormats) / sizeof(kFormats[0]));

void Require(bool b, const char* pszWhat)
{
    if (!b) {
        fprintf(stderr, "editor: %s\n", pszWhat);
        abort();
    }
}

// An editor in a hidden parent, with a temporary-file list of its own for the input. Every
// letter is 7 pixels wide, so lines wrap without fonts.
class Bench {
public:
    Bench(BOOL bLeftToRight, BOOL bWrap, BOOL bMark)
        : list("C:\\", "Fz"), editor(nullptr, nullptr, FALSE, bLeftToRight, nullptr)
    {
        Root();
        g_pTempFileList = &list;
        parent.CreateEx(0, NULL, "", WS_POPUP, 0, 0, 300, 200, NULL, NULL);
        editor.Create(CRect(0, 0, 120, 60), &parent, 100);
        for (int& w : editor.anCharWidth)
            w = 7;
        editor.nLineHeight = 12;
        editor.OnSize(0, 120, 60);
        if (!bWrap)
            editor.SetWordWrap(FALSE);
        editor.SetEndLineChar(bMark);
    }
    ~Bench()
    {
        editor.DestroyWindow();
        parent.DestroyWindow();
        g_pTempFileList = nullptr;
        ForgetReports();
    }
    std::string Text() const
    {
        if (!editor.lpBuffer)
            return std::string();
        std::string s(size_t(editor.nBufLen), '\0');
        editor.GetText(&s[0], editor.nBufLen);
        s.pop_back();
        return s;
    }
    void SetText(const std::string& s)
    {
        editor.NewText();
        if (!s.empty())
            editor.InsertText(s.c_str(), FALSE);
        editor.SetSel(0, 0);
    }
    // What every operation keeps: a block that holds the text and its NUL, a caret and a
    // selection inside the text.
    void Check() const
    {
        const CCEditor& e = editor;
        if (!e.lpBuffer)
            return;
        Require(e.nBufLen >= 1 && e.nBufLen <= e.nBufSize, "the block does not hold the text");
        Require(e.At(e.nBufLen - 1) == 0, "the text has lost its NUL");
        Require(e.osCaret.nBufPtr >= 0 && e.osCaret.nBufPtr < e.nBufLen, "the caret left the text");
        Require(e.nStartSelPtr == e.nEndSelPtr ||
                    (e.nStartSelPtr >= 0 && e.nStartSelPtr <= e.nEndSelPtr && e.nEndSelPtr < e.nBufLen),
                "the selection left the text");
    }

    CCTempFileList list;
    CWnd parent;
    CCEditor editor;
};

// Without its NUL and what follows: the editor's texts are C strings.
std::string CString0(const std::string& s) { return std::string(s.c_str()); }

} // namespace

// A file in one of the formats with the flags of the first two bytes. A load that fails keeps the
// text; one that works is saved back in the same format and loaded again.
void EditorLoad(const uint8_t* pData, size_t nSize)
{
    Reader r{pData, nSize};
    int nFormat = kFormats[r.Next() % kFormatCount];
    int nFlags = r.Next();
    BOOL bReverse = nFlags & 1, bMark = (nFlags >> 1) & 1, bLtr = (nFlags >> 2) & 1;
    std::string strPath = PutFile("load.doc", r.p, r.n);
    Bench b(bLtr, TRUE, bMark);
    b.SetText("keep");
    if (!b.editor.LoadFile(strPath.c_str(), CCEdConvertCode(nFormat, TRUE), bReverse)) {
        Require(b.Text() == "keep", "a failed load changed the text");
        return;
    }
    b.Check();
    b.editor.SetSel(0, b.editor.nBufLen - 1);
    b.editor.ReplaceAll(" ", "  ");
    b.Check();
    if (b.editor.SaveFile("C:\\saved.doc", CCEdConvertCode(nFormat, FALSE), bReverse))
        b.editor.LoadFile("C:\\saved.doc", CCEdConvertCode(nFormat, TRUE), bReverse);
    b.Check();
    DeleteFileA("C:\\saved.doc");
}

// A script: each step a byte naming an operation and the bytes it takes.
void EditorEdit(const uint8_t* pData, size_t nSize)
{
    Reader r{pData, nSize};
    int nFlags = r.Next();
    Bench b((nFlags & 1), (nFlags >> 1) & 1, (nFlags >> 2) & 1);
    b.editor.nKeyboardType = (nFlags >> 3) & 1;
    b.SetText(CString0(r.Take(size_t(r.Next()) * 4)));
    static const UINT s_aKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR,
                                   VK_NEXT, VK_DELETE, VK_BACK, VK_RETURN, VK_INSERT};
    for (int nStep = 0; r.n && nStep < 2000; nStep++) {
        int nOp = r.Next();
        int nLen = b.editor.nBufLen - 1;
        switch (nOp % 12) {
        case 0: case 1: case 2: case 3:
            b.editor.TypeChar(UINT(r.Next()));
            break;
        case 4:
            b.editor.OnKeyDown(s_aKeys[r.Next() % 12], 1, 0);
            break;
        case 5: {
            int a = nLen ? (r.Next() << 8 | r.Next()) % (nLen + 1) : 0;
            int c = nLen ? (r.Next() << 8 | r.Next()) % (nLen + 1) : 0;
            b.editor.SetSel(a, c);
            break;
        }
        case 6:
            b.editor.InsertText(CString0(r.Take(size_t(r.Next() % 32))).c_str(), r.Next() & 1);
            break;
        case 7:
            b.editor.Copy();
            break;
        case 8:
            b.editor.Paste();
            break;
        case 9:
            b.editor.CutToClipboard();
            break;
        case 10:
            b.editor.DeleteSelection();
            break;
        default:
            nOp & 0x10 ? b.editor.SetEnglishInput() : b.editor.SetFarsiInput();
            break;
        }
        b.Check();
    }
    if (OpenClipboard(NULL)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

// A text (repeated up to 16,384 times, so that it reaches the large sizes), a find text and a
// replacement: ReplaceAll must give what a plain scan gives, and one Replace of a found selection
// what a plain splice gives.
void EditorReplace(const uint8_t* pData, size_t nSize)
{
    Reader r{pData, nSize};
    int nRepeat = 1 + ((r.Next() << 8 | r.Next()) & 0x3FFF);
    std::string strFind = CString0(r.Take(size_t(1 + r.Next() % 8)));
    std::string strWith = CString0(r.Take(size_t(r.Next() % 8)));
    std::string strUnit = CString0(r.Rest());
    if (strUnit.size() * size_t(nRepeat) > (1u << 20))
        nRepeat = int((1u << 20) / (strUnit.size() + 1)) + 1;
    std::string text;
    for (int i = 0; i < nRepeat; i++)
        text += strUnit;
    Bench b(FALSE, TRUE, FALSE);
    b.SetText(text);
    b.Check();
    if (strFind.empty())
        return;
    std::string want;
    int nWant = 0;
    size_t w = 0;
    for (size_t i = text.find(strFind); i != std::string::npos; i = text.find(strFind, i + strFind.size())) {
        want += text.substr(w, i - w) + strWith;
        w = i + strFind.size();
        nWant++;
    }
    want += text.substr(w);
    b.editor.SetSel(int(text.size()), int(text.size()));
    int nCount = b.editor.ReplaceAll(strFind.c_str(), strWith.c_str());
    b.Check();
    Require(nCount == nWant, "ReplaceAll counted differently");
    Require(b.Text() == want, "ReplaceAll gave another text");
    b.SetText(text);
    if (b.editor.Find(strFind.c_str(), TRUE)) {
        int nAt = b.editor.nStartSelPtr;
        Require(b.editor.Replace(strFind.c_str(), strWith.c_str()) != 0, "Replace refused its find");
        b.Check();
        Require(b.Text() == text.substr(0, size_t(nAt)) + strWith + text.substr(size_t(nAt) + strFind.size()),
                "Replace gave another text");
    }
}

// A text made of the kinds of bytes a document holds (Persian letters of code page 1256, Latin
// letters, figures, brackets, signs, blanks and line ends) saved in one format with the flags of
// the first two bytes, then loaded back with the same flags: the editor must have its text again
// exactly when its trial beforehand said it would.
void EditorSave(const uint8_t* pData, size_t nSize)
{
    Reader r{pData, nSize};
    int nFormat = kFormats[r.Next() % kFormatCount];
    int nFlags = r.Next();
    BOOL bReverse = nFlags & 1, bMark = (nFlags >> 1) & 1, bLtr = (nFlags >> 2) & 1;
    static const char s_achLetters[] = "\xC7\xC8\x81\xCA\xCB\xCC\x8D\xCD\xCE\xCF\xD0\xD1\xD2\x8E\xD3"
                                       "\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDD\xDE\x98\x90\xE1\xE3\xE4\xE6"
                                       "\xE5\xED";
    static const char s_achOthers[] = "abcXYZ0123456789()[]{}<>.,:;!?-+=/ ";
    std::string cp;
    for (int i = 0; r.n && i < 4096; i++) {
        int c = r.Next();
        if (c < 128)
            cp += s_achLetters[c % (sizeof(s_achLetters) - 1)];
        else if (c < 240)
            cp += s_achOthers[c % (sizeof(s_achOthers) - 1)];
        else
            cp += "\r\n";
    }
    char* pText = CCEdConvert(&g_Convert, cp.c_str(), 1, 0, 0, 0);
    std::string reading = pText ? pText : "";
    delete[] pText;
    if (bMark)
        for (size_t p = 0; (p = reading.find("\r\n", p)) != std::string::npos; p += 3)
            reading.insert(p, "\xB1");
    Bench b(bLtr, TRUE, bMark);
    std::string screen = reading;
    if (!screen.empty() && !CCEdSwapRunOrder(&screen[0], int(screen.size()), bLtr))
        return;
    b.SetText(screen);
    int nSave = CCEdConvertCode(nFormat, FALSE), nLoad = CCEdConvertCode(nFormat, TRUE);
    int nUnkept = b.editor.FindUnkeptText(nSave, nLoad, bReverse);
    Require(b.Text() == screen, "the trial changed the text");
    if (!b.editor.SaveFile("C:\\saved.doc", nSave, bReverse))
        return;
    b.SetText("");
    BOOL bLoaded = b.editor.LoadFile("C:\\saved.doc", nLoad, bReverse);
    b.Check();
    DeleteFileA("C:\\saved.doc");
    bool bSame = bLoaded && b.Text() == screen;
    if (bSame != (nUnkept == -1))
        fprintf(stderr, "format %d reverse %d mark %d left to right %d: trial %d, %zu bytes saved, %zu loaded\n",
                nFormat, bReverse, bMark, bLtr, nUnkept, screen.size(), b.Text().size());
    Require(bSame == (nUnkept == -1), "the trial did not say what the save would do");
}

// Caret movement over every kind of line end: a text of letters, blanks, control codes, the
// end-line mark and CR LF, lone LF and lone CR line ends, walked by every caret key, clicks,
// selections and line ends inserted or deleted on the way. After each step the caret record must
// be what a fresh scan of the text gives: its line where the lines break (after each LF), its
// offset between that line's start and its letter end, never between a CR and its LF.
void EditorCaret(const uint8_t* pData, size_t nSize)
{
    Reader r{pData, nSize};
    int nFlags = r.Next();
    Bench b(nFlags & 1, (nFlags >> 1) & 1, FALSE);
    CCEditor& e = b.editor;
    if (nFlags & 4)
        for (int i = 0; i < 256; i++)
            e.anCharWidth[i] = 1 + (i * 7) % 13;
    static const char* const s_apszPieces[] = {"a", "b", " ", "\r\n", "\n", "\r", "\xC7", "\x01",
                                               "\xB1", "wxyz", "\r\r\n", "\n\r"};
    const int nPieces = int(sizeof(s_apszPieces) / sizeof(s_apszPieces[0]));
    std::string text;
    for (int n = r.Next() * 2; n > 0 && r.n; n--)
        text += s_apszPieces[r.Next() % nPieces];
    b.SetText(text);
    int nJoinedAt = -1;
    for (int nStep = 0; r.n && nStep < 400; nStep++) {
        BOOL bChanged = FALSE;
        int nOp = r.Next();
        int nLen = e.nBufLen - 1;
        switch (nOp % 16) {
        case 0: case 1: e.MoveLeft(&bChanged); break;
        case 2: case 3: e.MoveRight(&bChanged); break;
        case 4: e.MoveUp(&bChanged); break;
        case 5: e.MoveDown(&bChanged); break;
        case 6: e.MoveHome(&bChanged); break;
        case 7: e.MoveEnd(&bChanged); break;
        case 8: nOp & 0x10 ? e.WordLeft() : e.WordRight(); break;
        case 9: nOp & 0x10 ? e.StepForward(&bChanged) : e.StepBackward(&bChanged); break;
        case 10: e.OnKeyDown(nOp & 0x10 ? VK_PRIOR : VK_NEXT, 1, 0); break;
        case 11: e.MoveCaretToPoint(r.Next() % 130 - 5, r.Next() % 70 - 5); break;
        case 12: {
            // A place a program would choose: not inside a CR LF.
            int a = nLen ? (r.Next() << 8 | r.Next()) % (nLen + 1) : 0;
            if (a > 0 && e.At(a - 1) == '\r' && e.At(a) == '\n')
                a--;
            e.SetSel(a, a);
            break;
        }
        case 13: e.InsertText(s_apszPieces[3 + r.Next() % 3], FALSE); break;
        case 14: e.OnKeyDown(nOp & 0x10 ? VK_BACK : VK_DELETE, 1, 0); break;
        default: e.OnKeyDown(VK_RETURN, 1, 0); break;
        }
        b.Check();
        // The record against fresh scans.
        const CCEditorCaret c = e.osCaret;
        e.ForgetLines();
        Require(e.nLineCount == e.CountLines(), "the line count differs from a fresh count");
        Require(c.nLineNo >= 0 && c.nLineNo < e.nLineCount, "the caret's line is not in the text");
        Require(e.GetLineStart(c.nLineNo) == c.nLinePtr, "the caret's line start is not its line's");
        int nNext;
        int nEnd = e.LineLetterEnd(c.nLinePtr, &nNext);
        // An edit may join a CR and an LF around the caret (a CR inserted before a lone LF, the
        // letter between them deleted): it stays there, on its line, until it moves.
        BOOL bJoined = c.nBufPtr == nEnd + 1 && e.At(nEnd) == '\r' && e.At(nEnd + 1) == '\n'
                    && (nOp % 16 >= 13 || c.nBufPtr == nJoinedAt);
        nJoinedAt = bJoined ? c.nBufPtr : -1;
        Require(c.nBufPtr >= c.nLinePtr && (c.nBufPtr <= nEnd || bJoined),
                "the caret is outside its line's letters");
        Require(c.nLetterNo == c.nBufPtr - c.nLinePtr, "the letter number does not match the offset");
        int x = e.LineStartEdge();
        for (int p = c.nLinePtr; p < c.nBufPtr; p++)
            x += (e.bLeftToRight ? 1 : -1) * e.GetLetterWidth(e.At(p));
        Require(c.nPosX == x, "the caret's x is not its letters' widths");
        if (!e.bWordWrap) {
            int nLf = 0;
            for (int p = 0; p < c.nBufPtr; p++)
                nLf += e.At(p) == '\n';
            Require(nLf == c.nLineNo, "the caret's line is not the number of LFs before it");
        }
        Require(bJoined || !(c.nBufPtr > 0 && e.At(c.nBufPtr - 1) == '\r' && e.At(c.nBufPtr) == '\n'),
                "the caret stands between a CR and its LF");
    }
}

} // namespace fuzz
