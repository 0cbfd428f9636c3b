// Shared by the installer-data tests: where the build wrote the data files, and the faces of the
// generated fonts, read from the font files themselves.
#pragma once
#include <windows.h>

#include "unitext.h"
#include "chart.h"

#include <font/fnt_file.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

inline std::string SetupDataFolder()
{
    return std::string(ZELK_BUILD_DIR) + "/setup-data";
}

inline std::string DataFile(int nNumber, const std::string& strFolder = SetupDataFolder())
{
    char ach[32];
    snprintf(ach, sizeof(ach), "/Er%05d.cdf", nNumber);
    return strFolder + ach;
}

// A host path as the emulated Windows sees it (drive Z: is the host's root).
inline std::string WinPath(std::string str)
{
    for (char& ch : str)
        if (ch == '/')
            ch = '\\';
    return "Z:" + str;
}

inline std::vector<uint8_t> ReadAll(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool LoadTestChart()
{
    std::string strErrors;
    return setupdata::LoadChart(ZELK_CHART_FILE, &strErrors);
}

// The faces of the font table, by language (0 right to left, 2 English) and font number.
class RtlFaces {
public:
    RtlFaces()
    {
        const std::string strFonts = std::string(ZELK_BUILD_DIR) + "/fonts/";
        std::ifstream in(strFonts + "faces.tsv");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream ss(line);
            std::string lang, number, face, file;
            int height = 0;
            std::getline(ss, lang, '\t');
            std::getline(ss, number, '\t');
            std::getline(ss, face, '\t');
            std::getline(ss, file, '\t');
            ss >> height;
            if (!m_files.count(file))
                m_files[file] = font::ReadBitmapFontFile(ReadAll(strFonts + file));
            for (const font::FntFace& f : m_files[file])
                if (f.strFace == face && (height == 0 || f.wPixHeight == height))
                    m_faces[{std::stoi(lang), std::stoi(number)}] = &f;
        }
    }

    // The codes of text that the face draws without any ink (blanks excepted), as "c1 c2 ...";
    // "no face" when the table has no such font.
    std::string Missing(int nFont, const std::string& text, int nLang = 0) const
    {
        auto it = m_faces.find({nLang, nFont});
        if (it == m_faces.end())
            return "no face";
        const font::FntFace& f = *it->second;
        std::string missing;
        for (unsigned char c : text) {
            if (c == ' ' || Ink(f, c) || (nLang != 2 && ZeroWidth(c)))
                continue;
            missing += std::to_string(int(c)) + " ";
        }
        return missing;
    }

private:
    // Joiners and non-joiners draw nothing on purpose.
    static bool ZeroWidth(unsigned char c)
    {
        int r = setupdata::Chart().RowOfE1(c);
        return r >= 0 && setupdata::Chart().Rows()[size_t(r)].kind == 'Z';
    }
    static bool Ink(const font::FntFace& f, unsigned char c)
    {
        if (c < f.byFirstChar || c > f.byLastChar)
            return false;
        int w = f.aWidth[size_t(c - f.byFirstChar)];
        for (int y = 0; y < f.wPixHeight; ++y)
            for (int x = 0; x < w; ++x)
                if (f.Pixel(c, x, y))
                    return true;
        return false;
    }

    std::map<std::string, std::vector<font::FntFace>> m_files;
    std::map<std::pair<int, int>, const font::FntFace*> m_faces;
};

inline const RtlFaces& Faces()
{
    static RtlFaces faces;
    return faces;
}
