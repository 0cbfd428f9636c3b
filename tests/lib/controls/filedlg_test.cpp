// The file dialog, run modally by scripts on the virtual clock: what typed names do, the
// questions it asks, the filters, the folder kept in the profile, and its picture.
#include "shelltest.h"
#include "ccfdcomb.h"
#include "ccfdlist.h"
#include "ccfiledl.h"
#include "ccfntman.h"
#include "ccstcclc.h"

#include <fstream>
#include <iterator>

namespace {

const UINT kTemplate = 100;
const char kSection[] = "FileDlgTest";

// Opens the dialog's parts to the checks that run while it is up.
class TestFileDlg : public CCFileDlg {
public:
    using CCFileDlg::CCFileDlg;
    CCFDList* List() { return pList; }
    CEdit* Name() { return pNameEdit; }
    CComboBox* Types() { return pTypeEdit; }
    CWnd* Back() { return pBackBtn; }
    CWnd* Up() { return pUpBtn; }
    CCFDCombo* Combo() { return pCombo; }
};

class FileDlgTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        MakeDirs({"C:\\tree", "C:\\tree\\Zeta", "C:\\tree\\Beta", "C:\\tree\\Zeta\\Inner"});
        MakeFiles({"C:\\tree\\alpha.txt", "C:\\tree\\Gamma.DOC", "C:\\tree\\readme.md"});
        host::ClearMessageBoxRecords();
    }

    void TearDown() override
    {
        pDlg.reset();
        ShellFixture::TearDown();
    }

    TestFileDlg* Make(LPCSTR lpszInit, BOOL bOpen = TRUE, CCStaticCollect* pFilters = nullptr, int nLanguage = 2)
    {
        pDlg.reset(new TestFileDlg(nullptr, kTemplate, lpszInit, pFilters, bOpen, nLanguage, nullptr, 20, 20,
                                   bOpen ? "Open" : "Save As", kSection));
        return pDlg.get();
    }
    std::string Folder()
    {
        char ach[MAX_PATH];
        pDlg->GetFolder(ach);
        return ach;
    }
    std::string NameText()
    {
        CString str;
        pDlg->Name()->GetWindowText(str);
        return (const char*)str;
    }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        CListCtrl* pCtrl = pDlg->List()->GetListCtrl();
        for (int i = 0; i < pCtrl->GetItemCount(); i++)
            rows.push_back((const char*)pCtrl->GetItemText(i, 0));
        return rows;
    }
    std::string Path()
    {
        char ach[900];
        pDlg->GetPath(ach);
        return ach;
    }
    // Types into the name field as a person would: the field's text is replaced first.
    static void TypeName(host::Script& s, const char* pszText)
    {
        s.KeyDown(VK_CONTROL).Key('A').KeyUp(VK_CONTROL).Type(pszText).Key(VK_RETURN);
    }

    CWinApp m_app{"ZelkFileDlgTest"};
    std::unique_ptr<TestFileDlg> pDlg;
};

} // namespace

TEST_F(FileDlgTest, TypedPatternSetsTheFilterAndKeepsTheDialog)
{
    Make("C:\\tree");
    host::Script s;
    TypeName(s, "*.TXT");
    s.Do([&] {
        EXPECT_EQ((std::vector<std::string>{"Beta", "Zeta", "alpha.txt"}), Rows());
        EXPECT_EQ("*.TXT", NameText()) << "the pattern stays in the field";
        EXPECT_EQ(pDlg->Name()->m_hWnd, ::GetFocus());
    });
    TypeName(s, "C:\\tree\\Zeta\\*.*");
    s.Do([&] {
        EXPECT_EQ("C:\\tree\\Zeta\\", Folder()) << "a folder and a pattern: both";
        EXPECT_EQ((std::vector<std::string>{"Inner"}), Rows());
        EXPECT_EQ("*.*", NameText());
    });
    s.Key(VK_ESCAPE);
    host::StartScript(s);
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
    s.Do([&] { pDlg->Back()->SendMessage(BM_CLICK); })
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
    host::QueueMessageBoxAnswer(IDNO);
    TypeName(s, "alpha.txt");
    s.Do([&] {
        ASSERT_EQ(1u, host::MessageBoxRecords().size());
        EXPECT_EQ("This file already exists. Replace existing file?", host::MessageBoxRecords()[0].text);
        EXPECT_EQ((UINT)MB_YESNO, host::MessageBoxRecords()[0].uType & 0xF);
        EXPECT_EQ("alpha.txt", NameText()) << "No keeps the dialog and the typed name";
        host::QueueMessageBoxAnswer(IDYES);
    });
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
        ASSERT_GE(nRow, 0);
        CRect rc;
        pCtrl->GetItemRect(nRow, &rc, LVIR_LABEL);
        pCtrl->ClientToScreen(&rc);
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
        ASSERT_EQ(1, pDlg->Types()->GetCount());
        CString str;
        pDlg->Types()->GetLBText(0, str);
        EXPECT_STREQ("All Files( *.* )", str);
        EXPECT_EQ(5u, Rows().size());
    });
    s.Key(VK_ESCAPE);
    host::StartScript(s);
    EXPECT_EQ(IDCANCEL, pDlg->DoModal());
    pDlg.reset();   // deletes its own collection (the fixture's checks would not see it leak)

    // The caller's: listed as it is, followed by the list, and left to the caller.
    CCStaticCollect filters(4, 0, nullptr);
    filters.AddString("Documents (*.doc)");
    filters.AddString("Text (*.txt) Markdown (*.md)");
    Make("C:\\tree", TRUE, &filters);
    host::Script s2;
    s2.Do([&] {
        EXPECT_EQ(2, pDlg->Types()->GetCount());
        EXPECT_EQ((std::vector<std::string>{"Beta", "Zeta", "Gamma.DOC"}), Rows());
        pDlg->Types()->SetFocus();
    });
    s2.Key(VK_DOWN);   // a closed drop-down list chooses the next entry at once
    s2.Do([&] { EXPECT_EQ((std::vector<std::string>{"Beta", "Zeta", "alpha.txt", "readme.md"}), Rows()); });
    s2.Key(VK_ESCAPE);
    host::StartScript(s2);
    EXPECT_EQ(IDCANCEL, pDlg->DoModal());
    pDlg.reset();
    ASSERT_EQ(2, filters.GetCount());
    EXPECT_STREQ("Documents (*.doc)", filters.GetItemText(0));
}

TEST_F(FileDlgTest, FolderIsKeptForTheNextDialog)
{
    Make("C:\\tree\\Zeta");
    host::Script s;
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

std::string ReadAll(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string WindowsPath(std::string str)
{
    for (char& ch : str)
        if (ch == '/')
            ch = '\\';
    return "Z:" + str;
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
    g_pFontManager = &fonts;
    struct Case { int nLanguage; const char* pszFile; };
    const Case cases[] = {{2, "filedlg-en.png"}, {0, "filedlg-rtl.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszFile);
        std::string strGolden = std::string(ZELK_TEST_DIR) + "/golden/" + c.pszFile;
        std::string strTaken = std::string(ZELK_BUILD_DIR) + "/" + c.pszFile;
        Make("C:\\tree", TRUE, nullptr, c.nLanguage);
        host::Script s;
        s.Do([&] {
            host::Pixels pixels;
            ASSERT_TRUE(host::ReadScreen(&pixels));
            ASSERT_TRUE(host::WritePng(strTaken.c_str(), pixels));
        });
        s.Key(VK_ESCAPE);
        host::StartScript(s);
        EXPECT_EQ(IDCANCEL, pDlg->DoModal());
        pDlg.reset();
        if (getenv("ZELK_UPDATE_GOLDEN")) {
            std::ofstream(strGolden, std::ios::binary) << ReadAll(strTaken);
            continue;
        }
        EXPECT_TRUE(ReadAll(strGolden) == ReadAll(strTaken))
            << "the picture differs from " << strGolden << "; the one taken is " << strTaken;
    }
    g_pFontManager = pOldManager;
    host::SetScreenSize(1024, 768);
}
