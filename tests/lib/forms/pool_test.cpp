// The control pool's lending and the form item's attach protocol, focus, hit test and regions.
#include "formtest.h"
#include "cctabbtn.h"

namespace {

// Every test gets a fresh bank, so slot counts start at 0 and control ids at 200. The bank is
// declared after the parent and is therefore destroyed while that window still exists.
class PoolTest : public testing::Test {
protected:
    // Kinds are registered with the class, not with one bank, and a kind must be registered before
    // an item of it can be shown.
    void SetUp() override { RegisterProbeKind(); }
    HostWindow parent;
    CCItemBank bank;
};

TEST_F(PoolTest, LendsTheLowerFreeSlotAndNumbersIdsAcrossKinds)
{
    ProbeItem a(&bank, CCRect(0, 0, 9, 9)), b(&bank, CCRect(0, 0, 9, 9));
    CCTabStatic label(&bank, CCRect(0, 0, 9, 9), "", 13, 2, clrWhite, clrBlack, 0, NULL, 0, 0, 1, 0, 13);
    ASSERT_TRUE(a.Show(&parent));
    ASSERT_TRUE(label.Show(&parent));
    ASSERT_TRUE(b.Show(&parent));
    // Ids follow the order of the Show calls, whatever the kind: the label shown between the two
    // probes takes 201.
    EXPECT_EQ(200, a.GetWnd()->GetDlgCtrlID());
    EXPECT_EQ(201, label.GetWnd()->GetDlgCtrlID());
    EXPECT_EQ(202, b.GetWnd()->GetDlgCtrlID());
    CWnd* pFirst = a.GetWnd();

    // Both probe windows free: the lower slot goes out first, whoever asks.
    b.Hide();
    // The windows come back in the order b, a. Lending the one returned first would give b its old
    // window again, but slot 0 is expected.
    a.Hide();
    EXPECT_EQ(3, bank.GetSlotCount());
    ASSERT_TRUE(b.Show(&parent));
    EXPECT_EQ(pFirst, b.GetWnd());
    EXPECT_EQ(2, b.Probe()->nAttach);   // a's lending and b's
    EXPECT_EQ(3, bank.GetSlotCount());
    b.Hide();
    label.Hide();
}

TEST_F(PoolTest, ReturnedWindowIsHiddenParentlessAndEnabled)
{
    ProbeItem item(&bank, CCRect(0, 0, 9, 9));
    // Disabling the item first makes the reset visible: the window is lent disabled and must come
    // back enabled.
    item.Enable(FALSE);
    ASSERT_TRUE(item.Show(&parent));
    // The pointer is kept because GetWnd gives null after Hide, while the pool keeps the window
    // itself alive for the next borrower.
    CWnd* pWnd = item.GetWnd();
    EXPECT_TRUE(pWnd->GetStyle() & WS_DISABLED);
    EXPECT_TRUE(pWnd->IsWindowVisible());
    EXPECT_EQ(parent.m_hWnd, ::GetParent(pWnd->m_hWnd));

    EXPECT_TRUE(item.Hide());
    EXPECT_EQ(nullptr, item.GetWnd());
    EXPECT_EQ(1, ((ProbeWnd*)pWnd)->nDetach);
    EXPECT_FALSE(pWnd->GetStyle() & WS_DISABLED);
    // The style bit is tested because IsWindowVisible also answers FALSE when just an ancestor is
    // hidden.
    EXPECT_FALSE(pWnd->GetStyle() & WS_VISIBLE);
    HWND hOwner = ::GetParent(pWnd->m_hWnd);
    EXPECT_TRUE(hOwner == nullptr || hOwner == ::GetDesktopWindow());
    EXPECT_FALSE(bank.IsSlotInUse(0));

    // A window the pool never lent is refused and changes nothing.
    HostWindow stranger;
    EXPECT_FALSE(bank.ReturnWnd(&stranger));
}

TEST_F(PoolTest, ListBoxSlotGetsNewWindowUnderTheSameId)
{
    // The registration outlives this test's bank, so it is taken back with a null maker at the
    // end.
    CCItemBank::RegisterKind(CCItemBank::kListBoxKind, ProbeWnd::Make);
    ProbeItem other(&bank, CCRect(0, 0, 9, 9));
    ProbeItem list(&bank, CCRect(0, 0, 9, 9), 1, nullptr, CCItemBank::kListBoxKind);
    // Showing this one first takes slot 0, which puts the list item in slot 1 with id 201.
    other.Show(&parent);
    ASSERT_TRUE(list.Show(&parent));
    // The counter is shared by all probe windows, so the check compares with its value at this
    // point and not with zero.
    int nGone = ProbeWnd::nGone;
    HWND hFirst = list.GetWnd()->m_hWnd;
    list.Hide();
    ASSERT_TRUE(list.Show(&parent));
    EXPECT_EQ(nGone + 1, ProbeWnd::nGone);
    EXPECT_FALSE(::IsWindow(hFirst));
    EXPECT_EQ(201, list.GetWnd()->GetDlgCtrlID());
    EXPECT_EQ(list.GetWnd(), bank.GetSlotWnd(1));
    list.Hide();
    other.Hide();
    CCItemBank::RegisterKind(CCItemBank::kListBoxKind, nullptr);
}

TEST_F(PoolTest, KindWithoutWindowClassFailsToShow)
{
    ProbeItem item(&bank, CCRect(0, 0, 9, 9), 1, nullptr, 20);
    EXPECT_FALSE(CCItemBank::IsKindRegistered(20));
    EXPECT_FALSE(item.Show(&parent));
    EXPECT_FALSE(item.IsAttached());
    // A failed Show must not leave a slot behind, and Hide on an item that holds no window still
    // reports success.
    EXPECT_EQ(0, bank.GetSlotCount());
    EXPECT_TRUE(item.Hide());
}

TEST_F(PoolTest, ShowAndHideAreIdempotent)
{
    ProbeItem item(&bank, CCRect(5, 6, 14, 15));
    EXPECT_TRUE(item.Hide());
    ASSERT_TRUE(item.Show(&parent));
    ProbeWnd* pWnd = item.Probe();
    EXPECT_TRUE(item.Show(&parent));
    EXPECT_EQ(pWnd, item.Probe());
    // The second Show neither attaches again nor borrows another window.
    EXPECT_EQ(1, pWnd->nAttach);
    EXPECT_EQ(1, bank.GetSlotCount());
    CRect rc;
    pWnd->GetWindowRect(&rc);
    parent.ScreenToClient(&rc);
    // The item's edges are inclusive and CRect's right and bottom are not: 5 to 14 becomes 5 to
    // 15, a width of 10.
    EXPECT_EQ(CRect(5, 6, 15, 16), rc);
    EXPECT_TRUE(item.Hide());
    EXPECT_TRUE(item.Hide());
    EXPECT_EQ(1, pWnd->nDetach);
}

TEST_F(PoolTest, DetachedStateTakesEffectAtTheNextShow)
{
    ProbeItem a(&bank, CCRect(0, 0, 9, 9)), b(&bank, CCRect(20, 0, 29, 9));
    ASSERT_TRUE(a.Show(&parent));
    a.TakeFocus(TRUE);
    EXPECT_TRUE(a.HasFocus());
    // Asked while detached: accepted, and given right after the attach.
    EXPECT_TRUE(b.TakeFocus(TRUE));
    EXPECT_FALSE(b.HasFocus());
    // Invisible is not the same as detached: the item still gets a window and even the focus it
    // asked for, but the window stays hidden.
    b.SetVisible(FALSE);
    ASSERT_TRUE(b.Show(&parent));
    EXPECT_TRUE(b.HasFocus());
    EXPECT_FALSE(b.GetWnd()->IsWindowVisible());
    EXPECT_TRUE(b.SetVisible(TRUE) == FALSE);   // the window was hidden before
    EXPECT_TRUE(b.GetWnd()->IsWindowVisible());

    // Not a tab stop, or disabled: refused.
    b.SetTabStop(0);
    EXPECT_FALSE(b.TakeFocus(TRUE));
    // The tab stop is restored first, so that the next refusal can come only from the disabled
    // state.
    b.SetTabStop(1);
    b.Enable(FALSE);
    EXPECT_FALSE(b.TakeFocus(TRUE));
    EXPECT_TRUE(b.GetWnd()->GetStyle() & WS_DISABLED);
    b.Enable(TRUE);
    EXPECT_FALSE(b.GetWnd()->GetStyle() & WS_DISABLED);
    a.Hide();
    b.Hide();
}

TEST_F(PoolTest, HitTestTakesInclusiveEdgesAtConstruction)
{
    ProbeItem item(&bank, CCRect(10, 10, 20, 20), -7);
    struct Case {
        int x, y;
        int nWant;
    } built[] = { { 10, 10, -7 }, { 20, 20, -7 }, { 21, 20, CC_NO_ITEM }, { 9, 15, CC_NO_ITEM } };
    for (const Case& c : built)
        EXPECT_EQ(c.nWant, item.HitTest(c.x, c.y)) << c.x << "," << c.y;
    // Move takes exclusive right and bottom edges, unlike the constructor. The same four numbers
    // now cover 10 to 19, so (20, 20) no longer hits.
    item.Move(10, 10, 20, 20);
    EXPECT_EQ(-7, item.HitTest(19, 19));
    EXPECT_EQ(CC_NO_ITEM, item.HitTest(20, 20));

    item.Enable(FALSE);
    EXPECT_EQ(CC_NO_ITEM, item.HitTest(15, 15));
    item.Enable(TRUE);
    item.SetVisible(FALSE);
    EXPECT_EQ(CC_NO_ITEM, item.HitTest(15, 15));
    item.SetVisible(TRUE);

    // A hidden parent hides the item from hit tests and the focus.
    ASSERT_TRUE(item.Show(&parent));
    EXPECT_EQ(-7, item.HitTest(15, 15));
    // The item's own visible flag is still set here, so the hit test has to look at the real
    // visibility of its window.
    parent.ShowWindow(SW_HIDE);
    EXPECT_EQ(CC_NO_ITEM, item.HitTest(15, 15));
    EXPECT_FALSE(item.TakeFocus(TRUE));
    parent.ShowWindow(SW_SHOW);
    item.Hide();
}

TEST_F(PoolTest, ToolRectCoversTheWindowOnlyWithATip)
{
    char szTip[] = "tip";
    ProbeItem with(&bank, CCRect(10, 20, 29, 29), 1, szTip), without(&bank, CCRect(10, 20, 29, 29));
    CRect rc;
    // The rectangle is in the window's own coordinates: 10 to 29 is 20 wide and 20 to 29 is 10
    // high. Without a tip it is empty.
    EXPECT_EQ(CRect(0, 0, 20, 10), *with.GetToolRect(&rc));
    EXPECT_EQ(CRect(0, 0, 0, 0), *without.GetToolRect(&rc));
}

TEST_F(PoolTest, EachBorrowerGetsItsOwnRegionCopyRemovedOnHide)
{
    CRgn shape;
    // Windows takes ownership of a region set on a window, so one handle cannot serve two windows
    // and the item as well.
    shape.CreateEllipticRgn(0, 0, 10, 10);
    ProbeItem a(&bank, CCRect(0, 0, 9, 9)), b(&bank, CCRect(0, 0, 9, 9));
    a.SetRegion(&shape);
    b.SetRegion(&shape);
    ASSERT_TRUE(a.Show(&parent));
    ASSERT_TRUE(b.Show(&parent));
    CRgn got;
    // GetWindowRgn copies into an existing region, so one has to be created first. It returns
    // ERROR for a window without a region.
    got.CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, a.GetWnd()->GetWindowRgn((HRGN)got.m_hObject));
    EXPECT_TRUE(got.EqualRgn(&shape));
    // The corner lies outside the ellipse but inside its bounding box, so this tells the real
    // shape from a plain rectangle.
    EXPECT_FALSE(got.PtInRegion(0, 0));
    EXPECT_NE(ERROR, b.GetWnd()->GetWindowRgn((HRGN)got.m_hObject));

    CWnd* pWnd = a.GetWnd();
    a.Hide();
    EXPECT_EQ(ERROR, pWnd->GetWindowRgn((HRGN)got.m_hObject));
    // The next borrower without a shape starts rectangular; the item's shape is untouched.
    ProbeItem plain(&bank, CCRect(0, 0, 9, 9));
    ASSERT_TRUE(plain.Show(&parent));
    EXPECT_EQ(pWnd, plain.GetWnd());
    EXPECT_EQ(ERROR, pWnd->GetWindowRgn((HRGN)got.m_hObject));
    EXPECT_TRUE(shape.PtInRegion(5, 5));
    plain.Hide();
    b.Hide();
}

TEST_F(PoolTest, ItemListenerHearsOnlyWhileItHoldsAWindow)
{
    RecordingWnd wnd;
    ProbeItem target(&bank, CCRect(0, 0, 9, 9));
    CCItemListeners list;
    list.AddWnd(&wnd, 0x0001);
    list.AddItem(&target, 0x0001);
    list.AddWnd(&wnd, 0x0002);
    list.AddWnd(&wnd, 0x0001);   // past the three pre-sized records
    // Code 1 matches the two window records with mask 1, giving 2 messages. The unmasked send
    // below reaches all three window records, giving 5. Adding the same window again does not
    // merge its records.
    list.Send(CCM_BUTTONCOMMAND, 1, -3, TRUE);
    EXPECT_EQ(2u, wnd.msgs.size());   // masks tested; the item holds no window
    EXPECT_EQ((LPARAM)-3, wnd.lparams[0]);
    list.Send(CCM_BUTTONCOMMAND, 2, 0, FALSE);
    EXPECT_EQ(5u, wnd.msgs.size());   // no mask test: every window record
}

} // namespace
