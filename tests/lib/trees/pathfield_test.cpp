// The path field and its drop-down over an outline: typed paths list the matching children,
// keys that never reach the engine as characters, choices that complete the path, Enter and
// the tree's current record, the popup's clicks, closing rules and geometry, and the history
// that the drop-down leaves alone.
#include "charttest.h"
#include "ccautcmp.h"
#include "ccedtree.h"
#include "ccimgprt.h"
#include "ccimgscr.h"
#include "ccmemclc.h"
#include "ccscrbar.h"
#include "cclstbox.h"
#include "ccsedit.h"
#include "ccsprclc.h"
#include "cctabbtn.h"
#include "cctabetr.h"
#include "cctabtre.h"
#include "cctrkind.h"
#include "zelk_tables.h"

#include <algorithm>
#include <memory>

namespace {

// 1 Animals                    7 Cats          10 Plants
//   2 Birds                      8 Cheetah       11 Trees
//     3 Crow 4 Cuckoo            9 Lion             12 Cedar 13 Oak
//     5 Eagle 6 Cormorant
std::vector<ListNode> PathForest()
{
    return {
        {"Animals", {{"Birds", {{"Crow"}, {"Cuckoo"}, {"Eagle"}, {"Cormorant"}}},
                     {"Cats", {{"Cheetah"}, {"Lion"}}}}},
        {"Plants", {{"Trees", {{"Cedar"}, {"Oak"}}}}},
    };
}

// The same labels kept in display order, as the right-to-left languages keep them.
std::vector<ListNode> Reversed(std::vector<ListNode> nodes)
{
    for (ListNode& n : nodes) {
        std::reverse(n.strLabel.begin(), n.strLabel.end());
        n.children = Reversed(n.children);
    }
    return nodes;
}

std::string Rev(std::string s)
{
    std::reverse(s.begin(), s.end());
    return s;
}

// A font of the generated set whose rows are 16 pixels high, or -1.
short SixteenPixelFont()
{
    for (short n = 0; n <= 81; n++) {
        CCFontInfo fi;
        memset(&fi, 0, sizeof(fi));
        if (g_pFontManager->GetFont(n, &fi, false, 2) && fi.nHeight == 16)
            return n;
    }
    return -1;
}

const char kTreeSection[] = "PathTree";
const char kFieldSection[] = "Path";

class PathField : public testing::Test {
protected:
    PathField() : src(PathForest())
    {
        host::UseVirtualClock();
        TestFonts();
        CCRegisterTreeKinds();
        app.WriteProfileString(kTreeSection, NULL, NULL);
        app.WriteProfileString("HistPath", NULL, NULL);
        events.strName = "field";
    }
    ~PathField() override
    {
        if (field)
            field->Hide();
        if (tree)
            tree->Hide();
    }

    // An outline below a path field linked to it; English takes standard text from the Latin
    // keyboard, the right-to-left languages the font encoding from their own.
    CCEditTree& Make(int nLang, BOOL bCloseOnPress = FALSE, short nFont = -1)
    {
        if (nFont < 0)
            nFont = FontFor(nLang);
        tree.reset(new CCTabTree(&bank, kTreeSection, CCRect(0, 40, 299, 299), &src, NULL, &hBar, &vBar,
                                 nFont, nLang, 7));
        field.reset(new CCTabEditTree(&bank, tree.get(), kFieldSection, CCRect(0, 0, 299, 19), nFont, 200,
                                      nLang == 2 ? 0 : 1, nLang == 2 ? 0 : 1, 1, 1, 8, nLang));
        field->SetCloseOnPress(bCloseOnPress);
        field->AddInformWnd(&events, 0xFFFF);
        hBar.Show(&parent);
        vBar.Show(&parent);
        tree->Show(&parent);
        field->Show(&parent);
        Field().SetFocus();
        Pump();
        events.msgs.clear();
        events.wparams.clear();
        return Field();
    }
    CCEditTree& Field() { return *dynamic_cast<CCEditTree*>(field->GetWnd()); }
    CCTree& Tree() { return *dynamic_cast<CCTree*>(tree->GetWnd()); }
    HWND Engine() { return Field().GetEngine()->m_hWnd; }

    // Keys as the keyboard gives them, to the focus, through the message loop's translation
    // and pre-filters.
    void Press(UINT vk)
    {
        host::InjectKey(vk);
        Pump();
    }
    void Type(const char* psz)
    {
        for (; *psz; psz++) {
            SHORT nScan = VkKeyScanA(*psz);
            if (nScan & 0x100)
                host::InjectKeyDown(VK_SHIFT);
            host::InjectKey(nScan & 0xFF);
            if (nScan & 0x100)
                host::InjectKeyUp(VK_SHIFT);
            Pump();
        }
    }
    std::string Text() { return Field().GetOwnText(); }
    std::string Candidates()
    {
        std::string s;
        CCSuperCollect* p = Field().GetCandidates();
        for (int i = 0; i < p->GetCount(); i++)
            s += (i ? "," : "") + std::string(p->GetItemRaw(i, 1000));
        return s;
    }
    bool Shown()
    {
        return Field().IsDropDownShown() && Field().GetPopup()->IsWindowVisible();
    }
    std::string Events()
    {
        std::string s;
        for (size_t i = 0; i < events.msgs.size(); i++)
            if (events.msgs[i] == CCM_ITEMEVENT)
                s += (s.empty() ? "" : " ") + std::to_string(events.wparams[i]);
        events.msgs.clear();
        events.wparams.clear();
        return s;
    }
    // The screen point in the middle of row i of the drop-down's list.
    CPoint ListRow(int i)
    {
        CCAutoComplete* pPopup = Field().GetPopup();
        CRect rc;
        pPopup->GetWindowRect(&rc);
        const CCRect& rcList = pPopup->GetListRect();
        int h = pPopup->GetList()->GetItemHeight();
        return CPoint(rc.left + rcList.left + 20, rc.top + rcList.top + i * h + h / 2);
    }

    host::TemporaryRoot root;
    CWinApp app{"ZelkPathTest"};
    CCItemBank bank;
    HostWindow parent{500, 400};
    RecordingWnd events;
    ListSource src;
    CCTabScrollBar hBar{&bank, "PathH", CCRect(0, 300, 299, 316), TRUE, 0, 100, 10, 5, NULL};
    CCTabScrollBar vBar{&bank, "PathV", CCRect(300, 40, 316, 299), FALSE, 0, 100, 10, 6, NULL};
    std::unique_ptr<CCTabTree> tree;
    std::unique_ptr<CCTabEditTree> field;
};

} // namespace

// Each typed change lists the children at the typed component's level that start with it;
// a component that names no label closes the list.
TEST_F(PathField, TypingAPathListsTheMatchingChildren)
{
    Make(2);
    struct Step { const char* pszType; const char* pszText; const char* pszList; bool bShown; };
    const Step steps[] = {
        {"Animals\\Birds\\C", "Animals\\Birds\\C", "Crow,Cuckoo,Cormorant", true},
        {"u", "Animals\\Birds\\Cu", "Cuckoo", true},
        {"\b\b", "Animals\\Birds\\", "Crow,Cuckoo,Eagle,Cormorant", true},
        {"x", "Animals\\Birds\\x", "", false},
        {"\b\b\b\b\b\b\bFish\\c", "Animals\\Fish\\c", "", false},
        {"\b\b\b\b\b\bCats\\", "Animals\\Cats\\", "Cheetah,Lion", true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.pszText);
        for (const char* p = s.pszType; *p; p++) {
            if (*p == '\b')
                Press(VK_BACK);
            else
                Type(std::string(1, *p).c_str());
        }
        EXPECT_EQ(s.pszText, Text());
        EXPECT_EQ(s.pszList, Candidates());
        EXPECT_EQ(s.bShown, Shown());
    }
}

// A typed slash is a backslash; the letter P of Latin text is no separator.
TEST_F(PathField, SlashArrivesAsBackslash)
{
    Make(2);
    Type("Plants/T");
    EXPECT_EQ("Plants\\T", Text());
    EXPECT_EQ("Trees", Candidates());
    EXPECT_EQ(1, Field().GetMatchedCount());
    EXPECT_EQ(10, Field().GetMatchedRecord());
}

// Tab, Enter, Esc, Backspace and line feed never reach the engine as characters.
TEST_F(PathField, ControlCharactersNeverReachTheEngine)
{
    Make(2);
    Type("Pla");
    for (UINT ch : {9u, 13u, 27u, 8u, 10u}) {
        SCOPED_TRACE(ch);
        ::PostMessageA(Engine(), WM_CHAR, ch, 1);
        Pump();
        EXPECT_EQ("Pla", Text());
    }
}

// The first choice after a typed change is the list taking the focus; the click's release
// chooses the row under it and completes the path.
TEST_F(PathField, ClickOnARowCompletesThePath)
{
    Make(2);
    Type("Animals\\Birds\\C");
    ASSERT_TRUE(Shown());
    CPoint pt = ListRow(1);
    host::InjectClick(pt.x, pt.y);
    Pump();
    EXPECT_EQ("Animals\\Birds\\Cuckoo", Text());
    EXPECT_FALSE(Shown());
    // Typing goes on in the field.
    EXPECT_EQ(Field().GetEngine(), CWnd::GetFocus());
}

// Enter with the list open selects the path's node in the tree and hands it the focus; with
// the list closed it selects nothing. Down is told in both cases; Esc closes the list.
TEST_F(PathField, EnterSelectsThePathInTheTree)
{
    src = ListSource(Reversed(PathForest()));
    CCEditTree& f = Make(0);
    f.SetText(Rev("Animals\\Birds\\Cu").c_str());
    Pump();
    Events();
    Press(VK_RETURN);
    EXPECT_EQ(std::string::npos, Events().find("64"));   // closed: no event 64
    EXPECT_EQ(1, Tree().GetCurRecord());
    f.UpdateDropDown();
    Pump();
    ASSERT_TRUE(Shown());
    EXPECT_EQ("Cuckoo", Candidates());
    Press(VK_DOWN);
    EXPECT_EQ("2", Events());
    Press(VK_ESCAPE);
    EXPECT_FALSE(Shown());
    EXPECT_EQ("128", Events());
    f.SetText(Rev("Animals\\Birds\\Cuckoo").c_str());
    f.UpdateDropDown();
    Pump();
    ASSERT_TRUE(Shown());
    Events();
    Press(VK_RETURN);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(4, Tree().GetCurRecord());
    EXPECT_EQ(&Tree(), CWnd::GetFocus());
    std::string strEvents = Events();
    EXPECT_NE(std::string::npos, strEvents.find("64"));
}

// The tree's current record writes its path into the field; a choice completes the resolved
// part turned round, as the engine keeps right-to-left text.
TEST_F(PathField, TreeAndChoiceInRightToLeftText)
{
    src = ListSource(Reversed(PathForest()));
    CCEditTree& f = Make(0);
    tree->SetCurRecord(9);
    Pump();
    EXPECT_EQ("Animals\\Cats\\Lion", Text());
    f.SetText(Rev("Animals\\Birds\\C").c_str());
    f.UpdateDropDown();
    Pump();
    EXPECT_EQ("Crow,Cuckoo,Cormorant", Candidates());
    // The first choice event is skipped; the next takes the list's current row.
    f.GetPopup()->GetList()->SelectItem(2, 0, 0);
    f.SendMessage(CCM_AUTOCOMPLETE, 8, 0);
    EXPECT_EQ("Animals\\Birds\\C", Text());
    f.SendMessage(CCM_AUTOCOMPLETE, 8, 0);
    EXPECT_EQ("Animals\\Birds\\Cormorant", Text());
    // Home and End change places for the right-to-left keyboards only.
    for (int nKeyboard : {0, 1, 2, 3}) {
        f.SetKeyboardLanguage(nKeyboard);
        MSG msg = {Engine(), WM_KEYDOWN, VK_HOME, 1, 0, {0, 0}};
        f.PreTranslateMessage(&msg);
        EXPECT_EQ(nKeyboard == 1 || nKeyboard == 2 ? (WPARAM)VK_END : (WPARAM)VK_HOME, msg.wParam);
    }
}

// The tree's current record writes the path a reader expects into the field, the top level
// first (in Persian, Persian names through the converter, read from the right); Enter on that
// path finds the record again, through closed branches.
TEST_F(PathField, TreePathAndEnterRoundTripInEnglishAndPersian)
{
    struct Case {
        int nLang;
        std::vector<ListNode> forest;
        std::string strPathOf3;   // as GetOwnText gives it: reading order
    };
    auto Reading = [](const char* pszUtf8) { return Rev(Glyphs(pszUtf8)); };
    const Case kCases[] = {
        {2, FamilyForest(), "Ardeshir\\Bahram\\Cyrus"},
        {0, PersianForest(),
         Reading("اردشیر") + "\\" + Reading("بهرام") + "\\" + Reading("کوروش")},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.nLang);
        src = ListSource(c.forest);
        CCEditTree& f = Make(c.nLang);
        tree->SetCurRecord(3);
        Pump();
        EXPECT_EQ(c.strPathOf3, Text());
        for (int nRecord = 1; nRecord <= 12; nRecord++) {
            SCOPED_TRACE(nRecord);
            tree->CollapseAll();
            tree->SetCurRecord(nRecord);
            Pump();
            std::string strEngine = f.GetEngine()->GetText(FALSE);
            tree->CollapseAll();
            tree->SetCurRecord(12);
            f.SetText(strEngine.c_str());
            f.UpdateDropDown();
            Pump();
            ASSERT_TRUE(Shown());
            Press(VK_RETURN);
            EXPECT_EQ(nRecord, Tree().GetCurRecord());
            f.SetFocus();
            Pump();
        }
        field->Hide();
        tree->Hide();
    }
}

// The letter the separator key types in the right-to-left keyboards, as the engine keeps it.
std::string TypedSeparator()
{
    char achKey[2] = {(char)TreeTables::abyKeyTable['\\' - 32], 0}, achGlyph[8] = "";
    g_Convert.Convert(achKey, achGlyph, 52, 1, 0, 0, sizeof(achGlyph));
    return achGlyph;
}

// In the right-to-left keyboards the letter of the separator key, in any of its forms, splits
// a component; in Latin text P is a letter.
TEST_F(PathField, SeparatorKeyLetterSplitsOnlyRightToLeftPaths)
{
    src = ListSource(Reversed(PathForest()));
    CCEditTree& f = Make(0);
    ASSERT_EQ(1u, TypedSeparator().size());
    int nFirst = 0;
    EXPECT_TRUE(f.FindPathRecord(("Animals" + TypedSeparator() + "Bi").c_str(), &nFirst));
    EXPECT_EQ(1, f.GetMatchedCount());
    EXPECT_EQ(2, nFirst);
    EXPECT_STREQ("Bi", f.GetPartialComponent());
    EXPECT_TRUE(f.FindPathRecord("AnimalsPBi", &nFirst));
    EXPECT_EQ(0, f.GetMatchedCount());
    f.SetKeyboardLanguage(0);
    EXPECT_TRUE(f.FindPathRecord(("Animals" + TypedSeparator() + "Bi").c_str(), &nFirst));
    EXPECT_EQ(0, f.GetMatchedCount());
}

// With the list open, Tab walks its rows and keeps the focus in the field; Tab in the list
// itself closes it and goes no further. The mouse over the field shows the I-beam.
TEST_F(PathField, TabWalksTheListAndClosesItFromWithin)
{
    Make(2);
    Type("Animals\\Birds\\");
    ASSERT_TRUE(Shown());
    CCListBox* pList = Field().GetPopup()->GetList();
    EXPECT_EQ(0, pList->GetCurIndex());
    Press(VK_TAB);
    EXPECT_EQ(1, pList->GetCurIndex());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Field().GetEngine(), CWnd::GetFocus());
    CPoint ptField = OnScreen(&Field(), 10, 10);
    host::InjectMouseMove(ptField.x, ptField.y);
    Pump();
    EXPECT_EQ(::LoadCursor(NULL, IDC_IBEAM), ::GetCursor());
    CPoint ptList = ListRow(0);
    host::InjectMouseMove(ptList.x, ptList.y);
    Pump();
    EXPECT_EQ(::LoadCursor(NULL, IDC_ARROW), ::GetCursor());
    EXPECT_EQ(0, pList->GetCurIndex());   // the list follows the mouse
    ::PostMessageA(pList->m_hWnd, WM_KEYDOWN, VK_TAB, 1);
    Pump();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(0, pList->GetCurIndex());
}

// A press outside the list and the bar closes the list only when the field says so; the
// release closes it always. Activating or leaving the application closes it too.
TEST_F(PathField, PopupClosingRules)
{
    Make(2);
    for (BOOL bCloseOnPress : {FALSE, TRUE}) {
        SCOPED_TRACE(bCloseOnPress);
        field->Hide();
        field->SetCloseOnPress(bCloseOnPress);
        ASSERT_TRUE(field->Show(&parent));
        Field().SetFocus();
        Type("Animals\\");
        ASSERT_TRUE(Shown());
        CPoint pt = OnScreen(&parent, 450, 350);
        host::InjectMouseDown(pt.x, pt.y);
        Pump();
        EXPECT_EQ(!bCloseOnPress, Shown());
        host::InjectMouseUp(pt.x, pt.y);
        Pump();
        EXPECT_FALSE(Shown());
        Field().SetText("");
    }
    Type("Animals\\");
    ASSERT_TRUE(Shown());
    Field().GetPopup()->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_FALSE(Shown());
    // Closing twice is harmless.
    Field().CloseDropDown();
    EXPECT_FALSE(Shown());
}

// The default drop-down below the field: whole rows of the font, a one-pixel frame, the bar
// one pixel right of the list.
TEST_F(PathField, DropDownGeometry)
{
    short nFont = SixteenPixelFont();
    ASSERT_GE(nFont, 0) << "no 16-pixel font in the generated set";
    CCEditTree& f = Make(2, FALSE, nFont);
    CRect rcField;
    f.GetWindowRect(&rcField);
    int W = rcField.Width();
    EXPECT_EQ(CCRect(1, 1, W - 19, 129), f.GetDropListRect());
    EXPECT_EQ(CCRect(W - 18, 1, W - 1, 129), f.GetDropScrollRect());
    EXPECT_EQ(CCRect(rcField.left, rcField.bottom, rcField.right, rcField.bottom + 130), f.GetDropWindowRect());
    CRect rcPopup;
    f.GetPopup()->GetWindowRect(&rcPopup);
    EXPECT_EQ(CRect(rcField.left, rcField.bottom, rcField.right, rcField.bottom + 130), rcPopup);
    field->Hide();
    // A set rectangle moves with the field's bottom-left corner unless it is absolute, and
    // stays on the screen.
    field->SetDropDownRect(10, 5, 110, 105, FALSE);
    ASSERT_TRUE(field->Show(&parent));
    CCEditTree& g = Field();
    g.GetWindowRect(&rcField);
    EXPECT_EQ(CCRect(rcField.left + 10, rcField.bottom + 5, rcField.left + 110, rcField.bottom + 105),
              g.GetDropWindowRect());
    field->Hide();
    int cy = GetSystemMetrics(SM_CYSCREEN);
    field->SetDropDownRect(0, cy - 50, 100, cy + 50, TRUE);
    ASSERT_TRUE(field->Show(&parent));
    EXPECT_EQ(CCRect(0, cy - 101, 100, cy - 1), Field().GetDropWindowRect());
}

// Lists made by typing never touch the history kept in the profile.
TEST_F(PathField, DropDownLeavesTheHistoryAlone)
{
    Make(2);
    Type("Plants\\Trees");
    Field().AddToHistory();
    CCSuperCollect* pHistory = Field().GetHistory();
    ASSERT_EQ(1, pHistory->GetCount());
    Press(VK_BACK);
    for (int i = 0; i < 11; i++)
        Press(VK_BACK);
    Type("Animals\\B");
    EXPECT_EQ("Birds", Candidates());
    ASSERT_EQ(1, pHistory->GetCount());
    EXPECT_STREQ("Plants\\Trees", pHistory->GetItemRaw(0, 1000));
    field->Hide();
    field.reset();
    // Kept in the profile for the next run.
    CCTabEditTree again(&bank, NULL, kFieldSection, CCRect(0, 0, 99, 19), FontFor(2), 200, 0, 0, 1, 1, 9, 2);
    ASSERT_EQ(1, again.GetHistory()->GetCount());
    EXPECT_STREQ("Plants\\Trees", again.GetHistory()->GetItemRaw(0, 1000));
}

// History entries go into the field by index; an index with bit 15 set or past the end
// changes nothing. Numbers only in the numeric keyboard, 0 as an empty field.
TEST_F(PathField, HistoryEntriesAndNumbers)
{
    CCEditTree& f = Make(2);
    Type("Plants");
    f.AddToHistory();
    Press(VK_BACK);
    f.SelectHistoryItem(0x8000);
    f.SelectHistoryItem(1);
    EXPECT_EQ("Plant", Text());
    f.SelectHistoryItem(0);
    EXPECT_EQ("Plants", Text());
    EXPECT_EQ(0, f.GetHistoryIndex());
    f.SetNumber(42);
    EXPECT_EQ("Plants", Text());
    f.SetKeyboardLanguage(3);
    f.SetNumber(42);
    EXPECT_EQ("42", std::string(f.GetEngine()->GetText(FALSE)));
    f.SetNumber(0);
    EXPECT_EQ("", std::string(f.GetEngine()->GetText(FALSE)));
}

// Detach hands the text and the history index back to the item; attach sets them again.
TEST_F(PathField, DetachKeepsTheTextInTheItem)
{
    Make(2);
    Type("Animals\\Ca");
    field->Hide();
    EXPECT_EQ("Animals\\Ca", std::string(field->GetText(0)));
    ASSERT_TRUE(field->Show(&parent));
    EXPECT_EQ("Animals\\Ca", Text());
    EXPECT_FALSE(Shown());
}

namespace {

// A part of the screen, as ReadClient gives a window's client area.
host::Pixels ScreenPart(const CRect& rc)
{
    host::Pixels screen, part;
    host::ReadScreen(&screen);
    part.cx = rc.Width();
    part.cy = rc.Height();
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++) {
            COLORREF cr = screen.At(x, y);
            part.aPixels.push_back((uint32_t(GetRValue(cr)) << 16) | (uint32_t(GetGValue(cr)) << 8)
                                   | GetBValue(cr));
        }
    return part;
}

} // namespace

// The field with its drop-down open, as the user sees them, in both directions.
TEST_F(PathField, FieldWithItsDropDownLeftToRight)
{
    Make(2);
    Type("Animals\\Birds\\C");
    ASSERT_TRUE(Shown());
    Pump();
    CRect rcField, rcPopup;
    Field().GetWindowRect(&rcField);
    Field().GetPopup()->GetWindowRect(&rcPopup);
    ExpectGoldenPixels(ScreenPart(CRect(rcField.left, rcField.top, rcField.right, rcPopup.bottom)),
                       "pathfield_ltr");
}

TEST_F(PathField, FieldWithItsDropDownRightToLeft)
{
    src = ListSource(PersianForest());
    CCEditTree& f = Make(0);
    // The first branch's name, then the separator key.
    f.SetText(src.GetLabel(1, 0, 0, 1));
    Type("\\");
    EXPECT_TRUE(CCEditTree::IsTypedSeparator((BYTE)f.GetEngine()->GetText(FALSE)[0]));
    ASSERT_TRUE(Shown());
    EXPECT_EQ(2, f.GetPopup()->GetList()->GetCount());
    CRect rcField, rcPopup;
    f.GetWindowRect(&rcField);
    f.GetPopup()->GetWindowRect(&rcPopup);
    ExpectGoldenPixels(ScreenPart(CRect(rcField.left, rcField.top, rcField.right, rcPopup.bottom)),
                       "pathfield_rtl");
}

// Made by the application, the field is a plain field with events: it never drops down, even
// over a tree, and tells its listeners with CCM_ITEMEVENT.
TEST_F(PathField, StandAloneFieldHasEventsAndNoDropDown)
{
    Make(2);
    CCEditTree f(&Tree(), FontFor(2), 100, 0, 0, 1, 0, 2);
    ASSERT_TRUE(f.Create(0, CRect(0, 350, 200, 370), &parent, 77));
    f.AddInformWnd(&events, 0xFFFF);
    f.SetFocus();
    Pump();
    Events();
    auto TypeInto = [&](const char* psz) {
        for (; *psz; psz++) {
            host::InjectKey(VkKeyScanA(*psz) & 0xFF);
            Pump();
        }
    };
    TypeInto("animals\\");
    EXPECT_EQ("animals\\", std::string(f.GetOwnText()));
    EXPECT_EQ(nullptr, f.GetPopup());
    EXPECT_FALSE(f.IsDropDownShown());
    ASSERT_FALSE(events.lparams.empty());
    EXPECT_EQ((LPARAM)&f, events.lparams.back());
    EXPECT_EQ("1 1 1 1 1 1 1 1", Events());
    host::InjectKey(VK_DOWN);
    Pump();
    EXPECT_EQ("2", Events());
}

// The engine lies inside the frame, or over its sides when it spans them.
TEST_F(PathField, EngineRectangleByFrameAndSpan)
{
    struct Case { int nFrame; int nSpan; CRect rc; };
    const Case cases[] = {
        {0, 1, CRect(0, 0, 200, 20)}, {1, 1, CRect(1, 1, 199, 19)}, {2, 1, CRect(2, 2, 198, 18)},
        {1, 2, CRect(-1, 1, 201, 19)}, {2, 2, CRect(-2, 2, 202, 18)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.nFrame << " span " << c.nSpan);
        CCEditTree f(NULL, FontFor(2), 100, 0, 0, c.nFrame, 0, 2);
        f.SetEditSpan(c.nSpan);
        ASSERT_TRUE(f.Create(0, CRect(0, 350, 200, 370), &parent, 77));
        EXPECT_EQ(CCRect(c.rc), f.GetEditRect());
        CRect rcEngine;
        f.GetEngine()->GetWindowRect(&rcEngine);
        parent.ScreenToClient(&rcEngine);
        EXPECT_EQ(c.rc.Width(), rcEngine.Width());
    }
}

namespace {

// A drop-down of its own over a small list, without a field.
class Popup : public testing::Test {
protected:
    Popup() : list(10, 0, NULL)
    {
        TestFonts();
        list.Add("Cedar", TRUE);
        list.Add("Oak", TRUE);
        FillImage(sheet, 40, 40, RGB(90, 140, 200));
    }
    CCAutoComplete* Make(CCImagePart* pTrack, CCImage* pBack, int nKeyboard)
    {
        auto* p = new CCAutoComplete(NULL, CCRect(40, 420, 240, 520), CCRect(1, 1, 182, 99),
                                     CCRect(183, 1, 199, 99), &list, FontFor(2), 2, 1, FALSE,
                                     clrWhite, clrBlack, clrRed, clrGray, clrWhite, pTrack, pTrack,
                                     pBack, nKeyboard);
        EXPECT_TRUE(p->CreatePopup());
        CCListBox* pList = nullptr;
        p->CreateControls(pList);
        EXPECT_EQ(p->GetList(), pList);
        p->ShowWindow(SW_SHOWNORMAL);
        Pump();
        return p;
    }
    CCMemCollect list;
    CCImage sheet;
};

} // namespace

TEST_F(Popup, BarKindFrameAndBackground)
{
    std::unique_ptr<CCAutoComplete> plain(Make(NULL, NULL, 0));
    EXPECT_NE(nullptr, dynamic_cast<CCScrollBar*>(plain->GetScrollBar()));
    EXPECT_EQ(1, plain->SendMessage(WM_USER + 24));
    host::Pixels px = ScreenPart(CRect(40, 420, 240, 520));
    EXPECT_EQ(0u, px.At(0, 50));       // the one-pixel frame
    EXPECT_EQ(0u, px.At(100, 0));
    plain.reset();
    CCImagePart track(&sheet, 0, 0, 15, 39, 0, 0);
    std::unique_ptr<CCAutoComplete> skinned(Make(&track, &sheet, 0));
    EXPECT_NE(nullptr, dynamic_cast<CCImgScrollBar*>(skinned->GetScrollBar()));
    px = ScreenPart(CRect(40, 420, 240, 520));
    EXPECT_EQ((uint32_t)RGB(90, 140, 200), px.At(0, 30));   // the picture, no frame
}

// The chosen text is the list's current item when the window goes, turned round; nothing
// chosen from an empty list.
TEST_F(Popup, ChosenTextRecordedWhenTheWindowGoes)
{
    std::unique_ptr<CCAutoComplete> p(Make(NULL, NULL, 0));
    p->GetList()->SelectItem(1, 0, 0);
    EXPECT_EQ(1, p->GetCurIndex());
    p->DestroyWindow();
    EXPECT_STREQ("kaO", p->GetChosenText());
    list.RemoveAll();
    p.reset(Make(NULL, NULL, 3));
    p->DestroyWindow();
    EXPECT_STREQ("", p->GetChosenText());
}

// A release over the bar leaves the drop-down open; over the list it closes it.
TEST_F(PathField, ReleaseOverTheBarKeepsTheDropDown)
{
    Make(2);
    Type("Animals\\Birds\\");
    ASSERT_TRUE(Shown());
    CRect rcPopup;
    Field().GetPopup()->GetWindowRect(&rcPopup);
    const CCRect& rcBar = Field().GetPopup()->GetBarRect();
    CPoint pt(rcPopup.left + (rcBar.left + rcBar.right) / 2, rcPopup.top + rcBar.top + 40);
    host::InjectClick(pt.x, pt.y);
    Pump();
    EXPECT_TRUE(Shown());
}
