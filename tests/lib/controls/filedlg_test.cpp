// The file dialog, run modally by scripts on the virtual clock: what typed names do, the
// questions it asks, the filters, the folder kept in the profile, and its picture.
#include "shelltest.h"
#include "ccbutton.h"
#include "ccedit.h"
#include "ccfdcomb.h"
#include "cchstdlg.h"
#include "ccfdlist.h"
#include "ccfiledl.h"
#include "ccfntman.h"
#include "ccstcclc.h"

#include <fstream>
#include <iterator>

namespace {

const UINT kTemplate = 100;
// Every dialog gets this section name, and the folder tests read and write CurPath under it
// through m_app, so both sides must keep the same string.
const char kSection[] = "FileDlgTest";

// Opens the dialog's parts to the checks that run while it is up.
class TestFileDlg : public CCFileDlg {
public:
    using CCFileDlg::CCFileDlg;
    // These accessors hand out the dialog's own pointers, which callers must not delete. The tests
    // use them only from script steps, while DoModal is running.
    CCFDList* List() { return pList; }
    CCEdit* Name() { return pNameEdit; }
    CCEdit* Types() { return pTypeEdit; }
    CCButton* Back() { return pBackBtn; }
    CCButton* Up() { return pUpBtn; }
    CCFDCombo* Combo() { return pCombo; }
};

// A test builds a dialog with Make, records keys and checks in a host::Script, calls StartScript
// and only then DoModal. The order matters because DoModal returns only once the dialog has ended,
// so the script must already be waiting. Each script therefore has to finish with something that
// closes the dialog: Escape, an accepted name or a double click.
class FileDlgTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Two folders and three files sit directly in C:\tree, which gives the five rows expected
        // when no filter hides anything. Changing this tree changes the expected rows of several
        // tests.
        MakeDirs({"C:\\tree", "C:\\tree\\Zeta", "C:\\tree\\Beta", "C:\\tree\\Zeta\\Inner"});
        MakeFiles({"C:\\tree\\alpha.txt", "C:\\tree\\Gamma.DOC", "C:\\tree\\readme.md"});
        // The tests count message boxes from zero, so records left by an earlier test have to go
        // first.
        host::ClearMessageBoxRecords();
        g_nMsgBoxTemplate = 102;   // the file-type field's drop-down is built on it
    }

    void TearDown() override
    {
        // The dialog must be gone before the base class tears down the shell it uses. Left to the
        // unique_ptr, it would live until the fixture object itself is destroyed, after TearDown.
        pDlg.reset();
        ShellFixture::TearDown();
    }

    // A null lpszInit makes the dialog start in the folder kept in the profile. On a second call
    // the new dialog is constructed before reset deletes the old one, so both exist for a moment.
    TestFileDlg* Make(LPCSTR lpszInit, BOOL bOpen = TRUE, CCStaticCollect* pFilters = nullptr, int nLanguage = 2)
    {
        pDlg.reset(new TestFileDlg(nullptr, kTemplate, lpszInit, pFilters, bOpen, nLanguage, nullptr, 20, 20,
                                   bOpen ? "Open" : "Save As", kSection));
        return pDlg.get();
    }
    // The folder comes back with its trailing backslash, as in "C:\tree\", and as an empty string
    // for the computer, which has no path.
    std::string Folder()
    {
        char ach[MAX_PATH];
        pDlg->GetFolder(ach);
        return ach;
    }
    std::string NameText() { return pDlg->Name()->GetText(0); }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        CListCtrl* pCtrl = pDlg->List()->GetListCtrl();
        for (int i = 0; i < pCtrl->GetItemCount(); i++)
            rows.push_back((const char*)pCtrl->GetItemText(i, 0));
        return rows;
    }
    // GetPath is told no buffer size, so the array has to be big enough for whatever it writes.
    // The tests call this after DoModal has returned IDOK.
    std::string Path()
    {
        char ach[900];
        pDlg->GetPath(ach);
        return ach;
    }
    // Types into the name field as a person would: the field's text is selected and replaced.
    static void TypeName(host::Script& s, const char* pszText)
    {
        // Home followed by Shift+End selects the whole field, so the typed text replaces it, and
        // Enter submits it. The keys go to whatever has the focus, so the name field must have it
        // when these steps run.
        s.Key(VK_HOME).KeyDown(VK_SHIFT).Key(VK_END).KeyUp(VK_SHIFT).Type(pszText).Key(VK_RETURN);
    }
    // A click on a window, a second after anything before it, so never a double click.
    static void Click(CWnd* pWnd)
    {
        // The rectangle is in screen coordinates, which is what InjectClick takes.
        CRect rc;
        pWnd->GetWindowRect(&rc);
        host::AdvanceClock(1000);
        host::InjectClick(rc.CenterPoint().x, rc.CenterPoint().y);
    }

    // Declared before pDlg, so it is destroyed after the dialog that keeps its folder in this
    // application's profile.
    CWinApp m_app{"ZelkFileDlgTest"};
    std::unique_ptr<TestFileDlg> pDlg;
};

} // namespace

TEST_F(FileDlgTest, TypedPatternSetsTheFilterAndKeepsTheDialog)
{
    Make("C:\\tree");
    host::Script s;
    // The pattern filters files only and ignores case: Beta and Zeta stay, alpha.txt matches,
    // Gamma.DOC and readme.md disappear.
    TypeName(s, "*.TXT");
    s.Do([&] {
        EXPECT_EQ((std::vector<std::string>{"Beta", "Zeta", "alpha.txt"}), Rows());
        EXPECT_EQ("*.TXT", NameText()) << "the pattern stays in the field";
        EXPECT_TRUE(pDlg->Name()->HasFocus());
    });
    TypeName(s, "C:\\tree\\Zeta\\*.*");
    s.Do([&] {
        EXPECT_EQ("C:\\tree\\Zeta\\", Folder()) << "a folder and a pattern: both";
        EXPECT_EQ((std::vector<std::string>{"Inner"}), Rows());
        EXPECT_EQ("*.*", NameText());
    });
    s.Key(VK_ESCAPE);
    host::StartScript(s);
    // IDCANCEL shows that neither pattern ended the dialog; it was still up for the Escape.
    EXPECT_EQ(IDCANCEL, pDlg->DoModal());
    EXPECT_TRUE(host::MessageBoxRecords().empty());
}

TEST_F(FileDlgTest, DotsAndDrivesNavigate)
{
    Make("C:\\tree\\Zeta\\Inner");
    host::Script s;
    s.Do([&] {
        EXPECT_EQ("C:\\tree\\Zeta\\Inner\\", Folder());
        EXPECT_FALSE(pDlg->Back()->IsWindowEnabled()) << "no history yet";
        EXPECT_TRUE(pDlg->Up()->IsWindowEnabled());
    });
    TypeName(s, "..");
    s.Do([&] {
        EXPECT_EQ("C:\\tree\\Zeta\\", Folder());
        EXPECT_TRUE(pDlg->Back()->IsWindowEnabled()) << "the parent was pushed on the history";
    });
    TypeName(s, "..\\Beta");
    s.Do([&] { EXPECT_EQ("C:\\tree\\Beta\\", Folder()); });
    TypeName(s, "c:");
    s.Do([&] { EXPECT_EQ("C:\\", Folder()) << "a drive and a colon is its root"; });
    TypeName(s, "..");
    s.Do([&] {
        EXPECT_EQ("", Folder()) << "above a root is the computer";
        EXPECT_EQ("SYSTEM (C:)", Rows()[0]);
    });
    // Back goes through the history the typed names made.
    s.Do([&] { Click(pDlg->Back()); })
        .Do([&] { EXPECT_EQ("C:\\tree\\Beta\\", Folder()); })
        .Key(VK_ESCAPE);
    host::StartScript(s);
    EXPECT_EQ(IDCANCEL, pDlg->DoModal());
}

TEST_F(FileDlgTest, FolderComboByKeyboard)
{
    Make("C:\\tree");
    host::Script s;
    s.Do([&] {
        EXPECT_EQ(3, pDlg->Combo()->GetComboBoxEx()->GetCurSel());
        pDlg->Combo()->SetFocus();
    });
    s.Key(VK_UP);   // a closed combo does not step
    s.Do([&] {
        EXPECT_EQ(3, pDlg->Combo()->GetComboBoxEx()->GetCurSel());
        EXPECT_FALSE(pDlg->Combo()->GetComboBoxEx()->GetDroppedState());
    });
    s.Key(VK_DOWN);   // Down drops the list
    s.Do([&] { EXPECT_TRUE(pDlg->Combo()->GetComboBoxEx()->GetDroppedState()); });
    // With the list dropped, Enter picks the row and closes the list; the dialog stays up, as the
    // checks after it and the final Escape need.
    s.Key(VK_UP).Key(VK_RETURN);
    s.Do([&] {
        EXPECT_FALSE(pDlg->Combo()->GetComboBoxEx()->GetDroppedState());
        EXPECT_EQ("C:\\", Folder()) << "the drive above the folder was chosen";
        EXPECT_TRUE(pDlg->Back()->IsWindowEnabled());
        EXPECT_EQ(2, pDlg->Combo()->GetComboBoxEx()->GetCurSel());
    });
    s.Key(VK_ESCAPE);
    host::StartScript(s);
    EXPECT_EQ(IDCANCEL, pDlg->DoModal());
}

TEST_F(FileDlgTest, SavingOverAFileAsksFirst)
{
    Make("C:\\tree", FALSE);
    host::Script s;
    // The question opens inside the Enter keystroke and is answered from this queue, so the answer
    // must be queued before the script reaches that key.
    host::QueueMessageBoxAnswer(IDNO);
    TypeName(s, "alpha.txt");
    s.Do([&] {
        ASSERT_EQ(1u, host::MessageBoxRecords().size());
        EXPECT_EQ("This file already exists. Replace existing file?", host::MessageBoxRecords()[0].text);
        // The low four bits of uType hold the button set; the mask drops icon and other flags.
        EXPECT_EQ((UINT)MB_YESNO, host::MessageBoxRecords()[0].uType & 0xF);
        EXPECT_EQ("alpha.txt", NameText()) << "No keeps the dialog and the typed name";
        host::QueueMessageBoxAnswer(IDYES);
    });
    // The name is still in the field after No, so Enter alone submits it again and meets the
    // queued Yes.
    s.Key(VK_RETURN);
    host::StartScript(s);
    EXPECT_EQ(IDOK, pDlg->DoModal());
    EXPECT_EQ("C:\\tree\\alpha.txt", Path());

    // A name not there yet ends the dialog at once, in the current folder.
    Make("C:\\tree", FALSE);
    host::Script s2;
    TypeName(s2, "new.txt");
    host::StartScript(s2);
    EXPECT_EQ(IDOK, pDlg->DoModal());
    EXPECT_EQ("C:\\tree\\new.txt", Path());
    // The two records are the No and the Yes from the first dialog; a question about new.txt would
    // have made a third.
    EXPECT_EQ(2u, host::MessageBoxRecords().size()) << "nothing asked for a new file";
}

TEST_F(FileDlgTest, OpeningAnUnknownNameSaysSoAndStays)
{
    Make("C:\\tree");
    host::Script s;
    host::QueueMessageBoxAnswer(IDOK);
    TypeName(s, "nothere.txt");
    s.Do([&] {
        ASSERT_EQ(1u, host::MessageBoxRecords().size());
        EXPECT_EQ("Bad File or Path", host::MessageBoxRecords()[0].text);
        EXPECT_EQ((UINT)MB_OK, host::MessageBoxRecords()[0].uType & 0xF);
        EXPECT_EQ("C:\\tree\\", Folder());
    });
    // A name found in the current folder opens at once.
    TypeName(s, "gamma.doc");
    host::StartScript(s);
    EXPECT_EQ(IDOK, pDlg->DoModal());
    // The file on disk is Gamma.DOC: the lookup ignores case, and the result joins the current
    // folder with the typed spelling.
    EXPECT_EQ("C:\\tree\\gamma.doc", Path()) << "the path as typed";
}

TEST_F(FileDlgTest, DoubleClickedFileIsTheResult)
{
    Make("C:\\tree");
    host::Script s;
    s.Do([&] {
        CListCtrl* pCtrl = pDlg->List()->GetListCtrl();
        int nRow = -1;
        for (int i = 0; i < pCtrl->GetItemCount(); i++)
            if (pCtrl->GetItemText(i, 0) == "readme.md")
                nRow = i;
        // A failed ASSERT leaves only this lambda, not the test, but it does keep a row of -1 from
        // reaching GetItemRect.
        ASSERT_GE(nRow, 0);
        CRect rc;
        pCtrl->GetItemRect(nRow, &rc, LVIR_LABEL);
        pCtrl->ClientToScreen(&rc);
        // Two clicks at one point with no clock advance between them make a double click. The
        // Click helper would not do here, since it moves the clock on by a second each time. Four
        // pixels in from the left edge keeps the point on the label.
        host::InjectClick(rc.left + 4, rc.CenterPoint().y);
        host::InjectClick(rc.left + 4, rc.CenterPoint().y);
    });
    host::StartScript(s);
    EXPECT_EQ(IDOK, pDlg->DoModal());
    EXPECT_EQ("C:\\tree\\readme.md", Path());
}

TEST_F(FileDlgTest, FilterCollections)
{
    // None given: the dialog's own, with exactly the one entry.
    Make("C:\\tree");
    host::Script s;
    s.Do([&] {
        ASSERT_EQ(1, pDlg->Types()->GetHistory()->GetCount());
        EXPECT_STREQ("All Files( *.* )", pDlg->Types()->GetHistory()->GetItemText(0));
        EXPECT_STREQ("All Files( *.* )", pDlg->Types()->GetText(0));
        EXPECT_EQ(5u, Rows().size());
    });
    s.Key(VK_ESCAPE);
    host::StartScript(s);
    EXPECT_EQ(IDCANCEL, pDlg->DoModal());
    pDlg.reset();   // deletes its own collection (the fixture's checks would not see it leak)

    // The caller's: listed as it is, followed by the list, and left to the caller.
    CCStaticCollect filters(4, 0, nullptr);
    filters.AddString("Documents (*.doc)");
    // One entry may carry several patterns: choosing it lists both alpha.txt and readme.md.
    filters.AddString("Text (*.txt) Markdown (*.md)");
    Make("C:\\tree", TRUE, &filters);
    host::Script s2;
    s2.Do([&] {
        EXPECT_EQ(2, pDlg->Types()->GetHistory()->GetCount());
        EXPECT_EQ((std::vector<std::string>{"Beta", "Zeta", "Gamma.DOC"}), Rows());
        pDlg->Types()->SetFocus();
    });
    s2.Key(VK_DOWN);   // opens the drop-down; Down and Enter there choose the second entry
    s2.Key(VK_DOWN).Key(VK_RETURN);
    s2.Do([&] { EXPECT_EQ((std::vector<std::string>{"Beta", "Zeta", "alpha.txt", "readme.md"}), Rows()); });
    s2.Key(VK_ESCAPE);
    host::StartScript(s2);
    EXPECT_EQ(IDCANCEL, pDlg->DoModal());
    // The dialog only borrows the collection, so it goes first. pDlg outlives this function's
    // locals and would otherwise still point to filters after its destruction.
    pDlg.reset();
    ASSERT_EQ(2, filters.GetCount());
    EXPECT_STREQ("Documents (*.doc)", filters.GetItemText(0));
}

TEST_F(FileDlgTest, FolderIsKeptForTheNextDialog)
{
    Make("C:\\tree\\Zeta");
    host::Script s;
    // The folder changes from Zeta to C:\tree and the dialog is then cancelled, so the profile
    // check below sees the last folder shown, not the initial one.
    s.Do([&] { pDlg->List()->GoUp(); }).Key(VK_ESCAPE);
    host::StartScript(s);
    EXPECT_EQ(IDCANCEL, pDlg->DoModal());
    EXPECT_STREQ("C:\\tree\\", m_app.GetProfileString(kSection, "CurPath", "none")) << "written however it ends";

    Make(nullptr);
    host::Script s2;
    s2.Do([&] { EXPECT_EQ("C:\\tree\\", Folder()); }).Key(VK_ESCAPE);
    host::StartScript(s2);
    EXPECT_EQ(IDCANCEL, pDlg->DoModal());

    // A kept folder that is gone, and bad initial paths, give the root of C:.
    m_app.WriteProfileString(kSection, "CurPath", "C:\\gone\\away");
    // The cast gives all the entries one type, without which the braced list does not compile. The
    // last two paths fail differently: one names an unmapped drive, the other a file.
    for (LPCSTR lpszInit : {(LPCSTR)nullptr, "", "Q:\\nowhere", "C:\\tree\\alpha.txt"}) {
        SCOPED_TRACE(lpszInit ? lpszInit : "(null)");
        if (lpszInit && *lpszInit == 0)
            m_app.WriteProfileString(kSection, "CurPath", "Q:\\");
        Make(lpszInit);
        host::Script s3;
        s3.Do([&] { EXPECT_EQ("C:\\", Folder()); }).Key(VK_ESCAPE);
        host::StartScript(s3);
        EXPECT_EQ(IDCANCEL, pDlg->DoModal());
    }
}

namespace {

// Binary mode keeps the bytes exact for the comparison. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadAll(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Expects an absolute host path: "/build/fonts" becomes "Z:\build\fonts". Without the leading
// slash there would be no backslash after the colon.
std::string WindowsPath(std::string str)
{
    for (char& ch : str)
        if (ch == '/')
            ch = '\\';
    return "Z:" + str;
}

} // namespace

namespace {

// The skin of the three small buttons: columns back, up and new folder, rows normal, focus and
// pressed, cells of 19 x 19 with a bevelled face and a picture on it.
const int kCell = 19;

// In these pictures '.' leaves the button face showing, 'y' is the yellow fill and any other
// character is ink. All rows of a picture must be equally long, because WriteSkin takes the width
// from the first.
const char* const kBackPicture[] = {
    "...#.......",
    "..##.......",
    ".##########",
    "###########",
    ".##########",
    "..##.......",
    "...#.......",
};
const char* const kUpPicture[] = {
    "....#....",
    "...###...",
    "..#####..",
    ".#######.",
    "#########",
    "...###...",
    "...###...",
    "...###...",
};
const char* const kNewFolderPicture[] = {
    "..........#.",
    ".####....###",
    "#yyyy#....#.",
    "#yyyyy####..",
    "#yyyyyyyyy#.",
    "#yyyyyyyyy#.",
    "#yyyyyyyyy#.",
    "###########.",
};

// A 24-bit BMP of the nine cells, written through the file system as the dialog will read it.
void WriteSkin(const char* pszPath)
{
    const int cx = 3 * kCell, cy = 3 * kCell;
    std::vector<COLORREF> px(cx * cy);
    struct Picture { const char* const* rows; int nRows; };
    // The row counts are written by hand and must follow the arrays above: a count too large reads
    // past the end of the array.
    const Picture pictures[] = {{kBackPicture, 7}, {kUpPicture, 8}, {kNewFolderPicture, 8}};
    for (int c = 0; c < 3; c++)
        for (int r = 0; r < 3; r++) {
            const COLORREF clrFace = r == 0 ? RGB(212, 208, 200) : r == 1 ? RGB(226, 234, 246) : RGB(192, 188, 180);
            const COLORREF clrLight = r == 2 ? RGB(128, 128, 128) : RGB(255, 255, 255);
            // The pressed row swaps the light and dark edges, so the button looks sunk, and nShift
            // moves its picture one pixel right and down to match.
            const COLORREF clrDark = r == 2 ? RGB(255, 255, 255) : RGB(128, 128, 128);
            const COLORREF clrInk = r == 1 ? RGB(30, 80, 170) : RGB(40, 40, 40);
            const int nShift = r == 2 ? 1 : 0;
            for (int y = 0; y < kCell; y++)
                for (int x = 0; x < kCell; x++) {
                    COLORREF clr = clrFace;
                    if (x == kCell - 1 || y == kCell - 1)
                        clr = clrDark;
                    else if (x == 0 || y == 0)
                        clr = clrLight;
                    if (r == 1 && (x == 1 || y == 1 || x == kCell - 2 || y == kCell - 2))
                        clr = RGB(49, 106, 197);   // the focus ring
                    // px is stored top row first, 57 pixels to a row. The first pixel of the new
                    // folder button's focus cell (c = 2, r = 1) is at 19 * 57 + 38 = 1121.
                    px[(r * kCell + y) * cx + c * kCell + x] = clr;
                }
            const Picture& p = pictures[c];
            int nWidth = (int)strlen(p.rows[0]);
            // Centres the picture in the cell: the back arrow, 11 wide and 7 high, starts at (4,
            // 6), or at (5, 7) when pressed.
            int x0 = (kCell - nWidth) / 2 + nShift, y0 = (kCell - p.nRows) / 2 + nShift;
            for (int y = 0; y < p.nRows; y++)
                for (int x = 0; x < nWidth; x++) {
                    char ch = p.rows[y][x];
                    if (ch != '.')
                        px[(r * kCell + y0 + y) * cx + c * kCell + x0 + x] = ch == 'y' ? RGB(236, 196, 72) : clrInk;
                }
        }
    // BMP rows are padded to a multiple of four bytes: 57 * 3 = 171 becomes 172, and the whole
    // file 54 + 172 * 57 = 9858 bytes.
    const int nRow = (cx * 3 + 3) & ~3;
    // The 54 bytes are the 14-byte file header and the 40-byte info header. Fields not set below
    // stay zero, which for the compression field means plain RGB.
    std::string bmp(54, '\0');
    auto Put32 = [&](size_t at, DWORD v) { memcpy(&bmp[at], &v, 4); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    Put32(2, DWORD(54 + nRow * cy));
    Put32(10, 54);
    Put32(14, 40);
    Put32(18, cx);
    Put32(22, cy);
    bmp[26] = 1;
    bmp[28] = 24;
    // A positive height in the header means the bottom row comes first, so the top-down px is
    // written backwards.
    for (int y = cy - 1; y >= 0; y--) {
        std::string row(nRow, '\0');
        for (int x = 0; x < cx; x++) {
            COLORREF clr = px[y * cx + x];
            // A 24-bit BMP stores each pixel as blue, green, red.
            row[x * 3] = (char)GetBValue(clr);
            row[x * 3 + 1] = (char)GetGValue(clr);
            row[x * 3 + 2] = (char)GetRValue(clr);
        }
        bmp += row;
    }
    HANDLE h = CreateFileA(pszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD dw = 0;
    WriteFile(h, bmp.data(), (DWORD)bmp.size(), &dw, nullptr);
    CloseHandle(h);
}

} // namespace

// The dialog over the small tree, in English and in a right-to-left language, against the
// pictures kept in golden/. To make them again on purpose, run the test with
// ZELK_UPDATE_GOLDEN=1: it writes the pictures it takes there (look at them before committing).
TEST_F(FileDlgTest, PicturesInBothDirections)
{
    host::SetScreenSize(427, 270);   // the dialog's own size: it fills the screen
    std::string strFonts = WindowsPath(std::string(ZELK_BUILD_DIR) + "/fonts");
    CCFontManager* pOldManager = g_pFontManager;
    CCFontManager fonts(strFonts.c_str(), strFonts.c_str());
    // The global points to a local object from here on, so it has to be restored before this
    // function returns. The ASSERTs below sit in a lambda and leave only that, so the restore at
    // the end is still reached.
    g_pFontManager = &fonts;
    WriteSkin("C:\\fdskin.bmp");
    struct Case { int nLanguage; const char* pszFile; };
    const Case cases[] = {{2, "filedlg-en.png"}, {0, "filedlg-rtl.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszFile);
        std::string strGolden = std::string(ZELK_TEST_DIR) + "/golden/" + c.pszFile;
        std::string strTaken = std::string(ZELK_BUILD_DIR) + "/" + c.pszFile;
        pDlg.reset(new TestFileDlg(nullptr, kTemplate, "C:\\tree", nullptr, TRUE, c.nLanguage, "C:\\fdskin.bmp",
                                   kCell, kCell, "Open", kSection));
        host::Script s;
        s.Do([&] {
            host::Pixels pixels;
            // The picture has to be taken in a script step, because the dialog is on the screen
            // only while DoModal runs.
            ASSERT_TRUE(host::ReadScreen(&pixels));
            ASSERT_TRUE(host::WritePng(strTaken.c_str(), pixels));
        });
        s.Key(VK_ESCAPE);
        host::StartScript(s);
        EXPECT_EQ(IDCANCEL, pDlg->DoModal());
        // Deletes the dialog while the font manager it was made under is still alive.
        pDlg.reset();
        if (getenv("ZELK_UPDATE_GOLDEN")) {
            // Stores the new picture as the expected one and skips the comparison, so an update
            // run cannot fail on a difference.
            std::ofstream(strGolden, std::ios::binary) << ReadAll(strTaken);
            continue;
        }
        // The encoded files are compared, not the pixels, so WritePng must give the same bytes for
        // the same picture. EXPECT_TRUE keeps a mismatch from printing the binary contents of
        // both.
        EXPECT_TRUE(ReadAll(strGolden) == ReadAll(strTaken))
            << "the picture differs from " << strGolden << "; the one taken is " << strTaken;
    }
    g_pFontManager = pOldManager;
    // The screen size is shared by the tests in this process, so the small one must not outlast
    // this test.
    host::SetScreenSize(1024, 768);
}
