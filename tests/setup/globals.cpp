// The installer's process-wide objects, as its program makes them, for the tests.
#include <afxwin.h>

#include "setupargs.h"
#include "setuplang.h"

CSetupArgs g_setupArgs;
CSetupLang g_setupLang;
CWinApp g_testApp("Pirod Setup");
