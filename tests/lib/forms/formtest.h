// formtest.h - shared by the form tests: a probe kind whose window records the attach protocol,
// a probe item of that kind, and a window that records the messages it gets.
#pragma once
#include "../controls/ctltest.h"
#include "ccitmbnk.h"
#include "cctabitm.h"
#include "ccmsg.h"

#include <string>
#include <vector>

// Messages as "name wParam lParam" lines, in arrival order.
class RecordingWnd : public HostWindow {
public:
    RecordingWnd() : HostWindow(300, 200) {}
    std::vector<UINT>   msgs;
    std::vector<WPARAM> wparams;
    std::vector<LPARAM> lparams;
    std::vector<std::string>* pShared = nullptr;   // a log several windows write in order
    std::string strName;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg >= WM_USER && nMsg < WM_USER + 0x100) {
            msgs.push_back(nMsg);
            wparams.push_back(wParam);
            lparams.push_back(lParam);
            if (pShared)
                pShared->push_back(strName + " " + std::to_string(wParam));
            return 0;
        }
        return HostWindow::WindowProc(nMsg, wParam, lParam);
    }
};

// A pooled window that follows the attach protocol: it moves to its item's rectangle and
// remembers the item.
class ProbeWnd : public CWnd {
public:
    ProbeWnd(CWnd* pParent, UINT nId)
    {
        CreateEx(0, NULL, "", WS_CHILD | WS_VISIBLE, -100, -100, 110, 110, pParent->m_hWnd,
                 (HMENU)(UINT_PTR)nId);
        nMade++;
    }
    ~ProbeWnd() override { DestroyWindow(); nGone++; }
    static CWnd* Make(CWnd* pParent, UINT nId) { return new ProbeWnd(pParent, nId); }

    CCTabItem* pOwner = nullptr;
    int nAttach = 0;
    int nDetach = 0;
    std::vector<UINT> tabCodes;   // CCM_TABPAGE codes heard
    static int nMade;
    static int nGone;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
};

class ProbeItem : public CCTabItem {
public:
    enum { kProbeKind = 4 };
    ProbeItem(CCSuperItemBank* pBank, CCRect rc, int nId = 1, char* pszTip = nullptr,
              int nKind = kProbeKind)
        : CCTabItem(pBank, rc, "Probe", nId, pszTip), nKind(nKind) {}
    BOOL Attach(CWnd* pParent) override { return AttachWith(pParent, (LPARAM)this); }
    BOOL Detach() override { return DetachWith(0); }
    int  GetKind() override { return nKind; }
    ProbeWnd* Probe() { return (ProbeWnd*)GetWnd(); }
    int nKind;
};

inline LRESULT ProbeWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == CCM_ATTACH) {
        nAttach++;
        pOwner = (CCTabItem*)lParam;
        MoveWindow(&pOwner->GetRect(), TRUE);
        return 0;
    }
    if (nMsg == CCM_DETACH) {
        nDetach++;
        pOwner = nullptr;
        return 0;
    }
    if (nMsg == CCM_TABPAGE)
        tabCodes.push_back((UINT)wParam);
    return CWnd::WindowProc(nMsg, wParam, lParam);
}

inline int ProbeWnd::nMade = 0;
inline int ProbeWnd::nGone = 0;

// The probe kind, registered for the whole test program.
inline void RegisterProbeKind()
{
    CCItemBank::RegisterKind(ProbeItem::kProbeKind, ProbeWnd::Make);
}
