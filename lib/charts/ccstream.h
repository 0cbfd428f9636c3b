// ccstream.h - CCStream, a read cursor over a print-markup text with a stack of saved positions
// and the two marks the line breaker keeps. The text belongs to the caller.
#pragma once
#include <afxwin.h>
#include <afxtempl.h>

class CCStream
{
public:
    CCStream();
    CCStream(const char* lpBuffer, int nLength);
    ~CCStream() {}

    void SetBuffer(const char* lpBuffer, int nLength);
    void Reset();

    int  GetChar();                 // 0 at or past the end, with the end flag set
    int  PeekChar(int nOffset);     // without moving; 0 at or past the end
    int  GetPos() const { return m_nPos; }
    void SetPos(int nPos);
    void PushPos();
    void PopPos();                  // an empty stack leaves the position as it is
    BOOL IsEnd() const { return m_bEnd; }

    int  GetLineStart() const { return m_nLineStart; }
    void SetLineStart(int nPos) { m_nLineStart = nPos; }
    int  GetBreakMark() const { return m_nBreakMark; }
    void SetBreakMark(int nPos) { m_nBreakMark = nPos; }
    BOOL IsBeforeBreakMark() const { return m_nPos < m_nBreakMark; }

    const char* GetBuffer() const { return m_lpBuffer; }
    int  GetLength() const { return m_nLength; }
    void SetUserValue(int nValue);
    int  GetUserValue() const { return m_nUserValue; }
    BOOL IsUserValueSet() const { return m_bUserValueSet; }

    int FindChar(int c);            // position just after c, 0 when the end comes first
    int SkipPastTag();              // reads past "\T@": 64 when found, 0 at the end

private:
    // Saved positions: the stack grows, so a pop always gives back its own push.
    CArray<int, int> m_anPosStack;
    int  m_nPos;
    int  m_nLineStart;
    int  m_nLength;
    int  m_nBreakMark;
    const char* m_lpBuffer;
    int  m_nUserValue;
    BYTE m_bUserValueSet;
    BYTE m_bEnd;
};
