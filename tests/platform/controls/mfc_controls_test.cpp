// The framework's control classes: messages reflected to the control, wrappers, image lists.
#include <afxcmn.h>
#include <afxwin.h>

#include <gtest/gtest.h>
#include <host.h>

namespace {

// Exercises MFC wrappers and the Win32 controls beneath them. Tests on the MfcControls fixture
// build real child windows under a visible popup parent, drive them by wrapper calls or injected
// clicks, and drain the message queue. Notifications go to the parent first and are handed back to
// the child, where message-map handlers in small subclasses record them for the assertions. The
// image list and downcast tests need no parent window: they work on GDI handles, or on MFC objects
// that have no window at all.
class CReflectBar : public CScrollBar {
public:
    std::vector<std::pair<UINT, UINT>> scrolls;
    int nCtlColor = 0;
    afx_msg void HScroll(UINT nSBCode, UINT nPos) { scrolls.push_back({nSBCode, nPos}); }
    // A non-null brush settles the colour request at the control, and a stock brush needs no
    // deleting. The parameter hides the counter of the same name, hence the this->.
    afx_msg HBRUSH CtlColor(CDC*, UINT nCtlColor)
    {
        this->nCtlColor++;
        EXPECT_EQ(nCtlColor, (UINT)CTLCOLOR_SCROLLBAR);
        return (HBRUSH)GetStockObject(BLACK_BRUSH);
    }
    DECLARE_MESSAGE_MAP()
};

// These reflect macros take no function name: they bind to HScroll and CtlColor by name, so
// renaming either method breaks the map. Vertical scrolling has no entry here.
BEGIN_MESSAGE_MAP(CReflectBar, CScrollBar)
    ON_WM_HSCROLL_REFLECT()
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CReflectEdit : public CEdit {
public:
    int nChanges = 0;
    afx_msg void OnChange() { nChanges++; }
    DECLARE_MESSAGE_MAP()
};

// EN_CHANGE reaches the parent as WM_COMMAND; this entry lets the edit handle its own
// notification.
BEGIN_MESSAGE_MAP(CReflectEdit, CEdit)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
END_MESSAGE_MAP()

struct MfcControls : testing::Test {
    CWnd parent;
    void SetUp() override
    {
        host::UseVirtualClock();
        // The parent must be visible, or its children would neither paint nor take clicks. A
        // failed assertion here keeps the test body from running.
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300,
                                    NULL, NULL));
    }
    // Runs after the test body's local control objects are gone, so the tests destroy their child
    // windows themselves beforehand.
    void TearDown() override { parent.DestroyWindow(); }
    void Pump()
    {
        MSG msg;
        // PeekMessage returns at once when the queue is empty, so the loop ends where GetMessage
        // would block.
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
};

TEST_F(MfcControls, ScrollAndColourMessagesReachTheControl)
{
    CReflectBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(10, 10, 210, 27), &parent, 5));
    bar.SetScrollRange(0, 100);
    bar.SetScrollPos(30);
    EXPECT_EQ(bar.GetScrollPos(), 30);
    SCROLLINFO si;
    // The wrapper fills in cbSize and the mask, so si may start uninitialised; only the range
    // fields mean anything afterwards.
    EXPECT_TRUE(bar.GetScrollInfo(&si, SIF_RANGE));
    EXPECT_EQ(si.nMax, 100);
    EXPECT_EQ(bar.GetScrollLimit(), 100);
    // A click on the right arrow goes to the parent, whose default hands it back to the bar.
    POINT pt = {195, 8};
    // Injected clicks take screen coordinates. The bar is 200 wide, so x = 195 is 5 pixels from
    // its right end, on the arrow.
    bar.ClientToScreen(&pt);
    host::InjectClick(pt.x, pt.y);
    Pump();
    // The press gives the line code and the release the end code. The virtual clock is not
    // advanced in between, so the held arrow has no chance to repeat.
    ASSERT_EQ(bar.scrolls.size(), 2u);
    EXPECT_EQ(bar.scrolls[0].first, (UINT)SB_LINERIGHT);
    EXPECT_EQ(bar.scrolls[1].first, (UINT)SB_ENDSCROLL);
    Pump();
    // Earlier painting has already counted, so the counter restarts after the queue is drained;
    // UpdateWindow then paints synchronously, asking for the brush once.
    bar.nCtlColor = 0;
    bar.Invalidate();
    bar.UpdateWindow();
    EXPECT_EQ(bar.nCtlColor, 1);
    // Switching the orientation on the fly.
    bar.ModifyStyle(0, SBS_VERT);
    // SBS_HORZ is zero, so adding SBS_VERT is enough and there is no horizontal bit to remove.
    EXPECT_NE(bar.GetStyle() & SBS_VERT, 0u);
    bar.DestroyWindow();
}

TEST_F(MfcControls, EditNotificationsAreReflected)
{
    CReflectEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 40, 200, 60), &parent, 6));
    edit.LimitText(5);
    edit.SetWindowText("abc");
    edit.SetSel(1, 2);
    // Replaces the selected "b": 3 - 1 + 3 = 5 characters, which just fits the limit of 5.
    edit.ReplaceSel("XYZ");
    CString s;
    edit.GetWindowText(s);
    EXPECT_STREQ(s, "aXYZc");
    int a, b;
    edit.GetSel(a, b);
    // The selection collapses to a caret behind the inserted text: 1 + 3 = 4.
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 4);
    // Setting the text and replacing the selection each notify once; moving the selection does
    // not.
    EXPECT_EQ(edit.nChanges, 2);
    edit.DestroyWindow();
}

TEST_F(MfcControls, ButtonsStaticsAndProgress)
{
    CButton button;
    ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 70, 100, 90), &parent, 1000));
    button.SetCheck(BST_CHECKED);
    EXPECT_EQ(button.GetCheck(), BST_CHECKED);
    // The style word carries other bits besides the button type, so the type is masked out before
    // comparing.
    EXPECT_EQ(button.GetButtonStyle() & BS_TYPEMASK, (UINT)BS_AUTOCHECKBOX);
    CStatic label;
    ASSERT_TRUE(label.Create("Label", WS_CHILD | WS_VISIBLE | SS_RIGHT, CRect(10, 100, 100, 120), &parent));
    CString s;
    label.GetWindowText(s);
    EXPECT_STREQ(s, "Label");
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(10, 130, 200, 146), &parent, 7));
    progress.SetRange(0, 10);
    progress.SetPos(4);
    progress.OffsetPos(3);
    EXPECT_EQ(progress.GetPos(), 7);
    int lo, hi;
    progress.GetRange(lo, hi);
    EXPECT_EQ(hi, 10);
    progress.DestroyWindow();
    label.DestroyWindow();
    button.DestroyWindow();
}

// An image list's answers: the index of the first image each addition made, the count, each
// image's rectangle in the list's bitmap, the background colour replaced (none at first), a count
// set outright, an icon put in place or appended, removal of one or of all. As a Windows program
// shows them under Wine.
TEST(ImageList, AnswersIndexesCountsAndColours)
{
    HDC hdcScreen = GetDC(NULL);
    HBITMAP hbmStrip = CreateCompatibleBitmap(hdcScreen, 12, 3);   // three images of 4 x 3
    ReleaseDC(NULL, hdcScreen);
    // Room for one image at first, growing by two, so the six images added below also make the
    // list grow.
    HIMAGELIST h = ImageList_Create(4, 3, ILC_COLOR32 | ILC_MASK, 1, 2);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(0, ImageList_GetImageCount(h));
    EXPECT_EQ(CLR_NONE, ImageList_GetBkColor(h));
    // The strip's width gives the number of images, 12 / 4 = 3, so the second addition starts at
    // index 3. The list copies the pixels, which lets the same bitmap be added twice.
    EXPECT_EQ(0, ImageList_Add(h, hbmStrip, NULL));
    EXPECT_EQ(3, ImageList_Add(h, hbmStrip, NULL));
    EXPECT_EQ(6, ImageList_GetImageCount(h));
    IMAGEINFO ii = {};
    ASSERT_TRUE(ImageList_GetImageInfo(h, 5, &ii));
    EXPECT_EQ(4, ii.rcImage.right - ii.rcImage.left);
    EXPECT_EQ(3, ii.rcImage.bottom - ii.rcImage.top);
    EXPECT_NE(nullptr, ii.hbmImage);
    EXPECT_FALSE(ImageList_GetImageInfo(h, 6, &ii)) << "past the last image";
    // The setter returns the colour it replaces, so each call here checks the state left by the
    // one before.
    EXPECT_EQ(CLR_NONE, ImageList_SetBkColor(h, RGB(1, 2, 3)));
    EXPECT_EQ(RGB(1, 2, 3), ImageList_GetBkColor(h));
    EXPECT_EQ(RGB(1, 2, 3), ImageList_SetBkColor(h, CLR_NONE));
    HICON hIcon = LoadIconA(NULL, IDI_APPLICATION);
    // Index -1 appends, making seven images; index 0 replaces in place and 50 fails, so the count
    // stays at seven.
    EXPECT_EQ(6, ImageList_ReplaceIcon(h, -1, hIcon)) << "appended";
    EXPECT_EQ(0, ImageList_ReplaceIcon(h, 0, hIcon));
    EXPECT_EQ(-1, ImageList_ReplaceIcon(h, 50, hIcon));
    EXPECT_EQ(7, ImageList_GetImageCount(h));
    EXPECT_TRUE(ImageList_SetImageCount(h, 2));
    EXPECT_EQ(2, ImageList_GetImageCount(h));
    EXPECT_TRUE(ImageList_SetImageCount(h, 5));
    EXPECT_EQ(5, ImageList_GetImageCount(h));
    EXPECT_TRUE(ImageList_Remove(h, 1));
    EXPECT_EQ(4, ImageList_GetImageCount(h));
    EXPECT_FALSE(ImageList_Remove(h, 99));
    EXPECT_TRUE(ImageList_Remove(h, -1)) << "all";
    EXPECT_EQ(0, ImageList_GetImageCount(h));
    EXPECT_TRUE(ImageList_Destroy(h));
    DeleteObject(hbmStrip);
}

TEST(ImageList, MaskedImagesDrawTheirOpaquePixelsOnly)
{
    const COLORREF crKey = RGB(255, 0, 255), crInk = RGB(0, 0, 255), crBack = RGB(0, 128, 0);
    HDC hdcScreen = GetDC(NULL);
    HDC hdc = CreateCompatibleDC(hdcScreen);
    // Two 4x4 images side by side: the first has one ink pixel at (1,1) on the key colour.
    HBITMAP hbmStrip = CreateCompatibleBitmap(hdcScreen, 8, 4);
    HGDIOBJ hOld = SelectObject(hdc, hbmStrip);
    RECT rc = {0, 0, 8, 4};
    HBRUSH hbrKey = CreateSolidBrush(crKey);
    FillRect(hdc, &rc, hbrKey);
    SetPixel(hdc, 1, 1, crInk);
    // A bitmap can be selected into only one DC at a time, so the strip must leave this one before
    // the image list reads it.
    SelectObject(hdc, hOld);
    CImageList list;
    ASSERT_TRUE(list.Create(4, 4, ILC_COLOR32 | ILC_MASK, 2, 2));
    // Pixels equal to crKey become the transparent part of the mask. The width of 8 yields two
    // images, the first at index 0. FromHandle's wrapper does not own the bitmap, so it is deleted
    // by hand below.
    EXPECT_EQ(list.Add(CBitmap::FromHandle(hbmStrip), crKey), 0);
    EXPECT_EQ(list.GetImageCount(), 2);
    // Draw onto a green target.
    HBITMAP hbmTarget = CreateCompatibleBitmap(hdcScreen, 8, 8);
    hOld = SelectObject(hdc, hbmTarget);
    RECT rcAll = {0, 0, 8, 8};
    HBRUSH hbrBack = CreateSolidBrush(crBack);
    FillRect(hdc, &rcAll, hbrBack);
    // Drawn at (2,2), the image's ink pixel (1,1) lands on (3,3), while its key-coloured corners
    // (0,0) and (3,3) fall on (2,2) and (5,5) and leave the green showing.
    EXPECT_TRUE(ImageList_Draw(list, 0, hdc, 2, 2, ILD_TRANSPARENT));
    EXPECT_EQ(GetPixel(hdc, 3, 3), crInk);
    EXPECT_EQ(GetPixel(hdc, 2, 2), crBack) << "the key colour is transparent";
    EXPECT_EQ(GetPixel(hdc, 5, 5), crBack);
    SelectObject(hdc, hOld);
    // FromHandle gives the attached object; a detached list is the caller's to destroy.
    EXPECT_EQ(CImageList::FromHandle(list.m_hImageList), &list);
    // After Detach the wrapper's destructor has nothing left to destroy, so the handle is
    // destroyed exactly once here.
    HIMAGELIST h = list.Detach();
    EXPECT_TRUE(ImageList_Destroy(h));
    EXPECT_FALSE(ImageList_Destroy(h)) << "a stale list fails";
    DeleteObject(hbmTarget);
    DeleteObject(hbmStrip);
    DeleteObject(hbrKey);
    DeleteObject(hbrBack);
    DeleteDC(hdc);
    ReleaseDC(NULL, hdcScreen);
}

} // namespace

// A window class that is also an interface of its own, as skinned scroll bars are.
struct IScrollTarget {
    virtual ~IScrollTarget() {}
    virtual int Lines() const = 0;
};

// The CObject-derived base has to come first for MFC's runtime class macros and handle maps to
// work; IScrollTarget then sits at a different address within the object.
class CTargetBar : public CScrollBar, public IScrollTarget {
    DECLARE_DYNAMIC(CTargetBar)
public:
    int Lines() const override { return 7; }
};

// MFC's runtime class records a single base, so the chain runs through CScrollBar and knows
// nothing of IScrollTarget.
IMPLEMENT_DYNAMIC(CTargetBar, CScrollBar)

namespace {

TEST(DynamicDowncast, GivesTheObjectOnlyForItsClassOrABase)
{
    // Neither object gets a window; the downcasts consult only the runtime class information.
    CTargetBar bar;
    CEdit edit;
    CWnd* pBar = &bar;
    CWnd* pEdit = &edit;
    EXPECT_EQ(&bar, DYNAMIC_DOWNCAST(CTargetBar, pBar));
    EXPECT_EQ(static_cast<CScrollBar*>(&bar), DYNAMIC_DOWNCAST(CScrollBar, pBar)) << "a base class";
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CTargetBar, pEdit)) << "another class";
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CEdit, pBar));
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CTargetBar, (CWnd*)nullptr));
    // Through the second base the object is found again with the language's cast.
    CTargetBar* pFound = DYNAMIC_DOWNCAST(CTargetBar, pBar);
    ASSERT_TRUE(pFound != nullptr);
    // The conversion shifts the pointer to the second base. IScrollTarget is no CObject, so
    // DYNAMIC_DOWNCAST cannot start from it; dynamic_cast can, because the interface has virtual
    // functions.
    IScrollTarget* pTarget = pFound;
    EXPECT_EQ(7, pTarget->Lines());
    EXPECT_EQ(pFound, dynamic_cast<CTargetBar*>(pTarget));
}

} // namespace
