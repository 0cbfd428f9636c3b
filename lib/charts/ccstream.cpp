// ccstream.cpp - the markup text cursor.
#include "ccstream.h"

// Walks a text one byte at a time. SetBuffer or the second constructor supplies the text, reads
// advance the position, and PushPos and PopPos let a caller look ahead and return. The end flag is
// raised by a read that fails, not by reaching the last byte.
CCStream::CCStream()
    : m_nPos(0), m_nLineStart(0), m_nLength(0), m_nBreakMark(0), m_lpBuffer(NULL), m_nUserValue(0),
      m_bUserValueSet(FALSE), m_bEnd(FALSE)
{
    Reset();
}

CCStream::CCStream(const char* lpBuffer, int nLength) : CCStream()
{
    SetBuffer(lpBuffer, nLength);
}

void CCStream::SetBuffer(const char* lpBuffer, int nLength)
{
    m_lpBuffer = lpBuffer;
    m_nLength = lpBuffer && nLength > 0 ? nLength : 0;
    Reset();
}

// The line start and break mark are left as they were.
void CCStream::Reset()
{
    m_anPosStack.RemoveAll();
    m_nPos = 0;
    m_bEnd = FALSE;
    m_bUserValueSet = FALSE;
    m_nUserValue = 0;
}

int CCStream::GetChar()
{
    if (m_nPos >= m_nLength) {
        m_bEnd = TRUE;
        return 0;
    }
    m_bEnd = FALSE;
    // Where char is signed, the cast keeps high codes positive: 0xE4 reads as 228, not -28.
    return (BYTE)m_lpBuffer[m_nPos++];
}

int CCStream::PeekChar(int nOffset)
{
    int n = m_nPos + nOffset;
    ASSERT(n >= 0 && n <= m_nLength);
    if (n < 0 || n >= m_nLength)
        return 0;
    return (BYTE)m_lpBuffer[n];
}

void CCStream::SetPos(int nPos)
{
    ASSERT(nPos >= 0 && nPos <= m_nLength);
    m_nPos = nPos < 0 ? 0 : nPos > m_nLength ? m_nLength : nPos;
    if (m_nPos < m_nLength)
        m_bEnd = FALSE;   // the end was found at a position the cursor has left
}

void CCStream::PushPos()
{
    ASSERT(m_nPos <= m_nLength);
    m_anPosStack.Add(m_nPos);
}

void CCStream::PopPos()
{
    INT_PTR n = m_anPosStack.GetSize();
    ASSERT(n > 0);
    if (n == 0)
        return;
    int nPos = m_anPosStack[n - 1];
    m_anPosStack.RemoveAt(n - 1);
    ASSERT(nPos <= m_nLength);
    SetPos(nPos);
}

void CCStream::SetUserValue(int nValue)
{
    m_nUserValue = nValue;
    m_bUserValueSet = TRUE;
}

int CCStream::FindChar(int c)
{
    for (;;) {
        int ch = GetChar();
        // The flag is tested rather than the value, because a zero byte in the text also reads as
        // 0.
        if (m_bEnd)
            return 0;
        if (ch == c)
            return m_nPos;
    }
}

int CCStream::SkipPastTag()
{
    int ch = 0;
    for (;;) {
        ch = GetChar();
        if (m_bEnd)
            return 0;
        // PeekChar(1) runs only once a T was seen, so its offset stays within the asserted range.
        if (ch == '\\' && (PeekChar(0) == 'T' || PeekChar(0) == 't') && PeekChar(1) == '@') {
            GetChar();
            return GetChar();
        }
    }
}
