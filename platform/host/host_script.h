// host_script.h - scripted runs. A test gives the steps; whenever a message loop would block with
// nothing due, the window manager runs the next step. A loop that would block with no step left
// fails the run with a message instead of hanging. Starting a script switches to the virtual clock.
#pragma once
#include <windef.h>

#include <functional>
#include <string>
#include <vector>

namespace host {

class Script {
public:
    Script& Click(int x, int y, int nButton = 0);
    Script& MouseDown(int x, int y, int nButton = 0);
    Script& MouseUp(int x, int y, int nButton = 0);
    Script& MouseMove(int x, int y);
    Script& Wheel(int x, int y, int nDelta);
    Script& Key(UINT vk);
    Script& KeyDown(UINT vk);
    Script& KeyUp(UINT vk);
    Script& Type(const std::string& strText);    // printable ASCII, as keys of the US layout
    Script& Advance(DWORD dwMs);                  // moves the virtual clock at once
    Script& Wait(DWORD dwMs);                     // lets due timers fire one by one for dwMs
    Script& Screenshot(const std::string& strPngPath);
    Script& Do(std::function<void()> fn);         // checks, or any call of the test's own
    Script& End(int nExitCode = 0);               // posts WM_QUIT
    Script& Close(bool bWindowMenu = false);      // WM_CLOSE (or SC_CLOSE) to the active window

    struct Step {
        enum Kind { kCall, kWait, kEnd } kind = kCall;
        std::function<void()> fn;
        DWORD dwMs = 0;
        int nExitCode = 0;
    };
    std::vector<Step> m_steps;
    std::string m_strSource;   // said when the run fails for want of steps
};

void StartScript(Script script);
bool ScriptActive();
// Why a blocked loop with no step left ends the run (printed before the process exits).
void FailRun(const char* pszWhy);

// Script files: one step or setting a line, named as the calls of the host API (the format is
// written up in docs/decisions/scripts.md). The settings before the first step are applied at
// start; every later line runs in order as a step. Relative host paths are taken from
// strBaseFolder. On a line it cannot read, ReadScriptFile gives false and "NAME:LINE: why" in
// *pError.
struct ScriptFile {
    std::vector<std::function<void()>> startSettings;
    Script script;
    bool bHasSteps = false;
    int nLastLine = 0;          // the line of the last step or setting
};
bool ReadScriptFile(const std::string& strText, const std::string& strName,
                    const std::string& strBaseFolder, ScriptFile* pOut, std::string* pError);

// What a program finds in its environment when it starts: ZELK_SETTINGS (setting lines separated
// by ';' or new lines) is applied, then the file named by ZELK_SCRIPT is read, its start
// settings applied and its steps started. A line that cannot be read ends the process with exit
// code 2 and the reason on stderr. Runs by itself before main; later calls do nothing.
void StartFromEnvironment();

// For the window manager. RunScriptStep returns false when no step is left. While a Wait step is
// pending, ScriptWaitDeadline gives the clock reading it waits for.
bool RunScriptStep();
bool ScriptWaitDeadline(DWORD& dwDeadline);
void EndScriptWait();

} // namespace host
