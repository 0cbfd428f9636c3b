// host.h - the host API: the one surface outside Win32/MFC. Tests, tools and launchers use it to
// set up and drive the emulated machine; system code never includes it.
#pragma once
#include "host_clock.h"
#include "host_screen.h"
#include "host_debug.h"
#include "host_messagebox.h"
#include "host_menu.h"
#include "host_resources.h"
#include "host_system.h"
#include "host_exports.h"
#include "host_files.h"
#include "host_registry.h"
#include "host_shell.h"
#include "host_display.h"
#include "host_input.h"
#include "host_script.h"
#include "host_gdi.h"
#include "host_printers.h"
