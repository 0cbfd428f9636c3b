// ccparmng.cpp - paragraph format, line breaking and the font and colour commands.
#include "ccparmng.h"
#include "ccpgmng.h"
#include "ccprint.h"
#include "ccgif.h"

#include <string.h>

// Lays out one paragraph of marked-up text in two steps: a look ahead collects the format commands
// standing before the first character, then the text is read token by token and cut into lines
// that fit a width. Each line leaves its end position, unused width and type in m_aLines, and
// m_nLastKind tells the caller why reading stopped. The steps share the stream position, the
// current font and m_osCurPara, so Init must come first and Reset restores the defaults. Image
// paragraphs are measured instead of broken into lines.
CCParaManager::CCParaManager()
    : m_bPoemEndPending(FALSE), m_nInPoemBlock(0), m_nBottom(0), m_nLeft(0), m_nRight(0), m_nTop(0),
      m_pNoteManager(NULL), m_nLineCount(0), m_nParaStart(-1), m_pPageManager(NULL), m_nPoemPass(0),
      m_pStream(NULL), m_pDC(NULL), m_rDrawn(0, 0, 0, 0), m_nPageWidth(0), m_nPageHeight(0), m_nPoemStart(0),
      m_nMesraCount(0), m_nMesraTotal(0), m_nNarrowest(0), m_fImageScale(1.0f), m_nLastKind(0)
{
    memset(&m_osDefPara, 0, sizeof m_osDefPara);
    m_osDefPara.osFont.nFace = 0;
    m_osDefPara.osFont.nSize = 14;
    m_osDefPara.osFont.nStyle = 0;
    m_osDefPara.nAlign = 3;
    m_osDefPara.nDirection = 1;
    m_osDefPara.nLineHeight = 150;
    m_osCurPara = m_osDefPara;
    m_osParaInf.nPos = 0;
    m_osParaInf.nMesraNo = 0;
    m_osParaInf.nFrameWidth = -1;
    m_osParaSize.cx = m_osParaSize.cy = 0;
    memset(m_aLines, 0, sizeof m_aLines);
}

CCParaManager::~CCParaManager()
{
    ClearMarginNotes();
}

void CCParaManager::Init(CDC* pDC, CCStream* pStream, int nBottom, int nLeft, int nRight, int nTop, int nPageWidth,
                         int nPageHeight, CCPageManager* pPageManager)
{
    ASSERT(pDC != NULL);
    m_pDC = pDC;
    m_pStream = pStream;
    if (pDC) {
        pDC->SetTextAlign(TA_BASELINE | TA_LEFT);
        pDC->SetBkMode(TRANSPARENT);
    }
    m_nBottom = nBottom;
    m_nLeft = nLeft;
    m_nRight = nRight;
    m_nTop = nTop;
    m_nPageWidth = nPageWidth;
    m_nPageHeight = nPageHeight;
    m_pPageManager = pPageManager;
    // A page 2100 wide with margins of 200 on each side gives a text width of 1700. Only the
    // default format gets it here; the current one takes it over at the next Reset.
    m_osDefPara.nTextWidth = nPageWidth - nLeft - nRight;
    // A new text starts outside any poem block, with nothing laid out.
    m_nParaStart = -1;
    m_nLineCount = 0;
    m_nPoemPass = m_nInPoemBlock = m_nMesraCount = m_nMesraTotal = 0;
    m_bPoemEndPending = FALSE;
    m_osParaInf.nPos = 0;
    m_osParaInf.nMesraNo = 0;
    m_osParaInf.nFrameWidth = -1;
    if (pDC) {
        m_oFonts.Attach(pDC);
        m_oColors.SetPalette(pDC->GetDeviceCaps(NUMCOLORS) > 2 ? 1 : 0);
    }
    m_oTokenizer.SetStream(pStream);
}

void CCParaManager::Reset()
{
    // The box rectangle outlives a reset, so it is saved before the defaults overwrite the whole
    // struct; bBoxSet falls back to its default with the other fields.
    int anBox[4];
    memcpy(anBox, m_osCurPara.anBox, sizeof anBox);
    m_osCurPara = m_osDefPara;
    memcpy(m_osCurPara.anBox, anBox, sizeof anBox);
    m_osCurPara.achImage[0] = 0;
    m_oFonts.ResetScale();
    m_oFonts.SelectFont(m_osCurPara.osFont);
    ApplyColorCommand(MC_CF, m_osCurPara.byTextColor);
    ApplyColorCommand(MC_CB, 1);
    m_oStretch.Rewind();
    m_oFonts.ClearStacks();
    m_oColors.Reset();
}

void CCParaManager::ReadParagraphFormat()
{
    // A separate tokenizer reads ahead and the position is put back afterwards, so BreakLine meets
    // the same commands again and m_oTokenizer is not disturbed.
    m_pStream->PushPos();
    CCMarkupTokenizer oScan(m_pStream);
    int nAfterImage = -1;
    for (;;) {
        int nStart = m_pStream->GetPos();
        if (oScan.NextToken() == MT_CHAR)
            break;
        if (oScan.GetClass() != MT_PARA)
            continue;
        const CCFormatParam& p = oScan.Param();
        switch (p.nCode) {
        case MC_PI: m_osCurPara.nIndent = p.anArg[0]; break;
        case MC_AC: m_osCurPara.nAlign = 2; break;
        case MC_AF: m_osCurPara.nAlign = 3; break;
        case MC_AL: m_osCurPara.nAlign = 0; break;
        case MC_AR: m_osCurPara.nAlign = 1; break;
        case MC_GS: m_osCurPara.nLineHeight = p.anArg[0]; break;
        case MC_PT: m_osCurPara.byShading = (BYTE)p.anArg[0]; break;
        case MC_PV:
            memcpy(m_osCurPara.anBox, p.anArg, sizeof m_osCurPara.anBox);
            m_osCurPara.bBoxSet = 1;
            break;
        case MC_RD: m_oFonts.SetFullScale(); break;
        case MC_LR: m_osCurPara.nDirection = 0; break;
        case MC_RL: m_osCurPara.nDirection = 1; break;
        case MC_IG: {
            // PP shares the image code but names no file: it would take the text of an earlier
            // command as a file name, so it is passed over.
            const char* pCmd = m_pStream->GetBuffer() + nStart;
            if ((pCmd[1] | 0x20) != 'i')
                break;
            // A name that does not fit the format is refused, not cut to another file's name.
            if (strlen(p.achText) < sizeof m_osCurPara.achImage)
                strcpy(m_osCurPara.achImage, p.achText);
            // An image command is not read again: the position after it wins over the restored
            // one, even when its name was refused.
            nAfterImage = m_pStream->GetPos();
            break;
        }
        }
    }
    m_pStream->PopPos();
    if (nAfterImage >= 0)
        m_pStream->SetPos(nAfterImage);
}

// Changes one part of the current font key and selects the result, so commands add up: BE followed
// by IE leaves bold and italic set, and BD then clears bold alone. OF and UF work on the whole key
// through the font manager's stack.
void CCParaManager::ApplyFontCommand(const CCFormatParam& osParam)
{
    CCFontKey key = m_oFonts.GetFontKey();
    switch (osParam.nCode) {
    case MC_OF: m_oFonts.PopFont(1); return;
    case MC_UF: m_oFonts.PushFont(1); return;
    case MC_FA: key.nFace = osParam.anArg[0]; break;
    case MC_FS: key.nSize = osParam.anArg[0]; break;
    case MC_BE: key.nStyle |= FK_BOLD; break;
    case MC_BD: key.nStyle &= ~FK_BOLD; break;
    case MC_IE: key.nStyle |= FK_ITALIC; break;
    case MC_ID: key.nStyle &= ~FK_ITALIC; break;
    case MC_UE: key.nStyle |= FK_UNDERLINE; break;
    case MC_UD: key.nStyle &= ~FK_UNDERLINE; break;
    case MC_SE: key.nStyle |= FK_STRIKEOUT; break;
    case MC_SD: key.nStyle &= ~FK_STRIKEOUT; break;
    default: return;
    }
    m_oFonts.SelectFont(key);
}

// Colour numbers without a palette entry leave the colour as it is.
void CCParaManager::ApplyColorCommand(int nCode, int n)
{
    switch (nCode) {
    case MC_CF:
        if (m_oColors.IsColor(n))
            m_pDC->SetTextColor(m_oColors.GetColor(n));
        break;
    case MC_CB:
        if (m_oColors.IsColor(n))
            m_pDC->SetBkColor(m_oColors.GetColor(n));
        break;
    case MC_UC: m_oColors.PushTextColor(m_pDC); break;
    case MC_OC: m_oColors.PopTextColor(m_pDC); break;
    }
}

void CCParaManager::ClearMarginNotes()
{
    for (INT_PTR i = 0; i < m_aNotes.GetSize(); i++)
        delete[] m_aNotes[i].lpszText;
    m_aNotes.RemoveAll();
}

// The page commands that count wherever they stand, for the page manager.
void CCParaManager::PageCommand(const CCFormatParam& osParam, BOOL bMeasuring)
{
    if (!m_pPageManager)
        return;
    // Measuring a paragraph again while a page is drawn (the one that begins the next page, say)
    // must not act on the page: drawing acts on the commands of the lines it draws.
    if (bMeasuring && !m_pPageManager->IsPaginating())
        return;
    switch (osParam.nCode) {
    case MC_H1: m_pPageManager->SetSubHeaderTexts(osParam.achText, NULL); break;
    case MC_H2: m_pPageManager->SetSubHeaderTexts(NULL, osParam.achText); break;
    case MC_FF: m_pPageManager->FormFeed(osParam.anArg[0]); break;
    case MC_DH: m_pPageManager->SuppressHeaderFooter(); break;
    }
}

// Reads tokens until the width is used up or a hard end comes, remembering the last place where
// the line may break. After a full line the stream is not moved back to that place: the next call
// reads on, and *pCarry hands it the width already taken by the text behind the break.
int CCParaManager::BreakLine(int nWidth, int* pRemain, int* pCarry, int nLineNo)
{
    CCStream& s = *m_pStream;
    s.SetBreakMark(s.GetPos());
    s.SetLineStart(s.GetPos());
    m_oStretch.Reset();
    m_oFonts.SetSelectMode(FALSE);

    int a = nWidth - *pCarry;
    int nKind = BK_FULL;
    BOOL bEnded = FALSE;
    while (a > 0 && !bEnded) {
        int nClass = m_oTokenizer.NextToken();
        const CCFormatParam& p = m_oTokenizer.Param();
        switch (nClass) {
        case MT_CHAR: {
            int c = p.nCode;
            if (c == 0 || c == 10) {
                nKind = c == 0 ? BK_TEXTEND : BK_LINEFEED;
                *pRemain = a;
                s.SetBreakMark(s.GetPos());
                bEnded = TRUE;
                break;
            }
            if (c == 13)
                break;
            if (c == ' ') {
                *pRemain = a;
                s.SetBreakMark(s.GetPos());
            }
            a -= m_oFonts.GetWidth(c);
            // Stretch points are gathered while reading because it is not yet known how the line
            // will end; whether they are used is decided after the loop.
            if (m_osCurPara.nAlign == 3 && m_oFonts.IsStretchable() && m_oStretch.IsStretchChar(c))
                m_oStretch.Add(s.GetPos(), m_oFonts.GetWidth(253));
            break;
        }
        case MT_FONT:
            ApplyFontCommand(p);
            break;
        case MT_PARA:
            if (p.nCode == MC_PM) {
                CCParaMargin note;
                note.nLine = nLineNo;
                note.lpszText = new char[strlen(p.achText) + 1];
                strcpy(note.lpszText, p.achText);
                m_aNotes.Add(note);
            }
            break;
        case MT_PAGE:
            PageCommand(p, TRUE);
            break;
        case MT_PARAEND:
            *pRemain = a;
            s.SetBreakMark(s.GetPos());
            // A hemistich that ends right before PE leaves its P} to be read again. Only inside a
            // poem block: elsewhere the same P} would be read again for ever.
            if ((m_nInPoemBlock || m_nMesraCount) && s.GetPos() + 3 <= s.GetLength() && s.PeekChar(0) == '\\' &&
                s.PeekChar(1) == 'p' && s.PeekChar(2) == 'e') {
                s.SetPos(s.GetPos() - 3);
                nKind = BK_POEMEND;
            } else
                nKind = BK_PARAEND;
            bEnded = TRUE;
            break;
        case MT_TEXTEND:
            nKind = BK_TEXTEND;
            *pRemain = a;
            s.SetBreakMark(s.GetPos());
            bEnded = TRUE;
            break;
        case MT_PEN:
            // These commands set the free width outright instead of reducing it, and the new place
            // counts as a break: on a line of 1700, SH 500 leaves 1200, LM 500 leaves 500, and RM
            // counts from the page width.
            if (p.nCode == MC_SH || p.nCode == MC_LM || p.nCode == MC_RM) {
                a = p.nCode == MC_SH ? nWidth - p.anArg[0] : p.nCode == MC_LM ? p.anArg[0] : m_nPageWidth - p.anArg[0];
                *pRemain = a;
                s.SetBreakMark(s.GetPos());
            }
            break;
        case MT_BLOCK:
            if (p.nCode == MC_PE) {
                *pRemain = a;
                s.SetBreakMark(s.GetPos());
                // The break mark stays behind PE while the reading position goes back before it,
                // so that LayoutParagraph reads the command again and closes the block.
                s.SetPos(s.GetPos() - 3);
                nKind = BK_POEMEND;
                bEnded = TRUE;
            } else if (p.nCode == MC_PB) {
                *pRemain = a;
                s.SetBreakMark(s.GetPos());
                nKind = BK_POEMBEGIN;
            }
            break;
        }
    }

    // Without a break point the line is cut one byte before the reading position and nothing is
    // carried. Otherwise the carry covers everything after the break: a space 30 wide met with 120
    // left, then letters totalling 100, brings a to -10 and carries 130, so a next line of 1000
    // starts with 870.
    if (s.GetBreakMark() == s.GetLineStart()) {
        s.SetBreakMark(s.GetPos() - 1);
        *pRemain = 0;
        *pCarry = 0;
    } else if (a <= 0)
        *pCarry = *pRemain - a;

    // A justified line that ended by itself keeps its natural width; only full ones are spread. A
    // hemistich is spread whatever its ending, so that it can fill its column.
    if ((m_osCurPara.nAlign == 3 && nKind == BK_FULL) || m_osParaInf.nMesraNo > 0)
        m_oStretch.Distribute(*pRemain, s.GetBreakMark());
    m_nLastKind = (short)nKind;
    return nKind;
}

SIZE CCParaManager::BreakParagraph(int nWidth)
{
    ClearMarginNotes();
    m_nParaStart = m_pStream->GetPos();
    m_oFonts.SetSelectMode(FALSE);
    ReadParagraphFormat();
    // Bit 1 makes the first line start like one after a hard break, with the indent and no carry,
    // and the clear bit 2 lets the loop begin.
    m_nLastKind = 1;

    if (m_osCurPara.achImage[0]) {
        m_osParaSize = MeasureImage(m_osCurPara.achImage);
        m_nLastKind = m_pStream->IsEnd() ? BK_TEXTEND : BK_PARAEND;
        return m_osParaSize;
    }

    int nType = 0, nCarry = 0, nRemain = 0;
    int i;
    // Bit 2 is set in 3, 7, 11 and 19 but not in 1, so a line feed starts a new line within the
    // same paragraph while the other ends stop the loop. MAX_LINES is the size of m_aLines.
    for (i = 0; !(m_nLastKind & 2) && i < MAX_LINES; i++) {
        if (m_nLastKind & 1) {
            nType = 0;
            nCarry = 0;
        }
        int w = nType == 0 ? nWidth - m_osCurPara.nIndent : nWidth;
        if (w < 1)
            w = 1;   // a line must read something, or a paragraph would never end
        int nKind = BreakLine(w, &nRemain, &nCarry, i);
        // Lines that end full, then at a line feed, then at the paragraph end get LT_FIRST,
        // LT_LAST and LT_ONLY, since the line feed makes the third a first line again.
        int nLineType = nType == 0 ? (nKind != 0 ? LT_ONLY : LT_FIRST) : (nKind != 0 ? LT_LAST : LT_MIDDLE);
        m_aLines[i].nBreakPos = m_pStream->GetBreakMark();
        m_aLines[i].nSpace = nRemain;
        m_aLines[i].oeLineType = nLineType;
        nType = 2;
    }
    m_nLineCount = i;
    m_osParaSize.cx = nWidth;
    // This height leaves out the font scale, which GetLinesHeight applies: 4 lines of 150 give 600
    // here, but 480 there at a scale of 80.
    m_osParaSize.cy = m_nLineCount * m_osCurPara.nLineHeight;
    return m_osParaSize;
}

BOOL CCParaManager::JobImageFlag() const
{
    CCPrint* pJob = CCPrint::GetCurrentJob();
    return pJob && pJob->GetImageFlag();
}

// An image that does not load measures nothing, so nothing divides by its size.
SIZE CCParaManager::MeasureImage(const char* lpszName)
{
    CCGif oImage(lpszName, 0, 0, TRUE);
    int w = oImage.GetWidth(), h = oImage.GetHeight();
    SIZE size = { 0, 0 };
    m_fImageScale = 1.0f;
    if (w > 0 && h > 0) {
        // With a paper width of 210 mm and margins of 200 each, 1700 units remain, so an image 850
        // by 300 is scaled by 2 to 1700 by 600.
        if (JobImageFlag())
            m_fImageScale = (float)(m_pDC->GetDeviceCaps(HORZSIZE) * 10 - m_nRight - m_nLeft) / (float)w;
        size.cx = (int)(w * m_fImageScale);
        size.cy = (int)(h * m_fImageScale);
    }
    m_osParaSize = size;
    m_nLineCount = size.cy;
    m_osParaInf.nMesraNo = 0;
    m_osParaInf.nFrameWidth = size.cx;
    return size;
}
