// The raw input queue between injectors (tests, the display) and the window manager.
#include "host_input.h"

#include <deque>
#include <mutex>

namespace host {
namespace {

// One mutex guards the pending events, the listener pointer and the beeps, so injectors and the
// window manager may run on different threads.
struct InputQueue {
    std::mutex m;
    std::deque<InputEvent> events;
    void (*pfnWake)() = nullptr;
    std::vector<UINT> beeps;
};

InputQueue& Queue()
{
    static InputQueue q;
    return q;
}

InputEvent Mouse(InputType type, int x, int y, int nButton = 0, int nWheel = 0)
{
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.nButton = nButton;
    e.nWheel = nWheel;
    return e;
}

InputEvent Key(InputType type, UINT vk)
{
    InputEvent e;
    e.type = type;
    e.vk = vk;
    return e;
}

} // namespace

void InjectInput(const InputEvent& e)
{
    // The pointer is copied under the lock but called after it is released: a listener that calls
    // PopInput or HasInput would otherwise deadlock on the non-recursive mutex.
    void (*pfnWake)() = nullptr;
    {
        std::lock_guard<std::mutex> lock(Queue().m);
        Queue().events.push_back(e);
        pfnWake = Queue().pfnWake;
    }
    if (pfnWake)
        pfnWake();
}

void InjectMouseMove(int x, int y) { InjectInput(Mouse(InputType::MouseMove, x, y)); }
void InjectMouseDown(int x, int y, int nButton) { InjectInput(Mouse(InputType::MouseDown, x, y, nButton)); }
void InjectMouseUp(int x, int y, int nButton) { InjectInput(Mouse(InputType::MouseUp, x, y, nButton)); }
void InjectWheel(int x, int y, int nDelta) { InjectInput(Mouse(InputType::Wheel, x, y, 0, nDelta)); }
void InjectKeyDown(UINT vk) { InjectInput(Key(InputType::KeyDown, vk)); }
void InjectKeyUp(UINT vk) { InjectInput(Key(InputType::KeyUp, vk)); }

// Three separate injections, so the listener runs three times and another thread's events can fall
// between them.
void InjectClick(int x, int y, int nButton)
{
    InjectMouseMove(x, y);
    InjectMouseDown(x, y, nButton);
    InjectMouseUp(x, y, nButton);
}

void InjectKey(UINT vk)
{
    InjectKeyDown(vk);
    InjectKeyUp(vk);
}

// Returns false on an empty queue and leaves e untouched.
bool PopInput(InputEvent& e)
{
    std::lock_guard<std::mutex> lock(Queue().m);
    if (Queue().events.empty())
        return false;
    e = Queue().events.front();
    Queue().events.pop_front();
    return true;
}

// With several consumers the answer can be stale on return; PopInput's result is what counts.
bool HasInput()
{
    std::lock_guard<std::mutex> lock(Queue().m);
    return !Queue().events.empty();
}

void RecordBeep(UINT uType)
{
    std::lock_guard<std::mutex> lock(Queue().m);
    Queue().beeps.push_back(uType);
}

std::vector<UINT> TakeBeeps()
{
    std::lock_guard<std::mutex> lock(Queue().m);
    std::vector<UINT> v;
    // Swapping under the lock empties the record in one step, so a beep recorded meanwhile lands
    // in the next batch.
    v.swap(Queue().beeps);
    return v;
}

// Null turns waking off. Events already queued don't trigger a new listener.
void SetInputListener(void (*pfnWake)())
{
    std::lock_guard<std::mutex> lock(Queue().m);
    Queue().pfnWake = pfnWake;
}

} // namespace host
