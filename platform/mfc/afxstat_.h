// afxstat_.h - the framework's process state that printing code reaches: the user-abort flag
// that a print progress dialog's Cancel sets and an abort procedure reads.
#pragma once
#include <afxwin.h>

class _AFX_WIN_STATE {
public:
    BOOL m_bUserAbort;
};

extern _AFX_WIN_STATE* const _afxWinState;
