// Popup-menu answers.
#include "host_menu.h"

#include <deque>
#include <mutex>

namespace host {
namespace {

// Keeps a first-in, first-out queue of menu commands and a list of menus shown, both behind one
// mutex. One side queues commands and reads the list; the side that shows a menu takes the front
// command and appends its record.
struct MenuState {
    std::mutex lock;
    std::deque<UINT> answers;
    std::vector<MenuRecord> records;
};

MenuState& State()
{
    // Allocated on first use and never deleted, so it is still usable while static objects are
    // destroyed.
    static MenuState* s = new MenuState;
    return *s;
}

} // namespace

void QueueMenuAnswer(UINT nCommand)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().answers.push_back(nCommand);
}

void ClearMenuAnswers()
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().answers.clear();
}

std::vector<MenuRecord> MenuRecords()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().records;
}

void ClearMenuRecords()
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().records.clear();
}

// *pnCommand is left untouched when the queue is empty. A queued 0 still returns true, so only the
// return value tells "dismiss" from "no answer".
bool TakeMenuAnswer(UINT* pnCommand)
{
    std::lock_guard<std::mutex> guard(State().lock);
    if (State().answers.empty())
        return false;
    *pnCommand = State().answers.front();
    State().answers.pop_front();
    return true;
}

void RecordMenu(const MenuRecord& record)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().records.push_back(record);
}

} // namespace host
