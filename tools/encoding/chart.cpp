// Reads chart.tsv and refuses a chart that breaks a code the library's rules fix.
#include "chart.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>
#include <set>
#include <sstream>

namespace chart {

namespace {

// Cuts a line or cell at each separator. Empty pieces are kept, so "a", tab, tab, "b" gives three
// fields, and the column count in Load stays right when a cell is blank.
std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece has no separator after it. An empty string therefore gives one empty field,
    // not an empty list.
    out.push_back(cur);
    return out;
}

// A "-" cell means no value and becomes -1, which the rest of the chart code tests with "< 0" or
// ">= 0".
int Int(const std::string& s, int base = 10)
{
    return s == "-" ? -1 : int(std::stol(s, nullptr, base));
}

// A "-" cell gives an empty list, so callers can tell "no codes" from a list by its size.
std::vector<int> Ints(const std::string& s, char sep)
{
    std::vector<int> out;
    if (s != "-")
        for (const std::string& p : Split(s, sep))
            out.push_back(std::stoi(p));
    return out;
}

// The one place where code 92, the format escape, is replaced inside a letter group.
int GroupCode(int c)
{
    return c == 92 ? 248 : c;
}

// Derives a row's glyph codes from its base code and shape, in the order of Form (iso, fin, med,
// ini). A negative base gives no codes.
std::vector<int> FormsOf(int base, const std::string& shape)
{
    if (base < 0)
        return {};
    // Only the third code can be moved: base 90 gives 90, 91, 248, 93. A 92 in another place is
    // left for Check to report.
    if (shape == "4")
        return { base, base + 1, GroupCode(base + 2), base + 3 };
    if (shape == "2R" || shape == "2D")
        return { base, base + 1 };
    // This shape ignores the base, because its two codes do not stand next to each other.
    if (shape == "A")
        return { 29, 33 };
    return { base };
}

// The length of the list decides how it is read; the shape matters only for two codes. The Quran
// list is passed with the same shape, so it may be shorter or longer than the glyph list. Returns
// -1 when the row has no code.
int FormOf(const std::vector<int>& codes, const std::string& shape, Form f)
{
    if (codes.empty())
        return -1;
    if (codes.size() == 4)
        return codes[f];
    if (codes.size() == 1)
        return codes[0];
    if (shape == "2D")   // unjoined to the next letter, joined to it
        return codes[(f == Med || f == Ini) ? 1 : 0];
    // With the codes 29 and 33, Iso and Ini give 29, Fin and Med give 33.
    return codes[(f == Fin || f == Med) ? 1 : 0];   // joined to the previous letter or not
}

} // namespace

int Row::E1Form(Form f) const { return FormOf(e1Forms, shape, f); }
int Row::E1QForm(Form f) const { return FormOf(e1q, shape, f); }

// Check holds each mark row's class column against this table, and reads 0 as "not a mark code".
// Codes of the range that no test below names fall through to class 1.
int MarkClassE1(int c)
{
    if (c < 190 || c > 218)
        return 0;
    if (c == 191 || c == 194 || c == 199 || c == 200)
        return 2;
    if ((c >= 210 && c <= 213) || (c >= 215 && c <= 218))
        return 3;
    if (c == 214)
        return 4;
    return 1;
}

// The two layouts number their marks differently, so the tables can't be exchanged: 199 is class 2
// in MarkClassE1 and class 4 here.
int MarkClassE1Q(int c)
{
    if (c < 174 || c > 211)
        return 0;
    if (c == 176 || c == 181 || c == 183 || c == 188 || c == 193)
        return 2;
    if (c == 184 || (c >= 195 && c <= 198) || (c >= 201 && c <= 208))
        return 3;
    if (c == 185 || c == 199 || c == 200)
        return 4;
    return 1;
}

// Works in two passes: the first replaces lam and alef by their ligature row, the second picks
// each item's form from its nearest neighbours that are not marks. The values in rows are indexes
// into chart.Rows() and must be valid. Each ligature makes the result one code shorter than the
// input.
std::vector<int> ShapeRows(const Chart& chart, const std::vector<int>& rows)
{
    const std::vector<Row>& all = chart.Rows();
    // A folded row borrows only the glyphs of its target; whether it joins is still read from its
    // own join field.
    auto glyphs = [&](int i) -> const Row& { return all[i].fold.empty() ? all[i] : chart.Get(all[i].fold); };
    // An R row joins the letter before it but not the one after, so it is in this test and missing
    // from givesJoin.
    auto takesJoin = [&](int i) { char j = all[i].join; return j == 'D' || j == 'R' || j == 'C'; };
    auto givesJoin = [&](int i) { char j = all[i].join; return j == 'D' || j == 'C'; };
    // The rows with lam and a following alef taken together as their ligature.
    std::vector<int> items;
    for (size_t i = 0; i < rows.size(); ++i) {
        size_t j = i + 1;
        // Looks past the marks on a lam for the letter that follows. For other rows j stays at i +
        // 1.
        while (all[rows[i]].name == "lam" && j < rows.size() && all[rows[j]].kind == 'M')
            ++j;
        const std::string n = j < rows.size() ? all[rows[j]].name : std::string();
        bool bAlef = n == "alef" || n == "alef_madda" || n == "alef_hamza_above" || n == "alef_hamza_below";
        if (all[rows[i]].name != "lam" || !bAlef) {
            items.push_back(rows[i]);
            continue;
        }
        // Get returns a reference into the same vector, so the pointer difference is the
        // ligature's row index. The name is built from the alef's: "alef_madda" gives
        // "lam_alef_madda". Get throws if the chart lacks that row.
        items.push_back(int(&chart.Get(n == "alef" ? "lam_alef" : "lam_" + n) - all.data()));
        // The marks between lam and alef stay after the ligature.
        items.insert(items.end(), rows.begin() + long(i) + 1, rows.begin() + long(j));
        // The loop's own ++i then steps past the alef. For lam, mark, alef at 0, 1, 2, j is 2 and
        // reading goes on at 3.
        i = j;
    }
    std::vector<int> out;
    for (size_t i = 0; i < items.size(); ++i) {
        int r = items[i];
        if (all[r].kind == 'M') {
            out.push_back(all[r].e1);
            continue;
        }
        int prev = -1, next = -1;
        // The test comes before the decrement, so the unsigned index starts at i - 1 and the loop
        // does not run for the first item.
        for (size_t j = i; j-- > 0;)
            if (all[items[j]].kind != 'M') {
                prev = items[j];
                break;
            }
        for (size_t j = i + 1; j < items.size(); ++j)
            if (all[items[j]].kind != 'M') {
                next = items[j];
                break;
            }
        // A connection needs both sides: the earlier letter must give it and the later one take
        // it.
        bool bPrev = prev >= 0 && givesJoin(prev) && takesJoin(r);
        bool bNext = next >= 0 && takesJoin(next) && givesJoin(r);
        // Four letters with joins D, D, R, D come out as Ini, Med, Fin, Iso: the R row gives no
        // connection, so the last letter stands alone.
        Form f = bPrev ? (bNext ? Med : Fin) : (bNext ? Ini : Iso);
        out.push_back(glyphs(r).E1Form(f));
    }
    return out;
}

// Returns the first match, or null. Check refuses duplicate names, so in a chart that loaded the
// match is the only one. The pointer goes into m_aRows and is valid only while that vector does
// not grow.
const Row* Chart::Find(const std::string& name) const
{
    for (const Row& r : m_aRows)
        if (r.name == name)
            return &r;
    return nullptr;
}

const Row& Chart::Get(const std::string& name) const
{
    const Row* p = Find(name);
    if (!p)
        throw std::runtime_error("chart has no row " + name);
    return *p;
}

// Rows are appended, so load a Chart once. Problems are collected rather than stopping at the
// first, and the reverse maps are filled only by the Check call at the end; don't read them before
// a successful Load.
bool Chart::Load(const std::string& strPath, std::string* pErrors)
{
    std::ifstream in(strPath);
    if (!in) {
        *pErrors = "cannot read " + strPath;
        return false;
    }
    std::string line;
    int nLine = 0;
    std::ostringstream err;
    while (std::getline(in, line)) {
        ++nLine;
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f = Split(line, '\t');
        // Must come before the cells are read, since the code below indexes up to f[14].
        if (f.size() != 15) {
            err << "line " << nLine << ": " << f.size() << " fields, 15 expected\n";
            continue;
        }
        Row r;
        r.name = f[0];
        r.kind = f[1][0];
        for (const std::string& u : Split(f[2], '+'))
            r.ucs.push_back(uint32_t(std::stoul(u, nullptr, 16)));
        r.join = f[3][0];
        std::vector<int> e0 = Ints(f[4], '/');
        // One code stands for all four forms. An empty list leaves the four -1 values, which is
        // what HasE0 tests.
        if (e0.size() == 1)
            r.e0 = { e0[0], e0[0], e0[0], e0[0] };
        else if (e0.size() == 4)
            std::copy(e0.begin(), e0.end(), r.e0.begin());
        else if (!e0.empty())
            err << r.name << ": e0 needs 1 or 4 codes\n";
        r.e1 = Int(f[5]);
        r.shape = f[6];
        // Glyph codes are worked out from base and shape, while the Quran codes are listed one by
        // one in the chart.
        r.e1Forms = FormsOf(r.e1, r.shape);
        r.e1q = Ints(f[7], '/');
        r.markClass = Int(f[8]);
        r.markClassQ = Int(f[9]);
        // The code page byte is written in hexadecimal, unlike the other numeric columns except
        // the Unicode values.
        r.cp1256 = Int(f[10], 16);
        r.digit = Int(f[11]);
        r.keys1 = Ints(f[12], ',');
        r.keys2 = Ints(f[13], ',');
        r.fold = f[14] == "-" ? "" : f[14];
        m_aRows.push_back(r);
    }
    std::string strCheck;
    // Runs even after bad lines, so one run reports both kinds of problem.
    bool bOk = Check(&strCheck);
    *pErrors = err.str() + strCheck;
    return bOk && err.str().empty();
}

// Fills the reverse maps and checks the chart in one go. The claims in the first loop must come
// first, because the later tests on glyph and Quran codes read those maps.
bool Chart::Check(std::string* pErrors)
{
    std::ostringstream err;
    // Empty is -1, not 0, because 0 is the index of the first row.
    std::fill(std::begin(m_anE0), std::end(m_anE0), -1);
    std::fill(std::begin(m_anE1), std::end(m_anE1), -1);
    std::fill(std::begin(m_anE1Q), std::end(m_anE1Q), -1);
    std::fill(std::begin(m_anCp), std::end(m_anCp), -1);

    // Every code belongs to one row: within a row forms may share a code.
    auto claim = [&](int* anMap, int c, int nRow, const char* layout) {
        // The range is tested before the code indexes the map. A four-form base of 254, for
        // example, would reach 256 and 257.
        if (c < 0 || c > 255) {
            err << m_aRows[nRow].name << ": " << layout << " code " << c << " out of range\n";
        } else if (anMap[c] >= 0 && anMap[c] != nRow) {
            err << layout << " code " << c << " used by " << m_aRows[anMap[c]].name << " and "
                << m_aRows[nRow].name << "\n";
        } else {
            anMap[c] = nRow;
        }
    };
    std::set<std::string> names;
    std::map<int, std::string> keys1, keys2;
    for (int i = 0; i < int(m_aRows.size()); ++i) {
        const Row& r = m_aRows[i];
        if (!names.insert(r.name).second)
            err << "row " << r.name << " twice\n";
        // Without this test the -1 values of a row with no text code would be reported as out of
        // range.
        if (r.HasE0())
            for (int c : r.e0)
                claim(m_anE0, c, i, "E0");
        for (int c : r.e1Forms)
            claim(m_anE1, c, i, "E1");
        for (int c : r.e1q)
            claim(m_anE1Q, c, i, "E1Q");
        if (r.cp1256 >= 0)
            claim(m_anCp, r.cp1256, i, "cp1256");
        for (int k : r.keys1)
            if (!keys1.emplace(k, r.name).second)
                err << "key " << k << " types two characters in language 1\n";
        for (int k : r.keys2)
            if (!keys2.emplace(k, r.name).second)
                err << "key " << k << " types two characters in language 2\n";
        // ShapeRows fetches the target with Get, which throws on a missing row.
        if (!r.fold.empty() && !Find(r.fold))
            err << r.name << ": fold target " << r.fold << " missing\n";
        // The table generator maps a code page byte to its row's e0 code, which would be -1 here.
        if (r.cp1256 >= 0 && !r.HasE0())
            err << r.name << ": a code page byte without a text-encoding code\n";
    }
    // The maps hold each key once, so their size counts distinct keys: 126 - 32 + 1 = 95.
    if (keys1.size() != 95 || keys2.size() != 95)
        err << "every key 32-126 must type a character in both languages\n";

    auto pinE0 = [&](const char* name, Form f, int c) {
        const Row* p = Find(name);
        if (!p || p->e0[f] != c)
            err << "E0 pin: " << name << " form " << f << " must be " << c << "\n";
    };
    // Compares the result of E1Form, so a pin guards the row's shape as well as its base code.
    auto pinE1 = [&](const char* name, Form f, int c) {
        const Row* p = Find(name);
        if (!p || p->E1Form(f) != c)
            err << "E1 pin: " << name << " form " << f << " must be " << c << "\n";
    };
    // Text encoding: the codes the typing, editor and converter rules name.
    pinE0("lam_alef", Iso, 240);
    pinE0("lam", Ini, 241);
    pinE0("alef", Iso, 130);
    pinE0("alef", Fin, 131);
    pinE0("hamza", Iso, 132);
    pinE0("alef_hamza_above", Iso, 133);   // the load of editor format 4105 writes these four
    pinE0("alef_hamza_above", Fin, 134);
    pinE0("alef_hamza_below", Iso, 135);
    pinE0("alef_hamza_below", Fin, 136);
    pinE0("heh", Iso, 246);
    pinE0("yeh", Iso, 250);
    pinE0("yeh", Fin, 252);
    pinE0("yeh", Med, 254);
    pinE0("paragraph", Iso, 177);
    // The values 8, 9, 10 and 13 are left out because they are backspace, tab, line feed and
    // carriage return in ASCII.
    const std::set<int> marksE0 = { 1, 2, 3, 4, 5, 6, 7, 11, 12, 14, 15, 18, 19, 20, 21, 22, 23 };
    auto joiningE0 = [](int c) {   // the typing rules' joining codes
        return (c >= 129 && c <= 137) || (c >= 142 && c <= 175) || (c >= 180 && c <= 185) || c == 189 ||
               (c >= 224 && c <= 254) || (c >= 48 && c <= 57);
    };
    std::set<int> seenMarks;
    for (const Row& r : m_aRows) {
        if (!r.HasE0())
            continue;
        for (int c : r.e0) {
            // Marks live among the control codes, so they skip the tests below and are compared as
            // a whole set after the loop.
            if (r.kind == 'M') {
                seenMarks.insert(c);
                continue;
            }
            if (c < 32 || c == 127)
                err << r.name << ": E0 code " << c << " is a control code\n";
            // A code from 32 to 126 must be the row's own character: 65 needs the single Unicode
            // value 0x41. Digit rows are exempt.
            if (c >= 32 && c < 127 && (r.ucs.size() != 1 || r.ucs[0] != uint32_t(c)) && r.kind != 'D')
                err << r.name << ": E0 code " << c << " is ASCII " << char(c) << "\n";
            bool bTakesJoin = r.join == 'D' || r.join == 'R' || r.join == 'C';
            if (c >= 128 && bTakesJoin && !joiningE0(c))
                err << r.name << ": E0 code " << c << " is not a joining code\n";
            // 132 lies inside the joining range 129-137 but is pinned to the hamza above, so it
            // may belong to a row that takes no connection.
            if (c >= 128 && !bTakesJoin && joiningE0(c) && c != 132)
                err << r.name << ": E0 code " << c << " is a joining code\n";
        }
    }
    if (seenMarks != marksE0)
        err << "E0 marks must be exactly the control codes 1-7, 11, 12, 14, 15, 18-23\n";

    // Glyph encoding.
    pinE1("percent", Iso, 1);
    for (int d = 0; d < 10; ++d)
        pinE1(("digit_" + std::to_string(d)).c_str(), Iso, 15 + d);
    pinE1("alef", Iso, 29);
    // Base 29 with shape 2R would give 30 here, which is alef madda's code; this pin therefore
    // holds alef to its own shape.
    pinE1("alef", Fin, 33);
    pinE1("alef_madda", Iso, 30);
    pinE1("alef_madda", Fin, 31);
    pinE1("alef_hamza_above", Iso, 34);
    pinE1("alef_hamza_above", Fin, 35);
    pinE1("alef_hamza_below", Iso, 36);
    pinE1("alef_hamza_below", Fin, 37);
    pinE1("ascii_20", Iso, 32);
    for (int f = 0; f < 4; ++f)
        pinE1("lam", Form(f), 132 + f);
    pinE1("lam_alef_madda", Iso, 136);
    pinE1("lam_alef", Iso, 138);
    pinE1("lam_alef_hamza_above", Iso, 140);
    pinE1("lam_alef_hamza_below", Iso, 142);
    pinE1("allah", Iso, 234);
    pinE1("kashida", Iso, 176);
    pinE1("paragraph", Iso, 177);
    pinE1("ellipsis_dot", Iso, 184);
    // 92 is in this list, which is why GroupCode moves a third form that would land on it to 248.
    for (int c : { 0, 8, 9, 10, 13, 92, 251, 255 })
        if (m_anE1[c] >= 0)
            err << "E1 code " << c << " is never a glyph, but " << m_aRows[m_anE1[c]].name << " has it\n";
    int nFour = 0, nTwoForward = 0;
    for (const Row& r : m_aRows) {
        nFour += r.shape == "4";
        nTwoForward += r.shape == "2D";
        for (int c = 15; c <= 28; ++c)
            if (m_anE1[c] >= 0 && m_aRows[m_anE1[c]].kind != 'D')
                err << "E1 codes 15-28 hold only digits\n";
        if (r.kind == 'M') {
            // A mark may lack a glyph code. The separate test for 0 is needed: code 100 with 0 in
            // the class column would otherwise match.
            if (r.e1 >= 0 && (MarkClassE1(r.e1) == 0 || MarkClassE1(r.e1) != r.markClass))
                err << r.name << ": E1 mark " << r.e1 << " class " << r.markClass << " breaks the class table\n";
            // Here a code is required, exactly one; the size test also guards the e1q[0] after it.
            if (r.e1q.size() != 1 || MarkClassE1Q(r.e1q[0]) != r.markClassQ)
                err << r.name << ": Quran mark class breaks the class table\n";
        }
    }
    // Code 76 maps glyphs back to text only below 252.
    for (int c = 252; c < 256; ++c)
        if (m_anE1[c] >= 0 && m_aRows[m_anE1[c]].HasE0())
            err << m_aRows[m_anE1[c]].name << ": E1 code " << c << " is beyond the way back to the text encoding\n";
    // The whole range must be filled with marks, so that a nonzero MarkClassE1 means a mark row.
    for (int c = 190; c <= 218; ++c)
        if (m_anE1[c] < 0 || m_aRows[m_anE1[c]].kind != 'M')
            err << "E1 code " << c << " must be a mark\n";
    for (int c = 174; c <= 211; ++c)
        if (m_anE1Q[c] < 0 || m_aRows[m_anE1Q[c]].kind != 'M')
            err << "E1Q code " << c << " must be a mark\n";
    if (m_anE1Q[238] < 0 || m_aRows[m_anE1Q[238]].name != "end_of_ayah")
        err << "E1Q code 238 must be the carrier\n";
    // The digit is the code minus 239, so 239 is ayah digit 0 and 248 is ayah digit 9.
    for (int c = 239; c <= 248; ++c)
        if (m_anE1Q[c] < 0 || m_aRows[m_anE1Q[c]].name != "ayah_digit_" + std::to_string(c - 239))
            err << "E1Q code " << c << " must be an ayah digit\n";
    // The typing lists of the table generator grow with these counts: its list J takes two codes
    // per four-form letter and one per 2D letter, 25 * 2 + 2 = 52.
    if (nFour != 25 || nTwoForward != 2)
        err << "the glyph encoding needs 25 four-form and 2 forward-joining two-form letters\n";

    *pErrors = err.str();
    return pErrors->empty();
}

} // namespace chart
