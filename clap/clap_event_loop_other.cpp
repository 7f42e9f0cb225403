/*
 * Hands out a loop object that ignores both callbacks, so callers get a valid pointer to forward
 * to.
 */
#include "clap_event_loop.h"

namespace Quill
{
namespace
{
    struct HostDispatchedLoop final : ClapEventLoop
    {
        void onFd (int) override {}
        void onTimer (clap_id) override {}
    };
} // namespace

std::unique_ptr<ClapEventLoop> ClapEventLoop::attach (const clap_host*)
{
    return std::make_unique<HostDispatchedLoop>();
}
} // namespace Quill
