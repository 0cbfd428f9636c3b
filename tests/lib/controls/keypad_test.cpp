// The key pad: lockable and momentary keys with their events, single lock, keep one locked,
// paging, listener masks, the read-only pad, focus movement, the grid and its limits.
#include "ctltest.h"
#include "cckeypad.h"
#include "cckeyitm.h"
#include "ccsprlst.h"
#include "ccmsg.h"
#include "cctoltip.h"

#include <functional>
#include <memory>

// Named, so that this file's helpers keep to it when the tests' sources are compiled together.
namespace keypad_test {

namespace {

const COLORREF kUp = RGB(220, 220, 180);
const COLORREF kDown = RGB(90, 120, 200);
const COLORREF kOff = RGB(128, 128, 128);

// The numbers in these lists are event codes in the order heard. As the tests use them, 1 is a
// momentary key going down and 2 coming up, 3 comes ahead of a press or a lock change, 4 tells a
// double click, 5 a lock, 6 an unlock and 7 the Escape key.
typedef std::vector<WPARAM> Events;

// Labels from a plain list of strings.
class Labels : public CCSuperList {
public:
    // Sets the base class's count from the strings. The getters hand out pointers into the stored
    // strings, so the list must stay unchanged and outlive the pad that shows it; the tests
    // declare it before the pad.
    Labels(std::vector<std::string> v) : items(v) { nCount = (int)items.size(); }
    LPCSTR GetItem(int i) override { return items[i].c_str(); }
    LPCSTR GetItemText(int i) override { return items[i].c_str(); }
    LPCSTR GetItemRaw(int i, int) override { return items[i].c_str(); }
    std::vector<std::string> items;
};

class Listener : public HostWindow {
public:
    // Returns what was heard and empties the record, so each expectation covers just the events
    // since the previous call.
    Events Take() { Events v = events; events.clear(); return v; }
    Events events;
    std::function<void()> onEvent;
    int nNextCtl = 0;

protected:
    afx_msg LRESULT OnPadEvent(WPARAM wParam, LPARAM)
    {
        // Recorded before the callback runs, so a callback that changes the pad already finds the
        // event that started it in the list.
        events.push_back(wParam);
        if (onEvent)
            onEvent();
        return 0;
    }
    afx_msg LRESULT OnNextCtl(WPARAM, LPARAM) { nNextCtl++; return 0; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Listener, HostWindow)
    ON_MESSAGE(CCM_KEYPADEVENT, OnPadEvent)
    ON_MESSAGE(WM_NEXTDLGCTL, OnNextCtl)
END_MESSAGE_MAP()

struct Skin {
    Skin()
    {
        // Each image is one flat colour, a different one per state, so a single pixel of a key is
        // enough to tell how it is drawn.
        FillImage(up, 120, 40, kUp);
        FillImage(down, 120, 40, kDown);
        FillImage(off, 120, 40, kOff);
    }
    CCImage up, down, off;
};

class KeyPadTest : public testing::Test {
protected:
    void SetUp() override
    {
        // With the virtual clock, time between clicks passes through Tick, which decides whether
        // two clicks count as a double click.
        host::UseVirtualClock();
        TestFonts();
    }
    void TearDown() override
    {
        // A test that ends with the button down could leave the capture set or messages queued;
        // both are cleared here so that the next test starts fresh.
        ReleaseCapture();
        Pump();
    }
    // A pad of four keys of 30 x 40 in a row; keys 0-2 are lockable (code j names key j).
    void Build(CCKeyPad& pad, int nCodes = 3)
    {
        pad.Create(0, CRect(10, 10, 130, 50), &parent, 1);
        // Keys beyond the number of codes are momentary: the default of 3 leaves key 3 momentary,
        // and a count of 2 leaves keys 2 and 3 so.
        for (int j = 0; j < nCodes; j++)
            pad.AddCode((short)j);
        for (int k = 0; k < 4; k++)
            pad.AddKey(CCRect(k * 30, 0, k * 30 + 30, 40), "tip", CCRect(-1, -1, 0, 0));
        pad.AddInformWnd(&parent, 0xFFFF);
        // The focus is needed for injected keys to reach the pad. What the set-up itself raises is
        // pumped and thrown away, so a test starts with an empty record.
        pad.SetFocus();
        Pump();
        parent.Take();
    }
    void Click(CCKeyPad& pad, int nKey)
    {
        Tick(1000);                              // never a double click
        // The middle of the key in the layout Build makes: key 2 is clicked at 75, 20 of the pad.
        // A pad with another layout needs its own point.
        CPoint p = OnScreen(&pad, nKey * 30 + 15, 20);
        host::InjectClick(p.x, p.y);
        Pump();
    }
    COLORREF KeyColour(CCKeyPad& pad, int nKey)
    {
        HDC h = ::GetDC(pad.m_hWnd);
        // Reads near the key's lower left corner, for key 3 at 94, 35. The pad must have been
        // painted already, so callers pump first.
        COLORREF c = GetPixel(h, nKey * 30 + 4, 35);
        ::ReleaseDC(pad.m_hWnd, h);
        return c;
    }
    void Key(UINT vk) { host::InjectKey(vk); Pump(); }

    // As fixture members, the listener and the images outlive the pads, which are locals of the
    // test bodies.
    Listener parent;
    Skin skin;
};

TEST_F(KeyPadTest, SingleLockReleasesTheOtherAndKeepOneRefusesTheLastUnlock)
{
    CCKeyPad pad(&skin.off, &skin.up, &skin.down, 1, 2, NULL, clrBlack, clrWhite, 0, 0, FALSE);
    Build(pad);
    pad.LockKey(0);
    parent.Take();
    Click(pad, 1);
    // Just the newly locked key is told: key 0 is released by the single lock without an event of
    // its own.
    EXPECT_EQ((Events{3, 5}), parent.Take());
    EXPECT_FALSE(pad.IsKeyLocked(0));
    EXPECT_TRUE(pad.IsKeyLocked(1));
    EXPECT_EQ(kUp, KeyColour(pad, 0));
    EXPECT_EQ(kDown, KeyColour(pad, 1));
    Click(pad, 1);
    EXPECT_EQ((Events{3, 6}), parent.Take());
    EXPECT_TRUE(pad.AreNoneLocked());
    EXPECT_EQ(kUp, KeyColour(pad, 1));

    pad.SetKeepOneLocked(TRUE);                  // none locked: the first entry is locked
    EXPECT_TRUE(pad.IsKeyLocked(0));
    EXPECT_TRUE(parent.Take().empty());
    // Key 0 is the one locked entry, so its unlock is refused before even event 3 is raised.
    Click(pad, 0);
    EXPECT_TRUE(parent.Take().empty());
    EXPECT_TRUE(pad.IsKeyLocked(0));

    // Enabling an unlocked key whose unlock keep-one refuses: its entry stays locked, silently.
    CCKeyPad lone(&skin.off, &skin.up, &skin.down, 1, 2, NULL, clrBlack, clrWhite, 0, 0, FALSE);
    Build(lone, 2);
    lone.EnableKey(0, FALSE);
    lone.LockKey(1);
    lone.SetKeepOneLocked(TRUE);
    lone.EnableKey(1, FALSE);                    // the only locked entry is now disabled
    parent.Take();
    lone.EnableKey(0, TRUE);
    EXPECT_TRUE(lone.IsKeyLocked(0));
    EXPECT_TRUE(parent.Take().empty());
}

// A quick second click presses its key again, then tells the double click: a lockable key locks
// and unlocks, a momentary key goes down and up twice.
TEST_F(KeyPadTest, AQuickSecondClickPressesAgainAndTellsTheDoubleClick)
{
    CCKeyPad pad(&skin.off, &skin.up, &skin.down, 1, 2, NULL, clrBlack, clrWhite, 0, 0, FALSE);
    Build(pad);
    // Key 1 is locked by the first click, so the second press unlocks it (3, 6) and then tells the
    // double click (4). Key 3 has no code, and its 4 falls between down (1) and up (2).
    const struct { int nKey; Events first, second; } cases[] = {
        {1, {3, 5}, {3, 6, 4}},
        {3, {3, 1, 2}, {3, 1, 4, 2}},   // told while the key is down
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nKey);
        Click(pad, c.nKey);
        EXPECT_EQ(c.first, parent.Take());
        // Click would let a second pass first and so never make a double click; this one is
        // injected by hand 120 ms after the other.
        Tick(120);
        CPoint p = OnScreen(&pad, c.nKey * 30 + 15, 20);
        host::InjectClick(p.x, p.y);
        Pump();
        EXPECT_EQ(c.second, parent.Take());
        EXPECT_FALSE(pad.IsKeyLocked(c.nKey));
        EXPECT_EQ(kUp, KeyColour(pad, c.nKey));
        // The capture must be given up after the second release too, or later mouse input would
        // keep going to the pad.
        EXPECT_EQ(nullptr, GetCapture());
    }
}

TEST_F(KeyPadTest, MultiLockAndLockAll)
{
    CCKeyPad pad(&skin.off, &skin.up, &skin.down, 1, 2, NULL, clrBlack, clrWhite, 0, 0, FALSE);
    Build(pad);
    pad.LockAllKeys();                           // single lock: nothing at all
    EXPECT_TRUE(pad.AreNoneLocked());
    EXPECT_TRUE(parent.Take().empty());
    pad.SetSingleLock(FALSE);
    Click(pad, 0);
    Click(pad, 2);
    EXPECT_TRUE(pad.IsKeyLocked(0));
    EXPECT_TRUE(pad.IsKeyLocked(2));
    EXPECT_EQ((Events{3, 5, 3, 5}), parent.Take());
    pad.LockAllKeys();
    EXPECT_TRUE(pad.AreAllLocked());
    // One pair of events stands for the whole call, however many keys it locks; here key 1 was the
    // last one unlocked.
    EXPECT_EQ((Events{3, 5}), parent.Take());
    pad.LockAllKeys();                           // told even when nothing changed
    EXPECT_EQ((Events{3, 5}), parent.Take());
    // With TRUE a disabled key is passed over: codes 0, 1 and 2 are locked, so the answer is 0,
    // and 1 once key 0 is disabled.
    EXPECT_EQ(0, pad.GetLockedCode(TRUE));
    pad.EnableKey(0, FALSE);
    EXPECT_EQ(1, pad.GetLockedCode(TRUE));
}

TEST_F(KeyPadTest, PagingShowsThePageOfTheLockedEntry)
{
    std::vector<std::string> v;
    // Four keys need a label each on four pages: page 0 for nothing locked and one page for each
    // of the three lockable entries. A fifth key would need 20 labels.
    for (int i = 0; i < 16; i++)
        v.push_back("L" + std::to_string(i));
    Labels labels(v);
    CCKeyPad pad(&skin.off, &skin.up, &skin.down, 1, 2, &labels, clrBlack, clrWhite, 1, 0, FALSE);
    Build(pad);
    EXPECT_EQ(4, pad.GetKeyCount());             // 16 labels are 4 pages of 4 keys
    pad.SetSingleLock(FALSE);                    // refused in paging mode
    Click(pad, 2);
    // The page is the locked entry plus one: entry 2 shows page 3, entry 0 page 1, and unlocking
    // it goes back to page 0.
    EXPECT_EQ(3, pad.GetPage());
    Click(pad, 0);
    EXPECT_EQ(1, pad.GetPage());
    EXPECT_FALSE(pad.IsKeyLocked(2));            // still single lock
    Click(pad, 0);
    EXPECT_EQ(0, pad.GetPage());

    // Too few labels: the fifth key is refused.
    EXPECT_FALSE(pad.AddKey(CCRect(0, 0, 5, 5), NULL, CCRect(-1, -1, 0, 0)));
}

TEST_F(KeyPadTest, MomentaryKeysGoDownAndUpWithTheirEvents)
{
    CCKeyPad pad(&skin.off, &skin.up, &skin.down, 1, 2, NULL, clrBlack, clrWhite, 0, 0, FALSE);
    Build(pad);
    CPoint p = OnScreen(&pad, 3 * 30 + 15, 20);
    host::InjectMouseMove(p.x, p.y);
    // Press and release are injected apart, so that the key can be examined while it is held down.
    host::InjectMouseDown(p.x, p.y);
    Pump();
    EXPECT_EQ((Events{3, 1}), parent.Take());
    EXPECT_TRUE(pad.IsKeyDown(3));
    EXPECT_EQ(kDown, KeyColour(pad, 3));
    EXPECT_EQ(3, pad.GetPressedKey());
    // The point lies far to the right of the 120 pixel wide pad, so the release reaches the pad
    // only through the mouse capture.
    host::InjectMouseUp(p.x + 200, p.y);         // released anywhere: it comes up
    Pump();
    EXPECT_EQ((Events{2}), parent.Take());
    EXPECT_FALSE(pad.IsKeyDown(3));
    // The press moved the focus to key 3, so Space works that momentary key; a lockable focus key
    // would have given 3, 5.
    Key(VK_SPACE);                               // the focus key, by the keyboard
    EXPECT_EQ((Events{3, 1, 2}), parent.Take());
}

TEST_F(KeyPadTest, ListenersHearTheEventsTheirMaskSharesABitWith)
{
    // The mask is compared with the bits of the event code, and codes share bits. Mask 1 hears the
    // odd codes 1, 3, 5 and 7, mask 4 hears 4 to 7, and mask 2 hears 2, 3, 6 and 7.
    struct Case { WORD wMask; Events want; };
    const Case cases[] = {
        {0xFFFF, {3, 1, 2, 3, 5, 4, 3, 5, 3, 6, 7}},
        {1, {3, 1, 3, 5, 3, 5, 3, 7}},
        {4, {5, 4, 5, 6, 7}},
        {2, {3, 2, 3, 3, 3, 6, 7}},
    };
    // Declared before the pad so that the listeners outlive it. Each is held by pointer, because
    // its address must not change when the vector grows.
    std::vector<std::unique_ptr<Listener>> ears;
    CCKeyPad pad(&skin.off, &skin.up, &skin.down, 1, 2, NULL, clrBlack, clrWhite, 0, 0, FALSE);
    Build(pad);
    for (const Case& c : cases) {
        ears.emplace_back(new Listener);
        pad.AddInformWnd(ears.back().get(), c.wMask);
    }
    pad.SetFocus();
    CPoint p = OnScreen(&pad, 3 * 30 + 15, 20);
    host::InjectClick(p.x, p.y);                 // 3 1 2
    Pump();
    pad.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));   // 3 5 (key 0 pressed) 4
    Pump();
    pad.LockKey(1);                              // 3 5
    pad.UnlockKey(1);                            // 3 6
    Key(VK_ESCAPE);                              // 7
    for (size_t i = 0; i < ears.size(); i++)
        EXPECT_EQ(cases[i].want, ears[i]->events) << "mask " << cases[i].wMask;
}

TEST_F(KeyPadTest, ChangesFromInsideAListenerRaiseNothing)
{
    CCKeyPad pad(&skin.off, &skin.up, &skin.down, 1, 2, NULL, clrBlack, clrWhite, 0, 0, FALSE);
    Build(pad);
    pad.SetSingleLock(FALSE);
    // The callback already runs on event 3, before the lock of key 0 is told, and again on 5. If
    // its own change raised events, the record would hold more than one 3, 5 pair.
    parent.onEvent = [&] { pad.LockKey(2); };
    pad.LockKey(0);
    EXPECT_EQ((Events{3, 5}), parent.Take());
    EXPECT_TRUE(pad.IsKeyLocked(2));             // the change itself is made
}

TEST_F(KeyPadTest, ReadOnlyPadKeepsTabAndEscapeOnly)
{
    CCKeyPad pad(&skin.off, &skin.up, &skin.down, 1, 2, NULL, clrBlack, clrWhite, 0, 0, FALSE);
    Build(pad);
    pad.SetReadOnly(TRUE);
    Click(pad, 1);
    Key(VK_SPACE);
    Key(VK_RETURN);
    Key(VK_RIGHT);
    EXPECT_TRUE(parent.Take().empty());
    EXPECT_TRUE(pad.AreNoneLocked());
    // Neither the click on key 1 nor the right arrow has moved the focus.
    EXPECT_EQ(0, pad.GetFocusKey());
    Key(VK_ESCAPE);
    EXPECT_EQ(Events{7}, parent.Take());
    Key(VK_TAB);
    // Tab is passed on to the parent as WM_NEXTDLGCTL, which the listener counts.
    EXPECT_EQ(1, parent.nNextCtl);
}

TEST_F(KeyPadTest, ArrowsMoveTheFocusAroundAndStayWhenNothingIsEnabled)
{
    CCKeyPad pad(&skin.off, &skin.up, &skin.down, 1, 2, 2, 3, NULL, clrBlack, clrWhite, 0, 0, FALSE);
    pad.Create(0, CRect(10, 10, 99, 49), &parent, 1);    // 89 x 39: cells of 30 x 20
    pad.AddInformWnd(&parent, 0xFFFF);
    pad.SetFocus();
    Pump();
    struct Step { UINT vk; short nFocus; };
    // Keys 0 to 2 form the upper row and 3 to 5 the lower. Left and right go round within a row,
    // so left from 3 gives 5; up and down go round within a column, so up from 0 gives 3.
    const Step steps[] = {
        {VK_RIGHT, 1}, {VK_RIGHT, 2}, {VK_RIGHT, 0},   // past the row's end: round the row
        {VK_UP, 3}, {VK_LEFT, 5}, {VK_DOWN, 2}, {VK_DOWN, 5},
    };
    for (const Step& s : steps) {
        Key(s.vk);
        EXPECT_EQ(s.nFocus, pad.GetFocusKey()) << "key " << s.vk;
    }
    EXPECT_TRUE(parent.Take().empty());          // moving the focus by keys raises nothing
    pad.EnableKey(4, FALSE);
    EXPECT_EQ(5, pad.GetFocusKey());
    Key(VK_LEFT);
    EXPECT_EQ(3, pad.GetFocusKey());             // the disabled key is skipped
    pad.EnableAllKeys(FALSE);
    // Which key keeps the focus when all are disabled is left open. What matters is that the
    // search for an enabled key ends and changes nothing.
    short nFocus = pad.GetFocusKey();
    for (UINT vk : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN})
        Key(vk);
    EXPECT_EQ(nFocus, pad.GetFocusKey());
}

TEST_F(KeyPadTest, GridCellsCountingAndLimits)
{
    CCKeyPad grid(&skin.off, &skin.up, &skin.down, 1, 2, 3, 4, NULL, clrBlack, clrWhite, 0, 0, FALSE);
    grid.Create(0, CRect(0, 0, 100, 60), &parent, 1);
    ASSERT_EQ(12, grid.GetKeyCount());
    EXPECT_EQ(CRect(0, 0, 25, 20), CRect(grid.GetKeyRect(0)));
    // Three rows of four columns in 100 x 60 give cells of 25 x 20; key 11 is row 2, column 3, so
    // it starts at 75, 40.
    EXPECT_EQ(CRect(75, 40, 100, 60), CRect(grid.GetKeyRect(11)));

    for (int k : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11})
        grid.EnableKey(k, FALSE);
    struct Case { int n; short nCount, nNth; };
    // With only keys 0 and 2 enabled, the count takes in key n itself, so n = 2 gives 2. The nth
    // code counts from 1: the second is 2, while 0 and anything past the last give -1.
    const Case cases[] = {{0, 1, -1}, {1, 1, 0}, {2, 2, 2}, {11, 2, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.nCount, grid.CountEnabledKeys(c.n)) << c.n;
        EXPECT_EQ(c.nNth, grid.GetNthEnabledCode(c.n)) << c.n;
    }
    grid.EnableKey(0, FALSE);
    grid.EnableKey(2, FALSE);
    // With no key enabled the count is -1, not 0, so a caller must not use the result as a number
    // of keys unchecked.
    EXPECT_EQ(-1, grid.CountEnabledKeys(11));

    CCKeyPad big(&skin.off, &skin.up, &skin.down, 1, 2, NULL, clrBlack, clrWhite, 0, 0, FALSE);
    big.Create(0, CRect(0, 0, 100, 60), &parent, 2);
    for (int i = 0; i < 256; i++) {
        ASSERT_TRUE(big.AddKey(CCRect(0, 0, 1, 1), NULL, CCRect(-1, -1, 0, 0)));
        ASSERT_TRUE(big.AddCode((short)i));
    }
    EXPECT_FALSE(big.AddKey(CCRect(0, 0, 1, 1), NULL, CCRect(-1, -1, 0, 0)));
    EXPECT_FALSE(big.AddCode(0));
    EXPECT_EQ(256, big.GetKeyCount());

    // A pad without keys takes the keyboard without reading a key.
    CCKeyPad empty(&skin.off, &skin.up, &skin.down, 1, 2, NULL, clrBlack, clrWhite, 0, 0, FALSE);
    empty.Create(0, CRect(0, 0, 10, 10), &parent, 3);
    empty.SetFocus();
    for (UINT vk : {VK_LEFT, VK_SPACE, VK_DOWN})
        Key(vk);
    EXPECT_EQ(0, empty.GetFocusKey());
}

// Takes the place of a listener window: an attached pad tells its events to the item through
// Inform.
class PadItem : public CCKeyPadItemData {
public:
    void Inform(WORD nEvent) override { events.push_back(nEvent); }
    Events events;
};

TEST_F(KeyPadTest, AttachedPadWorksOnTheItemsDataAndGivesTheFocusKeyBack)
{
    PadItem item;
    item.rc = CCRect(10, 10, 70, 50);
    for (int k = 0; k < 2; k++) {
        CCRect rc(k * 30, 0, k * 30 + 30, 40);
        item.arKeyRects.Add(rc);
        item.arFrameRects.Add(rc);
        item.arCodes.Add((short)k);
    }
    // The counts are kept apart from the arrays, so they must be set to match the two entries
    // added above.
    item.nKeyCount = item.nCodeCount = 2;
    item.setLock.Set(1, TRUE);
    item.pImageUp = &skin.up;
    item.pImageDown = &skin.down;
    // Declared before the pad so that it outlives it. Its window exists only while the item is
    // attached: attaching makes it and detaching destroys it.
    CCToolTip tip(94, 0, 2, FALSE);
    item.pToolTip = &tip;
    CCKeyPad pad;
    // The 5 x 5 size is a placeholder: the click at 15, 20 below can hit a key only once attaching
    // has given the pad the item's rectangle.
    pad.Create(0, CRect(0, 0, 5, 5), &parent, 1);
    pad.SendMessage(CCM_ATTACH, 0, (LPARAM)&item);
    EXPECT_EQ(2, pad.GetPage());                 // from the locked entry
    EXPECT_TRUE(tip.m_hWnd != NULL);
    Click(pad, 0);
    // The lock moves from entry 1 to entry 0 in the item's own set, before any detach.
    EXPECT_TRUE(item.setLock.IsSet(0));
    EXPECT_FALSE(item.setLock.IsSet(1));
    EXPECT_EQ((Events{3, 5}), item.events);
    EXPECT_TRUE(parent.Take().empty());
    // Moves the focus from key 0, where the click put it, to key 1; the item gets that key back at
    // the detach.
    pad.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    pad.SendMessage(CCM_DETACH, 0, 0);
    EXPECT_EQ(1, item.nFocusKey);
    EXPECT_EQ(nullptr, tip.m_hWnd);
    EXPECT_EQ(0, pad.GetKeyCount());
}

TEST_F(KeyPadTest, LooksBothWays)
{
    // An English and a right-to-left pad, the middle key locked; the second pad has the focus.
    Board board(260, 50);
    Labels en({"Yes", "No", "Help"});
    // Keys are filled from the left, so the list runs backwards to put Yes on the right-hand key.
    Labels fa({RTL_HELP_LTR, RTL_NO_LTR, RTL_YES_LTR});   // laid out from the right
    CCImage up, down, off;
    BevelImage(up, 120, 40, RGB(225, 225, 210));
    BevelImage(down, 120, 40, RGB(150, 185, 230));
    BevelImage(off, 120, 40, RGB(170, 170, 170));
    CCKeyPad ltr(&off, &up, &down, 13, 2, 1, 3, &en, clrBlack, CCColor(0, 0, 128), 0, 0, FALSE);
    CCKeyPad rtl(&off, &up, &down, 1, 0, 1, 3, &fa, clrBlack, CCColor(0, 0, 128), 0, 0, FALSE);
    ltr.Create(0, CRect(5, 5, 125, 45), &board, 1);
    rtl.Create(0, CRect(135, 5, 255, 45), &board, 2);
    for (CCKeyPad* p : {&ltr, &rtl}) {
        // All three keys get codes before the lock, since a key without one is momentary and could
        // not be shown locked.
        for (short j = 0; j < 3; j++)
            p->AddCode(j);
        p->LockKey(1);
    }
    rtl.SetFocus();
    Pump();
    ExpectGolden(&board, "keypad");
}

} // namespace

} // namespace keypad_test
