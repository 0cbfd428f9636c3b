// dialog_state.h - what the dialog manager keeps per dialog window.
#pragma once
#include <windows.h>

#include <map>

namespace dlg {

struct Info {
    HFONT   hFont = nullptr;
    HFONT   hOwnFont = nullptr;           // made from the template; deleted with the dialog
    SIZE    units = {8, 16};              // dialog base units
    UINT    nDefId = 0;                   // DM_SETDEFID's id; 0 when none
    bool    bModal = false;
    bool    bEnded = false;
    INT_PTR nResult = 0;
    HWND    hwndDisabledOwner = nullptr;  // the owner a modal run disabled and gives back
    HWND    hwndFocusSave = nullptr;      // focus kept while the dialog is inactive
};

std::map<HWND, Info>& Infos();
Info* Find(HWND hDlg);
// The dialog class, "#32770" (its atom 32770); registered with the standard controls' classes.
void RegisterDialogClass();
// Dialog base units of a font (NULL: the system font).
SIZE BaseUnitsOf(HFONT hFont);
// Focus to a control of the dialog: the default push button follows, an edit's text is selected.
void SetDialogFocus(HWND hDlg, HWND hwndCtl);
// The tab stop after (before) the focus; from outside the dialog, its first (last) one.
HWND NextTabStop(HWND hDlg, bool bPrevious);
// The control a dialog's focus starts on: the first tab stop or, without one, the first control.
HWND FirstFocus(HWND hDlg);

} // namespace dlg
