#pragma once

#include <clap/clap.h>

#include <memory>

namespace Quill
{
// JUCE's message loop run by the host's own main loop, so that no thread of the plug-in's
// own runs timers, asynchronous messages or the editor. Where the system's event loop
// needs nothing of the host (Windows: the host's message loop already dispatches JUCE's
// window messages) it does nothing.
class ClapEventLoop
{
public:
    virtual ~ClapEventLoop() = default;

    // Main thread, once the plug-in's host extensions can be queried.
    static std::unique_ptr<ClapEventLoop> attach (const clap_host* host);

    virtual void onFd (int fd) = 0;
    virtual void onTimer (clap_id timer) = 0;
};
} // namespace Quill
