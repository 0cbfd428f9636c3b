// ccpgmng.cpp - pagination and page drawing of print-markup documents.
#include "ccpgmng.h"
#include "ccconvrt.h"
#include "ccsprlng.h"
#include "ccutils.h"

#include <stdio.h>
#include <string.h>

namespace {

// The visible text of the default templates is stored in reverse order.
const char achDefHeader[] = "\\AC\\fa13@\\ue % egaP";
// Only the visible words are reversed: the codes in front stay in reading order, and this one
// reads "Footer Page 1". With no "%" in it, no page number is put in.
const char achDefFooterOdd[] = "\\AC\\fa13@\\ue 1 egaP retooF";
const char achDefFooterEven[] = "\\AC\\fa13@\\ue 2 egaP retooF";

// In the order bottom, left, right, top: 2 mm below, 20 mm at each side, 36 mm above.
const CCMargins osDefMargins = { 20, 200, 200, 360 };

// Texts longer than a template field are cut to it.
void CopyText(char* pDest, const char* pSrc)
{
    // A null text counts as empty. At most 999 characters are taken, which leaves the last byte of
    // the field for the terminator.
    size_t n = pSrc ? strnlen(pSrc, CCPageManager::TEXT_SIZE - 1) : 0;
    if (n)
        memmove(pDest, pSrc, n);
    pDest[n] = 0;
}

BOOL IsRtlLanguage1() { return g_pSuperLang != NULL && g_pSuperLang->GetLang() == 1; }

// Code 46 of a text, in a buffer of its own that the caller deletes.
char* ConvertForPrint(const char* lpszText)
{
    // Room for four bytes out per byte in, plus 16: a text of 5 characters gets 36. The same size
    // goes to the converter as its last argument.
    int nSize = (int)strlen(lpszText) * 4 + 16;
    char* pOut = new char[nSize];
    g_Convert.Convert(lpszText, pOut, 46, 1, 0, 0, nSize);
    return pOut;
}

} // namespace

BOOL CCPageManager::m_bFrame = FALSE;

CCPageManager::CCPageManager()
    : m_bInit(FALSE), m_bSkipHeader(FALSE), m_bPaginating(FALSE), m_osMargins(osDefMargins), m_bFooter(FALSE),
      m_bHeader(FALSE), m_pStream(NULL), m_pDC(NULL), m_nPageWidth(0), m_nPageHeight(0), m_nRemain(0),
      m_nBreakIndex(-1), m_nPageCount(0), m_nBodyHeight(0), m_nBodyWidth(0)
{
    m_achHeaderOdd[0] = m_achHeaderEven[0] = m_achSubOdd[0] = m_achSubEven[0] = 0;
    m_achFooterOdd[0] = m_achFooterEven[0] = 0;
}

CCPageManager::~CCPageManager() {}

// Must run before Paginate. The device context and the stream are kept as pointers and not owned,
// so both have to outlive the printing. Texts and header and footer switches set earlier are lost
// here, so callers set theirs afterwards.
void CCPageManager::Init(CDC* pDC, CCStream* pStream, CCMargins* pMargins, SIZE* pPageSize)
{
    m_bInit = TRUE;
    m_nBreakIndex = -1;
    m_nPageCount = 0;
    ASSERT(pDC != NULL);
    m_pDC = pDC;
    m_pStream = pStream;
    m_osMargins = pMargins ? *pMargins : osDefMargins;
    if (pPageSize) {
        m_nPageWidth = pPageSize->cx;
        m_nPageHeight = pPageSize->cy;
    } else if (pDC) {
        // The device gives millimetres, the margins are in tenths: 210 mm becomes 2100.
        m_nPageWidth = pDC->GetDeviceCaps(HORZSIZE) * 10;
        m_nPageHeight = pDC->GetDeviceCaps(VERTSIZE) * 10;
    }
    // Margins that leave no body are replaced in pairs: on a width of 2100, sides of 1100 and 1000
    // leave 0, so both become 200 and the body 1700.
    if (m_nPageWidth - m_osMargins.nLeft - m_osMargins.nRight <= 0)
        m_osMargins.nLeft = m_osMargins.nRight = 200;
    if (m_nPageHeight - m_osMargins.nTop - m_osMargins.nBottom <= 0) {
        m_osMargins.nTop = 250;
        m_osMargins.nBottom = 200;
    }
    // The caller gets back the margins really in use, which may differ from those passed in.
    if (pMargins)
        *pMargins = m_osMargins;
    m_nBodyWidth = m_nPageWidth - m_osMargins.nLeft - m_osMargins.nRight;
    if (pDC)
        m_oBody.Init(pDC, pStream, m_osMargins.nBottom, m_osMargins.nLeft, m_osMargins.nRight, m_osMargins.nTop,
                     m_nPageWidth, m_nPageHeight, this);
    SetHeaderTexts(achDefHeader, achDefHeader);
    SetFooterTexts(achDefFooterOdd, achDefFooterEven);
    m_achSubOdd[0] = m_achSubEven[0] = 0;
    m_bHeader = m_bFooter = FALSE;
}

SIZE* CCPageManager::GetPageSize(SIZE* pOut) const
{
    pOut->cx = m_nPageWidth;
    pOut->cy = m_nPageHeight;
    return pOut;
}

CCMargins* CCPageManager::GetMargins(CCMargins* pOut) const
{
    *pOut = m_osMargins;
    return pOut;
}

void CCPageManager::SetHeaderTexts(const char* lpszOdd, const char* lpszEven)
{
    CopyText(m_achHeaderOdd, lpszOdd);
    CopyText(m_achHeaderEven, lpszEven);
}

void CCPageManager::SetFooterTexts(const char* lpszOdd, const char* lpszEven)
{
    CopyText(m_achFooterOdd, lpszOdd);
    CopyText(m_achFooterEven, lpszEven);
}

void CCPageManager::SetSubHeaderTexts(const char* lpszOdd, const char* lpszEven)
{
    // A null text leaves the old one in place here, while in the header and footer setters it
    // empties the field.
    if (lpszOdd)
        CopyText(m_achSubOdd, lpszOdd);
    if (lpszEven)
        CopyText(m_achSubEven, lpszEven);
}

// Has an effect only while the header is on. PrintPage looks at the flag after the body is drawn,
// and then leaves out header, sub-header and footer alike; the room for the header stays empty.
void CCPageManager::SuppressHeaderFooter()
{
    if (m_bHeader)
        m_bSkipHeader = TRUE;
}

// Reads the codes that stand before the first character or paragraph end and makes them the body's
// defaults. When codes contradict each other the later one wins. Header and footer switches are
// not reset first, so what EnableHeader set holds unless a code changes it.
void CCPageManager::ScanDefaults()
{
    // The flag is shared by the whole process: without this, a frame asked for by one document
    // would carry over to the next.
    m_bFrame = FALSE;
    // The position is restored at the end, so that the layout reads these leading codes again from
    // the start.
    m_pStream->PushPos();
    CCParaFormat osDefPara;
    m_oBody.GetDefPara(&osDefPara);
    CCMarkupTokenizer oScan(m_pStream);
    for (;;) {
        int nClass = oScan.NextToken();
        if (nClass == MT_CHAR || nClass == MT_PARAEND)
            break;
        const CCFormatParam& p = oScan.Param();
        switch (p.nCode) {
        case MC_FA: if (nClass == MT_FONT) osDefPara.osFont.nFace = p.anArg[0]; break;
        case MC_FS: if (nClass == MT_FONT) osDefPara.osFont.nSize = p.anArg[0]; break;
        case MC_AC: if (nClass == MT_PARA) osDefPara.nAlign = 2; break;
        case MC_AF: if (nClass == MT_PARA) osDefPara.nAlign = 3; break;
        case MC_AL: if (nClass == MT_PARA) osDefPara.nAlign = 0; break;
        case MC_AR: if (nClass == MT_PARA) osDefPara.nAlign = 1; break;
        case MC_PI: if (nClass == MT_PARA) osDefPara.nIndent = p.anArg[0]; break;
        case MC_GS: if (nClass == MT_PARA) osDefPara.nLineHeight = p.anArg[0]; break;
        case MC_CF: if (nClass == MT_COLOR) osDefPara.byTextColor = (BYTE)p.anArg[0]; break;
        case MC_HE: if (nClass == MT_PAGE) m_bHeader = TRUE; break;
        case MC_HD: if (nClass == MT_PAGE) m_bHeader = FALSE; break;
        case MC_FE: if (nClass == MT_PAGE) m_bFooter = TRUE; break;
        case MC_FD: if (nClass == MT_PAGE) m_bFooter = FALSE; break;
        case MC_HO: if (nClass == MT_PAGE) CopyText(m_achHeaderOdd, p.achText); break;
        case MC_HV: if (nClass == MT_PAGE) CopyText(m_achHeaderEven, p.achText); break;
        case MC_FO: if (nClass == MT_PAGE) CopyText(m_achFooterOdd, p.achText); break;
        case MC_FV: if (nClass == MT_PAGE) CopyText(m_achFooterEven, p.achText); break;
        case MC_DH: if (nClass == MT_PAGE) SuppressHeaderFooter(); break;
        case MC_GE: if (nClass == MT_PAGE) m_bFrame = TRUE; break;
        }
    }
    m_oBody.SetDefPara(osDefPara);
    m_pStream->PopPos();
}

// m_nBreakIndex is the last entry written, and starts at -1 so that the first call fills entry 0.
// While paginating, the page being filled is therefore m_nBreakIndex + 1.
BOOL CCPageManager::AddPageBreak(int nPos, int nLastLine)
{
    CCPageBreak b = { nPos, nLastLine };
    m_nBreakIndex++;
    m_aBreaks.SetAtGrow(m_nBreakIndex, b);
    return TRUE;
}

// Lays out paragraph after paragraph, taking each height off the room left on the page, and
// records a break where one does not fit. Nothing is drawn. PrintPage depends on both tables
// filled here: the breaks and the paragraph data.
void CCPageManager::Paginate()
{
    ASSERT(m_bInit);
    if (!m_bInit || !m_pDC)
        return;
    m_pStream->SetPos(0);
    // Comes before the header is measured, since the leading codes may switch the header on or
    // change its text.
    ScanDefaults();
    m_nBreakIndex = -1;
    m_aBreaks.RemoveAll();
    AddPageBreak(0, 0);
    m_aParaInf.RemoveAll();
    m_nPageCount = 0;
    // Page 1's header sets the body height for all pages. A page of 2970 with margins 360 and 20
    // and a header of 60 leaves 2530. The footer takes nothing off, as it stands in the bottom
    // margin.
    m_nBodyHeight = m_nPageHeight - m_osMargins.nTop - m_osMargins.nBottom - MeasureHeader(1);
    m_nBodyWidth = m_nPageWidth - m_osMargins.nLeft - m_osMargins.nRight;
    // No room for a body: the page count stays 0, so PrintPage draws nothing.
    if (m_nBodyHeight <= 0) {
        m_nBreakIndex = -1;
        return;
    }
    // From here to the end of the loop FormFeed may add breaks.
    m_bPaginating = TRUE;
    m_nRemain = m_nBodyHeight;
    m_oBody.Reset();
    int nKind = 0;
    while (!(nKind & 4)) {
        m_oBody.LayoutParagraph();
        nKind = m_oBody.GetBreakKind();
        if (CCParaInf* pInf = m_oBody.GetParaInf())
            m_aParaInf.Add(*pInf);
        int h = m_oBody.GetLinesHeight(1, CCParaManager::ALL_LINES, TRUE);
        // The empty paragraph after the text's last P} takes no room: a full last page is not
        // followed by a blank one.
        if ((nKind & 4) && m_oBody.GetParaPos() >= m_pStream->GetLength())
            h = 0;
        if (h <= m_nRemain) {
            m_nRemain -= h;
            continue;
        }
        CCParaClip c = m_oBody.GetParaClip(m_nRemain);
        int n = c.nLine;
        int nCount = m_oBody.GetParaClip(-1).nLine;
        int nImageUsed = m_nRemain;
        AddPageBreak(m_oBody.GetParaPos(), n);
        m_nRemain = m_nBodyHeight;
        int nRest = m_oBody.GetLinesHeight(n + 1, nCount, TRUE);
        // A rest taller than a whole body gets one more break for each page it fills.
        while (nRest > m_nBodyHeight) {
            if (m_oBody.IsImage()) {
                // An image goes on page by page: each further page cuts it a body height lower,
                // measured from the image's top, where its first page began.
                nImageUsed += m_nBodyHeight;
                n = m_oBody.GetParaClip(nImageUsed).nLine;
            } else
                n += m_oBody.HeightToLines(m_nBodyHeight);
            AddPageBreak(m_oBody.GetParaPos(), n);
            int nNewRest = m_oBody.GetLinesHeight(n + 1, nCount, TRUE);
            if (nNewRest >= nRest)
                break;   // no progress: the rest goes on the next page as it is
            nRest = nNewRest;
        }
        // Leaving the loop above without progress gives a negative value here, and that page is
        // closed in the same way as a full one.
        m_nRemain = m_nBodyHeight - nRest;
        if (m_nRemain <= 0) {
            // The rest filled its page exactly: that page ends after it, and the next
            // paragraph starts a new one.
            AddPageBreak(m_oBody.GetParaPos(), nCount);
            m_nRemain = m_nBodyHeight;
        }
    }
    // Closes the last page. Entry 0 only marks the start of the text, so the index of the last
    // entry is the page count.
    AddPageBreak(m_oBody.GetParaPos(), m_oBody.GetParaClip(-1).nLine);
    m_nPageCount = m_nBreakIndex;
    m_nBreakIndex = -1;
    m_bPaginating = FALSE;
}

// Ignored while drawing, since the breaks are in the table by then. With n 1 the text goes on at
// an odd page, with n 2 at an even one, if need be after a blank page: on page 3, n 1 ends page 3,
// leaves page 4 blank and continues on 5; on page 4 one break is enough.
void CCPageManager::FormFeed(int n)
{
    if (!m_bPaginating)
        return;
    int nPage = m_nBreakIndex + 1;
    if ((n == 1 && nPage % 2 == 1) || (n == 2 && nPage % 2 == 0))
        AddPageBreak(m_oBody.GetParaPos(), 0);
    AddPageBreak(m_oBody.GetParaPos(), 0);
    // The paragraph being laid out is then measured against a whole empty page.
    m_nRemain = m_nBodyHeight;
}

// Looks up what pagination saved for the paragraph at the stream's current position, so the
// position must be set first. Without a match the paragraph gets 0 and the full body width.
int CCPageManager::FindParaInf(int* pMesraNo, int* pFrameWidth)
{
    int nPos = m_pStream->GetPos();
    int i;
    for (i = 0; i < m_aParaInf.GetSize(); i++)
        if (m_aParaInf[i].nPos == nPos) {
            *pMesraNo = m_aParaInf[i].nMesraNo;
            *pFrameWidth = m_aParaInf[i].nFrameWidth;
            return i;
        }
    *pMesraNo = 0;
    *pFrameWidth = m_nBodyWidth;
    return i;
}

// Pages count from 1 and can be drawn in any order once Paginate has run, because each is found
// from its two breaks alone.
void CCPageManager::PrintPage(int nPage)
{
    ASSERT(m_bInit);
    m_nBreakIndex = nPage;
    if (!m_bInit || nPage < 1 || nPage > m_nPageCount)
        return;
    // Cleared before the body is drawn, since the body may set it again for this page.
    m_bSkipHeader = FALSE;
    int nTop = m_osMargins.nTop + MeasureHeader(nPage);
    PrePrintPage(nPage);
    if (m_bFrame)
        DrawFrame();
    const CCPageBreak& e0 = m_aBreaks[nPage - 1];
    const CCPageBreak& e1 = m_aBreaks[nPage];
    int nMesra, nWidth;
    m_pStream->SetPos(e0.nPos);
    FindParaInf(&nMesra, &nWidth);
    m_oBody.SetParaInf(nMesra, nWidth);
    if (e1.nPos == e0.nPos)
        m_oBody.DrawLines(nMesra, 0, nTop, nWidth, e0.nLastLine + 1, e1.nLastLine, TRUE);
    else {
        m_oBody.DrawLines(nMesra, 0, nTop, nWidth, e0.nLastLine + 1, CCParaManager::ALL_LINES, TRUE);
        nTop += m_oBody.GetLinesHeight(e0.nLastLine + 1, CCParaManager::ALL_LINES, FALSE);
        while (m_pStream->GetPos() < e1.nPos && !m_pStream->IsEnd()) {
            int nBefore = m_pStream->GetPos();
            // The marks that end a poem block or stand alone took no room in pagination.
            CCMarkupTokenizer oPeek(m_pStream);
            // A skipped mark leaves the stream behind it; anything else is put back below, to be
            // drawn from its start.
            if (oPeek.NextToken() == MT_BLOCK && oPeek.Param().nCode != MC_PB)
                continue;
            m_pStream->SetPos(nBefore);
            FindParaInf(&nMesra, &nWidth);
            m_oBody.SetParaInf(nMesra, nWidth);
            m_oBody.DrawLines(nMesra, 0, nTop, nWidth, 1, CCParaManager::ALL_LINES, TRUE);
            nTop += m_oBody.GetLinesHeight(1, CCParaManager::ALL_LINES, FALSE);
            if (m_pStream->GetPos() <= nBefore)
                break;   // nothing was read: the rest of the page is the break's paragraph
        }
        m_pStream->SetPos(e1.nPos);
        FindParaInf(&nMesra, &nWidth);
        m_oBody.SetParaInf(nMesra, nWidth);
        m_oBody.DrawLines(nMesra, 0, nTop, nWidth, 1, e1.nLastLine, TRUE);
    }
    if (!m_bSkipHeader) {
        DrawHeader(nPage);
        DrawSubHeader(nPage);
        DrawFooter(nPage);
    }
}

// The template of a page with its number put in place of the first "%": the digits reversed, as
// the visible text is. Headers convert the digits for language 1, footers the whole line.
char* CCPageManager::PageText(const char* lpszTemplate, int nPage, BOOL bFooter) const
{
    char achDigits[16];
    int n = sprintf(achDigits, "%d", nPage);
    // Page 123 becomes "321", so that "% egaP" gives "321 egaP", which is "Page 123" reversed.
    for (int i = 0; i < n / 2; i++) {
        char c = achDigits[i];
        achDigits[i] = achDigits[n - 1 - i];
        achDigits[n - 1 - i] = c;
    }
    if (!bFooter && IsRtlLanguage1()) {
        char* pDigits = ConvertForPrint(achDigits);
        char* pText = ReplaceCharWithString(lpszTemplate, '%', pDigits);
        delete[] pDigits;
        return pText;
    }
    char* pText = ReplaceCharWithString(lpszTemplate, '%', achDigits);
    if (bFooter && IsRtlLanguage1()) {
        char* pConverted = ConvertForPrint(pText);
        delete[] pText;
        return pConverted;
    }
    return pText;
}

// One paragraph of markup laid out over the body width, and drawn at y when bDraw is set.
int CCPageManager::HeaderLines(CCParaManager& oManager, const char* lpszText, int y, BOOL bDraw)
{
    // The stream lives only for this call, so the manager is set up anew each time. It gets no
    // page manager, which keeps form feeds in a header or footer out of the page table.
    CCStream oStream(lpszText, (int)strlen(lpszText));
    oManager.Init(m_pDC, &oStream, m_osMargins.nBottom, m_osMargins.nLeft, m_osMargins.nRight, m_osMargins.nTop,
                  m_nPageWidth, m_nPageHeight, NULL);
    oManager.Reset();
    int nHeight;
    if (bDraw) {
        // Paragraph drawing reads the shared frame flag, so it is off while this text is drawn and
        // put back afterwards.
        BOOL bFrame = m_bFrame;
        m_bFrame = FALSE;
        oManager.DrawLines(0, 0, y, m_nBodyWidth, 1, CCParaManager::ALL_LINES, TRUE);
        m_bFrame = bFrame;
        nHeight = oManager.GetLinesHeight(1, CCParaManager::ALL_LINES, FALSE);
    } else
        nHeight = oManager.BreakParagraph(m_nBodyWidth).cy;
    return nHeight;
}

int CCPageManager::MeasureHeader(int nPage)
{
    if (!m_bHeader)
        return 0;
    char* pText = PageText(nPage % 2 ? m_achHeaderOdd : m_achHeaderEven, nPage, FALSE);
    int h = HeaderLines(m_oHeader, pText, 0, FALSE);
    delete[] pText;
    return h;
}

int CCPageManager::DrawHeader(int nPage)
{
    if (!m_bHeader)
        return 0;
    char* pText = PageText(nPage % 2 ? m_achHeaderOdd : m_achHeaderEven, nPage, FALSE);
    int h = HeaderLines(m_oHeader, pText, m_osMargins.nTop, TRUE);
    delete[] pText;
    return h;
}

// Measured first, then drawn with its middle 50 below the top margin: for a margin of 360 and a
// height of 60 it starts at 380. The text is used as it stands, without a page number.
int CCPageManager::DrawSubHeader(int nPage)
{
    const char* lpszText = nPage % 2 ? m_achSubOdd : m_achSubEven;
    if (!m_bHeader || !lpszText[0])
        return 0;
    int h = HeaderLines(m_oHeader, lpszText, 0, FALSE);
    return HeaderLines(m_oHeader, lpszText, m_osMargins.nTop - h / 2 + 50, TRUE);
}

// Starts where the body area ends and runs down into the bottom margin.
int CCPageManager::DrawFooter(int nPage)
{
    if (!m_bFooter)
        return 0;
    char* pText = PageText(nPage % 2 ? m_achFooterOdd : m_achFooterEven, nPage, TRUE);
    int h = HeaderLines(m_oFooter, pText, m_nPageHeight - m_osMargins.nBottom, TRUE);
    delete[] pText;
    return h;
}

void CCPageManager::DrawFrame()
{
    CRect r(m_osMargins.nLeft, m_osMargins.nTop, m_nPageWidth - m_osMargins.nRight,
            m_nPageHeight - m_osMargins.nBottom);
    int nMode = m_pDC->GetMapMode();
    // In these modes y is taken to grow upwards, so places down the page are negative: a top of
    // 360 becomes -360.
    if (nMode == MM_LOMETRIC || nMode == MM_ISOTROPIC) {
        r.top = -r.top;
        r.bottom = -r.bottom;
    }
    // Rectangle also fills its inside with the current brush, so the frame has to come before the
    // text.
    m_pDC->Rectangle(&r);
}
