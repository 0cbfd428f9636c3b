// The markup reader: the cursor and its saved positions, and the tokenizer's lexical rules.
#include "ccstream.h"
#include "cctokenz.h"

#include <gtest/gtest.h>

#include <string>

// Walks one cursor through the seven bytes of the buffer, so each expected position depends on the
// calls before it; inserting or moving a call shifts all the later numbers.
TEST(MarkupStream, ReadsPeeksAndSavesPositions)
{
    const char achText[] = "ab\\T@cd";
    // The length is passed apart from the text and leaves out the closing zero byte, so the end
    // lies at position 7.
    CCStream s(achText, 7);
    EXPECT_EQ('a', s.PeekChar(0));
    EXPECT_EQ('a', s.GetChar());
    s.PushPos();
    s.PushPos();
    EXPECT_EQ('b', s.GetChar());
    s.PopPos();
    EXPECT_EQ(1, s.GetPos());
    s.PopPos();
    EXPECT_EQ(1, s.GetPos());
    s.PopPos();   // nothing saved: the position stays
    EXPECT_EQ(1, s.GetPos());
    // From position 1 this passes "b", the backslash and "T". 64 is the code of the "@" at index
    // 4, and the cursor is left one past it, at 5.
    EXPECT_EQ(64, s.SkipPastTag());
    EXPECT_EQ(5, s.GetPos());
    // Only "cd" is left, so the search fails with 0 and has used up the rest of the text. The end
    // checks below rely on that.
    EXPECT_EQ(0, s.FindChar('x'));
    EXPECT_TRUE(s.IsEnd());
    EXPECT_EQ(0, s.GetChar()) << "reading past the end gives 0 and does not move";
    EXPECT_EQ(7, s.GetPos());

    // More positions saved than a fixed stack would hold all come back in order.
    s.SetPos(0);
    // Neighbouring saves differ because the positions cycle through 0 to 6, so a pop that is off
    // by one shows at once. The last save, i = 39, holds 4 and must come back first.
    for (int i = 0; i < 40; i++) {
        s.SetPos(i % 7);
        s.PushPos();
    }
    for (int i = 39; i >= 0; i--) {
        s.PopPos();
        ASSERT_EQ(i % 7, s.GetPos());
    }
}

namespace {

// What one NextToken call should give. For class 0 the code is the character itself. Two zero
// arguments mean "not checked", so a row cannot demand that both arguments are 0.
struct Token {
    int nClass;
    int nCode;
    int anArg[2];
    const char* pszText;   // NULL: not checked
};

struct TokenCase {
    std::string text;
    Token first;
    int nNext;             // position after the first token
    Token second;          // the token after it
};

// Positions count bytes: "\fa13@" is six, so the next token starts at 6. In "\FA13x!" the "x" that
// ends the number is used up too, which again gives 6. For PV only the first two of its four
// arguments are compared, yet position 17 shows that all four were read. Commands inside a text
// argument, as in the HO row, stay in it as plain bytes.
const TokenCase kCases[] = {
    {"\\\\x", {0, '\\', {0, 0}, nullptr}, 2, {0, 'x', {0, 0}, nullptr}},
    {"\\\\\\\\", {0, '\\', {0, 0}, nullptr}, 2, {0, '\\', {0, 0}, nullptr}},
    {"\\fa13@x", {2, 18, {13, 0}, nullptr}, 6, {0, 'x', {0, 0}, nullptr}},
    {"\\FA13x!", {2, 18, {13, 0}, nullptr}, 6, {0, '!', {0, 0}, nullptr}},    // "x" ends the number
    {"\\fA7 y", {2, 18, {7, 0}, nullptr}, 5, {0, 'y', {0, 0}, nullptr}},
    {"\\fa@z", {13, 0, {0, 0}, nullptr}, 4, {0, 'z', {0, 0}, nullptr}},       // no digit: unknown, "@" consumed
    {"\\igphoto.gif\\@@q", {3, 60, {0, 0}, "photo.gif"}, 15, {0, 'q', {0, 0}, nullptr}},
    {"\\xx.a", {14, 30, {'.', 0}, nullptr}, 4, {0, 'a', {0, 0}, nullptr}},
    {"\\zzb", {13, 0, {0, 0}, nullptr}, 3, {0, 'b', {0, 0}, nullptr}},
    {"\\s@c", {0, 0, {0, 0}, nullptr}, 3, {0, 'c', {0, 0}, nullptr}},         // a 0 before the end
    {"", {0, 0, {0, 0}, nullptr}, 0, {0, 0, {0, 0}, nullptr}},
    {"\\", {13, 0, {0, 0}, nullptr}, 1, {0, 0, {0, 0}, nullptr}},             // a lone backslash at the end
    {"\\pv1@22@333@4444@.", {3, 14, {1, 22}, nullptr}, 17, {0, '.', {0, 0}, nullptr}},
    {"\\p}\\S}", {8, 0, {0, 0}, nullptr}, 3, {9, 0, {0, 0}, nullptr}},
    {"\\pb\\Pe", {16, 45, {0, 0}, nullptr}, 3, {16, 46, {0, 0}, nullptr}},
    {"\\ho\\ue % egaP\\@@\\He", {4, 41, {0, 0}, "\\ue % egaP"}, 16, {4, 37, {0, 0}, nullptr}},
    {"\\cf4@\\UC", {12, 33, {4, 0}, nullptr}, 5, {12, 35, {0, 0}, nullptr}},
    {"\\sh123456789@d", {14, 4, {9999, 0}, nullptr}, 13, {0, 'd', {0, 0}, nullptr}},   // saturates
    {"\\ff2@\\fn", {4, 63, {2, 0}, nullptr}, 5, {17, 0, {0, 0}, nullptr}},
    {"\\p1\\gE", {5, 47, {0, 0}, nullptr}, 3, {4, 66, {0, 0}, nullptr}},
    {"\\\xC1\xC2x", {13, 0, {0, 0}, nullptr}, 3, {0, 'x', {0, 0}, nullptr}},    // bytes above 127 never match
};

// Reads one token and so moves the stream; calls must follow the order of the text.
void ExpectToken(CCMarkupTokenizer& tok, const Token& t)
{
    int nClass = tok.NextToken();
    EXPECT_EQ(t.nClass, nClass);
    EXPECT_EQ(t.nClass, tok.GetClass());
    CCFormatParam p;
    tok.GetParam(&p);
    // Class 13 is the unknown command, whose code is left unchecked.
    if (t.nClass != 13) {
        EXPECT_EQ(t.nCode, p.nCode);
    }
    if (t.anArg[0] || t.anArg[1]) {   // commands without arguments leave the earlier ones
        EXPECT_EQ(t.anArg[0], p.anArg[0]);
        EXPECT_EQ(t.anArg[1], p.anArg[1]);
    }
    if (t.pszText) {
        EXPECT_STREQ(t.pszText, p.achText);
    }
}

} // namespace

TEST(MarkupTokenizer, EdgeInputsGiveClassCodeArgumentsTextAndPosition)
{
    for (const TokenCase& c : kCases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        CCStream s(c.text.c_str(), int(c.text.size()));
        CCMarkupTokenizer tok(&s);
        ExpectToken(tok, c.first);
        // Must stand between the two reads, since the second one moves the cursor on.
        EXPECT_EQ(c.nNext, s.GetPos());
        ExpectToken(tok, c.second);
    }
}

// Each name is read as listed, in capitals, and with only its first letter raised: "fa", "FA",
// "Fa". Names such as "x1" give the same text in the last two rounds, as toupper leaves digits and
// signs alone.
TEST(MarkupTokenizer, EveryCommandNameReadsWithoutCase)
{
    // name, arguments, class, code: the whole table.
    const struct {
        const char* pszName;
        const char* pszArgs;
        int nClass, nCode;
    } kTable[] = {
        {"cf", "1@", 12, 33}, {"cb", "1@", 12, 34}, {"oc", "", 12, 36}, {"uc", "", 12, 35}, {"fa", "1@", 2, 18},
        {"be", "", 2, 20}, {"bd", "", 2, 21}, {"ie", "", 2, 22}, {"id", "", 2, 23}, {"se", "", 2, 26},
        {"sd", "", 2, 27}, {"ue", "", 2, 24}, {"ud", "", 2, 25}, {"fs", "1@", 2, 19}, {"of", "", 2, 15},
        {"uf", "", 2, 16}, {"sh", "1@", 14, 4}, {"x1", "", 14, 28}, {"x2", "", 14, 29}, {"xx", "-", 14, 30},
        {"lm", "1@", 14, 31}, {"rm", "1@", 14, 32}, {"s}", "", 9, 0}, {"p}", "", 8, 0}, {"ac", "", 3, 7},
        {"af", "", 3, 8}, {"al", "", 3, 9}, {"ar", "", 3, 10}, {"dw", "1@", 3, 5}, {"dr", "1@", 3, 3},
        {"pi", "1@", 3, 6}, {"gs", "1@", 3, 12}, {"gd", "1@", 3, 11}, {"pt", "1@", 3, 13},
        {"pv", "1@1@1@1@", 3, 14}, {"pp", "1@1@1@1@1@", 3, 60}, {"rd", "", 3, 17}, {"ig", "a\\@@", 3, 60},
        {"p1", "", 5, 47}, {"p2", "", 5, 48}, {"p3", "", 5, 49}, {"p4", "", 5, 50}, {"pb", "", 16, 45},
        {"pe", "", 16, 46}, {"tb", "", 16, 51}, {"te", "", 16, 52}, {"lr", "", 3, 53}, {"rl", "", 3, 54},
        {"pm", "a\\@@", 3, 64}, {"db", "1@", 4, 2}, {"dt", "1@", 4, 1}, {"hd", "", 4, 38}, {"he", "", 4, 37},
        {"ho", "a\\@@", 4, 41}, {"hv", "a\\@@", 4, 42}, {"fd", "", 4, 40}, {"fe", "", 4, 39},
        {"fo", "a\\@@", 4, 43}, {"fv", "a\\@@", 4, 44}, {"h1", "a\\@@", 4, 61}, {"h2", "a\\@@", 4, 62},
        {"ff", "1@", 4, 63}, {"dh", "", 4, 65}, {"ge", "", 4, 66}, {"s@", "", 0, 0}, {"fn", "", 17, 0},
    };
    // The count is written out so that a row lost or added by accident fails here; change it
    // together with the table.
    EXPECT_EQ(66u, sizeof kTable / sizeof kTable[0]);
    for (const auto& row : kTable)
        for (int nCase = 0; nCase < 3; nCase++) {
            std::string name = row.pszName;
            if (nCase == 1)
                for (char& ch : name)
                    ch = char(toupper(ch));
            if (nCase == 2)
                name[0] = char(toupper(name[0]));
            // The "#" is a sentinel: if a command reads too little or too much, the next token is
            // not "#". For PV the text is "\pv1@1@1@1@#".
            std::string text = "\\" + name + row.pszArgs + "#";
            SCOPED_TRACE(text);
            CCStream s(text.c_str(), int(text.size()));
            CCMarkupTokenizer tok(&s);
            EXPECT_EQ(row.nClass, tok.NextToken());
            CCFormatParam p;
            EXPECT_EQ(row.nCode, tok.GetParam(&p)->nCode);
            EXPECT_EQ(0, tok.NextToken());
            EXPECT_EQ('#', tok.GetParam(&p)->nCode) << "the command ends where its arguments end";
        }
}

TEST(MarkupTokenizer, TextArgumentsEndAtTheirMarkOrAfter500Bytes)
{
    std::string text = "\\h1" + std::string(600, 'k') + "\\@@";
    CCStream s(text.c_str(), int(text.size()));
    CCMarkupTokenizer tok(&s);
    EXPECT_EQ(4, tok.NextToken());
    CCFormatParam p;
    EXPECT_EQ(500u, strlen(tok.GetParam(&p)->achText));
    // Three bytes of command and 500 of text make 503. The other 100 letters and the closing mark
    // are still unread.
    EXPECT_EQ(503, s.GetPos());
    EXPECT_EQ(0, tok.NextToken());
    EXPECT_EQ('k', tok.GetParam(&p)->nCode) << "the rest reads as text";

    // A later command without text leaves the text in place; blocks are noted while scanning.
    std::string t2 = "\\pmnote\\@@\\fs12@\\pb\\tb\\te\\pex";
    CCStream s2(t2.c_str(), int(t2.size()));
    CCMarkupTokenizer tok2(&s2);
    // Scanning must leave the cursor at 0, because the two reads below expect PM and FS as the
    // next tokens.
    EXPECT_EQ(3, tok2.ScanBlockKind()) << "the last block mark wins";
    EXPECT_EQ(0, s2.GetPos());
    tok2.NextToken();
    tok2.NextToken();
    // FS has been read by now, but the text is still PM's. Code that uses achText must therefore
    // check which command it has just read.
    EXPECT_STREQ("note", tok2.GetParam(&p)->achText);
    // Passes the four block marks in one call and stops at the first plain character without using
    // it up.
    tok2.SkipCommands();
    EXPECT_EQ('x', s2.PeekChar(0)) << "the first character is read again";
}
