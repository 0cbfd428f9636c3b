// host_messagebox.h - message boxes are answered by the host: tests queue the answers and read
// what was asked. With no answer queued, the call reports a failure (see host_debug.h) and
// returns IDCANCEL; it never waits for a person unless a display backend answers instead.
#pragma once
#include <windef.h>

#include <functional>
#include <string>
#include <vector>

namespace host {

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT uType;
    int nAnswer;
};

void QueueMessageBoxAnswer(int nAnswer);
void ClearMessageBoxAnswers();
std::vector<MessageBoxRecord> MessageBoxRecords();
void ClearMessageBoxRecords();

// A backend that can ask a person (the SDL2 window) sets this; it is used when no answer is queued.
using MessageBoxAsker = std::function<int(const std::string& text, const std::string& caption, UINT uType)>;
void SetMessageBoxAsker(MessageBoxAsker asker);

// Called by MessageBoxA and AfxMessageBox.
int AnswerMessageBox(const char* pszText, const char* pszCaption, UINT uType);

} // namespace host
