// setupargs.h - the installer's command line as the install engine writes it, and the paths of
// the numbered data files beside the program.
#pragma once
#include <afxwin.h>

class CSetupArgs {
public:
    CSetupArgs();

    // Reads GetCommandLineA; returns the mode character.
    char ParseCommandLine();
    // The same for a given text (the engine's raw command line).
    char Parse(LPCSTR lpszCommandLine);

    // "<program folder>Er%05d.cdf"; valid until the next path built here.
    LPCSTR DataFileName(int n);
    LPCSTR ProgramFolderFile(LPCSTR lpszName);
    // Hands the executable's folder to the library as the program folder: its ANSI name, or
    // where that leads nowhere (letters the code page has not) its short form. FALSE when the
    // installer's data is not found there either; the ANSI name is kept then.
    BOOL   SetProgramFolder();
    // Whether the program folder holds the installer's data.
    BOOL   HoldsData();
    LPCSTR ProgramFolder();
    LPCSTR UtilityInfFile();
    LPCSTR UtilityFolder();

    char    chLang;   // "0", "1", "2" once the dialog has normalised it
    char    chMode;   // "1" when none was given
    CString s0, s1, s2, s3, s4;

private:
    // The last path built; a string of its own size, so a long program folder cannot overrun it.
    CString m_strName;
};

extern CSetupArgs g_setupArgs;
