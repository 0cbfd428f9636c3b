// commctrl.h - the common controls used here: the progress bar, image lists, the extended combo
// box (ComboBoxEx32) and the list view (SysListView32).
#pragma once
#include <windows.h>

// These declarations let code drive four common controls, mostly by messages. A caller fills a
// record, sets its mask or flags to say which fields count, and sends it by pointer in lParam; the
// control answers through the return value or the same record. News travels the other way as
// WM_NOTIFY, whose lParam points to a record that begins with an NMHDR, so the code in that header
// decides which larger record to cast to. Image lists are the exception: they are reached by plain
// functions on a handle and are then lent to a control by message.
typedef struct tagINITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

#define ICC_LISTVIEW_CLASSES    0x00000001
#define ICC_TREEVIEW_CLASSES    0x00000002
#define ICC_BAR_CLASSES         0x00000004
#define ICC_TAB_CLASSES         0x00000008
#define ICC_UPDOWN_CLASS        0x00000010
#define ICC_PROGRESS_CLASS      0x00000020
// Covers the low eight bits, so it includes all six class flags above; ICC_STANDARD_CLASSES lies
// outside it and has to be asked for separately.
#define ICC_WIN95_CLASSES       0x000000FF
#define ICC_STANDARD_CLASSES    0x00004000

// The classes are there from start-up; these only say so.
void    WINAPI InitCommonControls(void);
BOOL    WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);

// ---- progress bar -----------------------------------------------------------------------------
#define PROGRESS_CLASSA         "msctls_progress32"
#define PROGRESS_CLASS          PROGRESS_CLASSA

#define PBS_SMOOTH              0x01
#define PBS_VERTICAL            0x04

// Numbers from WM_USER up belong to the window class: WM_USER + 1 is PBM_SETRANGE to a progress
// bar but CBEM_INSERTITEMA to a ComboBoxEx, so a message sent to the wrong window is misread
// rather than refused. This one packs both limits into the 16-bit halves of lParam.
#define PBM_SETRANGE            (WM_USER + 1)
#define PBM_SETPOS              (WM_USER + 2)
#define PBM_DELTAPOS            (WM_USER + 3)
#define PBM_SETSTEP             (WM_USER + 4)
#define PBM_STEPIT              (WM_USER + 5)
// Takes the low limit in wParam and the high one in lParam as full ints, for ranges that
// PBM_SETRANGE's 16-bit halves cannot hold.
#define PBM_SETRANGE32          (WM_USER + 6)
#define PBM_GETRANGE            (WM_USER + 7)
#define PBM_GETPOS              (WM_USER + 8)
#define PBM_SETBARCOLOR         (WM_USER + 9)
#define PBM_SETBKCOLOR          0x2001
// A COLORREF keeps its top byte zero (0x00bbggrr), so neither this value nor CLR_NONE can be
// mistaken for a real colour.
#define CLR_DEFAULT             0xFF000000L
#define CLR_NONE                0xFFFFFFFFL

typedef struct {
    int iLow;
    int iHigh;
} PBRANGE, *PPBRANGE;

// ---- image lists ----------------------------------------------------------------------------------
struct _IMAGELIST;
// The struct stays incomplete here, so callers can only pass the handle around; the distinct
// pointer type lets the compiler refuse another kind of handle.
typedef struct _IMAGELIST* HIMAGELIST;

#define ILC_MASK                0x00000001
// The colour choice is a number held in the bits above ILC_MASK, not a set of flags: ILC_COLOR24
// (0x18) contains the bits of both ILC_COLOR16 and ILC_COLOR8. Use one ILC_COLOR value, with
// ILC_MASK added if wanted: ILC_COLOR32 | ILC_MASK is 0x21.
#define ILC_COLOR               0x00000000
#define ILC_COLORDDB            0x000000FE
#define ILC_COLOR4              0x00000004
#define ILC_COLOR8              0x00000008
#define ILC_COLOR16             0x00000010
#define ILC_COLOR24             0x00000018
#define ILC_COLOR32             0x00000020

// Zero, so it cannot be tested for with &; it is what remains when no other drawing style is
// given.
#define ILD_NORMAL              0x00000000
#define ILD_TRANSPARENT         0x00000001
#define ILD_MASK                0x00000010
#define ILD_IMAGE               0x00000020
#define ILD_BLEND25             0x00000002
#define ILD_BLEND50             0x00000004
#define ILD_SELECTED            ILD_BLEND50
#define ILD_FOCUS               ILD_BLEND25

// Filled by ImageList_GetImageInfo. Both bitmaps still belong to the image list and must not be
// deleted by the caller; rcImage is where the one image lies within them.
typedef struct _IMAGEINFO {
    HBITMAP hbmImage;
    HBITMAP hbmMask;
    int     Unused1;
    int     Unused2;
    RECT    rcImage;
} IMAGEINFO, *LPIMAGEINFO;

// cx and cy are the size of one image, and cInitial and cGrow are counts of images, not pixels.
// The caller owns the list and ends it with ImageList_Destroy, once no control uses it any more.
HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
BOOL       WINAPI ImageList_Destroy(HIMAGELIST himl);
int        WINAPI ImageList_GetImageCount(HIMAGELIST himl);
BOOL       WINAPI ImageList_SetImageCount(HIMAGELIST himl, UINT uNewCount);
// The bitmaps are copied; the caller keeps and frees its own.
int        WINAPI ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
// Takes a key colour in place of a mask bitmap: pixels of crMask become the transparent part. Like
// the other adding calls it returns the index of the first new image, or -1 on failure.
int        WINAPI ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask);
// An index of -1 appends instead of replacing, which is all that ImageList_AddIcon does.
int        WINAPI ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
#define ImageList_AddIcon(himl, hicon) ImageList_ReplaceIcon(himl, -1, hicon)
// Later images move down by one, so indexes kept elsewhere go stale: after removing image 2, the
// old image 3 is image 2. To remove several, go from the highest index down. An index of -1
// empties the list.
BOOL       WINAPI ImageList_Remove(HIMAGELIST himl, int i);
#define ImageList_RemoveAll(himl) ImageList_Remove(himl, -1)
BOOL       WINAPI ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
BOOL       WINAPI ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
BOOL       WINAPI ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy);
BOOL       WINAPI ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo);
COLORREF   WINAPI ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
COLORREF   WINAPI ImageList_GetBkColor(HIMAGELIST himl);

// ---- notifications of the common controls (WM_NOTIFY) ----------------------------------------------
#define NM_FIRST                (0U - 0U)
// Codes count down from zero in unsigned arithmetic and wrap: NM_CLICK is 0xFFFFFFFE. Compare them
// as UINT, the type of NMHDR's code, not as negative ints in a wider type.
#define NM_OUTOFMEMORY          (NM_FIRST - 1)
#define NM_CLICK                (NM_FIRST - 2)
#define NM_DBLCLK               (NM_FIRST - 3)
#define NM_RETURN               (NM_FIRST - 4)
#define NM_RCLICK               (NM_FIRST - 5)
#define NM_RDBLCLK              (NM_FIRST - 6)
#define NM_SETFOCUS             (NM_FIRST - 7)
#define NM_KILLFOCUS            (NM_FIRST - 8)
#define NM_CUSTOMDRAW           (NM_FIRST - 12)

// Custom draw: the stages a control asks its parent about, the parent's answers, item states.
#define CDDS_PREPAINT           0x00000001
#define CDDS_POSTPAINT          0x00000002
#define CDDS_ITEM               0x00010000
// Item stages combine two bits, here 0x00010001. Compare the whole stage with ==, since a test for
// CDDS_PREPAINT with & is true for an item's stage as well.
#define CDDS_ITEMPREPAINT       (CDDS_ITEM | CDDS_PREPAINT)
#define CDDS_ITEMPOSTPAINT      (CDDS_ITEM | CDDS_POSTPAINT)
#define CDRF_DODEFAULT          0x00000000
#define CDRF_NEWFONT            0x00000002
#define CDRF_SKIPDEFAULT        0x00000004
#define CDRF_NOTIFYPOSTPAINT    0x00000010
// Returned at CDDS_PREPAINT to be asked again for each item; without it the item stages do not
// arrive. CDRF_NOTIFYPOSTPAINT does the same for the stage after painting.
#define CDRF_NOTIFYITEMDRAW     0x00000020
#define CDIS_SELECTED           0x0001
#define CDIS_FOCUS              0x0010

// The header comes first so that WM_NOTIFY's lParam can be cast to this record. The HDC is lent
// for the length of the notification; the parent may draw into it or select a font, but must not
// release it.
typedef struct tagNMCUSTOMDRAWINFO {
    NMHDR     hdr;
    DWORD     dwDrawStage;
    HDC       hdc;
    RECT      rc;
    DWORD_PTR dwItemSpec;
    UINT      uItemState;
    LPARAM    lItemlParam;
} NMCUSTOMDRAW, *LPNMCUSTOMDRAW;

// ---- ComboBoxEx: a drop-down list of rows with images and indents -----------------------------------
#define WC_COMBOBOXEXA          "ComboBoxEx32"
#define WC_COMBOBOXEX           WC_COMBOBOXEXA

#define CBEIF_TEXT              0x00000001
#define CBEIF_IMAGE             0x00000002
#define CBEIF_SELECTEDIMAGE     0x00000004
#define CBEIF_OVERLAY           0x00000008
#define CBEIF_INDENT            0x00000010
#define CBEIF_LPARAM            0x00000020
#define CBEIF_DI_SETITEM        0x10000000

// Only the fields whose CBEIF bit is in mask are read or written; iItem has no bit, because it
// names the row. An iItem of -1 on insertion appends. When text is fetched, pszText must point to
// the caller's buffer and cchTextMax give its size.
typedef struct tagCOMBOBOXEXITEMA {
    UINT    mask;
    INT_PTR iItem;
    LPSTR   pszText;
    int     cchTextMax;
    int     iImage;
    int     iSelectedImage;
    int     iOverlay;
    int     iIndent;               // 10 pixels each
    LPARAM  lParam;
} COMBOBOXEXITEMA, *PCOMBOBOXEXITEMA;
typedef const COMBOBOXEXITEMA* PCCOMBOEXITEMA;
typedef COMBOBOXEXITEMA COMBOBOXEXITEM;
typedef PCOMBOBOXEXITEMA PCOMBOBOXEXITEM;
typedef PCCOMBOEXITEMA PCCOMBOEXITEM;

#define CBEM_INSERTITEMA        (WM_USER + 1)
#define CBEM_SETIMAGELIST       (WM_USER + 2)
#define CBEM_GETIMAGELIST       (WM_USER + 3)
#define CBEM_GETITEMA           (WM_USER + 4)
#define CBEM_SETITEMA           (WM_USER + 5)
// Reuses the plain combo box's own message number, unlike its neighbours, which are counted from
// WM_USER.
#define CBEM_DELETEITEM         CB_DELETESTRING
#define CBEM_GETCOMBOCONTROL    (WM_USER + 6)
#define CBEM_GETEDITCONTROL     (WM_USER + 7)
#define CBEM_SETEXSTYLE         (WM_USER + 8)
#define CBEM_GETEXSTYLE         (WM_USER + 9)
// The same number as CBEM_GETEXSTYLE, so a switch cannot have a case for both.
#define CBEM_GETEXTENDEDSTYLE   (WM_USER + 9)
#define CBEM_HASEDITCHANGED     (WM_USER + 10)
#define CBEM_SETEXTENDEDSTYLE   (WM_USER + 14)
#define CBEM_INSERTITEM         CBEM_INSERTITEMA
#define CBEM_SETITEM            CBEM_SETITEMA
#define CBEM_GETITEM            CBEM_GETITEMA

// Notification ranges are kept apart by their bases: this one starts at 0xFFFFFCE0 and counts
// down, well below the list view's start of 0xFFFFFF9C.
#define CBEN_FIRST              (0U - 800U)
#define CBEN_GETDISPINFOA       (CBEN_FIRST - 0)
#define CBEN_INSERTITEM         (CBEN_FIRST - 1)
#define CBEN_DELETEITEM         (CBEN_FIRST - 2)

typedef struct {
    NMHDR           hdr;
    COMBOBOXEXITEMA ceItem;
} NMCOMBOBOXEXA, *PNMCOMBOBOXEXA;
typedef NMCOMBOBOXEXA NMCOMBOBOXEX;
typedef PNMCOMBOBOXEXA PNMCOMBOBOXEX;

// ---- list view: items with images in four views, selection, label editing ----------------------------
#define WC_LISTVIEWA            "SysListView32"
#define WC_LISTVIEW             WC_LISTVIEWA

#define LVS_ICON                0x0000
#define LVS_REPORT              0x0001
#define LVS_SMALLICON           0x0002
#define LVS_LIST                0x0003
// The view is a two-bit number, not two flags: LVS_LIST (3) has the bits of both LVS_REPORT and
// LVS_SMALLICON. Test it as (style & LVS_TYPEMASK) == LVS_REPORT.
#define LVS_TYPEMASK            0x0003
#define LVS_SINGLESEL           0x0004
#define LVS_SHOWSELALWAYS       0x0008
#define LVS_SORTASCENDING       0x0010
#define LVS_SORTDESCENDING      0x0020
// Without this style the list view destroys its image lists along with itself; with it they stay
// the caller's to destroy. Set it when one image list serves several controls, or the others are
// left with a dead handle.
#define LVS_SHAREIMAGELISTS     0x0040
#define LVS_NOLABELWRAP         0x0080
#define LVS_AUTOARRANGE         0x0100
#define LVS_EDITLABELS          0x0200
// The control keeps no item contents: it is told a count by LVM_SETITEMCOUNT and asks for what it
// shows through LVN_GETDISPINFO.
#define LVS_OWNERDATA           0x1000
#define LVS_NOSCROLL            0x2000
#define LVS_ALIGNTOP            0x0000
#define LVS_ALIGNLEFT           0x0800
#define LVS_OWNERDRAWFIXED      0x0400
#define LVS_NOCOLUMNHEADER      0x4000
#define LVS_NOSORTHEADER        0x8000

#define LVSIL_NORMAL            0
#define LVSIL_SMALL             1
#define LVSIL_STATE             2

#define LVIF_TEXT               0x0001
#define LVIF_IMAGE              0x0002
#define LVIF_PARAM              0x0004
#define LVIF_STATE              0x0008
#define LVIF_INDENT             0x0010
#define LVIF_NORECOMPUTE        0x0800
#define LVIF_DI_SETITEM         0x1000

#define LVIS_FOCUSED            0x0001
#define LVIS_SELECTED           0x0002
#define LVIS_CUT                0x0004
#define LVIS_DROPHILITED        0x0008
// Not a flag but a four-bit overlay index, shifted left by 8: overlay 3 is 0x0300, and 0 means
// none.
#define LVIS_OVERLAYMASK        0x0F00
// The state image's one-based index shifted left by 12: the second image is 0x2000, and 0 shows
// none. Put the whole mask in stateMask when changing it, or bits of the old index remain.
#define LVIS_STATEIMAGEMASK     0xF000

// A marker, not an address: with it in pszText the control stores no text and asks by
// LVN_GETDISPINFO when it needs some. Check for it before reading through a pszText.
#define LPSTR_TEXTCALLBACKA     ((LPSTR)-1L)
#define LPSTR_TEXTCALLBACK      LPSTR_TEXTCALLBACKA
#define I_IMAGECALLBACK         (-1)

// mask names the fields that count, while stateMask names the bits of state that count; a bit set
// in state but not in stateMask changes nothing. iSubItem 0 is the item itself and report columns
// after the first start at 1. When text is fetched, pszText is the caller's buffer and cchTextMax
// its size.
typedef struct tagLVITEMA {
    UINT   mask;
    int    iItem;
    int    iSubItem;
    UINT   state;
    UINT   stateMask;
    LPSTR  pszText;
    int    cchTextMax;
    int    iImage;
    LPARAM lParam;
    int    iIndent;
} LVITEMA, *LPLVITEMA;
typedef LVITEMA LVITEM;
typedef LPLVITEMA LPLVITEM;
#define LV_ITEM LVITEM

#define LVCF_FMT                0x0001
#define LVCF_WIDTH              0x0002
#define LVCF_TEXT               0x0004
#define LVCF_SUBITEM            0x0008
#define LVCFMT_LEFT             0x0000
#define LVCFMT_RIGHT            0x0001
#define LVCFMT_CENTER           0x0002
// Passed as a width to LVM_SETCOLUMNWIDTH: negative values ask the control to measure, the first
// by the items' text, the second by the header's text as well.
#define LVSCW_AUTOSIZE          (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)

// As in LVITEMA, mask decides which fields are used, so a field set without its LVCF bit is
// ignored. iSubItem ties the column to the subitem whose text it shows.
typedef struct tagLVCOLUMNA {
    UINT  mask;
    int   fmt;
    int   cx;
    LPSTR pszText;
    int   cchTextMax;
    int   iSubItem;
    int   iImage;
    int   iOrder;
} LVCOLUMNA, *LPLVCOLUMNA;
typedef LVCOLUMNA LVCOLUMN;
typedef LPLVCOLUMNA LPLVCOLUMN;
#define LV_COLUMN LVCOLUMN

#define LVNI_ALL                0x0000
#define LVNI_FOCUSED            0x0001
#define LVNI_SELECTED           0x0002
#define LVNI_CUT                0x0004
#define LVNI_DROPHILITED        0x0008
// The direction bits sit above the state bits, so one of each can be joined: LVNI_BELOW |
// LVNI_SELECTED is 0x0202.
#define LVNI_ABOVE              0x0100
#define LVNI_BELOW              0x0200
#define LVNI_TOLEFT             0x0400
#define LVNI_TORIGHT            0x0800

#define LVFI_PARAM              0x0001
#define LVFI_STRING             0x0002
#define LVFI_PARTIAL            0x0008
#define LVFI_WRAP               0x0020
#define LVFI_NEARESTXY          0x0040

// flags picks the field to match: lParam for LVFI_PARAM, psz for the string searches, and pt with
// vkDirection for LVFI_NEARESTXY. The search begins after the index in LVM_FINDITEM's wParam, so
// -1 includes item 0.
typedef struct tagLVFINDINFOA {
    UINT   flags;
    LPCSTR psz;
    LPARAM lParam;
    POINT  pt;
    UINT   vkDirection;
} LVFINDINFOA, *LPFINDINFOA;
typedef LVFINDINFOA LVFINDINFO;
#define LV_FINDINFO LVFINDINFO

// LVM_GETITEMRECT reads this code from the left field of the RECT it is about to fill, so set left
// before each call; the previous answer would otherwise be taken as the code.
#define LVIR_BOUNDS             0
#define LVIR_ICON               1
#define LVIR_LABEL              2
#define LVIR_SELECTBOUNDS       3

#define LVHT_NOWHERE            0x0001
#define LVHT_ONITEMICON         0x0002
#define LVHT_ONITEMLABEL        0x0004
#define LVHT_ONITEMSTATEICON    0x0008
#define LVHT_ONITEM             (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
// Shares 0x0008 with LVHT_ONITEMSTATEICON, so that bit alone does not tell a state icon from a
// point above the client area. Look at iItem too, which is -1 when no item was hit.
#define LVHT_ABOVE              0x0008
#define LVHT_BELOW              0x0010
#define LVHT_TORIGHT            0x0020
#define LVHT_TOLEFT             0x0040

// The caller sets pt, in client coordinates; LVM_HITTEST fills in flags and iItem. iSubItem is
// meant for a subitem test, so do not rely on it after a plain hit test.
typedef struct tagLVHITTESTINFO {
    POINT pt;
    UINT  flags;
    int   iItem;
    int   iSubItem;
} LVHITTESTINFO, *LPLVHITTESTINFO;
#define LV_HITTESTINFO LVHITTESTINFO

#define LVA_DEFAULT             0x0000
#define LVA_ALIGNLEFT           0x0001
#define LVA_ALIGNTOP            0x0002
#define LVA_SNAPTOGRID          0x0005

// The first two arguments are the lParam values of two items, not their indexes, and the third is
// the value given to LVM_SORTITEMS. Negative puts the first item before the second, positive after
// it. Items need a telling lParam for this to work.
typedef int (CALLBACK* PFNLVCOMPARE)(LPARAM, LPARAM, LPARAM);

#define LVM_FIRST               0x1000
#define LVM_GETBKCOLOR          (LVM_FIRST + 0)
#define LVM_SETBKCOLOR          (LVM_FIRST + 1)
#define LVM_GETIMAGELIST        (LVM_FIRST + 2)
#define LVM_SETIMAGELIST        (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT        (LVM_FIRST + 4)
#define LVM_GETITEMA            (LVM_FIRST + 5)
#define LVM_SETITEMA            (LVM_FIRST + 6)
// Returns the index the item really got, which in a sorted list can differ from the iItem asked
// for; use the returned index for setting subitems.
#define LVM_INSERTITEMA         (LVM_FIRST + 7)
#define LVM_DELETEITEM          (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS      (LVM_FIRST + 9)
#define LVM_GETCALLBACKMASK     (LVM_FIRST + 10)
#define LVM_SETCALLBACKMASK     (LVM_FIRST + 11)
#define LVM_GETNEXTITEM         (LVM_FIRST + 12)
#define LVM_FINDITEMA           (LVM_FIRST + 13)
#define LVM_GETITEMRECT         (LVM_FIRST + 14)
#define LVM_SETITEMPOSITION     (LVM_FIRST + 15)
#define LVM_GETITEMPOSITION     (LVM_FIRST + 16)
#define LVM_GETSTRINGWIDTHA     (LVM_FIRST + 17)
#define LVM_HITTEST             (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE       (LVM_FIRST + 19)
#define LVM_SCROLL              (LVM_FIRST + 20)
#define LVM_REDRAWITEMS         (LVM_FIRST + 21)
#define LVM_ARRANGE             (LVM_FIRST + 22)
#define LVM_EDITLABELA          (LVM_FIRST + 23)
#define LVM_GETEDITCONTROL      (LVM_FIRST + 24)
#define LVM_GETCOLUMNA          (LVM_FIRST + 25)
#define LVM_SETCOLUMNA          (LVM_FIRST + 26)
#define LVM_INSERTCOLUMNA       (LVM_FIRST + 27)
#define LVM_DELETECOLUMN        (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH      (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH      (LVM_FIRST + 30)
#define LVM_GETHEADER           (LVM_FIRST + 31)
// The offsets are fixed message numbers with gaps, here from 31 to 34, so do not renumber them to
// run on.
#define LVM_GETVIEWRECT         (LVM_FIRST + 34)
#define LVM_GETTEXTCOLOR        (LVM_FIRST + 35)
#define LVM_SETTEXTCOLOR        (LVM_FIRST + 36)
#define LVM_GETTEXTBKCOLOR      (LVM_FIRST + 37)
#define LVM_SETTEXTBKCOLOR      (LVM_FIRST + 38)
#define LVM_GETTOPINDEX         (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE     (LVM_FIRST + 40)
#define LVM_GETORIGIN           (LVM_FIRST + 41)
#define LVM_UPDATE              (LVM_FIRST + 42)
#define LVM_SETITEMSTATE        (LVM_FIRST + 43)
#define LVM_GETITEMSTATE        (LVM_FIRST + 44)
#define LVM_GETITEMTEXTA        (LVM_FIRST + 45)
#define LVM_SETITEMTEXTA        (LVM_FIRST + 46)
#define LVM_SETITEMCOUNT        (LVM_FIRST + 47)
#define LVM_SORTITEMS           (LVM_FIRST + 48)
#define LVM_GETSELECTEDCOUNT    (LVM_FIRST + 50)
#define LVM_GETITEMSPACING      (LVM_FIRST + 51)
#define LVM_SETICONSPACING      (LVM_FIRST + 53)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_APPROXIMATEVIEWRECT (LVM_FIRST + 64)
#define LVM_GETSELECTIONMARK    (LVM_FIRST + 66)
#define LVM_SETSELECTIONMARK    (LVM_FIRST + 67)
// The names without a suffix are the ANSI messages, in line with the record typedefs above, so
// their text is char strings.
#define LVM_GETITEM             LVM_GETITEMA
#define LVM_SETITEM             LVM_SETITEMA
#define LVM_INSERTITEM          LVM_INSERTITEMA
#define LVM_FINDITEM            LVM_FINDITEMA
#define LVM_GETSTRINGWIDTH      LVM_GETSTRINGWIDTHA
#define LVM_EDITLABEL           LVM_EDITLABELA
#define LVM_GETCOLUMN           LVM_GETCOLUMNA
#define LVM_SETCOLUMN           LVM_SETCOLUMNA
#define LVM_INSERTCOLUMN        LVM_INSERTCOLUMNA
#define LVM_GETITEMTEXT         LVM_GETITEMTEXTA
#define LVM_SETITEMTEXT         LVM_SETITEMTEXTA

#define LVN_FIRST               (0U - 100U)
// Sent before the change, and a TRUE answer forbids it; LVN_ITEMCHANGED only reports what has
// happened.
#define LVN_ITEMCHANGING        (LVN_FIRST - 0)
#define LVN_ITEMCHANGED         (LVN_FIRST - 1)
#define LVN_INSERTITEM          (LVN_FIRST - 2)
#define LVN_DELETEITEM          (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS      (LVN_FIRST - 4)
#define LVN_BEGINLABELEDITA     (LVN_FIRST - 5)
// pszText is NULL when the edit was cancelled, so check it before use. The new label is kept only
// if the parent answers TRUE.
#define LVN_ENDLABELEDITA       (LVN_FIRST - 6)
#define LVN_COLUMNCLICK         (LVN_FIRST - 8)
#define LVN_BEGINDRAG           (LVN_FIRST - 9)
#define LVN_BEGINRDRAG          (LVN_FIRST - 11)
#define LVN_ITEMACTIVATE        (LVN_FIRST - 14)
#define LVN_GETDISPINFOA        (LVN_FIRST - 50)
#define LVN_SETDISPINFOA        (LVN_FIRST - 51)
#define LVN_KEYDOWN             (LVN_FIRST - 55)
#define LVN_BEGINLABELEDIT      LVN_BEGINLABELEDITA
#define LVN_ENDLABELEDIT        LVN_ENDLABELEDITA
#define LVN_GETDISPINFO         LVN_GETDISPINFOA
#define LVN_SETDISPINFO         LVN_SETDISPINFOA

// uChanged holds the LVIF bits of what changed. An item has just become selected when uNewState
// has LVIS_SELECTED and uOldState lacks it; testing the new state alone also fires when only the
// focus moves. For LVN_COLUMNCLICK the column is in iSubItem and iItem is -1.
typedef struct tagNMLISTVIEW {
    NMHDR  hdr;
    int    iItem;
    int    iSubItem;
    UINT   uNewState;
    UINT   uOldState;
    UINT   uChanged;
    POINT  ptAction;
    LPARAM lParam;
} NMLISTVIEW, *LPNMLISTVIEW;
#define NM_LISTVIEW NMLISTVIEW

// NM_CUSTOMDRAW of a list view.
typedef struct tagNMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    // The parent sets these two colours while handling an item's prepaint stage, and the control
    // then draws the text with them.
    COLORREF     clrText;
    COLORREF     clrTextBk;
    int          iSubItem;
} NMLVCUSTOMDRAW, *LPNMLVCUSTOMDRAW;

// NM_CLICK, NM_DBLCLK, NM_RCLICK and LVN_ITEMACTIVATE of a list view.
typedef struct tagNMITEMACTIVATE {
    // The fields down to lParam match NMLISTVIEW in order and type, so code that needs no
    // uKeyFlags can read either record the same way.
    NMHDR  hdr;
    int    iItem;
    int    iSubItem;
    UINT   uNewState;
    UINT   uOldState;
    UINT   uChanged;
    POINT  ptAction;
    LPARAM lParam;
    UINT   uKeyFlags;
} NMITEMACTIVATE, *LPNMITEMACTIVATE;

// Works in both directions: for LVN_GETDISPINFO the parent fills the fields that item.mask asks
// for, and for LVN_SETDISPINFO it reads the new values from them. Text may be copied into the
// buffer at pszText, within cchTextMax, or pszText pointed at a string that outlives the
// notification.
typedef struct tagLVDISPINFOA {
    NMHDR   hdr;
    LVITEMA item;
} NMLVDISPINFOA, *LPNMLVDISPINFOA;
typedef NMLVDISPINFOA NMLVDISPINFO;
typedef NMLVDISPINFOA LV_DISPINFO;

typedef struct tagLVKEYDOWN {
    NMHDR hdr;
    WORD  wVKey;
    UINT  flags;
} NMLVKEYDOWN, *LPNMLVKEYDOWN;
typedef NMLVKEYDOWN LV_KEYDOWN;

// A few of the list view's message wrappers.
#define ListView_SetItemState(hwndLV, i, data, mask) \
    { \
        LVITEMA _lvi = {}; \
        _lvi.stateMask = (mask); \
        _lvi.state = (data); \
        SendMessageA((hwndLV), LVM_SETITEMSTATE, (WPARAM)(i), (LPARAM)&_lvi); \
    }
// The search starts after i, so -1 begins at the top and each result feeds the next call. With
// items 2 and 5 selected and LVNI_SELECTED, -1 gives 2, 2 gives 5, and 5 gives -1, the end.
#define ListView_GetNextItem(hwnd, i, flags) (int)SendMessageA((hwnd), LVM_GETNEXTITEM, (WPARAM)(i), MAKELPARAM((flags), 0))
#define ListView_GetItemCount(hwnd) (int)SendMessageA((hwnd), LVM_GETITEMCOUNT, 0, 0)
#define ListView_EnsureVisible(hwnd, i, fPartialOK) (BOOL)SendMessageA((hwnd), LVM_ENSUREVISIBLE, (WPARAM)(i), MAKELPARAM((fPartialOK), 0))
