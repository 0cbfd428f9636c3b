// host_menu.h - popup menus are answered by the host like message boxes: tests queue the command
// to choose and read what was offered. With no answer queued and neither a script running nor a
// display attached, the call reports a failure (see host_debug.h) and the menu closes with no
// choice; it never waits for a person who cannot come.
#pragma once
#include <windef.h>

#include <string>
#include <vector>

namespace host {

struct MenuItemRecord {
    UINT nId;              // 0 for separators and submenus
    std::string text;      // as given, "&" included
    UINT uState;           // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP bits
};

struct MenuRecord {
    std::vector<MenuItemRecord> items;
    int x, y;              // screen point the menu was shown at
    UINT uFlags;           // the TPM_* flags
    UINT nAnswer;          // the command chosen, 0 when dismissed
};

// nCommand 0 dismisses the menu. A command that is not an enabled item of the menu is a failure.
void QueueMenuAnswer(UINT nCommand);
void ClearMenuAnswers();
std::vector<MenuRecord> MenuRecords();
void ClearMenuRecords();

// For TrackPopupMenu. TakeMenuAnswer gives the next queued answer (false when none is queued).
bool TakeMenuAnswer(UINT* pnCommand);
void RecordMenu(const MenuRecord& record);

} // namespace host
