// ccmemdc.h - a memory device context for off-screen drawing; the caller selects its own
// bitmap into it, and deleting it deletes only the device context.
#pragma once
#include <afxwin.h>

class CCMemDc : public CDC
{
public:
    explicit CCMemDc(CDC* pDC) { CreateCompatibleDC(pDC); }   // null: compatible with the screen
    virtual ~CCMemDc() {}
};
