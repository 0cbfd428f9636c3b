// sysicons.h - the system image lists and the indices of the shell's icons in them.
#pragma once
#include <commctrl.h>

namespace shell {

enum SysIcon {
    kIconDocument,
    kIconText,
    kIconApplication,
    kIconFolder,
    kIconFolderOpen,
    kIconRemovable,
    kIconHardDisk,
    kIconNetwork,
    kIconCdrom,
    kIconRamDisk,
    kIconComputer,
    kIconDesktop,
    kIconShortcut,
    kSysIconCount
};

HIMAGELIST SystemImageList(bool bSmall);

} // namespace shell
