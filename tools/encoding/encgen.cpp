// encgen - generates the library's encoding tables from the chart.
//   encgen <chart.tsv> <tables.tsv> <out.h> <out.cpp>
// tables.tsv names every table with its fixed length. A table is derived by a rule from the chart
// where the chart defines its layout, so the typing lists, the converters and the fonts agree; the
// others are inert placeholders (empty lists, identity maps). Where a rule's natural list is
// shorter than the fixed length, the list is completed by repeating its last entry (membership
// and pairing are unchanged); longer is refused. Each completion and placeholder is marked in the
// generated header.
#include "chart.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

using chart::Chart;
using chart::Form;
using chart::Row;
using Bytes = std::vector<int>;

namespace {

const Chart* g_pChart;

struct Table {
    std::string ns, name;
    int nEntries = 0;       // fixed count of entries; lists and maps hold one more byte, the 0
    int nRows = 0;          // grids: rows of nEntries bytes, no terminator
    std::string kind;       // list, map, raw (a map without the 0), grid or const
    Bytes data;
    std::string note;
    bool bDone = false;
};

// Every table, in the order of tables.tsv, then the single codes.
std::vector<Table> g_aTables;
std::vector<std::string> g_aErrors;

bool LoadTables(const std::string& strPath)
{
    std::ifstream in(strPath);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream ss(line);
        Table t;
        std::string size;
        ss >> t.ns >> t.name >> size >> t.kind;
        size_t x = size.find('x');
        if (x != std::string::npos) {
            t.nRows = std::stoi(size.substr(0, x));
            t.nEntries = std::stoi(size.substr(x + 1));
        } else {
            t.nEntries = std::stoi(size);
        }
        g_aTables.push_back(t);
    }
    return !g_aTables.empty();
}

Table* Find(const std::string& ns, const std::string& name, const char* kind)
{
    for (Table& t : g_aTables)
        if (t.ns == ns && t.name == name) {
            if (t.kind != kind)
                g_aErrors.push_back(ns + "::" + name + " is a " + t.kind + ", not a " + kind);
            if (t.bDone)
                g_aErrors.push_back(ns + "::" + name + " made twice");
            t.bDone = true;
            return &t;
        }
    g_aErrors.push_back(ns + "::" + name + " is not in tables.tsv");
    return nullptr;
}

// The fixed count of entries of a table.
int Entries(const std::string& ns, const std::string& name)
{
    for (const Table& t : g_aTables)
        if (t.ns == ns && t.name == name)
            return t.nEntries;
    throw std::runtime_error(ns + "::" + name + " is not in tables.tsv");
}

const Bytes& Data(const std::string& ns, const std::string& name)
{
    for (const Table& t : g_aTables)
        if (t.ns == ns && t.name == name && t.bDone)
            return t.data;
    throw std::runtime_error(ns + "::" + name + " is used before it is made");
}

const Row& R(const std::string& name) { return g_pChart->Get(name); }

// Completes a list to its fixed length by repeating its last entry.
Bytes Fit(const std::string& what, Bytes v, int n, std::string* pNote)
{
    if (int(v.size()) > n) {
        g_aErrors.push_back(what + ": the rule gives " + std::to_string(v.size()) + " entries, " +
                            std::to_string(n) + " fixed");
        v.resize(n);
    } else if (int(v.size()) < n && !v.empty()) {
        *pNote = "rule gives " + std::to_string(v.size()) + " of " + std::to_string(n) +
                 "; completed with the last entry";
        while (int(v.size()) < n)
            v.push_back(v.back());
    }
    return v;
}

void List(const std::string& ns, const std::string& name, const Bytes& v)
{
    Table* t = Find(ns, name, "list");
    if (!t)
        return;
    t->data = Fit(ns + "::" + name, v, t->nEntries, &t->note);
    if (int(t->data.size()) != t->nEntries)
        g_aErrors.push_back(ns + "::" + name + ": empty rule");
    for (int c : t->data)
        if (c <= 0 || c > 255)
            g_aErrors.push_back(ns + "::" + name + ": entry " + std::to_string(c) + " cannot stand in a list");
}

// A pair of parallel lists, completed together.
void Pair(const std::string& ns, const std::string& a, const std::string& b, const std::vector<std::pair<int, int>>& pairs)
{
    Bytes va, vb;
    for (auto& p : pairs) {
        va.push_back(p.first);
        vb.push_back(p.second);
    }
    List(ns, a, va);
    List(ns, b, vb);
}

// A byte map: v holds at least the map's entries; entries beyond it are dropped.
void Map(const std::string& ns, const std::string& name, const Bytes& v)
{
    Table* t = nullptr;
    for (Table& x : g_aTables)
        if (x.ns == ns && x.name == name)
            t = Find(ns, name, x.kind == "raw" ? "raw" : "map");
    if (!t)
        Find(ns, name, "map");
    if (t)
        t->data.assign(v.begin(), v.begin() + t->nEntries);
}

// Fixed bytes, zeros included, without a terminator.
void Raw(const std::string& ns, const std::string& name, const Bytes& v)
{
    Table* t = Find(ns, name, "raw");
    if (t && int(v.size()) == t->nEntries)
        t->data = v;
    else if (t)
        g_aErrors.push_back(ns + "::" + name + ": wrong size");
}

void Grid(const std::string& ns, const std::string& name, const Bytes& v)
{
    Table* t = Find(ns, name, "grid");
    if (t && int(v.size()) == t->nRows * t->nEntries)
        t->data = v;
    else if (t)
        g_aErrors.push_back(ns + "::" + name + ": wrong size");
}

// The same contents as another table.
void Copy(const std::string& ns, const std::string& name, const std::string& fromNs)
{
    for (const Table& t : g_aTables)
        if (t.ns == fromNs && t.name == name) {
            if (t.kind == "list")
                List(ns, name, Data(fromNs, name));
            else
                Map(ns, name, Data(fromNs, name));
        }
}

void Const(const std::string& ns, const std::string& name, int value)
{
    Table t;
    t.ns = ns;
    t.name = name;
    t.kind = "const";
    t.data = { value };
    t.bDone = true;
    auto at = g_aTables.end();
    for (auto it = g_aTables.begin(); it != g_aTables.end(); ++it)
        if (it->ns == ns)
            at = it + 1;
    g_aTables.insert(at, t);
}

// Tables of outside layouts that the chart does not define yet. They must leave text as it is: a
// list holds no entry (it is all zeros, so its string is empty and no byte is in it), an indexed
// array holds nothing to write (0), and a byte map copies its byte.
void Placeholders()
{
    for (Table& t : g_aTables) {
        if (t.bDone)
            continue;
        t.note = "placeholder: its layout is not defined yet";
        if (t.kind == "grid")
            t.data.assign(size_t(t.nRows) * t.nEntries, 0);
        else if (t.kind == "list" || (t.name != "lpstrChSet" && t.name != "lpstrNotChsbanV1"))   // lists, indexed arrays
            t.data.assign(size_t(t.nEntries), 0);
        else
            for (int i = 0; i < t.nEntries; ++i)
                t.data.push_back(i);
        t.bDone = true;
    }
    // What the rules say of these placeholders all the same: bytes a map leaves out (0), bytes it
    // changes (moved to the upper half), entries that mean "no second glyph" (0).
    auto placeholder = [](const std::string& ns, const std::string& name) -> Table* {
        for (Table& t : g_aTables)
            if (t.ns == ns && t.name == name && t.note.rfind("placeholder", 0) == 0)
                return &t;
        return nullptr;
    };
    auto change = [&](const char* ns, std::initializer_list<std::pair<int, int>> ranges) {
        if (Table* t = placeholder(ns, "lpstrChSet"))
            for (auto [a, b] : ranges)
                for (int c = a; c <= b; ++c)
                    t->data[size_t(c)] = c ^ 0x80;
    };
    auto zero = [&](const char* ns, const char* name, std::initializer_list<int> codes) {
        if (Table* t = placeholder(ns, name))
            for (int c : codes)
                t->data[size_t(c)] = 0;
    };
    if (Table* t = placeholder("Code90", "lpstrChSet"))
        std::swap(t->data[60], t->data[62]);
    zero("Code90", "lpstrChSet", { 195, 198, 213 });
    zero("Code90Zar", "lpstrChSet", { 200, 201, 202, 203, 204, 205, 228 });
    change("Code91", { { 42, 42 }, { 65, 91 }, { 93, 127 } });
    change("Code92", { { 33, 34 }, { 37, 37 }, { 58, 58 } });
    change("Code93", { { 33, 39 }, { 42, 127 } });
}

// ---- the chart, seen through the rules ------------------------------------------------------

// The ASCII character that stands for a sign in Latin text, 0 for none.
int AsciiLookAlike(const Row& r)
{
    static const std::map<std::string, int> signs = {
        { "left_guillemet", '<' }, { "right_guillemet", '>' }, { "arabic_comma", ',' }, { "arabic_semicolon", ';' },
        { "arabic_question", '?' }, { "multiplication", 'x' }, { "division", '/' }, { "paragraph", '\r' },
        { "kashida", '-' }, { "zwnj", ' ' }, { "ellipsis", '.' }, { "left_quote", '"' }, { "right_quote", '"' } };
    if (r.ucs.size() == 1 && r.ucs[0] < 128 && (r.kind == 'S' || r.kind == 'A'))
        return int(r.ucs[0]);
    auto it = signs.find(r.name);
    return it == signs.end() ? 0 : it->second;
}

// Text-encoding forms: a letter whose code says whether it joins the letter before it.
bool KnowsPrev(const Row& r) { return r.HasE0() && r.e0[chart::Iso] != r.e0[chart::Fin]; }
// A letter with an end code and a connecting code, the same whatever comes before.
bool TwoForm(const Row& r)
{
    return r.HasE0() && r.kind == 'L' && !KnowsPrev(r) && r.e0[chart::Iso] != r.e0[chart::Ini];
}
bool IsLetter(const Row& r) { return r.kind == 'L' || r.kind == 'G'; }
bool IsTyped(const Row& r) { return !r.keys1.empty() || !r.keys2.empty(); }

// Signs that end a word, as opposed to symbols (currency, operators, accents).
bool IsPunctuation(uint32_t u)
{
    if (u < 128)
        return u > 32 && std::string("!\"#%&'()*,-./:;?@[\\]_{}").find(char(u)) != std::string::npos;
    return u != 0xD7 && u != 0xF7;
}

const Row& Glyphs(const Row& r) { return r.fold.empty() ? r : R(r.fold); }

// Glyph of a text-encoding code in a context: the form the code stands for, refined by whether
// the letter before joins it.
int E1Of(const Row& r, int e0, bool bPrevJoins)
{
    const Row& g = Glyphs(r);
    if (!IsLetter(r))
        return g.E1Form(chart::Iso);
    // Forms this code stands for, the one that matches the context first.
    const Form order[2][4] = { { chart::Iso, chart::Ini, chart::Fin, chart::Med },
                               { chart::Fin, chart::Med, chart::Iso, chart::Ini } };
    for (Form f : order[bPrevJoins])
        if (r.e0[f] == e0)
            return g.E1Form(f);
    return -1;
}

std::vector<const Row*> Rows(const std::function<bool(const Row&)>& pred)
{
    std::vector<const Row*> out;
    for (const Row& r : g_pChart->Rows())
        if (pred(r))
            out.push_back(&r);
    return out;
}

// ---- the tables -------------------------------------------------------------------------------

// Typing in the text encoding (lists A-F and the key map) and the editor's class strings.
void TypingE0()
{
    auto typed = [](const Row& r) { return !r.keys1.empty() && r.HasE0(); };
    std::vector<std::pair<int, int>> ab, cd;
    Bytes e, f;
    for (const Row* p : Rows(typed)) {
        const Row& r = *p;
        if (r.kind != 'L')
            continue;
        const auto& c = r.e0;
        if (TwoForm(r)) {
            ab.push_back({ c[chart::Ini], c[chart::Iso] });
        } else if (KnowsPrev(r) && r.join == 'D') {
            ab.push_back({ c[chart::Med], c[chart::Fin] });
            if (c[chart::Ini] != c[chart::Med])
                ab.push_back({ c[chart::Ini], c[chart::Iso] });
        }
        if (KnowsPrev(r)) {
            cd.push_back({ c[chart::Fin], c[chart::Iso] });
            if (c[chart::Med] != c[chart::Fin] && c[chart::Med] != c[chart::Ini])
                cd.push_back({ c[chart::Med], c[chart::Ini] });
        }
        if (r.join == 'D') {
            std::set<int> joiners = { c[chart::Med], c[chart::Ini] };
            for (int j : joiners) {
                e.push_back(j);
                int end = j;
                for (auto& p2 : ab)
                    if (p2.first == j)
                        end = p2.second;
                f.push_back(end);
            }
        }
    }
    const char* ns = "CCFarsiTables";
    Pair(ns, "lpstrA", "lpstrB", ab);
    Pair(ns, "lpstrC", "lpstrD", cd);
    List(ns, "lpstrE", e);
    List(ns, "lpstrF", f);

    // The key types the form a letter takes when more letters follow, not yet joined before.
    auto keyMap = [](bool bLang2) {
        Bytes m(95, 0);
        for (const Row& r : g_pChart->Rows())
            for (int k : bLang2 ? r.keys2 : r.keys1) {
                int c = k;
                if (r.HasE0())
                    c = (r.join == 'D') ? r.e0[chart::Ini] : r.e0[chart::Iso];
                m[k - 32] = c;
            }
        return m;
    };
    List(ns, "lpstrKeyMap", keyMap(false));

    // The editor keeps the same classes under its own names, one key map per keyboard type.
    const char* ed = "EditorTables";
    List(ed, "achKeyMap0", keyMap(false));
    List(ed, "achKeyMap1", keyMap(true));
    Pair(ed, "achOpenForms", "achEndForms", ab);
    Pair(ed, "achJoinedForms", "achFreeForms", cd);
    List(ed, "achJoiners", e);
    // The trees type with the same key map.
    List("TreeTables", "abyKeyTable", keyMap(false));
}

// Typing in the glyph encoding: lists J-S3 and the two keyboard tables.
void TypingE1()
{
    const char* ns = "CCFarsiTables";
    Bytes j, k, m, q, s1, s2, n1, n2;
    for (const Row& r : g_pChart->Rows()) {
        if (r.shape == "4") {
            j.push_back(r.E1Form(chart::Med));
            j.push_back(r.E1Form(chart::Ini));
            k.push_back(r.E1Form(chart::Med));
            m.push_back(r.E1Form(chart::Fin));
            q.push_back(r.E1Form(chart::Iso));
            q.push_back(r.E1Form(chart::Fin));
            s2.push_back(r.E1Form(chart::Ini));
        } else if (r.shape == "2D") {
            j.push_back(r.E1Form(chart::Ini));
            k.push_back(r.E1Form(chart::Ini));
            q.push_back(r.E1Form(chart::Iso));
        } else if (r.shape == "2R" && IsLetter(r)) {
            m.push_back(r.E1Form(chart::Fin));
            n1.push_back(r.e1);
            if (r.kind == 'G' || r.cp1256 >= 0)   // language 2 lacks the letters code page 1256 lacks
                n2.push_back(r.e1);
        }
    }
    // Typed as they are: the lam-alefs and the kashida, which join.
    for (const char* name : { "lam_alef_madda", "lam_alef", "lam_alef_hamza_above", "lam_alef_hamza_below", "kashida" })
        s1.push_back(R(name).e1);
    // Typed as they are and ending a word: the hamza and the ZWNJ, which join nothing, and the
    // typed punctuation of the glyph encoding but "&" and "@" (symbols, not marks between words;
    // the list has room for 23).
    Bytes s3 = { R("hamza").e1, R("zwnj").e1 };
    for (const Row& r : g_pChart->Rows())
        if ((r.kind == 'S' || r.kind == 'A') && !r.keys1.empty() && r.e1 > 0 && r.join != 'C' &&
            IsPunctuation(r.ucs[0]) && r.ucs[0] != '&' && r.ucs[0] != '@')
            s3.push_back(r.e1);
    List(ns, "lpstrJ", j);
    List(ns, "lpstrK", k);
    List(ns, "lpstrM", m);
    List(ns, "lpstrN1", n1);
    List(ns, "lpstrN2", n2);
    List(ns, "lpstrQ", q);
    List(ns, "lpstrS1", s1);
    List(ns, "lpstrS2", s2);
    List(ns, "lpstrS3", s3);

    // Keyboard tables: the key gives the base glyph, or the initial form of a four-form letter
    // (list S2); row 3 types the shifted symbols on the digit keys.
    const char* shifted = "!@#$%^&*()";
    auto table = [&](bool bLang2) {
        Bytes t(7 * 256, 0);
        Bytes row(256, 0);
        for (const Row& r : g_pChart->Rows())
            for (int key : bLang2 ? r.keys2 : r.keys1)
                row[key - 32] = r.shape == "4" ? r.E1Form(chart::Ini) : Glyphs(r).E1Form(chart::Iso);
        row[127 - 32] = 251;   // DEL: the no-glyph code, which types nothing
        for (int s = 0; s < 7; ++s)
            for (int i = 0; i < 256; ++i)
                t[s * 256 + i] = row[i];
        for (int d = 0; d < 10; ++d) {
            const Row* p = nullptr;
            for (const Row& r : g_pChart->Rows())
                for (int key : bLang2 ? r.keys2 : r.keys1)
                    if (key == shifted[d])
                        p = &r;
            t[3 * 256 + ('0' + d - 32)] = Glyphs(*p).E1Form(chart::Iso);
        }
        for (int s = 0; s < 7; ++s)
            for (int i = 0; i < 96; ++i)
                if (t[s * 256 + i] <= 0)
                    g_aErrors.push_back("keyboard table: key " + std::to_string(i + 32) + " types nothing");
        return t;
    };
    Grid(ns, "abyKeyboard1", table(false));
    Grid(ns, "abyKeyboard2", table(true));
}

// Font manager fill flags and the edit engine's digit table.
void GlyphFlags()
{
    Bytes fill(256, 0);
    for (const Row& r : g_pChart->Rows()) {
        if (r.shape == "4") {
            fill[r.E1Form(chart::Med)] = 1;
            fill[r.E1Form(chart::Ini)] = 1;
        } else if (r.shape == "2D") {
            fill[r.E1Form(chart::Ini)] = 1;
        } else if (r.join == 'C' && r.kind != 'Z' && r.e1 > 0) {
            fill[r.e1] = 1;
        }
    }
    Map("FontTables", "abyFillChar", fill);
    // The print engine's stretchable letters: the forms that join the next letter, after which a
    // justified printed line may put elongations.
    Bytes stretch;
    for (const Row& r : g_pChart->Rows()) {
        if (r.kind != 'L')
            continue;
        if (r.shape == "4") {
            stretch.push_back(r.E1Form(chart::Ini));
            stretch.push_back(r.E1Form(chart::Med));
        } else if (r.shape == "2D")
            stretch.push_back(r.E1Form(chart::Ini));
    }
    List("PrintTables", "abyStretchLetters", stretch);
    Bytes digits;
    for (int d = 0; d < 10; ++d)
        digits.push_back(R("digit_" + std::to_string(d)).e1);
    List("EditTables", "abyDigits", digits);

    // The trees compare glyph text with the forms of a letter folded to its isolated form.
    Bytes fold(256);
    for (int c = 0; c < 256; ++c) {
        int r = g_pChart->RowOfE1(c);
        fold[c] = r >= 0 && IsLetter(g_pChart->Rows()[r]) ? g_pChart->Rows()[r].E1Form(chart::Iso) : c;
    }
    Map("TreeTables", "abyFoldTable", fold);
}

// The lists of a load from a code page into the text encoding. rowAt gives the chart row of an
// input byte (-1 for none); the four-form glyphs stand P only, both, N only, or with
// bInitialFirst N only, both, P only.
struct TextLoadLists {
    Bytes next, prev, erab, tashdid, four, fourCh, two, twoCh;
};
TextLoadLists TextLoad(const std::function<int(int)>& rowAt, bool bInitialFirst)
{
    TextLoadLists l;
    std::map<std::string, std::string> shaddaFallback = { { "kasratan", "shadda_kasra" }, { "sukun", "shadda" },
                                                          { "shadda", "shadda" } };
    std::vector<int> byteOf(g_pChart->Rows().size(), -1);
    for (int b = 0; b < 256; ++b) {
        int row = rowAt(b);
        if (row < 0)
            continue;
        byteOf[size_t(row)] = b;
        const Row& r = g_pChart->Rows()[size_t(row)];
        if (r.join == 'D' || r.join == 'R' || (r.join == 'C' && r.kind != 'Z'))
            l.next.push_back(b);
        if (r.join == 'D' || r.join == 'C')
            l.prev.push_back(b);
        if (r.kind == 'M') {
            l.erab.push_back(b);
            const Row* combo = g_pChart->Find("shadda_" + r.name);
            if (!combo || !combo->HasE0())
                combo = &R(shaddaFallback.at(r.name));
            l.tashdid.push_back(combo->e0[0]);
        }
    }
    const std::vector<Row>& rows = g_pChart->Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        if (byteOf[i] < 0 || r.kind != 'L' || r.join != 'D')
            continue;
        if (KnowsPrev(r)) {
            l.four.push_back(byteOf[i]);
            if (bInitialFirst)
                for (Form f : { chart::Ini, chart::Med, chart::Fin })
                    l.fourCh.push_back(r.e0[f]);
            else
                for (Form f : { chart::Fin, chart::Med, chart::Ini })   // joined before, both, joined after
                    l.fourCh.push_back(r.e0[f]);
        } else if (TwoForm(r)) {
            l.two.push_back(byteOf[i]);
            l.twoCh.push_back(r.e0[chart::Ini]);
        }
    }
    // A completed four-form list repeats its last letter with its three forms.
    while (l.four.size() < 5 && !l.four.empty()) {
        l.four.push_back(l.four.back());
        l.fourCh.insert(l.fourCh.end(), l.fourCh.end() - 3, l.fourCh.end());
    }
    return l;
}

// The map of a load from a code page into the text encoding: a character's free form; ASCII
// bytes without a row stay.
Bytes TextLoadMap(const std::function<int(int)>& rowAt)
{
    Bytes map(256, 0);
    for (int b = 0; b < 256; ++b) {
        int row = rowAt(b);
        if (row >= 0)
            map[size_t(b)] = g_pChart->Rows()[size_t(row)].e0[chart::Iso];
        else if (b < 128)
            map[size_t(b)] = b;
    }
    return map;
}

// Code 1: Windows-1256 text into the text encoding; code 38 back.
void CodePage1256()
{
    const char* ns = "Code01";
    auto rowAt = [](int b) { return g_pChart->RowOfCp1256(b); };
    Bytes chset = TextLoadMap(rowAt);
    Map(ns, "lpstrChSet", chset);
    List(ns, "lpstrAlaem", { 0xFD, 0xFE, 0xAD });
    TextLoadLists l = TextLoad(rowAt, false);
    Bytes a, ach;
    for (const char* name : { "alef", "alef_madda", "alef_hamza_above", "alef_hamza_below" }) {
        a.push_back(R(name).cp1256);
        ach.push_back(R(name).e0[chart::Fin]);
    }
    List(ns, "lpstrNextChasban", l.next);
    List(ns, "lpstrPerChasban", l.prev);
    List(ns, "lpstrErab", l.erab);
    List(ns, "lpstrTashdid", l.tashdid);
    List(ns, "lpstrA", a);
    List(ns, "lpstrA_Ch", ach);
    List(ns, "lpstrFourState", l.four);
    List(ns, "lpstrFourState_Ch", l.fourCh);
    List(ns, "lpstrDoubleState", l.two);
    List(ns, "lpstrDobelState_Ch", l.twoCh);

    // Brackets: a further pair (the guillemets), then ( ) < > [ ] { }.
    Bytes par = { R("left_guillemet").cp1256, R("right_guillemet").cp1256, '(', ')', '<', '>', '[', ']', '{', '}' };
    Bytes fars, eng;
    for (size_t i = 0; i < par.size(); ++i) {
        fars.push_back(chset[par[i]]);
        eng.push_back(chset[par[i ^ 1]]);
    }
    List(ns, "lpstrParantez", par);
    List(ns, "lpstrFarsParantez", fars);
    List(ns, "lpstrEngParantez", eng);

    // Code 38: 255 drops a byte that Windows-1256 cannot hold.
    ns = "Code38";
    Bytes back(256, 255);
    for (int c = 0; c < 128; ++c)
        back[c] = c;
    Bytes combos, marks;
    for (const Row& r : g_pChart->Rows()) {
        if (!r.HasE0())
            continue;
        if (r.cp1256 >= 0) {
            for (int c : r.e0)
                back[c] = r.cp1256;
            if (r.kind == 'M')
                marks.push_back(r.e0[0]);
        } else if (r.kind == 'M' && r.name.rfind("shadda_", 0) == 0) {
            const Row* vowel = g_pChart->Find(r.name.substr(7));
            if (vowel && vowel->cp1256 >= 0) {
                back[r.e0[0]] = vowel->cp1256;
                combos.push_back(r.e0[0]);
                marks.push_back(r.e0[0]);
            }
        } else if (r.kind == 'M') {
            back[r.e0[0]] = 255;
        }
    }
    for (int c : { 8, 9, 10, 13 })
        back[c] = c;
    for (int c : { 16, 17, 24, 25, 26, 27, 28, 29, 30, 31, 127 })
        back[c] = 255;
    back[0] = 0;
    back[R("lam_alef").e0[0]] = R("alef").cp1256;   // 240 writes lam, then this
    // Code 1 swapped every bracket, the guillemets too: swap each back (after the chart's rows,
    // which give each bracket its own byte), so that a loaded file saves as it was.
    for (size_t i = 0; i < par.size(); ++i)
        back[chset[par[i]]] = par[i ^ 1];
    Map(ns, "lpstrChSet", back);
    List(ns, "lpstrTashdid", combos);
    Bytes big;
    for (const Row& r : g_pChart->Rows()) {
        if (r.cp1256 < 0 || r.kind != 'L' || r.join != 'D')
            continue;
        if (TwoForm(r))
            big.push_back(r.e0[chart::Iso]);
        else if (KnowsPrev(r)) {
            big.push_back(r.e0[chart::Iso]);
            big.push_back(r.e0[chart::Fin]);
        }
    }
    List(ns, "lpstrBigHarf", big);
    List(ns, "lpstrZelkErab", marks);
    // Signs: what no letter joins. The ZWNJ and the hamza join nothing either; LF (which follows
    // CR only) and the apostrophe (rare in this text) make room for them, the list being full.
    Bytes signs = { 9, 13, 32, '!', '"', '(', ')', ',', '-', '.', ':', ';', '?' };
    for (const char* name : { "left_guillemet", "right_guillemet", "arabic_comma", "arabic_semicolon", "arabic_question",
                              "paragraph", "zwnj", "hamza" })
        signs.push_back(R(name).e0[0]);
    List(ns, "lpstrAlamat", signs);
}

// Code 52: the text encoding shaped into the glyph encoding; the display converters back.
void Display()
{
    const char* ns = "Code52";
    Bytes chset(256, 0);
    for (int c = 1; c < 256; ++c) {
        int row = g_pChart->RowOfE0(c);
        if (row >= 0)
            chset[c] = std::max(0, E1Of(g_pChart->Rows()[row], c, false));
    }
    for (int c : { 9, 10, 13 })
        chset[c] = 32;
    Map(ns, "lpstrChSet", chset);

    Bytes toNext, taza, tazaCh;
    std::vector<std::pair<int, int>> dobel;
    for (const Row& r : g_pChart->Rows()) {
        if (!r.HasE0() || !IsLetter(r))
            continue;
        if (r.join == 'D' && r.e0[chart::Iso] == r.e0[chart::Ini] && r.e0[chart::Iso] == r.e0[chart::Fin]) {
            taza.push_back(r.e0[0]);
            for (Form f : { chart::Fin, chart::Med, chart::Ini })
                tazaCh.push_back(Glyphs(r).E1Form(f));
        }
        std::set<int> codes(r.e0.begin(), r.e0.end());
        for (int c : codes) {
            bool bJoinsBefore = r.e0[chart::Fin] == c || r.e0[chart::Med] == c;
            if (bJoinsBefore && IsTyped(r))
                toNext.push_back(c);
            // Also a code of a letter whose other codes know the letter before, when it stands
            // for two forms itself: yeh's connecting code is initial, or medial after a joiner.
            int free = E1Of(r, c, false), joined = E1Of(r, c, true);
            if (free != joined && !(r.join == 'D' && codes.size() == 1))
                dobel.push_back({ c, joined });
        }
    }
    List(ns, "lpstrChasbanToNext", toNext);
    List(ns, "lpstrTaZa", taza);
    List(ns, "lpstrChasbanTaZa", tazaCh);
    Pair(ns, "lpstrDobelState", "lpstrDobelState_Ch", dobel);

    Bytes aa, la;
    const char* alefs[] = { "alef", "alef_madda", "alef_hamza_above", "alef_hamza_below" };
    const char* ligs[] = { "lam_alef", "lam_alef_madda", "lam_alef_hamza_above", "lam_alef_hamza_below" };
    for (const char* name : alefs)
        aa.push_back(R(name).e0[chart::Fin]);
    for (int joined = 0; joined < 2; ++joined)
        for (const char* name : ligs)
            la.push_back(R(name).E1Form(joined ? chart::Fin : chart::Iso));
    List(ns, "lpstrAa", aa);
    List(ns, "lpstrLa_A", la);
    std::vector<std::pair<int, int>> right, adad, neviseh;
    for (const char* name : { "fatha", "kasra", "damma", "sukun", "fathatan", "kasratan", "dammatan", "shadda" })
        right.push_back({ R(name).e0[0], R(name).e1 });
    Pair(ns, "lpstrRightErab", "lpstrRightViwErb", right);
    for (const Row& r : g_pChart->Rows())
        if (r.name.rfind("arabic_digit_", 0) == 0)
            adad.push_back({ '0' + r.digit, r.e1 });
    Pair(ns, "lpstrAdad", "lpstrArabicAdad", adad);
    // Left-to-right text: the text encoding's own signs become their ASCII look-alikes.
    for (const char* name : { "arabic_comma", "arabic_question", "arabic_semicolon", "division", "kashida",
                              "left_guillemet", "multiplication", "paragraph", "right_guillemet", "zwnj" })
        neviseh.push_back({ R(name).e0[0], AsciiLookAlike(R(name)) });
    for (const Row& r : g_pChart->Rows())   // marks take no room in Latin text
        if (r.kind == 'M' && r.HasE0() && r.e0[0] != 12)
            neviseh.push_back({ r.e0[0], ' ' });
    neviseh.resize(std::min<size_t>(neviseh.size(), 17));
    Pair(ns, "lpstrNeviseh", "lpstrNevisehVw", neviseh);
    Bytes skip, joinsNext;
    for (const Row& r : g_pChart->Rows())
        if (r.kind == 'M' && r.HasE0())
            skip.push_back(r.e0[0]);
    std::sort(skip.begin(), skip.end());
    List(ns, "lpstrSkipCtl", skip);
    joinsNext = skip;
    const Bytes& e = Data("CCFarsiTables", "lpstrE");
    joinsNext.insert(joinsNext.end(), e.begin(), e.end());
    List(ns, "lpstrJoinsNext", joinsNext);
    Const(ns, "chLam", R("lam").e0[chart::Ini]);
    Const(ns, "chQuote", 0x22);
    Const(ns, "chOpenQuote", R("left_quote").e1);
    Const(ns, "chCloseQuote", R("right_quote").e1);
    // Language 1 writes the kaf of its own alphabet for the Persian kaf's end form.
    Const(ns, "chLang1Letter", R("keheh").e0[chart::Iso]);
    Const(ns, "chLang1Free", R("kaf").E1Form(chart::Iso));
    Const(ns, "chLang1Joined", R("keheh").E1Form(chart::Fin));
    // 0x16 0x04 (shadda with kasra, then sukun) and 0x04 0x7E (sukun, then a tilde).
    Const(ns, "chPair1604", R("shadda_sukun").e1);
    Const(ns, "chPair047E", R("madda").e1);
    Const(ns, "chPair047EJoined", R("kashida").e1);

    // Codes 76 and 77: glyphs back into the text encoding, form for form.
    Bytes toText(256, 0);
    for (const Row& r : g_pChart->Rows()) {
        const Row* src = &r;
        if (!r.HasE0())
            continue;
        for (int f = 0; f < 4; ++f) {
            int g = Glyphs(*src).E1Form(Form(f));
            if (g > 0 && !toText[g])
                toText[g] = src->e0[f];
        }
    }
    for (const Row& r : g_pChart->Rows())
        if (r.kind == 'D' && r.e1 > 0)
            toText[r.e1] = '0' + r.digit;
    Bytes silent;
    for (int c = 1; c < 252; ++c)
        if (!toText[c] && g_pChart->RowOfE1(c) >= 0 && g_pChart->Rows()[g_pChart->RowOfE1(c)].kind == 'M')
            silent.push_back(c);
    for (int c : { 8, 9, 10, 13 })
        toText[c] = c;
    // Lam-alef glyphs: both codes write lam (241) and then the map entry, the alef joined to it;
    // code 76 writes the first ligature's map entry alone, so there it is lam-alef itself. These
    // are the two entries in which the maps differ.
    for (int i = 0; i < 4; ++i)
        for (int g : R(ligs[i]).e1Forms)
            toText[g] = R(alefs[i]).e0[chart::Fin];
    Bytes toText77 = toText;
    for (int g : R("lam_alef_madda").e1Forms)
        toText[g] = R("lam_alef").e0[0];
    Map("Code76", "lpstrChSet", toText);
    List("Code76", "lpstrAlamat", silent);
    Map("Code77", "lpstrChSet", toText77);
    List("Code77", "lpstrAlamat", silent);

    // Latin text in the glyph encoding: signs that moved off their ASCII codes go back to them.
    std::vector<std::pair<int, int>> eng, engDigits;
    for (const Row& r : g_pChart->Rows()) {
        int a = AsciiLookAlike(r);
        if (a > ' ' && r.e1 > 0 && r.e1 != a)
            eng.push_back({ r.e1, a });
        if (r.kind == 'D' && r.name.rfind("digit_", 0) == 0)
            engDigits.push_back({ r.e1, '0' + r.digit });
    }
    std::vector<std::pair<int, int>> eng76 = eng;
    eng76.insert(eng76.end(), engDigits.begin(), engDigits.end());
    Pair("Code76", "lpstrEngSymbol", "lpstrNewSymbol", eng76);
    eng.resize(std::min<size_t>(eng.size(), 16));
    for (const char* code : { "Code78", "Code79" })
        Pair(code, "lpstrEngSymbol", "lpstrNewSymbol", eng);
}

// A code page shaped straight into the glyph encoding (codes 2, 80 and 86): rowAt gives the chart
// row of an input byte (-1 for none). The four-form letters' glyphs stand P only, both, N only,
// or with bNextFirst N only, both, P only.
void GlyphLoad(const std::string& ns, const std::function<int(int)>& rowAt, bool bNextFirst = false)
{
    Bytes chset(256, 0), next, prev, erab, aa, la, four, fourCh;
    for (int b = 1; b < 256; ++b) {
        int row = rowAt(b);
        if (row >= 0)
            chset[size_t(b)] = std::max(0, Glyphs(g_pChart->Rows()[size_t(row)]).E1Form(chart::Iso));
        else if (b == 9 || b == 10 || b == 13)
            chset[size_t(b)] = b;
        if (row < 0)
            continue;
        const Row& r = g_pChart->Rows()[size_t(row)];
        if ((r.join == 'D' || r.join == 'R') && IsLetter(r))
            next.push_back(b);
        if (r.join == 'D' || (r.join == 'C' && r.kind != 'Z'))
            prev.push_back(b);
        if (r.kind == 'M')
            erab.push_back(b);
        if (r.join == 'D' && IsLetter(r) && r.fold.empty()) {
            four.push_back(b);
            for (Form f : { chart::Fin, chart::Med, chart::Ini })   // joined before, both, joined after
                fourCh.push_back(r.E1Form(bNextFirst ? Form(chart::Fin + chart::Ini - f) : f));
        }
    }
    Map(ns, "lpstrChSet", chset);
    const char* alefs[] = { "alef", "alef_madda", "alef_hamza_above", "alef_hamza_below" };
    const char* ligs[] = { "lam_alef", "lam_alef_madda", "lam_alef_hamza_above", "lam_alef_hamza_below" };
    for (int i = 0; i < 4; ++i) {
        int b = 1;
        while (b < 256 && (rowAt(b) < 0 || g_pChart->Rows()[size_t(rowAt(b))].name != alefs[i]))
            ++b;
        aa.push_back(b);
        la.push_back(R(ligs[i]).E1Form(chart::Iso));
        la.push_back(R(ligs[i]).E1Form(chart::Fin));
    }
    List(ns, "lpstrNextChasban", next);
    List(ns, "lpstrPerChasban", prev);
    List(ns, "lpstrErab", erab);
    List(ns, "lpstrAa", aa);
    List(ns, "lpstrLa", la);
    List(ns, "lpstrFourState", four);
    List(ns, "lpstrFourState_Ch", fourCh);
}

// Converters of other layouts, as far as the chart defines them.
// A byte map that keeps every byte.
Bytes Identity()
{
    Bytes v(256);
    for (int c = 0; c < 256; ++c)
        v[size_t(c)] = c;
    return v;
}

// The text codes from 193 on that no character uses: where a layout built on the text encoding
// puts what it has in addition.
Bytes SpareTextCodes()
{
    Bytes v;
    for (int c = 193; c < 256; ++c)
        if (g_pChart->RowOfE0(c) < 0)
            v.push_back(c);
    return v;
}

// ---- MLS documents and the print codes 46 and 47 ------------------------------------------------

// MLS characters: the text encoding's codes, but for those that MLS units use (128, the line end,
// is the ZWNJ here; 249, the extension, heh's initial form), lam with alef madda or hamza above
// (no text code; the first two spare codes), and every character from 243 on, which an MLS
// reader cannot map (it maps the codes below 243; 243 means nothing): these take the next spare
// text codes from 193 on, in code order.
Bytes MlsCharacters()
{
    Bytes mls = Identity(), spare = SpareTextCodes();
    size_t k = 2;
    mls[size_t(R("zwnj").e0[0])] = spare[k++];
    mls[size_t(R("heh").e0[chart::Ini])] = spare[k++];
    for (int c = 243; c < 256; ++c)
        if (g_pChart->RowOfE0(c) >= 0 && c != R("heh").e0[chart::Ini])
            mls[size_t(c)] = spare[k++];
    return mls;
}

// MLS codes that code 44 never writes but an MLS text may hold, after those MlsCharacters takes.
struct MlsExtra {
    int nHehYeh, nLelah, nSalLalah;
};
MlsExtra MlsExtraCodes()
{
    Bytes mls = MlsCharacters(), spare = SpareTextCodes();
    size_t nUsed = 2;   // the two ligatures
    for (int c = 0; c < 256; ++c)
        nUsed += mls[size_t(c)] != c;
    return { spare[nUsed], spare[nUsed + 1], spare[nUsed + 2] };
}

// A list as its rule gave it, before Fit completed it with its last entry.
Bytes Unfilled(Bytes v)
{
    while (v.size() > 1 && v[v.size() - 1] == v[v.size() - 2])
        v.pop_back();
    return v;
}

// Code 28 reads MLS text (as code 44 writes it) back into the text encoding. Code 44 writes each
// letter in the form the text gives it, so those codes map back as they are; a letter's free
// code (its unjoined form) takes the form its neighbours ask for, as an MLS text of bare
// characters needs.
void MlsInput()
{
    const char* ns = "Code28";
    Bytes mls = MlsCharacters(), spare = SpareTextCodes();
    MlsExtra extra = MlsExtraCodes();
    Bytes chset = Identity();
    chset[size_t(R("zwnj").e0[0])] = 0;   // 128 is the line end
    for (int c = 1; c < 256; ++c)
        if (mls[size_t(c)] != c)
            chset[size_t(mls[size_t(c)])] = c;
    const char* alefs[] = { "alef", "alef_madda", "alef_hamza_above" };
    const Bytes& la = Data("Code44", "lpstrLa_A");
    // The lam-alef the text has a code for comes back as that code, as every other reader and
    // the typing give it; the two the text spells out are lam, then their alef joined to it.
    chset[size_t(la[0])] = R("lam_alef").e0[0];
    for (int i = 1; i < 3; ++i)
        chset[size_t(la[size_t(i)])] = R(alefs[i]).e0[chart::Fin];
    chset[size_t(extra.nHehYeh)] = R("heh").e0[chart::Iso];
    chset[size_t(extra.nLelah)] = chset[size_t(extra.nSalLalah)] = 0;
    chset[0] = chset[243] = 0;
    Map(ns, "lpstrChSet", chset);
    // Code 44 writes its extension (at heh's initial text code) after a letter with a tail.
    List(ns, "lpstrChar", { R("heh").e0[chart::Ini] });
    List(ns, "lpstrLa", Bytes(la.begin() + 1, la.begin() + 3));
    Const(ns, "chLam", R("lam").e0[chart::Ini]);
    // The word ligature as the text spells it (lam, lam, shadda with superscript alef, heh), and
    // the blessing phrase, with its vowels, in 26 codes.
    int lam = R("lam").e0[chart::Ini], heh = R("heh").e0[chart::Fin];
    Raw(ns, "lpstrLelah", { lam, lam, R("shadda_superscript_alef").e0[0], heh });
    int fatha = R("fatha").e0[0], shaddaFatha = R("shadda_fatha").e0[0];
    Raw(ns, "achSalLalah", { R("sad").e0[chart::Ini], fatha, lam, shaddaFatha, R("yeh").e0[chart::Fin], ' ',
                             R("alef").e0[chart::Iso], lam, lam, R("shadda_superscript_alef").e0[0], heh, ' ',
                             R("ain").e0[chart::Ini], fatha, lam, R("yeh").e0[chart::Med], heh, R("kasra").e0[0], ' ',
                             R("waw").e0[0], ' ',
                             R("seen").e0[chart::Ini], fatha, lam, shaddaFatha, R("meem").e0[chart::Fin] });
    Const(ns, "chLelah", extra.nLelah);
    Const(ns, "chSalLalah", extra.nSalLalah);
    // Heh with yeh above, which the text encoding writes as heh and the hamza mark.
    Pair(ns, "lpstrHamzeh", "lpstrErb", { { extra.nHehYeh, R("hamza_above").e0[0] } });
    // Marks keep their codes. Code 44 writes 48 for shadda with kasra before a further mark (read
    // as shadda with kasra) and 64 for kasra with shadda and kasra, which is dropped: 64 is also
    // the attribute of a Latin unit, so as a mark code it would join letters across one.
    Bytes marks;
    for (const Row& r : g_pChart->Rows())
        if (r.kind == 'M' && r.HasE0())
            marks.push_back(r.e0[0]);
    std::sort(marks.begin(), marks.end());
    Bytes erab = marks, zelk = marks;
    erab.push_back('0');
    zelk.push_back(R("shadda_kasra").e0[0]);
    List(ns, "lpstrErab", erab);
    List(ns, "lpstrZelkErab", zelk);
    List(ns, "lpstrMad", { '@' });

    std::vector<std::pair<int, int>> a, dobel;
    Bytes four, fourCh, per, toNext, toNextFin;
    for (const char* name : { "alef", "alef_madda", "alef_hamza_above", "alef_hamza_below" })
        a.push_back({ mls[size_t(R(name).e0[chart::Iso])], R(name).e0[chart::Fin] });
    for (const Row& r : g_pChart->Rows()) {
        if (!r.HasE0() || !(IsLetter(r) && (r.join == 'D' || r.join == 'R')))
            continue;
        int iso = mls[size_t(r.e0[chart::Iso])];
        toNext.push_back(iso);
        if (r.e0[chart::Fin] != r.e0[chart::Iso])
            toNextFin.push_back(mls[size_t(r.e0[chart::Fin])]);
        if (r.join != 'D')
            continue;
        per.push_back(iso);
        bool bTwo = r.e0[chart::Iso] == r.e0[chart::Fin] && r.e0[chart::Med] == r.e0[chart::Ini] &&
                    r.e0[chart::Iso] != r.e0[chart::Med];
        bool bFour = r.e0[chart::Iso] != r.e0[chart::Fin] && r.e0[chart::Med] != r.e0[chart::Ini];
        if (bTwo)
            dobel.push_back({ iso, r.e0[chart::Med] });
        if (bFour) {
            four.push_back(iso);
            for (Form f : { chart::Fin, chart::Med, chart::Ini })
                fourCh.push_back(r.e0[f]);
        }
    }
    Pair(ns, "lpstrA", "lpstrA_Ch", a);
    Pair(ns, "lpstrDoubelState", "lpstrDoubelState_Ch", dobel);
    List(ns, "lpstrFourState", four);
    List(ns, "lpstrFourState_Ch", fourCh);
    // Connecting forward: the dual-joining letters' free codes, the kashida and the ZWJ.
    per.push_back(mls[size_t(R("kashida").e0[0])]);
    per.push_back(mls[size_t(R("zwj").e0[0])]);
    List(ns, "lpstrPerChasban", per);
    // Taking a connection: every joining letter's free code, then the end forms that have codes
    // of their own.
    toNext.insert(toNext.end(), toNextFin.begin(), toNextFin.end());
    List(ns, "lpstrChasbanToNext", toNext);
}

// The print codes read the text encoding and draw the glyph encoding: code 47 with code 52's
// letters, forms and ligatures; code 46 the same letters with its own ligature scheme (the plain
// lam-alef glyph as the lead, then the alef's mark), the word ligature and mark placement. The
// glyph encoding has no tailed letters and no letters of two glyphs: code 46's lists of those
// stay placeholders.
void PrintCodes()
{
    Bytes marks;
    for (const Row& r : g_pChart->Rows())
        if (r.kind == 'M' && r.HasE0())
            marks.push_back(r.e0[0]);
    std::sort(marks.begin(), marks.end());
    // Code 52's letters, but what a printed document needs kept: its line ends (the markup breaks
    // lines at LF, and 0xB1 becomes CR LF) and Latin letters, which the editor's markup puts in
    // runs of a Latin face.
    Bytes chset = Data("Code52", "lpstrChSet");
    for (int c : { 10, 13 })
        chset[c] = c;
    for (int c = 'A'; c <= 'Z'; ++c) {
        chset[c] = c;
        chset[c + 'a' - 'A'] = c + 'a' - 'A';
    }
    for (const char* ns : { "Code46", "Code47" }) {
        Map(ns, "lpstrChSet", chset);
        List(ns, "lpstrErab", marks);
        Copy(ns, "lpstrTaZa", "Code52");
        Copy(ns, "lpstrChasbanTaZa", "Code52");
    }
    Const("Code47", "chLam", R("lam").e0[chart::Ini]);
    List("Code47", "lpstrAa", Data("Code44", "lpstrA"));
    List("Code47", "lpstrLaA", { R("lam_alef").E1Form(chart::Iso), R("lam_alef").E1Form(chart::Fin),
                                 R("lam_alef_madda").E1Form(chart::Iso), R("lam_alef_madda").E1Form(chart::Fin),
                                 R("lam_alef_hamza_above").E1Form(chart::Iso), R("lam_alef_hamza_above").E1Form(chart::Fin) });
    Copy("Code47", "lpstrDobelState", "Code52");
    Copy("Code47", "lpstrDobelState_Ch", "Code52");
    List("Code47", "lpstrChasbanToNext", Data("Code52", "lpstrChasbanToNext"));

    const char* ns = "Code46";
    Const(ns, "chLam", R("lam").e0[chart::Ini]);
    const char* alefs[] = { "alef_madda", "alef_hamza_above", "alef_hamza_below", "alef" };
    const char* alefMarks[] = { "madda", "hamza_above", "hamza_below" };
    Bytes aa, alefGlyphs;
    for (const char* name : alefs)
        aa.push_back(R(name).e0[chart::Fin]);
    for (const char* name : alefMarks)
        alefGlyphs.push_back(R(name).e1);
    List(ns, "lpstrAa", aa);
    List(ns, "lpstrAlefs", alefGlyphs);
    if (R("lam_alef").E1Form(chart::Fin) != R("lam_alef").E1Form(chart::Iso) + 1)
        g_aErrors.push_back("Code46: the joined lam-alef must follow the free one");
    Const(ns, "chLamForm", R("lam_alef").E1Form(chart::Iso));
    List(ns, "lpstrNextChasban", Data("Code52", "lpstrChasbanToNext"));
    Bytes dobel = Unfilled(Data("Code52", "lpstrDobelState"));
    const Bytes& dobelCh = Data("Code52", "lpstrDobelState_Ch");
    List(ns, "lpstrDobelState", dobel);
    List(ns, "lpstrDobelState_Ch", Bytes(dobelCh.begin(), dobelCh.begin() + long(dobel.size())));
    List(ns, "lpstrAllah", { R("allah").e1, R("allah").e1 });
    Raw(ns, "achAllahTail", { R("shadda_superscript_alef").e0[0], R("heh").e0[chart::Fin] });
    // The glyph encoding's marks have one glyph each; the diacritic data places them, so the
    // raised and lowered forms are the same glyphs. Above: the marks of classes 1 and 3 but the
    // madda (13 of 14); below: class 2.
    std::vector<std::pair<int, int>> up, down;
    for (int c : marks) {
        const Row& r = g_pChart->Rows()[size_t(g_pChart->RowOfE0(c))];
        if ((r.markClass == 1 || r.markClass == 3) && r.name != "madda")
            up.push_back({ c, r.e1 });
        if (r.markClass == 2)
            down.push_back({ c, r.e1 });
    }
    Pair(ns, "lpstrUpErab", "lpstrFarUpErab", up);
    Pair(ns, "lpstrDounErab", "lpstrFarEe", down);
    // Tall letters (the alefs, lam, keheh, gaf, tah) and the letters that end below the line.
    Bytes tall, deep;
    for (const char* name : { "alef", "alef_madda", "alef_hamza_above", "alef_hamza_below", "lam", "keheh", "gaf", "tah" }) {
        std::set<int> codes(R(name).e0.begin(), R(name).e0.end());
        tall.insert(tall.end(), codes.begin(), codes.end());
    }
    for (const char* name : { "reh", "zain", "jeh", "waw", "waw_hamza" })
        deep.push_back(R(name).e0[0]);
    for (const char* name : { "meem", "noon", "yeh" }) {
        std::set<int> codes = { R(name).e0[chart::Iso], R(name).e0[chart::Fin] };
        deep.insert(deep.end(), codes.begin(), codes.end());
    }
    List(ns, "lpstrFarUp", tall);
    List(ns, "lpstrFarDoun", deep);
    Const(ns, "chVavTail", 0);
    Copy(ns, "lpstrAdad", "Code52");
    Copy(ns, "lpstrArabicAdad", "Code52");
    Const(ns, "chLang1Letter", R("keheh").e0[chart::Iso]);
    Raw(ns, "achLang1Letter", { R("kaf").E1Form(chart::Iso), R("keheh").E1Form(chart::Fin) });
}

void OtherLayouts()
{
    // Code 2: Windows-1256 text shaped straight into the glyph encoding.
    GlyphLoad("Code02", [](int b) { return g_pChart->RowOfCp1256(b); });

    // Code 83 reads the same text as code 1; only its map of the guillemets differs.
    Bytes ch83 = Data("Code01", "lpstrChSet");
    std::swap(ch83[171], ch83[187]);
    Map("Code83", "lpstrChSet", ch83);
    for (const char* name : { "lpstrParantez", "lpstrFarsParantez", "lpstrEngParantez" })
        Copy("Code83", name, "Code01");

    // The other save converters mark the same big letters and marks as code 38.
    for (const char* code : { "Code53", "Code54" }) {
        Copy(code, "lpstrBigHarf", "Code38");
        Copy(code, "lpstrZelkErab", "Code38");
    }
    Copy("Code44", "lpstrBigHarf", "Code38");
    // MLS: a mark keeps its text-encoding code; lam takes the alefs into one character.
    Bytes marks;
    for (const Row& r : g_pChart->Rows())
        if (r.kind == 'M' && r.HasE0())
            marks.push_back(r.e0[0]);
    std::sort(marks.begin(), marks.end());
    List("Code44", "lpstrErab", marks);
    List("Code44", "lpstrMlsErab", marks);
    Copy("Code44", "lpstrAlamat", "Code38");
    List("Code44", "lpstrA", { R("alef").e0[chart::Fin], R("alef_madda").e0[chart::Fin], R("alef_hamza_above").e0[chart::Fin] });
    // MLS characters (see MlsCharacters).
    Bytes mls = MlsCharacters(), spare = SpareTextCodes();
    Map("Code44", "lpstrChSet", mls);
    List("Code44", "lpstrLa_A", { R("lam_alef").e0[0], spare[0], spare[1] });
    // A hamza before alef, waw or yeh is written as the letter that carries it.
    Pair("Code44", "lpstrErb", "lpstrHamzeh",
         { { R("alef").e0[chart::Iso], mls[size_t(R("alef_hamza_above").e0[chart::Iso])] },
           { R("alef").e0[chart::Fin], mls[size_t(R("alef_hamza_above").e0[chart::Fin])] },
           { R("waw").e0[0], mls[size_t(R("waw_hamza").e0[0])] },
           { R("yeh").e0[chart::Iso], mls[size_t(R("yeh_hamza").e0[chart::Iso])] } });

    // The save converters read the text encoding: its marks, its joiners (with and without the
    // marks), heh's four codes and the alefs that follow lam.
    Bytes heh(R("heh").e0.begin(), R("heh").e0.end());
    Bytes alefsAfterLam = Data("Code44", "lpstrA");
    for (int code : { 40, 41, 42, 43, 45, 51 })
        List("Code" + std::to_string(code), "lpstrErab", marks);
    for (int code : { 40, 43, 45, 51 })
        List("Code" + std::to_string(code), "lpstrHe", heh);
    for (int code : { 40, 41, 45 })
        List("Code" + std::to_string(code), "lpstrAa", alefsAfterLam);
    const Bytes& joiners = Data("CCFarsiTables", "lpstrE");
    const Bytes& joinersAndMarks = Data("Code52", "lpstrJoinsNext");
    List("Code40", "lpstrChasban", joinersAndMarks);
    List("Code43", "lpstrChasban", joinersAndMarks);
    List("Code41", "lpstrPerChasban", joinersAndMarks);
    List("Code42", "lpstrChasban", joiners);
    List("Code45", "lpstrPerChasban", joiners);
    List("Code51", "lpstrPerChasban", joiners);
    for (const char* name : { "lpstrBigHarf", "lpstrZelkErab", "lpstrAlamat" })
        Copy("Code39", name, "Code38");

    // Code 41 shapes the text encoding into the glyph encoding as code 52 does, with its own
    // joining tests: its letters and forms are code 52's.
    Map("Code41", "lpstrChSet", Data("Code52", "lpstrChSet"));
    Copy("Code41", "lpstrTaZa", "Code52");
    Bytes taza41(6);
    const Bytes& taza52 = Data("Code52", "lpstrChasbanTaZa");   // letter-major there, group-major here
    for (int t = 0; t < 2; ++t)
        for (int f = 0; f < 3; ++f)
            taza41[size_t(2 * f + t)] = taza52[size_t(3 * t + f)];
    List("Code41", "lpstrChasbanTaZa", taza41);
    List("Code41", "lpstrDobelState", Data("Code52", "lpstrDobelState"));
    List("Code41", "lpstrNewChasban", Data("Code52", "lpstrDobelState_Ch"));
    Bytes la41;
    for (int joined = 0; joined < 2; ++joined)
        for (const char* name : { "lam_alef", "lam_alef_madda", "lam_alef_hamza_above" })
            la41.push_back(R(name).E1Form(joined ? chart::Fin : chart::Iso));
    List("Code41", "lpstrLa_A", la41);
    Bytes next41;
    for (const Row& r : g_pChart->Rows())
        if (r.HasE0() && (IsLetter(r) || (r.join == 'C' && r.kind != 'Z')) && r.join != 'U') {
            std::set<int> codes(r.e0.begin(), r.e0.end());
            next41.insert(next41.end(), codes.begin(), codes.end());
        }
    List("Code41", "lpstrNextChasban", next41);

    // The Zarnegar document's line prefix and line end, and its trailer.
    Raw("Doc55", "lpstrZarFormat", { 1, 0, 0, 0, 28, 18, 28, 125, 26 });
    Raw("Doc55", "lpstrEndZarFormat", { 223, 255, 5, 0, 0, 0, 0, 0, 0 });
    // Words end at the text encoding's signs; they go on over joining letters and marks.
    List("DocWords", "lpstrChasbanToNext", joinersAndMarks);
    Bytes ends = { 9, 10, 13, 32, '.', ',', ';', ':', '!', '?', '(', ')' };
    for (const char* name : { "left_guillemet", "right_guillemet", "arabic_comma", "arabic_semicolon", "arabic_question",
                              "paragraph" })
        ends.push_back(R(name).e0[0]);
    List("DocWords", "lpstrEndChar", ends);
    // The dictionary's mark kinds draw the glyph encoding's marks; a kind without one stands
    // for itself.
    Bytes markGlyph;
    for (int k = 0; k < 14; ++k)
        markGlyph.push_back(k);
    const std::pair<int, const char*> kinds[] = { { 1, "fatha" }, { 2, "fatha" }, { 3, "kasra" }, { 4, "kasra" },
                                                  { 5, "damma" }, { 6, "sukun" }, { 7, "shadda" }, { 10, "fathatan" },
                                                  { 11, "kasratan" }, { 12, "dammatan" }, { 13, "hamza_above" } };
    for (const auto& k : kinds)
        markGlyph[size_t(k.first)] = R(k.second).e1;
    Raw("DocWords", "lpstrMarkGlyph", markGlyph);

    // The markers "/Lat/" and "/Far/" share their first three bytes.
    for (int code = 87; code <= 93; ++code)
        List("Code" + std::to_string(code), "lpstrFormat", { '/', 'L', 'a', 'F' });
}

// ---- layouts of other word processors that the marker writers and code 64 write ----------

// The code-61 layout (read back by code 91). The marker writers read the library's text
// encoding, whose letters all stand above 127, so that ASCII is Latin text. The layout is the text
// encoding's codes, but for the bytes its rules write of their own: 191 follows a letter that
// ends in a tail, 180 is lam with the byte 204. The characters that stand there in the text
// encoding (right quote, noon's end form) take the first codes from 193 on that no character
// uses; the guillemets, which it lacks, are written as doubled < and >.
// The unjoined and end text codes of the letters that join on both sides, but for those named.
Bytes BigLetters(std::initializer_list<const char*> except)
{
    Bytes big;
    for (const Row& r : g_pChart->Rows()) {
        if (r.kind != 'L' || r.join != 'D' || !r.HasE0() ||
            std::find_if(except.begin(), except.end(), [&](const char* n) { return r.name == n; }) != except.end())
            continue;
        for (Form f : { chart::Iso, chart::Fin })
            if (std::find(big.begin(), big.end(), r.e0[f]) == big.end())
                big.push_back(r.e0[f]);
    }
    std::sort(big.begin(), big.end());
    return big;
}

void Code61Layout()
{
    Bytes map = Identity(), spare = SpareTextCodes();
    map[191] = spare[0];
    map[180] = spare[1];
    map[size_t(R("left_guillemet").e0[0])] = '<';
    map[size_t(R("right_guillemet").e0[0])] = '>';
    // The tail follows the unjoined and end forms of the letters that join on both sides, but for
    // lam, whose end form the rule of 204 reads.
    List("Code61", "lpstrBigHarf", BigLetters({ "lam" }));
    List("Code61", "lpstrGeumeh", { R("left_guillemet").e0[0], R("right_guillemet").e0[0] });
    List("Code61", "lpstrAlamat", { R("zwnj").e0[0], R("zwj").e0[0], R("lrm").e0[0], R("rlm").e0[0] });
    // A shadda with a vowel is the shadda, then the vowel.
    std::vector<std::pair<int, int>> shadda;
    for (const char* v : { "fatha", "damma", "kasra", "fathatan" })
        shadda.push_back({ R(std::string("shadda_") + v).e0[0], map[size_t(R(v).e0[0])] });
    for (auto& p : shadda)
        map[size_t(p.first)] = R("shadda").e0[0];
    Pair("Code61", "lpstrTashdid", "lpstrErab", shadda);
    Map("Code61", "lpstrChSet", map);
}

// Codes 11, 37 and 73 write text for older word processors whose layouts are the text encoding's
// codes (so ASCII is Latin text), with the bytes their rules add: 191, the tail that ends a
// letter and stands for the non-joining marks (ZWNJ, RLM); 198 (code 11: the alef of lam-alef and the hamza of the joined yeh,
// code 37: the ring that closes an unjoined heh) and 199 (code 73: the second half of «). What
// stands at those bytes in the text encoding (the right quote at 191), and what a layout has that
// the text encoding lacks (the hamza below; code 73's Persian end forms, drawn with their tails),
// takes the first free text codes from 193 on. A letter with a hamza is the letter and the mark.
void LatinRunLayout(const std::string& ns, const std::vector<std::string>& rows)
{
    Bytes map = Identity(), spare;
    for (int c : SpareTextCodes())
        if (c != 198 && c != 199)
            spare.push_back(c);
    size_t next = 0;
    map[191] = spare[next++];
    List(ns, "lpstrDom", { R("zwnj").e0[0], R("rlm").e0[0] });
    const bool b73 = ns == "Code73";
    // The tail follows the end forms of the two-form letters but lam; code 11's layout gives yeh
    // one too, code 73's draws the Persian letters with theirs (and tail-less forms it lacks).
    Bytes big;
    for (const Row& r : g_pChart->Rows()) {
        if (r.kind != 'L' || r.join != 'D' || !r.HasE0() || r.name == "lam" || r.e0[chart::Iso] != r.e0[chart::Fin] ||
            r.e0[chart::Med] == r.e0[chart::Iso])
            continue;
        if (b73 && (r.name == "peh" || r.name == "tcheh" || r.name == "keheh" || r.name == "gaf"))
            map[size_t(r.e0[chart::Fin])] = spare[next++];
        else
            big.push_back(r.e0[chart::Fin]);
    }
    if (ns == "Code11")
        for (Form f : { chart::Iso, chart::Fin })
            big.push_back(R("yeh").e0[f]);
    List(ns, "lpstrBigChar", big);
    const int below = spare[next++];
    List(ns, "lpstrHamzeh", { R("hamza_above").e0[0], below });
    // rows: the letters with hamza above, then those with hamza below, as the positions take them.
    Bytes alef;
    for (const std::string& name : rows) {
        const Row& r = R(name);
        std::string base = name.rfind("alef", 0) == 0 ? "alef" : name.substr(0, name.find('_'));
        for (size_t k = 0; k < r.e0.size(); ++k) {
            int c = r.e0[k];
            if (c < 0 || std::find(alef.begin(), alef.end(), c) != alef.end())
                continue;
            if (b73 && k != size_t(chart::Iso))
                continue;
            alef.push_back(c);
            map[size_t(c)] = R(base).e0[R(base).e0[k] < 0 ? 0 : k];
        }
    }
    List(ns, "lpstrAlef", alef);
    if (ns == "Code11") {
        // 198 is the layout's second part of a letter: lam-alef is lam, 198 (its alef) and the
        // tail; the joined yeh with hamza is the connecting yeh and 198 (its hamza). The free
        // one keeps its own glyph, which ends in the tail as the other end forms do.
        map[size_t(R("lam_alef").e0[0])] = R("lam").e0[chart::Med];
        Pair(ns, "lpstrLa", "lpstrErab", { { R("lam_alef").e0[0], 191 } });
        const int yehHamza = R("yeh_hamza").e0[chart::Med];
        map[size_t(yehHamza)] = R("yeh").e0[chart::Med];
        List(ns, "lpstrWithHamzeh", { yehHamza });
    }
    Map(ns, "lpstrChSet", map);
}

// Code 64 writes glyph text for another word processor. With no \i argument in force the glyph
// codes stand as they are, the zero-width glyphs dropped; with one in force the text goes to a
// Windows font as code 78 writes it (its map, then the second byte of a two-part glyph). A
// lam-alef before sukun or kasratan is one of that layout's two bytes 30/31 (the rule's).
void Code64Layout()
{
    Bytes map78 = Data("Code78", "lpstrChSet");
    map78.resize(256);
    const Bytes& two = Data("Code78", "lpstrTwoChar");
    const Bytes& second = Data("Code78", "lpstrNextTwoChar");
    Bytes grid(512, 0);
    for (int c = 0; c < 256; ++c)
        grid[size_t(c)] = map78[size_t(c)];
    for (size_t i = 0; i < two.size(); ++i)
        grid[256 + size_t(two[i])] = second[i];
    Grid("Code64", "aachEqual", grid);
    Map("Code64", "lpstrNotChsbanV1", map78);
    List("Code64", "lpstrSpecial", { R("lam_alef").E1Form(chart::Iso), R("lam_alef").E1Form(chart::Fin) });
    List("Code64", "lpstrZaed", { R("zwnj").e1, R("zwj").e1, R("lrm").e1, R("rlm").e1 });
}

// ---- the Zarnegar layouts (code 55 writes them, code 90 reads them back) ---------------------

// Bytes of the Zarnegar document's text that the rules of its writer and reader fix: 166 and
// 168 (read inside held runs), 191 and 192 (lam of lam-alef, unjoined and joined), 200-205 and
// 228 (dropped when read; 228 stands between lam, a mark and the alef), 208 the madda, 209-226
// the marks (216 the shadda, which also leads a mark pair; 215 after it the hamza above), 229
// (read as the digit zero) and 255 (the second byte of every control sequence).
bool ZarFixed(int c)
{
    return c == 166 || c == 168 || c == 191 || c == 192 || (c >= 200 && c <= 205) || (c >= 208 && c <= 226) ||
           c == 228 || c == 229 || c == 255;
}

// The right-to-left font of a Zarnegar document ("the document layout"). Bytes below 128 are
// ASCII, as in the text encoding: Latin text goes to the left-to-right font, so the codes of the
// ASCII letters are free in this font and hold the glyphs the text encoding has no code for.
// Every other text code keeps its code, except the nine that fall on a fixed byte, which take
// the free codes from 193 on. A letter that the text encoding writes with one code whatever the
// letter before (tah, zah, the right-joining letters, lam-alef) has its joined glyphs from 65 on.
struct ZarLayout {
    Bytes map;                                   // text code -> document byte
    std::vector<std::pair<int, int>> taza;       // tah, zah: text code, first of three glyphs
    std::vector<std::pair<int, int>> joined;     // right-joining letters: text code, joined glyph
    std::map<int, int> marks;                    // text mark -> document mark
    int allah = 0, hamza = 0;                    // the "Allah" glyph, the hamza over a carrier
};

ZarLayout ZarnegarDocumentLayout()
{
    ZarLayout z;
    z.map = Identity();
    Bytes spare;
    for (int c = 193; c < 256; ++c)
        if (g_pChart->RowOfE0(c) < 0 && !ZarFixed(c))
            spare.push_back(c);
    size_t next = 0;
    for (int c = 128; c < 256; ++c)
        if (g_pChart->RowOfE0(c) < 0)
            z.map[size_t(c)] = 0;    // no text: nothing that could read as a control byte
        else if (ZarFixed(c)) {
            if (next == spare.size())
                throw std::runtime_error("Zarnegar layout: no free code for " + std::to_string(c));
            z.map[size_t(c)] = spare[next++];
        }
    // Marks: the shadda leads the pairs of shadda and fatha, of the superscript alef (216 and
    // its mark) and of the hamza above (216 215); the madda is 208; the others take 210 on.
    // 209 is the hamza that the yeh carries.
    z.hamza = 209;
    int mark = 210;
    for (const Row& r : g_pChart->Rows()) {
        if (r.kind != 'M' || !r.HasE0())
            continue;
        int c = r.e0[0], to;
        if (r.name == "shadda")
            to = 216;
        else if (r.name == "madda")
            to = 208;
        else if (r.name == "hamza_above")
            to = 215;
        else if (r.name == "shadda_fatha")
            to = -1;    // the fatha's code, after 216
        else {
            while (mark == 215 || mark == 216)
                ++mark;
            to = mark++;
        }
        z.marks[c] = to;
    }
    z.marks[R("shadda_fatha").e0[0]] = z.marks[R("fatha").e0[0]];
    if (mark > 227)
        throw std::runtime_error("Zarnegar layout: marks beyond 226");
    for (auto& m : z.marks)
        z.map[size_t(m.first)] = m.second;
    // Control bytes would read as sequences, layout bytes or note numbers: only the marks stay.
    for (int c = 0; c < 32; ++c)
        if (!z.marks.count(c))
            z.map[size_t(c)] = 0;
    for (int c : { 9, 10, 13 })
        z.map[size_t(c)] = ' ';
    int extra = 'A';
    for (const char* name : { "tah", "zah" }) {
        z.taza.push_back({ R(name).e0[0], extra });
        extra += 3;
    }
    std::set<int> right;
    for (const Row& r : g_pChart->Rows())
        if (r.HasE0() && IsLetter(r) && r.join == 'R' && !KnowsPrev(r))
            right.insert(r.e0[0]);
    for (int c : right)
        z.joined.push_back({ c, extra++ });
    // The writer drops the lam before the "Allah" glyph when its output begins with '&': that
    // is the glyph's code, and the text's own '&' takes a code of its own.
    z.allah = '&';
    z.map['&'] = extra++;
    if (extra > 'Z' + 1)
        throw std::runtime_error("Zarnegar layout: extra glyphs beyond Z");
    // The yeh with hamza is the yeh and the carried hamza.
    const Row& yh = R("yeh_hamza");
    z.map[size_t(yh.e0[chart::Iso])] = z.map[size_t(R("yeh").e0[chart::Iso])];
    z.map[size_t(yh.e0[chart::Ini])] = z.map[size_t(R("yeh").e0[chart::Ini])];
    return z;
}


// The fixed header of a Zarnegar document that code 55 writes: the signature, the version
// "7500", settings up to 936 (a ramp of non-zero bytes), zeros to 1023, 30 font records of 32
// bytes from 1024 (name, kind 1 = right to left, style, size in twentieths at bytes 23-24),
// then from 1984 nine pieces of format data (a ramp) each followed by 236 zero bytes, the last
// ending at 5908, and 54 bytes that the reader steps over (non-zero first). Font 18 is the
// right-to-left font of the text, font 23 the left-to-right one, font 30 the symbol font "SMB".
void ZarnegarTemplate()
{
    Bytes t(5962, 0);
    const char* sig = "ZARNEGAR7500";
    for (int i = 0; sig[i]; ++i)
        t[size_t(i)] = sig[i];
    for (int i = 15; i <= 936; ++i)
        t[size_t(i)] = 1 + (i - 15) % 200;
    for (int f = 1; f <= 30; ++f) {
        size_t at = 1024 + size_t(f - 1) * 32;
        char name[4];
        snprintf(name, sizeof name, "%c%02d", f == 23 ? 'L' : 'R', f);
        if (f == 30)
            snprintf(name, sizeof name, "SMB");
        for (int i = 0; i < 3; ++i)
            t[at + size_t(i)] = name[i];
        t[at + 3] = f == 23 ? 0 : 1;
        t[at + 4] = 'N';
        t[at + 23] = 240;    // 12 points
        t[at + 24] = 0;
    }
    const int piece = (5908 - 1984) / 9, zeros = 236;
    for (int k = 0; k < 9; ++k)
        for (int i = 0; i < piece - zeros; ++i)
            t[size_t(1984 + k * piece + i)] = 1 + i % 200;
    for (int i = 5908; i < 5962; ++i)
        t[size_t(i)] = 1 + (i - 5908) % 200;
    Raw("Doc55", "abyTemplate", t);
}

// Code 55 writes the document layout (ConvertChar55Zar) and, without the document, a plain layout
// (ConvertChar55) that code 90 reads without the signature: the text encoding's codes with ASCII
// kept but < and > exchanged; the two-form letters as their connecting code, the end form
// followed by the tail 191 (lpstrBigHarf); the alefs as 144, the hamza written after them (198
// above, 195 below), alef madda as 129; lam-alef as 180; the letters with hamza as their carrier,
// the hamza and the tail; the guillemets as (( and )); the marks from 200 on with the shadda 190
// before shadda-fatha and shadda-damma. The quotes at 190 and 191 move to 193 and 194.
void ZarnegarLayouts()
{
    // The document layout.
    {
        const char* ns = "Code55Zar";
        ZarLayout z = ZarnegarDocumentLayout();
        Map(ns, "lpstrChSet", z.map);
        Bytes per, next, erab;
        for (const Row& r : g_pChart->Rows()) {
            if (!r.HasE0())
                continue;
            if (r.kind == 'M')
                erab.push_back(r.e0[0]);
            if (!IsLetter(r) || r.join == 'U')
                continue;
            for (Form f : { chart::Med, chart::Ini })
                if (r.join == 'D' && std::find(per.begin(), per.end(), r.e0[f]) == per.end())
                    per.push_back(r.e0[f]);
            for (Form f : { chart::Fin, chart::Med })
                if (std::find(next.begin(), next.end(), r.e0[f]) == next.end())
                    next.push_back(r.e0[f]);
        }
        for (const char* name : { "kashida", "zwj" }) {
            per.push_back(R(name).e0[0]);
            next.push_back(R(name).e0[0]);
        }
        List(ns, "lpstrPerChasban", per);
        List(ns, "lpstrNextChasban", next);
        List(ns, "lpstrErab", erab);
        Bytes taza, tazaCh;
        for (auto& t : z.taza) {
            taza.push_back(t.first);
            for (int i = 0; i < 3; ++i)
                tazaCh.push_back(t.second + i);    // final, medial, initial
        }
        List(ns, "lpstrTaZa", taza);
        List(ns, "lpstrChasbanTaZa", tazaCh);
        Pair(ns, "lpstrDoubleState", "lpstrDoubleState_Ch", z.joined);
        // Lam-alef written as one code: its two glyphs, chosen by the letter before when a byte
        // that no text code uses follows it (the rule's fixed letter; the library's text never
        // has it, so lam-alef goes on to its two-form entry).
        const int la = R("lam_alef").e0[0];
        int laJoined = 0;
        for (auto& j : z.joined)
            if (j.first == la)
                laJoined = j.second;
        List(ns, "lpstrLa", { la });
        List(ns, "lpstrLan", { z.map[size_t(la)], laJoined });
        const Row& yh = R("yeh_hamza");
        List(ns, "lpstrWithHamzeh", { yh.e0[chart::Iso], yh.e0[chart::Ini] });
        List(ns, "lpstrHamzeh", { z.hamza, z.hamza });
        Bytes aa, ch;
        for (const char* name : { "alef", "alef_madda", "alef_hamza_above", "alef_hamza_below" }) {
            aa.push_back(R(name).e0[chart::Fin]);
            ch.push_back(z.map[size_t(R(name).e0[chart::Fin])]);
        }
        List(ns, "lpstrAa_E", aa);
        List(ns, "lpstrChar", ch);
        Const(ns, "chLam", R("lam").e0[chart::Ini]);
        Const(ns, "chHeh", R("heh").e0[chart::Fin]);
        Const(ns, "chAllah", z.allah);
        Const(ns, "chLaNext", g_pChart->RowOfE0(188) < 0 ? 188 : SpareTextCodes().at(0));
    }
    // The plain layout.
    {
        const char* ns = "Code55";
        Bytes map = Identity();
        std::swap(map['<'], map['>']);
        const int quoteSpare[] = { 193, 194 };
        map[size_t(R("left_quote").e0[0])] = quoteSpare[0];
        map[size_t(R("right_quote").e0[0])] = quoteSpare[1];
        Bytes big;
        const Row& yh = R("yeh_hamza");
        for (const Row& r : g_pChart->Rows())
            if (TwoForm(r)) {
                map[size_t(r.e0[chart::Iso])] = r.e0[chart::Ini];
                if (r.name != "yeh_hamza")
                    big.push_back(r.e0[chart::Iso]);
            }
        List(ns, "lpstrBigHarf", big);
        for (const char* name : { "alef", "alef_hamza_above", "alef_hamza_below" })
            for (int c : R(name).e0)
                map[size_t(c)] = 144;
        for (int c : R("alef_madda").e0)
            map[size_t(c)] = 129;
        List(ns, "lpstrAlef", { R("alef_hamza_above").e0[chart::Iso], R("alef_hamza_above").e0[chart::Fin],
                                R("alef_hamza_below").e0[chart::Iso], R("alef_hamza_below").e0[chart::Fin] });
        List(ns, "lpstrHamzeh", { 198, 195 });
        // The free yeh with hamza stands on the free yeh, the joined one on the connecting yeh,
        // so that a reader can tell them apart (both are written with the tail).
        map[size_t(yh.e0[chart::Iso])] = R("yeh").e0[chart::Iso];
        map[size_t(yh.e0[chart::Ini])] = R("yeh").e0[chart::Ini];
        map[size_t(R("waw_hamza").e0[0])] = R("waw").e0[0];
        List(ns, "lpstrWithHamzeh", { yh.e0[chart::Iso], yh.e0[chart::Ini], R("waw_hamza").e0[0] });
        map[size_t(R("left_guillemet").e0[0])] = '(';
        map[size_t(R("right_guillemet").e0[0])] = ')';
        List(ns, "lpstrGeumeh", { R("left_guillemet").e0[0], R("right_guillemet").e0[0] });
        int mark = 200;
        for (const Row& r : g_pChart->Rows()) {
            if (r.kind != 'M' || !r.HasE0())
                continue;
            int c = r.e0[0];
            if (r.name == "shadda")
                map[size_t(c)] = 190;
            else if (r.name == "hamza_above")
                map[size_t(c)] = 198;
            else if (r.name == "shadda_fatha" || r.name == "shadda_damma")
                continue;
            else
                map[size_t(c)] = mark++;
        }
        map[size_t(R("shadda_fatha").e0[0])] = map[size_t(R("fatha").e0[0])];
        map[size_t(R("shadda_damma").e0[0])] = map[size_t(R("damma").e0[0])];
        if (mark > 213)
            throw std::runtime_error("plain Zarnegar layout: marks reach 213");
        Map(ns, "lpstrChSet", map);
        Const(ns, "chLam", R("lam").e0[chart::Ini]);
        Const(ns, "chAlef", R("alef").e0[chart::Fin]);
        Const(ns, "chHamzaBelow", 195);
        // Lam before an alef with hamza: lam's end code, which the layout never writes (the end
        // form is the connecting code and the tail), so that the reader keeps the hamza apart
        // from plain lam-alef.
        Const(ns, "chLamHamza", R("lam").e0[chart::Iso]);
    }
    // A line of the document may end after at least 150 bytes at a blank, a sign or a closing bracket.
    Bytes ends = { ' ', 9, '.', ',', ';', ':', '!', '?', ')', '-' };
    for (const char* name : { "arabic_comma", "arabic_semicolon", "arabic_question", "left_guillemet", "right_guillemet" })
        ends.push_back(R(name).e0[0]);
    List("Doc55", "lpstrEndChar", ends);
    ZarnegarTemplate();
}

// ---- the Apple layout that code 3 reads ----------------------------------------------------

// The character of a byte of the Apple layout, 0 for none: the Arabic block of ISO 8859-6
// (hamza to ghain at 193-218, kashida to sukun at 224-242) with the Persian letters at the
// bytes that code 3's rules make join in Persian mode (peh 243, tcheh 245, gaf 248, jeh 254),
// the hamza above and below at 192 and 219 (192 combines with heh in the rules), and the
// guillemets at 174/175, the lam-alefs with madda, hamza above and below at 250, 251, 253. The madda (222) and the signs code 3
// drops or spells out (9, 129, 131, 147, 223, 224, 236, 246, 252, the symbols) are the rules'.
uint32_t AppleUcs(int b)
{
    if (b >= 0xC1 && b <= 0xDA)
        return 0x0621 + uint32_t(b - 0xC1);
    if (b >= 0xE0 && b <= 0xF2)
        return 0x0640 + uint32_t(b - 0xE0);
    switch (b) {
    case 0xAC: return 0x060C;
    case 0xBB: return 0x061B;
    case 0xBF: return 0x061F;
    case 0xAE: return 0x00AB;
    case 0xAF: return 0x00BB;
    case 192: return 0x0654;
    case 219: return 0x0655;
    case 243: return 0x067E;
    case 245: return 0x0686;
    case 248: return 0x06AF;
    case 254: return 0x0698;
    }
    return 0;
}
const int kApplePersian[] = { 254, 243, 245, 248 };   // jeh first: its forms follow the letter before
const Bytes kAppleLamAlefs = { 250, 251, 253 };       // with madda, hamza above, hamza below

int RowOfUcs(uint32_t u)
{
    if (u == 0x064A)   // the Arabic yeh reads as the Persian one
        u = 0x06CC;
    const std::vector<Row>& rows = g_pChart->Rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].ucs.size() == 1 && rows[i].ucs[0] == u)
            return int(i);
    return -1;
}

// Code 3 loads the Apple layout into the library's text encoding by code 1's rule. The Persian
// letters join only in Persian mode (nArg 0), by the rule's own test, so the joining and form
// lists hold the Arabic letters; mode 0 writes the Persian letters by lpstrZelkGachPaj.
void AppleLoad()
{
    const char* ns = "Code03";
    auto rowAll = [](int b) {
        int row = b >= 128 && AppleUcs(b) ? RowOfUcs(AppleUcs(b)) : -1;
        return row >= 0 && g_pChart->Rows()[size_t(row)].HasE0() ? row : -1;
    };
    auto rowArabic = [&](int b) {
        for (int p : kApplePersian)
            if (b == p)
                return -1;
        return b == 192 || b == 219 ? -1 : rowAll(b);   // the hamzas are the rule's
    };
    Bytes full = TextLoadMap(rowAll);
    Bytes map(full.begin() + 130, full.end());
    const std::pair<int, const char*> la[] = { { 250, "alef_madda" }, { 251, "alef_hamza_above" }, { 253, "alef_hamza_below" } };
    for (auto& [b, alef] : la)   // written as lam (the rule's 228), then this entry
        map[size_t(b - 130)] = R(alef).e0[chart::Fin];
    Map(ns, "lpstrChSet", map);
    List(ns, "lpstrLA", kAppleLamAlefs);
    TextLoadLists l = TextLoad(rowArabic, false);
    List(ns, "lpstrNextChasban", l.next);
    List(ns, "lpstrPerChasban", l.prev);
    List(ns, "lpstrErab", l.erab);
    List(ns, "lpstrFourState", l.four);
    List(ns, "lpstrFourState_Ch", l.fourCh);
    List(ns, "lpstrDoubleState", l.two);
    List(ns, "lpstrDobelState_Ch", l.twoCh);
    Bytes a, ach;
    for (const char* name : { "alef", "alef_madda", "alef_hamza_above", "alef_hamza_below" }) {
        for (int b = 193; b < 219; ++b)
            if (rowAll(b) >= 0 && g_pChart->Rows()[size_t(rowAll(b))].name == name)
                a.push_back(b);
        ach.push_back(R(name).e0[chart::Fin]);
    }
    List(ns, "lpstrA", a);
    List(ns, "lpstrA_Ch", ach);
    // After alef: hamza above (twice: the mark and the letter hamza), then hamza below.
    List(ns, "lpstrHamzeh", { 192, 0xC1, 219 });
    // Byte 252 spells lillah: lam, lam, heh joined to them.
    List(ns, "lpstrLelah", { R("lam").e0[chart::Ini], R("lam").e0[chart::Ini], R("heh").e0[chart::Fin] });
    Bytes gach, zelk;
    for (int b : kApplePersian) {
        const Row& r = g_pChart->Rows()[size_t(rowAll(b))];
        gach.push_back(b);
        zelk.push_back(r.e0[chart::Iso]);
        zelk.push_back(r.e0[r.join == 'R' ? chart::Fin : chart::Ini]);
    }
    List(ns, "lpstrGachPaj", gach);
    List(ns, "lpstrZelkGachPaj", zelk);
    // Symbols of the Apple layout that the library's text has no code for, written as their
    // names.
    const std::pair<int, const char*> symbols[] = {
        { 0xA1, "(copyright)" }, { 0xA2, "(registered)" }, { 0xA3, "(trade mark)" }, { 0xA5, "(bullet)" },
        { 0xA6, "(degree)" }, { 0xA7, "(section)" }, { 0xA8, "(dagger)" }, { 0xA9, "(per mille)" },
        { 0xAA, "(pound sterling)" } };
    Bytes sym, grid(10 * 35, 0);
    for (size_t i = 0; i < 9; ++i) {
        sym.push_back(symbols[i].first);
        for (size_t k = 0; symbols[i].second[k]; ++k)
            grid[i * 35 + k] = symbols[i].second[k];
    }
    List(ns, "lpstrAppleSymbol", sym);
    Grid(ns, "aachSymbol", grid);
}

// Code 4 writes Apple text (the layout code 3 reads; its rules name lam 228, alef 199, the madda
// 222, lillah 252) for a word processor whose layout is the Apple layout with the bytes its
// rules write: lam-alef 242, lam-alef with madda 180, alef madda 141, yeh's end form 176, and 190,
// 178, 203, 213 of the rules; sukun, theh and sad, which stand at 242, 203 and 213 there, move to
// the first free bytes from 128. It has no letters with hamza (written as the letter, then the
// hamza mark) and no guillemets (doubled < and >).
void Code04Layout()
{
    const char* ns = "Code04";
    Bytes map = Identity();
    const std::set<int> ruleBytes = { 129, 131, 141, 147, 151, 153, 157, 176, 178, 180, 190 };
    Bytes spare;
    for (int b = 128; b < 256 && spare.size() < 3; ++b)
        if (!AppleUcs(b) && !ruleBytes.count(b))
            spare.push_back(b);
    map[242] = spare[0];
    map[203] = spare[1];
    map[213] = spare[2];
    const int hamzaAbove = 192, hamzaBelow = 219, madda = 222;
    // Letters with hamza: the letter, then the mark; after lam (as lam-alef, 242) the mark alone.
    Pair(ns, "lpstrAlef", "lpstrHamzeh", { { 0xC3, hamzaAbove }, { 0xC5, hamzaBelow }, { 0xC4, hamzaAbove } });
    map[0xC3] = map[0xC5] = 199;
    map[0xC4] = 232;
    List(ns, "lpstrAa", { 0xC3, 0xC5 });
    List(ns, "lpstrA", { 199, 0xC3, 0xC5 });
    List(ns, "lpstrLA", kAppleLamAlefs);
    map[size_t(kAppleLamAlefs[0])] = madda;
    map[size_t(kAppleLamAlefs[1])] = hamzaAbove;
    map[size_t(kAppleLamAlefs[2])] = hamzaBelow;
    map[0xAE] = '<';
    map[0xAF] = '>';
    List(ns, "lpstrGeumeh", { 0xAE, 0xAF });
    Map(ns, "lpstrChSet", map);
    for (const char* name : { "lpstrAppleSymbol", "lpstrGachPaj", "lpstrNextChasban", "lpstrErab" })
        Copy(ns, name, "Code03");
    Grid(ns, "aachSymbol", Data("Code03", "aachSymbol"));
    // While nArg is 0 the Persian letters are written as the Arabic letters they are drawn from.
    List(ns, "lpstrZarGachPaj", { 0xD2, 0xC8, 0xCC, 0xE3 });   // zain, beh, jeem, kaf
    // Byte 252 (lillah): lam twice, the shadda, heh.
    List(ns, "lpstrAllah", { 228, 241, 231 });
}

// Code 39 writes the library's text in the Apple layout (its rules write lam 228 with alef 199
// or alef with hamza above 195, and the madda 222 after alef madda): each character at its Apple
// byte, keheh as kaf, alef madda free as alef (the rule adds the madda); characters the layout
// lacks write nothing. In mode 0 the Persian letters and the two letters the rule marks with 236
// (heh's end form, alef madda joined) go through lpstrZelkGachPaj.
void AppleSave()
{
    auto appleOf = [](const Row& r) {
        uint32_t u = r.ucs.size() == 1 ? r.ucs[0] : 0;
        if (u == 0x06CC)
            u = 0x064A;
        if (u == 0x06A9)
            u = 0x0643;
        for (int b = 128; b < 256; ++b)
            if (u && AppleUcs(b) == u)
                return b;
        return 0;
    };
    Bytes map(256, 0);
    for (int c = 1; c < 128; ++c)
        map[size_t(c)] = c;
    for (const Row& r : g_pChart->Rows())
        if (r.HasE0())
            for (int c : r.e0)
                if (c >= 128)
                    map[size_t(c)] = appleOf(r);
    map[size_t(R("alef_madda").e0[chart::Iso])] = appleOf(R("alef"));
    Map("Code39", "lpstrChSet", map);
    std::vector<std::pair<int, int>> persian;
    for (const char* name : { "peh", "tcheh", "gaf", "keheh" })
        for (Form f : { chart::Fin, chart::Ini })
            persian.push_back({ R(name).e0[f], appleOf(R(name)) });
    persian.push_back({ R("jeh").e0[0], appleOf(R("jeh")) });
    persian.push_back({ R("heh").e0[chart::Fin], appleOf(R("heh")) });
    persian.push_back({ R("alef_madda").e0[chart::Fin], appleOf(R("alef_madda")) });
    Pair("Code39", "lpstrZelkGachPaj", "lpstrGachPaj", persian);
    List("Code39", "lpstrAa", { R("alef_madda").e0[chart::Fin], R("alef_hamza_above").e0[chart::Fin],
                                R("alef_hamza_below").e0[chart::Fin] });
    List("Code39", "lpstrLA", kAppleLamAlefs);
}

// ---- the second code page and the converters that read or write it ---------------------------

// The second code page ("the 228 layout") of the editor's format 4099 and of codes 36, 53 and
// 81-86: code page 1256 with lam and noon, and teh marbuta and theh, exchanged. So lam stands at
// 228 and teh marbuta at 203, where the rules of those codes expect them, alef at 199, the shadda
// at 248 and the non-joining mark at 254, as in code page 1256.
int To228(int b)
{
    switch (b) {
    case 225: return 228;
    case 228: return 225;
    case 201: return 203;
    case 203: return 201;
    }
    return b;
}

// The chart row of a byte of the second code page, -1 for none: it has no Arabic kaf and no ZWJ.
int RowAt228(int b)
{
    int row = g_pChart->RowOfCp1256(To228(b));
    if (row >= 0) {
        const std::string& name = g_pChart->Rows()[size_t(row)].name;
        if (name == "kaf" || name == "zwj")
            return -1;
    }
    return row;
}

const char* const kBrackets = "()<>[]{}";

// Bracket tables: the bytes, the output that keeps each bracket and the one that swaps each pair.
void Brackets(const std::string& ns, const Bytes& par, const std::function<int(int)>& out, bool bEngSwaps)
{
    Bytes keep, swap;
    for (size_t i = 0; i < par.size(); ++i) {
        keep.push_back(out(par[i]));
        swap.push_back(out(par[i ^ 1]));
    }
    List(ns, "lpstrParantez", par);
    List(ns, "lpstrEngParantez", bEngSwaps ? swap : keep);
    List(ns, "lpstrFarsParantez", bEngSwaps ? keep : swap);
}

// The brackets of the shaping loads: a further pair (the guillemets of the input code page),
// then the ASCII pairs.
Bytes LoadBrackets()
{
    Bytes par = { R("left_guillemet").cp1256, R("right_guillemet").cp1256 };
    par.insert(par.end(), kBrackets, kBrackets + 8);
    return par;
}

// Codes 0 and 81 write older, smaller font layouts of their own. Each glyph their rules do not fix
// takes the next free code from 128 on, in the order its builder asks for it; ASCII stays; bytes
// of the input that the layout lacks write their ASCII look-alike or a blank.
struct OldLayout {
    std::string ns;
    std::function<int(int)> rowAt;   // input byte -> chart row
    std::function<int(int)> toInput; // code page 1256 byte -> input byte
    std::set<int> fixed;
    Bytes map = Bytes(256, -1);
    int nFree = 128;

    int Take()
    {
        while (fixed.count(nFree))
            ++nFree;
        if (nFree > 255)
            throw std::runtime_error(ns + ": the layout has no free code left");
        return nFree++;
    }
    int In(const char* name) const { return toInput(R(name).cp1256); }
    // The glyph a letter's byte maps to, taken when it has none yet.
    int Glyph(const char* name)
    {
        int& g = map[size_t(In(name))];
        if (g < 0)
            g = Take();
        return g;
    }
    // The letters drawn at their end as their joining glyph and a tail; one tail per shape.
    void Tailed(Bytes* pLetters, Bytes* pTails)
    {
        static const std::vector<std::vector<const char*>> groups = {
            { "beh", "peh", "teh", "theh" }, { "seen", "sheen" }, { "sad", "dad" }, { "feh", "qaf" }, { "noon" } };
        for (const auto& group : groups) {
            int tail = Take();
            for (const char* name : group) {
                pLetters->push_back(In(name));
                Glyph(name);
                pTails->push_back(tail);
            }
        }
    }
    // The alefs: free glyph, joined glyph, lam-alef.
    void Alefs()
    {
        Bytes aa, joined, la;
        for (const char* name : { "alef", "alef_madda", "alef_hamza_above", "alef_hamza_below" }) {
            aa.push_back(Glyph(name));
            joined.push_back(Take());
            la.push_back(Take());
        }
        List(ns, "lpstrAa", aa);
        List(ns, "lpstrChasban_A", joined);
        List(ns, "lpstrLa", la);
    }
    void Finish(std::initializer_list<const char*> single)
    {
        for (const char* name : single)
            Glyph(name);
        for (int b = 128; b < 256; ++b)
            if (map[size_t(b)] < 0) {
                int row = rowAt(b);
                int a = row < 0 ? 0 : AsciiLookAlike(g_pChart->Rows()[size_t(row)]);
                map[size_t(b)] = a >= ' ' ? a : ' ';
            }
        Map(ns, "lpstrChSet", map);
    }
};

// Code 0 reads code page 1256. Its rules fix 181 (teh marbuta joined to the letter before) and the
// pair 249 146, here lam's and meem's joining glyphs. Ain, ghain and heh have four glyphs; the yeh
// letters a joining glyph and a free and an end glyph before a sign; the two-form letters a
// joining glyph (the map's) and an end glyph.
void Code00Layout()
{
    OldLayout o{ "Code00", [](int b) { return g_pChart->RowOfCp1256(b); }, [](int b) { return b; },
                 { 146, 181, 249 } };
    const char* ns = "Code00";
    TextLoadLists l = TextLoad(o.rowAt, false);
    for (int b = 0; b < 128; ++b)
        o.map[size_t(b)] = b;
    for (int b : l.erab)
        o.map[size_t(b)] = 0;
    o.map[size_t(o.In("lam"))] = 249;
    o.map[size_t(o.In("meem"))] = 146;

    Bytes four, n, both, p;
    for (const char* name : { "ain", "ghain", "heh" }) {
        four.push_back(o.In(name));
        o.Glyph(name);
        n.push_back(o.Take());
        both.push_back(o.Take());
        p.push_back(o.Take());
    }
    Bytes state = n;
    state.insert(state.end(), both.begin(), both.end());
    state.insert(state.end(), p.begin(), p.end());

    Bytes ye, yeFree, yeEnd;
    for (const char* name : { "yeh", "alef_maksura", "yeh_hamza" }) {
        ye.push_back(o.In(name));
        o.Glyph(name);
        yeFree.push_back(o.Take());
        yeEnd.push_back(o.Take());
    }
    yeFree.insert(yeFree.end(), yeEnd.begin(), yeEnd.end());

    Bytes domDar, newDomDar, dom;
    o.Tailed(&domDar, &dom);
    for (int b : domDar)
        newDomDar.push_back(o.map[size_t(b)]);

    Bytes two, twoEnd;
    for (const char* name : { "jeem", "tcheh", "hah", "khah", "tah", "zah", "kaf", "keheh", "gaf", "lam", "meem" }) {
        two.push_back(o.In(name));
        o.Glyph(name);
        twoEnd.push_back(o.Take());
    }
    o.Alefs();
    o.Finish({ "dal", "thal", "reh", "zain", "jeh", "waw", "waw_hamza", "teh_marbuta", "hamza", "kashida",
               "left_guillemet", "right_guillemet", "arabic_comma", "arabic_semicolon", "arabic_question" });

    List(ns, "lpstrNextChasban", l.next);
    List(ns, "lpstrPerChasban", l.prev);
    List(ns, "lpstrErab", l.erab);
    Bytes signs = { 9, 10, 13, ' ', '!', '(', ')', ',', '-', '.', ':', ';', '?' };
    for (const char* name : { "left_guillemet", "right_guillemet", "arabic_comma", "arabic_semicolon", "arabic_question" })
        signs.push_back(o.map[size_t(o.In(name))]);
    List(ns, "lpstrAlamat", signs);
    List(ns, "lpstrDomDar", domDar);
    List(ns, "lpstrNewDomDar", newDomDar);
    List(ns, "lpstrDom", dom);
    List(ns, "lpstrFourState", four);
    List(ns, "lpstrStateChsban", state);
    List(ns, "lpstrYe", ye);
    List(ns, "lpstrYe_B", yeFree);
    List(ns, "lpstrDoubleState", two);
    List(ns, "lpstrTabdilChasban", twoEnd);
    Brackets(ns, LoadBrackets(), [&](int b) { return o.map[size_t(b)]; }, true);
}

// The letters of the layouts of codes 81 and 85, which read the second code page (lam 228, teh
// marbuta 203; its kaf byte reads as keheh): ain, ghain, heh, yeh and yeh with hamza have four
// glyphs (N only, both, P only); the tailed letters as code 0's; the two-form letters an end glyph
// (the map's) and a joining glyph. `before` are the glyphs the code takes first.
void SecondCodePageLetters(OldLayout& o, const std::function<void()>& before)
{
    const std::string& ns = o.ns;
    TextLoadLists l = TextLoad(o.rowAt, true);
    for (int b = 0; b < 128; ++b)
        o.map[size_t(b)] = b;
    for (int b : l.erab)
        o.map[size_t(b)] = 0;
    before();
    Bytes four, fourCh;
    for (const char* name : { "ain", "ghain", "heh", "yeh", "yeh_hamza" }) {
        four.push_back(o.In(name));
        o.Glyph(name);
        for (int f = 0; f < 3; ++f)
            fourCh.push_back(o.Take());
    }
    Bytes domDar, dom;
    o.Tailed(&domDar, &dom);
    Bytes two, twoCh;
    for (const char* name : { "jeem", "tcheh", "hah", "khah", "tah", "zah", "keheh", "gaf", "lam", "meem" }) {
        two.push_back(o.In(name));
        o.Glyph(name);
        twoCh.push_back(o.Take());
    }
    two.push_back(o.In("kaf"));
    twoCh.push_back(twoCh[size_t(std::find(two.begin(), two.end(), o.In("keheh")) - two.begin())]);
    o.map[size_t(o.In("kaf"))] = o.Glyph("keheh");
    if (ns == "Code81")
        o.Alefs();
    else
        List(ns, "lpstrAa", { 139, o.Glyph("alef_madda") });
    o.Finish({ "dal", "thal", "reh", "zain", "jeh", "waw", "waw_hamza", "teh_marbuta", "alef_maksura", "hamza",
               "kashida", "arabic_comma" });
    // Code 85's alef maksura is one glyph that joins neither side.
    if (ns == "Code85")
        l.next.erase(std::find(l.next.begin(), l.next.end(), o.In("alef_maksura")));
    List(ns, "lpstrAlaem", { 0xFD, 0xFE, 0xAD, To228(R("zwj").cp1256) });
    List(ns, "lpstrNextChasban", l.next);
    List(ns, "lpstrPerChasban", l.prev);
    List(ns, "lpstrErab", l.erab);
    List(ns, "lpstrDomDar", domDar);
    List(ns, "lpstrDom", dom);
    List(ns, "lpstrFourState", four);
    List(ns, "lpstrFourState_Ch", fourCh);
    List(ns, "lpstrDoubleState", two);
    List(ns, "lpstrDobelState_Ch", twoCh);
}

// Code 81 fixes 181, teh marbuta joined. It has no guillemets (the bracket step writes < and >),
// and of the Arabic signs only the comma.
void Code81Layout()
{
    OldLayout o{ "Code81", RowAt228, To228, { 181 } };
    SecondCodePageLetters(o, [] {});
    List(o.ns, "lpstrAlamat", { 9, 10, 13, ' ', '!', '(', ')', ',', '-', '.', ':', ';', '?',
                                o.map[size_t(o.In("arabic_comma"))] });
}

// Code 85 fixes 139 the free alef (the alefs with hamza write it too), 138 alef with fathatan (the
// byte after, 240, is the fathatan), 140 the joined alef and alef madda, 240 the one lam-alef and
// 248 teh marbuta joined.
void Code85Layout()
{
    OldLayout o{ "Code85", RowAt228, To228, { 138, 139, 140, 240, 248 } };
    SecondCodePageLetters(o, [&] {
        for (const char* name : { "alef", "alef_hamza_above", "alef_hamza_below" })
            o.map[size_t(o.In(name))] = 139;
    });
}

// Code 84 reads the second code page into a layout that draws every dual-joining letter in its
// four forms (free, N only, both, P only) and the others with one glyph, and assembles letters
// with madda or hamza from their carrier and a zero-width mark. Zero-width glyphs (the marks at
// their normal, raised and lowered heights, and the marks the two-glyph letters add) stand below
// 32, around TAB, LF and CR; the spacing glyphs take the codes from 128 on. So:
// - the 26 dual-joining letters are `lpstrFourState` (26 of 27: the 27th entry repeats the last,
//   which keeps every index within the 78 glyphs); the kaf byte reads as keheh, a two-form letter
//   (N only glyph, else the free one), the only one (1 of 7);
// - alef, alef madda and the alefs with hamza share alef's two glyphs, waw and waw with hamza
//   waw's; `lpstrNextChar` adds madda or hamza (none for alef and waw, entries 1 and 4);
// - lam-alef is one glyph, free or joined (`lpstrLa`), and `lpstrNext` adds its alef's mark;
// - `lpstrNextChasban`: the dual- and right-joining letters and the kashida; alef maksura, drawn
//   as yeh's free glyph, joins neither side. `lpstrPerChasban`: dual-joining letters, kaf, kashida;
// - marks over the tall letters (`lpstrFarUp`: alef, alef with hamza above, lam, keheh, gaf, tah)
//   are raised, marks under the letters whose free form ends below the line (`lpstrFarDoun`, all
//   of them but meem, whose mark sits under its head) lowered. The map stops before the shadda
//   (248) and the sukun (250): their one glyph each is the raised one.
void Code84Layout()
{
    OldLayout o{ "Code84", RowAt228, To228, {} };
    const std::string& ns = o.ns;
    int nZeroWidth = 1;
    auto TakeZeroWidth = [&] {
        while (nZeroWidth == 9 || nZeroWidth == 10 || nZeroWidth == 13)
            ++nZeroWidth;
        if (nZeroWidth > 31)
            throw std::runtime_error(ns + ": no zero-width code left");
        return nZeroWidth++;
    };
    for (int b = 0; b < 128; ++b)
        o.map[size_t(b)] = b >= ' ' || b == 9 || b == 10 || b == 13 ? b : 0;

    // Marks: the map's own below 248, then the lowered and the raised ones.
    Bytes erab, erbDoun, farDounErb, erbUp, farErbUp;
    for (int b = 128; b < 256; ++b) {
        int row = RowAt228(b);
        if (row >= 0 && g_pChart->Rows()[size_t(row)].kind == 'M') {
            erab.push_back(b);
            if (b < Entries(ns, "lpstrChSet"))
                o.map[size_t(b)] = TakeZeroWidth();
        }
    }
    for (const char* name : { "kasra", "kasratan" }) {
        erbDoun.push_back(o.In(name));
        farDounErb.push_back(TakeZeroWidth());
    }
    for (const char* name : { "fatha", "damma", "fathatan", "dammatan", "shadda", "sukun" }) {
        erbUp.push_back(o.In(name));
        farErbUp.push_back(TakeZeroWidth());
    }
    const int madda = TakeZeroWidth(), hamzaAbove = TakeZeroWidth(), hamzaBelow = TakeZeroWidth(),
              wawHamza = TakeZeroWidth();

    // Letters: the dual-joining ones in four forms, in the order of their bytes.
    Bytes four, fourCh, next, prev;
    for (int b = 128; b < 256; ++b) {
        int row = RowAt228(b);
        if (row < 0)
            continue;
        const Row& r = g_pChart->Rows()[size_t(row)];
        if (r.kind == 'L' && r.join == 'D') {
            four.push_back(b);
            next.push_back(b);
            prev.push_back(b);
            o.map[size_t(b)] = o.Take();
            for (int f = 0; f < 3; ++f)
                fourCh.push_back(o.Take());
        } else if (r.kind == 'L' && r.join == 'R' && r.name != "alef_maksura") {
            next.push_back(b);
        } else if (r.name == "kashida") {
            next.push_back(b);
            prev.push_back(b);
        }
    }
    const int kaf = To228(R("kaf").cp1256), keheh = o.In("keheh");
    const size_t iKeheh = size_t(std::find(four.begin(), four.end(), keheh) - four.begin());
    prev.push_back(kaf);
    std::sort(prev.begin(), prev.end());
    o.map[size_t(kaf)] = o.map[size_t(keheh)];
    o.map[size_t(o.In("alef_maksura"))] = o.map[size_t(o.In("yeh"))];

    // The two-glyph letters: a carrier, free or joined, and its mark.
    const int alefFree = o.Take(), alefJoined = o.Take(), wawFree = o.Take(), wawJoined = o.Take();
    struct TwoGlyph { const char* name; int free, joined, mark; };
    const TwoGlyph two[] = { { "alef_madda", alefFree, alefJoined, madda }, { "alef", alefFree, alefJoined, 0 },
                             { "alef_hamza_above", alefFree, alefJoined, hamzaAbove },
                             { "alef_hamza_below", alefFree, alefJoined, hamzaBelow },
                             { "waw", wawFree, wawJoined, 0 }, { "waw_hamza", wawFree, wawJoined, wawHamza } };
    Bytes twoChar, twoCharCh, nextChar, aa, nextMark;
    for (const TwoGlyph& t : two) {
        twoChar.push_back(o.In(t.name));
        twoCharCh.push_back(t.joined);
        nextChar.push_back(t.mark);
        o.map[size_t(o.In(t.name))] = t.free;
        if (t.free == alefFree) {
            aa.push_back(o.In(t.name));
            nextMark.push_back(t.mark);
        }
    }
    const int lamAlef = o.Take(), lamAlefJoined = o.Take();
    o.Finish({ "dal", "thal", "reh", "zain", "jeh", "teh_marbuta", "hamza", "kashida", "left_guillemet",
               "right_guillemet", "arabic_comma", "arabic_semicolon", "arabic_question" });

    Bytes farUp, farDoun;
    for (const char* name : { "alef", "alef_hamza_above", "lam", "keheh", "gaf", "tah" })
        farUp.push_back(o.In(name));
    for (const char* name : { "reh", "zain", "jeh", "waw", "waw_hamza", "jeem", "tcheh", "hah", "khah", "seen",
                              "sheen", "sad", "dad", "ain", "ghain", "qaf", "lam", "noon", "yeh", "yeh_hamza",
                              "alef_maksura" })
        farDoun.push_back(o.In(name));

    List(ns, "lpstrNextChasban", next);
    List(ns, "lpstrPerChasban", prev);
    List(ns, "lpstrErab", erab);
    List(ns, "lpstrErbDoun", erbDoun);
    List(ns, "lpstrFarDounErb", farDounErb);
    List(ns, "lpstrFarDoun", farDoun);
    List(ns, "lpstrErbUp", erbUp);
    List(ns, "lpstrFarErbUp", farErbUp);
    List(ns, "lpstrFarUp", farUp);
    List(ns, "lpstrTwoChar", twoChar);
    List(ns, "lpstrTwoChar_Ch", twoCharCh);
    Map(ns, "lpstrNextChar", nextChar);
    List(ns, "lpstrAa", aa);
    List(ns, "lpstrLa", { lamAlef, lamAlefJoined });
    Map(ns, "lpstrNext", nextMark);
    List(ns, "lpstrFourState", four);
    List(ns, "lpstrFourState_Ch", fourCh);
    List(ns, "lpstrDoubleState", { kaf });
    List(ns, "lpstrDobelState_Ch", { fourCh[3 * iKeheh] });
}

// Codes 10, 36, 53, 54 and 72 write the library's text into a code page: code 38's map without
// its drops (0 writes nothing), the brackets kept (the bracket step turns them), lam-alef's
// entry its alef (codes 53 and 54 write lam before it), and a shadda with a vowel as the shadda
// where a rule writes the vowel after it.
Bytes TextToCodePage(bool b228, bool bShaddaFirst)
{
    Bytes map = Data("Code38", "lpstrChSet");
    map.resize(256);
    for (int& b : map)
        b = b == 255 ? 0 : b228 ? To228(b) : b;
    for (const char* p = kBrackets; *p; ++p)
        map[size_t(*p)] = *p;
    for (const char* name : { "left_guillemet", "right_guillemet" })
        map[size_t(R(name).e0[0])] = b228 ? To228(R(name).cp1256) : R(name).cp1256;
    if (bShaddaFirst)
        for (int c : Data("Code38", "lpstrTashdid"))
            map[size_t(c)] = R("shadda").cp1256;
    return map;
}

void CodePageSaves()
{
    // The shadda with a vowel, and the vowel code page 1256 writes after the shadda.
    std::vector<std::pair<int, int>> combos;
    for (const Row& r : g_pChart->Rows())
        if (r.kind == 'M' && r.HasE0() && r.name.rfind("shadda_", 0) == 0) {
            const Row* vowel = g_pChart->Find(r.name.substr(7));
            if (vowel && vowel->cp1256 >= 0)
                combos.push_back({ r.e0[0], vowel->cp1256 });
        }
    // Marks the code pages cannot hold, which the saves drop.
    Bytes lost = { R("hamza_above").e0[0], R("superscript_alef").e0[0] };
    // Vowels that a shadda with kasra after them replaces (the shadda is written, then the vowel).
    Bytes beforeShadda;
    for (const char* name : { "fatha", "damma", "sukun", "fathatan", "kasratan", "dammatan" })
        beforeShadda.push_back(R(name).e0[0]);
    // Bytes that stop a letter joining: the ZWNJ and the RLM of the text write the code page's
    // non-joining mark (254) before a letter and nothing elsewhere.
    Bytes dom = { R("zwnj").e0[0], R("rlm").e0[0] };
    Bytes textBrackets = { R("left_guillemet").e0[0], R("right_guillemet").e0[0] };
    textBrackets.insert(textBrackets.end(), kBrackets, kBrackets + 8);
    Bytes ascii(kBrackets, kBrackets + 8);

    // Codes 53 and 54: the saves of formats 4099 (the 228 layout, read by code 82) and 4109 (code
    // page 1256 with the guillemets exchanged, read by code 83).
    for (int code : { 53, 54 }) {
        std::string ns = "Code" + std::to_string(code);
        // The text keeps the guillemets exchanged as it keeps every bracket: written as they
        // are, they are the exchanged guillemets code 83 reads (exchanging them here as well
        // turned them round in a round trip).
        Bytes map = TextToCodePage(code == 53, true);
        Map(ns, "lpstrChSet", map);
        Brackets(ns, textBrackets, [&](int c) { return map[size_t(c)]; }, code == 54);
        List(ns, "lpstrErb_A", lost);
        List(ns, "lpstrErab", beforeShadda);
        Bytes t, w;
        for (auto [c, v] : combos) {
            t.push_back(c);
            w.push_back(code == 53 ? To228(v) : v);
        }
        List(ns, "lpstrTErab", t);
        List(ns, "lpstrWordErab", w);
    }

    // Code 36 writes the 228 layout, code 72 and code 10 code page 1256.
    Bytes map36 = TextToCodePage(true, false);
    Map("Code36", "lpstrChSet", map36);
    Bytes par36 = ascii;
    par36.insert(par36.end(), textBrackets.begin(), textBrackets.begin() + 2);
    Brackets("Code36", par36, [&](int c) { return map36[size_t(c)]; }, true);
    List("Code36", "lpstrDom", dom);
    List("Code36", "lpstrLa", { R("lam_alef").e0[0] });
    List("Code36", "lpstrAa", { To228(R("alef").cp1256) });

    // Codes 72 and 10 write lam-alef's map entry, lam, and then an alef.
    Bytes map72 = TextToCodePage(false, false);
    map72[size_t(R("lam_alef").e0[0])] = R("lam").cp1256;
    Map("Code72", "lpstrChSet", map72);
    Brackets("Code72", ascii, [&](int c) { return map72[size_t(c)]; }, true);
    List("Code72", "lpstrDom", dom);

    Bytes map10 = TextToCodePage(false, true);
    map10[size_t(R("lam_alef").e0[0])] = R("lam").cp1256;
    Map("Code10", "lpstrChSet", map10);
    Brackets("Code10", ascii, [&](int c) { return map10[size_t(c)]; }, true);
    List("Code10", "lpstrDom", dom);
    Bytes marks10, old10, new10;
    for (const Row& r : g_pChart->Rows())
        if (r.kind == 'M' && r.HasE0() && r.cp1256 >= 0)
            marks10.push_back(r.e0[0]);
    for (auto [c, v] : combos) {
        marks10.push_back(c);
        old10.push_back(c);
        new10.push_back(v);
    }
    List("Code10", "lpstrErab", marks10);
    List("Code10", "lpstrOldErab", old10);
    List("Code10", "lpstrNewErab", new10);
    List("Code10", "lpstrLa", { R("lam_alef").e0[0] });
    List("Code10", "lpstrA", { R("alef").cp1256 });

    // The brackets of the shaping loads (code 0's come with its layout): codes 81 and 85 keep the
    // ASCII pairs, and their layouts lack guillemets (the further pair writes < and >); code 82
    // reads the 228 layout into the text encoding.
    auto glyph = [](int b) {
        int row = g_pChart->RowOfCp1256(b);
        return row < 0 ? b : Glyphs(g_pChart->Rows()[size_t(row)]).E1Form(chart::Iso);
    };
    Bytes par = LoadBrackets();
    for (const char* ns : { "Code81", "Code85" })
        Brackets(ns, par, [&](int b) { return b == par[0] ? '<' : b == par[1] ? '>' : glyph(b); }, true);

    // Code 82 loads format 4099 as code 1 loads code page 1256. The second code page has no
    // Arabic kaf (its byte reads as keheh, the Persian kaf) and no ZWJ (its byte is dropped).
    const Row& kaf = R("kaf");
    auto rowAt = RowAt228;
    Bytes map82 = TextLoadMap(rowAt);
    map82[size_t(To228(kaf.cp1256))] = R("keheh").e0[chart::Iso];
    Map("Code82", "lpstrChSet", map82);
    List("Code82", "lpstrAlaem", { 0xFD, 0xFE, 0xAD, To228(R("zwj").cp1256) });
    TextLoadLists l = TextLoad(rowAt, true);
    List("Code82", "lpstrNextChasban", l.next);
    List("Code82", "lpstrPerChasban", l.prev);
    List("Code82", "lpstrErab", l.erab);
    std::vector<std::pair<int, int>> withShadda;
    for (size_t i = 0; i < l.erab.size(); ++i)
        if (l.tashdid[i] != R("shadda").e0[0])
            withShadda.push_back({ l.erab[i], l.tashdid[i] });
    Pair("Code82", "lpstrWordErab", "lpstrTErab", withShadda);
    // Alefs that take their joined form; lam with any of the first four is lam-alef (240), so
    // alef madda, the commonest after lam ("al-an"), stands fifth and keeps its madda; with
    // hamza the hamza is lost there. The fourth entry repeats the third.
    std::vector<std::pair<int, int>> alefs;
    for (const char* name : { "alef", "alef_hamza_above", "alef_hamza_below", "alef_hamza_below", "alef_madda" })
        alefs.push_back({ To228(R(name).cp1256), R(name).e0[chart::Fin] });
    Pair("Code82", "lpstrAa", "lpstrAa_Ch", alefs);
    List("Code82", "lpstrFourState", l.four);
    List("Code82", "lpstrFourState_Ch", l.fourCh);
    List("Code82", "lpstrDoubleState", l.two);
    List("Code82", "lpstrDoubleState_Ch", l.twoCh);
    Brackets("Code82", par, [&](int b) { return map82[size_t(b)]; }, false);

    // Code 86 is code 2 over the second code page; code 80 shapes the same text with its forms
    // in the other order.
    GlyphLoad("Code86", RowAt228);
    GlyphLoad("Code80", RowAt228, true);
}

// ---- glyph text for Windows fonts (codes 78 and 79) ------------------------------------------

// Windows fonts draw code page 1256 and shape it themselves: every glyph of a letter becomes the
// letter's byte, a digit its ASCII digit, a sign without a byte its ASCII look-alike; a mark made
// of two marks becomes those of its parts that the code page has (the first here, the second
// after it). Marks the code page lacks altogether write nothing.
void WindowsText()
{
    auto cpOf = [](uint32_t u) {
        for (const Row& r : g_pChart->Rows())
            if (r.ucs.size() == 1 && r.ucs[0] == u && r.cp1256 >= 0)
                return r.cp1256;
        return 0;
    };
    Bytes map(256, 0), silent;
    std::vector<std::pair<int, int>> two;
    for (int c : { 8, 9, 10, 13 })
        map[size_t(c)] = c;
    for (const Row& r : g_pChart->Rows()) {
        const Row& l = r.name == "heh_yeh" ? R("heh") : r;   // heh with the hamza it carries
        for (int g : r.e1Forms) {
            if (g <= 0 || map[size_t(g)])
                continue;
            if (l.cp1256 >= 0)
                map[size_t(g)] = l.cp1256;
            else if (r.kind == 'D')
                map[size_t(g)] = '0' + r.digit;
            else if (AsciiLookAlike(r) > ' ')
                map[size_t(g)] = AsciiLookAlike(r);
            else if ((r.kind == 'M' || r.kind == 'G') && r.ucs.size() >= 2) {
                Bytes parts;
                for (uint32_t u : r.ucs)
                    if (int b = cpOf(u))
                        parts.push_back(b);
                if (r.kind == 'G' && parts.size() == 2)   // lam-alef: lam, then the alef
                    two.push_back({ g, parts[1] });
                else if (r.kind == 'M' && parts.size() == 2)
                    two.push_back({ g, parts[1] });
                if (parts.size() == 2 || (r.kind == 'M' && parts.size() == 1))
                    map[size_t(g)] = parts[0];
            }
            if (!map[size_t(g)] && r.kind == 'M')
                silent.push_back(g);
        }
    }
    std::sort(silent.begin(), silent.end());
    Map("Code78", "lpstrChSet", map);
    Map("Code79", "lpstrChSet", map);
    List("Code78", "lpstrAlamat", silent);
    Pair("Code78", "lpstrTwoChar", "lpstrNextTwoChar", two);
    // Mode 1 draws the operators in the symbol font (at its codes of the same characters).
    Pair("Code78", "lpstrOperator", "lpstrNewOperator",
         { { '+', 0x2B }, { '-', 0x2D }, { '=', 0x3D }, { '<', 0x3C }, { '>', 0x3E },
           { R("multiplication").e1, 0xB4 }, { R("division").e1, 0xB8 } });
    // Marks over tall letters and under letters that end below the line: the fonts place them
    // themselves, so the raised and lowered forms are the marks' own bytes.
    std::vector<std::pair<int, int>> up, down;
    for (const Row& r : g_pChart->Rows())
        if (r.kind == 'M' && r.e1 > 0 && r.cp1256 >= 0)
            (r.markClass == 2 || r.markClass == 4 ? down : up).push_back({ r.e1, r.cp1256 });
    Pair("Code78", "lpstrUpErab", "lpstrFarUpErab", up);
    Pair("Code78", "lpstrDounErab", "lpstrFarEe", down);
    Bytes tall, deep;
    for (const char* name : { "alef", "alef_madda", "alef_hamza_above", "alef_hamza_below", "lam", "keheh", "gaf", "tah" })
        for (int g : R(name).e1Forms)
            if (std::find(tall.begin(), tall.end(), g) == tall.end())
                tall.push_back(g);
    for (const char* name : { "reh", "zain", "jeh", "waw" })
        for (int g : R(name).e1Forms)
            deep.push_back(g);
    for (const char* name : { "meem", "noon", "yeh" })   // their unjoined and end forms
        for (Form f : { chart::Iso, chart::Fin })
            deep.push_back(R(name).E1Form(f));
    List("Code78", "lpstrFarUp", tall);
    List("Code78", "lpstrFarDoun", deep);
}

// ---- the editor's file formats 4098, 4102, 4103, 4104 (loads 32, 25, 19, 8) -----------------

// Each format is the text encoding's codes but for the bytes its load and save rules fix; the
// text characters standing at those bytes move to the spare text codes from 193 on (the fixed
// ones skipped), in the order given. Save is the format byte of each text code, load its inverse.
struct EditorFormat {
    Bytes save, load;
    Bytes spare;   // spare codes left after the moved characters, for the format's own bytes
};

EditorFormat MakeEditorFormat(const Bytes& fixed, const Bytes& moved)
{
    EditorFormat f;
    f.save = Identity();
    for (int c : SpareTextCodes())
        if (std::find(fixed.begin(), fixed.end(), c) == fixed.end())
            f.spare.push_back(c);
    for (int c : moved) {
        f.save[size_t(c)] = f.spare.front();
        f.spare.erase(f.spare.begin());
    }
    f.load = Identity();
    for (int c = 0; c < 256; ++c)
        if (f.save[size_t(c)] != c)
            f.load[size_t(f.save[size_t(c)])] = c;
    // The paragraph mark is CR LF in the file.
    f.load[13] = R("paragraph").e0[0];
    f.load[10] = 0;
    return f;
}

// The format bytes of the editor's formats, as the saves write them: text code -> byte.
EditorFormat Format4104()
{
    EditorFormat f = MakeEditorFormat({ 208, 210, 211 }, { R("thal").e0[0], R("reh").e0[0] });
    const int lam = R("lam").e0[chart::Med];
    // 235 lam + alef madda, 236 lam + alef with hamza above, then that ligature with fatha and
    // damma, and lam + alef.
    f.load[235] = lam;
    f.load[236] = 0;   // written from lpstrAa and lpstrA: lam, then the alef
    f.load[size_t(f.spare[0])] = lam;
    f.load[size_t(f.spare[1])] = lam;
    f.load[size_t(f.spare[2])] = R("lam_alef").e0[0];
    return f;
}

EditorFormat Format4102()
{
    EditorFormat f = MakeEditorFormat({ 208, 210, 211, 238 }, { R("jeh").e0[0] });
    const int lam = R("lam").e0[chart::Med];
    f.save[size_t(lam)] = 238;
    f.load[238] = lam;
    return f;
}

EditorFormat Format4103()
{
    EditorFormat f = MakeEditorFormat({ 139, 250 }, { R("right_guillemet").e0[0], R("yeh").e0[chart::Iso] });
    for (const char* name : { "ain", "ghain" }) {
        const Row& r = R(name);
        f.save[size_t(r.e0[chart::Fin])] = r.e0[chart::Iso];
        f.save[size_t(r.e0[chart::Med])] = r.e0[chart::Ini];
    }
    f.load[139] = 0;
    f.load[250] = R("heh").e0[chart::Med];   // written after a joining letter
    return f;
}

// The seven letters of format 4098 whose end form is their connecting form and 142.
const char* const kMarked4098[] = { "beh", "peh", "teh", "theh", "noon", "feh", "qaf" };

EditorFormat Format4098()
{
    const int zwj = R("zwj").e0[0];
    EditorFormat f = MakeEditorFormat({ 142, 143, 144, 184, 185, 193 },
                                      { R("beh").e0[chart::Med], R("yeh_hamza").e0[chart::Iso], R("yeh_hamza").e0[chart::Med] });
    for (const char* name : kMarked4098)
        f.save[size_t(R(name).e0[chart::Iso])] = f.save[size_t(R(name).e0[chart::Med])];
    f.save[size_t(zwj)] = 144;
    f.load[144] = zwj;
    f.load[142] = f.load[143] = 0;
    f.load[184] = R("alef").e0[chart::Fin];
    f.load[185] = R("alef_madda").e0[chart::Fin];
    f.load[193] = R("alef_hamza_above").e0[chart::Fin];
    return f;
}

void EditorFormatLoads()
{
    const Bytes& joiners = Data("CCFarsiTables", "lpstrE");
    Bytes marks;
    for (const Row& r : g_pChart->Rows())
        if (r.kind == 'M' && r.HasE0())
            marks.push_back(r.e0[0]);
    std::sort(marks.begin(), marks.end());
    // The marks of the older formats: all but shadda with superscript alef, dammatan, fathatan.
    Bytes marks14;
    for (int c : marks)
        if (c != R("shadda_superscript_alef").e0[0] && c != R("shadda_dammatan").e0[0] && c != R("shadda_fathatan").e0[0])
            marks14.push_back(c);

    // 4104: lam-alef ligatures loaded as lam, the alef and its mark.
    EditorFormat f8 = Format4104();
    Map("Code08", "lpstrChSet", f8.load);
    List("Code08", "lpstrErab", marks14);
    // Codes 6, 7 and 9 drop the same marks; code 5 also shadda with dammatan and fathatan.
    for (const char* code : { "Code06", "Code07", "Code09" })
        List(code, "lpstrErab", marks14);
    Bytes marks16 = marks14;
    for (const char* name : { "shadda_dammatan", "shadda_fathatan" })
        marks16.push_back(R(name).e0[0]);
    List("Code05", "lpstrErab", marks16);
    const int alefMaddaJ = R("alef_madda").e0[chart::Fin], alefHamzaJ = R("alef_hamza_above").e0[chart::Fin];
    List("Code08", "lpstrLa", { 235, 236, f8.spare[0], f8.spare[1] });
    List("Code08", "lpstrAa", { alefMaddaJ, R("lam").e0[chart::Med], alefHamzaJ, alefHamzaJ });
    List("Code08", "lpstrA", { alefMaddaJ, alefHamzaJ, R("fatha").e0[0], R("damma").e0[0] });

    // 4102: lam (238) and an alef load as lam-alef.
    Map("Code25", "lpstrChSet", Format4102().load);
    List("Code25", "lpstrA", { R("alef").e0[chart::Fin], alefMaddaJ, alefHamzaJ, R("alef_hamza_below").e0[chart::Fin] });
    // Code 26 shares code 25's alefs: it reads format 4102 written without tails, which write
    // nothing there too.
    Bytes load26 = Format4102().load;
    for (int b : { 208, 210, 211 })
        load26[size_t(b)] = 0;
    Map("Code26", "lpstrChSet", load26);
    Copy("Code26", "lpstrA", "Code25");
    // Codes 22, 23 and 24 read format 4102 as code 26 does (the tails write nothing; 23's rule
    // skips 210 and 211 itself). The text encoding has one lam-alef: 24 pairs lam with the plain
    // alef only, and lam before an alef with madda or hamza stays lam and that alef, two codes.
    for (const char* ns : { "Code22", "Code23", "Code24" })
        Map(ns, "lpstrChSet", load26);
    // Code 22's alefs are code 27's (lam-alef glyphs exist for the three): lam with alef madda or
    // hamza becomes the one lam-alef code, as in code 25.
    List("Code22", "lpstrAaAE", { R("alef").e0[chart::Fin], alefMaddaJ, alefHamzaJ });
    List("Code22", "lpstrLaLe", { R("lam_alef").e0[0], R("lam_alef").e0[0], R("lam_alef").e0[0] });
    List("Code24", "lpstrAaA", { R("alef").e0[chart::Fin] });
    List("Code24", "lpstrLa_A", { R("lam_alef").e0[0] });

    // 4103: ain and ghain joined to the letter before when its text code joins them.
    Map("Code19", "lpstrChSet", Format4103().load);
    List("Code19", "lpstrChasban", joiners);
    Pair("Code19", "lpstrAin_Gain", "lpstrNewAin_Gain",
         { { R("ain").e0[chart::Iso], R("ain").e0[chart::Fin] }, { R("ain").e0[chart::Ini], R("ain").e0[chart::Med] },
           { R("ghain").e0[chart::Iso], R("ghain").e0[chart::Fin] }, { R("ghain").e0[chart::Ini], R("ghain").e0[chart::Med] } });

    // 4098: the marker letters, and the joiner 144 between letters that join anyway.
    EditorFormat f32 = Format4098();
    Map("Code32", "lpstrChSet", f32.load);
    std::vector<std::pair<int, int>> marked;
    for (const char* name : kMarked4098)
        marked.push_back({ f32.save[size_t(R(name).e0[chart::Med])], R(name).e0[chart::Iso] });
    Pair("Code32", "lpstrDoubelState", "lpstrNewState", marked);
    Bytes prev;
    for (int c : joiners)
        prev.push_back(f32.save[size_t(c)]);
    prev.push_back(f32.save[size_t(R("kashida").e0[0])]);
    prev.push_back(144);
    List("Code32", "lpstrPerChasban", prev);
    // The letters that join the letter before: the bytes the save writes for the codes that say
    // so (end and medial forms; a letter with one code joins both ways) of the typed letters, and
    // the kashida. The lam-alef bytes and the untyped letters would pass the count.
    std::set<int> next;
    for (const Row& r : g_pChart->Rows())
        if (r.HasE0() && IsLetter(r) && IsTyped(r) && r.join != 'U')
            for (int c : r.e0)
                if (r.e0[chart::Fin] == c || r.e0[chart::Med] == c)
                    next.insert(f32.save[size_t(c)]);
    next.insert(f32.save[size_t(R("kashida").e0[0])]);
    List("Code32", "lpstrChasbanToNext", Bytes(next.begin(), next.end()));
}

// Codes 29, 30, 33 and 35 read format 4098 too (their seven marker letters and prev-lists are
// code 32's): code 30 into the text encoding as code 32 does, without its joiner and lam-alef
// rules (a lam-alef byte is lam-alef); codes 29, 33 and 35 into the glyph encoding, each letter
// in the form its neighbours call for.
void Format4098Readers()
{
    EditorFormat f = Format4098();
    const Bytes& prev = Data("Code32", "lpstrPerChasban");
    Bytes next;   // without the entries that complete code 32's list
    for (int c : Data("Code32", "lpstrChasbanToNext"))
        if (std::find(next.begin(), next.end(), c) == next.end())
            next.push_back(c);
    const Bytes& marked = Data("Code32", "lpstrDoubelState");

    Bytes text = f.load;
    for (int b : { 184, 185, 193 })
        text[size_t(b)] = R("lam_alef").e0[0];
    Map("Code30", "lpstrChSet", text);
    Copy("Code30", "lpstrDoubelState", "Code32");
    Copy("Code30", "lpstrNewState", "Code32");

    // The glyph of a format byte, alone or after a letter that joins it; 0 for none.
    const char* const laRows[] = { "lam_alef", "lam_alef_madda", "lam_alef_hamza_above" };
    auto glyph = [&](int b, bool bJoined) -> int {
        const int laBytes[3] = { 184, 185, 193 };
        for (int k = 0; k < 3; ++k)
            if (b == laBytes[k])
                return R(laRows[k]).E1Form(bJoined ? chart::Fin : chart::Iso);
        int c = f.load[size_t(b)];
        int row = c > 0 ? g_pChart->RowOfE0(c) : -1;
        if (row < 0)
            return c > 0 && c < 128 ? c : 0;
        int g = E1Of(g_pChart->Rows()[size_t(row)], c, bJoined);
        return g > 0 ? g : 0;
    };
    const int taZa[2] = { R("tah").e0[0], R("zah").e0[0] };
    const Bytes withHamzeh = { f.save[size_t(R("alef_hamza_above").e0[chart::Iso])], f.save[size_t(R("alef_hamza_below").e0[chart::Iso])],
                               f.save[size_t(R("waw_hamza").e0[0])], f.save[size_t(R("yeh_hamza").e0[chart::Iso])],
                               f.save[size_t(R("yeh_hamza").e0[chart::Med])] };
    auto twoForm = [&](bool bWithoutHamzeh) {
        std::vector<std::pair<int, int>> v;
        for (int b = 1; b < 256; ++b) {
            if (b == taZa[0] || b == taZa[1] || b == 184 || b == 185 || b == 193 || b == R("alef_maksura").e0[0])
                continue;
            if (bWithoutHamzeh && std::find(withHamzeh.begin(), withHamzeh.end(), b) != withHamzeh.end())
                continue;
            if (glyph(b, false) != glyph(b, true))
                v.push_back({ b, glyph(b, true) });
        }
        return v;
    };
    Bytes map(256);
    for (int b = 0; b < 256; ++b)
        map[size_t(b)] = glyph(b, false);
    for (const char* ns : { "Code29", "Code33", "Code35" }) {
        bool b33 = std::string(ns) == "Code33";
        Bytes m = map;
        Bytes prevSorted = prev;
        std::sort(prevSorted.begin(), prevSorted.end());
        List(ns, b33 || std::string(ns) == "Code35" ? "lpstrPerChasban" : "lpstrChasbanToNext", prevSorted);
        List(ns, b33 || std::string(ns) == "Code35" ? "lpstrChasbanToNext" : "lpstrPerChasban", next);
        Bytes joined, alone;
        for (int b : marked) {
            joined.push_back(R(g_pChart->Rows()[size_t(g_pChart->RowOfE0(f.load[size_t(b)]))].name).E1Form(chart::Fin));
            alone.push_back(R(g_pChart->Rows()[size_t(g_pChart->RowOfE0(f.load[size_t(b)]))].name).E1Form(chart::Iso));
        }
        List(ns, "lpstrDomDar", marked);
        List(ns, "lpstrChasbanHarf_B", joined);
        List(ns, std::string(ns) == "Code35" ? "lpstrHarf_B" : "lpstrNewHarf_B", alone);
        List(ns, "lpstrTaZa", { taZa[0], taZa[1] });
        Bytes forms(6);
        for (int t = 0; t < 2; ++t) {
            const Row& r = g_pChart->Rows()[size_t(g_pChart->RowOfE0(taZa[t]))];
            const Form order[3] = { chart::Fin, chart::Med, chart::Ini };   // previous only, both, next only
            for (int k = 0; k < 3; ++k)
                forms[size_t(b33 ? 3 * t + k : t + 2 * k)] = r.E1Form(order[k]);
        }
        List(ns, "lpstrChasbanTaZa", forms);
        if (b33) {
            // Letters with hamza are their carrier's glyph and the hamza mark.
            Bytes to, hamzeh;
            const char* carriers[5] = { "alef", "alef", "waw", "yeh", "yeh" };
            for (int h = 0; h < 5; ++h) {
                const Row& c = R(carriers[h]);
                bool bConn = h == 4;
                m[size_t(withHamzeh[size_t(h)])] = c.E1Form(bConn ? chart::Ini : chart::Iso);
                to.push_back(c.E1Form(bConn ? chart::Med : chart::Fin));
                hamzeh.push_back(R(h == 1 ? "hamza_below" : "hamza_above").e1);
            }
            List(ns, "lpstrWithHamzeh", withHamzeh);
            List(ns, "lpstrChasbanTo", to);
            List(ns, "lpstrHamzeh", hamzeh);
        }
        Pair(ns, b33 || std::string(ns) == "Code29" ? "lpstrDobelState" : "lpstrChasban",
             b33 || std::string(ns) == "Code29" ? "lpstrNewChasban" : "lpstrTabdil_Ch", twoForm(b33));
        Map(ns, "lpstrChSet", m);
    }
}

// Code 31 turns format 4098 into format 4102: each byte is the 4102 byte of the text code it
// stands for; the lam-alef bytes 184, 185 and 193 are 4102's lam (238, the rule's prefix) and the
// joined alef. A key letter (the head of one of 4098's seven marker letters) before a tail is its
// end form, written with the tail 210 that the tails 142 and 143 become (4102's loads drop every
// tail); before anything else it is its connecting form.
// Format 4098 byte by byte in another format: the byte of the text code each stands for, the
// line end kept, 4098's tails as the other format's tail byte.
Bytes Format4098Into(const EditorFormat& to, int nTail)
{
    EditorFormat from = Format4098();
    Bytes map(256);
    for (int b = 0; b < 256; ++b)
        map[size_t(b)] = from.load[size_t(b)] ? to.save[size_t(from.load[size_t(b)])] : 0;
    map[13] = 13;
    map[10] = 10;
    map[142] = map[143] = nTail;
    return map;
}

void Code31Layout(const Bytes& keys)
{
    EditorFormat from = Format4098(), to = Format4102();
    Bytes map = Format4098Into(to, 210);
    Bytes connecting;
    for (int b : keys) {
        int c = from.load[size_t(b)];
        const Row& r = g_pChart->Rows()[size_t(g_pChart->RowOfE0(c))];
        map[size_t(b)] = to.save[size_t(r.e0[chart::Iso])];
        connecting.push_back(to.save[size_t(c)]);
    }
    Map("Code31", "lpstrChSet", map);
    List("Code31", "lpstrDomDar", keys);
    List("Code31", "lpstrChasban", connecting);
}

// Code 27 draws format 4102 in the glyph encoding, as codes 29, 33 and 35 draw format 4098: each
// byte in the form its neighbours call for, lam (238) and an alef as their lam-alef glyph; the
// tails write nothing (210 and 211 its rule skips).
void Format4102Glyphs()
{
    const char* ns = "Code27";
    EditorFormat f = Format4102();
    auto glyph = [&](int b, bool bJoined) -> int {
        int c = f.load[size_t(b)];
        int row = c > 0 ? g_pChart->RowOfE0(c) : -1;
        if (row < 0)
            return c > 0 && c < 128 ? c : 0;
        int g = E1Of(g_pChart->Rows()[size_t(row)], c, bJoined);
        return g > 0 ? g : 0;
    };
    Bytes prev;
    for (int c : Data("CCFarsiTables", "lpstrE"))
        prev.push_back(f.save[size_t(c)]);
    prev.push_back(f.save[size_t(R("kashida").e0[0])]);
    std::sort(prev.begin(), prev.end());
    prev.erase(std::unique(prev.begin(), prev.end()), prev.end());
    std::set<int> next;
    for (const Row& r : g_pChart->Rows())
        if (r.HasE0() && IsLetter(r) && IsTyped(r) && r.join != 'U')
            for (int c : r.e0)
                if (r.e0[chart::Fin] == c || r.e0[chart::Med] == c)
                    next.insert(f.save[size_t(c)]);
    next.insert(f.save[size_t(R("kashida").e0[0])]);
    List(ns, "lpstrChasbanToNext", prev);
    List(ns, "lpstrPerChasban", Bytes(next.begin(), next.end()));
    const int taZa[2] = { f.save[size_t(R("tah").e0[0])], f.save[size_t(R("zah").e0[0])] };
    List(ns, "lpstrTaZa", { taZa[0], taZa[1] });
    List(ns, "lpstrAa", Data("Code22", "lpstrAaAE"));
    Bytes la;
    for (bool bJoined : { false, true })
        for (const char* name : { "lam_alef", "lam_alef_madda", "lam_alef_hamza_above" })
            la.push_back(R(name).E1Form(bJoined ? chart::Fin : chart::Iso));
    List(ns, "lpstrLa", la);
    // The two-form letters: the bytes the format holds whose two glyphs differ, but for the
    // three-form letters and alef maksura (and 241, which stands for lam too but is never written).
    std::set<int> held(f.save.begin(), f.save.end());
    std::vector<std::pair<int, int>> two;
    for (int b = 1; b < 256; ++b) {
        if (!held.count(b) || b == taZa[0] || b == taZa[1] || b == f.save[size_t(R("alef_maksura").e0[0])])
            continue;
        if (glyph(b, false) != glyph(b, true))
            two.push_back({ b, glyph(b, true) });
    }
    Pair(ns, "lpstrChasban", "lpstrNewChasban", two);
    Bytes map(256);
    for (int b = 0; b < 256; ++b)
        map[size_t(b)] = glyph(b, false);
    Map(ns, "lpstrChSet", map);
}

// Code 62 writes the text encoding: its rule writes its lam, lam, mark 18 and heh for the "Allah"
// ligature, 221 in code 62's layout (code 58's, 242, is the split layout's; see SplitLayouts).
// The layout is the text encoding's codes but for yeh's connecting form (254), which its map of
// 254 entries cannot write back from 254 (the first spare code). Its prefixed letter is
// lam-alef, written as lam and the joined alef.
void AllahLayouts()
{
    Bytes spare = SpareTextCodes();
    auto layout = [&](int nAllah, const std::vector<int>& moved) {
        Bytes map = Identity();
        size_t k = 0;
        for (int c : moved) {
            while (spare[k] == nAllah)
                ++k;
            map[size_t(spare[k])] = c;
            map[size_t(c)] = 0;
            ++k;
        }
        return map;
    };
    const int yehConnecting = R("yeh").e0[chart::Med];
    Bytes map62 = layout(221, { yehConnecting });
    map62[size_t(R("lam_alef").e0[0])] = R("alef").e0[chart::Fin];
    Map("Code62", "lpstrChSet", map62);
    List("Code62", "lpstrLa", { R("lam_alef").e0[0] });
}

// Tables whose contents several members share: a member whose own layout is not defined takes
// them from the member that defines them. The key letters of code 31 are the seven marker
// letters of format 4098 (code 34 takes four of them; see Code34Layout).
void SharedTables()
{
    const Bytes& keys = Data("Code29", "lpstrDomDar");
    Code31Layout(keys);
    Copy("Code21", "lpstrTaZa", "Code29");
    Copy("Code21", "lpstrChasbanTaZa", "Code35");
    Copy("Code27", "lpstrChasbanTaZa", "Code35");
}

// ---- the saves of the editor's formats 4098, 4102, 4103, 4104, and format 4101 ---------------

// The letters the editor's formats draw at their end as a head and a tail byte (`lpstrDomDar`),
// with their group, which picks the tail where a format has several.
const std::vector<std::pair<const char*, int>> kTailedLetters = {
    { "beh", 0 }, { "peh", 0 }, { "teh", 0 }, { "theh", 0 }, { "seen", 1 }, { "sheen", 1 },
    { "sad", 1 }, { "dad", 1 }, { "feh", 2 }, { "qaf", 2 }, { "noon", 0 } };

// Heh after a letter that joins it: its form joined to that letter, whatever code it had.
Bytes HehJoined(const Bytes& save)
{
    const auto& h = R("heh").e0;
    return { save[size_t(h[chart::Fin])], save[size_t(h[chart::Fin])], save[size_t(h[chart::Med])],
             save[size_t(h[chart::Med])] };
}

// The tailed letters' end forms and each one's tail (the first nTails letters have one).
void TailedLetters(const std::string& ns, const std::function<int(const std::string&, int)>& tailOf,
                   size_t nTails = 11)
{
    Bytes letters, tails;
    for (auto [name, group] : kTailedLetters) {
        letters.push_back(R(name).e0[chart::Fin]);
        if (tails.size() < nTails)
            tails.push_back(tailOf(name, group));
    }
    if (letters.size() < size_t(Entries(ns, "lpstrDomDar")))
        letters.push_back(R("yeh").e0[chart::Fin]);   // code 40's twelfth letter, drawn whole
    List(ns, "lpstrDomDar", letters);
    List(ns, "lpstrDom", tails);
}

int TailByGroup(int group) { return group == 0 ? 208 : group == 1 ? 210 : 211; }

void EditorFormatSaves()
{
    // 4104: the ligatures of lam with its alefs and marks; tails after the first ten letters; no
    // LRM and RLM.
    EditorFormat f40 = Format4104();
    Map("Code40", "lpstrChSet", f40.save);
    List("Code40", "lpstrTabdilHe", HehJoined(f40.save));
    List("Code40", "lpstrA", { R("lrm").e0[0], R("rlm").e0[0] });
    List("Code40", "lpstrErb", { R("fatha").e0[0], R("damma").e0[0] });
    List("Code40", "lpstrTabdilErab", { f40.spare[0], f40.spare[1], f40.spare[2] });
    TailedLetters("Code40", [](const std::string&, int group) { return TailByGroup(group); }, 10);

    EditorFormat f43 = Format4102();
    Map("Code43", "lpstrChSet", f43.save);
    List("Code43", "lpstrTabdilHe", HehJoined(f43.save));
    TailedLetters("Code43", [](const std::string&, int group) { return TailByGroup(group); });

    Raw("Code42", "lpstrChSet", Format4103().save);

    EditorFormat f45 = Format4098();
    Map("Code45", "lpstrChSet", f45.save);
    List("Code45", "lpstrChasbanHe", HehJoined(f45.save));
    List("Code45", "lpstrLa_A", { 184, 185, 193 });
    TailedLetters("Code45", [](const std::string& name, int) {
        for (const char* m : kMarked4098)
            if (name == m)
                return 142;
        return 143;
    });
}

// Format 4101 (save 51, load 70): tails 160 (beh group but noon) and 131 (sad, dad, feh, qaf)
// after the end forms; 144 after the connecting form of the marker letters seen, sheen and noon,
// which the load turns back into their end forms; 138 alef with kasratan (the save's 130 6, the
// load's alef and 6). Moved: alef joined (131), left guillemet (138), peh's end form (144).
const char* const kMarked4101[] = { "seen", "sheen", "noon" };

EditorFormat Format4101()
{
    EditorFormat f = MakeEditorFormat({ 131, 138, 144, 160 },
                                      { R("alef").e0[chart::Fin], R("left_guillemet").e0[0], R("peh").e0[chart::Fin] });
    for (const char* name : kMarked4101)
        f.save[size_t(R(name).e0[chart::Fin])] = f.save[size_t(R(name).e0[chart::Med])];
    f.load[131] = f.load[144] = f.load[160] = 0;
    f.load[138] = R("alef").e0[chart::Iso];
    return f;
}

void Format4101Tables()
{
    EditorFormat f = Format4101();
    Map("Code51", "lpstrChSet", f.save);
    List("Code51", "lpstrChasbanHe", HehJoined(f.save));
    TailedLetters("Code51", [](const std::string& name, int group) {
        for (const char* m : kMarked4101)
            if (name == m)
                return 144;
        return group == 0 ? 160 : 131;
    });
    std::vector<std::pair<int, int>> marked;
    for (const char* name : kMarked4101)
        marked.push_back({ f.save[size_t(R(name).e0[chart::Med])], R(name).e0[chart::Fin] });
    Map("Code70", "lpstrChSet", f.load);
    Pair("Code70", "lpstrDoubelState", "lpstrNewState", marked);
    // Codes 65, 66, 67, 68 and 71 share the marker letters, so 65, 66, 68 and 71 read format 4101
    // too, into the text encoding as code 70 does: a marker letter before 144 is its end form
    // (whether the letter before joins it or not: the text encoding's end form is one code);
    // code 71 writes a marker letter that no 144 follows as its connecting form, and maps it to
    // its end form before 144.
    const Bytes& letters = Data("Code70", "lpstrDoubelState");
    const Bytes& ends = Data("Code70", "lpstrNewState");
    Bytes connecting;
    for (int b : letters)
        connecting.push_back(f.load[size_t(b)]);
    for (const char* code : { "Code65", "Code66", "Code68", "Code71" })
        List(code, "lpstrDomDar", letters);
    for (const char* code : { "Code65", "Code66", "Code68" })
        Map(code, "lpstrChSet", f.load);
    // Code 71's map meets a marker letter only before 144: there it is the end form.
    Bytes load71 = f.load;
    for (size_t i = 0; i < letters.size(); ++i)
        load71[size_t(letters[i])] = ends[i];
    Map("Code71", "lpstrChSet", load71);
    List("Code65", "lpstrChasban", ends);
    List("Code68", "lpstrChasban", ends);
    List("Code66", "lpstrChasbanHarf_B", ends);
    List("Code66", "lpstrNewHarf_B", ends);
    List("Code71", "lpstrChasbanHarf", connecting);
    List("Code71", "lpstrNewHarf", connecting);
    List("Code67", "lpstrDobelState", letters);
    // Code 67 reads format 4101 too, with 144 and 160 (the bytes that end a letter of the beh
    // group) as its marker set: a marker letter before either is its end form, and neither
    // writes anything itself.
    Map("Code67", "lpstrChSet", f.load);
    List("Code67", "lpstrDom", { 144, 160 });
    List("Code67", "lpstrChasban", ends);
    // The second bytes that the lam pairs of codes 57, 58 and 59 name: the pair consumes them.
    List("Code57", "lpstrNext", { 203, 204, 209, 210, 211, 241 });
    List("Code59", "lpstrNext", { 203, 204, 209, 210, 211, 241 });
    List("Code58", "lpstrNext", { 203, 210, 211 });
}

// ---- layouts of letters in cells: code 13 and codes 57-60 -----------------------------------

// Code 13 reads the two-cell layout and writes the split layout, which codes 57 to 60 read back
// into the text encoding. Both are the text encoding's codes but for what their rules fix:
// - the split layout (57-60): lam's end form and yeh's connecting form at the first spare codes
//   (code 58's "Allah" byte is 242, and the maps of 57, 58 and 60 end before 254); a lam-alef is
//   the lam part 195 and the alef byte 210 (209 reads alike); a joined alef with madda or hamza
//   below is the joined alef's stem 196 and its sign, 203 (204 reads alike) or 211; yeh's unjoined
//   and end forms carry their tail 208; the marks above a tall letter are raised, at spare codes;
// - the two-cell layout (13): the lam-alef, the joined alefs with madda or hamza below and yeh's
//   unjoined and end forms are two cells wide, their code then the filler 223; yeh's connecting
//   form is at 194, as in the split layout (13's map ends before 244).
struct SplitLayout {
    int nLamEnd = 193, nYehConnecting = 194, nLamPart = 195, nAlefStem = 196, nFiller = 223;
    Bytes signs = { 203, 204, 208, 209, 210, 211 };   // bytes that only follow a letter
    Bytes marks, raised;                               // marks above, and their raised codes
    Bytes tall;                                        // the letters that raise a mark above them
};

SplitLayout MakeSplitLayout()
{
    SplitLayout s;
    for (const Row& r : g_pChart->Rows())
        if (r.kind == 'M' && r.HasE0() && r.markClass == 1 && r.ucs.size() == 1)
            s.marks.push_back(r.e0[0]);
    std::sort(s.marks.begin(), s.marks.end());
    for (int c : SpareTextCodes()) {
        if (s.raised.size() == s.marks.size())
            break;
        if (c > s.nAlefStem && std::find(s.signs.begin(), s.signs.end(), c) == s.signs.end())
            s.raised.push_back(c);
    }
    for (const char* name : { "alef", "alef_madda", "alef_hamza_above", "alef_hamza_below", "lam",
                              "lam_alef", "keheh", "gaf", "kaf", "tah", "zah" })
        for (int c : R(name).e0)
            if (c >= 0 && std::find(s.tall.begin(), s.tall.end(), c) == s.tall.end())
                s.tall.push_back(c);
    return s;
}

// The split layout back into the text encoding: what a byte means alone.
Bytes ReadSplit(const SplitLayout& s)
{
    Bytes map = Identity();
    for (int c : SpareTextCodes())
        map[size_t(c)] = 0;
    map[size_t(s.nLamEnd)] = R("lam").e0[chart::Fin];
    map[size_t(s.nYehConnecting)] = R("yeh").e0[chart::Med];
    map[size_t(s.nLamPart)] = R("lam_alef").e0[0];
    map[size_t(s.nAlefStem)] = R("alef").e0[chart::Fin];
    for (size_t i = 0; i < s.marks.size(); ++i)
        map[size_t(s.raised[i])] = s.marks[i];
    map[242] = 0;   // code 58's "Allah", which its rule writes
    map[254] = 0;
    return map;
}

void SplitLayouts()
{
    SplitLayout s = MakeSplitLayout();
    const int lamAlef = R("lam_alef").e0[0];
    const int maddaJ = R("alef_madda").e0[chart::Fin], belowJ = R("alef_hamza_below").e0[chart::Fin];
    const Bytes yehEnds = { R("yeh").e0[chart::Iso], R("yeh").e0[chart::Fin] };

    // Code 13: the second byte follows the position in lpstrAa (203 at 0 and 1, 210 at 2 and 3,
    // 241 at 4, 204 at 5 and 6, 209 at 7 and 8, 211 from 9). The layout has three two-cell
    // letters of that kind, first at 0, 2 and 9; the other positions repeat one of the three
    // (a byte's position is its first), so no byte reaches the second bytes the split layout does
    // not use (241, 204, 209).
    Bytes map13 = Identity();
    map13[size_t(R("lam").e0[chart::Fin])] = s.nLamEnd;
    map13[size_t(lamAlef)] = s.nLamPart;
    map13[size_t(maddaJ)] = map13[size_t(belowJ)] = s.nAlefStem;
    map13[size_t(s.nFiller)] = 0;
    Map("Code13", "lpstrChSet", map13);
    List("Code13", "lpstrErab", s.marks);
    List("Code13", "lpstrFarUpErab", s.raised);
    List("Code13", "lpstrChar", s.tall);
    List("Code13", "lpstrAa", { maddaJ, maddaJ, lamAlef, lamAlef, lamAlef, maddaJ, maddaJ, lamAlef, lamAlef,
                                belowJ, belowJ, belowJ, belowJ });
    List("Code13", "lpstrYe", yehEnds);

    // Codes 57 and 59 read a pair by its first byte: the lam part is lam-alef whatever alef byte
    // follows (the text encoding has one lam-alef code), the stem the joined alef the sign makes.
    // Their case for 65 before 241 never arises: 65 is Latin A here, no byte of lpstrLa.
    Bytes read = ReadSplit(s);
    const int alefJ = R("alef").e0[chart::Fin];
    for (const char* ns : { "Code57", "Code59" }) {
        List(ns, "lpstrLa", { s.nLamPart, s.nAlefStem });
        List(ns, "lpstrLa_Aa", { lamAlef, maddaJ });
        List(ns, "lpstrLa_A", { lamAlef, alefJ });
        List(ns, "lpstrLa_E", { lamAlef, belowJ });
        List(ns, "lpstrYee", yehEnds);
        Map(ns, "lpstrChSet", read);
    }
    List("Code59", "lpstrAlamat", s.signs);
    for (const char* ns : { "Code57", "Code58", "Code59", "Code60" })
        List(ns, "lpstrYe", yehEnds);
    // Code 58: the same, with two first bytes of its own and the "Allah" byte.
    Map("Code58", "lpstrChSet", read);
    List("Code58", "lpstrAlamat", s.signs);
    List("Code58", "lpstrLa", { s.nLamPart, s.nAlefStem });
    List("Code58", "lpstrAa", { lamAlef, maddaJ });
    List("Code58", "lpstrA", { lamAlef, alefJ });
    List("Code58", "lpstrE", { lamAlef, belowJ });
    List("Code58", "lpstrYee", yehEnds);

    // Code 60 writes the code-60 layout: the text encoding's codes, with lam and alef as two
    // codes (lam, then 194, the alef that follows lam; an alef with a sign, its joined code), a
    // shadda with a vowel as the shadda, then the vowel, and 254 the stroke that joins a big
    // letter to the letter after it; yeh's connecting form moves to 193.
    Bytes map60 = read;
    map60[size_t(s.nYehConnecting)] = 193;
    map60[size_t(s.nLamPart)] = R("lam").e0[chart::Med];
    std::vector<std::pair<int, int>> shadda;
    for (const char* v : { "superscript_alef", "dammatan", "fatha", "damma", "kasra", "fathatan" }) {
        int c = R(std::string("shadda_") + v).e0[0];
        shadda.push_back({ c, R(v).e0[0] });
        map60[size_t(c)] = R("shadda").e0[0];
    }
    std::sort(shadda.begin(), shadda.end());
    Pair("Code60", "lpstrTashdid", "lpstrErab", shadda);
    Map("Code60", "lpstrChSet", map60);
    List("Code60", "lpstrAlamat", s.signs);
    List("Code60", "lpstrBigHarf", BigLetters({ "lam", "yeh" }));
    List("Code60", "lpstrLa", { s.nLamPart });
    List("Code60", "lpstrLa_AE", { 203, 211, 204 });
    List("Code60", "lpstrLa_Aa", { maddaJ, belowJ, maddaJ });
    List("Code60", "lpstrAa", { s.nAlefStem });
    List("Code60", "lpstrAa_E", { 203, 211, 204 });
    List("Code60", "lpstrYee", yehEnds);
}

// ---- writers of the editor's formats with their tails: codes 16, 17, 18, 20 -----------------

// Codes 16, 17, 18 and 20 write the text encoding into a format whose letters end in a tail, as
// the saves do: a tailed letter's end form is followed by its tail (lpstrDomDar, lpstrDom), and
// heh's initial code 249 takes the form its neighbour asks for. The byte their rule writes names
// the format: 246, heh alone, and 248, heh joined on both sides, are the text encoding's own
// codes, kept by formats 4102 (code 16, tails 208, 210, 211) and 4098 (code 20, tails 142 and
// 143); 250 is heh joined on both sides in format 4103 (code 18), whose load drops 139, its tail
// here. Code 17 shares code 16's tails and writes heh joined on both sides as 244: it writes
// format 4102 with that heh and teh marbuta exchanged (248 and 244), a layout no code reads.
void TailedWriters()
{
    // Heh before one of these has nothing to join: blanks, line ends, ZWNJ, the signs.
    Bytes ends = { 9, 10, 13, 32, R("zwnj").e0[0] };
    for (const Row& r : g_pChart->Rows())
        if (r.kind == 'S' && r.HasE0() && r.e0[0] >= 128 && ends.size() < 21)
            ends.push_back(r.e0[0]);
    List("Code16", "lpstrAlamat", ends);
    Bytes prev = Data("CCFarsiTables", "lpstrE");
    prev.push_back(R("kashida").e0[0]);
    prev.push_back(R("zwj").e0[0]);
    for (const char* ns : { "Code17", "Code18", "Code20" })
        List(ns, "lpstrPerChasban", prev);

    Bytes save16 = Format4102().save, save17 = save16;
    const int hehMed = R("heh").e0[chart::Med], tehMarbuta = R("teh_marbuta").e0[0];
    for (int c = 0; c < 256; ++c)
        if (save17[size_t(c)] == hehMed || save17[size_t(c)] == tehMarbuta)
            save17[size_t(c)] = save17[size_t(c)] == hehMed ? tehMarbuta : hehMed;
    Map("Code16", "lpstrChSet", save16);
    Map("Code17", "lpstrChSet", save17);
    Map("Code18", "lpstrChSet", Format4103().save);
    Map("Code20", "lpstrChSet", Format4098().save);
    TailedLetters("Code16", [](const std::string&, int group) { return TailByGroup(group); });
    Copy("Code17", "lpstrDomDar", "Code16");
    Copy("Code17", "lpstrDom", "Code16");
    TailedLetters("Code18", [](const std::string&, int) { return 139; });
    TailedLetters("Code20", [](const std::string& name, int) {
        for (const char* m : kMarked4098)
            if (name == m)
                return 142;
        return 143;
    });
}

// Code 34 reads format 4098 into format 4101 (read by code 70): each byte is the 4101 byte of the
// text code it stands for; 4098's tails 142 and 143 become 144, which code 70 drops after a
// letter and reads as the end of seen, sheen and noon; 184 (lam with alef) is lam (241, the rule's
// prefix) and the joined alef. Its four key letters (beh, teh, feh, qaf, of format 4098's seven
// marker letters) are their end form before a tail, else their connecting form; peh and theh,
// which the four leave out, keep their connecting form before a tail. Lam with alef madda or
// hamza above (185, 193) has one byte here: lam-alef, as in the text encoding.
void Code34Layout()
{
    EditorFormat from = Format4098(), to = Format4101();
    Bytes map = Format4098Into(to, 144);
    map[185] = map[193] = R("lam_alef").e0[0];
    Bytes keys, joined;
    for (const char* name : { "beh", "teh", "feh", "qaf" }) {
        const Row& r = R(name);
        keys.push_back(from.save[size_t(r.e0[chart::Med])]);
        joined.push_back(to.save[size_t(r.e0[chart::Med])]);
        map[size_t(keys.back())] = to.save[size_t(r.e0[chart::Fin])];
    }
    Map("Code34", "lpstrChSet", map);
    List("Code34", "lpstrDomDar", keys);
    List("Code34", "lpstrChasban", joined);
}

// Code 69 reads and writes format 4098: its rule writes 184, 4098's byte for lam with alef, for
// lam (241) followed by 142, a tail, which format 4098 never puts after lam (lam ends in its end
// form, 242); its map keeps every byte.
void Code69Layout()
{
    Map("Code69", "lpstrChSet", Identity());
}

// ---- text with letters in one form and Latin runs marked (codes 87-93, read back) -----------

// Codes 87, 89, 91 and 92 read back what the marker writers 11, 37, 61 and 73 write, into the
// text encoding. The writers keep the text encoding's letter forms, so the readers' joining
// lists only have to agree with them: a letter's unjoined code is its one form, and the forms
// the joining test gives are the text encoding's own. The text encoding draws the tail with the
// end form, so the tail bytes the readers write are none (0). Their maps undo the writer's map.
// The marks the readers step over; code 90's are added once the plain Zarnegar layout is made.
Bytes g_markedErab;

Bytes UndoMap(const std::string& writer)
{
    const Bytes& w = Data(writer, "lpstrChSet");
    Bytes back = Identity();
    for (int c = 128; c < int(w.size()); ++c)
        if (w[size_t(c)] != c && w[size_t(c)] > 0 && g_pChart->RowOfE0(w[size_t(c)]) < 0)
            back[size_t(w[size_t(c)])] = c;
    return back;
}

void MarkedLayouts()
{
    // Shared: letters that join the letter before (their unjoined codes), letters that join the
    // letter after (their connecting codes), the marks with the writers' second parts, the
    // letters with four codes.
    Bytes next, prev, marks, four;
    Bytes fourCh87, two, twoCh, four91, four91Ch;
    for (const Row& r : g_pChart->Rows()) {
        if (r.kind == 'M' && r.HasE0())
            marks.push_back(r.e0[0]);
        if (r.kind != 'L' || !r.HasE0() || r.join == 'U')
            continue;
        next.push_back(r.e0[chart::Iso]);
        if (r.join != 'D')
            continue;
        // The letter after the joined yeh with hamza finds it as its writer writes it (code 11
        // and the plain Zarnegar layout: yeh and hamza); the medial codes of the four-code
        // letters join on as well, and the list holds 29.
        if (r.name != "yeh_hamza")
            prev.push_back(r.e0[chart::Ini]);
        if (KnowsPrev(r) && r.e0[chart::Med] != r.e0[chart::Ini])
            prev.push_back(r.e0[chart::Med]);
        if (KnowsPrev(r)) {
            four.push_back(r.e0[chart::Iso]);
            for (Form f : { chart::Fin, chart::Med, chart::Ini })
                fourCh87.push_back(r.e0[f]);
        } else if (TwoForm(r) && r.name != "lam") {   // lam takes its forms by the lam-alef rule
            two.push_back(r.e0[chart::Iso]);
            twoCh.push_back(r.e0[chart::Ini]);
        }
    }
    // Code 91's three-form set holds every letter with forms: a two-form letter joined before
    // only is its end code, joined on both sides or after only its connecting code.
    four91 = four;
    four91Ch = fourCh87;
    for (const Row& r : g_pChart->Rows())
        if (r.kind == 'L' && r.join == 'D' && TwoForm(r)) {
            four91.push_back(r.e0[chart::Iso]);
            for (Form f : { chart::Fin, chart::Med, chart::Ini })
                four91Ch.push_back(r.e0[f]);
        }
    // The writers' second parts of a letter are stepped over as marks. Their hamza below is not:
    // its spare code is a letter of code 73's layout.
    marks.push_back(198);
    marks.push_back(199);
    g_markedErab = marks;
    const int hamzaAbove = R("hamza_above").e0[0];
    Bytes big(two.begin(), two.begin() + 8), dounBig(two.begin() + 8, two.begin() + 12);
    for (int code = 87; code <= 93; ++code) {
        std::string ns = "Code" + std::to_string(code);
        if (code != 90)
            List(ns, "lpstrNextChasban", next);
        List(ns, "lpstrPerChasban", prev);
        if (code == 91 || code == 93) {
            List(ns, "lpstrFourState", four91);
            List(ns, "lpstrFourState_Ch", four91Ch);
        } else {
            List(ns, "lpstrFourState", four);
            if (code != 90)   // code 90's letters already stand in their forms
                List(ns, "lpstrFourState_Ch", fourCh87);
        }
    }
    auto twoForms = [&](const std::string& ns, const char* a, const char* b, size_t n) {
        List(ns, a, Bytes(two.begin(), two.begin() + long(std::min(n, two.size()))));
        List(ns, b, Bytes(twoCh.begin(), twoCh.begin() + long(std::min(n, twoCh.size()))));
    };
    for (const char* ns : { "Code87", "Code88", "Code89" })
        twoForms(ns, "lpstrDoubleState", "lpstrDobelState_Ch", 20);
    twoForms("Code92", "lpstrDoubelState", "lpstrDoubelState_Ch", 20);
    // Code 91's letters are all in its three-form set: its two-form list repeats four of them,
    // which never reach that step.
    List("Code91", "lpstrDoubelState", Bytes(four91.begin(), four91.begin() + 10));
    Bytes four91Ini;
    for (size_t k = 0; k < 10; ++k)
        four91Ini.push_back(four91Ch[3 * k + 2]);
    List("Code91", "lpstrDoubelState_Ch", four91Ini);
    for (const char* ns : { "Code87", "Code89", "Code92" }) {
        List(ns, "lpstrBigHarf", big);
        List(ns, "lpstrDounBigHarf", dounBig);
    }
    const Row& alef = R("alef");
    const Row& alefMadda = R("alef_madda");

    // Code 87 reads code 11: lam, 198 and the tail are lam-alef; the connecting yeh and 198 the
    // joined yeh with hamza. Letters with hamza come back as the letter and the hamza mark.
    const int below11 = Data("Code11", "lpstrHamzeh")[1];
    Map("Code87", "lpstrChSet", UndoMap("Code11"));
    List("Code87", "lpstrChar", { 191, 198, below11 });
    Const("Code87", "chK1", 198);
    Const("Code87", "chK2", 0);
    Const("Code87", "chK3", 0);
    Const("Code87", "chK4", R("lam").e0[chart::Med]);
    Pair("Code87", "lpstrErb", "lpstrLa", { { Data("Code11", "lpstrErab")[0], Data("Code11", "lpstrLa")[0] } });
    Pair("Code87", "lpstrYe", "lpstrWithHamzeh", { { R("yeh").e0[chart::Med], Data("Code11", "lpstrWithHamzeh")[0] } });
    Pair("Code87", "lpstrA", "lpstrA_Ch", { { alef.e0[chart::Iso], alef.e0[chart::Fin] },
                                           { alefMadda.e0[chart::Iso], alefMadda.e0[chart::Fin] } });

    // Code 88: the text encoding itself, letters in one form; the directional marks are dropped
    // and a free alef after a joining letter joins it.
    List("Code88", "lpstrChar", { R("lrm").e0[0], R("rlm").e0[0], R("zwj").e0[0] });
    Const("Code88", "chK1", alef.e0[chart::Iso]);
    Const("Code88", "chK2", alef.e0[chart::Fin]);

    // Code 89 reads code 37: an alef before the hamza above or below is the alef with it; 198
    // after the unjoined heh closes it. The hamza on waw comes back as waw.
    const Bytes hamzeh37 = Data("Code37", "lpstrHamzeh");
    Map("Code89", "lpstrChSet", UndoMap("Code37"));
    List("Code89", "lpstrChar", { 191, 198, hamzeh37[0], hamzeh37[1] });
    Const("Code89", "chK1", 198);
    Const("Code89", "chK2", hamzeh37[0]);
    Const("Code89", "chK3", hamzeh37[1]);
    Const("Code89", "chK4", 0);
    Const("Code89", "chK5", 0);
    Const("Code89", "chK6", R("heh").e0[chart::Iso]);
    Const("Code89", "chK7", R("heh").e0[chart::Iso]);
    Pair("Code89", "lpstrTe", "lpstrTe_Ch", { { alef.e0[chart::Iso], alef.e0[chart::Fin] },
                                             { alefMadda.e0[chart::Iso], alefMadda.e0[chart::Fin] } });
    List("Code89", "lpstrAa", { alef.e0[chart::Iso], alef.e0[chart::Fin] });
    List("Code89", "lpstrNew_Aa", { R("alef_hamza_above").e0[chart::Iso], R("alef_hamza_above").e0[chart::Fin] });
    List("Code89", "lpstrNew_E", { R("alef_hamza_below").e0[chart::Iso], R("alef_hamza_below").e0[chart::Fin] });

    // Code 91 reads code 61: 180 is lam's end form with the byte 204 after it.
    Map("Code91", "lpstrChSet", UndoMap("Code61"));
    List("Code91", "lpstrTwoState", { 180 });
    List("Code91", "lpstrTwoState_Ch", { R("lam").e0[chart::Iso], R("lam").e0[chart::Iso] });
    List("Code91", "lpstrMad", { 204 });

    // Code 92 reads code 73: a free alef before the hamza above is the alef with it (joined
    // when a letter joins it), and « is 138 with 199 after it.
    const Bytes hamzeh73 = Data("Code73", "lpstrHamzeh");
    Map("Code92", "lpstrChSet", UndoMap("Code73"));
    List("Code92", "lpstrChar", { 191, 199, hamzeh73[0], hamzeh73[1] });
    List("Code92", "lpstrAn", { hamzeh73[0] });
    const int guillemet = R("left_guillemet").e0[0];
    for (auto [name, value] : std::vector<std::pair<const char*, int>>{
             { "chK1", alef.e0[chart::Iso] }, { "chK2", alef.e0[chart::Fin] },
             { "chK3", R("alef_hamza_above").e0[chart::Fin] }, { "chK4", 0 }, { "chK5", 0 },
             { "chK6", 199 }, { "chK7", R("alef_hamza_above").e0[chart::Iso] }, { "chK8", guillemet },
             { "chK9", hamzeh73[0] }, { "chK10", guillemet } })
        Const("Code92", name, value);

    // Code 93 (no writer): the text encoding with letters in one form; a hamza after alef, waw or
    // yeh makes the letter that carries it.
    Map("Code93", "lpstrChSet", Identity());   // its map stops before 254
    List("Code93", "lpstrChar", { R("hamza").e0[0], hamzaAbove, below11 });
    List("Code93", "lpstrHamzeh", { hamzaAbove, below11, R("hamza").e0[0] });
    List("Code93", "lpstrTwoState", { alef.e0[chart::Iso], alef.e0[chart::Fin], R("waw").e0[0],
                                      R("yeh").e0[chart::Iso], R("yeh").e0[chart::Med] });
    List("Code93", "lpstrWhitHamzeh", { R("waw_hamza").e0[0], R("waw_hamza").e0[0], R("yeh_hamza").e0[chart::Iso],
                                        R("yeh_hamza").e0[chart::Iso], R("yeh_hamza").e0[chart::Med],
                                        R("yeh_hamza").e0[chart::Med] });
    List("Code93", "lpstrDoubelState", Bytes(four91.begin(), four91.begin() + 12));
    Bytes four93Ini;
    for (size_t k = 0; k < 12; ++k)
        four93Ini.push_back(four91Ch[3 * k + 2]);
    List("Code93", "lpstrDoubelState_Ch", four93Ini);

    // Symbols of a Zarnegar document's symbol font: the text encoding has no glyphs for them, so
    // a record is the symbol's name in parentheses; the brackets, whose records are one byte
    // long, stay brackets. Members with single bytes keep the key.
    const std::string keys = "123456789:;<=>()";
    Bytes records(17 * 30, 0);
    for (int k = 0; k < 16; ++k) {
        std::string text = k < 14 ? "(symbol " + std::to_string(k + 1) + ")" : std::string(1, keys[size_t(k)]) + " ";
        for (size_t i = 0; i < text.size(); ++i)
            records[size_t(30 * k) + i] = (unsigned char)text[i];
    }
    for (const char* ns : { "Code87Zar", "Code88Zar", "Code89Zar", "Code90Zar", "Code92Zar" })
        Grid(ns, "aachSymbol", records);
    for (const char* ns : { "Code91Zar", "Code93Zar" })
        List(ns, "lpstrSymbol", Bytes(keys.begin(), keys.end()));

}

// Code 90 reads the plain Zarnegar layout that code 55 writes, back into the text encoding. The
// layout keeps the text encoding's codes but writes a two-form letter as its connecting code (the
// end form with the tail 191 after it), the alefs as 144 and 129 with the hamza after them, lam
// and alef as 180 (lam's end code before an alef with hamza), the letters with hamza as their
// carrier, the hamza and the tail, the marks from 200 on with the shadda at 190.
void Code90Layout()
{
    const char* ns = "Code90";
    const Bytes& w = Data("Code55", "lpstrChSet");
    const Row& yh = R("yeh_hamza");
    std::set<int> carried = { yh.e0[chart::Iso], yh.e0[chart::Ini], R("waw_hamza").e0[0] };
    // The map undoes the writer's: the first text code written as a byte comes back for it (a
    // connecting code gives its end code, 144 the free alef); < and > are exchanged back; the
    // hamza bytes and the one code the writer's marks leave write nothing.
    Bytes back = Identity();
    std::set<int> taken, tailed;
    for (int c : Data("Code55", "lpstrBigHarf"))
        tailed.insert(w[size_t(c)]);
    for (int c = 0; c < 256; ++c)
        if (w[size_t(c)] == c && !tailed.count(c) && (c < 128 || g_pChart->RowOfE0(c) >= 0))
            taken.insert(c);    // a code the writer keeps comes back as itself
    for (int c = 0; c < 256; ++c) {
        int t = w[size_t(c)];
        // The guillemets are written as ASCII brackets: those stay brackets.
        if (t == c || t == 0 || (t < 128 && c >= 128) || carried.count(c) || taken.count(t))
            continue;
        back[size_t(t)] = c;
        taken.insert(t);
    }
    const int above = Data("Code55", "lpstrHamzeh")[0], below = Data("Code55", "lpstrHamzeh")[1];
    for (int c : { above, below, 213 })
        back[size_t(c)] = 0;
    Map(ns, "lpstrChSet", back);
    // Marks: the shared list holds the writer's mark bytes too (200 on; the shadda's 190 is a
    // quote of the other layouts and stays out).
    Bytes marks = g_markedErab;
    for (const Row& r : g_pChart->Rows())
        if (r.kind == 'M' && r.HasE0() && w[size_t(r.e0[0])] >= 200 &&
            std::find(marks.begin(), marks.end(), w[size_t(r.e0[0])]) == marks.end())
            marks.push_back(w[size_t(r.e0[0])]);
    for (int code = 87; code <= 93; ++code)
        List("Code" + std::to_string(code), "lpstrErab", marks);
    // A letter joins on when a letter that joins the letter before follows it: every byte such
    // a letter is written as, and lam-alef's byte. The list holds 41: the lam-alef glyph, lam
    // before an alef with hamza, the shadda, ZWJ and the kashida, which the writer also puts after
    // a connecting letter, find no place (the letter before them comes back as its end form).
    const int shadda = w[size_t(R("shadda").e0[0])];
    Bytes next;
    auto add = [&](int b) {
        if (b > 0 && std::find(next.begin(), next.end(), b) == next.end())
            next.push_back(b);
    };
    for (const Row& r : g_pChart->Rows())
        if (r.HasE0() && IsLetter(r) && r.join != 'U' && !carried.count(r.e0[0]))
            for (Form f : { chart::Fin, chart::Med })
                if (r.name != "alef_maksura")
                    add(w[size_t(r.e0[f])]);
    add(180);
    List(ns, "lpstrNextChasban", next);
    // The three-form letters already stand in their forms: the step keeps the code.
    Bytes fourCh;
    for (int c : Data(ns, "lpstrFourState"))
        for (int i = 0; i < 3; ++i)
            fourCh.push_back(c);
    List(ns, "lpstrFourState_Ch", fourCh);
    // Two-form letters: the connecting code joins on; alone it is the end form (the map).
    Bytes two;
    for (int c : Data("Code55", "lpstrBigHarf"))
        two.push_back(w[size_t(c)]);
    List(ns, "lpstrDoubelState", two);
    List(ns, "lpstrDoubelState_Ch", two);
    List(ns, "lpstrChar", { 191 });
    const Row& alef = R("alef");
    const Row& madda = R("alef_madda");
    Pair(ns, "lpstrAa", "lpstrAa_Ch", { { w[size_t(alef.e0[chart::Iso])], alef.e0[chart::Fin] },
                                        { w[size_t(madda.e0[chart::Iso])], madda.e0[chart::Fin] } });
    // The shadda before fatha or damma is the shadda with the vowel.
    Pair(ns, "lpstrErb", "lpstrTashdid", { { w[size_t(R("fatha").e0[0])], R("shadda_fatha").e0[0] },
                                           { w[size_t(R("damma").e0[0])], R("shadda_damma").e0[0] } });
    List(ns, "lpstrErbHamzeh", { above, below });
    // The carriers of the letters with hamza: the free and connecting yeh, and waw.
    List(ns, "lpstrHamzeh", { above });
    List(ns, "lpstrTwoState", { w[size_t(yh.e0[chart::Iso])], w[size_t(yh.e0[chart::Ini])], w[size_t(R("waw_hamza").e0[0])] });
    List(ns, "lpstrWithHamzeh1", { yh.e0[chart::Iso], yh.e0[chart::Ini] });
    List(ns, "lpstrWithHamzeh2", { yh.e0[chart::Iso], yh.e0[chart::Iso], yh.e0[chart::Ini], yh.e0[chart::Ini],
                                   R("waw_hamza").e0[0], R("waw_hamza").e0[0] });
    Const(ns, "chK1", Data("Code55", "chLamHamza")[0]);
    Const(ns, "chK2", 180);
    Const(ns, "chK3", R("lam").e0[chart::Ini]);
    Const(ns, "chK4", shadda);
}

// Codes 87-93 read a Zarnegar document's text (what ConvertChar55Zar writes) back into the text
// encoding. Every member's map undoes the document layout: a byte comes back as the first text
// code written as it (a code kept comes back as itself), the glyphs from 65 on as their letters,
// the marks as the text's marks, 191 and 192 (lam of lam-alef) as lam, 229 as the digit zero;
// 200-205, 228 and 255 write nothing. The members whose maps stop at 228 lose the letters from
// 229 on, as their maps' length has it. Cases the layout has no text for name a byte no text
// code is written as (`none`), so they never fire.
void ZarnegarReaders()
{
    ZarLayout z = ZarnegarDocumentLayout();
    Bytes back = Identity();
    std::set<int> taken;
    for (int c = 0; c < 256; ++c)
        if (z.map[size_t(c)] == c)
            taken.insert(c);
    for (int c = 0; c < 256; ++c) {
        int t = z.map[size_t(c)];
        if (t > 0 && !taken.count(t) && !(t < 32 && c >= 32)) {
            back[size_t(t)] = c;
            taken.insert(t);
        }
    }
    for (auto& t : z.taza)
        for (int i = 0; i < 3; ++i)
            back[size_t(t.second + i)] = t.first;
    for (auto& j : z.joined)
        back[size_t(j.second)] = j.first;
    back[size_t(z.map['&'])] = '&';
    const int lam = R("lam").e0[chart::Ini];
    back[191] = back[192] = lam;
    back[229] = '0';
    for (int c : { 200, 201, 202, 203, 204, 205, 228, 255 })
        back[size_t(c)] = 0;
    back[size_t(z.hamza)] = back[215] = R("hamza_above").e0[0];
    int none = 0;
    for (int c = 193; c < 256 && !none; ++c)
        if (!taken.count(c) && !ZarFixed(c) && back[size_t(c)] == c)
            none = c;
    if (!none)
        throw std::runtime_error("Zarnegar readers: no byte is free");
    for (int code = 87; code <= 93; ++code)
        Map("Code" + std::to_string(code) + "Zar", "lpstrChSet", back);
    // Bytes of the layout that carry no text.
    const Bytes alamat = { 228, 200, 201, 202, 203, 204, 205 };
    for (auto [ns, n] : std::vector<std::pair<const char*, size_t>>{
             { "Code87Zar", 7 }, { "Code88Zar", 3 }, { "Code89Zar", 7 }, { "Code90Zar", 7 }, { "Code91Zar", 7 },
             { "Code92Zar", 7 }, { "Code93Zar", 7 } })
        List(ns, "lpstrAlamat", Bytes(alamat.begin(), alamat.begin() + long(n)));
    const Row& yeh = R("yeh");
    const Row& yh = R("yeh_hamza");
    const Bytes ye = { z.map[size_t(yeh.e0[chart::Iso])], z.map[size_t(yeh.e0[chart::Ini])] };
    const Bytes yee = { yh.e0[chart::Iso], yh.e0[chart::Ini] };
    const int heh = R("heh").e0[chart::Fin], hamzaAbove = R("hamza_above").e0[0];
    const Bytes alefs = Data("Code55Zar", "lpstrChar"), alefText = Data("Code55Zar", "lpstrAa_E");
    const int lamAlef = R("lam_alef").e0[0];
    const Row& alef = R("alef");
    // A carrier and the hamza after it: waw, the free alef and the joined one.
    const Bytes carriers = { R("waw").e0[0], alef.e0[chart::Iso], alef.e0[chart::Fin] };
    const Bytes carried = { R("waw_hamza").e0[0], R("alef_hamza_above").e0[chart::Iso], R("alef_hamza_above").e0[chart::Fin] };
    for (const char* ns : { "Code87Zar", "Code89Zar", "Code90Zar", "Code91Zar", "Code93Zar" }) {
        List(ns, "lpstrYe", ye);
        List(ns, "lpstrYee", yee);
    }
    // "Allah": lam, lam, the hamza mark the writer reads there, heh.
    List("Code87Zar", "lpstrLelah", { lam, hamzaAbove, heh });
    List("Code90Zar", "lpstrLelah", { lam, hamzaAbove, heh });
    for (const char* ns : { "Code88Zar", "Code89Zar", "Code92Zar" })
        List(ns, "lpstrLelah", { lam, heh });

    // Member 87: lam, a mark and the plain alef is lam-alef and the mark; lam (191/192) and the
    // madda or the hamza is lam-alef; a carrier and the hamza the letter with it.
    List("Code87Zar", "lpstrA_E", { alefs[0] });
    List("Code87Zar", "lpstrLaA", { lamAlef });
    List("Code87Zar", "lpstrChar", carriers);
    List("Code87Zar", "lpstrNewChar", carried);
    List("Code87Zar", "lpstrLa", { 191, 192 });
    List("Code87Zar", "lpstrLa_A", { lamAlef, lamAlef });
    List("Code87Zar", "lpstrLa_e", { lamAlef, lamAlef });
    List("Code87Zar", "lpstrBigHarf", { none });
    List("Code87Zar", "lpstrDom", { none });
    Const("Code87Zar", "chK0", z.allah);
    Const("Code87Zar", "chK1", 215);
    Const("Code87Zar", "chK2", 215);
    Const("Code87Zar", "chK3", z.hamza);
    Const("Code88Zar", "chK0", z.allah);

    // Member 89: lam before the hamza or the madda is lam-alef; the tails and the tah's pairs
    // have no text.
    List("Code89Zar", "lpstrBigHarf", { none });
    List("Code89Zar", "lpstrDom", { none });
    List("Code89Zar", "lpstrLa", { 191, 192 });
    List("Code89Zar", "lpstrNext", { 215, 208 });
    List("Code89Zar", "lpstrLa_e", { lamAlef, lamAlef });
    List("Code89Zar", "lpstrA_E", { none });
    List("Code89Zar", "lpstrA", { none });
    Const("Code89Zar", "chK0", z.allah);
    Const("Code89Zar", "chK1", none);
    Const("Code89Zar", "chK2", z.hamza);

    // Member 90: the shadda pairs, lam-alef with its alef, the free alef and the madda (alef
    // madda) or the carried hamza (alef with hamza), a carrier and the hamza, the yeh with hamza
    // over up to two marks, "Allah".
    const Bytes& m = z.map;
    Pair("Code90Zar", "lpstrErab", "lpstrZelkErb",
         { { m[size_t(R("fatha").e0[0])], R("shadda_fatha").e0[0] },
           { m[size_t(R("superscript_alef").e0[0])], R("superscript_alef").e0[0] },
           { 215, hamzaAbove } });
    List("Code90Zar", "lpstrLa", { 191, 192 });
    List("Code90Zar", "lpstrA_E", Bytes(alefs.begin(), alefs.begin() + 3));
    List("Code90Zar", "lpstrA", Bytes(alefText.begin(), alefText.begin() + 3));
    List("Code90Zar", "lpstrAa", { none, alef.e0[chart::Iso] });   // 128 + k: only 129 is a letter
    List("Code90Zar", "lpstrE", { none, R("alef_hamza_above").e0[chart::Iso] });
    List("Code90Zar", "lpstrWithAn", { none });
    List("Code90Zar", "lpstrChar", carriers);
    List("Code90Zar", "lpstrNewChar", carried);
    for (auto [name, value] : std::vector<std::pair<const char*, int>>{
             { "chK1", z.hamza }, { "chK2", z.hamza }, { "chK3", 215 }, { "chK4", none }, { "chK5", lam }, { "chK6", z.allah } })
        Const("Code90Zar", name, value);

    // Member 91: the text has one code per mark, so a mark after a tall or deep letter stays
    // itself; the letters that take a second byte have none.
    Bytes up, down, tall, deep;
    for (const Row& r : g_pChart->Rows()) {
        if (r.kind != 'M' || !r.HasE0())
            continue;
        (r.name == "kasra" || r.name == "kasratan" ? down : up).push_back(m[size_t(r.e0[0])]);
    }
    for (const char* name : { "alef", "alef_madda", "alef_hamza_above", "alef_hamza_below", "lam", "keheh", "gaf", "kaf", "tah", "zah" })
        for (int c : R(name).e0)
            if (std::find(tall.begin(), tall.end(), m[size_t(c)]) == tall.end() && m[size_t(c)])
                tall.push_back(m[size_t(c)]);
    for (const char* name : { "reh", "zain", "jeh", "waw", "waw_hamza", "noon", "yeh", "meem", "jeem", "hah", "khah", "tcheh", "ain", "ghain" })
        for (int c : R(name).e0)
            if (std::find(deep.begin(), deep.end(), m[size_t(c)]) == deep.end() && m[size_t(c)])
                deep.push_back(m[size_t(c)]);
    auto backOf = [&](const Bytes& v) {
        Bytes o;
        for (int b : v)
            o.push_back(back[size_t(b)]);
        return o;
    };
    up.resize(std::min(up.size(), size_t(12)));
    tall.resize(std::min(tall.size(), size_t(21)));
    deep.resize(std::min(deep.size(), size_t(38)));
    List("Code91Zar", "lpstrUpErb", up);
    List("Code91Zar", "lpstrFarUpErb", backOf(up));
    List("Code91Zar", "lpstrFarUpChar", tall);
    List("Code91Zar", "lpstrDounErb", down);
    List("Code91Zar", "lpstrFarDounErb", backOf(down));
    List("Code91Zar", "lpstrFarDounChar", deep);
    List("Code91Zar", "lpstrChar", { none });
    List("Code91Zar", "lpstrNewChar", { none });
    Const("Code91Zar", "chK0", z.hamza);

    // Member 92: the tails have no text.
    List("Code92Zar", "lpstrBigHarf", { none });
    List("Code92Zar", "lpstrDom", { none });
    Const("Code92Zar", "chK0", z.allah);
    Const("Code92Zar", "chK1", none);

    // Member 93: a carrier and the yeh's hamza; lam (191/192) and the plain alef is lam-alef.
    List("Code93Zar", "lpstrLan", { none });
    List("Code93Zar", "lpstrA", { none });
    List("Code93Zar", "lpstrNewA", { none });
    List("Code93Zar", "lpstrChar", ye);
    List("Code93Zar", "lpstrNewChar", yee);
    List("Code93Zar", "lpstrLa", { 191, 192 });
    List("Code93Zar", "lpstrA_E", { alefs[0] });
    List("Code93Zar", "lpstrLa_A", { lamAlef });
    Const("Code93Zar", "chK0", z.hamza);
    Const("Code93Zar", "chK1", none);
}

// ---- output ----------------------------------------------------------------------------------

std::string CArray(const Table& t)
{
    std::ostringstream o;
    int n = int(t.data.size());
    for (int i = 0; i < n; ++i) {
        if (i % 16 == 0)
            o << "\n    ";
        o << t.data[i] << ",";
    }
    if (!t.nRows && t.kind != "raw")
        o << " 0";   // the terminating 0
    o << "\n";
    return o.str();
}

std::string Decl(const Table& t)
{
    std::ostringstream o;
    if (t.nRows)
        o << t.name << "[" << t.nRows << "][" << t.nEntries << "]";
    else if (t.kind == "raw")
        o << t.name << "[" << t.nEntries << "]";
    else
        o << t.name << "[" << t.nEntries + 1 << "]";
    return o.str();
}

void Write(const std::string& strHeader, const std::string& strSource)
{
    std::ostringstream h, c;
    h << "// Generated by tools/encoding/encgen from tools/encoding/chart.tsv and tables.tsv. Do not edit.\n"
         "// Every list holds its fixed count of entries and a terminating 0 (the declared size is one\n"
         "// more); byte maps hold one entry per byte below their length, then a 0.\n"
         "#pragma once\n#include <windows.h>\n";
    c << "// Generated by tools/encoding/encgen from tools/encoding/chart.tsv and tables.tsv. Do not edit.\n"
         "#include \"zelk_tables.h\"\n";
    std::string ns;
    for (const Table& t : g_aTables) {
        if (t.ns != ns) {
            if (!ns.empty()) {
                h << "}\n";
                c << "}\n";
            }
            ns = t.ns;
            h << "\nnamespace " << ns << " {\n";
            c << "\nnamespace " << ns << " {\n";
        }
        if (t.kind == "const") {
            h << "const BYTE " << t.name << " = " << t.data[0] << ";\n";
            continue;
        }
        if (!t.note.empty())
            h << "// " << t.name << ": " << t.note << "\n";
        h << "extern const BYTE " << Decl(t) << ";\n";
        c << "const BYTE " << Decl(t) << " = {" << CArray(t) << "};\n";
        if (t.kind == "list")
            c << "static_assert(sizeof(" << t.name << ") == " << t.nEntries + 1 << ", \"" << t.name << " has "
              << t.nEntries << " entries\");\n";
    }
    h << "}\n";
    c << "}\n";
    // Every namespace's tables as one list (name and count of entries), for code that takes a
    // code's tables as a set: ZELK_TABLES_Code05(X) expands X(Code05, lpstrChSet, 256) ...
    h << "\n";
    ns.clear();
    for (const Table& t : g_aTables) {
        if (t.kind == "const" || t.nRows)
            continue;
        if (t.ns != ns) {
            h << (ns.empty() ? "" : "\n") << "#define ZELK_TABLES_" << t.ns << "(X)";
            ns = t.ns;
        }
        h << " \\\n    X(" << t.ns << ", " << t.name << ", " << t.nEntries << ")";
    }
    h << "\n";
    std::ofstream(strHeader) << h.str();
    std::ofstream(strSource) << c.str();
}


// ---- the print-font glyph sets of the document conversions 48, 49 and 50 ---------------------

// The glyphs a conversion adds to a font, numbered by what they draw: one code per key, the
// first free code from 1 on that is no control byte the text treats specially (TAB, LF, CR),
// no backslash (markup would start there) and not reserved by a rule's arithmetic.
struct GlyphSet {
    std::string what;
    std::map<std::string, int> codes;
    std::set<int> taken;
    int next = 1;
    int Get(const std::string& key)
    {
        auto it = codes.find(key);
        if (it != codes.end())
            return it->second;
        while (next < 256 && (taken.count(next) || next == 9 || next == 10 || next == 13 || next == 92))
            ++next;
        if (next > 255) {
            g_aErrors.push_back(what + ": no code left for " + key);
            return 255;
        }
        taken.insert(next);
        return codes[key] = next++;
    }
    // n consecutive codes for one key (a glyph with its neighbours); the first of them.
    int GetRun(const std::string& key, int n)
    {
        auto it = codes.find(key);
        if (it != codes.end())
            return it->second;
        int c = next;
        auto free = [&](int x) { return x < 256 && !taken.count(x) && x != 9 && x != 10 && x != 13 && x != 92; };
        for (;; ++c) {
            bool ok = true;
            for (int k = 0; k < n; ++k)
                ok = ok && free(c + k);
            if (ok || c > 255)
                break;
        }
        if (c > 255) {
            g_aErrors.push_back(what + ": no run left for " + key);
            return 255 - n;
        }
        for (int k = 0; k < n; ++k)
            taken.insert(c + k);
        return codes[key] = c;
    }
};

// The first n dual-joining letters in the form that joins the next one: medial when the letter
// before joins them, else initial.
Bytes LettersBefore(int n, bool bJoined);

// The glyphs of letters in front of a following letter of a group: one per letter, group and
// joining state, so that families of one skeleton share their glyphs.
Bytes FormsOf(GlyphSet& set, const Bytes& letters, int n, const std::string& group, bool bJoined);

// The letters the print conversions' rules name: lam, lam-alef, kaf, meem, the following
// letters of the ligature families and the end of the word ligature.
void PrintLetters(const std::string& ns);

// The dual-joining letters in chart order: the letters that have a form in front of another.
std::vector<const Row*> DualJoiners()
{
    return Rows([](const Row& r) { return r.kind == 'L' && r.join == 'D' && r.HasE0() && r.name != "yeh_hamza"; });
}

// The text-encoding marks in code order.
Bytes TextMarks()
{
    Bytes v;
    for (const Row& r : g_pChart->Rows())
        if (r.kind == 'M' && r.HasE0())
            v.push_back(r.e0[0]);
    std::sort(v.begin(), v.end());
    return v;
}

const Row& RowOfText(int c) { return g_pChart->Rows()[size_t(g_pChart->RowOfE0(c))]; }

Bytes LettersBefore(int n, bool bJoined)
{
    std::vector<const Row*> dual = DualJoiners();
    Bytes v;
    for (int i = 0; i < n && i < int(dual.size()); ++i)
        v.push_back(dual[size_t(i)]->e0[bJoined ? chart::Med : chart::Ini]);
    return v;
}

Bytes FormsOf(GlyphSet& set, const Bytes& letters, int n, const std::string& group, bool bJoined)
{
    Bytes v;
    for (int i = 0; i < n && i < int(letters.size()); ++i)
        v.push_back(set.Get(group + ":" + RowOfText(letters[size_t(i)]).name + (bJoined ? ":joined" : ":free")));
    return v;
}

void PrintLetters(const std::string& ns)
{
    Const(ns, "chLam", R("lam").e0[chart::Ini]);
    Const(ns, "chLa", R("lam_alef").e0[0]);
    Const(ns, "chKaf", R("keheh").e0[chart::Med]);
    Const(ns, "chMim", R("meem").e0[chart::Med]);
    Const(ns, "chBMim", R("meem").e0[chart::Fin]);
    Const(ns, "chAllahEnd", R("heh").e0[chart::Fin]);
    Const(ns, "chHe", R("heh").e0[chart::Fin]);
    Const(ns, "chHej", R("hah").e0[chart::Fin]);
    Const(ns, "chJim", R("jeem").e0[chart::Fin]);
    Const(ns, "chKhe", R("khah").e0[chart::Fin]);
    Const(ns, "chNon", R("noon").e0[chart::Fin]);
    Const(ns, "chRe", R("reh").e0[0]);
    Const(ns, "chZe", R("zain").e0[0]);
    Const(ns, "chYe", R("yeh").e0[chart::Fin]);
}

// The joining flag of the print codes 48 and 49: the letters that join the letter after them are
// code 52's (the marks, then the joining letters, which the flag steps over and sets by); the text
// encoding has no letter below 0x80, so no code below it updates the flag as a letter does. The
// blank and the ZWNJ break the joining.
void PrintJoining()
{
    List("DocPrn", "lpstrJoinsNextPrn", Data("Code52", "lpstrJoinsNext"));
    List("DocPrn", "lpstrPrnBreak", { ' ', R("zwnj").e0[0] });
}

// The punctuation that the piecewise conversions of library text pass over, in the glyph encoding
// that codes 77 and 78 read: "&|^ #!." where the glyph encoding has them.
void LibTextPunctuation()
{
    Bytes punct;
    for (char ch : std::string("&|^ #!.")) {
        int code = -1;
        for (const Row& r : g_pChart->Rows())
            if (r.ucs.size() == 1 && r.ucs[0] == uint32_t(ch) && r.e1 > 0)
                code = r.e1;
        if (code < 0)
            g_aErrors.push_back(std::string("the glyph encoding has no ") + ch);
        punct.push_back(code);
    }
    List("TextTables", "abyPunctuation", punct);
}

// Code 50: the text view's glyphs (code 52's map) and the glyphs of font-and-colour entry 1,
// which the conversion writes inside a "\i" 1 ... "\E" span. A form of a letter in front of a
// following letter depends on the following letter's skeleton group, so families of one group
// share their glyphs: reh and zain; jeem, hah and khah; yeh in both its rules.
void Doc50Layout()
{
    const char* ns = "Code50";
    GlyphSet span, view;
    span.what = "Code50 set 1";
    view.what = "Code50 view extras";
    // The rules write reh and zain minus 0x10 inside a span: those set-1 codes are theirs.
    span.taken.insert(R("reh").e0[0] - 0x10);
    span.taken.insert(R("zain").e0[0] - 0x10);
    Copy(ns, "lpstrChSet", "Code52");
    Bytes per;
    for (int c : Data("Code52", "lpstrJoinsNext"))
        if (c >= 0x80)
            per.push_back(c);
    List(ns, "lpstrPerChasban", per);
    Bytes notNext;
    for (const char* n : { "dal", "thal", "reh", "zain", "jeh", "waw" })
        notNext.push_back(R(n).e0[0]);
    List(ns, "lpstrNotNextChasban", notNext);
    List(ns, "lpstrChasbanToNext", Data("Code52", "lpstrChasbanToNext"));

    Bytes marks = TextMarks();
    List(ns, "lpstrErab", marks);
    Bytes erb(marks.begin(), marks.begin() + 14), viw;
    for (int m : erb)
        viw.push_back(RowOfText(m).e1);
    List(ns, "lpstrErb", erb);
    List(ns, "lpstrViwErb", viw);
    std::vector<std::pair<int, int>> tanvin;
    for (const char* n : { "fathatan", "dammatan", "shadda_dammatan", "shadda_fathatan" })
        tanvin.push_back({ R(n).e0[0], span.Get(std::string("tanvin:") + n) });
    Pair(ns, "lpstrTanvinErb", "lpstrTanvinViwErb", tanvin);
    Bytes hamze(25, 0);
    for (int m : marks)
        if (m < 25)
            hamze[size_t(m)] = span.Get("hamza with " + RowOfText(m).name);
    Map(ns, "lpstrHamzeErbs", hamze);
    // The doubling marks: the shadda's glyph, then the vowel's.
    Pair(ns, "lpstrTashdid", "lpstrEe", { { R("shadda").e0[0], R("superscript_alef").e1 },
                                          { R("shadda_fatha").e0[0], R("fatha").e1 } });
    Const(ns, "chTashdid", R("shadda").e1);

    Copy(ns, "lpstrTaZa", "Code52");
    Copy(ns, "lpstrChasbanTaZa", "Code52");
    List(ns, "lpstrDoubelState", Data("Code52", "lpstrDobelState"));
    List(ns, "lpstrDoubelState_Ch", Data("Code52", "lpstrDobelState_Ch"));
    Copy(ns, "lpstrAa", "Code52");
    Copy(ns, "lpstrLa_A", "Code52");
    List(ns, "lpstrAlef", { R("alef_madda").e0[chart::Iso], R("alef_madda").e0[chart::Fin] });
    List(ns, "lpstrAlefYe", { R("alef").e0[chart::Iso], R("alef").e0[chart::Fin], R("yeh").e0[chart::Iso],
                              R("yeh").e0[chart::Fin] });

    // Letters before a letter: the first n dual-joining letters.
    auto prev = [&](const char* name, int n, bool bJoined) {
        Bytes v = LettersBefore(n, bJoined);
        List(ns, name, v);
        return v;
    };
    auto forms = [&](const char* name, const Bytes& letters, int n, const std::string& group, bool bJoined) {
        List(ns, name, FormsOf(span, letters, n, group, bJoined));
    };
    Bytes pre = prev("lpstrPrevRe", 10, true);
    forms("lpstrChasbanToRe", pre, 10, "re", true);
    forms("lpstrNotChasbanToRe", pre, 4, "re", false);
    pre = prev("lpstrPrevZe", 6, true);
    forms("lpstrChasbanToZe", pre, 6, "re", true);
    forms("lpstrChasbanToNon", pre, 6, "noon", true);
    pre = prev("lpstrPrevReZe", 13, true);
    forms("lpstrChasbanToReZe", pre, 13, "re2", true);
    forms("lpstrNotChasbanToReZe", pre, 13, "re2", false);
    pre = prev("lpstrPrevBigMim", 6, false);
    forms("lpstrNotChasbanToBigMim", pre, 6, "bigmeem", false);
    pre = prev("lpstrBigMimChasban", 7, true);
    forms("lpstrChasbanToBigMim", pre, 7, "bigmeem", true);
    pre = prev("lpstrPrevGim", 9, false);
    forms("lpstrChasbanToGim", pre, 9, "jeem", false);
    pre = prev("lpstrPrevHe", 11, false);
    forms("lpstrChasbanToHe", pre, 12, "jeem", false);
    pre = prev("lpstrPrevKhe", 7, false);
    forms("lpstrChasbanToKhe", pre, 7, "jeem", false);
    pre = prev("lpstrPrevMim", 11, false);
    forms("lpstrNotChasbanToMim", pre, 11, "meem", false);
    pre = prev("lpstrPrevYe", 14, true);
    forms("lpstrChasbanToYe", pre, 11, "yeh", true);
    forms("lpstrNotChasbanToYe", pre, 14, "yeh", false);
    pre = prev("lpstrPrevYee", 8, true);
    forms("lpstrChasbanToYee", pre, 6, "yeh", true);
    forms("lpstrNotChasbanToYee", pre, 8, "yeh", false);
    pre = prev("lpstrHe_GerdChasban", 8, true);
    forms("lpstrChasbanToHe_Gerd", pre, 8, "heh", true);
    pre = prev("lpstrHe_GerdNoChasban", 9, false);
    forms("lpstrNotChasbanToHe_Gerd", pre, 9, "heh", false);
    // Kaf before a letter, and a letter after meem or lam: the following letter is the key.
    Bytes after = { R("alef").e0[chart::Fin], R("lam").e0[chart::Med], R("lam").e0[chart::Fin],
                    R("meem").e0[chart::Med], R("yeh").e0[chart::Fin] };
    List(ns, "lpstrPrevKaf", after);
    forms("lpstrChasbanToKaf", after, 5, "kaf", true);
    forms("lpstrNotChasbanToKaf", after, 5, "kaf", false);
    List(ns, "lpstrKoll", { Data(ns, "lpstrChasbanToKaf")[1], Data(ns, "lpstrNotChasbanToKaf")[1] });
    Bytes next = { R("meem").e0[chart::Med], R("jeem").e0[chart::Fin], R("hah").e0[chart::Fin],
                   R("khah").e0[chart::Fin], R("yeh").e0[chart::Fin], R("heh").e0[chart::Fin] };
    List(ns, "lpstrNextLam", next);
    forms("lpstrChasbanToNextLam", next, 6, "lam", true);
    List(ns, "lpstrNextMim", next);
    forms("lpstrChasbanToMim", next, 6, "meem after", false);

    // Symbol letters.
    Bytes f1 = { 0x82, 0x83 };
    for (char c : std::string("cfjklmpurswvz#.`"))
        f1.push_back(c);
    f1.push_back(0x84);
    f1.push_back('[');
    f1.push_back(']');
    List(ns, "lpstrFormat1", f1);
    std::string sum = "bdgt$?&@!<";
    Bytes f2;
    for (char c : std::string("ehinqxoy^>") + sum + "\\")
        f2.push_back(c);
    List(ns, "lpstrFormat2", f2);
    std::vector<std::pair<int, int>> sumPairs;
    for (char c : sum)
        sumPairs.push_back({ c, span.Get(std::string("symbol ") + c) });
    Pair(ns, "lpstrSumForm2", "lpstrSumF2Viw", sumPairs);
    Bytes fmt;
    for (char c : std::string("123mz#u"))
        fmt.push_back(c);
    fmt.push_back(0x84);
    List(ns, "lpstrFormat", fmt);
    std::vector<std::pair<int, int>> hroof;
    for (const char* n : { "dal", "thal", "reh", "zain", "jeh", "waw", "waw_hamza" })
        hroof.push_back({ R(n).e0[0], R(n).E1Form(chart::Fin) });
    Pair(ns, "lpstrHroof", "lpstrHroofChasban", hroof);
    std::vector<std::pair<int, int>> adad, yee;
    for (int d = 0; d < 10; ++d)
        adad.push_back({ '0' + d, span.Get("digit " + std::to_string(d)) });
    Pair(ns, "lpstrAdad", "lpstrNewAdad", adad);
    for (const Row* r : { &R("alef_madda"), &R("yeh"), &R("yeh") })
        yee.push_back({ r == &R("alef_madda") ? r->e0[chart::Fin] : 0, r->E1Form(chart::Iso) });
    yee[1].first = R("yeh").e0[chart::Iso];
    yee[2].first = R("yeh").e0[chart::Fin];
    Pair(ns, "lpstrYee", "lpstrNewYee", yee);
    Raw(ns, "lpstrTxtFormat", { '\\', 'i', 1, 0x45, '\\', 'E' });

    // Single letters.
    PrintLetters(ns);
    Const(ns, "chYee", R("alef_maksura").e0[0]);

    // The glyphs the rules write by themselves: inside a span from set 1, else from the view's
    // extras.
    for (const char* n : { "chAllahJoined0", "chAllahJoinedKasra", "chAllahJoined1", "ch8204Span", "chKafOne",
                           "chKafOneJoined", "chBMimTwo", "chBMimTwoJoined", "chQuoteSpan", "chLaWithA",
                           "chLaWithAJoined", "chKafLam", "chKafLam06", "chKafLam13", "chKafA", "chSymC", "chSymJ",
                           "chSymK", "chSymL", "chSymP", "chSymR", "chSymS", "chSymV", "chSymW", "chSymF",
                           "chSymFJoined", "chSymUJoin", "chSymU02", "chSymU0E", "chSymU", "chSymDot", "chSymGrave",
                           "chSymOpen", "chSymClose", "chHamzaSemi1", "chHamzaSemi2", "chHamzaMark1", "chHamzaMark2",
                           "chHamzaMark3", "chSymESpan", "chSymO", "chSymCaretSpan", "chSymGtSpan", "chLam88Span",
                           "chLamMarkA", "chLamMarkAJoined", "chMimReZe", "ch8A07Span", "chYeeYeSpan", "ch8C02",
                           "ch8C02Joined", "ch8C02Tail", "chAlefYe06", "chYeeSpan" })
        Const(ns, n, span.Get(n));
    for (const char* n : { "chParenEnd", "chAllah0", "chAllahKasra", "chAllah1", "ch8204", "chTail0E",
                           "chQuoteLead", "chQuoteLeadJoined", "chQuoteGlyph", "chSymFTail", "chSymM",
                           "chSymZJoined1", "chSymZJoined2", "chSymZ", "chSymHash1", "chSymHash2", "chSymDotTail",
                           "chSymGraveTail", "chHamza17", "chHamza17Joined", "chHamza17Tail", "chSymE", "chSymH",
                           "chSymI", "chSymN", "chSymQ", "chSymX", "chSymY1", "chSymY2", "chSymCaret1",
                           "chSymCaret2", "chSymGt1", "chSymGt2", "chSymGt3", "chLam86", "chLam86Joined", "chLam88",
                           "chLam88Joined", "ch8A07First", "ch8A07Second", "chYee89Joined" })
        Const(ns, n, view.Get(n));
}


// Code 48: print markup for the printer fonts. Font 9 draws the letters as the glyph encoding
// does (code 52's map; its lam-alefs from the plain alef on and its digits are the runs that
// chLaBase and chDigitBase start); the marks are drawn with their glyph-encoding glyphs. The
// glyphs of font 10 and the fixed glyphs G1-G41 are numbered in the conversion's own set,
// letters in front of a letter by skeleton group as in code 50.
void Doc48Layout()
{
    const char* ns = "Code48";
    GlyphSet set;
    set.what = "Code48 glyphs";
    Copy(ns, "lpstrChSet", "Code52");
    Bytes marks = TextMarks(), per;
    List(ns, "lpstrErab", marks);
    std::vector<std::pair<int, int>> erb;
    for (int m : marks)
        erb.push_back({ m, RowOfText(m).e1 });
    Pair(ns, "lpstrErb", "lpstrNewErb", erb);
    for (int c : Data("Code52", "lpstrJoinsNext"))
        if (c >= 0x80)
            per.push_back(c);
    List(ns, "lpstrPerChasban", per);
    List(ns, "lpstrNextChasban", Data("Code52", "lpstrChasbanToNext"));
    List(ns, "lpstrAa", { R("alef").e0[chart::Fin], R("alef_hamza_above").e0[chart::Fin], R("alef_hamza_below").e0[chart::Fin] });
    Bytes alef;
    for (const char* n : { "alef", "alef_madda", "alef_hamza_above", "alef_hamza_below" })
        for (Form f : { chart::Iso, chart::Fin })
            alef.push_back(R(n).e0[f]);
    List(ns, "lpstrAlef", alef);
    List(ns, "lpstrAllah", { R("allah").e1, set.Get("allah joined") });
    Bytes adad;
    for (int d = 0; d < 10; ++d)
        adad.push_back('0' + d);
    List(ns, "lpstrAdad", adad);
    auto chars = [](const std::string& str) { return Bytes(str.begin(), str.end()); };
    Bytes f1 = chars("adhifmnoqxyz*#");
    f1.push_back(R("hamza").e0[0]);
    List(ns, "lpstrFormat1", f1);
    List(ns, "lpstrFormat2", chars("bcejklprstuvw$.?&@!\\^<>[]`"));
    std::vector<std::pair<int, int>> sum;
    for (char c : std::string("bcejklprstv$?&@!\\<"))
        sum.push_back({ c, set.Get(std::string("symbol ") + c) });
    Pair(ns, "lpstrSumForm2", "lpstrSumF2QP", sum);
    Bytes ee = { R("yeh").e0[chart::Iso], R("yeh").e0[chart::Fin], R("alef_maksura").e0[0] }, newEe;
    for (int c : ee)
        for (int j = 0; j < 2; ++j)
            newEe.push_back(set.Get("before kasra:" + std::to_string(c) + (j ? ":joined" : ":free")));
    List(ns, "lpstrEe", ee);
    List(ns, "lpstrNewEe", newEe);
    std::vector<std::pair<int, int>> tanvin;
    for (const char* n : { "fathatan", "kasratan", "dammatan", "shadda_dammatan", "shadda_fathatan" })
        tanvin.push_back({ R(n).e0[0], R(n).e1 });
    Pair(ns, "lpstrTanvin", "lpstrTanvin_Ch", tanvin);
    List(ns, "lpstrYeN2", { R("yeh").e0[chart::Fin], R("alef_maksura").e0[0] });

    // Letters in front of a letter.
    auto pair = [&](const char* src, const char* trg, int n, int nTrg, const std::string& group, bool bJoined) {
        Bytes letters = LettersBefore(n, bJoined);
        List(ns, src, letters);
        List(ns, trg, FormsOf(set, letters, nTrg, group, bJoined));
    };
    {
        Bytes he = LettersBefore(11, true), t = FormsOf(set, he, 11, "heh", false), tj = FormsOf(set, he, 11, "heh", true);
        t.insert(t.end(), tj.begin(), tj.end());
        List(ns, "lpstrBeforHe", he);
        List(ns, "lpstrBeforHe_Ch", t);
    }
    pair("lpstrBeforHej", "lpstrBeforHej_Ch", 14, 14, "jeem", false);
    pair("lpstrBeforJim", "lpstrBeforJim_Ch", 12, 12, "jeem", false);
    pair("lpstrBeforKhe", "lpstrBeforKhe_Ch", 9, 9, "jeem", false);
    pair("lpstrBeforMim", "lpstrBeforMim_Ch", 14, 14, "meem", false);
    pair("lpstrBeforZe", "lpstrBeforZe_Ch", 6, 6, "re", true);
    pair("lpstrBeforBMim", "lpstrBeforBMim_Ch", 7, 6, "bigmeem", false);
    pair("lpstrBChasbanToBMim", "lpstrBChasbanToBMim_Ch", 8, 8, "bigmeem", true);
    pair("lpstrChasbanToRe", "lpstrChasbanToRe_Ch", 10, 10, "re", true);
    pair("lpstrChasbanToReB", "lpstrChasbanToReB_Ch", 4, 4, "re", false);
    pair("lpstrChasbanToNon", "lpstrChasbanToNon_Ch", 6, 6, "noon", true);
    List(ns, "lpstrChasbanToYe", LettersBefore(18, true));
    pair("lpstrChasbanToYeA", "lpstrChasbanToYeA_Ch", 16, 16, "yeh", false);
    pair("lpstrChasbanToYeB", "lpstrChasbanToYeB_Ch", 17, 17, "yeh", true);
    // Kaf and lam in front of a letter: the following letter is the key.
    Bytes afterKaf = { R("alef").e0[chart::Fin], R("lam").e0[chart::Med], R("meem").e0[chart::Med], R("yeh").e0[chart::Fin] };
    List(ns, "lpstrChasbanToKaf", afterKaf);
    List(ns, "lpstrChasbanToKaf_ChA", FormsOf(set, afterKaf, 4, "kaf", false));
    List(ns, "lpstrChasbanToKaf_ChB", FormsOf(set, afterKaf, 4, "kaf", true));
    Bytes afterLam = { R("meem").e0[chart::Med], R("jeem").e0[chart::Fin], R("hah").e0[chart::Fin],
                       R("khah").e0[chart::Fin], R("yeh").e0[chart::Fin] };
    Bytes lam2(afterLam.begin(), afterLam.begin() + 2), lam4(afterLam.begin(), afterLam.begin() + 4);
    List(ns, "lpstrChasbanToLam", lam2);
    List(ns, "lpstrChasbanToLam_Ch", FormsOf(set, lam2, 2, "lam", true));
    List(ns, "lpstrChasbanToLamB", lam4);
    List(ns, "lpstrChasbanToLamB_Ch", FormsOf(set, lam4, 4, "lam", false));
    List(ns, "lpstrChasbanToLamD", afterLam);
    List(ns, "lpstrChasbanToLamD_Ch", FormsOf(set, afterLam, 5, "lam with mark", false));

    PrintLetters(ns);
    // The fixed glyphs; those a rule moves by the joining state have their neighbour free.
    for (int g = 1; g <= 41; ++g) {
        std::string name = "G" + std::to_string(g);
        if (g == 12 || g == 30)
            Const(ns, name, set.GetRun(name, 2));
        else if (g == 16 || g == 32)
            Const(ns, name, set.GetRun(name, 2) + 1);
        else
            Const(ns, name, set.Get(name));
    }
    Const(ns, "chLaBase", R("lam_alef").e1);
    Const(ns, "chDigitBase", R("digit_0").e1);

    // The letter forms of plain positions.
    const char* cns = "Code48Char";
    List(cns, "lpstrNextChasban", Data("Code52", "lpstrChasbanToNext"));
    Copy(cns, "lpstrTaZa", "Code52");
    Copy(cns, "lpstrChasbanTaZa", "Code52");
    Copy(cns, "lpstrDobelState", "Code52");
    Copy(cns, "lpstrDobelState_Ch", "Code52");
    List(cns, "lpstrA", { R("alef_madda").e0[chart::Fin], R("alef").e0[chart::Fin] });
    List(cns, "lpstrLa", { R("lam_alef_madda").E1Form(chart::Iso), R("lam_alef_madda").E1Form(chart::Fin),
                           R("lam_alef").E1Form(chart::Iso), R("lam_alef").E1Form(chart::Fin) });
    Bytes fmt = chars("123mz");
    fmt.push_back(R("hamza").e0[0]);
    fmt.push_back('#');
    List(cns, "lpstrFormat", fmt);
}


// Code 49: print markup with fonts 9, 10 and 11, marks drawn as glyphs of their own. Font 9 is
// drawn as code 48's; the glyphs of fonts 10 and 11 are numbered in two sets: the fixed glyphs
// H1-H56 (the digit glyphs of font 11 are five runs of ten) with the mark glyphs, and the letter
// forms in front of a letter, by skeleton group as in codes 48 and 50.
void Doc49Layout()
{
    const char* ns = "Code49";
    GlyphSet fixed, forms;
    fixed.what = "Code49 fixed glyphs";
    forms.what = "Code49 letter forms";
    Copy(ns, "lpstrChSet", "Code52");
    Bytes marks = TextMarks();
    List(ns, "lpstrErab", marks);
    // Mark 6 is the shadda with superscript alef of the word ligature, mark 1 the kasra.
    Bytes erb;
    for (const char* n : { "fatha", "kasra", "damma", "sukun", "fathatan", "kasratan", "shadda_superscript_alef",
                           "dammatan", "shadda", "superscript_alef", "madda", "hamza_above", "shadda_dammatan",
                           "shadda_fatha" })
        erb.push_back(R(n).e0[0]);
    List(ns, "lpstrErb", erb);
    auto markGlyphs = [&](const char* name, const std::string& cls) {
        Bytes v;
        for (int m : erb)
            v.push_back(fixed.Get(cls + ":" + RowOfText(m).name));
        List(ns, name, v);
    };
    Bytes near;
    for (int m : erb)
        near.push_back(RowOfText(m).e1);
    List(ns, "lpstrNewErbNear", near);
    List(ns, "lpstrFarUpErb", near);
    markGlyphs("lpstrNewErbRight", "right");
    markGlyphs("lpstrNewErbFarUp", "far up");
    markGlyphs("lpstrMediumeErab", "medium");
    Bytes erb2 = { erb[0], erb[2], erb[4], erb[7] }, erb3 = { erb[1], erb[3], erb[5], erb[8] }, g2, g3;
    for (int m : erb2)
        g2.push_back(fixed.Get("lam-alef 2:" + RowOfText(m).name));
    for (int m : erb3)
        g3.push_back(fixed.Get("lam-alef 3:" + RowOfText(m).name));
    Pair(ns, "lpstrErb2", "lpstrNewErb2", { { erb2[0], g2[0] }, { erb2[1], g2[1] }, { erb2[2], g2[2] }, { erb2[3], g2[3] } });
    Pair(ns, "lpstrErb3", "lpstrNewErb3", { { erb3[0], g3[0] }, { erb3[1], g3[1] }, { erb3[2], g3[2] }, { erb3[3], g3[3] } });

    // Letter classes.
    auto forms2 = [](std::initializer_list<const char*> names, std::initializer_list<Form> fs) {
        Bytes v;
        for (const char* n : names)
            for (Form f : fs)
                if (std::find(v.begin(), v.end(), R(n).e0[f]) == v.end())
                    v.push_back(R(n).e0[f]);
        return v;
    };
    List(ns, "lpstrArizLetter", forms2({ "seen", "sheen", "sad", "dad", "feh", "qaf", "noon" }, { chart::Med }));
    Bytes up = forms2({ "alef", "alef_madda", "alef_hamza_above", "alef_hamza_below", "lam", "keheh", "gaf" },
                      { chart::Iso, chart::Fin });
    List(ns, "lpstrUpLetter", up);
    Bytes farUp = up;
    for (int c : forms2({ "tah", "zah", "kaf", "lam_alef" }, { chart::Iso, chart::Fin }))
        farUp.push_back(c);
    List(ns, "lpstrFarUp", farUp);
    List(ns, "lpstrFarDoun", forms2({ "reh", "zain", "jeh", "waw", "waw_hamza", "noon", "yeh", "meem", "jeem", "hah" },
                                    { chart::Iso }));
    List(ns, "lpstrMediumeHarf", LettersBefore(17, true));
    List(ns, "lpstrLeftErab", forms2({ "dal", "thal", "alef_maksura", "teh_marbuta", "hamza", "beh", "peh", "teh",
                                       "theh", "feh" }, { chart::Iso }));
    List(ns, "lpstrZeroDoune", LettersBefore(27, false));
    List(ns, "lpstrJimAyn", forms2({ "jeem", "tcheh", "hah", "khah", "ain", "ghain" }, { chart::Ini, chart::Med }));

    Bytes per;
    for (int c : Data("Code52", "lpstrJoinsNext"))
        if (c >= 0x80)
            per.push_back(c);
    List(ns, "lpstrPerChasban", per);
    List(ns, "lpstrChasbanToNext", Data("Code52", "lpstrChasbanToNext"));
    List("Code49Char", "lpstrChasbanToNext", Data("Code52", "lpstrChasbanToNext"));
    List(ns, "lpstrAa", { R("alef").e0[chart::Fin], R("alef_hamza_above").e0[chart::Fin], R("alef_hamza_below").e0[chart::Fin] });
    List(ns, "lpstrAlefs", { R("alef").E1Form(chart::Fin), R("alef_hamza_above").E1Form(chart::Fin),
                             R("alef_hamza_below").E1Form(chart::Fin) });
    List(ns, "lpstrAlef", { R("alef").e0[chart::Iso], R("alef").e0[chart::Fin], R("alef_madda").e0[chart::Iso],
                            R("alef_madda").e0[chart::Fin] });
    List(ns, "lpstrAllah", { R("allah").e1, fixed.Get("allah joined") });
    auto chars = [](const std::string& str) { return Bytes(str.begin(), str.end()); };
    List(ns, "lpstrAdad", chars("0123456789"));
    Bytes f1 = chars("afmz#[]");
    f1.push_back(R("hamza").e0[0]);
    List(ns, "lpstrFormat1", f1);
    List(ns, "lpstrFormat2", chars("bcdehijklnopqrsuvwtxy$&@.`?\\^<>"));
    std::vector<std::pair<int, int>> sum;
    for (char c : std::string("bcdjklprstv$&@?\\<"))
        sum.push_back({ c, forms.Get(std::string("symbol ") + c) });
    Pair(ns, "lpstrSumForm2", "lpstrSumF2QP", sum);
    List(ns, "lpstrTashdid", { R("shadda").e0[0], R("shadda_fatha").e0[0] });
    List(ns, "lpstrEe", { fixed.Get("ee superscript_alef"), fixed.Get("ee fatha") });
    List(ns, "lpstrFarEe", { fixed.Get("far ee superscript_alef"), fixed.Get("far ee fatha") });
    Bytes tanvin, tanvinCh;
    for (const char* n : { "fathatan", "kasratan", "dammatan", "shadda_dammatan", "shadda_fathatan" }) {
        tanvin.push_back(R(n).e0[0]);
        tanvinCh.push_back(forms.Get(std::string("tanwin ") + n));
        tanvinCh.push_back(forms.Get(std::string("tanwin over tall ") + n));
    }
    List(ns, "lpstrTanvin", tanvin);
    List(ns, "lpstrTanvin_Ch", tanvinCh);
    List(ns, "lpstrYeN2", { R("yeh").e0[chart::Fin], R("alef_maksura").e0[0] });

    auto pair = [&](const char* src, const char* trg, int n, int nTrg, const std::string& group, bool bJoined) {
        Bytes letters = LettersBefore(n, bJoined);
        List(ns, src, letters);
        List(ns, trg, FormsOf(forms, letters, nTrg, group, bJoined));
        return letters;
    };
    {
        Bytes he = LettersBefore(11, true), t = FormsOf(forms, he, 11, "heh", false), tj = FormsOf(forms, he, 11, "heh", true);
        t.insert(t.end(), tj.begin(), tj.end());
        List(ns, "lpstrBeforHe", he);
        List(ns, "lpstrBeforHe_Ch", t);
    }
    Bytes hej = pair("lpstrBeforHej", "lpstrBeforHej_Ch", 14, 14, "jeem", false);
    Bytes jim = pair("lpstrBeforJim", "lpstrBeforJim_Ch", 12, 12, "jeem", false);
    pair("lpstrBeforKhe", "lpstrBeforKhe_Ch", 9, 9, "jeem", false);
    Bytes mim = pair("lpstrBeforMim", "lpstrBeforMim_Ch", 14, 14, "meem", false);
    pair("lpstrBeforZe", "lpstrBeforZe_Ch", 6, 6, "re", true);
    Bytes bm = pair("lpstrBeforBMim", "lpstrBeforBMim_Ch", 7, 6, "bigmeem", false);
    pair("lpstrBChasbanToBMim", "lpstrBChasbanToBMim_Ch", 8, 8, "bigmeem", true);
    Bytes re = pair("lpstrChasbanToRe", "lpstrChasbanToRe_Ch", 10, 10, "re", true);
    pair("lpstrChasbanToReB", "lpstrChasbanToReB_Ch", 4, 4, "re", false);
    pair("lpstrChasbanToNon", "lpstrChasbanToNon_Ch", 6, 6, "noon", true);
    List(ns, "lpstrChasbanToYe", LettersBefore(18, true));
    Bytes yeA = pair("lpstrChasbanToYeA", "lpstrChasbanToYeA_Ch", 16, 16, "yeh", false);
    Bytes yeB = pair("lpstrChasbanToYeB", "lpstrChasbanToYeB_Ch", 17, 17, "yeh", true);
    // The letters whose ligature glyph lies in font 11: the first of each list.
    List(ns, "lpstrChasban_BM", Bytes(bm.begin(), bm.begin() + 4));
    List(ns, "lpstrChasban_G", Bytes(jim.begin(), jim.begin() + 4));
    List(ns, "lpstrChasban_H", Bytes(hej.begin(), hej.begin() + 4));
    List(ns, "lpstrChasban_M", Bytes(mim.begin(), mim.begin() + 4));
    List(ns, "lpstrChasban_Ye", Bytes(yeB.begin(), yeB.begin() + 4));
    List(ns, "lpstrToYeInQ3A", Bytes(yeA.begin(), yeA.begin() + 4));
    List(ns, "lpstrToYeInQ3B", Bytes(yeB.begin(), yeB.begin() + 4));
    List(ns, "achReFont11", Bytes(re.begin(), re.begin() + 4));
    Bytes afterLam = { R("meem").e0[chart::Med], R("jeem").e0[chart::Fin], R("hah").e0[chart::Fin],
                       R("khah").e0[chart::Fin], R("yeh").e0[chart::Fin], R("heh").e0[chart::Fin],
                       R("meem").e0[chart::Fin], R("yeh").e0[chart::Iso], R("heh").e0[chart::Iso] };
    auto after = [&](const char* src, const char* trg, int n, const std::string& group, bool bJoined) {
        Bytes v(afterLam.begin(), afterLam.begin() + n);
        List(ns, src, v);
        List(ns, trg, FormsOf(forms, v, n, group, bJoined));
    };
    after("lpstrChasbanToLam", "lpstrChasbanToLam_Ch", 2, "lam", true);
    after("lpstrChasbanToLamB", "lpstrChasbanToLamB_Ch", 4, "lam", false);
    after("lpstrChasbanToLamC", "lpstrChasbanToLamC_Ch", 9, "lam", false);
    after("lpstrChasbanToLamD", "lpstrChasbanToLamD_Ch", 5, "lam with mark", false);
    List(ns, "lpstrChasban_L", Bytes(afterLam.begin(), afterLam.begin() + 2));
    after("lpstrAfterMim", "lpstrAfterMim_Ch", 6, "meem before", false);
    Bytes afterKaf = { R("alef").e0[chart::Fin], R("lam").e0[chart::Med], R("meem").e0[chart::Med], R("yeh").e0[chart::Fin] };
    List(ns, "lpstrNextOfKaf", afterKaf);
    List(ns, "lpstrNextOfKaf_ChA", FormsOf(forms, afterKaf, 4, "kaf", true));
    List(ns, "lpstrNextOfKaf_ChB", FormsOf(forms, afterKaf, 4, "kaf", false));
    Bytes fmt = chars("123mz");
    fmt.push_back(R("hamza").e0[0]);
    fmt.push_back('#');
    List("Code49Char", "lpstrFormat", fmt);

    PrintLetters(ns);
    // The fixed glyphs: the digit runs of font 11, and the neighbours the joining state picks.
    for (int h = 1; h <= 56; ++h) {
        std::string name = "H" + std::to_string(h);
        int c;
        if (h == 5)
            c = fixed.GetRun(name, 11) + 1;   // ten digits, and the glyph before it
        else if (h >= 6 && h <= 9)
            c = fixed.GetRun(name, 10);
        else if (h == 14 || h == 26 || h == 40 || h == 42 || h == 43 || h == 48 || h == 49)
            c = fixed.GetRun(name, 2);
        else
            c = fixed.Get(name);
        Const(ns, name, c);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: encgen chart.tsv tables.tsv out.h out.cpp\n";
        return 2;
    }
    Chart chart;
    std::string strErrors;
    if (!chart.Load(argv[1], &strErrors)) {
        std::cerr << argv[1] << ":\n" << strErrors;
        return 1;
    }
    g_pChart = &chart;
    if (!LoadTables(argv[2])) {
        std::cerr << "cannot read " << argv[2] << "\n";
        return 1;
    }
    try {
        TypingE0();
        TypingE1();
        GlyphFlags();
        CodePage1256();
        Display();
        OtherLayouts();
        MlsInput();
        PrintCodes();
        CodePageSaves();
        WindowsText();
        Code61Layout();
        LatinRunLayout("Code11", { "alef_hamza_above", "alef_hamza_below" });
        LatinRunLayout("Code37", { "alef_hamza_above", "waw_hamza", "alef_hamza_below" });
        LatinRunLayout("Code73", { "alef_hamza_above", "alef_hamza_below" });
        MarkedLayouts();
        Code64Layout();
        AppleLoad();
        Code04Layout();
        AppleSave();
        Code00Layout();
        Code81Layout();
        Code85Layout();
        Code84Layout();
        ZarnegarLayouts();
        Code90Layout();
        ZarnegarReaders();
        EditorFormatLoads();
        Format4098Readers();
        SharedTables();
        Format4102Glyphs();
        AllahLayouts();
        EditorFormatSaves();
        Format4101Tables();
        SplitLayouts();
        TailedWriters();
        Code34Layout();
        Code69Layout();
        Doc48Layout();
        Doc49Layout();
        Doc50Layout();
        PrintJoining();
        LibTextPunctuation();
        Placeholders();
    } catch (const std::exception& e) {
        g_aErrors.push_back(e.what());
    }
    if (!g_aErrors.empty()) {
        for (const std::string& s : g_aErrors)
            std::cerr << "encgen: " << s << "\n";
        return 1;
    }
    Write(argv[3], argv[4]);
    return 0;
}
