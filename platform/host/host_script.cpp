// Scripted runs: the steps a test hands to the message loops of the run.
#include "host_script.h"

#include "host_clock.h"
#include "host_debug.h"
#include "host_display.h"
#include "host_input.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

namespace host {
namespace {

struct ScriptState {
    bool bActive = false;
    std::string source;
    std::deque<Script::Step> steps;
    bool bWaiting = false;
    DWORD dwDeadline = 0;
};

ScriptState& State()
{
    static ScriptState s;
    return s;
}

const UINT kVkShift = 0x10;

Script& AddCall(Script& s, std::function<void()> fn)
{
    Script::Step step;
    step.fn = std::move(fn);
    s.m_steps.push_back(std::move(step));
    return s;
}

} // namespace

Script& Script::Click(int x, int y, int nButton) { return AddCall(*this, [=] { InjectClick(x, y, nButton); }); }
Script& Script::MouseDown(int x, int y, int nButton) { return AddCall(*this, [=] { InjectMouseDown(x, y, nButton); }); }
Script& Script::MouseUp(int x, int y, int nButton) { return AddCall(*this, [=] { InjectMouseUp(x, y, nButton); }); }
Script& Script::MouseMove(int x, int y) { return AddCall(*this, [=] { InjectMouseMove(x, y); }); }
Script& Script::Wheel(int x, int y, int nDelta) { return AddCall(*this, [=] { InjectWheel(x, y, nDelta); }); }
Script& Script::Key(UINT vk) { return AddCall(*this, [=] { InjectKey(vk); }); }
Script& Script::KeyDown(UINT vk) { return AddCall(*this, [=] { InjectKeyDown(vk); }); }
Script& Script::KeyUp(UINT vk) { return AddCall(*this, [=] { InjectKeyUp(vk); }); }
Script& Script::Advance(DWORD dwMs) { return AddCall(*this, [=] { AdvanceClock(dwMs); }); }
Script& Script::Do(std::function<void()> fn) { return AddCall(*this, std::move(fn)); }
Script& Script::Close(bool bWindowMenu)
{
    return AddCall(*this, [=] {
        if (WindowManager().pfnClose)
            WindowManager().pfnClose(bWindowMenu);
    });
}

Script& Script::Type(const std::string& strText)
{
    return AddCall(*this, [=] {
        SHORT (*pfnKeyScan)(CHAR) = WindowManager().pfnKeyScan;
        for (char ch : strText) {
            SHORT scan = pfnKeyScan ? pfnKeyScan(ch) : -1;
            if (scan == -1 || (scan & 0x600)) {
                ReportFailure(std::string("no key of the US layout types '") + ch + "'");
                continue;
            }
            bool bShift = (scan & 0x100) != 0;
            if (bShift)
                InjectKeyDown(kVkShift);
            InjectKey((UINT)(scan & 0xFF));
            if (bShift)
                InjectKeyUp(kVkShift);
        }
    });
}

Script& Script::Screenshot(const std::string& strPngPath)
{
    return AddCall(*this, [=] {
        if (!CaptureDisplay(strPngPath.c_str()))
            std::fprintf(stderr, "zelk: could not write the screenshot %s\n", strPngPath.c_str());
    });
}

Script& Script::Wait(DWORD dwMs)
{
    Step step;
    step.kind = Step::kWait;
    step.dwMs = dwMs;
    m_steps.push_back(std::move(step));
    return *this;
}

Script& Script::End(int nExitCode)
{
    Step step;
    step.kind = Step::kEnd;
    step.nExitCode = nExitCode;
    m_steps.push_back(std::move(step));
    return *this;
}

void StartScript(Script script)
{
    UseVirtualClock(true);
    ScriptState& s = State();
    s.steps.assign(script.m_steps.begin(), script.m_steps.end());
    s.source = script.m_strSource;
    s.bActive = true;
    s.bWaiting = false;
}

bool ScriptActive() { return State().bActive; }

void FailRun(const char* pszWhy)
{
    std::fprintf(stderr, "zelk: %s\n", pszWhy);
    if (State().bActive && !State().source.empty())
        std::fprintf(stderr, "zelk: %s\n", State().source.c_str());
    std::fflush(stderr);
    std::_Exit(3);
}

bool RunScriptStep()
{
    ScriptState& s = State();
    if (!s.bActive || s.steps.empty())
        return false;
    Script::Step step = std::move(s.steps.front());
    s.steps.pop_front();
    switch (step.kind) {
    case Script::Step::kCall:
        step.fn();
        break;
    case Script::Step::kWait:
        s.bWaiting = true;
        s.dwDeadline = ClockMs() + step.dwMs;
        break;
    case Script::Step::kEnd:
        s.bActive = false;
        s.steps.clear();
        if (WindowManager().pfnQuit)
            WindowManager().pfnQuit(step.nExitCode);
        break;
    }
    return true;
}

bool ScriptWaitDeadline(DWORD& dwDeadline)
{
    if (!State().bWaiting)
        return false;
    dwDeadline = State().dwDeadline;
    return true;
}

void EndScriptWait() { State().bWaiting = false; }

} // namespace host
