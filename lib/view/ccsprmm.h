// ccsprmm.h - the media-player interface: keeps the player's state and last error and checks
// every request against the state before handing it to an implementation's operation. The
// library holds no implementation; a button can restart a player on every press or release.
#pragma once
#include <afxwin.h>

class CCSuperMM {
public:
    enum { kNoInput = 0, kStopped = 1, kPlaying = 2, kPaused = 3 };
    // The base's own error codes; below kErrorBase the codes are the implementation's.
    enum : DWORD {
        kErrorBase = 0x70000000,
        kErrNoInputForValue = 0x70000000,
        kErrMustDetach = 0x70000001,
        kErrNotPlaying = 0x70000002,
        kErrSeekState = 0x70000003,
        kErrPlayState = 0x70000004,
        kErrStopState = 0x70000005,
    };

    CCSuperMM(LPCSTR lpszInput, int nInputValue);

    // An implementation answers these; every request of the base returns CheckResult's answer.
    virtual char*  ErrorText(DWORD dwCode) = 0;
    virtual DWORD  LastError() = 0;
    virtual DWORD  DoValue1(int nValue) = 0;
    virtual DWORD  DoValue2(int nValue) = 0;
    virtual BOOL   CheckResult(DWORD dwResult) = 0;
    virtual DWORD  DoAttach() = 0;             // opens lpszInput with nValue
    virtual DWORD  DoPause() = 0;
    virtual DWORD  DoSpare1(int nArg) = 0;
    virtual DWORD  DoResume() = 0;
    virtual DWORD  DoSeek(int nPosition) = 0;
    virtual DWORD  DoPlay(int nPosition) = 0;
    // To let a button restart the sound on every press, an implementation leaves the state at
    // kStopped after a successful DoStop and when the input has played to its end.
    virtual DWORD  DoStop() = 0;
    virtual ~CCSuperMM();
    virtual DWORD  DoSpare2(int nArg) = 0;
    virtual DWORD  DoSpare3(int nArg) = 0;
    virtual DWORD  DoSpare4(int nArg) = 0;
    virtual DWORD  DoSpare5(int nArg) = 0;
    virtual DWORD  DoSpare6(int nArg) = 0;
    virtual DWORD  DoSpare7(int nArg) = 0;

    BOOL  Attach(LPCSTR lpszInput, int nInputValue);
    BOOL  Attach();                            // the default input: no new name, value 0
    BOOL  SetValue1(int nValue);
    BOOL  SetValue2(int nValue);
    BOOL  Pause();
    BOOL  Play(int nPosition);
    BOOL  Stop();                              // leaves the state to the implementation
    BOOL  SetPosition(int nPosition);
    BOOL  Seek(int nPosition);
    DWORD GetLastError();
    char* GetErrorText(DWORD dwCode);
    char* GetLastErrorText() { return GetErrorText(GetLastError()); }
    void  ClearError() { dwError = 0; }
    int   GetState() const { return nState; }

protected:
    BOOL  Refuse(DWORD dwCode);

    int   nValue;
    DWORD dwError;
    int   nState;
    char* lpszInput;    // owned

private:
    CCSuperMM(const CCSuperMM&);
    CCSuperMM& operator=(const CCSuperMM&);
};
