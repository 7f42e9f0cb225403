#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

namespace Quill
{
// Opens web pages and files with the system's opener, from a process the host never has
// to reap, and tells its owner on the message thread when nothing could open them.
// Openings still under way when it is destroyed are left to finish on their own.
class ExternalOpener : private juce::Timer
{
public:
    ExternalOpener() = default;
    ~ExternalOpener() override;

    // `address` is a web address or a file's full path. onFailure runs when no opener was
    // found or the opener failed; it does not run after the opener is destroyed.
    void open (const juce::String& address, std::function<void()> onFailure);

    // Whether an opening has not yet ended.
    bool isWaiting() const { return ! pending.empty(); }

    // The platform's part. A started opening is a handle to poll (-1 when it could not
    // be started); poll answers whether it has ended and whether it worked.
    enum class Outcome
    {
        running,
        opened,
        failed
    };
    static int start (const juce::String& address);
    static Outcome poll (int handle);
    static void release (int handle);

private:
    struct Pending
    {
        int handle;
        std::function<void()> onFailure;
    };

    void timerCallback() override;

    std::vector<Pending> pending;

    JUCE_DECLARE_NON_COPYABLE (ExternalOpener)
};
} // namespace Quill
