// textdata.h - the installer's texts as the program keeps them: the generated tables and the
// paragraph-indexed licence files.
#pragma once

#include <string>

namespace setupdata {

// A text of language 0 or 1 as the program keeps it: the glyph encoding in display order
// (reversed back when it is added to a message). English texts stay as they are.
bool ProgramText(const char* pszUtf8, int nLang, std::string* pOut, std::string* pError);

// Writes setuptxt.h and setuptxt.cpp into strFolder.
bool WriteTextTables(const std::string& strFolder, std::string* pError);

// The licence of a language as a paragraph-indexed file, written by the converter's own writer.
bool WriteLicence(int nLang, const std::string& strPath, std::string* pError);

// The licence file number of a language: 312, 317, 325.
int LicenceFileNumber(int nLang);

} // namespace setupdata
