// The key-pad, radio-strip and map items: state kept while their page is hidden, events raised
// once it shows, and what they keep in the profile.
#include "formtest.h"
#include "cctab.h"
#include "cctabbtn.h"
#include "cctabkyp.h"
#include "cctabrad.h"
#include "cckeypad.h"
#include "ccradbtn.h"

#include <algorithm>

namespace {

// Items made in a test body are destroyed before these members, so the bank and images they point
// to are still alive. The members are built in the order written and destroyed in reverse.
class PadTest : public testing::Test {
protected:
    // Passing NULL as the key deletes the whole profile section, so locks, options or offsets
    // stored by an earlier test cannot leak in. A test that uses another section name must add it
    // to the list.
    void SetUp() override
    {
        TestFonts();
        FillImage(up, 80, 20, RGB(200, 200, 200));
        FillImage(down, 80, 20, RGB(90, 90, 90));
        FillImage(off, 80, 20, RGB(160, 160, 160));
        for (LPCSTR p : { "Box", "Strip", "Map" })
            app.WriteProfileString(p, NULL, NULL);
    }
    // The installer's option box: two keys, two entries.
    CCTabKeyPad* MakeBox()
    {
        // The caller owns the pad until it is given to a page. "Box" is also its profile section,
        // so two pads made here share stored locks.
        CCTabKeyPad* pPad = new CCTabKeyPad(&bank, CCRect(0, 0, 79, 19), "Box", &off, &up, &down,
                                            13, 2, NULL, clrBlack, clrWhite, 0, 0, FALSE);
        // The face rectangle (-1, -1, 0, 0) stands for no face, and the frame then becomes the key
        // itself. The second key's explicit (0, 0, 40, 20) is kept as given.
        pPad->AddKey(CCRect(0, 0, 40, 20), "one", CCRect(-1, -1, 0, 0));
        pPad->AddKey(CCRect(40, 0, 80, 20), "two", CCRect(0, 0, 40, 20));
        pPad->AddCode(0);
        pPad->AddCode(1);
        return pPad;
    }
    host::TemporaryRoot root;
    CWinApp app{ "ZelkFormsTest" };
    HostWindow parent;
    CCItemBank bank;
    CCImage up, down, off;
};

TEST_F(PadTest, DetachedLocksFollowTheModes)
{
    std::unique_ptr<CCTabKeyPad> pad(MakeBox());
    EXPECT_EQ(CCRect(0, 0, 40, 20), pad->arFrameRects[0]);   // no face: the key itself
    EXPECT_EQ(CCRect(0, 0, 40, 20), pad->arFrameRects[1]);
    EXPECT_TRUE(pad->AreNoneLocked());
    // Turning the mode on with nothing locked must lock key 0 at once. Locking key 0 again must
    // leave it locked, not toggle it.
    pad->SetKeepOneLocked(TRUE);
    EXPECT_TRUE(pad->IsKeyLocked(0));
    pad->LockKey(0);
    EXPECT_TRUE(pad->IsKeyLocked(0));
    EXPECT_FALSE(pad->IsKeyLocked(1));
    pad->UnlockKey(0);                      // the last one stays
    EXPECT_TRUE(pad->IsKeyLocked(0));
    pad->LockKey(1);                        // single lock: 0 goes
    EXPECT_FALSE(pad->IsKeyLocked(0));
    EXPECT_EQ(1, pad->GetLockedCode(FALSE));
    // Key 1 holds the lock and gave code 1 above. Once it is disabled, the query with TRUE has to
    // answer -1.
    pad->EnableKey(1, FALSE);
    EXPECT_EQ(-1, pad->GetLockedCode(TRUE));
    pad->LockAllKeys();                     // nothing in single-lock mode
    EXPECT_FALSE(pad->AreAllLocked());
    // Single lock has to be off before LockAllKeys has an effect. Key 1 is still disabled here,
    // yet AreAllLocked must be true.
    pad->SetSingleLock(FALSE);
    pad->LockAllKeys();
    EXPECT_TRUE(pad->AreAllLocked());
    // Nothing of the window's answers while hidden.
    EXPECT_EQ(0, pad->GetFocusKey());
    EXPECT_EQ(0, pad->CountEnabledKeys(0));
    EXPECT_FALSE(pad->IsKeyDown(0));
    // Without a window the request is dropped, so the next read still gives 0.
    pad->SetFocusKey(1);
    EXPECT_EQ(0, pad->GetFocusKey());
}

TEST_F(PadTest, UserLockSurvivesAPageSwitchAndTheProfile)
{
    RecordingWnd events;
    {
        // The block destroys the container before the profile is read back. The container owns its
        // pages and they own their items, so pPad is dead after it.
        CCTab tab(&bank, "BoxTab", CCRect(0, 0, 199, 99), 13, -1, clrBlack, clrGray);
        CCTabPage* pFirst = new CCTabPage(0, 0, 50, 20, (CCImage*)NULL, NULL, 0, NULL);
        CCTabKeyPad* pPad = MakeBox();
        pPad->SetKeepOneLocked(TRUE);
        pPad->AddInformWnd(&events, 0x0004);   // locked (5), unlocked (6), not focus (3)
        pFirst->AddItem(pPad);
        tab.AddPage(pFirst);
        tab.AddPage(new CCTabPage(50, 0, 100, 20, (CCImage*)NULL, NULL, 0, NULL));
        ASSERT_TRUE(tab.Show(&parent));
        // This pointer is good only while the page is shown: the window goes back to the pool on a
        // switch. That is why the window is asked for afresh after returning to page 0.
        CCKeyPad* pWnd = (CCKeyPad*)pPad->GetWnd();
        ASSERT_TRUE(pWnd);
        pWnd->LockKey(1);                   // as the user's click does
        // The item must know of a lock made on its window straight away, not just after the window
        // has gone.
        EXPECT_TRUE(pPad->IsKeyLocked(1));
        tab.SelectPage(1);
        EXPECT_EQ(nullptr, pPad->GetWnd());
        EXPECT_TRUE(pPad->IsKeyLocked(1));
        EXPECT_FALSE(pPad->IsKeyLocked(0));
        tab.SelectPage(0);
        EXPECT_TRUE(((CCKeyPad*)pPad->GetWnd())->IsKeyLocked(1));
        tab.Hide();
    }
    EXPECT_NE(events.wparams.end(), std::find(events.wparams.begin(), events.wparams.end(), 5u));
    // A code passes when it shares a bit with the mask 4: 5 (101) and 6 (110) do, 3 (011) does
    // not.
    for (WPARAM w : events.wparams)
        EXPECT_TRUE(w & 4) << w;
    BYTE* pData = nullptr;
    UINT nBytes = 0;
    ASSERT_TRUE(app.GetProfileBinary("Box", "BitSetLock", &pData, &nBytes));
    ASSERT_EQ(1u, nBytes);
    // One bit per key, lowest first: key 1 alone gives 0x02. The mask 0x03 limits the check to the
    // two keys that exist.
    EXPECT_EQ(0x02, pData[0] & 0x03);
    delete[] pData;
    std::unique_ptr<CCTabKeyPad> again(MakeBox());
    // The stored byte comes back as eight bits, so the size of the set is not the number of keys.
    EXPECT_EQ(8, again->setLock.GetSize());
    EXPECT_TRUE(again->IsKeyLocked(1));
    EXPECT_FALSE(again->IsKeyLocked(0));
}

TEST_F(PadTest, RadioChangeWhileHiddenIsRaisedOnceAtShow)
{
    RecordingWnd window;
    // This listener is not shown at any point, so it holds no window when the change is raised.
    ProbeItem hidden(&bank, CCRect(0, 0, 1, 1));
    RegisterProbeKind();
    {
        CCTabRadioBtn strip(&bank, CCRect(0, 0, 89, 19), "Strip", &up, &down, 7, 3, 1, 3, FALSE,
                            13, 0, FALSE, FALSE, NULL, 1);
        EXPECT_EQ(1, strip.GetCurItem());
        EXPECT_FALSE(strip.TakeFocus(TRUE));
        strip.AddInformWnd(&window);
        strip.AddInformItem(&hidden);
        // Option 1 is already current, and 3 and -1 lie outside 0 to 2, so the move to 2 is the
        // one real change.
        strip.SetCurItem(1);
        strip.SetCurItem(3);
        strip.SetCurItem(-1);
        strip.SetCurItem(2);
        EXPECT_TRUE(window.msgs.empty());
        ASSERT_TRUE(strip.Show(&parent));
        ASSERT_EQ(1u, window.msgs.size());
        EXPECT_EQ((UINT)CCM_RADIOCHANGE, window.msgs[0]);
        EXPECT_EQ(2u, window.wparams[0]);
        EXPECT_EQ(7, window.lparams[0]);
        // The pending change was used up by the first Show, so showing again must leave the count
        // at 1.
        strip.Hide();
        ASSERT_TRUE(strip.Show(&parent));
        EXPECT_EQ(1u, window.msgs.size());
        strip.SetCurItem(0);                // shown: raised at once
        EXPECT_EQ(2u, window.msgs.size());
        EXPECT_EQ(0, ((CCRadioBtn*)strip.GetWnd())->GetCurItem());
        strip.Hide();
    }
    // The fallback 9 is no valid option, so an entry that was not written cannot pass for 0.
    EXPECT_EQ(0u, app.GetProfileInt("Strip", "CurItem", 9));
    CCTabRadioBtn again(&bank, CCRect(0, 0, 89, 19), "Strip", &up, &down, 7, 3, 1, 3, FALSE, 13,
                        0, FALSE, FALSE, NULL, 1);
    EXPECT_EQ(0, again.GetCurItem());
}

// A stored option outside the strip's options is not kept: the item takes its default, which
// is what the strip shows and what is stored again.
TEST_F(PadTest, AStoredOptionTheStripRefusesGivesWayToTheDefault)
{
    // -1 and 3 lie just outside the range 0 to 2. 70000 does not fit in 16 bits and would be cut
    // to 4464, which is outside too.
    for (int nStored : {-1, 3, 32767, 70000}) {
        SCOPED_TRACE(nStored);
        app.WriteProfileInt("Strip", "CurItem", nStored);
        {
            CCTabRadioBtn strip(&bank, CCRect(0, 0, 89, 19), "Strip", &up, &down, 7, 3, 1, 3, FALSE,
                                13, 0, FALSE, FALSE, NULL, 1);
            EXPECT_EQ(1, strip.GetCurItem());
            ASSERT_TRUE(strip.Show(&parent));
            EXPECT_EQ(1, ((CCRadioBtn*)strip.GetWnd())->GetCurItem());
            strip.Hide();
        }
        EXPECT_EQ(1u, app.GetProfileInt("Strip", "CurItem", 9));
    }
}

TEST_F(PadTest, MapKeepsItsOffsetsAndRenumbersToolsAfterANewPicture)
{
    CCImage picture;
    FillImage(picture, 400, 300, RGB(30, 120, 30));
    // The map is given pointers to both bars, so they are declared before it and outlive it.
    CCTabScrollBar h(&bank, NULL, CCRect(0, 100, 99, 115), TRUE, 0, 100, 10, 0, NULL);
    CCTabScrollBar v(&bank, NULL, CCRect(100, 0, 115, 99), FALSE, 0, 100, 10, 0, NULL);
    CCTabMap map(&bank, "Map", CCRect(0, 0, 99, 99), &picture, &h, &v, 13, 2, 0);
    RecordingWnd events;
    map.AddInformWnd(&events, 0x0002);
    for (int i = 0; i < 3; i++)
        map.AddRegion(CCRect(i * 20, 0, i * 20 + 10, 10), "region");
    EXPECT_EQ(3, map.GetRegionCount());
    // Without a window the map refuses to scroll. The same call succeeds once it is shown.
    EXPECT_FALSE(map.CenterOn(200, 150));

    ASSERT_TRUE(h.Show(&parent));
    ASSERT_TRUE(v.Show(&parent));
    ASSERT_TRUE(map.Show(&parent));
    EXPECT_EQ(0, map.GetVOffset());
    EXPECT_TRUE(map.CenterOn(200, 150));
    map.Hide();
    short nV = map.GetVOffset(), nH = map.GetHOffset();
    EXPECT_GT(nV, 0);
    // The fallback -1 can never equal the positive offset, so a match proves that the value was
    // stored.
    EXPECT_EQ((UINT)nV, app.GetProfileInt("Map", "DeltaV", -1));
    EXPECT_EQ((UINT)nH, app.GetProfileInt("Map", "DeltaH", -1));
    ASSERT_TRUE(map.Show(&parent));
    map.Hide();
    EXPECT_EQ(nV, map.GetVOffset());

    // The mask is 2, so code 1 is filtered out (1 & 2 is 0) and just code 2 arrives.
    map.Inform(1);
    map.Inform(2);
    EXPECT_EQ(std::vector<WPARAM>({ 2 }), events.wparams);

    // Setting a picture, even the same object, drops the regions and scrolls back to 0, so the
    // next region counts as the first.
    map.SetImage(&picture);
    EXPECT_EQ(0, map.GetRegionCount());
    EXPECT_EQ(0, map.GetVOffset());
    map.AddRegion(CCRect(0, 0, 10, 10), "again");
    EXPECT_EQ(1, map.GetRegionCount());
    h.Hide();
    v.Hide();
}

} // namespace
