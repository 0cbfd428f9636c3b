// winbase.h - part of the Win32 subset.
#pragma once
#include "windef.h"
#include "winerror.h"
