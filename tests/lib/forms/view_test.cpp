// The text-view item: the profile state and its resets, the state a real view takes and gives
// back, copying between items, annotations while hidden, and every kind of operation.
#include "formtest.h"
#include "cctabviw.h"
#include "cctabbtn.h"
#include "ccview.h"
#include "ccsprscr.h"
#include "ccstrpar.h"
#include "ccsprlst.h"
#include "ccmemclc.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace view_test {

namespace {

// Drives CCTabView items through two states. While hidden, an item answers from what it keeps
// itself; while shown, a CCView window lent by the shared bank does the work, and Hide brings that
// window's state back into the item. The fixture supplies the profile, the parent window, the
// bank, a source of 40 paragraphs and one scroll bar shared by the items. State crosses runs
// through the profile: the constructor reads the section named after the item and the destructor
// writes it. The later tests run tables of lambdas against fresh hidden and shown items, one table
// for each way an operation can split its work between item and view.
const char s_szSection[] = "TextView";

// A position as a view keeps it: with its byte address (the texts here have no codes).
CCVPos Pos(int nParag, int nAbsCh)
{
    // The constructor is given no address, so it is filled in afterwards. With one byte to a
    // character and no codes, address and character number agree: Pos(1, 12) points at the "h" of
    // "holds" in "paragraph 1 holds a few words".
    CCVPos pos(nParag, nAbsCh);
    pos.nParagAddr = nAbsCh;
    return pos;
}

// A source whose relative numbers start at a base of its own.
class BasedParag : public CCStrParag {
public:
    // The base is what CCTabView::CopyFrom compares before it takes over a first line or a caret,
    // so a source with the base 5 is enough to make two items' positions incompatible.
    explicit BasedParag(int n) { nBase = n; }
};

// Tests create their items as locals, so these are destroyed before the fixture's members. That
// order matters: an item's destructor still writes to the profile of app, and the item holds
// pointers to bank, src and bar.
class ViewItemTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestFonts();
        // An entry of NULL deletes the whole section. Both sections used by the tests go, so that
        // no item starts from positions which an earlier test's items wrote when they were
        // destroyed.
        app.WriteProfileString(s_szSection, NULL, NULL);
        app.WriteProfileString("OtherView", NULL, NULL);
        // Valid paragraph numbers are therefore 0 to 39. The expected texts further down rely on
        // the wording: with a one-digit number, "holds" covers characters 12 to 16, while from
        // paragraph 10 on it starts one later.
        for (int i = 0; i < 40; i++)
            src.AddParagraph(("paragraph " + std::to_string(i) + " holds a few words").c_str());
    }
    // The name doubles as the profile section, so two items alive at once are given different
    // names, or NULL for an item that needs no section. A NULL source means the fixture's src. The
    // caller owns the item, and resetting the pointer is what triggers the write to the profile.
    std::unique_ptr<CCTabView> MakeItem(LPCSTR lpszName = s_szSection, CCParagraph* pSource = NULL)
    {
        return std::unique_ptr<CCTabView>(new CCTabView(&bank, CCRect(10, 10, 309, 109), lpszName,
                                                        pSource ? pSource : &src, &bar, 0, 0, 7));
    }
    // Stores one end of a selection, with "Start" or "End" as the prefix of the key names. Just
    // the paragraph number and the absolute character are real; address, relative character and
    // line are stored as -1, the mark for unknown, so the item has to accept an end that lacks
    // them.
    void WriteSel(const char* pszWhich, int nParag, int nAbsCh)
    {
        std::string s(pszWhich);
        app.WriteProfileInt(s_szSection, (s + "SelParagAddr").c_str(), -1);
        app.WriteProfileInt(s_szSection, (s + "SelParagNo").c_str(), nParag);
        app.WriteProfileInt(s_szSection, (s + "SelAbsChNo").c_str(), nAbsCh);
        app.WriteProfileInt(s_szSection, (s + "SelChNo").c_str(), -1);
        app.WriteProfileInt(s_szSection, (s + "SelLineNo").c_str(), -1);
    }
    std::string TempFile(const char* pszName)
    {
        return std::string("C:\\") + pszName;
    }
    // A file that can't be opened gives the same empty string as an empty file. Two missing files
    // would thus compare equal, so a caller must check the size before it compares contents.
    static std::string ReadAll(const std::string& strWinPath)
    {
        CFile file;
        if (!file.Open(strWinPath.c_str(), CFile::modeRead | CFile::typeBinary))
            return "";
        std::string s((size_t)file.GetLength(), '\0');
        file.Read(&s[0], (UINT)s.size());
        return s;
    }

    // The declaration order is also the construction order: bar takes the address of bank, so bank
    // stands before it. In reverse, root is destroyed last, after app and the windows.
    host::TemporaryRoot root;
    CWinApp app{ "ZelkFormsTest" };
    HostWindow parent{ 500, 400 };
    CCItemBank bank;
    CCStrParag src;
    // Starts with the range 0 to 100 on purpose: no item here has that many paragraphs, so a range
    // of 0 to 39 seen later must have been set by an item.
    CCTabScrollBar bar{ &bank, NULL, CCRect(310, 10, 325, 109), FALSE, 0, 100, 10, 0, NULL };
};

TEST_F(ViewItemTest, StoredStateIsCheckedAgainstTheSource)
{
    // Each row gives the stored keys and what must survive the check. A first paragraph outside 0
    // to 39 discards the selection too, even one that fits, such as (3, 2) to (4, 5). The reverse
    // doesn't hold: a missing or bad selection end drops both ends but leaves the first line at
    // (7, 1).
    struct Case {
        const char* pszWhat;
        // The mark for "no key" is -2 because -1 is a value the profile can really hold: it is
        // tested as a bad first paragraph, and it is what an item writes for a missing selection.
        int nFirstParag, nFirstLine;   // -2: no key stored
        int nStartParag, nStartCh, nEndParag, nEndCh;   // -2: no key stored
        int nWantParag, nWantLine;
        bool bWantSel;
    } cases[] = {
        { "nothing stored", -2, -2, -2, -2, -2, -2, 0, 0, false },
        { "all fits", 7, 1, 3, 2, 4, 5, 7, 1, true },
        { "last paragraph", 39, 0, 39, 0, 39, 4, 39, 0, true },
        { "first paragraph at the count", 40, 2, 3, 2, 4, 5, 0, 0, false },
        { "negative first paragraph", -1, 0, 3, 2, 4, 5, 0, 0, false },
        { "only the start", 7, 1, 3, 2, -2, -2, 7, 1, false },
        { "end past the source", 7, 1, 3, 2, 40, 0, 7, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Needed in each round, since the item of the round before has written its own keys on
        // destruction. Without this, "only the start" would find an end key left over and would
        // not test a missing one.
        app.WriteProfileString(s_szSection, NULL, NULL);
        if (c.nFirstParag != -2) {
            app.WriteProfileInt(s_szSection, "FirstParag", c.nFirstParag);
            app.WriteProfileInt(s_szSection, "FirstLine", c.nFirstLine);
        }
        if (c.nStartParag != -2)
            WriteSel("Start", c.nStartParag, c.nStartCh);
        if (c.nEndParag != -2)
            WriteSel("End", c.nEndParag, c.nEndCh);
        auto item = MakeItem();
        EXPECT_EQ(c.nWantParag, item->GetFirstLine().nParagNo);
        EXPECT_EQ(c.nWantLine, item->GetFirstLine().nLineNo);
        CCVPos start, end;
        item->GetKeptSel(&start, &end);
        EXPECT_EQ(c.bWantSel, (bool)start.IsValid());
        EXPECT_EQ(c.bWantSel, (bool)end.IsValid());
        // With no selection, both ends must be back at -1 in their numbers as well, not merely
        // fail IsValid, because these numbers are what the destructor writes.
        if (c.bWantSel) {
            EXPECT_EQ(c.nStartParag, start.nParagNo);
            EXPECT_EQ(c.nEndCh, end.nAbsChNo);
        } else {
            EXPECT_EQ(-1, start.nParagNo);
            EXPECT_EQ(-1, end.nAbsChNo);
        }
        // What was read is what is written back.
        item.reset();
        // The default of 99 tells a key that was never written from one written as 0 or -1. The
        // casts matter as GetProfileInt returns an unsigned value, which would not compare equal
        // to -1 as intended.
        EXPECT_EQ(c.nWantParag, (int)app.GetProfileInt(s_szSection, "FirstParag", 99));
        EXPECT_EQ(c.bWantSel ? c.nStartParag : -1,
                  (int)app.GetProfileInt(s_szSection, "StartSelParagNo", 99));
        // Holds with a selection as well: the address was read as -1 and the item was never shown,
        // so nothing has worked out a real one.
        EXPECT_EQ(-1, (int)app.GetProfileInt(s_szSection, "EndSelParagAddr", 99));
    }
}

TEST_F(ViewItemTest, BindsItselfToItsScrollBar)
{
    auto item = MakeItem();
    int nMin = -1, nMax = -1;
    // Read before anything is shown: constructing the item is enough to replace the bar's range by
    // 0 to 39, the last paragraph number for a source of 40.
    bar.GetRange(&nMin, &nMax);
    EXPECT_EQ(0, nMin);
    EXPECT_EQ(39, nMax);
    // The bar's scroll messages reach the view through the item.
    ASSERT_TRUE(bar.Show(&parent));
    ASSERT_TRUE(item->Show(&parent));
    CCView* pView = (CCView*)item->GetWnd();
    EXPECT_EQ(bar.GetWnd(), pView->GetScrollBar()->GetWnd());
    int nTop = pView->GetDataManager().GetLineInfo(pView->GetTopLine()).nParagNo;
    // The bar counts in paragraphs, so one step takes it from 0 to 1. The view's top line must
    // then lie in a later paragraph than before, which shows that the message went from the bar
    // through the item to the view.
    EXPECT_TRUE(bar.LineDown());
    EXPECT_EQ(1, bar.GetPos());
    EXPECT_LT(nTop, pView->GetDataManager().GetLineInfo(pView->GetTopLine()).nParagNo);
    item->Hide();
    bar.Hide();
}

TEST_F(ViewItemTest, RealViewGivesBackAndTakesAgainEveryKeptPart)
{
    auto item = MakeItem();
    auto other = MakeItem("OtherView");
    ASSERT_TRUE(item->Show(&parent));
    CCView* pView = (CCView*)item->GetWnd();
    // Order matters here: the highlight is made from the selection in paragraph 12, and only then
    // is a different selection set. The selection kept at Hide must be the second, (13, 1) to (14,
    // 3), while the highlight stays with the first.
    ASSERT_TRUE(item->GoToParag(12, 0, FALSE));
    ASSERT_TRUE(item->SetSel(12, 0, 12, 5));
    EXPECT_NE(0, item->HilitSelection(clrRed)) << "the selection becomes a highlight";
    ASSERT_TRUE(item->SetSel(13, 1, 14, 3));
    int nMark = item->AddMark1AtCaret();
    EXPECT_NE(0, nMark);
    // Copied before Hide, because afterwards the window belongs to the bank again and may show
    // something else. The copy is the yardstick for the kept caret and, later, for the restored
    // one.
    CCViewCaret caret = pView->GetCaret();
    item->Hide();

    EXPECT_EQ(12, item->GetFirstLine().nParagNo);
    EXPECT_EQ(0, item->GetFirstLine().nLineNo);
    EXPECT_EQ(caret.nParagNo, item->GetKeptCaret().nParagNo);
    EXPECT_EQ(caret.nAbsChNo, item->GetKeptCaret().nAbsChNo);
    CCVPos start, end;
    item->GetKeptSel(&start, &end);
    EXPECT_EQ(CCVPos(13, 1), start);
    EXPECT_EQ(CCVPos(14, 3), end);
    ASSERT_EQ(1, item->GetKeptMarks(ANN_MARK1).GetSize());
    EXPECT_EQ(nMark, item->GetKeptMarks(ANN_MARK1)[0].nId);
    ASSERT_EQ(1, item->GetKeptHilits().GetSize());
    EXPECT_EQ(clrRed, item->GetKeptHilits()[0].clrHilit);
    EXPECT_TRUE(item->HasMarks1());

    // The same window serves another item meanwhile.
    ASSERT_TRUE(other->Show(&parent));
    // Proves that the bank lends out one and the same window, so the first item's marks would
    // still be visible here if Show did not replace the view's whole state with that of the new
    // item.
    EXPECT_EQ(pView, other->GetWnd());
    EXPECT_FALSE(other->HasMarks1());
    other->Hide();

    ASSERT_TRUE(item->Show(&parent));
    // pView is used again from here on, which is valid only if the item got the same window back;
    // hence an assertion that stops the test.
    ASSERT_EQ(pView, item->GetWnd());
    EXPECT_EQ(12, pView->GetDataManager().GetLineInfo(pView->GetTopLine()).nParagNo);
    EXPECT_EQ(caret.nParagNo, pView->GetCaret().nParagNo);
    EXPECT_EQ(caret.nAbsChNo, pView->GetCaret().nAbsChNo);
    int anSel[4] = {};
    ASSERT_TRUE(item->GetSel(&anSel[0], &anSel[1], &anSel[2], &anSel[3]));
    EXPECT_EQ(std::vector<int>({ 13, 1, 14, 3 }), std::vector<int>(anSel, anSel + 4));
    EXPECT_TRUE(item->HasMarks1());
    EXPECT_EQ(1, pView->GetDataManager().GetHilits().GetSize());
    item->Hide();

    // Restore off: the top, nothing selected, and the kept lists replaced by the view's.
    item->EnableRestore(FALSE);
    // Since Hide stores whatever the view holds, a round without restore empties the kept marks
    // and highlights for good. Turning restore on again afterwards does not bring them back.
    ASSERT_TRUE(item->Show(&parent));
    EXPECT_EQ(0, pView->GetDataManager().GetLineInfo(pView->GetTopLine()).nParagNo);
    EXPECT_FALSE(item->GetSel(&anSel[0], &anSel[1], &anSel[2], &anSel[3]));
    EXPECT_FALSE(item->HasMarks1());
    item->Hide();
    EXPECT_EQ(0, item->GetKeptMarks(ANN_MARK1).GetSize());
    EXPECT_EQ(0, item->GetKeptHilits().GetSize());
    EXPECT_EQ(0, item->GetFirstLine().nParagNo);

    // The first line kept is written to the profile.
    item->EnableRestore(TRUE);
    item->GoToLine(5, 3, FALSE);
    EXPECT_EQ(5, item->GetFirstLine().nParagNo);
    EXPECT_EQ(0, item->GetFirstLine().nLineNo);
    ASSERT_TRUE(item->Show(&parent));
    EXPECT_EQ(5, pView->GetDataManager().GetLineInfo(pView->GetTopLine()).nParagNo);
    item->Hide();
    // Destroying the item writes the profile, so the key can be read only after this. The default
    // of 0 in the read makes a missing key fail against the expected 5.
    item.reset();
    EXPECT_EQ(5u, app.GetProfileInt(s_szSection, "FirstParag", 0));
}

TEST_F(ViewItemTest, CopyTakesPositionsOnlyBetweenSourcesOfOneBase)
{
    BasedParag based(5);
    for (int i = 0; i < 40; i++)
        based.AddParagraph("based paragraph");
    auto shown = MakeItem();
    auto same = MakeItem("OtherView");
    auto moved = MakeItem(NULL, &based);
    ASSERT_TRUE(shown->Show(&parent));
    shown->GoToParag(20, 0, FALSE);
    shown->SetSel(21, 0, 22, 2);
    // While an item is shown, SetIndent changes the view alone and the kept state learns of it
    // later. The 17 expected in the copy can therefore arrive only if CopyFrom first fetches the
    // state from the view.
    shown->SetIndent(17);
    shown->AddFontGroup(5, 6, 0);

    // The shown item is asked for its state first; its view stays with it.
    same->CopyFrom(shown.get());
    EXPECT_NE(nullptr, shown->GetWnd());
    EXPECT_EQ(20, same->GetFirstLine().nParagNo);
    EXPECT_EQ(shown->GetKeptCaret().nParagNo, same->GetKeptCaret().nParagNo);
    CCVPos start, end;
    same->GetKeptSel(&start, &end);
    EXPECT_EQ(CCVPos(21, 0), start);
    EXPECT_EQ(17, same->GetKeptState().GetIndent());
    // A state refers to the tables its palette and font group numbers index. A plain copy would
    // leave it pointing at the tables of the other item, which may change or be destroyed
    // independently.
    EXPECT_EQ(&same->GetKeptInfo(), same->GetKeptState().GetInfo()) << "the state resolves in its own tables";

    // Paragraph 3 differs both from the start value 0 and from the 20 of the item copied from, so
    // finding 3 afterwards means the first line was neither copied nor reset.
    moved->GoToParag(3, 0, FALSE);
    moved->CopyFrom(shown.get());
    EXPECT_EQ(3, moved->GetFirstLine().nParagNo) << "another base: no first line";
    EXPECT_EQ(0, moved->GetKeptCaret().nParagNo) << "another base: no caret";
    moved->GetKeptSel(&start, &end);
    EXPECT_EQ(CCVPos(21, 0), start) << "the selection is copied all the same";

    // Chosen parts only; a shown item takes the result at once.
    CCViewCopyFlags flags(FALSE);
    flags.bState = TRUE;
    same->SetIndent(3);
    same->GoToParag(1, 0, FALSE);
    shown->CopyFrom(same.get(), flags);
    CCView* pView = (CCView*)shown->GetWnd();
    EXPECT_EQ(3, pView->GetState().GetIndent());
    EXPECT_EQ(20, pView->GetDataManager().GetLineInfo(pView->GetTopLine()).nParagNo);
    shown->Hide();
}

TEST_F(ViewItemTest, AnnotationsWhileHiddenRoundTripTheFileByteForByte)
{
    std::string strShown = TempFile("shown.ann"), strHidden = TempFile("hidden.ann"),
                strKept = TempFile("kept.ann");
    auto item = MakeItem();
    ASSERT_TRUE(item->Show(&parent));
    CCView* pView = (CCView*)item->GetWnd();
    // Gives each of three paragraphs one mark of each kind and one highlight, with paragraph 4 in
    // another colour. The lists thus have several entries, and a change in their order or a mix-up
    // between the kinds would alter the saved bytes.
    for (int nParag : { 2, 4, 6 }) {
        ASSERT_TRUE(item->GoToParag(nParag, 0, FALSE));
        EXPECT_NE(0, item->AddMark1AtCaret());
        EXPECT_NE(0, item->AddMark2AtCaret());
        EXPECT_NE(0, item->AddMark16AtCaret());
        item->SetSel(nParag, 0, nParag, 5);
        EXPECT_NE(0, item->HilitSelection(nParag == 4 ? clrBlue : clrRed));
    }
    // Three saves of the same annotations follow: from the shown view, from the item after Hide,
    // and from a second item that was never shown and has merely loaded the first file. Equal
    // bytes mean that none of these paths loses or reorders anything.
    ASSERT_TRUE(item->SaveItemAnnotations(strShown.c_str(), 0xFFFF, FALSE));
    item->Hide();
    ASSERT_TRUE(item->SaveItemAnnotations(strKept.c_str(), 0xFFFF, FALSE));

    auto fresh = MakeItem("OtherView");
    ASSERT_TRUE(fresh->LoadItemAnnotations(strShown.c_str(), 0xFFFF, FALSE));
    EXPECT_EQ(3, fresh->GetKeptMarks(ANN_MARK2).GetSize());
    EXPECT_EQ(3, fresh->GetKeptHilits().GetSize());
    // If the counters were not loaded, the next mark or highlight added to this item could get a
    // number that a loaded one already has, and lookups by number would become ambiguous.
    EXPECT_EQ(item->GetNextId(0), fresh->GetNextId(0)) << "the counters come with the file";
    ASSERT_TRUE(fresh->SaveItemAnnotations(strHidden.c_str(), 0xFFFF, FALSE));

    std::string strBytes = ReadAll(strShown);
    // Guards the two comparisons below, as ReadAll gives an empty string for a file it can't open.
    ASSERT_GT(strBytes.size(), 32u);
    EXPECT_EQ(strBytes, ReadAll(strKept));
    EXPECT_EQ(strBytes, ReadAll(strHidden));

    // A key of another document loads nothing of this one; merging keeps what is there.
    EXPECT_TRUE(fresh->LoadAnnotations(9, strShown.c_str(), 0xFFFF, FALSE));
    EXPECT_EQ(0, fresh->GetKeptHilits().GetSize());
    ASSERT_TRUE(fresh->LoadItemAnnotations(strShown.c_str(), ANN_HILIT, FALSE));
    // Merging appends without looking for duplicates: the same three highlights loaded on top of
    // themselves make six, with their numbers repeated.
    ASSERT_TRUE(fresh->LoadItemAnnotations(strShown.c_str(), ANN_HILIT, TRUE));
    EXPECT_EQ(6, fresh->GetKeptHilits().GetSize());
    // A file that can't be opened must fail before anything is cleared. Merging is off here, and
    // the six highlights are still there afterwards.
    EXPECT_FALSE(fresh->LoadItemAnnotations(TempFile("none.ann").c_str(), 0xFFFF, FALSE));
    EXPECT_EQ(6, fresh->GetKeptHilits().GetSize());
}

TEST_F(ViewItemTest, ListenersHearEveryCodeWhileTheyCan)
{
    auto item = MakeItem();
    auto shown = MakeItem("OtherView");
    RecordingWnd wnd;
    // Has no window handle, so the code can't be delivered to it. It stands between the two other
    // listeners to show that such an entry doesn't disturb the round.
    CWnd gone;   // a window object without a window
    item->AddInformWnd(&wnd);
    item->AddInformWnd(&gone);
    item->AddInformItem(shown.get());
    // The listening item is hidden for the first code and shown for the second, so informing an
    // item is exercised both without a view and with one.
    item->Inform(3);
    ASSERT_TRUE(shown->Show(&parent));
    item->Inform(0x4000);
    EXPECT_EQ(std::vector<WPARAM>({ 3, 0x4000 }), wnd.wparams);
    // The sender travels as the address of its CCTabItem part. The cast to the base has to come
    // before the conversion to an integer: a base part may lie at another address than the whole
    // object, and a receiver can convert back only to the type that was put in.
    EXPECT_EQ((LPARAM) static_cast<CCTabItem*>(item.get()), wnd.lparams[0]);
    EXPECT_EQ(std::vector<UINT>({ CCM_VIEWEVENT, CCM_VIEWEVENT }), wnd.msgs);
    shown->Hide();
}

TEST_F(ViewItemTest, SourceChangesWhileHidden)
{
    auto item = MakeItem();
    item->GoToParag(9, 1, FALSE);
    item->SetSel(2, 0, 3, 0);
    ASSERT_TRUE(item->Show(&parent));
    // The selection was set while the item was hidden, so a highlight can come from it only if
    // Show handed the kept selection to the view.
    EXPECT_NE(0, item->HilitSelection(clrRed));
    item->Hide();
    CCStrParag small;
    for (int i = 0; i < 5; i++)
        small.AddParagraph("short");
    // NULL means "keep the present source", not "have none". The call still sends the first line
    // from paragraph 9 back to 0.
    item->SetSource(NULL, TRUE, TRUE);
    EXPECT_EQ(&src, item->GetSource());
    EXPECT_EQ(0, item->GetFirstLine().nParagNo);
    EXPECT_EQ(1, item->GetKeptHilits().GetSize()) << "marks and highlights stay";
    int nMin, nMax;
    // The shared bar follows even though the item is hidden: five paragraphs make the new maximum
    // 4.
    item->SetSource(&small, TRUE, FALSE);
    bar.GetRange(&nMin, &nMax);
    EXPECT_EQ(4, nMax);
    EXPECT_EQ(&small, item->GetSource());

    // An item over a list gets a new list behind its own source.
    CCMemCollect first(10, 0, nullptr), second(10, 0, nullptr);
    first.Add("one", TRUE);
    for (const char* psz : { "a", "b", "c" })
        second.Add(psz, TRUE);
    // Given a list in place of a paragraph source, the item makes a source of its own over it; one
    // entry counts as one paragraph. SetListSource puts the second list behind this source, so the
    // count goes from 1 to 3 and the bar's maximum becomes 2.
    CCTabView listed(&bank, CCRect(0, 0, 99, 99), NULL, &first, &bar, 0, 0);
    EXPECT_EQ(1, listed.GetSource()->GetParagCount());
    listed.GoToParag(0, 0, FALSE);
    listed.SetListSource(&second, TRUE, FALSE);
    EXPECT_EQ(3, listed.GetSource()->GetParagCount());
    bar.GetRange(&nMin, &nMax);
    EXPECT_EQ(2, nMax);
    EXPECT_EQ(&first, listed.pList) << "the list for the fill stays the first";
}

// ---- the five kinds of operations ----

// One operation: what it does, and what it must answer while the item is hidden.
struct OpCase {
    const char* pszName;
    // Answers are converted to long so that operations returning a BOOL, a number or a pointer
    // test fit into one table.
    std::function<long(CCTabView&)> op;
    long nHidden;
};

// An operation on the format state, its answer, and how the state shows it.
struct StateCase {
    const char* pszName;
    std::function<long(CCTabView&)> op;
    long nAnswer;
    // Takes the bare state, not the item, so that one check can be run on the item's kept state
    // and on the view's own and show whether they agree.
    std::function<bool(const CCVState&)> check;
};

TEST_F(ViewItemTest, ForwardedOperationsDoNothingWhileHidden)
{
    // These start values are evidence. A hidden GetCaretPos must leave both outputs alone, and 7 *
    // 100 + 9 gives the expected 709. GetMousePos behaves differently: it sets its point from (5,
    // 5) to (0, 0) and returns the pointer it was given.
    CPoint pt(7, 7);
    int nHeight = 9;
    CCColor aclr[4];
    const OpCase cases[] = {
        { "LineDown", [](CCTabView& v) { return (long)v.LineDown(); }, FALSE },
        { "LineUp", [](CCTabView& v) { return (long)v.LineUp(); }, FALSE },
        { "GetCaretWord", [](CCTabView& v) { return (long)(v.GetCaretWord(TRUE, FALSE) != NULL); }, 0 },
        { "GetCaretWordIndex", [](CCTabView& v) { return (long)v.GetCaretWordIndex(); }, -1 },
        { "GetAnchorCh", [](CCTabView& v) { return (long)v.GetAnchorCh(1, 1); }, -1 },
        { "GetFocusTime", [](CCTabView& v) { return (long)v.GetFocusTime(); }, 0 },
        { "ActivateSenseAtCaret", [](CCTabView& v) { return (long)v.ActivateSenseAtCaret(); }, FALSE },
        { "GetCurSense", [](CCTabView& v) { return (long)v.GetCurSense(); }, 0 },
        { "GetHitSense", [](CCTabView& v) { return (long)v.GetHitSense(); }, 0 },
        { "AddMark1AtCaret", [](CCTabView& v) { return (long)v.AddMark1AtCaret(); }, 0 },
        { "AddMark16AtCaret", [](CCTabView& v) { return (long)v.AddMark16AtCaret(); }, 0 },
        { "GetMarkAtCaret", [](CCTabView& v) { return (long)v.GetMarkAtCaret(ANN_MARK1); }, 0 },
        { "GoToMark16", [](CCTabView& v) { return (long)v.GoToMark16(1); }, FALSE },
        { "NextMark1", [](CCTabView& v) { return (long)v.NextMark1(); }, 0 },
        { "PrevMark2", [](CCTabView& v) { return (long)v.PrevMark2(); }, 0 },
        { "RemoveMark1AtCaret", [](CCTabView& v) { return (long)v.RemoveMark1AtCaret(); }, 0 },
        { "HilitSelection", [](CCTabView& v) { return (long)v.HilitSelection(clrRed); }, 0 },
        { "GoToHilit", [](CCTabView& v) { return (long)v.GoToHilit(1); }, FALSE },
        { "NextHilit", [](CCTabView& v) { return (long)v.NextHilit(clrRed); }, 0 },
        { "GetCaretPos", [&](CCTabView& v) { v.GetCaretPos(&pt, &nHeight); return (long)(pt.x * 100 + nHeight); }, 709 },
        { "GetMousePos", [&](CCTabView& v) { CPoint p(5, 5); return (long)(v.GetMousePos(&p) == &p && p == CPoint(0, 0)); }, 1 },
        { "GetHilitColorsAtCaret", [&](CCTabView& v) { return (long)v.GetHilitColorsAtCaret(aclr); }, 0 },
    };
    for (const OpCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        auto item = MakeItem();
        // A sensitive rectangle active when the page was hidden is not kept.
        item->nCurSense = 5;
        // Puts a mark right at the default caret position (0, 0). GetMarkAtCaret, NextMark1 and
        // RemoveMark1AtCaret must answer 0 all the same, which shows that a hidden item does not
        // consult its list for them instead of merely finding it empty.
        item->arMark1.Add(CCVPosId(CCVPos(0, 0), 1));
        EXPECT_EQ(c.nHidden, c.op(*item));
    }
    // Shown, the same calls reach the view.
    auto item = MakeItem();
    ASSERT_TRUE(item->Show(&parent));
    item->GoToParag(3, 0, FALSE);
    EXPECT_NE(0, item->AddMark1AtCaret());
    EXPECT_TRUE(item->LineDown());
    item->GetCaretPos(&pt, &nHeight);
    EXPECT_NE(9, nHeight);
    item->Hide();
}

TEST_F(ViewItemTest, StoredOperationsKeepTheirValueInBothStates)
{
    // The items keep bare pointers to this image and to the progress bar below, so both are
    // declared outside the loop and outlive the items made in it.
    CCImage image;
    FillImage(image, 4, 4, RGB(1, 2, 3));
    HCURSOR hCursor = (HCURSOR)(UINT_PTR)0x1234;
    CCTabScrollBar progress(&bank, NULL, CCRect(0, 0, 9, 9), TRUE, 0, 10, 1, 0, NULL);
    struct StoreCase {
        const char* pszName;
        std::function<void(CCTabView&)> set;
        std::function<bool(CCTabView&)> kept;
    } cases[] = {
        { "EnableTransition", [](CCTabView& v) { v.EnableTransition(TRUE); },
          [](CCTabView& v) { return v.bTransition == TRUE; } },
        { "SetBackImage", [&](CCTabView& v) { v.SetBackImage(&image, 3, 4, TRUE, FALSE); },
          [&](CCTabView& v) { return v.pBackImage == &image && v.ptBackImage == CPoint(3, 4)
                                     && v.bBackPlainCurParag && !v.bBackPlainCodes; } },
        { "SetMark16Image", [&](CCTabView& v) { v.SetMark16Image(&image); },
          [&](CCTabView& v) { return v.pMark16Image == &image; } },
        { "SetLineOffset", [](CCTabView& v) { v.SetLineOffset(6); },
          [](CCTabView& v) { return v.nTextOffsetY == 6; } },
        { "SetProgress", [&](CCTabView& v) { v.SetProgress(&progress); },
          [&](CCTabView& v) { return v.GetProgressWnd() == progress.GetWnd(); } },
        { "EnableCaret", [](CCTabView& v) { v.EnableCaret(FALSE); },
          [](CCTabView& v) { return !v.IsCaretEnabled() && !v.IsSelectionEnabled(); } },
        { "EnableSelection", [](CCTabView& v) { v.EnableSelection(FALSE); },
          [](CCTabView& v) { return v.IsCaretEnabled() && !v.IsSelectionEnabled(); } },
        { "EnableEnterSense", [](CCTabView& v) { v.EnableEnterSense(FALSE); },
          [](CCTabView& v) { return v.bEnterSense == FALSE; } },
        { "SetSense2Cursor", [&](CCTabView& v) { v.SetSense2Cursor(hCursor); },
          [&](CCTabView& v) { return v.hSense2Cursor == hCursor; } },
    };
    // The value is checked twice for a shown item: right after the call and again after Hide. The
    // second check fails if the detach overwrites the item's stored value with something from the
    // view. Note the dependence in the table: turning the caret off turns selection off too, but
    // not the other way round.
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        auto hidden = MakeItem();
        c.set(*hidden);
        EXPECT_TRUE(c.kept(*hidden));
        auto shown = MakeItem();
        ASSERT_TRUE(shown->Show(&parent));
        c.set(*shown);
        EXPECT_TRUE(c.kept(*shown)) << "kept at once while shown";
        shown->Hide();
        EXPECT_TRUE(c.kept(*shown));
    }
}

TEST_F(ViewItemTest, BothKindApplyToTheKeptStateAndTheView)
{
    const StateCase cases[] = {
        { "SetAlignment", [](CCTabView& v) { return (long)v.SetAlignment(3); }, TRUE,
          [](const CCVState& s) { return s.GetAlignment() == 3; } },
        { "SetLanguage", [](CCTabView& v) { return (long)v.SetLanguage(2); }, TRUE,
          [](const CCVState& s) { return s.GetParagLanguage() == 2; } },
        { "SetPoemColumns", [](CCTabView& v) { return (long)v.SetPoemColumns(2); }, TRUE,
          [](const CCVState& s) { return s.GetPoemColumns() == 2; } },
        { "SetUnderline", [](CCTabView& v) { v.SetUnderline(TRUE); return 0L; }, 0,
          [](const CCVState& s) { return s.GetUnderline() == TRUE; } },
        { "SetHilitCurParag", [](CCTabView& v) { v.SetHilitCurParag(TRUE); return 0L; }, 0,
          [](const CCVState& s) { return s.GetHilitCurParag() == TRUE; } },
        { "EnableStaticLineSpace", [](CCTabView& v) { v.EnableStaticLineSpace(TRUE); return 0L; }, 0,
          [](const CCVState& s) { return s.IsStaticLineSpace() == TRUE; } },
        { "EnableWordSelect", [](CCTabView& v) { v.EnableWordSelect(TRUE); return (long)v.IsWordSelect(); }, TRUE,
          [](const CCVState& s) { return s.IsWordSelect() == TRUE; } },
        { "SetFigurePen", [](CCTabView& v) { v.SetFigurePen(3, PS_DOT); return 0L; }, 0,
          [](const CCVState& s) { return s.GetFigurePen().nWidth == 3; } },
    };
    // For this kind the item must change its kept state and pass the call on in the same step, so
    // both states are checked before Hide. A check after Hide alone could not tell this from a
    // value fetched at the detach.
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        auto hidden = MakeItem();
        EXPECT_EQ(c.nAnswer, c.op(*hidden));
        EXPECT_TRUE(c.check(hidden->GetKeptState()));
        auto shown = MakeItem();
        ASSERT_TRUE(shown->Show(&parent));
        EXPECT_EQ(c.nAnswer, c.op(*shown));
        EXPECT_TRUE(c.check(shown->GetKeptState())) << "the kept state at once";
        EXPECT_TRUE(c.check(((CCView*)shown->GetWnd())->GetState())) << "and the view's";
        shown->Hide();
    }
    // Tables: the view's first, the item's index answered.
    auto shown = MakeItem();
    ASSERT_TRUE(shown->Show(&parent));
    CCView* pView = (CCView*)shown->GetWnd();
    // Added behind the item's back to put the two tables out of step: the view now has one palette
    // more than the item. The next AddPalette on the item must then answer 1, its own index,
    // although the view files the same palette under a higher number.
    pView->AddPalette(clrRed, clrRed, clrRed, clrRed, clrRed, clrRed, clrRed, clrRed, clrRed,
                      clrRed, clrRed, clrRed);
    int nPalettes = pView->GetInfo().GetPaletteCount();
    EXPECT_EQ(1, shown->AddPalette(clrBlue, clrWhite, clrRed, clrBlue, clrWhite, clrRed, clrBlue,
                                   clrWhite, clrRed, clrBlue, clrWhite, clrRed));
    EXPECT_EQ(nPalettes + 1, pView->GetInfo().GetPaletteCount());
    EXPECT_EQ(2, shown->GetKeptInfo().GetPaletteCount());
    EXPECT_EQ(1, shown->AddFontGroup(5, 6, 2));
    shown->ClearPalettes();
    // Clearing leaves one palette on each side, the one that was there before the test added any,
    // so index 0 stays valid.
    EXPECT_EQ(1, shown->GetKeptInfo().GetPaletteCount());
    EXPECT_EQ(1, pView->GetInfo().GetPaletteCount());
    shown->Hide();
}

TEST_F(ViewItemTest, BothKindRemovalsAnswerWhetherOneWasThere)
{
    auto item = MakeItem();
    // The lists are filled directly, as making highlights or marks through the item needs a view.
    // Numbers are looked up per list: 8 exists as a mark of the second kind, so RemoveMark16(8)
    // must fail although a mark of that list sits at the same position.
    item->arHilit.Add(CCHilit(CCVPos(1, 0), CCVPos(1, 4), clrRed, 3));
    item->arHilit.Add(CCHilit(CCVPos(2, 0), CCVPos(2, 4), clrBlue, 4));
    item->arHilit.Add(CCHilit(CCVPos(3, 0), CCVPos(3, 4), clrRed, 5));
    item->arMark2.Add(CCVPosId(CCVPos(1, 1), 8));
    item->arMark16.Add(CCVPosId(CCVPos(1, 1), 9));
    EXPECT_TRUE(item->RemoveHilit(4));
    EXPECT_FALSE(item->RemoveHilit(4));
    EXPECT_TRUE(item->RemoveMark2(8));
    EXPECT_FALSE(item->RemoveMark16(8));
    EXPECT_TRUE(item->RemoveMark16(9));
    item->ReplaceHilitColor(clrRed, clrGreen);
    ASSERT_EQ(2, item->GetKeptHilits().GetSize());
    // The second entry is number 5, as number 4 is gone. Checking it, not the first, shows that
    // the replacement goes on after its first match; the removal by colour then has to take both.
    EXPECT_EQ(clrGreen, item->GetKeptHilits()[1].clrHilit);
    item->RemoveHilitsByColor(clrGreen);
    EXPECT_EQ(0, item->GetKeptHilits().GetSize());
    EXPECT_EQ(0, item->GetKeptMarks(ANN_MARK2).GetSize());
}

TEST_F(ViewItemTest, EitherKindWaitsForTheDetachWhileShown)
{
    const StateCase cases[] = {
        { "SetIndent", [](CCTabView& v) { return (long)v.SetIndent(11); }, TRUE,
          [](const CCVState& s) { return s.GetIndent() == 11; } },
        { "SetStaticLineSpace", [](CCTabView& v) { return (long)v.SetStaticLineSpace(40); }, TRUE,
          [](const CCVState& s) { return s.GetStaticLineSpace() == 40; } },
        { "SetDynamicLineSpace", [](CCTabView& v) { return (long)v.SetDynamicLineSpace(7); }, TRUE,
          [](const CCVState& s) { return s.GetDynamicLineSpace() == 7; } },
        { "SetParagraphSpace", [](CCTabView& v) { return (long)v.SetParagraphSpace(9); }, TRUE,
          [](const CCVState& s) { return s.GetParagraphSpace() == 9; } },
        { "SetHorzMargins", [](CCTabView& v) { return (long)v.SetHorzMargins(8, 6); }, TRUE,
          [](const CCVState& s) { return s.GetRightMargin() == 8 && s.GetLeftMargin() == 6; } },
        { "SetVertMargins", [](CCTabView& v) { return (long)v.SetVertMargins(4, 5); }, TRUE,
          [](const CCVState& s) { return s.GetTopMargin() == 4 && s.GetBottomMargin() == 5; } },
        { "SetTabLength", [](CCTabView& v) { return (long)v.SetTabLength(12); }, TRUE,
          [](const CCVState& s) { return s.GetTabLength() == 12; } },
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        auto hidden = MakeItem();
        EXPECT_EQ(c.nAnswer, c.op(*hidden));
        EXPECT_TRUE(c.check(hidden->GetKeptState()));
        auto shown = MakeItem();
        ASSERT_TRUE(shown->Show(&parent));
        EXPECT_EQ(c.nAnswer, c.op(*shown));
        // While shown, the change goes to the view alone, and the kept state is out of date until
        // Hide copies it back. Code that reads the kept state of a shown item must therefore fetch
        // the view's first, as CopyFrom does.
        EXPECT_FALSE(c.check(shown->GetKeptState())) << "nothing kept until the detach";
        EXPECT_TRUE(c.check(((CCView*)shown->GetWnd())->GetState()));
        shown->Hide();
        EXPECT_TRUE(c.check(shown->GetKeptState()));
    }
    // Refusals are the format state's, in both states.
    auto hidden = MakeItem();
    // The setters pass on the refusal as FALSE. Palette 6 and font group 4 don't exist in an item
    // to which none were added.
    EXPECT_FALSE(hidden->SetStaticLineSpace(5));
    EXPECT_FALSE(hidden->SelectPalette(6));
    EXPECT_FALSE(hidden->SetFontGroup(4, 0));
    ASSERT_TRUE(hidden->Show(&parent));
    EXPECT_FALSE(hidden->SetStaticLineSpace(5));
    EXPECT_FALSE(hidden->SelectPalette(6));
    hidden->Hide();
    // Checked after the detach, to make sure that the refused value didn't reach the kept state by
    // way of the view either.
    EXPECT_NE(5, hidden->GetKeptState().GetStaticLineSpace());

    // Lists: emptied at once while hidden, by the next detach while shown.
    hidden->arMark1.Add(CCVPosId(CCVPos(1, 1), 2));
    hidden->arHilit.Add(CCHilit(CCVPos(1, 0), CCVPos(1, 4), clrRed, 3));
    hidden->RemoveAllMarks1();
    hidden->RemoveAllHilits();
    EXPECT_FALSE(hidden->HasMarks1());
    EXPECT_EQ(0, hidden->GetKeptHilits().GetSize());
}

TEST_F(ViewItemTest, OwnOperationsAnswerFromTheKeptState)
{
    auto item = MakeItem();
    // Going somewhere while hidden moves the kept first line only.
    struct GoCase {
        const char* pszName;
        std::function<BOOL(CCTabView&)> go;
        int nParag, nLine;
    } goes[] = {
        { "GoToParag", [](CCTabView& v) { return v.GoToParag(7, 2, TRUE); }, 7, 2 },
        { "GoToPos", [](CCTabView& v) { return v.GoToPos(8, 3, FALSE); }, 8, 0 },
        { "GoToLine", [](CCTabView& v) { return v.GoToLine(5, 3, FALSE); }, 5, 0 },
        { "GoToAnchor", [](CCTabView& v) { return v.GoToAnchor(6, 1, FALSE, 2); }, 6, 0 },
        { "GoToCaretPos", [](CCTabView& v) { CCViewCaret c(CCVPos(9, 4)); return v.GoToCaretPos(&c, FALSE); }, 9, 0 },
    };
    for (const GoCase& g : goes) {
        SCOPED_TRACE(g.pszName);
        EXPECT_TRUE(g.go(*item));
        EXPECT_EQ(g.nParag, item->GetFirstLine().nParagNo);
        EXPECT_EQ(g.nLine, item->GetFirstLine().nLineNo);
    }
    // The caret is still in paragraph 0 although the last target was a caret position in paragraph
    // 9.
    EXPECT_EQ(0, item->GetCaretParag());
    EXPECT_EQ(&src, item->GetSource());

    // The selection: both ends valid or nothing.
    int a[4] = { 9, 9, 9, 9 };
    EXPECT_FALSE(item->SetSel(-1, 0, 2, 3));
    EXPECT_FALSE(item->GetSel(&a[0], &a[1], &a[2], &a[3]));
    EXPECT_EQ(9, a[0]);
    // Setting a selection whose ends coincide succeeds, since both are valid positions, but asking
    // for its paragraphs then answers FALSE.
    EXPECT_TRUE(item->SetSel(1, 2, 1, 2));
    EXPECT_FALSE(item->GetSelParags(&a[0], &a[2])) << "an empty selection";
    EXPECT_TRUE(item->SetSel(1, 9, 3, 4));
    EXPECT_TRUE(item->GetSel(&a[0], &a[1], &a[2], &a[3]));
    EXPECT_EQ(std::vector<int>({ 1, 9, 3, 4 }), std::vector<int>(a, a + 4));

    // Text from the source, paragraph by paragraph.
    char sz[200];
    EXPECT_EQ(0, item->GetRangeTextPart(sz, sizeof(sz), CCVPos(1, 0), CCVPos(2, 4), FALSE, FALSE, FALSE))
        << "not begun";
    // The end is exclusive, so characters 0 to 3 give "para"; with the line break that makes the 6
    // characters returned.
    EXPECT_EQ(6, item->GetRangeText(2, sz, sizeof(sz), Pos(2, 0), Pos(2, 4), FALSE, TRUE, FALSE));
    EXPECT_STREQ("para\r\n", sz);
    // Assigned directly because SetSel takes no byte addresses, and reading text from the source
    // uses them.
    item->posSelStart = Pos(1, 12);
    item->posSelEnd = Pos(3, 4);
    ASSERT_TRUE(item->BeginSelText());
    std::string strParts;
    int n;
    // One call yields one paragraph's share and returns its length, with 0 as the end. Here the
    // calls give 19, 31 and 6 characters, from the middle of paragraph 1 to the fourth character
    // of paragraph 3; the "|" makes the boundaries between parts visible.
    while ((n = item->GetSelTextPart(sz, sizeof(sz), FALSE, FALSE, FALSE)) > 0)
        strParts += std::string(sz, n) + "|";
    EXPECT_EQ("holds a few words\r\n|paragraph 2 holds a few words\r\n|para\r\n|", strParts);
    EXPECT_EQ(0, item->GetSelTextPart(sz, sizeof(sz), FALSE, FALSE, FALSE));

    // Highlights: the text of one, and the walk over one colour.
    item->arHilit.Add(CCHilit(Pos(4, 0), Pos(5, 9), clrRed, 3));
    item->arHilit.Add(CCHilit(Pos(6, 0), Pos(6, 4), clrBlue, 4));
    item->arHilit.Add(CCHilit(Pos(7, 12), Pos(7, 17), clrRed, 5));
    ASSERT_TRUE(item->GetHilitText(3, sz, sizeof(sz), FALSE, FALSE, FALSE));
    EXPECT_STREQ("paragraph 4 holds a few words\r\nparagraph\r\n", sz);
    EXPECT_FALSE(item->GetHilitText(99, sz, sizeof(sz), FALSE, FALSE, FALSE));
    EXPECT_FALSE(item->GetNextHilitText(sz, sizeof(sz), FALSE, FALSE)) << "no walk begun";
    EXPECT_FALSE(item->FindHilitByColor(clrGreen));
    // Begins the walk that GetNextHilitText continues, so it has to come first. The walk passes
    // over the blue number 4 and yields numbers 3 and 5, the first of them as one text across two
    // paragraphs, and then ends with FALSE.
    ASSERT_TRUE(item->FindHilitByColor(clrRed));
    std::vector<std::string> texts;
    while (item->GetNextHilitText(sz, sizeof(sz), FALSE, FALSE))
        texts.push_back(sz);
    EXPECT_EQ(std::vector<std::string>({ "paragraph 4 holds a few words\r\nparagraph\r\n", "holds\r\n" }),
              texts);

    // The highlights under the kept caret go, and only they.
    item->cvCaret = CCViewCaret(CCVPos(6, 2));
    item->RemoveHilitAtCaret();
    ASSERT_EQ(2, item->GetKeptHilits().GetSize());
    EXPECT_EQ(3, item->GetKeptHilits()[0].nId);

    // A palette's colours replaced, and that palette selected.
    int nPalette = item->AddPalette(clrWhite, clrBlack, clrRed, clrWhite, clrBlack, clrRed,
                                    clrWhite, clrBlack, clrRed, clrWhite, clrBlack, clrRed);
    ASSERT_EQ(1, nPalette);
    EXPECT_TRUE(item->SetPaletteColors(1, clrGreen, clrBlack, clrRed, clrWhite, clrBlack, clrRed,
                                       clrWhite, clrBlack, clrRed, clrWhite, clrBlack, clrRed));
    EXPECT_EQ(1, item->GetKeptState().GetPalette());
    CCColor aclrNow[12];
    item->GetKeptState().GetPaletteColors(aclrNow);
    // Green was not among the colours the palette was added with, so finding it among the twelve
    // in use proves both the replacement and the selection of palette 1.
    EXPECT_NE(aclrNow + 12, std::find(aclrNow, aclrNow + 12, clrGreen)) << "the new text colour is in use";
    EXPECT_FALSE(item->SetPaletteColors(7, clrGreen, clrBlack, clrRed, clrWhite, clrBlack, clrRed,
                                        clrWhite, clrBlack, clrRed, clrWhite, clrBlack, clrRed));
}

} // namespace

} // namespace view_test
