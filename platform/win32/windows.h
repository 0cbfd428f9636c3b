// windows.h - the Win32 subset used by the system. ANSI ("A") variants; TCHAR is char.
#pragma once
#include "windef.h"
#include "winerror.h"
#include "winbase.h"
#include "winnls.h"
#include "winreg.h"
#include "wingdi.h"
#include "wingdi_text.h"
#include "winuser.h"
#include "winuser_draw.h"
#include "winuser_wnd.h"
<<<<<<< HEAD
#include "winuser_dlg.h"
=======
#include "winuser_ctl.h"
>>>>>>> controls
#include "mmsystem.h"
#include "shellapi.h"
