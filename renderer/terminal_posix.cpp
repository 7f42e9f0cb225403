/*
 * Tests standard error for a terminal with isatty and installs one handler for SIGINT, SIGTERM and
 * SIGHUP.
 */
#include "progress_bar.h"
#include "stop_signals.h"

#include <csignal>
#include <unistd.h>

namespace Quill::Render
{
bool standardErrorIsTerminal()
{
    return isatty (STDERR_FILENO) != 0;
}

void stopOnSignals (void (*handler) (int))
{
    for (const int signal : { SIGINT, SIGTERM, SIGHUP })
        std::signal (signal, handler);
}
} // namespace Quill::Render
