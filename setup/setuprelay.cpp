// setuprelay.cpp - one message of the install engine, shown in the installer's language with
// the engine's buttons; the answer goes back through the registry.
#include "setupdlg.h"

#include <stdlib.h>

#include "setuptxt.h"

namespace {

const char kEnglish[] = "\\G\\002";

} // namespace

void CSetupDlg::FillMessageKeys()
{
    m_astrMessageKeys.RemoveAll();
    for (int i = 0; i < SetupTexts::MessageCount; i++)
        m_astrMessageKeys.Add(SetupTexts::aMessages[i].Key());
}

int CSetupDlg::MapEngineButtons(int nEngineType)
{
    static const int anSets[] = {3, 2, 5, 0, 1, 6, 7, 3};
    if (nEngineType < 0 || nEngineType >= (int)(sizeof(anSets) / sizeof(anSets[0])))
        return 2;
    return anSets[nEngineType];
}

void CSetupDlg::SaveMsgBoxResult(int nResult)
{
    if ((nResult >= 1 && nResult <= 7) || nResult == 10 || nResult == 11) {
        CString s;
        s.Format("%d", nResult);
        WriteSetupString(kInstallSection, "MsgBoxFeadBack", s);
    }
}

CStringArray* CSetupDlg::BuildEngineMessage(char chLang, LPCSTR lpszKey, LPCSTR lpszArg1,
                                            LPCSTR lpszArg2, LPCSTR lpszArg3, CStringArray* pLines)
{
    pLines->RemoveAll();
    if (m_astrMessageKeys.IsEmpty())
        FillMessageKeys();
    // Every key but the last is looked for, whole and with case; the last is the fallback.
    int nLast = (int)m_astrMessageKeys.GetSize() - 1;
    int nMessage = nLast;
    for (int i = 0; i < nLast; i++)
        if (m_astrMessageKeys[i] == lpszKey) {
            nMessage = i;
            break;
        }

    int nLang = chLang == '0' ? 0 : chLang == '1' ? 1 : 2;
    const SetupTexts::Message& message = SetupTexts::aMessages[nMessage];
    LPCSTR apszArgs[4] = {"", lpszArg1, lpszArg2, lpszArg3};
    for (int i = 0; i < message.anLines[nLang]; i++) {
        const SetupTexts::MessageLine& line = message.Lines(nLang)[i];
        CString s;
        if (line.chKind == 'T') {
            s = line.Before();
            s.MakeReverse();
        } else {
            s = kEnglish;
            s += line.Before();
            if (line.nArg >= 1 && line.nArg <= 3 && apszArgs[line.nArg])
                s += apszArgs[line.nArg];
            s += line.After();
        }
        pLines->Add(s);
    }
    return pLines;
}

void CSetupDlg::ShowEngineMessage()
{
    m_nLastMsgBoxResult = -1;
    // The view shows a doubled backslash as one; a space after each lets a long path wrap.
    CString strArg1 = g_setupArgs.s2;
    strArg1.Replace("\\\\", "\\\\ ");
    g_setupArgs.s2 = strArg1;

    CStringArray lines;
    BuildEngineMessage(g_setupArgs.chLang, g_setupArgs.s1, g_setupArgs.s2, g_setupArgs.s3,
                       g_setupArgs.s4, &lines);
    int nSet = MapEngineButtons(atoi(g_setupArgs.s0));
    m_nLastMsgBoxResult = ShowMessage(lines, nSet, TRUE);
    SaveMsgBoxResult(m_nLastMsgBoxResult);
    WriteSetupDword(kInstallSection, "ProgramStatus", 1);
    if (m_hWnd)
        EndDialog(0);
}
