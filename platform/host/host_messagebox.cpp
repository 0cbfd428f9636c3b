// Message-box answers.
#include "host_messagebox.h"
#include "host_debug.h"

#include <deque>
#include <mutex>

namespace host {
namespace {

// Answers a message box from a queue of prepared results, else from an installed callback, else by
// reporting a failure and giving the cancel value. Whichever answers, the text, caption, type and
// result are recorded before the call returns. One mutex guards queue, records and callback.
struct MessageBoxState {
    std::mutex lock;
    std::deque<int> answers;
    std::vector<MessageBoxRecord> records;
    MessageBoxAsker asker;
};

MessageBoxState& State()
{
    static MessageBoxState* s = new MessageBoxState;
    return *s;
}

} // namespace

void QueueMessageBoxAnswer(int nAnswer)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().answers.push_back(nAnswer);
}

void ClearMessageBoxAnswers()
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().answers.clear();
}

std::vector<MessageBoxRecord> MessageBoxRecords()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().records;
}

void ClearMessageBoxRecords()
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().records.clear();
}

void SetMessageBoxAsker(MessageBoxAsker asker)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().asker = std::move(asker);
}

int AnswerMessageBox(const char* pszText, const char* pszCaption, UINT uType)
{
    const int kCancel = 2;   // IDCANCEL
    // Null is taken as empty text, since a std::string must not be built from a null pointer.
    std::string text = pszText ? pszText : "", caption = pszCaption ? pszCaption : "";
    MessageBoxState& s = State();
    int nAnswer;
    MessageBoxAsker asker;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (!s.answers.empty()) {
            nAnswer = s.answers.front();
            s.answers.pop_front();
            s.records.push_back({text, caption, uType, nAnswer});
            return nAnswer;
        }
        // Copied so that the callback runs with the mutex free: one that queues an answer or opens
        // a further box would otherwise lock the same non-recursive mutex twice.
        asker = s.asker;
    }
    if (asker)
        nAnswer = asker(text, caption, uType);
    else {
        ReportFailure("message box with no answer queued: \"" + text + "\" (caption \"" + caption + "\")");
        nAnswer = kCancel;
    }
    // Records stand in the order of answering, not of asking: a box answered on another thread
    // during the callback comes first.
    std::lock_guard<std::mutex> guard(s.lock);
    s.records.push_back({text, caption, uType, nAnswer});
    return nAnswer;
}

} // namespace host
