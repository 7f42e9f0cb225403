/*
 * Answers terminal, argument and working-folder queries through POSIX calls, and installs one stop
 * handler for three signals.
 */
#include "command_line.h"
#include "progress_bar.h"
#include "stop_signals.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace Quill::Render
{
bool standardErrorIsTerminal()
{
    return isatty (STDERR_FILENO) != 0;
}

std::vector<std::string> startCommandLine (int argc, char* argv[])
{
    return { argv + 1, argv + argc };
}

std::string workingFolderBytes()
{
    std::vector<char> name (4096);
    // ERANGE means the path and its terminating zero did not fit: the buffer doubles, 4096 to 8192
    // and on, until they do.
    while (getcwd (name.data(), name.size()) == nullptr && errno == ERANGE)
        name.resize (name.size() * 2);
    return name.data();
}

void stopOnSignals (void (*handler) (int))
{
    for (const int signal : { SIGINT, SIGTERM, SIGHUP })
        std::signal (signal, handler);
}
} // namespace Quill::Render
