// cctokenz.cpp - the print markup's lexical rules and its command table.
#include "cctokenz.h"

#include <string.h>

namespace {

// Each argument has one pattern character in achArgs: # reads a number, $ one raw byte, * a text
// closed by \@@. The row with class -1 ends the table.
struct CCCommandRow
{
    char achName[5];
    char achArgs[11];
    int  nClass;
    int  nCode;
};

// Looked up in this order; the first match wins.
const CCCommandRow aCommands[] = {
    { "CF", "#", 12, 33 }, { "CB", "#", 12, 34 }, { "OC", "", 12, 36 }, { "UC", "", 12, 35 },
    { "FA", "#", 2, 18 }, { "BE", "", 2, 20 }, { "BD", "", 2, 21 }, { "IE", "", 2, 22 },
    { "ID", "", 2, 23 }, { "SE", "", 2, 26 }, { "SD", "", 2, 27 }, { "UE", "", 2, 24 },
    { "UD", "", 2, 25 }, { "FS", "#", 2, 19 }, { "OF", "", 2, 15 }, { "UF", "", 2, 16 },
    { "SH", "#", 14, 4 }, { "X1", "", 14, 28 }, { "X2", "", 14, 29 }, { "XX", "$", 14, 30 },
    { "LM", "#", 14, 31 }, { "RM", "#", 14, 32 }, { "S}", "", 9, 0 }, { "P}", "", 8, 0 },
    { "AC", "", 3, 7 }, { "AF", "", 3, 8 }, { "AL", "", 3, 9 }, { "AR", "", 3, 10 },
    { "DW", "#", 3, 5 }, { "DR", "#", 3, 3 }, { "PI", "#", 3, 6 }, { "GS", "#", 3, 12 },
    { "GD", "#", 3, 11 }, { "PT", "#", 3, 13 }, { "PV", "####", 3, 14 }, { "PP", "#####", 3, 60 },
    { "RD", "", 3, 17 }, { "IG", "*", 3, 60 }, { "P1", "", 5, 47 }, { "P2", "", 5, 48 },
    { "P3", "", 5, 49 }, { "P4", "", 5, 50 }, { "PB", "", 16, 45 }, { "PE", "", 16, 46 },
    { "TB", "", 16, 51 }, { "TE", "", 16, 52 }, { "LR", "", 3, 53 }, { "RL", "", 3, 54 },
    { "PM", "*", 3, 64 }, { "DB", "#", 4, 2 }, { "DT", "#", 4, 1 }, { "HD", "", 4, 38 },
    { "HE", "", 4, 37 }, { "HO", "*", 4, 41 }, { "HV", "*", 4, 42 }, { "FD", "", 4, 40 },
    { "FE", "", 4, 39 }, { "FO", "*", 4, 43 }, { "FV", "*", 4, 44 }, { "H1", "*", 4, 61 },
    { "H2", "*", 4, 62 }, { "FF", "#", 4, 63 }, { "DH", "", 4, 65 }, { "GE", "", 4, 66 },
    { "S@", "", 0, 0 }, { "FN", "", 17, 0 },
    { "", "", -1, 0 }
};

// Texts are read into one buffer for the whole process, one token at a time.
char g_achString[501];

} // namespace

CCMarkupTokenizer::CCMarkupTokenizer() : m_nClass(0), m_pStream(NULL)
{
    memset(&m_osFormatParam, 0, sizeof m_osFormatParam);
}

CCMarkupTokenizer::CCMarkupTokenizer(CCStream* pStream) : CCMarkupTokenizer()
{
    m_pStream = pStream;
}

CCFormatParam* CCMarkupTokenizer::GetParam(CCFormatParam* pOut) const
{
    *pOut = m_osFormatParam;
    return pOut;
}

// The class is kept in m_nClass as well as returned. Arguments and text of an earlier command stay
// in m_osFormatParam until another command overwrites them, so read them right after their own
// token.
int CCMarkupTokenizer::NextToken()
{
    int c = m_pStream->GetChar();
    if (c != '\\' || m_pStream->IsEnd()) {
        m_nClass = MT_CHAR;
        m_osFormatParam.nCode = c;
        return m_nClass;
    }
    if (m_pStream->PeekChar(0) == '\\') {
        m_pStream->GetChar();
        m_nClass = MT_CHAR;
        m_osFormatParam.nCode = '\\';
        return m_nClass;
    }
    return ReadCommand();
}

// Letters are folded to upper case, so \cf and \CF are the same command. An unknown name uses up
// just the backslash and two bytes; what follows is read as ordinary tokens. MT_UNKNOWN leaves
// nCode as the previous token set it.
int CCMarkupTokenizer::ReadCommand()
{
    char achFormatKey[3];
    for (int i = 0; i < 2; i++) {
        int c = m_pStream->GetChar();
        achFormatKey[i] = (char)(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    achFormatKey[2] = 0;
    int nRow = FindCommand(achFormatKey);
    if (nRow < 0) {
        m_nClass = MT_UNKNOWN;
        return m_nClass;
    }
    if (!ReadArgs(aCommands[nRow].achArgs)) {
        m_nClass = MT_UNKNOWN;
        return m_nClass;
    }
    m_nClass = aCommands[nRow].nClass;
    m_osFormatParam.nCode = aCommands[nRow].nCode;
    return m_nClass;
}

// k indexes both the pattern and anArg, so the limit of 5 is that array's size. On failure the
// bytes and arguments already read are not given back.
BOOL CCMarkupTokenizer::ReadArgs(const char* lpszPattern)
{
    int v = 0;
    for (int k = 0; lpszPattern[k] && k < 5; k++) {
        switch (lpszPattern[k]) {
        case '#':
            v = ReadNumber();
            if (v < 0)
                return FALSE;
            break;
        case '*':
            strcpy(m_osFormatParam.achText, ReadString());
            break;
        case '$':
            v = m_pStream->GetChar();
            break;
        }
        m_osFormatParam.anArg[k] = v;
    }
    return TRUE;
}

// Each number takes one following byte with it as separator: "12;7;" yields 12, then 7. The result
// is -1 when the first byte is no digit, which keeps a missing number apart from 0.
int CCMarkupTokenizer::ReadNumber()
{
    int nValue = -1;
    for (;;) {
        int c = m_pStream->GetChar();
        if (c < '0' || c > '9')
            break;   // the terminator is consumed
        nValue = nValue < 0 ? c - '0' : nValue * 10 + (c - '0');
        if (nValue > MAX_NUMBER)
            nValue = MAX_NUMBER;
    }
    return nValue;
}

// Reads until \@@, the end of the stream or 500 characters. At 500 the closing mark is no longer
// looked for, so the rest of a longer text comes back as ordinary tokens.
const char* CCMarkupTokenizer::ReadString()
{
    int n = 0;
    while (n < 500 && !IsStringEnd()) {
        int c = m_pStream->GetChar();
        if (m_pStream->IsEnd())
            break;
        g_achString[n++] = (char)c;
    }
    g_achString[n] = 0;
    return g_achString;
}

// Peeks before it consumes: a lone backslash or \@ remains part of the text, and only the full
// mark is taken off the stream.
BOOL CCMarkupTokenizer::IsStringEnd()
{
    if (m_pStream->GetPos() + 3 > m_pStream->GetLength())
        return FALSE;
    if (m_pStream->PeekChar(0) != '\\' || m_pStream->PeekChar(1) != '@' || m_pStream->PeekChar(2) != '@')
        return FALSE;
    m_pStream->GetChar();
    m_pStream->GetChar();
    m_pStream->GetChar();
    return TRUE;
}

int CCMarkupTokenizer::FindCommand(const char* lpszName)
{
    for (int i = 0; aCommands[i].nClass != -1; i++)
        if (strcmp(aCommands[i].achName, lpszName) == 0)
            return i;
    return -1;
}

// Looks ahead through the commands before the next character and reports the last block command
// among them, or 0; PE followed by PB gives 1. The stream position is restored, but the class and
// parameters stay those of the last token scanned.
int CCMarkupTokenizer::ScanBlockKind()
{
    int nKind = 0;
    m_pStream->PushPos();
    while (NextToken() != MT_CHAR)
        if (m_nClass == MT_BLOCK)
            switch (m_osFormatParam.nCode) {
            case MC_PB: nKind = 1; break;
            case MC_PE: nKind = 3; break;
            case MC_TB: nKind = 4; break;
            case MC_TE: nKind = 6; break;
            }
    m_pStream->PopPos();
    return nKind;
}

void CCMarkupTokenizer::SkipCommands()
{
    while (NextToken() != MT_CHAR)
        ;
    // The character that ended the run is put back for the next NextToken. Code 0 is not: after S@
    // one step back would land inside the command.
    if (m_osFormatParam.nCode != 0)
        m_pStream->SetPos(m_pStream->GetPos() - 1);
}
