// ccfsm.h - the tokenizer of paragraph text: plain characters, three-digit escapes and the
// one-letter format codes with their argument bytes.
#pragma once
#include <afxwin.h>

struct CCFSMSymbol {
    int  nId;
    int  nArgKind;   // 300-315: what the byte read does; -1: the code ends here
    char chSymbol;
    int  nGroup;     // 0 character format, 1 paragraph, 2 other
};

struct CCFSMToken {
    int  nId;        // 0: plain character, its value in nArg1 (0 at the end of the text)
    int  nArg1, nArg2, nArg3, nArg4, nArg5, nArg6;
    char chSymbol;
    int  nGroup;
};

class CCFSM {
public:
    CCFSM();
    virtual ~CCFSM();

    void        SetCurPtr(const char* p) { pchCur = p; }
    const char* GetCurPtr() const { return pchCur; }
    const char* GetTokenStart() const { return pchTokenStart; }
    void        UngetToken() { pchCur = pchTokenStart; }

    // A plain character comes next: not an escape, a code or the end of the text.
    bool IsPlainCharNext() const { return *pchCur != '\\' && *pchCur != 0; }
    // Takes the next token when it is a plain character, as NextToken would; otherwise reads
    // nothing and returns false.
    bool NextPlainChar(BYTE* pch)
    {
        if (!IsPlainCharNext())
            return false;
        pchTokenStart = pchCur;
        *pch = (BYTE)*pchCur++;
        achToken[0] = (char)*pch;
        achToken[1] = 0;
        nTokenLen = 1;
        return true;
    }
    // Reads one token; returns its raw bytes (for an unknown code letter: the backslash in the
    // text).
    const char* NextToken(CCFSMToken* pToken);
    const char* NextTokenRaw(CCFSMToken* pToken, int* pnLen);
    // One byte or one three-digit escape.
    int ReadChar();

protected:
    void BuildTable();

    CCFSMSymbol aosSymbol[300];
    char        achToken[100];
    int         nTokenLen;
    const char* pchCur;
    const char* pchTokenStart;
};
