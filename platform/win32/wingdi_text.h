// wingdi_text.h - fonts and text: logical fonts, metrics, font resources, text output, DrawText.
#pragma once
#include "windef.h"
#include "wingdi.h"
