// chart.h - the encoding chart: one row per abstract character with its codes in every layout.
// Read by the table generator and the font generator; nothing else parses chart.tsv.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace chart {

// Contextual forms, in the order of the chart's code lists.
enum Form { Iso = 0, Fin = 1, Med = 2, Ini = 3 };

struct Row {
    std::string name;
    char kind = 0;                  // L letter, G ligature, M mark, D digit, S sign, Z zero-width, A ASCII
    std::vector<uint32_t> ucs;      // the character, or the sequence a mark or ligature stands for
    char join = 'U';                // D dual, R right, U none, T transparent, C join-causing
    std::array<int, 4> e0 { -1, -1, -1, -1 };   // library text encoding per form, -1 none
    int e1 = -1;                    // library glyph encoding: base code
    std::string shape;              // 4, 2R, 2D, A (alef 29/33), 1, F164 (folded)
    std::vector<int> e1Forms;       // glyph codes: 4 (iso fin med ini), 2 (iso fin / unjoined joined) or 1
    std::vector<int> e1q;           // Quran faces: the same list, or empty
    int markClass = -1;             // diacritic class in the text faces (1-4)
    int markClassQ = -1;            // diacritic class in the Quran faces
    int cp1256 = -1;
    int digit = -1;
    std::vector<int> keys1, keys2;  // US keys typing it in keyboard languages 1 and 2
    std::string fold;               // row whose glyphs it takes in the glyph encoding

    bool HasE0() const { return e0[0] >= 0; }
    // Glyph code of a contextual form: four-form letters have all four; right-joining
    // letters iso/fin; forward-joining two-form letters unjoined (iso, fin) / joined (med, ini).
    int E1Form(Form f) const;
    int E1QForm(Form f) const;
};

class Chart {
public:
    // Reads and checks the chart; on failure returns false with every problem in *pErrors.
    bool Load(const std::string& strPath, std::string* pErrors);

    const std::vector<Row>& Rows() const { return m_aRows; }
    const Row* Find(const std::string& name) const;
    const Row& Get(const std::string& name) const;   // the row must exist

    // Reverse maps, -1 where no row has the code.
    int RowOfE0(int c) const { return m_anE0[c]; }
    int RowOfE1(int c) const { return m_anE1[c]; }
    int RowOfE1Q(int c) const { return m_anE1Q[c]; }
    int RowOfCp1256(int c) const { return m_anCp[c]; }

private:
    bool Check(std::string* pErrors);

    std::vector<Row> m_aRows;
    int m_anE0[256];
    int m_anE1[256];
    int m_anE1Q[256];
    int m_anCp[256];
};

// Glyph codes of a text given as chart rows, each letter in the form its neighbours give it; lam
// and a following alef become their ligature. Marks keep their place and are stepped over.
std::vector<int> ShapeRows(const Chart& chart, const std::vector<int>& rows);

// Diacritic class of a glyph code in the text faces' and in the Quran faces' layout: 1, 3 above,
// 2, 4 below; 0 outside the mark ranges.
int MarkClassE1(int c);
int MarkClassE1Q(int c);

} // namespace chart
