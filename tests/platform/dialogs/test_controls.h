// Minimal stand-ins for the standard control classes the platform does not have yet (edit, list
// box, combo box), registered only where a class is missing.
#pragma once
#include <windows.h>

void RegisterTestControls();
