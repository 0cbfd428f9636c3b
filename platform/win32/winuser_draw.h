// winuser_draw.h - the drawing calls of the window manager's library: rectangles, frames, edges,
// system colours, icons.
#pragma once
#include "windef.h"
#include "wingdi.h"
