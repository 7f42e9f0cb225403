#include "external_opener.h"

namespace Quill
{
// Often enough that a failure shows at once, rarely enough to cost nothing.
static constexpr int pollIntervalMs = 100;

ExternalOpener::~ExternalOpener()
{
    stopTimer();
    for (const auto& p : pending)
        release (p.handle);
}

void ExternalOpener::open (const juce::String& address, std::function<void()> onFailure)
{
    const int handle = start (address);
    if (handle < 0)
    {
        if (onFailure)
            onFailure();
        return;
    }
    pending.push_back ({ handle, std::move (onFailure) });
    if (! isTimerRunning())
        startTimer (pollIntervalMs);
}

void ExternalOpener::timerCallback()
{
    std::vector<std::function<void()>> failures;
    for (auto i = pending.begin(); i != pending.end();)
    {
        const auto outcome = poll (i->handle);
        if (outcome == Outcome::running)
        {
            ++i;
            continue;
        }
        release (i->handle);
        if (outcome == Outcome::failed && i->onFailure)
            failures.push_back (std::move (i->onFailure));
        i = pending.erase (i);
    }
    if (pending.empty())
        stopTimer();
    for (auto& f : failures) // last: a message box may run a modal loop
        f();
}
} // namespace Quill
