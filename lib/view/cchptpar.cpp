// cchptpar.cpp - the help file's topic source: the topic table read from after the last
// paragraph, the current topic's paragraphs read one at a time, and the history.
#include "cchptpar.h"
#include "ccfstrm.h"
#include <crtdbg.h>
#include <string.h>

namespace {

// Little-endian fields of the file.
LONG Long(const BYTE* p) { return (LONG)(p[0] | p[1] << 8 | p[2] << 16 | (DWORD)p[3] << 24); }
// Signed, unlike the index fields: a topic's paragraph count stored as 0xFFFF reads as -1, which
// GoToTopic turns into 0.
short Short(const BYTE* p) { return (short)(p[0] | p[1] << 8); }
// Counts and lengths of the paragraph index are unsigned.
WORD Word(const BYTE* p) { return (WORD)(p[0] | p[1] << 8); }

} // namespace

// The stream stays the caller's: it is neither opened nor deleted here and must outlive its use by
// the reader, or be withdrawn with SetFile(NULL).
CCHprTxtParag::CCHprTxtParag(CCFileStream* pNewFile)
    : bCanBack(FALSE), bCanForward(FALSE), bHasNext(FALSE), bHasPrev(FALSE), pFile(pNewFile),
      nTopicParags(0), nTopicFirst(0), nCurTopic(-1), nNextTopic(-1), nPrevTopic(-1),
      pchBuffer(NULL), nFileParags(0)
{
    memset(&tdRead, 0, sizeof(tdRead));
    ReadTable();
}

CCHprTxtParag::~CCHprTxtParag()
{
    delete[] pchBuffer;
}

void CCHprTxtParag::SetFile(CCFileStream* pNewFile)
{
    // ReadTable allocates a new buffer without freeing the old one, so it has to go first.
    delete[] pchBuffer;
    pchBuffer = NULL;
    bCanBack = bCanForward = bHasNext = bHasPrev = FALSE;
    arTopics.RemoveAll();
    stBack.RemoveAll();
    stForward.RemoveAll();
    pFile = pNewFile;
    nCurTopic = nNextTopic = nPrevTopic = -1;
    nTopicFirst = 0;
    ReadTable();
}

// The file starts with a 2-byte paragraph count; from offset 4 follow 6-byte entries, each a
// position and a length. The topic table begins where the last paragraph ends: with 3 paragraphs
// the last entry is at 4 + 12 = 16, and if it says position 1000, length 50, topics start at 1050,
// 16 bytes each.
void CCHprTxtParag::ReadTable()
{
    pchBuffer = new char[kBufferSize];
    pchBuffer[0] = 0;
    nTopicParags = 0;
    nFileParags = 0;
    if (pFile && !pFile->IsFailed()) {
        BYTE ab[16];
        pFile->Seek(0, 0);
        if (pFile->Read(ab, 2) == 2)
            nFileParags = Word(ab);
        // Until a topic is current the source shows none of the file's paragraphs.
        ULONGLONG nLength = pFile->GetLength();
        if (nFileParags > 0) {
            pFile->Seek(4 + 6 * (nFileParags - 1), 0);
            if (pFile->Read(ab, 6) == 6) {
                // Widened to 64 bits so that position plus length cannot wrap.
                ULONGLONG nPos = (DWORD)Long(ab) + (ULONGLONG)Word(ab + 4);
                if (nPos >= nLength)
                    _RPTF0(_CRT_ASSERT, "The help file has no topic table");
                // A partial record at the end is no topic.
                for (; nPos + 16 <= nLength; nPos += 16) {
                    pFile->Seek((LONG)nPos, 0);
                    if (pFile->Read(ab, 16) != 16)
                        break;
                    tdRead.nKey = Long(ab);
                    tdRead.nNextKey = Long(ab + 4);
                    tdRead.nPrevKey = Long(ab + 8);
                    tdRead.nFirstParag = Short(ab + 12);
                    tdRead.nParags = Short(ab + 14);
                    arTopics.Add(tdRead);
                }
            }
        }
    }
    // If the start topic is not in the table, no topic is current and GetParagraph returns empty
    // text.
    GoToTopic(kStartTopic, FALSE);
}

// When a key occurs twice, the first record in the file wins.
int CCHprTxtParag::FindTopic(long nKey) const
{
    for (int i = 0; i < arTopics.GetSize(); i++)
        if (arTopics[i].nKey == nKey)
            return i;
    return -1;
}

void CCHprTxtParag::UpdateFlags()
{
    bCanBack = !stBack.IsEmpty();
    bCanForward = !stForward.IsEmpty();
    // A topic at the end of a sequence names itself as its neighbour, so an equal key means there
    // is no further step.
    bHasNext = nCurTopic != nNextTopic;
    bHasPrev = nCurTopic != nPrevTopic;
}

// An unknown key changes nothing. Recording pushes the topic being left and drops the forward
// history, so it must happen before nCurTopic is replaced; Back and Forward pass FALSE because
// they manage the stacks themselves.
BOOL CCHprTxtParag::GoToTopic(long nKey, BOOL bRecord)
{
    int i = FindTopic(nKey);
    if (i < 0)
        return FALSE;
    if (bRecord) {
        stBack.Push(nCurTopic);
        stForward.RemoveAll();
    }
    const CCTopicData& td = arTopics[i];
    nTopicFirst = td.nFirstParag;
    nTopicParags = td.nParags < 0 ? 0 : td.nParags;
    nCurTopic = nKey;
    nNextTopic = td.nNextKey;
    nPrevTopic = td.nPrevKey;
    UpdateFlags();
    return TRUE;
}

// A way back or forward to a key that names no topic changes nothing, stacks included.
BOOL CCHprTxtParag::Back()
{
    if (stBack.IsEmpty() || FindTopic(stBack[stBack.GetSize() - 1]) < 0)
        return FALSE;
    // Saved before GoToTopic overwrites nCurTopic.
    stForward.Push(nCurTopic);
    return GoToTopic(stBack.Pop(), FALSE);
}

BOOL CCHprTxtParag::Forward()
{
    if (stForward.IsEmpty() || FindTopic(stForward[stForward.GetSize() - 1]) < 0)
        return FALSE;
    stBack.Push(nCurTopic);
    return GoToTopic(stForward.Pop(), FALSE);
}

// The index counts within the current topic: with nTopicFirst 12, paragraph 2 is the file's
// paragraph 14, whose entry is at 4 + 84 = 88. The result points into the shared buffer and holds
// until the next call or SetFile; a bad index or a failed read of the entry gives an empty string.
const char* CCHprTxtParag::GetParagraph(int i)
{
    if (!pchBuffer)
        return "";
    pchBuffer[0] = 0;
    if (i < 0 || i >= nTopicParags || !pFile || pFile->IsFailed())
        return pchBuffer;
    int p = nTopicFirst + i;
    if (p < 0 || p >= nFileParags)
        return pchBuffer;
    BYTE ab[6];
    pFile->Seek(4 + 6 * p, 0);
    if (pFile->Read(ab, 6) != 6)
        return pchBuffer;
    int nLen = Word(ab + 4);
    // Longer paragraphs are cut to leave room for the closing NUL.
    if (nLen > kBufferSize - 1)
        nLen = kBufferSize - 1;
    pFile->Seek(Long(ab), 0);
    UINT nRead = pFile->Read(pchBuffer, (UINT)nLen);
    // Ends the text at what was really read, so a short read leaves no remains of the previous
    // paragraph.
    pchBuffer[nRead] = 0;
    return pchBuffer;
}
