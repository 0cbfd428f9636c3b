// ccparpag.cpp - what the page manager asks of a paragraph manager: the next paragraph, heights
// and page cuts of its lines, drawing them in a column; and poem blocks, measured once to find
// their widest hemistich and again to lay every hemistich out in a column of that width.
#include "ccparmng.h"
#include "ccprint.h"

#include <string.h>

double CCParaManager::ScaledLineHeight() const
{
    return (double)m_oFonts.GetScale() * m_osCurPara.nLineHeight / 100.0;
}

SIZE CCParaManager::LayoutParagraph()
{
    int nKind = 0;
    int nStart = m_pStream->GetPos();
    m_oFonts.SetSelectMode(FALSE);
    Reset();
    ReadParagraphFormat();
    SIZE ocFrameSize = { 0, 0 };
    for (BOOL bEnded = FALSE; nKind == 0 && !bEnded;) {
        int nTokenStart = m_pStream->GetPos();
        int nClass = m_oTokenizer.NextToken();
        int nCode = m_oTokenizer.Param().nCode;
        if (nClass == MT_BLOCK && nCode == MC_PB) {
            if (m_nPoemPass == 0)
                m_nNarrowest = m_osCurPara.nTextWidth;
            m_nPoemStart = nStart;
            m_nInPoemBlock = 1;
            m_nMesraCount = 0;
            continue;
        }
        if (nClass == MT_BLOCK && nCode == MC_PE && m_nMesraCount != 0) {
            m_nInPoemBlock = 0;
            if (m_nPoemPass == 0) {
                m_pStream->SetPos(m_nPoemStart);
                m_nPoemPass = 2;
                m_nMesraTotal = m_nMesraCount;
                m_nMesraCount = 0;
            } else {
                nKind = 2;
                m_nPoemPass = 0;
                m_nMesraCount = 0;
                m_bPoemEndPending = 1;
            }
        }
        if (nClass == MT_BLOCK) {
            m_osParaInf.nFrameWidth = -1;
            break;
        }
        if (!m_nInPoemBlock) {
            m_pStream->SetPos(nStart);
            m_osParaInf.nPos = nStart;
            m_osParaInf.nMesraNo = 0;
            m_osParaInf.nFrameWidth = m_osCurPara.nTextWidth;
            ocFrameSize = BreakParagraph(m_osCurPara.nTextWidth);
            nKind = m_nLastKind;
            break;
        }
        // A hemistich. Its first token is laid out with it (drawing reads it too); only a P} left
        // by the hemistich before is passed over.
        m_nMesraCount++;
        if (nClass != MT_PARAEND)
            m_pStream->SetPos(nTokenStart);
        if (m_nPoemPass == 0) {
            ocFrameSize = BreakParagraph(m_osCurPara.nTextWidth);
            nKind = m_nLastKind;
            int nWidest = m_nLineCount > 0 ? m_aLines[0].nSpace - m_oFonts.GetScale() * 50 / 100 : m_nNarrowest;
            if (nWidest < m_nNarrowest)
                m_nNarrowest = nWidest;
            m_osParaInf.nFrameWidth = -1;
        } else {
            int nColumn = m_osCurPara.nTextWidth - m_nNarrowest;
            m_osParaInf.nPos = nStart;
            m_osParaInf.nMesraNo = m_nMesraCount;
            m_osParaInf.nFrameWidth = nColumn;
            ocFrameSize = BreakParagraph(nColumn);
            nKind = m_nLastKind;
        }
        break;
    }
    m_nLastKind = (short)nKind;
    return ocFrameSize;
}

BOOL CCParaManager::SetParaInf(int n, int nWidth)
{
    m_nMesraCount = n;
    m_osParaInf.nMesraNo = n;
    m_osParaInf.nFrameWidth = nWidth;
    return TRUE;
}

int CCParaManager::GetLinesHeight(int nFirst, int nLast, BOOL bPaginating)
{
    if (m_osCurPara.achImage[0])
        return (int)(m_osParaSize.cy - (nFirst - 1) * m_fImageScale);
    if (m_nMesraCount != 0) {
        if (bPaginating && m_nPoemPass == 0)
            return 0;   // the measuring pass takes no room
        // An odd hemistich shares its row with the even one after it, which carries the height.
        if ((m_osParaInf.nMesraNo & 1) && m_osParaInf.nFrameWidth < m_osCurPara.nTextWidth / 2 - 100)
            return 0;
    }
    if (m_nMesraCount == 0 && m_nPoemPass == 2)
        return 0;
    if (m_bPoemEndPending) {
        m_bPoemEndPending = 0;
        return 0;
    }
    if (nLast > m_nLineCount)
        nLast = m_nLineCount;
    int n = nLast - nFirst + 1;
    if (n <= 0)
        return 0;
    return (int)(ScaledLineHeight() * n);
}

// A line height below one unit (GS0, a scale of 0) counts as one, so pages still divide.
CCParaClip CCParaManager::GetParaClip(int nHeight)
{
    CCParaClip osClip = { 0, 0 };
    // An image's lines are its pixel rows, scaled or not (an unscaled image has the scale 1).
    if (m_osCurPara.achImage[0] && m_fImageScale > 0) {
        osClip.nLine = nHeight == -1 ? m_osParaSize.cy : (int)(nHeight / m_fImageScale);
        return osClip;
    }
    if (nHeight == -1) {
        osClip.nLine = m_nLineCount;
        return osClip;
    }
    double L = ScaledLineHeight();
    if (L < 1)
        L = 1;
    osClip.nLine = (int)(nHeight / L + 1);
    osClip.nClipped = (int)(L - nHeight % (int)L);
    return osClip;
}

int CCParaManager::HeightToLines(int nHeight)
{
    double L = ScaledLineHeight();
    if (L < 1)
        L = 1;
    return (int)(nHeight / L + 1);
}

void CCParaManager::GetLineCount(CCLayout* pOut) const
{
    memcpy(pOut->aLines, m_aLines, sizeof m_aLines);
    pOut->nLineCount = m_nLineCount;
    pOut->nParaStart = m_nParaStart;
    pOut->osSize = m_osParaSize;
}

CRect* CCParaManager::DrawLines(int n, int x, int y, int nWidth, int nFirst, int nLast, BOOL bRelayout)
{
    if (n == 0)
        DrawParagraph(x, y, nFirst, nLast, bRelayout, nWidth == -1 ? m_osCurPara.nTextWidth : nWidth);
    else if (n > 0) {
        int nHalf = m_osCurPara.nTextWidth / 2;
        int xRight, xLeft;
        if (nWidth < nHalf - 100) {   // side by side, a gap of 100 between
            xRight = x + nHalf + 50;
            xLeft = x + nHalf - nWidth - 50;
        } else {
            xRight = x + m_osCurPara.nTextWidth - nWidth;
            xLeft = x;
        }
        DrawParagraph((n & 1) ? xRight : xLeft, y, nFirst, nLast, bRelayout, nWidth);
    }
    if (n == m_nMesraTotal)
        m_nInPoemBlock = 0;
    return &m_rDrawn;
}

int CCParaManager::PeekParagraphKind()
{
    int nStart = m_pStream->GetPos();
    m_oFonts.SetSelectMode(FALSE);
    Reset();
    int nResult = 0;
    for (;;) {
        if (m_oTokenizer.NextToken() == MT_CHAR)
            break;
        if (m_oTokenizer.GetClass() == MT_BLOCK && m_oTokenizer.Param().nCode == MC_PB) {
            nResult = 1;
            break;
        }
    }
    m_pStream->SetPos(nStart);
    return nResult;
}
