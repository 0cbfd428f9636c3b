// The editor form items: defaults and every profile key, the hand-over of buffer and state with
// the window, detached setters, events, and the editor-window item's document while hidden.
#include "edtest.h"
#include "ccedtbuf.h"
#include "cceditwn.h"
#include "cctabedr.h"
#include "cctabedw.h"
#include "cctabbtn.h"
#include "ccitmbnk.h"
#include "../../support/persian.h"
#include "host_messagebox.h"

#include <functional>
#include <stdio.h>

namespace {

class ItemsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        for (const char* s : {"Ed", "Win", "Other", "Buf"})
            app.WriteProfileString(s, NULL, NULL);
    }
    CCTabEditWin* MakeWin(const char* pszName = "Win", BOOL bLtr = TRUE)
    {
        return new CCTabEditWin(&bank, CCRect(0, 0, 199, 99), pszName, &vbar, &hbar, 0, FALSE, bLtr, 3,
                                clrWhite, clrBlack);
    }
    HostWindow parent{400, 300};
    CCItemBank bank;
    CCTabScrollBar vbar{&bank, "V", CCRect(200, 0, 215, 99), FALSE, 0, 0, 0, 1, NULL};
    CCTabScrollBar hbar{&bank, "H", CCRect(0, 100, 199, 115), TRUE, 0, 0, 0, 2, NULL};
};

TEST_F(ItemsTest, DefaultsOfAFreshItem)
{
    for (BOOL bLtr : {TRUE, FALSE}) {
        app.WriteProfileString("Ed", NULL, NULL);
        CCEditBuffer buf("Buf", bLtr);
        CCTabEditor item(&bank, CCRect(0, 0, 199, 99), "Ed", &buf, &vbar, &hbar, 4, 0, FALSE, clrWhite, clrBlack);
        EXPECT_EQ(bLtr ? 2 : 0, item.GetLanguage());
        EXPECT_EQ(CSize(199, 99), item.szClient);
        EXPECT_EQ(1, item.GetWordWrap());
        EXPECT_EQ(72, item.GetFont());
        int nMin, nMax;
        hbar.GetRange(&nMin, &nMax);
        EXPECT_EQ(0, nMax) << "wrapped text has no horizontal scrolling";
    }
    app.WriteProfileInt("Ed", "WordWrap", 0);
    CCEditBuffer buf("Buf", FALSE);
    CCTabEditor item(&bank, CCRect(0, 0, 199, 99), "Ed", &buf, &vbar, &hbar, 4, 0, FALSE, clrWhite, clrBlack);
    int nMin, nMax;
    hbar.GetRange(&nMin, &nMax);
    EXPECT_EQ(500, nMax);
    EXPECT_EQ(500, hbar.GetPos());
    EXPECT_EQ(10, hbar.nLineStep);
    EXPECT_EQ(50, hbar.nPage);
}

// Distinct values in every field an item keeps in the profile.
void Fill(CCEditorItemData& d, int k)
{
    d.bChanged = 1;
    d.bFocused = 1;
    d.bHasScope = 1;
    d.bRevers = 1;
    d.bSetEndLineChar = 1;
    d.bWordWrap = 0;
    d.chLastPrevLeter = (BYTE)(200 + k);
    d.nBufLen = 7 + k;
    d.nBufferScope = 300 + k;
    d.nFont = 74;
    d.nEndSelPtr = 5;
    d.nFormat = 4100;
    d.nLeftMargin = 1;
    d.nRightMargin = 2;
    d.nTopMargin = 3;
    d.nBottomMargin = 4;
    d.nStartLine = 6;
    d.nStartSelPtr = 2;
    d.nLanguage = 2;
    d.nKeyboardType = 1;
    d.osCaret = {1, 2, 3, 4, 5, 6};
    d.clrBG = RGB(1, 2, 3);
    d.clrFG = RGB(4, 5, 6);
    d.clrSelBG = RGB(7, 8, 9);
    d.clrSelFG = RGB(10, 11, 12);
    d.szClient = CSize(321, 123);
    d.nDragCursor = 77;
}

std::vector<int> Values(const CCEditorItemData& d, bool bAll)
{
    std::vector<int> v = {d.bFocused, d.bHasScope, d.bSetEndLineChar, d.bWordWrap, d.nBufferScope, d.nFont,
                          d.nLeftMargin, d.nRightMargin, d.nTopMargin, d.nBottomMargin, d.nLanguage,
                          d.nKeyboardType, (int)(COLORREF)d.clrBG, (int)(COLORREF)d.clrFG,
                          (int)(COLORREF)d.clrSelBG, (int)(COLORREF)d.clrSelFG, d.szClient.cx, d.szClient.cy,
                          d.nDragCursor};
    if (bAll) {
        std::vector<int> more = {d.bChanged, d.bRevers, d.chLastPrevLeter, d.nBufLen, d.nEndSelPtr, d.nFormat,
                                 d.nStartLine, d.nStartSelPtr, d.osCaret.nLetterNo, d.osCaret.nLineNo,
                                 d.osCaret.nBufPtr, d.osCaret.nLinePtr, d.osCaret.nPosX, d.osCaret.nPosY};
        v.insert(v.end(), more.begin(), more.end());
    }
    return v;
}

TEST_F(ItemsTest, EveryProfileKeyRoundTrips)
{
    CCEditBuffer buf("Buf", TRUE);
    std::vector<int> want;
    {
        CCTabEditor item(&bank, CCRect(0, 0, 199, 99), "Ed", &buf, &vbar, &hbar, 4, 0, FALSE, clrWhite, clrBlack);
        Fill(item, 0);
        want = Values(item, false);
    }
    CCTabEditor again(&bank, CCRect(0, 0, 9, 9), "Ed", &buf, &vbar, &hbar, 4, 0, FALSE, clrRed, clrRed);
    EXPECT_EQ(want, Values(again, false));
    EXPECT_EQ(200, app.GetProfileInt("Ed", "LastPrevLeter", -1)) << "written, not read back";
    {
        std::unique_ptr<CCTabEditWin> item(MakeWin());
        Fill(*item, 1);
        strcpy(item->lpszFileName, "C:\\docs\\a file.txt");
        want = Values(*item, true);
    }
    std::unique_ptr<CCTabEditWin> win(MakeWin());
    EXPECT_EQ(want, Values(*win, true));
    EXPECT_STREQ("C:\\docs\\a file.txt", win->lpszFileName);
    char achName[300];
    EXPECT_STREQ("a file.txt", win->GetFileName(achName, FALSE));
}

TEST_F(ItemsTest, AttachAndDetachHandTheBufferOver)
{
    CCEditBuffer buf("Buf", TRUE);
    ASSERT_TRUE(buf.Insert("hello\r\nworld", FALSE));
    buf.bSaved = 1;
    buf.nCaretBufPtr = 9;
    CCTabEditor item(&bank, CCRect(0, 0, 199, 99), "Ed", &buf, &vbar, &hbar, 4, 0, FALSE, clrWhite, clrBlack);
    char* pBlock = buf.lpBuffer;
    ASSERT_TRUE(item.Show(&parent));
    CCEditWin* pFrame = item.GetEditWin();
    ASSERT_TRUE(pFrame);
    CCEditor& e = *pFrame->GetEditor();
    EXPECT_EQ(pBlock, e.lpBuffer) << "the block is lent, not copied";
    EXPECT_EQ(9, e.osCaret.nBufPtr);
    EXPECT_EQ(1, e.osCaret.nLineNo);
    EXPECT_FALSE(e.IsChanged());
    EXPECT_EQ(CSize(200, 100), e.szClient);
    e.SendKey('!');
    EXPECT_TRUE(item.IsChanged());
    // A bigger text gets a new block through the window.
    std::string big(20000, 'b');
    item.InsertText(big.c_str(), FALSE);
    ASSERT_TRUE(item.Hide());
    EXPECT_EQ(nullptr, e.lpBuffer);
    EXPECT_EQ(1, e.nBufLen);
    EXPECT_EQ(1, e.bWordWrap);
    EXPECT_EQ("hello\r\nwo!" + big + "rld", std::string(buf.lpBuffer));
    EXPECT_EQ(32768, buf.nBufSize);
    EXPECT_FALSE(buf.IsSaved());
    EXPECT_EQ(10 + 20000, buf.nCaretBufPtr);
    // Loading a file while shown: the buffer takes the document at the next hide.
    std::string strPath = Path("load.txt");
    WriteFile(strPath, "\xA0\xA1");
    ASSERT_TRUE(item.Show(&parent));
    ASSERT_TRUE(item.LoadFile(strPath.c_str(), 4097, FALSE));
    ASSERT_TRUE(item.Hide());
    EXPECT_EQ(strPath, std::string(buf.achFileName));
    EXPECT_EQ(4097, buf.nFormat);
    EXPECT_TRUE(buf.IsSaved());
    EXPECT_STREQ("\xA1\xA0", buf.lpBuffer) << "left-to-right text keeps a Persian run last letter first";
}

TEST_F(ItemsTest, SavingInAFormatThatLosesTextAsksFirst)
{
    // Format 4109 cannot hold a bracket with a figure on one side only; 4097 keeps every byte.
    // Both items save through the frame.
    CCEditBuffer buf("Buf", TRUE);
    CCTabEditor ed(&bank, CCRect(0, 0, 199, 99), "Ed", &buf, &vbar, &hbar, 4, 0, FALSE, clrWhite, clrBlack);
    std::unique_ptr<CCTabEditWin> win(MakeWin());
    struct Saver {
        const char* pszItem;
        std::function<BOOL(const std::string&, short)> saveAs;
        std::function<BOOL()> save;
    };
    Saver savers[] = {
        {"editor", [&](const std::string& p, short n) { return ed.SaveFileAs(p.c_str(), n, FALSE); },
         [&] { return ed.SaveFile(); }},
        {"editor window", [&](const std::string& p, short n) { return win->SaveFileAs(p.c_str(), n, FALSE); },
         [&] { return win->SaveFile(); }},
    };
    ASSERT_TRUE(ed.Show(&parent));
    ASSERT_TRUE(win->Show(&parent));
    ed.InsertText("first line\r\nHello world (1998)", FALSE);
    win->InsertText("first line\r\nHello world (1998)", FALSE);
    for (const Saver& s : savers) {
        SCOPED_TRACE(s.pszItem);
        std::string strPath = Path("kept.doc");
        remove(strPath.c_str());
        host::ClearMessageBoxRecords();
        // Everything kept: nothing is asked.
        ASSERT_TRUE(s.saveAs(strPath, 4097));
        EXPECT_TRUE(host::MessageBoxRecords().empty());
        // Text lost: the user is told from which line, and "No" leaves the file as it was.
        std::string strBefore = ReadFile(strPath);
        host::QueueMessageBoxAnswer(IDNO);
        EXPECT_FALSE(s.saveAs(strPath, 4109));
        ASSERT_EQ(1u, host::MessageBoxRecords().size());
        EXPECT_EQ(CCEditWin::UnkeptTextQuestion(2), host::MessageBoxRecords()[0].text);
        EXPECT_EQ((UINT)MB_YESNO, host::MessageBoxRecords()[0].uType & 0xF);
        EXPECT_EQ(strBefore, ReadFile(strPath));
        // "Yes" saves, and the plain save of that document asks again.
        host::QueueMessageBoxAnswer(IDYES);
        EXPECT_TRUE(s.saveAs(strPath, 4109));
        EXPECT_NE(strBefore, ReadFile(strPath));
        host::QueueMessageBoxAnswer(IDNO);
        EXPECT_FALSE(s.save());
        EXPECT_EQ(3u, host::MessageBoxRecords().size());
    }
    ASSERT_TRUE(ed.Hide());
    ASSERT_TRUE(win->Hide());
}

// The question comes in the user's language: English, or the right-to-left languages' own
// sentence in the glyph encoding (reading order, as the file dialog's messages), its line
// number in the language's digits where the sentence puts it.
TEST_F(ItemsTest, TheQuestionBeforeALossySaveIsInTheUsersLanguage)
{
    struct Case { int nLang; const char* pszUtf8; int nDigitArg; };
    const Case cases[] = {
        {2, "This file format cannot keep the whole text: it changes from line 27 on. Save all the same?", -1},
        {0, "این قالب فایل نمی‌تواند همه متن را نگه دارد: از سطر 27 به بعد تغییر می‌کند. با این حال ذخیره شود؟", 0},
        {1, "لا تستطیع صیغة الملف هذه حفظ النص كله: یتغیر من السطر 27 فصاعدا. هل تحفظه رغم ذلك؟", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLang);
        ScopedLanguage lang(c.nLang);
        std::string s = CCEditWin::UnkeptTextQuestion(27);
        if (c.nDigitArg < 0) {
            EXPECT_EQ(c.pszUtf8, s);
            continue;
        }
        // The sentence as the library's glyph text of that language reads, digits included.
        std::string strGlyphs = persian::Convert(persian::Text(c.pszUtf8), 52, c.nDigitArg);
        EXPECT_EQ(strGlyphs, s);
    }
}

TEST_F(ItemsTest, DetachedItemsStoreTheirSettings)
{
    std::unique_ptr<CCTabEditWin> win(MakeWin());
    win->szClient = CSize(20, 20);
    EXPECT_FALSE(win->SetMargins(10, 10, 0, 0));
    EXPECT_EQ(0, win->nLeftMargin);
    EXPECT_TRUE(win->SetMargins(9, 10, 0, 0));
    EXPECT_EQ(9, win->nLeftMargin);
    EXPECT_FALSE(win->SetBufferScope(0));
    EXPECT_TRUE(win->SetBufferScope(100));
    EXPECT_TRUE(win->bHasScope);
    EXPECT_EQ(100, win->nBufferScope);
    win->osCaret.nBufPtr = 12;
    win->osCaret.nLinePtr = 10;
    win->osCaret.nLineNo = 3;
    int nCol = 0, nLine = 0;
    win->GetCaretLineCol(&nCol, &nLine);
    EXPECT_EQ(3, nCol);
    EXPECT_EQ(4, nLine);
    CCEditBuffer buf("Buf", TRUE);
    CCTabEditor ed(&bank, CCRect(0, 0, 199, 99), "Ed", &buf, &vbar, &hbar, 4, 0, FALSE, clrWhite, clrBlack);
    ed.GetCaretLineCol(&nCol, &nLine);
    EXPECT_EQ(0, nCol);
    EXPECT_EQ(0, nLine);
    EXPECT_FALSE(ed.InsertText("x", FALSE));
    EXPECT_FALSE(ed.Find("x", TRUE));
    EXPECT_FALSE(ed.SetAvoidRect(0, 0, 5, 5));
    // Settings stored while hidden reach the window at the next show.
    ed.SetFont(74);
    ed.SetColors(RGB(1, 2, 3), RGB(9, 9, 9));
    ASSERT_TRUE(ed.Show(&parent));
    EXPECT_EQ(74, ed.GetEditWin()->GetEditor()->nFont);
    EXPECT_EQ(RGB(1, 2, 3), (COLORREF)ed.GetEditWin()->GetEditor()->clrFG);
    ed.Hide();
}

// While shown, both items answer the caret's line and column (1-based) from their window, not
// from what they keep for the time they are hidden.
TEST_F(ItemsTest, AShownItemsCaretLineAndColumnAreTheWindows)
{
    CCEditBuffer buf("Buf", TRUE);
    CCTabEditor ed(&bank, CCRect(0, 0, 199, 99), "Ed", &buf, &vbar, &hbar, 4, 0, FALSE, clrWhite, clrBlack);
    std::unique_ptr<CCTabEditWin> win(MakeWin());
    for (CCTabEditBase* p : {static_cast<CCTabEditBase*>(&ed), static_cast<CCTabEditBase*>(win.get())}) {
        SCOPED_TRACE(p->GetKind());
        ASSERT_TRUE(p->Show(&parent));
        ASSERT_TRUE(p->InsertText("ab\r\ncde", FALSE));
        int nCol = 0, nLine = 0;
        p->GetCaretLineCol(&nCol, &nLine);
        EXPECT_EQ(4, nCol);
        EXPECT_EQ(2, nLine);
        ASSERT_TRUE(p->Hide());
    }
}

TEST_F(ItemsTest, EventsReachTheListenersWhoseMaskTakesThem)
{
    std::unique_ptr<CCTabEditWin> win(MakeWin());
    std::unique_ptr<CCTabEditWin> hidden(MakeWin("Other"));
    EventLog chars, all;
    win->AddInformWnd(&chars, CCEditor::kEventChar);
    win->AddInformWnd(&all, 0xFFFF);
    win->AddInformItem(hidden.get(), 0xFFFF);   // detached: nothing reaches it
    win->AddInformWnd(nullptr, 0xFFFF);
    ASSERT_TRUE(win->Show(&parent));
    chars.events.clear();
    all.events.clear();
    all.senders.clear();
    win->SendKey('a');
    EXPECT_EQ(std::vector<WPARAM>({CCEditor::kEventChar}), chars.events);
    EXPECT_EQ(std::vector<WPARAM>({CCEditor::kEventChanged, CCEditor::kEventChar, CCEditor::kEventCaret}),
              all.events);
    EXPECT_EQ((LPARAM) static_cast<CCTabItem*>(win.get()), all.senders[0]) << "the item is the sender";
    // The focus: 1 only when the window had it already.
    EXPECT_FALSE(win->SetFocus());
    EXPECT_TRUE(win->HasFocus());
    EXPECT_TRUE(win->SetFocus());
    win->Hide();
}

std::string LongText(int n)
{
    std::vector<std::string> w = PersianWords(600);
    std::string s;
    for (size_t i = 0; (int)s.size() < n; i++)
        s += w[i % w.size()] + (i % 9 == 8 ? "\r\n" : " ");
    return s.substr(0, n);
}

TEST_F(ItemsTest, AHiddenEditorWindowKeepsShortTextsInTheProfile)
{
    std::unique_ptr<CCTabEditWin> win(MakeWin("Win", FALSE));
    EventLog log;
    win->AddInformWnd(&log, 0xFFFF);
    std::string s = LongText(4999);
    ASSERT_TRUE(win->Show(&parent));
    EXPECT_EQ(std::vector<WPARAM>({CCTabEditWin::kEventEmptied, CCEditor::kEventCaret}), log.events)
        << "an untitled document with no kept text starts empty";
    win->InsertText(s.c_str(), FALSE);
    ASSERT_TRUE(win->Hide());
    std::string strKept = (LPCSTR)app.GetProfileString("Win", "EditorBuffer", "");
    EXPECT_EQ(std::string::npos, strKept.find_first_of("\r\n")) << "the profile keeps one line";
    EXPECT_EQ(nullptr, win->lpBuffer);
    // A new item on the same section (the next run) shows it again.
    win.reset();
    win.reset(MakeWin("Win", FALSE));
    ASSERT_TRUE(win->Show(&parent));
    std::vector<char> back(6000);
    EXPECT_EQ(5000, win->GetText(back.data(), 6000));
    EXPECT_TRUE(std::string(back.data()) == s);
    // One more character is too many for the profile: event 1 and an empty kept text. The text
    // stays with the item while it is hidden.
    log.events.clear();
    win->AddInformWnd(&log, 0xFFFF);
    win->SendKey('x');
    ASSERT_TRUE(win->Hide());
    EXPECT_EQ(CCTabEditWin::kEventTooLong, log.events.back());
    EXPECT_EQ("", std::string(app.GetProfileString("Win", "EditorBuffer", "?")));
    ASSERT_TRUE(win->Show(&parent));
    EXPECT_EQ(5001, win->GetText(back.data(), 6000));
    win->Hide();
}

// The profile keeps a value as one line taken as it stands, its blanks at either end and
// enclosing quotes lost on reading; the kept text comes back whole all the same, and a text as
// the item stored it before reads back as it did.
TEST_F(ItemsTest, KeptTextComesBackWholeThroughTheProfile)
{
    const std::string texts[] = {
        "C:\\new\\root\r\nnext line\rlone CR\nlone LF",
        "\\\\server\\share\\",
        "  blanks at both ends\t",
        "\"in quotes\"",
        "a\\r and a\\n are not line ends, nor \\\\",
        "ends in a line end\r\n",
    };
    for (const std::string& s : texts) {
        SCOPED_TRACE(s);
        std::unique_ptr<CCTabEditWin> win(MakeWin("Win", FALSE));
        ASSERT_TRUE(win->Show(&parent));
        win->InsertText(s.c_str(), FALSE);
        ASSERT_TRUE(win->Hide());
        std::string strKept = (LPCSTR)app.GetProfileString("Win", "EditorBuffer", "");
        EXPECT_EQ(std::string::npos, strKept.find_first_of("\r\n"));
        win.reset(MakeWin("Win", FALSE));
        ASSERT_TRUE(win->Show(&parent));
        std::vector<char> back(200);
        win->GetText(back.data(), 200);
        EXPECT_EQ(s, std::string(back.data()));
        win->Hide();
        win.reset();
        app.WriteProfileString("Win", NULL, NULL);
    }
    // Stored before, line ends written as \r and \n.
    app.WriteProfileString("Win", "EditorBuffer", "one\\r\\ntwo \\\\n");
    std::unique_ptr<CCTabEditWin> win(MakeWin("Win", FALSE));
    ASSERT_TRUE(win->Show(&parent));
    std::vector<char> back(200);
    win->GetText(back.data(), 200);
    EXPECT_EQ("one\r\ntwo \\n", std::string(back.data()));
    win->Hide();
}

TEST_F(ItemsTest, ANamedDocumentComesBackFromItsFile)
{
    std::string strPath = Path("named.txt");
    std::string s = LongText(7000);
    WriteFile(strPath, s);
    {
        std::unique_ptr<CCTabEditWin> win(MakeWin());
        ASSERT_TRUE(win->Show(&parent));
        ASSERT_TRUE(win->LoadFile(strPath.c_str(), 4097, FALSE));
        win->Hide();
    }
    // The next run: the kept text was given up, so the file is read through its format.
    std::unique_ptr<CCTabEditWin> win(MakeWin());
    EXPECT_EQ(7001, win->nBufLen);
    char ach[8];
    EXPECT_EQ(7001, win->ReadDocument(ach, sizeof(ach))) << "too small: the size needed";
    std::vector<char> block(7011);
    EXPECT_EQ(7001, win->ReadDocument(block.data(), (int)block.size()));
    // Left-to-right text: the Persian runs in screen order, as loading leaves them.
    std::string shown = s;
    CCEdReverseFarsiRuns(&shown[0], (int)shown.size());
    EXPECT_TRUE(std::string(block.data()) == shown);
    ASSERT_TRUE(win->Show(&parent));
    std::vector<char> back(8000);
    win->GetText(back.data(), 8000);
    EXPECT_TRUE(std::string(back.data()) == shown);
    win->Hide();
    // An empty named document only needs its file to exist.
    win->Hide();
    win.reset();
    WriteFile(strPath, "");
    app.WriteProfileInt("Win", "BufLen", 1);
    win.reset(MakeWin());
    ASSERT_TRUE(win->Show(&parent));
    EXPECT_EQ(1, win->GetText(nullptr, 0));
    EXPECT_EQ(std::string(strPath), std::string(win->lpszFileName));
    win->Hide();
    win.reset();
    DeleteFileA(strPath.c_str());
    win.reset(MakeWin());
    EventLog log;
    win->AddInformWnd(&log, 0xFFFF);
    ASSERT_TRUE(win->Show(&parent));
    EXPECT_STREQ("Untitled", win->lpszFileName) << "its file is gone: emptied";
    EXPECT_EQ(CCTabEditWin::kEventEmptied, log.events.at(0));
    win->Hide();
}

// Text kept in the profile wins over the file: a document whose file went keeps its text.
TEST_F(ItemsTest, KeptTextOfANamedDocumentStaysWhenItsFileIsGone)
{
    app.WriteProfileString("Win", "EditorFileName", Path("gone.txt").c_str());
    app.WriteProfileString("Win", "EditorBuffer", "unsaved\\r\\nwork");
    app.WriteProfileInt("Win", "BufLen", 14);
    std::unique_ptr<CCTabEditWin> win(MakeWin());
    ASSERT_TRUE(win->Show(&parent));
    std::vector<char> back(100);
    win->GetText(back.data(), 100);
    EXPECT_STREQ("unsaved\r\nwork", back.data());
    EXPECT_EQ(Path("gone.txt"), std::string(win->lpszFileName));
    win->Hide();
}

TEST_F(ItemsTest, TextInsertedWhileHiddenComesAtTheCaret)
{
    std::unique_ptr<CCTabEditWin> win(MakeWin());
    app.WriteProfileString("Win", "EditorBuffer", "[]");
    ASSERT_TRUE(win->Show(&parent));
    win->GetEditWin()->SetSel(1, 1);
    win->Hide();
    EXPECT_TRUE(win->InsertText("ab", FALSE));
    EXPECT_TRUE(win->InsertText("cd\r\n", FALSE));
    EXPECT_FALSE(win->InsertText("", FALSE));
    EXPECT_STREQ("ab\r\ncd\r\n", win->GetPending());
    EXPECT_TRUE(win->IsChanged());
    ASSERT_TRUE(win->Show(&parent));
    std::vector<char> back(100);
    win->GetText(back.data(), 100);
    EXPECT_STREQ("[ab\r\ncd\r\n]", back.data());
    EXPECT_EQ(nullptr, win->GetPending());
    win->Hide();
    // Emptying ordered while hidden drops the pending text and happens at the next show.
    win->InsertText("zz", FALSE);
    EventLog log;
    win->AddInformWnd(&log, 0xFFFF);
    win->NewText(FALSE);
    ASSERT_TRUE(win->Show(&parent));
    EXPECT_EQ(1, win->GetText(nullptr, 0));
    for (WPARAM e : log.events)
        EXPECT_NE((WPARAM)CCTabEditWin::kEventEmptied, e);
    win->Hide();
}

TEST_F(ItemsTest, CopyingBetweenShownAndHiddenItems)
{
    std::unique_ptr<CCTabEditWin> a(MakeWin("Win")), b(MakeWin("Other"));
    b->SetFont(76);
    // Shown to hidden: a changed short text goes to the receiver's kept text.
    ASSERT_TRUE(a->Show(&parent));
    a->InsertText("first text", FALSE);
    ASSERT_TRUE(b->CopyFrom(a.get(), FALSE));
    EXPECT_EQ("first text", std::string(app.GetProfileString("Other", "EditorBuffer", "")));
    EXPECT_EQ(76, b->GetFont()) << "the look only with the flag";
    ASSERT_TRUE(b->CopyFrom(a.get(), TRUE));
    EXPECT_EQ(72, b->GetFont());
    a->Hide();
    // Hidden to shown: the shown receiver's window takes the other's kept text.
    ASSERT_TRUE(b->Show(&parent));
    std::vector<char> back(100);
    b->GetText(back.data(), 100);
    EXPECT_STREQ("first text", back.data());
    app.WriteProfileString("Win", "EditorBuffer", "second text");
    ASSERT_TRUE(b->CopyBufferFrom(a.get()));
    b->GetText(back.data(), 100);
    EXPECT_STREQ("second text", back.data());
    // Shown to shown.
    ASSERT_TRUE(a->Show(&parent));
    a->GetEditWin()->SelectAll();
    a->InsertText("third", FALSE);
    ASSERT_TRUE(b->CopyFrom(a.get(), TRUE));
    b->GetText(back.data(), 100);
    std::vector<char> backA(100);
    a->GetText(backA.data(), 100);
    EXPECT_STREQ(backA.data(), back.data());
    // Pending text travels too.
    a->Hide();
    b->Hide();
    a->InsertText("later", FALSE);
    ASSERT_TRUE(b->CopyFrom(a.get(), FALSE));
    EXPECT_STREQ("later\r\n", b->GetPending());
}

} // namespace

namespace {

TEST_F(ItemsTest, ARightToLeftDocumentComesBackFromItsFileWithItsLatinWordsAsShown)
{
    // A Persian document with Latin words, too long to be kept: the next run reads it from its
    // code page 1256 file and must show it as the loading did, Latin runs in screen order.
    std::string strPath = Path("mixed.txt"), s;
    while (s.size() < 6000)
        s += persian::Cp1256("نسخه Zelk Setup را از سایت بگیرید") + "\r\n";
    WriteFile(strPath, s);
    std::string strShown;
    {
        std::unique_ptr<CCTabEditWin> win(MakeWin("Win", FALSE));
        ASSERT_TRUE(win->Show(&parent));
        ASSERT_TRUE(win->LoadFile(strPath.c_str(), 4100, FALSE));
        std::vector<char> back(8000);
        win->GetText(back.data(), 8000);
        strShown = back.data();
        ASSERT_NE(std::string::npos, strShown.find("puteS kleZ"));
        win->Hide();
    }
    std::unique_ptr<CCTabEditWin> win(MakeWin("Win", FALSE));
    ASSERT_TRUE(win->Show(&parent));
    std::vector<char> back(8000);
    win->GetText(back.data(), 8000);
    EXPECT_TRUE(strShown == back.data());
    EXPECT_NE(nullptr, strstr(back.data(), "puteS kleZ"));
    win->Hide();
}

} // namespace
