// zelk_rc - the build's resource compiler. Reads the subset of resource scripts the system uses
// (DIALOG/DIALOGEX, ICON, CURSOR, BITMAP, STRINGTABLE, RCDATA, #define/#include of headers) and
// writes a C++ source that registers every resource, in its Windows binary form, with the
// platform's resource table when the program starts.
//
//   zelk_rc <input.rc> <output.cpp> [-I dir]...
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---- constants a script may use without including the SDK's headers --------------------------
const std::map<std::string, long> kBuiltins = {
    {"WS_OVERLAPPED", 0x00000000L}, {"WS_POPUP", 0x80000000L}, {"WS_CHILD", 0x40000000L},
    {"WS_MINIMIZE", 0x20000000L}, {"WS_VISIBLE", 0x10000000L}, {"WS_DISABLED", 0x08000000L},
    {"WS_CLIPSIBLINGS", 0x04000000L}, {"WS_CLIPCHILDREN", 0x02000000L}, {"WS_MAXIMIZE", 0x01000000L},
    {"WS_CAPTION", 0x00C00000L}, {"WS_BORDER", 0x00800000L}, {"WS_DLGFRAME", 0x00400000L},
    {"WS_VSCROLL", 0x00200000L}, {"WS_HSCROLL", 0x00100000L}, {"WS_SYSMENU", 0x00080000L},
    {"WS_THICKFRAME", 0x00040000L}, {"WS_GROUP", 0x00020000L}, {"WS_TABSTOP", 0x00010000L},
    {"WS_MINIMIZEBOX", 0x00020000L}, {"WS_MAXIMIZEBOX", 0x00010000L},
    {"WS_OVERLAPPEDWINDOW", 0x00CF0000L}, {"WS_POPUPWINDOW", 0x80880000L},
    {"WS_EX_DLGMODALFRAME", 0x1L}, {"WS_EX_TOPMOST", 0x8L}, {"WS_EX_TRANSPARENT", 0x20L},
    {"WS_EX_TOOLWINDOW", 0x80L}, {"WS_EX_WINDOWEDGE", 0x100L}, {"WS_EX_CLIENTEDGE", 0x200L},
    {"WS_EX_CONTEXTHELP", 0x400L}, {"WS_EX_RIGHT", 0x1000L}, {"WS_EX_RTLREADING", 0x2000L},
    {"WS_EX_LEFTSCROLLBAR", 0x4000L}, {"WS_EX_CONTROLPARENT", 0x10000L},
    {"WS_EX_STATICEDGE", 0x20000L}, {"WS_EX_APPWINDOW", 0x40000L},
    {"DS_ABSALIGN", 0x01L}, {"DS_SYSMODAL", 0x02L}, {"DS_LOCALEDIT", 0x20L}, {"DS_SETFONT", 0x40L},
    {"DS_MODALFRAME", 0x80L}, {"DS_NOIDLEMSG", 0x100L}, {"DS_SETFOREGROUND", 0x200L},
    {"DS_3DLOOK", 0x04L}, {"DS_FIXEDSYS", 0x08L}, {"DS_NOFAILCREATE", 0x10L}, {"DS_CONTROL", 0x400L},
    {"DS_CENTER", 0x800L}, {"DS_CENTERMOUSE", 0x1000L}, {"DS_CONTEXTHELP", 0x2000L},
    {"DS_SHELLFONT", 0x48L},
    {"SS_LEFT", 0x0L}, {"SS_CENTER", 0x1L}, {"SS_RIGHT", 0x2L}, {"SS_ICON", 0x3L},
    {"SS_BLACKRECT", 0x4L}, {"SS_GRAYRECT", 0x5L}, {"SS_WHITERECT", 0x6L}, {"SS_BLACKFRAME", 0x7L},
    {"SS_GRAYFRAME", 0x8L}, {"SS_WHITEFRAME", 0x9L}, {"SS_SIMPLE", 0xBL}, {"SS_LEFTNOWORDWRAP", 0xCL},
    {"SS_OWNERDRAW", 0xDL}, {"SS_BITMAP", 0xEL}, {"SS_ETCHEDHORZ", 0x10L}, {"SS_ETCHEDVERT", 0x11L},
    {"SS_ETCHEDFRAME", 0x12L}, {"SS_NOPREFIX", 0x80L}, {"SS_NOTIFY", 0x100L},
    {"SS_CENTERIMAGE", 0x200L}, {"SS_SUNKEN", 0x1000L},
    {"BS_PUSHBUTTON", 0x0L}, {"BS_DEFPUSHBUTTON", 0x1L}, {"BS_CHECKBOX", 0x2L},
    {"BS_AUTOCHECKBOX", 0x3L}, {"BS_RADIOBUTTON", 0x4L}, {"BS_3STATE", 0x5L}, {"BS_AUTO3STATE", 0x6L},
    {"BS_GROUPBOX", 0x7L}, {"BS_USERBUTTON", 0x8L}, {"BS_AUTORADIOBUTTON", 0x9L},
    {"BS_OWNERDRAW", 0xBL}, {"BS_LEFTTEXT", 0x20L}, {"BS_ICON", 0x40L}, {"BS_BITMAP", 0x80L},
    {"BS_LEFT", 0x100L}, {"BS_RIGHT", 0x200L}, {"BS_CENTER", 0x300L}, {"BS_TOP", 0x400L},
    {"BS_BOTTOM", 0x800L}, {"BS_VCENTER", 0xC00L}, {"BS_PUSHLIKE", 0x1000L},
    {"BS_MULTILINE", 0x2000L}, {"BS_NOTIFY", 0x4000L}, {"BS_FLAT", 0x8000L},
    {"ES_LEFT", 0x0L}, {"ES_CENTER", 0x1L}, {"ES_RIGHT", 0x2L}, {"ES_MULTILINE", 0x4L},
    {"ES_UPPERCASE", 0x8L}, {"ES_LOWERCASE", 0x10L}, {"ES_PASSWORD", 0x20L},
    {"ES_AUTOVSCROLL", 0x40L}, {"ES_AUTOHSCROLL", 0x80L}, {"ES_NOHIDESEL", 0x100L},
    {"ES_OEMCONVERT", 0x400L}, {"ES_READONLY", 0x800L}, {"ES_WANTRETURN", 0x1000L},
    {"ES_NUMBER", 0x2000L},
    {"LBS_NOTIFY", 0x1L}, {"LBS_SORT", 0x2L}, {"LBS_NOREDRAW", 0x4L}, {"LBS_MULTIPLESEL", 0x8L},
    {"LBS_OWNERDRAWFIXED", 0x10L}, {"LBS_OWNERDRAWVARIABLE", 0x20L}, {"LBS_HASSTRINGS", 0x40L},
    {"LBS_USETABSTOPS", 0x80L}, {"LBS_NOINTEGRALHEIGHT", 0x100L}, {"LBS_MULTICOLUMN", 0x200L},
    {"LBS_WANTKEYBOARDINPUT", 0x400L}, {"LBS_EXTENDEDSEL", 0x800L},
    {"LBS_DISABLENOSCROLL", 0x1000L}, {"LBS_NOSEL", 0x4000L}, {"LBS_STANDARD", 0xA00003L},
    {"CBS_SIMPLE", 0x1L}, {"CBS_DROPDOWN", 0x2L}, {"CBS_DROPDOWNLIST", 0x3L},
    {"CBS_OWNERDRAWFIXED", 0x10L}, {"CBS_OWNERDRAWVARIABLE", 0x20L}, {"CBS_AUTOHSCROLL", 0x40L},
    {"CBS_SORT", 0x100L}, {"CBS_HASSTRINGS", 0x200L}, {"CBS_NOINTEGRALHEIGHT", 0x400L},
    {"SBS_HORZ", 0x0L}, {"SBS_VERT", 0x1L},
    {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5}, {"IDYES", 6},
    {"IDNO", 7}, {"IDCLOSE", 8}, {"IDHELP", 9}, {"IDC_STATIC", -1},
};

// Predefined window classes are written as ordinals, as the Windows compiler does.
int ClassOrdinal(const std::string& name)
{
    static const char* const kNames[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
    std::string up;
    for (char c : name)
        up += (char)toupper((unsigned char)c);
    for (int i = 0; i < 6; i++)
        if (up == kNames[i])
            return 0x80 + i;
    return 0;
}

// Scripts are read in the Windows ANSI code page 1252; only 0x80-0x9F differ from Latin-1.
const uint16_t k1252[32] = {0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                            0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C,
                            0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,
                            0x017E, 0x0178};

uint16_t Wide(uint8_t c) { return c >= 0x80 && c < 0xA0 ? k1252[c - 0x80] : c; }

// ---- output buffer ------------------------------------------------------------------------------
struct Out {
    Bytes b;
    void u8(unsigned v) { b.push_back((uint8_t)v); }
    void u16(unsigned v) { u8(v & 0xFF); u8((v >> 8) & 0xFF); }
    void u32(unsigned long v) { u16(v & 0xFFFF); u16((v >> 16) & 0xFFFF); }
    void wstr(const std::string& s)
    {
        for (char c : s)
            u16(Wide((uint8_t)c));
        u16(0);
    }
    void align4() { while (b.size() % 4) u8(0); }
};

// A name or an ordinal, as resource ids and dialog class/menu fields are.
struct NameOrd {
    bool bOrd = false;
    long n = 0;
    std::string s;
};

void WriteNameOrd(Out& o, const NameOrd& v, bool bEmptyIsNone = true)
{
    if (v.bOrd) {
        o.u16(0xFFFF);
        o.u16((unsigned)v.n);
    } else if (v.s.empty() && bEmptyIsNone)
        o.u16(0);
    else
        o.wstr(v.s);
}

// ---- tokens -------------------------------------------------------------------------------------
struct Token {
    enum Kind { kEnd, kName, kNumber, kString, kPunct } kind = kEnd;
    std::string text;
    long n = 0;
    int line = 0;
};

class Compiler {
public:
    std::vector<std::string> includeDirs;
    std::map<std::string, long> defines;
    std::string source;   // the script's own folder, for file names

    void ReadFile(const std::string& path, std::string& out);
    void Preprocess(const std::string& path, std::string& out, int depth);
    void Tokenise(const std::string& text);
    void Compile();
    std::string Emit(const std::string& symbolBase) const;

private:
    struct Resource {
        NameOrd type, name;
        Bytes data;
    };
    struct StringEntry {
        unsigned id;
        std::string text;
    };

    std::vector<Token> m_toks;
    size_t m_pos = 0;
    std::vector<Resource> m_res;
    std::vector<StringEntry> m_strings;
    int m_nextIconId = 1;

    const Token& Peek(size_t ahead = 0) const { return m_toks[std::min(m_pos + ahead, m_toks.size() - 1)]; }
    Token Next() { Token t = Peek(); if (m_pos < m_toks.size() - 1) m_pos++; return t; }
    [[noreturn]] void Fail(const std::string& why) const
    {
        throw Error("line " + std::to_string(Peek().line) + ": " + why);
    }
    bool IsPunct(const char* p) const { return Peek().kind == Token::kPunct && Peek().text == p; }
    bool IsWord(const char* p) const;
    bool Accept(const char* p) { if (IsPunct(p)) { Next(); return true; } return false; }
    void Expect(const char* p) { if (!Accept(p)) Fail(std::string("expected '") + p + "'"); }
    bool AtBegin() const { return IsPunct("{") || IsWord("BEGIN"); }
    bool AtEnd() const { return IsPunct("}") || IsWord("END"); }
    void ExpectBegin() { if (!AtBegin()) Fail("expected BEGIN"); Next(); }

    long Expr();
    long Term();
    // Style expression: "NOT X" takes X out of the default.
    void StyleExpr(unsigned long& style);
    std::string String();
    NameOrd Id();
    std::string FileName();
    Bytes LoadFile(const std::string& name);
    void SkipOptions();

    void Dialog(const NameOrd& name, bool bEx);
    void Icon(const NameOrd& name, bool bCursor);
    void StringTable();
    void RcData(const NameOrd& name, const NameOrd& type);
};

bool Compiler::IsWord(const char* p) const
{
    if (Peek().kind != Token::kName)
        return false;
    const std::string& s = Peek().text;
    if (s.size() != strlen(p))
        return false;
    for (size_t i = 0; i < s.size(); i++)
        if (toupper((unsigned char)s[i]) != p[i])
            return false;
    return true;
}

void Compiler::ReadFile(const std::string& path, std::string& out)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        throw Error("cannot read " + path);
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
}

// Lines starting with '#': #include of headers (their #defines are taken), #define NAME value,
// #ifdef/#ifndef/#if 0/#else/#endif; other directives (#pragma, #undef) are ignored. Headers
// that are not found (windows.h, afxres.h) are skipped: their constants are built in.
void Compiler::Preprocess(const std::string& path, std::string& out, int depth)
{
    if (depth > 16)
        throw Error("includes nested too deep at " + path);
    std::string text;
    ReadFile(path, text);
    std::string dir = path.substr(0, path.find_last_of('/') + 1);
    std::istringstream in(text);
    std::string line;
    std::vector<bool> active;   // one per open #if
    auto on = [&] {
        for (bool b : active)
            if (!b)
                return false;
        return true;
    };
    bool bHeader = path.size() > 2 && (path.substr(path.size() - 2) == ".h" || path.substr(path.size() - 2) == ".H");
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t p = line.find_first_not_of(" \t");
        if (p == std::string::npos || line[p] != '#') {
            out += (on() && !bHeader) ? line : std::string();
            out += '\n';
            continue;
        }
        std::istringstream d(line.substr(p + 1));
        std::string word, arg;
        d >> word >> arg;
        if (word == "ifdef" || word == "ifndef") {
            bool bDef = defines.count(arg) || kBuiltins.count(arg);
            active.push_back(word == "ifdef" ? bDef : !bDef);
        } else if (word == "if") {
            active.push_back(arg != "0");
        } else if (word == "else") {
            if (!active.empty())
                active.back() = !active.back();
        } else if (word == "endif") {
            if (!active.empty())
                active.pop_back();
        } else if (on() && word == "include") {
            std::string rest = line.substr(line.find("include") + 7);
            size_t a = rest.find_first_of("\"<"), b = rest.find_last_of("\">");
            std::string name = a != std::string::npos && b > a ? rest.substr(a + 1, b - a - 1) : arg;
            std::vector<std::string> candidates = {dir + name};
            for (const std::string& i : includeDirs)
                candidates.push_back(i + "/" + name);
            for (const std::string& c : candidates)
                if (std::ifstream(c)) {
                    Preprocess(c, out, depth + 1);
                    break;
                }
        } else if (on() && word == "define" && !arg.empty()) {
            std::string rest;
            std::getline(d, rest);
            Compiler sub;
            sub.defines = defines;
            sub.Tokenise(rest);
            if (sub.m_toks.size() > 1) {
                try {
                    defines[arg] = sub.Expr();
                } catch (const Error&) {
                    // not a number (a string or a macro with arguments): not usable in scripts
                }
            } else
                defines[arg] = 1;
        }
        out += '\n';
    }
}

void Compiler::Tokenise(const std::string& text)
{
    m_toks.clear();
    m_pos = 0;
    int line = 1;
    size_t i = 0, n = text.size();
    while (i < n) {
        char c = text[i];
        if (c == '\n') {
            line++;
            i++;
        } else if (isspace((unsigned char)c)) {
            i++;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n')
                i++;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(text[i] == '*' && text[i + 1] == '/'))
                line += text[i++] == '\n';
            i += 2;
        } else if (c == '"' || (c == 'L' && i + 1 < n && text[i + 1] == '"')) {
            if (c == 'L')
                i++;
            Token t{Token::kString, "", 0, line};
            i++;
            // Adjacent "" is a quote; \" \\ \n \t \r \0 \xHH are C escapes.
            while (i < n) {
                char ch = text[i++];
                if (ch == '"') {
                    if (i < n && text[i] == '"') {
                        t.text += '"';
                        i++;
                        continue;
                    }
                    break;
                }
                if (ch == '\\' && i < n) {
                    char e = text[i++];
                    switch (e) {
                    case 'n': t.text += '\n'; break;
                    case 't': t.text += '\t'; break;
                    case 'r': t.text += '\r'; break;
                    case '0': t.text += '\0'; break;
                    case 'a': t.text += '\b'; break;   // as the Windows compiler: \a right-aligns in menus
                    case 'x': {
                        int v = 0, k = 0;
                        while (k < 2 && i < n && isxdigit((unsigned char)text[i])) {
                            v = v * 16 + (isdigit((unsigned char)text[i]) ? text[i] - '0' : (toupper(text[i]) - 'A' + 10));
                            i++;
                            k++;
                        }
                        t.text += (char)v;
                        break;
                    }
                    default: t.text += e; break;
                    }
                    continue;
                }
                if (ch == '\n')
                    line++;
                t.text += ch;
            }
            m_toks.push_back(t);
        } else if (isdigit((unsigned char)c)) {
            size_t j = i;
            while (j < n && isalnum((unsigned char)text[j]))
                j++;
            std::string num = text.substr(i, j - i);
            while (!num.empty() && (num.back() == 'L' || num.back() == 'l' || num.back() == 'U' || num.back() == 'u'))
                num.pop_back();
            Token t{Token::kNumber, num, 0, line};
            t.n = (long)std::stoul(num, nullptr, 0);
            m_toks.push_back(t);
            i = j;
        } else if (isalpha((unsigned char)c) || c == '_') {
            size_t j = i;
            while (j < n && (isalnum((unsigned char)text[j]) || text[j] == '_' || text[j] == '.' || text[j] == '\\'))
                j++;
            m_toks.push_back({Token::kName, text.substr(i, j - i), 0, line});
            i = j;
        } else {
            m_toks.push_back({Token::kPunct, std::string(1, c), 0, line});
            i++;
        }
    }
    m_toks.push_back({Token::kEnd, "", 0, line});
}

long Compiler::Term()
{
    Token t = Next();
    if (t.kind == Token::kNumber)
        return t.n;
    if (t.kind == Token::kName) {
        auto d = defines.find(t.text);
        if (d != defines.end())
            return d->second;
        auto b = kBuiltins.find(t.text);
        if (b != kBuiltins.end())
            return b->second;
        m_pos--;
        Fail("unknown name " + t.text);
    }
    if (t.kind == Token::kPunct) {
        if (t.text == "(") {
            long v = Expr();
            Expect(")");
            return v;
        }
        if (t.text == "-")
            return -Term();
        if (t.text == "~")
            return ~Term();
        if (t.text == "+")
            return Term();
    }
    m_pos--;
    Fail("expected a number");
}

long Compiler::Expr()
{
    long v = Term();
    for (;;) {
        if (Accept("|"))
            v |= Term();
        else if (Accept("&"))
            v &= Term();
        else if (Accept("+"))
            v += Term();
        else if (Accept("-"))
            v -= Term();
        else if (Accept("*"))
            v *= Term();
        else if (Accept("/")) {
            long d = Term();
            if (!d)
                Fail("division by zero");
            v /= d;
        } else
            return v;
    }
}

void Compiler::StyleExpr(unsigned long& style)
{
    do {
        if (IsWord("NOT")) {
            Next();
            style &= ~(unsigned long)Term();
        } else
            style |= (unsigned long)Term();
    } while (Accept("|"));
}

std::string Compiler::String()
{
    if (Peek().kind != Token::kString)
        Fail("expected a string");
    std::string s = Next().text;
    while (Peek().kind == Token::kString)   // adjacent strings join
        s += Next().text;
    return s;
}

NameOrd Compiler::Id()
{
    NameOrd v;
    if (Peek().kind == Token::kString) {
        v.s = String();
    } else if (Peek().kind == Token::kName && !defines.count(Peek().text) && !kBuiltins.count(Peek().text)) {
        v.s = Next().text;
    } else {
        v.bOrd = true;
        v.n = Expr();
        return v;
    }
    for (char& c : v.s)
        c = (char)toupper((unsigned char)c);
    return v;
}

std::string Compiler::FileName()
{
    if (Peek().kind == Token::kString)
        return String();
    if (Peek().kind == Token::kName)
        return Next().text;
    Fail("expected a file name");
}

Bytes Compiler::LoadFile(const std::string& name)
{
    std::string n = name;
    for (char& c : n)
        if (c == '\\')
            c = '/';
    std::vector<std::string> candidates = {n[0] == '/' ? n : source + n};
    for (const std::string& i : includeDirs)
        candidates.push_back(i + "/" + n);
    for (const std::string& c : candidates) {
        std::ifstream f(c, std::ios::binary);
        if (f)
            return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    Fail("cannot find file " + name);
}

// Memory options after the type (PRELOAD, DISCARDABLE, ...) mean nothing here.
void Compiler::SkipOptions()
{
    while (IsWord("PRELOAD") || IsWord("LOADONCALL") || IsWord("DISCARDABLE") || IsWord("MOVEABLE") ||
           IsWord("FIXED") || IsWord("PURE") || IsWord("IMPURE") || IsWord("SHARED") || IsWord("NONSHARED"))
        Next();
}

void Compiler::Compile()
{
    while (Peek().kind != Token::kEnd) {
        if (IsWord("LANGUAGE")) {
            Next();
            Expr();
            Expect(",");
            Expr();
            continue;
        }
        if (IsWord("STRINGTABLE")) {
            Next();
            StringTable();
            continue;
        }
        NameOrd name = Id();
        if (Peek().kind != Token::kName && Peek().kind != Token::kNumber)
            Fail("expected a resource type");
        if (IsWord("DIALOG") || IsWord("DIALOGEX")) {
            bool bEx = IsWord("DIALOGEX");
            Next();
            Dialog(name, bEx);
        } else if (IsWord("ICON") || IsWord("CURSOR")) {
            bool bCursor = IsWord("CURSOR");
            Next();
            Icon(name, bCursor);
        } else if (IsWord("BITMAP")) {
            Next();
            SkipOptions();
            Bytes file = LoadFile(FileName());
            if (file.size() < 14 + 40 || file[0] != 'B' || file[1] != 'M')
                Fail("not a BMP file");
            // The resource is the packed DIB: the file without its 14-byte header.
            m_res.push_back({{true, 2, ""}, name, Bytes(file.begin() + 14, file.end())});
        } else if (IsWord("RCDATA")) {
            Next();
            RcData(name, {true, 10, ""});
        } else {
            NameOrd type = Id();   // a user-defined type: a file or a data block
            RcData(name, type);
        }
    }
}

void Compiler::RcData(const NameOrd& name, const NameOrd& type)
{
    SkipOptions();
    Out o;
    if (AtBegin()) {
        Next();
        while (!AtEnd()) {
            if (Peek().kind == Token::kEnd)
                Fail("missing END");
            if (Peek().kind == Token::kString) {
                for (char c : String())
                    o.u8((uint8_t)c);
            } else {
                o.u16((unsigned)Expr());   // numbers are words
            }
            Accept(",");
        }
        Next();
    } else {
        o.b = LoadFile(FileName());
    }
    m_res.push_back({type, name, o.b});
}

void Compiler::StringTable()
{
    SkipOptions();
    while (IsWord("LANGUAGE") || IsWord("CHARACTERISTICS") || IsWord("VERSION")) {
        Next();
        Expr();
        Accept(",");
        if (Peek().kind == Token::kNumber)
            Expr();
    }
    ExpectBegin();
    while (!AtEnd()) {
        if (Peek().kind == Token::kEnd)
            Fail("missing END");
        long id = Expr();
        Accept(",");
        std::string text = String();
        for (const StringEntry& e : m_strings)
            if (e.id == (unsigned)id)
                Fail("string " + std::to_string(id) + " defined twice");
        m_strings.push_back({(unsigned)id, text});
    }
    Next();
}

// ICON/CURSOR: the .ico/.cur file's images become RT_ICON/RT_CURSOR resources, and its directory
// the RT_GROUP_ICON/RT_GROUP_CURSOR resource that names them by id.
void Compiler::Icon(const NameOrd& name, bool bCursor)
{
    SkipOptions();
    Bytes f = LoadFile(FileName());
    auto rd16 = [&](size_t at) -> unsigned {
        if (at + 2 > f.size())
            Fail("truncated icon file");
        return f[at] | (f[at + 1] << 8);
    };
    auto rd32 = [&](size_t at) -> unsigned long { return rd16(at) | ((unsigned long)rd16(at + 2) << 16); };
    if (rd16(0) != 0 || rd16(2) != (bCursor ? 2u : 1u))
        Fail(bCursor ? "not a .cur file" : "not a .ico file");
    unsigned count = rd16(4);
    if (count == 0)
        Fail("icon file without images");
    Out group;
    group.u16(0);
    group.u16(bCursor ? 2 : 1);
    group.u16(count);
    for (unsigned i = 0; i < count; i++) {
        size_t e = 6 + 16 * i;
        unsigned w = f.at(e), h = f.at(e + 1), colors = f.at(e + 2);
        unsigned planesOrX = rd16(e + 4), bppOrY = rd16(e + 6);
        unsigned long size = rd32(e + 8), offset = rd32(e + 12);
        if (offset + size > f.size() || size < 40)
            Fail("icon image outside the file");
        Bytes image(f.begin() + (long)offset, f.begin() + (long)(offset + size));
        // Planes and bit count come from the image's own header when the directory leaves them out.
        unsigned planes = image[12] | (image[13] << 8), bpp = image[14] | (image[15] << 8);
        int id = m_nextIconId++;
        if (bCursor) {
            Out c;
            c.u16(planesOrX);   // the hot spot, kept in the file's planes/bit-count fields
            c.u16(bppOrY);
            c.b.insert(c.b.end(), image.begin(), image.end());
            m_res.push_back({{true, 1, ""}, {true, id, ""}, c.b});
            group.u16(w ? w : 256);
            group.u16((h ? h : 256) * 2);
            group.u16(planes);
            group.u16(bpp);
            group.u32(size + 4);
        } else {
            m_res.push_back({{true, 3, ""}, {true, id, ""}, image});
            group.u8(w);
            group.u8(h);
            group.u8(colors);
            group.u8(0);
            group.u16(planesOrX ? planesOrX : planes);
            group.u16(bppOrY ? bppOrY : bpp);
            group.u32(size);
        }
        group.u16((unsigned)id);
    }
    m_res.push_back({{true, bCursor ? 12 : 14, ""}, name, group.b});
}

void Compiler::Dialog(const NameOrd& name, bool bEx)
{
    SkipOptions();
    long x = Expr(); Expect(",");
    long y = Expr(); Expect(",");
    long cx = Expr(); Expect(",");
    long cy = Expr();
    long helpId = 0;
    if (Accept(","))
        helpId = Expr();

    unsigned long style = 0x80000000L | 0x00800000L | 0x00080000L;   // WS_POPUP|WS_BORDER|WS_SYSMENU
    unsigned long exStyle = 0;
    bool bCaption = false;
    std::string caption, face;
    NameOrd menu, cls;
    long pt = 0, weight = 0, italic = 0, charset = 1;
    bool bFont = false;
    for (;;) {
        if (IsWord("STYLE")) {
            Next();
            unsigned long s = 0;
            StyleExpr(s);
            style = s;
        } else if (IsWord("EXSTYLE")) {
            Next();
            exStyle = 0;
            StyleExpr(exStyle);
        } else if (IsWord("CAPTION")) {
            Next();
            caption = String();
            bCaption = true;
        } else if (IsWord("FONT")) {
            Next();
            pt = Expr();
            Expect(",");
            face = String();
            bFont = true;
            if (Accept(",")) {
                weight = Expr();
                if (Accept(",")) {
                    italic = Expr();
                    if (Accept(","))
                        charset = Expr();
                }
            }
        } else if (IsWord("CLASS")) {
            Next();
            cls = Id();
        } else if (IsWord("MENU")) {
            Next();
            menu = Id();
        } else if (IsWord("LANGUAGE") || IsWord("CHARACTERISTICS") || IsWord("VERSION")) {
            Next();
            Expr();
            if (Accept(","))
                Expr();
        } else
            break;
    }
    if (bCaption)
        style |= 0x00C00000L;   // WS_CAPTION
    if (bFont)
        style |= 0x40L;         // DS_SETFONT

    struct Item {
        unsigned long style, exStyle, helpId;
        long x, y, cx, cy, id;
        NameOrd cls, text;
    };
    std::vector<Item> items;
    ExpectBegin();
    while (!AtEnd()) {
        if (Peek().kind != Token::kName)
            Fail("expected a control statement");
        std::string kw;
        for (char c : Next().text)
            kw += (char)toupper((unsigned char)c);
        struct Kind {
            const char* kw;
            const char* cls;
            unsigned long style;
            bool bText;
        };
        // The defaults the Windows compiler gives each statement (WS_CHILD|WS_VISIBLE added below).
        static const Kind kKinds[] = {
            {"LTEXT", "STATIC", 0x0 | 0x20000, true},       {"RTEXT", "STATIC", 0x2 | 0x20000, true},
            {"CTEXT", "STATIC", 0x1 | 0x20000, true},       {"PUSHBUTTON", "BUTTON", 0x0 | 0x10000, true},
            {"DEFPUSHBUTTON", "BUTTON", 0x1 | 0x10000, true}, {"CHECKBOX", "BUTTON", 0x2 | 0x10000, true},
            {"AUTOCHECKBOX", "BUTTON", 0x3 | 0x10000, true}, {"STATE3", "BUTTON", 0x5 | 0x10000, true},
            {"AUTO3STATE", "BUTTON", 0x6 | 0x10000, true},   {"RADIOBUTTON", "BUTTON", 0x4, true},
            {"AUTORADIOBUTTON", "BUTTON", 0x9, true},        {"GROUPBOX", "BUTTON", 0x7, true},
            {"PUSHBOX", "BUTTON", 0xA | 0x10000, true},      {"EDITTEXT", "EDIT", 0x0 | 0x00800000 | 0x10000, false},
            {"LISTBOX", "LISTBOX", 0x1 | 0x00800000, false},  {"COMBOBOX", "COMBOBOX", 0x1 | 0x10000, false},
            {"SCROLLBAR", "SCROLLBAR", 0x0, false},          {"ICON", "STATIC", 0x3, true},
        };
        Item it{};
        it.style = 0x40000000L | 0x10000000L;   // WS_CHILD|WS_VISIBLE
        if (kw == "CONTROL") {
            if (Peek().kind == Token::kString)
                it.text.s = String();
            else {
                it.text.bOrd = true;
                it.text.n = Expr();
            }
            Expect(",");
            it.id = Expr();
            Expect(",");
            std::string c = FileName();
            if (int ord = ClassOrdinal(c)) {
                it.cls.bOrd = true;
                it.cls.n = ord;
            } else
                it.cls.s = c;
            Expect(",");
            StyleExpr(it.style);
            Expect(",");
            it.x = Expr(); Expect(",");
            it.y = Expr(); Expect(",");
            it.cx = Expr(); Expect(",");
            it.cy = Expr();
            if (Accept(",")) {
                StyleExpr(it.exStyle);
                if (Accept(","))
                    it.helpId = (unsigned long)Expr();
            }
        } else {
            const Kind* k = nullptr;
            for (const Kind& kk : kKinds)
                if (kw == kk.kw)
                    k = &kk;
            if (!k)
                Fail("unknown control statement " + kw);
            it.style |= k->style;
            it.cls.bOrd = true;
            it.cls.n = ClassOrdinal(k->cls);
            bool bIcon = kw == "ICON";
            if (k->bText) {
                if (bIcon) {
                    NameOrd icon = Id();
                    it.text = icon;
                } else
                    it.text.s = String();
                Expect(",");
            }
            it.id = Expr(); Expect(",");
            it.x = Expr(); Expect(",");
            it.y = Expr();
            if (bIcon) {
                if (Accept(",")) {
                    it.cx = Expr(); Expect(",");
                    it.cy = Expr();
                }
            } else {
                Expect(",");
                it.cx = Expr(); Expect(",");
                it.cy = Expr();
            }
            if (Accept(",")) {
                StyleExpr(it.style);
                if (Accept(","))
                    StyleExpr(it.exStyle);
            }
        }
        items.push_back(it);
    }
    Next();

    Out o;
    if (bEx) {
        o.u16(1);
        o.u16(0xFFFF);
        o.u32((unsigned long)helpId);
        o.u32(exStyle);
        o.u32(style);
    } else {
        o.u32(style);
        o.u32(exStyle);
    }
    o.u16((unsigned)items.size());
    o.u16((unsigned)x); o.u16((unsigned)y); o.u16((unsigned)cx); o.u16((unsigned)cy);
    WriteNameOrd(o, menu);
    WriteNameOrd(o, cls);
    o.wstr(caption);
    if (style & 0x40L) {
        o.u16((unsigned)pt);
        if (bEx) {
            o.u16((unsigned)weight);
            o.u8((unsigned)italic);
            o.u8((unsigned)charset);
        }
        o.wstr(face);
    }
    for (const Item& it : items) {
        o.align4();
        if (bEx) {
            o.u32(it.helpId);
            o.u32(it.exStyle);
            o.u32(it.style);
        } else {
            o.u32(it.style);
            o.u32(it.exStyle);
        }
        o.u16((unsigned)it.x); o.u16((unsigned)it.y); o.u16((unsigned)it.cx); o.u16((unsigned)it.cy);
        if (bEx)
            o.u32((unsigned long)it.id);
        else
            o.u16((unsigned)it.id);
        WriteNameOrd(o, it.cls);
        WriteNameOrd(o, it.text, false);
        o.u16(0);   // no creation data
    }
    m_res.push_back({{true, 5, ""}, name, o.b});
}

std::string CString(const NameOrd& v)
{
    if (v.bOrd)
        return "MAKEINTRESOURCEA(" + std::to_string(v.n & 0xFFFF) + ")";
    std::string s = "\"";
    for (char c : v.s) {
        if (c == '"' || c == '\\')
            s += '\\';
        s += c;
    }
    return s + "\"";
}

std::string Compiler::Emit(const std::string& symbolBase) const
{
    std::ostringstream o;
    o << "// Generated by zelk_rc: do not edit.\n#include <windows.h>\n#include <host_resources.h>\n\nnamespace {\n\n";
    std::vector<Resource> all = m_res;
    // String tables: blocks of 16 counted UTF-16 strings, block n holding ids 16(n-1)..16n-1.
    std::map<unsigned, std::vector<const StringEntry*>> blocks;
    for (const StringEntry& e : m_strings)
        blocks[e.id / 16 + 1].push_back(&e);
    for (auto& [block, entries] : blocks) {
        Out b;
        for (unsigned i = 0; i < 16; i++) {
            const StringEntry* pe = nullptr;
            for (const StringEntry* e : entries)
                if (e->id % 16 == i)
                    pe = e;
            b.u16(pe ? (unsigned)pe->text.size() : 0);
            if (pe)
                for (char c : pe->text)
                    b.u16(Wide((uint8_t)c));
        }
        all.push_back({{true, 6, ""}, {true, (long)block, ""}, b.b});
    }
    for (size_t i = 0; i < all.size(); i++) {
        o << "const unsigned char " << symbolBase << i << "[] = {";
        for (size_t k = 0; k < all[i].data.size(); k++)
            o << (k % 24 ? "" : "\n    ") << (unsigned)all[i].data[k] << ",";
        if (all[i].data.empty())
            o << "0";
        o << "\n};\n";
    }
    o << "\nstruct Register {\n    Register()\n    {\n";
    for (size_t i = 0; i < all.size(); i++)
        o << "        host::RegisterResource(" << CString(all[i].type) << ", " << CString(all[i].name) << ", "
          << symbolBase << i << ", " << all[i].data.size() << ");\n";
    for (const StringEntry& e : m_strings) {
        std::string lit;
        char hex[8];
        for (char c : e.text) {
            snprintf(hex, sizeof hex, "\\%03o", (unsigned)(uint8_t)c);
            lit += hex;
        }
        o << "        host::RegisterString(" << e.id << ", \"" << lit << "\", " << e.text.size() << ");\n";
    }
    o << "    }\n} s_register;\n\n} // namespace\n";
    return o.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: zelk_rc input.rc output.cpp [-I dir]...\n");
        return 2;
    }
    Compiler c;
    std::string input = argv[1];
    for (int i = 3; i < argc; i++) {
        std::string a = argv[i];
        if (a == "-I" && i + 1 < argc)
            c.includeDirs.push_back(argv[++i]);
        else if (a.rfind("-I", 0) == 0)
            c.includeDirs.push_back(a.substr(2));
    }
    c.source = input.substr(0, input.find_last_of('/') + 1);
    try {
        std::string text;
        c.Preprocess(input, text, 0);
        c.Tokenise(text);
        c.Compile();
        // A symbol prefix per script, so that two scripts can be linked into one program.
        std::string base = "k_res_";
        for (char ch : input.substr(input.find_last_of('/') + 1))
            base += isalnum((unsigned char)ch) ? ch : '_';
        base += "_";
        std::ofstream out(argv[2], std::ios::binary);
        out << c.Emit(base);
        if (!out)
            throw Error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& e) {
        fprintf(stderr, "%s: %s\n", input.c_str(), e.what());
        return 1;
    }
    return 0;
}
