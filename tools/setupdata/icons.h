// icons.h - the installer's icon and hand cursor files.
#pragma once

#include <string>

namespace setupdata {

// Writes setup.ico and hand.cur into the folder.
bool WriteIconFiles(const std::string& strFolder);

} // namespace setupdata
