// ccsprmm.cpp - the media-player interface's state checks and error texts.
#include "ccsprmm.h"
#include "ccutils.h"

namespace {
// The texts are the library's as they have always read; callers compare them.
char* const kBaseErrors[] = {
    (char*)"No playing input is availbale",
    (char*)"The Current Input shuld first detach",
    (char*)"No playing input is availbale",
    (char*)"The Input should attach but not in playing mode",
    (char*)"The Input should attach but not in playing mode",
    (char*)"No input availbale in playing or pause mode",
};
char* const kInvalidError = (char*)"Invalid Error ID";
}

CCSuperMM::CCSuperMM(LPCSTR lpszName, int nInputValue)
    : nValue(0), dwError(0), nState(kNoInput), lpszInput(NULL)
{
    // Attach calls DoAttach, which a derived class cannot answer while the base is being
    // built: a name given here is only stored, and the derived class's constructor attaches.
    if (lpszName) {
        // The copy is owned and freed in the destructor. A later Attach(NULL, value) opens it;
        // Attach() does too, but sets nValue to 0.
        lpszInput = DupString(lpszName);
        nValue = nInputValue;
    }
    dwError = 0;
}

CCSuperMM::~CCSuperMM()
{
    delete[] lpszInput;
}

BOOL CCSuperMM::Refuse(DWORD dwCode)
{
    // The code stays until an accepted request or ClearError resets it. Returning FALSE lets a
    // caller refuse in its return statement.
    dwError = dwCode;
    return FALSE;
}

BOOL CCSuperMM::Attach(LPCSTR lpszName, int nInputValue)
{
    if (nState != kNoInput)
        return Refuse(kErrMustDetach);
    dwError = 0;
    if (lpszName) {
        delete[] lpszInput;
        lpszInput = DupString(lpszName);
    }
    nValue = nInputValue;
    // The state is already kStopped while DoAttach runs. A failure goes back to kNoInput and drops
    // the name too, so a retry has to pass it again.
    nState = kStopped;
    if (CheckResult(DoAttach()))
        return TRUE;
    delete[] lpszInput;
    lpszInput = NULL;
    nState = kNoInput;
    return FALSE;
}

BOOL CCSuperMM::Attach()
{
    return Attach(NULL, 0);
}

BOOL CCSuperMM::SetValue1(int nNew)
{
    if (nState == kNoInput)
        return Refuse(kErrNoInputForValue);
    dwError = 0;
    return CheckResult(DoValue1(nNew));
}

BOOL CCSuperMM::SetValue2(int nNew)
{
    if (nState == kNoInput)
        return Refuse(kErrNoInputForValue);
    dwError = 0;
    return CheckResult(DoValue2(nNew));
}

BOOL CCSuperMM::Pause()
{
    if (nState != kPlaying)
        return Refuse(kErrNotPlaying);
    dwError = 0;
    nState = kPaused;
    return CheckResult(DoPause());
}

BOOL CCSuperMM::Play(int nPosition)
{
    if (nState != kStopped && nState != kPaused)
        return Refuse(kErrPlayState);
    dwError = 0;
    // Resuming ignores nPosition. The state is set to kPlaying only after success.
    DWORD dwResult = nState == kPaused ? DoResume() : DoPlay(nPosition);
    if (!CheckResult(dwResult))
        return FALSE;
    nState = kPlaying;
    return TRUE;
}

BOOL CCSuperMM::Stop()
{
    if (nState != kPlaying && nState != kPaused)
        return Refuse(kErrStopState);
    dwError = 0;
    return CheckResult(DoStop());
}

BOOL CCSuperMM::SetPosition(int nPosition)
{
    if (nState != kStopped && nState != kPlaying)
        return Refuse(kErrSeekState);
    dwError = 0;
    if (!CheckResult(DoSeek(nPosition)))
        return FALSE;
    // A playing input is started again from the new position after the seek; a paused one was
    // refused above.
    if (nState == kPlaying && !CheckResult(DoPlay(nPosition)))
        return FALSE;
    return TRUE;
}

BOOL CCSuperMM::Seek(int nPosition)
{
    // Unlike SetPosition, this checks no state and does not restart playback.
    dwError = 0;
    return CheckResult(DoSeek(nPosition));
}

DWORD CCSuperMM::GetLastError()
{
    // A refusal by the base outranks the implementation's error: a refused Pause gives 0x70000002
    // until dwError is cleared, and then LastError answers.
    return dwError >= kErrorBase ? dwError : LastError();
}

char* CCSuperMM::GetErrorText(DWORD dwCode)
{
    if (dwCode < kErrorBase)
        return ErrorText(dwCode);
    // The offset from kErrorBase picks the text: 0x70000003 gives index 3, while 0x70000006 gives
    // 6, past the six texts, and falls through.
    if (dwCode - kErrorBase < sizeof(kBaseErrors) / sizeof(kBaseErrors[0]))
        return kBaseErrors[dwCode - kErrorBase];
    return kInvalidError;
}
