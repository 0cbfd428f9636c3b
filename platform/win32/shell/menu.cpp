// Context menus of items.
#include "shell_internal.h"

namespace shell {

HRESULT CreateContextMenu(HWND, const std::vector<Location>&, REFIID, void** ppv)
{
    *ppv = nullptr;
    return E_NOINTERFACE;
}

} // namespace shell
