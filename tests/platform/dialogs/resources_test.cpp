// The resource script compiled at build time: every kind of resource in its Windows form.
#include "resource.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string.h>
#include <string>
#include <vector>

namespace {

// Reads the program's own linked resources back and compares them with known values. Bytes fetches
// a resource raw, and Word and Dword decode its little-endian fields at fixed offsets; the other
// checks go through calls such as LoadStringA, LoadBitmapA and LoadIconA. A resource that is not
// found gives an empty vector, so a test either asserts on the size first or lets the bounds check
// in Word fail.
std::vector<BYTE> Bytes(LPCSTR pszName, LPCSTR pszType)
{
    HRSRC h = FindResourceA(NULL, pszName, pszType);
    if (!h)
        return {};
    const BYTE* p = (const BYTE*)LockResource(LoadResource(NULL, h));
    return std::vector<BYTE>(p, p + SizeofResource(NULL, h));
}

// at() throws past the end, so a short resource fails the test instead of reading foreign memory.
// Bytes 0x40 0x01 give 0x0140, which is 320.
WORD Word(const std::vector<BYTE>& v, size_t at) { return (WORD)(v.at(at) | (v.at(at + 1) << 8)); }
// The high word is widened before the shift, because shifting it as an int could run into the sign
// bit.
DWORD Dword(const std::vector<BYTE>& v, size_t at) { return Word(v, at) | ((DWORD)Word(v, at + 2) << 16); }

TEST(Resources, DialogTemplatesAreInTheWindowsBinaryForm)
{
    // DIALOGEX: version 1, signature 0xFFFF, help id, extended style, style, item count, rectangle.
    std::vector<BYTE> v = Bytes(MAKEINTRESOURCEA(IDD_EMPTY), RT_DIALOG);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(1, Word(v, 0));
    EXPECT_EQ(0xFFFF, Word(v, 2));
    // The help id fills bytes 4 to 7. DIALOGEX stores the extended style before the style, the
    // reverse of the older DIALOG header.
    EXPECT_EQ((DWORD)WS_EX_APPWINDOW, Dword(v, 8));
    EXPECT_EQ((DWORD)(DS_SETFONT | WS_POPUP | WS_VISIBLE), Dword(v, 12));
    EXPECT_EQ(0, Word(v, 16));
    EXPECT_EQ(320, Word(v, 22));
    EXPECT_EQ(201, Word(v, 24));
    // No menu, no class, empty title, then 8 pt, weight 0, not italic, charset 1, the face.
    EXPECT_EQ(0, Word(v, 26));
    EXPECT_EQ(0, Word(v, 28));
    EXPECT_EQ(0, Word(v, 30));
    EXPECT_EQ(8, Word(v, 32));
    EXPECT_EQ(0, Word(v, 34));
    EXPECT_EQ(0, v.at(36));
    EXPECT_EQ(1, v.at(37));
    std::string face;
    for (size_t i = 38; Word(v, i); i += 2)
        face += (char)Word(v, i);
    EXPECT_EQ("MS Sans Serif", face);
    // 38 bytes come before the face name, and 13 letters with their terminator take 28, so the
    // whole template is 66 bytes: no items and no padding follow.
    EXPECT_EQ(38 + 2 * (face.size() + 1), v.size());

    // DIALOG: the older header, items with 16-bit ids and predefined classes as ordinals.
    v = Bytes(MAKEINTRESOURCEA(IDD_CLASSIC), RT_DIALOG);
    ASSERT_GE(v.size(), sizeof(DLGTEMPLATE));
    DLGTEMPLATE t;
    memcpy(&t, v.data(), sizeof t);
    EXPECT_EQ((DWORD)(DS_SETFONT | WS_POPUP | WS_BORDER), t.style);
    EXPECT_EQ(1, t.cdit);
    EXPECT_EQ(100, t.cx);
    // The empty menu, class and title take one zero word each. With the 18-byte header this gives
    // 18 + 8 + 28 = 54.
    size_t at = sizeof t + 2 + 2 + 2 + 2 + 2 * 14;   // menu, class, title, point size, face
    // Items start on a 4-byte boundary, so 54 is rounded up to 56.
    at = (at + 3) & ~(size_t)3;
    DLGITEMTEMPLATE item;
    memcpy(&item, v.data() + at, sizeof item);
    EXPECT_EQ((DWORD)(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON), item.style);
    EXPECT_EQ(IDOK, item.id);
    // 0xFFFF in place of a class name says that an ordinal follows.
    EXPECT_EQ(0xFFFF, Word(v, at + sizeof item));
    EXPECT_EQ(0x0080, Word(v, at + sizeof item + 2)) << "BUTTON as an ordinal";
}

TEST(Resources, StringsComeFromTheStringTable)
{
    char sz[64];
    EXPECT_EQ(12, LoadStringA(NULL, IDS_HELLO, sz, sizeof sz));
    EXPECT_STREQ("Hello, world", sz);
    EXPECT_EQ(15, LoadStringA(NULL, IDS_QUOTE, sz, sizeof sz));
    EXPECT_STREQ("Say \"yes\"\tor no", sz) << "doubled quotes and escapes";
    // 201 shares a block with 200, so the block is found but the slot in it is empty, which has to
    // count as no string.
    EXPECT_EQ(0, LoadStringA(NULL, 201, sz, sizeof sz));

    // The block holding ids 208..223, as counted UTF-16 strings: id 217 is the tenth.
    std::vector<BYTE> v = Bytes(MAKEINTRESOURCEA(217 / 16 + 1), RT_STRING);
    ASSERT_FALSE(v.empty());
    // Strings in a block have no index, so the nine before it (217 % 16) are stepped over by their
    // lengths. An unused slot is a lone zero count and moves on by 2 bytes.
    size_t at = 0;
    for (int i = 0; i < 217 % 16; i++)
        at += 2 + 2 * Word(v, at);
    EXPECT_EQ(15, Word(v, at));
    EXPECT_EQ('S', Word(v, at + 2));
}

TEST(Resources, DataBitmapsIconsAndCursors)
{
    std::vector<BYTE> v = Bytes(MAKEINTRESOURCEA(IDR_BLOB), RT_RCDATA);
    std::vector<BYTE> expected = {1, 2, 3, 4, 'x', 'y'};
    EXPECT_EQ(expected, v) << "numbers are words, strings their bytes";

    HBITMAP hbm = LoadBitmapA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDB_STRIPES));
    ASSERT_TRUE(hbm != NULL);
    BITMAP bm = {};
    GetObjectA(hbm, sizeof bm, &bm);
    EXPECT_EQ(8, bm.bmWidth);
    EXPECT_EQ(4, bm.bmHeight);
    HDC hdc = CreateCompatibleDC(NULL);
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    // GetPixel counts rows from the top, so y = 3 is the last of four. An image loaded upside down
    // would show a different row here.
    EXPECT_EQ(RGB(0, 30, 255), GetPixel(hdc, 1, 3)) << "bottom row, second column";
    // A bitmap must be out of the device context before it is deleted.
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    DeleteObject(hbm);

    // The icon group picks the 32 x 32 image, the standard size.
    HICON hIcon = LoadIconA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDI_APP));
    ASSERT_TRUE(hIcon != NULL);
    ICONINFO ii = {};
    ASSERT_TRUE(GetIconInfo(hIcon, &ii));
    GetObjectA(ii.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(32, bm.bmWidth);
    EXPECT_TRUE(ii.fIcon);
    // GetIconInfo hands out bitmaps that the caller owns, so they are deleted apart from the icon
    // itself.
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    DestroyIcon(hIcon);
    std::vector<BYTE> group = Bytes(MAKEINTRESOURCEA(IDI_APP), RT_GROUP_ICON);
    EXPECT_EQ(2, Word(group, 4));
    int id16 = LookupIconIdFromDirectoryEx(group.data(), TRUE, 16, 16, 0);
    // 1024 bytes of 32-bit pixels, a 40-byte header and a mask of 16 rows padded to 4 bytes: 1128
    // in all.
    EXPECT_EQ(16 * 16 * 4 + 40 + 64, (int)Bytes(MAKEINTRESOURCEA(id16), RT_ICON).size()) << "the 16 x 16 image";

    // The cursor keeps its hot spot in front of the image.
    std::vector<BYTE> cur = Bytes(MAKEINTRESOURCEA(IDC_POINTER), RT_GROUP_CURSOR);
    // A 6-byte header and a single 14-byte entry. The entry's last word, at offset 18, is the id
    // of the RT_CURSOR image.
    ASSERT_EQ(6u + 14u, cur.size());
    // The image is 32 rows high, and the mask adds another 32.
    EXPECT_EQ(64, Word(cur, 8)) << "height counts the mask";
    std::vector<BYTE> image = Bytes(MAKEINTRESOURCEA(Word(cur, 18)), RT_CURSOR);
    EXPECT_EQ(6, Word(image, 0));
    EXPECT_EQ(0, Word(image, 2));
    HCURSOR hCursor = LoadCursorA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDC_POINTER));
    ASSERT_TRUE(hCursor != NULL);
    ASSERT_TRUE(GetIconInfo(hCursor, &ii));
    EXPECT_FALSE(ii.fIcon);
    EXPECT_EQ(6u, ii.xHotspot);
    EXPECT_EQ(0u, ii.yHotspot);
    DeleteObject(ii.hbmMask);
    // A monochrome cursor has no colour bitmap; its mask holds both halves.
    if (ii.hbmColor)
        DeleteObject(ii.hbmColor);
    DestroyCursor(hCursor);

    // LoadImage picks the image by the size asked for.
    hIcon = (HICON)LoadImageA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDI_APP), IMAGE_ICON, 16, 16, 0);
    ASSERT_TRUE(hIcon != NULL);
    ASSERT_TRUE(GetIconInfo(hIcon, &ii));
    GetObjectA(ii.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(16, bm.bmWidth);
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    DestroyIcon(hIcon);

    EXPECT_TRUE(LoadIconA(NULL, IDI_APPLICATION) != NULL);
    // Both calls must give the same handle. Shared icons are not destroyed by the caller, so there
    // is no clean-up here.
    EXPECT_EQ(LoadIconA(NULL, IDI_QUESTION), LoadIconA(NULL, IDI_QUESTION)) << "system icons are shared";
    EXPECT_TRUE(LoadIconA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(4711)) == NULL);
}

} // namespace
