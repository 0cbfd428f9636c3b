// texts.h - the installer's own texts as written (UTF-8): the language object's twelve texts, the
// engine's messages and the licences. The generator turns them into the program's tables and
// data files; the tests convert those back and compare with these.
#pragma once

#include <string>
#include <vector>

namespace setupdata {

const int kLanguages = 3;   // 0 and 1 right to left, 2 English
const int kEnglish = 2;

// The language object's texts, in its member order.
const int kSetupTextCount = 12;
extern const char* const g_apszSetupTextNames[kSetupTextCount];
extern const char* const g_apszSetupTexts[kLanguages][kSetupTextCount];

// One line of an engine message. 'T': a text of the message's language, one paragraph of its
// own. 'E': a left-to-right paragraph: the piece before, the argument (1-3, 0 none), the piece
// after; in the right-to-left languages its pieces are ASCII, so they read in the English face.
struct MessageLine {
    char chKind;
    const char* pszBefore;
    int nArg;
    const char* pszAfter;
};

struct MessageText {
    const char* pszKey;
    std::vector<MessageLine> aLines[kLanguages];
};

// In the order of the installer's key table; the last is the fallback.
const std::vector<MessageText>& EngineMessages();

// A licence: its paragraphs in reading order. English ones carry no format code here.
const std::vector<const char*>& LicenceParagraphs(int nLang);

} // namespace setupdata
