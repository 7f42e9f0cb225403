/*
 * Asks the C library whether standard error is a character device, and routes SIGINT, SIGTERM and
 * SIGBREAK to one handler.
 */
#include "progress_bar.h"
#include "stop_signals.h"

#include <csignal>
#include <cstdio>
#include <io.h>

namespace Quill::Render
{
bool standardErrorIsTerminal()
{
    return _isatty (_fileno (stderr)) != 0;
}

void stopOnSignals (void (*handler) (int))
{
    for (const int signal : { SIGINT, SIGTERM, SIGBREAK })
        std::signal (signal, handler);
}
} // namespace Quill::Render
