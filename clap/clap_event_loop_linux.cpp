/*
 * Lets a CLAP host's main loop drive JUCE's Linux event loop. Living instances sit in a shared
 * list, oldest first, and the front one registers JUCE's descriptors with its host, or a polling
 * timer if the host lacks descriptor support. When JUCE's set of descriptors changes, the front
 * instance registers again; when it is destroyed, the next takes over. The list has no lock, so
 * creation, destruction and callbacks belong on the main thread.
 */
#include "clap_event_loop.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <algorithm>
#include <poll.h>
#include <vector>

namespace Quill
{
namespace
{
    // JUCE's file descriptors (its message queue, the X connection) are the process's, not
    // an instance's: the oldest living instance keeps them registered with its host, and
    // hands them on when it goes.
    class HostRunLoop final : public ClapEventLoop, private juce::LinuxEventLoopInternal::Listener
    {
    public:
        explicit HostRunLoop (const clap_host* hostIn)
            : host (hostIn)
        {
            fdSupport =
                static_cast<const clap_host_posix_fd_support*> (host->get_extension (host, CLAP_EXT_POSIX_FD_SUPPORT));
            timerSupport =
                static_cast<const clap_host_timer_support*> (host->get_extension (host, CLAP_EXT_TIMER_SUPPORT));
            // Tested before this instance joins the list: an empty list means no other instance
            // holds the registration.
            if (loops().empty())
                attachToHost();
            loops().push_back (this);
            juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);
        }

        ~HostRunLoop() override
        {
            juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
            auto& all = loops();
            // Must be read before the erase, after which this instance is no longer at the front.
            const bool wasAttached = ! all.empty() && all.front() == this;
            all.erase (std::remove (all.begin(), all.end(), this), all.end());
            if (wasAttached)
            {
                // The old host lets go before the next instance registers, so the descriptors are
                // not served by two hosts at once.
                detachFromHost();
                if (! all.empty())
                    all.front()->attachToHost();
            }
        }

        void onFd (int fd) override { juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd); }

        // Without the host's file descriptor support, its timer polls JUCE's descriptors.
        void onTimer (clap_id) override
        {
            for (const int fd : registeredFds)
            {
                // The zero timeout makes poll return at once, so an idle descriptor does not hold
                // up the host's main thread.
                pollfd ready { fd, POLLIN, 0 };
                if (poll (&ready, 1, 0) > 0)
                    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
            }
        }

    private:
        static std::vector<HostRunLoop*>& loops()
        {
            static std::vector<HostRunLoop*> all;
            return all;
        }

        void fdCallbacksChanged() override
        {
            // All instances hear of the change, but only the one holding the registration acts on
            // it.
            if (! loops().empty() && loops().front() == this)
            {
                detachFromHost();
                attachToHost();
            }
        }

        void attachToHost()
        {
            if (fdSupport != nullptr && fdSupport->register_fd != nullptr)
            {
                // Keeps the list as it was registered, so that detachFromHost() unregisters those
                // same descriptors even if JUCE has since dropped some.
                registeredFds = juce::LinuxEventLoopInternal::getRegisteredFds();
                for (const int fd : registeredFds)
                    fdSupport->register_fd (host, fd, CLAP_POSIX_FD_READ);
            }
            else if (timerSupport != nullptr && timerSupport->register_timer != nullptr)
            {
                registeredFds = juce::LinuxEventLoopInternal::getRegisteredFds();
                // An invalid id means no timer is running, which prevents a second registration. A
                // host with neither extension gets no registration at all.
                if (timer == CLAP_INVALID_ID)
                    timerSupport->register_timer (host, pollPeriodMs, &timer);
            }
        }

        void detachFromHost()
        {
            if (fdSupport != nullptr && fdSupport->unregister_fd != nullptr)
                for (const int fd : registeredFds)
                    fdSupport->unregister_fd (host, fd);
            if (timer != CLAP_INVALID_ID && timerSupport != nullptr)
                timerSupport->unregister_timer (host, timer);
            // Back to the unregistered state, so that a later attachToHost() can start a timer
            // again.
            timer = CLAP_INVALID_ID;
            registeredFds.clear();
        }

        // In milliseconds: with the timer fallback, an event can wait about 15 ms before JUCE sees
        // it.
        static constexpr uint32_t pollPeriodMs = 15;
        const clap_host* const host;
        const clap_host_posix_fd_support* fdSupport = nullptr;
        const clap_host_timer_support* timerSupport = nullptr;
        std::vector<int> registeredFds;
        clap_id timer = CLAP_INVALID_ID;
    };
} // namespace

std::unique_ptr<ClapEventLoop> ClapEventLoop::attach (const clap_host* host)
{
    return std::make_unique<HostRunLoop> (host);
}
} // namespace Quill
