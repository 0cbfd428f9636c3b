// afxwin.h - the MFC subset's main header: values, files, GDI classes, windows and application.
#pragma once
#include <windows.h>
#include "afx.h"
#include "atltypes.h"
#include "afxcoll.h"
#include "afxgdi.h"
#include "afxwnd.h"
#include "afxmenu.h"
#include "afxcwnd.h"
#include "afxctl.h"
#include "afxdlg.h"
