// encgen - generates the library's encoding tables from the chart.
//   encgen <chart.tsv> <out.h> <out.cpp>
// Every list is derived by a rule from the chart, so the typing lists, the converters and the
// fonts agree. Where a rule's natural list is shorter than the fixed length, the list is completed
// by repeating its last entry (membership and pairing are unchanged); longer is refused. Each such
// completion is listed in the generated header.
#include "chart.h"

#include <cstdio>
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
    int nEntries;           // fixed count of entries; the array holds one more byte, the 0
    int nRows = 0;          // two-dimensional tables: rows of nEntries bytes, no terminator
    Bytes data;
    std::string note;
    bool bMap = false;      // indexed by a byte: entries may be 0
    bool bConst = false;    // a single code, data[0]
};

std::vector<Table> g_aTables;
std::vector<std::string> g_aErrors;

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

void List(const std::string& ns, const std::string& name, int n, const Bytes& v)
{
    Table t { ns, name, n, 0, {}, {} };
    t.data = Fit(ns + "::" + name, v, n, &t.note);
    if (int(t.data.size()) != n)
        g_aErrors.push_back(ns + "::" + name + ": empty rule");
    for (int c : t.data)
        if (c <= 0 || c > 255)
            g_aErrors.push_back(ns + "::" + name + ": entry " + std::to_string(c) + " cannot stand in a list");
    g_aTables.push_back(t);
}

// A pair of parallel lists, completed together.
void Pair(const std::string& ns, const std::string& a, const std::string& b, int n,
          const std::vector<std::pair<int, int>>& pairs)
{
    Bytes va, vb;
    for (auto& p : pairs) {
        va.push_back(p.first);
        vb.push_back(p.second);
    }
    List(ns, a, n, va);
    List(ns, b, n, vb);
}

void Map(const std::string& ns, const std::string& name, int n, const Bytes& v)
{
    Table t { ns, name, n, 0, {}, {} };
    t.bMap = true;
    t.data.assign(v.begin(), v.begin() + n);
    g_aTables.push_back(t);
}

void Const(const std::string& ns, const std::string& name, int value)
{
    Table t { ns, name, 1, 0, { value }, {} };
    t.bConst = true;
    g_aTables.push_back(t);
}

void Grid(const std::string& ns, const std::string& name, int nRows, int n, const Bytes& v)
{
    Table t { ns, name, n, nRows, {}, {} };
    t.bMap = true;
    t.data = v;
    g_aTables.push_back(t);
}

// ---- the chart, seen through the rules ------------------------------------------------------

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
    Pair(ns, "lpstrA", "lpstrB", 26, ab);
    Pair(ns, "lpstrC", "lpstrD", 11, cd);
    List(ns, "lpstrE", 28, e);
    List(ns, "lpstrF", 28, f);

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
    List(ns, "lpstrKeyMap", 95, keyMap(false));

    // The editor keeps the same classes under its own names, one key map per keyboard type.
    const char* ed = "EditorTables";
    List(ed, "achKeyMap0", 95, keyMap(false));
    List(ed, "achKeyMap1", 95, keyMap(true));
    Pair(ed, "achOpenForms", "achEndForms", 26, ab);
    Pair(ed, "achJoinedForms", "achFreeForms", 11, cd);
    List(ed, "achJoiners", 28, e);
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
            if (r.kind == 'G' || !r.keys2.empty() || r.keys1.empty())
                n2.push_back(r.e1);
        }
    }
    for (const char* name : { "lam_alef_madda", "lam_alef", "lam_alef_hamza_above", "lam_alef_hamza_below",
                              "hamza", "kashida", "zwnj" })
        s1.push_back(R(name).e1);
    // Signs that end a word: the typed signs of the glyph encoding.
    Bytes s3;
    for (const Row& r : g_pChart->Rows())
        if ((r.kind == 'S' || r.kind == 'A') && !r.keys1.empty() && r.e1 > 0 && r.join != 'C' && IsPunctuation(r.ucs[0]))
            s3.push_back(r.e1);
    List(ns, "lpstrJ", 52, j);
    List(ns, "lpstrK", 27, k);
    List(ns, "lpstrM", 47, m);
    List(ns, "lpstrN1", 16, n1);
    List(ns, "lpstrN2", 15, n2);
    List(ns, "lpstrQ", 52, q);
    List(ns, "lpstrS1", 7, s1);
    List(ns, "lpstrS2", 26, s2);
    List(ns, "lpstrS3", 23, s3);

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
    Grid(ns, "abyKeyboard1", 7, 256, table(false));
    Grid(ns, "abyKeyboard2", 7, 256, table(true));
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
    Map("FontTables", "abyFillChar", 256, fill);
    Bytes digits;
    for (int d = 0; d < 10; ++d)
        digits.push_back(R("digit_" + std::to_string(d)).e1);
    List("EditTables", "abyDigits", 10, digits);
}

// Code 1: Windows-1256 text into the text encoding; code 38 back.
void CodePage1256()
{
    const char* ns = "Code01";
    Bytes chset(256, 0);
    for (int b = 0; b < 256; ++b) {
        int row = g_pChart->RowOfCp1256(b);
        if (row >= 0)
            chset[b] = g_pChart->Rows()[row].e0[chart::Iso];
        else if (b < 128)
            chset[b] = b;
    }
    Map(ns, "lpstrChSet", 251, chset);
    List(ns, "lpstrAlaem", 3, { 0xFD, 0xFE, 0xAD });
    Bytes next, prev, erab, tashdid, a, ach, four, fourCh, two, twoCh;
    std::map<std::string, std::string> shaddaFallback = { { "kasratan", "shadda_kasra" }, { "sukun", "shadda" },
                                                          { "shadda", "shadda" } };
    for (int b = 0; b < 256; ++b) {
        int row = g_pChart->RowOfCp1256(b);
        if (row < 0)
            continue;
        const Row& r = g_pChart->Rows()[row];
        if (r.join == 'D' || r.join == 'R' || (r.join == 'C' && r.kind != 'Z'))
            next.push_back(b);
        if (r.join == 'D' || r.join == 'C')
            prev.push_back(b);
        if (r.kind == 'M') {
            erab.push_back(b);
            const Row* combo = g_pChart->Find("shadda_" + r.name);
            if (!combo || !combo->HasE0())
                combo = &R(shaddaFallback.at(r.name));
            tashdid.push_back(combo->e0[0]);
        }
    }
    for (const char* name : { "alef", "alef_madda", "alef_hamza_above", "alef_hamza_below" }) {
        a.push_back(R(name).cp1256);
        ach.push_back(R(name).e0[chart::Fin]);
    }
    for (const Row& r : g_pChart->Rows()) {
        if (r.cp1256 < 0 || r.kind != 'L' || r.join != 'D')
            continue;
        if (KnowsPrev(r)) {
            four.push_back(r.cp1256);
            for (Form f : { chart::Fin, chart::Med, chart::Ini })   // joined before, both, joined after
                fourCh.push_back(r.e0[f]);
        } else if (TwoForm(r)) {
            two.push_back(r.cp1256);
            twoCh.push_back(r.e0[chart::Ini]);
        }
    }
    // A completed four-form list repeats its last letter with its three forms.
    while (four.size() < 5 && !four.empty()) {
        four.push_back(four.back());
        fourCh.insert(fourCh.end(), fourCh.end() - 3, fourCh.end());
    }
    List(ns, "lpstrNextChasban", 41, next);
    List(ns, "lpstrPerChasban", 29, prev);
    List(ns, "lpstrErab", 8, erab);
    List(ns, "lpstrTashdid", 8, tashdid);
    List(ns, "lpstrA", 4, a);
    List(ns, "lpstrA_Ch", 4, ach);
    List(ns, "lpstrFourState", 5, four);
    List(ns, "lpstrFourState_Ch", 15, fourCh);
    List(ns, "lpstrDoubleState", 21, two);
    List(ns, "lpstrDobelState_Ch", 21, twoCh);

    // Brackets: a further pair (the guillemets), then ( ) < > [ ] { }.
    Bytes par = { R("left_guillemet").cp1256, R("right_guillemet").cp1256, '(', ')', '<', '>', '[', ']', '{', '}' };
    Bytes fars, eng;
    for (size_t i = 0; i < par.size(); ++i) {
        fars.push_back(chset[par[i]]);
        eng.push_back(chset[par[i ^ 1]]);
    }
    List(ns, "lpstrParantez", 10, par);
    List(ns, "lpstrFarsParantez", 10, fars);
    List(ns, "lpstrEngParantez", 10, eng);

    // Code 38: 255 drops a byte that Windows-1256 cannot hold.
    ns = "Code38";
    Bytes back(256, 255);
    for (int c = 0; c < 128; ++c)
        back[c] = c;
    for (int i = 2; i < 10; ++i)   // code 1 swapped every ASCII bracket; swap it back
        back[par[i]] = par[i ^ 1];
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
    Map(ns, "lpstrChSet", 256, back);
    List(ns, "lpstrTashdid", 7, combos);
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
    List(ns, "lpstrBigHarf", 31, big);
    List(ns, "lpstrZelkErab", 15, marks);
    Bytes signs = { 9, 10, 13, 32, '!', '"', '\'', '(', ')', ',', '-', '.', ':', ';', '?' };
    for (const char* name : { "left_guillemet", "right_guillemet", "arabic_comma", "arabic_semicolon", "arabic_question",
                              "paragraph" })
        signs.push_back(R(name).e0[0]);
    List(ns, "lpstrAlamat", 21, signs);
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
    Map(ns, "lpstrChSet", 256, chset);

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
            int free = E1Of(r, c, false), joined = E1Of(r, c, true);
            if (!KnowsPrev(r) && free != joined && !(r.join == 'D' && codes.size() == 1))
                dobel.push_back({ c, joined });
        }
    }
    List(ns, "lpstrChasbanToNext", 65, toNext);
    List(ns, "lpstrTaZa", 2, taza);
    List(ns, "lpstrChasbanTaZa", 6, tazaCh);
    Pair(ns, "lpstrDobelState", "lpstrDobelState_Ch", 52, dobel);

    Bytes aa, la;
    const char* alefs[] = { "alef", "alef_madda", "alef_hamza_above", "alef_hamza_below" };
    const char* ligs[] = { "lam_alef", "lam_alef_madda", "lam_alef_hamza_above", "lam_alef_hamza_below" };
    for (const char* name : alefs)
        aa.push_back(R(name).e0[chart::Fin]);
    for (int joined = 0; joined < 2; ++joined)
        for (const char* name : ligs)
            la.push_back(R(name).E1Form(joined ? chart::Fin : chart::Iso));
    List(ns, "lpstrAa", 4, aa);
    List(ns, "lpstrLa_A", 8, la);
    std::vector<std::pair<int, int>> right, adad, neviseh;
    for (const char* name : { "fatha", "kasra", "damma", "sukun", "fathatan", "kasratan", "dammatan", "shadda" })
        right.push_back({ R(name).e0[0], R(name).e1 });
    Pair(ns, "lpstrRightErab", "lpstrRightViwErb", 8, right);
    for (const Row& r : g_pChart->Rows())
        if (r.name.rfind("arabic_digit_", 0) == 0)
            adad.push_back({ '0' + r.digit, r.e1 });
    Pair(ns, "lpstrAdad", "lpstrArabicAdad", 4, adad);
    // Left-to-right text: the text encoding's own signs become their ASCII look-alikes.
    const std::map<std::string, char> ascii = {
        { "left_guillemet", '<' }, { "right_guillemet", '>' }, { "arabic_comma", ',' }, { "arabic_semicolon", ';' },
        { "arabic_question", '?' }, { "multiplication", 'x' }, { "division", '/' }, { "paragraph", '\r' },
        { "kashida", '-' }, { "zwnj", ' ' } };
    for (const auto& [name, ch] : ascii)
        neviseh.push_back({ R(name).e0[0], ch });
    for (const Row& r : g_pChart->Rows())   // marks take no room in Latin text
        if (r.kind == 'M' && r.HasE0() && r.e0[0] != 12)
            neviseh.push_back({ r.e0[0], ' ' });
    neviseh.resize(std::min<size_t>(neviseh.size(), 17));
    Pair(ns, "lpstrNeviseh", "lpstrNevisehVw", 17, neviseh);
    Bytes skip, joinsNext;
    for (const Row& r : g_pChart->Rows())
        if (r.kind == 'M' && r.HasE0())
            skip.push_back(r.e0[0]);
    std::sort(skip.begin(), skip.end());
    List(ns, "lpstrSkipCtl", 17, skip);
    joinsNext = skip;
    for (const Table& t : g_aTables)
        if (t.ns == "CCFarsiTables" && t.name == "lpstrE")
            joinsNext.insert(joinsNext.end(), t.data.begin(), t.data.end());
    List(ns, "lpstrJoinsNext", 45, joinsNext);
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
    Map("Code76", "lpstrChSet", 252, toText);
    List("Code76", "lpstrAlamat", 24, silent);
    Bytes toText77 = toText;
    toText77[R("kashida").e1] = 0;          // an edit window's kashida only stretched the line
    toText77[R("paragraph").e1] = ' ';
    Map("Code77", "lpstrChSet", 252, toText77);
    List("Code77", "lpstrAlamat", 24, silent);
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
    if (!t.nRows)
        o << " 0";   // the terminating 0
    o << "\n";
    return o.str();
}

std::string Decl(const Table& t)
{
    std::ostringstream o;
    if (t.nRows)
        o << t.name << "[" << t.nRows << "][" << t.nEntries << "]";
    else
        o << t.name << "[" << t.nEntries + 1 << "]";
    return o.str();
}

void Write(const std::string& strHeader, const std::string& strSource)
{
    std::ostringstream h, c;
    h << "// Generated by tools/encoding/encgen from tools/encoding/chart.tsv. Do not edit.\n"
         "// Every list holds its fixed count of entries and a terminating 0 (the declared size is one\n"
         "// more); byte maps hold one entry per byte below their length, then a 0.\n"
         "#pragma once\n#include <windows.h>\n";
    c << "// Generated by tools/encoding/encgen from tools/encoding/chart.tsv. Do not edit.\n"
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
        if (t.bConst) {
            h << "const BYTE " << t.name << " = " << t.data[0] << ";\n";
            continue;
        }
        if (!t.note.empty())
            h << "// " << t.name << ": " << t.note << "\n";
        h << "extern const BYTE " << Decl(t) << ";\n";
        c << "const BYTE " << Decl(t) << " = {" << CArray(t) << "};\n";
        if (!t.bMap)
            c << "static_assert(sizeof(" << t.name << ") == " << t.nEntries + 1 << ", \"" << t.name
              << " has " << t.nEntries << " entries\");\n";
    }
    h << "}\n";
    c << "}\n";
    std::ofstream(strHeader) << h.str();
    std::ofstream(strSource) << c.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: encgen chart.tsv out.h out.cpp\n";
        return 2;
    }
    Chart chart;
    std::string strErrors;
    if (!chart.Load(argv[1], &strErrors)) {
        std::cerr << argv[1] << ":\n" << strErrors;
        return 1;
    }
    g_pChart = &chart;
    try {
        TypingE0();
        TypingE1();
        GlyphFlags();
        CodePage1256();
        Display();
    } catch (const std::exception& e) {
        g_aErrors.push_back(e.what());
    }
    if (!g_aErrors.empty()) {
        for (const std::string& s : g_aErrors)
            std::cerr << "encgen: " << s << "\n";
        return 1;
    }
    Write(argv[2], argv[3]);
    return 0;
}
