// host_names.h - the ANSI code pages' text and the names on the emulated disk. The disk keeps
// names in Unicode, as NTFS does: a host entry's name is UTF-8. An ANSI program sees each name
// through the ANSI code page, and a name that is no valid 8.3 name has a short alias as well,
// made from the name alone, so that a name the code page cannot hold can still be named.
#pragma once
#include <windef.h>

#include <string>

namespace host {

// Code pages 1252 and 1256 by table.
bool IsKnownCodePage(UINT nCodePage);
// The character of a byte of the code page.
WCHAR CharOfByte(UINT nCodePage, BYTE by);
// The byte of a character: its own, or with bBestFit the near byte Windows' best-fit table
// gives where the code page lacks it (1256: the Persian yeh as the Arabic one, Arabic-Indic
// digits as digits); -1 for none.
int ByteOfChar(UINT nCodePage, WCHAR wc, bool bBestFit);

// Text of the ANSI code page (AnsiCodePage()) and UTF-16, one into the other. AnsiOfWide takes
// the best fit and '?' for what has none; *pbLost tells whether any character is not its own
// byte (a best fit or a '?').
std::u16string WideOfAnsi(const std::string& s);
std::string AnsiOfWide(const std::u16string& s, bool* pbLost = nullptr);
// UTF-8 and UTF-16; *pbValid is false for bytes that are no UTF-8 (each such byte is then
// taken through the ANSI code page).
std::u16string WideOfUtf8(const std::string& s, bool* pbValid = nullptr);
std::string Utf8OfWide(const std::u16string& s);

// A host entry's name: its UTF-8, or, where the entry's bytes are no UTF-8, those bytes through
// the ANSI code page.
std::u16string NameOfHostEntry(const std::string& hostName);
// Two names that differ only in letter case fold to one key, as Windows compares names (ASCII,
// Latin-1, Latin Extended-A, Greek and Cyrillic letters).
std::u16string FoldedName(const std::u16string& name);
// The short (8.3) alias of a name that is no valid 8.3 name, "" for one that is: up to two of
// its first characters, four hexadecimal digits of a hash of the whole name, "~1" and up to
// three characters of its extension ("Program Files" is "PR" + 4 digits + "~1"), the form
// Windows documents for its hashed short names. Made from the name alone, so it never changes.
std::string ShortNameOf(const std::u16string& name);
// Whether an ANSI name has the form of such an alias.
bool LooksLikeShortName(const std::string& ansi);
// The ANSI text that names an entry: the name itself where the code page holds every character
// of it as it is (no best fit) and it holds nothing a Windows name cannot, else its alias.
std::string NamingFormOf(const std::u16string& name);

} // namespace host
