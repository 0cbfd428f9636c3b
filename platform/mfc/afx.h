// afx.h - part of the MFC subset.
#pragma once
#include <windows.h>
