#pragma once
// The image list's COM interface, which the subset lacks: SHGetImageList, which hands it out, is a
// stub, so a file never holds such an object; its methods are stubs as well (they report the call
// and answer zero), so that a file calling them on the list it did not get runs on.
#include <objbase.h>

struct IImageList : public IUnknown {};
extern "C" const GUID IID_IImageList;

#define IImageList_QueryInterface(p, ...) zelk_stub_method("IImageList_QueryInterface")
#define IImageList_AddRef(p) zelk_stub_method("IImageList_AddRef")
#define IImageList_Release(p) zelk_stub_method("IImageList_Release")
#define IImageList_GetIconSize(p, ...) zelk_stub_method("IImageList_GetIconSize")
