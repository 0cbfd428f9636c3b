// setupskin.cpp - cutting the skin: every rectangle is inclusive, in the source bitmap's
// top-down pixels.
#include "setupskin.h"

#include "ccbmp.h"
#include "ccimgprt.h"
#include "setupargs.h"

namespace {

struct PartRect {
    int nPart;
    int l, t, r, b;
};

// The page bodies, the large buttons' faces and the parts that are cut at the same place in
// every language's main skin.
const PartRect kMainParts[] = {
    {7, 0, 0, 799, 599},
    {2, 365, 1785, 727, 2080},   {3, 365, 897, 727, 1192},    {6, 365, 1193, 727, 1488},
    {4, 365, 601, 727, 895},     {5, 1, 897, 363, 1192},      {72, 365, 2673, 727, 2967},
    {75, 1, 2081, 363, 2376},    {76, 365, 2377, 727, 2672},  {60, 1, 601, 363, 896},
    {140, 729, 1315, 820, 1347}, {34, 729, 1349, 820, 1381},
    {14, 660, 1489, 723, 1505},  {37, 660, 1527, 723, 1543},  {15, 660, 1565, 723, 1581},
    {16, 660, 1508, 724, 1525},  {38, 660, 1546, 724, 1563},  {17, 660, 1584, 724, 1601},
    {21, 415, 1550, 521, 1561},
    {73, 365, 2673, 727, 2967},  {74, 1, 2673, 363, 2967},
    {51, 353, 3260, 516, 3288},  {52, 518, 3260, 681, 3288},
    {22, 687, 665, 698, 881},
    {67, 325, 755, 335, 838},    {68, 30, 755, 324, 837},
    // The folder dialog: its frame, its body and the faces of its combo and scroll bars.
    {45, 0, 0, 799, 599},        {40, 311, 1221, 327, 1240},  {41, 300, 2970, 316, 2989},
    {43, 32, 1460, 332, 1469},   {42, 350, 2970, 361, 3186},
};

// The large buttons: normal faces from y 601 in steps of 34, focus 238 and pressed 476 lower.
const int kLargeButtons[][3] = {
    {11, 12, 13}, {8, 9, 10}, {31, 32, 33}, {69, 70, 71}, {35, 36, 39}, {27, 28, 29},
};

// Parts whose place depends on the language: English, then the right-to-left languages 0 and 1.
struct LangRect {
    int nPart;
    int an[3][4];
};
const LangRect kLangParts[] = {
    {18, {{636, 1442, 700, 1459}, {636, 1442, 700, 1459}, {392, 1442, 456, 1459}}},
    {58, {{495, 1425, 601, 1436}, {495, 1425, 601, 1436}, {481, 1425, 587, 1436}}},
    {53, {{621, 1395, 701, 1414}, {581, 1395, 701, 1414}, {393, 1395, 513, 1413}}},
    {54, {{518, 1520, 598, 1539}, {478, 1520, 598, 1539}, {478, 1520, 598, 1538}}},
    {55, {{145, 2024, 339, 2073}, {145, 2024, 339, 2073}, {37, 2021, 335, 2079}}},
    {56, {{372, 1689, 566, 1738}, {372, 1689, 566, 1738}, {372, 1689, 673, 1747}}},
    {63, {{77, 710, 331, 737}, {77, 710, 331, 737}, {40, 709, 335, 736}}},
    {64, {{1, 2970, 255, 2997}, {1, 2970, 255, 2997}, {1, 2970, 296, 2997}}},
};

// The message box's faces: 70x22 cells of a grid, by part and top-left corner.
struct FaceCell {
    int nPart;
    int l, t;
};
const FaceCell kMessageBoxFaces[] = {
    {79, 1, 253}, {80, 1, 275}, {81, 1, 297},         // OK
    {82, 211, 253}, {83, 211, 275}, {84, 211, 297},   // Cancel
    {85, 71, 253}, {86, 71, 275}, {87, 71, 297},      // No
    {94, 281, 253}, {95, 281, 275}, {96, 281, 297},   // Ignore
    {105, 141, 253}, {106, 141, 275}, {107, 141, 297},   // Yes
    {88, 1, 319}, {89, 1, 341}, {90, 1, 363},         // Abort
    {91, 211, 319}, {92, 211, 341}, {93, 211, 363},   // Retry
    {100, 71, 319}, {101, 71, 341}, {102, 71, 363},   // Continue
    {97, 141, 319}, {98, 141, 341}, {99, 141, 363},   // Try Again
};

// Page backgrounds: array number and body part, each drawn with the bottom strip over it.
const int kArraysBeforeButtons[][2] = {{5, 115}};
const int kArraysAfterButtons[][2] = {{0, 2}, {1, 3}, {2, 60}, {3, 6}, {4, 4}, {6, 5},
                                      {7, 72}, {8, 75}, {9, 76}, {10, 114}};

int FileOf(char chLang, int n0, int n1, int n2)
{
    return chLang == '0' ? n0 : chLang == '1' ? n1 : n2;
}

} // namespace

CSetupSkin::CSetupSkin() : pThumb(NULL), m_chLang('2')
{
    for (CCImage*& p : m_apCrops)
        p = NULL;
    for (CCImage*& p : apParts)
        p = NULL;
    for (CCImageList*& p : apArrays)
        p = NULL;
}

CSetupSkin::~CSetupSkin()
{
    Free();
}

void CSetupSkin::Free()
{
    // Parts first: they point into the bitmaps.
    for (int i = kParts - 1; i >= 0; i--) {
        if (i == kMainBitmap || i == kMessageBoxBitmap || i == kSideStrips || i == kTopStrips)
            continue;
        delete apParts[i];
        apParts[i] = NULL;
    }
    for (int i : {kMainBitmap, kMessageBoxBitmap, kSideStrips, kTopStrips}) {
        delete apParts[i];
        apParts[i] = NULL;
    }
    for (CCImageList*& p : apArrays) {
        delete p;
        p = NULL;
    }
    delete pThumb;
    pThumb = NULL;
    for (CCImage*& p : m_apCrops) {
        delete p;
        p = NULL;
    }
}

CCImage* CSetupSkin::Bitmap(int nFile)
{
    return new CCBmp(g_setupArgs.DataFileName(nFile), 0, 0, TRUE);
}

void CSetupSkin::Cut(int nPart, int nSource, int l, int t, int r, int b, short x, short y)
{
    delete apParts[nPart];
    apParts[nPart] = new CCImagePart(apParts[nSource], l, t, r, b, x, y);
}

// A copy of a rectangle of the main skin (right and bottom exclusive) with black as its
// transparent colour, and the part that shows all of it.
CCImagePart* CSetupSkin::Crop(int nCrop, int l, int t, int r, int b)
{
    CCImage* pImage = new CCImage();
    apParts[kMainBitmap]->Crop(l, t, r, b, pImage);
    pImage->SetTransparentIndex(0);
    RGBQUAD black = {0, 0, 0, 0};
    pImage->SetTransparentColor(black);
    m_apCrops[nCrop] = pImage;
    return new CCImagePart(pImage, 0, 0, r - l - 1, b - t - 1, 0, 0);
}

void CSetupSkin::MakeArray(int nArray, int nBody)
{
    delete apArrays[nArray];
    apArrays[nArray] = new CCImageList();
    apArrays[nArray]->Add(apParts[nBody]);
    apArrays[nArray]->Add(apParts[1]);
}

void CSetupSkin::Load(BOOL bReload, char chLang, int nLang)
{
    // A first load finds nothing to free; a reload leaves exactly one set of images.
    (void)bReload;
    Free();
    int nLangRow = nLang == 0 || nLang == 1 ? nLang : 2;
    int nLangCharRow = chLang == '0' ? 0 : chLang == '1' ? 1 : 2;

    apParts[kMainBitmap] = Bitmap(FileOf(chLang, 316, 323, 324));
    Cut(1, kMainBitmap, 219, 533, 582, 573, 0, 295);
    for (const PartRect& p : kMainParts)
        Cut(p.nPart, kMainBitmap, p.l, p.t, p.r, p.b);
    Cut(46, kMainBitmap, 1, 1193, 363, 1488, 219, 238);
    for (int i = 0; i < 6; i++)
        for (int nFace = 0; nFace < 3; nFace++) {
            int t = 601 + 34 * i + 238 * nFace;
            Cut(kLargeButtons[i][nFace], kMainBitmap, 729, t, 820, t + 32);
        }
    for (const LangRect& p : kLangParts) {
        // The licence pad's faces follow the language character, the others the language.
        int nRow = p.nPart == 55 || p.nPart == 56 ? nLangCharRow : nLangRow;
        const int* a = p.an[nRow];
        Cut(p.nPart, kMainBitmap, a[0], a[1], a[2], a[3]);
    }

    apParts[kSideStrips] = Bitmap(320);
    apParts[kTopStrips] = Bitmap(321);
    Cut(110, kSideStrips, 0, 0, 111, 767);
    Cut(111, kSideStrips, 112, 0, 223, 767);
    Cut(112, kTopStrips, 0, 0, 800, 83);
    Cut(113, kTopStrips, 0, 84, 800, 167);

    Cut(114, kMainBitmap, 1, 1785, 363, 2080);
    Cut(115, kMainBitmap, 1, 1489, 363, 1784);
    for (const auto& a : kArraysBeforeButtons)
        MakeArray(a[0], a[1]);
    // The language buttons: normal faces are the language page's own area.
    for (int i = 0; i < 3; i++) {
        Cut(116 + i, kMainBitmap, 124, 1595 + 30 * i, 241, 1619 + 30 * i);
        Cut(119 + i, kMainBitmap, 365, 1587 + 26 * i, 482, 1610 + 26 * i);
        Cut(122 + i, kMainBitmap, 484, 1587 + 26 * i, 601, 1610 + 26 * i);
    }
    for (const auto& a : kArraysAfterButtons)
        MakeArray(a[0], a[1]);

    Cut(130, kMainBitmap, 325, 1846, 334, 2021);
    Cut(132, kMainBitmap, 33, 1848, 320, 2018);
    Cut(128, kMainBitmap, 1, 2377, 363, 2672);
    MakeArray(12, 128);
    Cut(129, kMainBitmap, 365, 2081, 727, 2376);
    MakeArray(13, 129);
    m_chLang = chLang;
}

void CSetupSkin::LoadRest()
{
    if (apParts[kMessageBoxBitmap] || !apParts[kMainBitmap])
        return;
    apParts[23] = Crop(kGroupThumbCrop, 365, 1496, 371, 1518);
    apParts[44] = Crop(kFolderThumbCrop, 320, 2970, 342, 2976);
    pThumb = Crop(kThumbCrop, 365, 1496, 371, 1518);

    apParts[kMessageBoxBitmap] = Bitmap(FileOf(m_chLang, 314, 327, 328));
    Cut(77, kMessageBoxBitmap, 0, 0, 419, 251);
    for (const FaceCell& p : kMessageBoxFaces)
        Cut(p.nPart, kMessageBoxBitmap, p.l, p.t, p.l + 69, p.t + 21);
    Cut(103, kMessageBoxBitmap, 383, 71, 391, 176);
}
