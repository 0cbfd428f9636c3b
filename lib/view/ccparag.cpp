// ccparag.cpp - the length measure every paragraph source shares.
#include "ccparag.h"

int CCParagraph::GetParagLength(int i)
{
    GetParagraph(i);
    // A file source reads into one buffer: this second call reads the same text again.
    const char* pText = GetParagraph(i);
    if (!pText)
        return 0;
    fsm.SetCurPtr(pText);
    CCFSMToken tk;
    // The end, or a zero escape, comes back as a raw byte 0; an unknown code letter comes back
    // as its backslash and does not stop the scan.
    while (*fsm.NextToken(&tk) != 0) {
    }
    return (int)(fsm.GetCurPtr() - pText);
}
