// Minimal stand-ins for the standard control classes, registered only where the platform has
// none yet, so that the dialog templates' items can be created and navigated.
#pragma once
#include <windows.h>

void RegisterTestControls();
