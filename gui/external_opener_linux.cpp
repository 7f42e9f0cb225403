#include "external_opener.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// The opener runs in a grandchild of the host's process, under init once its parent has
// exited at once: the host has no child to reap, whatever it does with SIGCHLD. That
// grandchild waits for the opener and writes one byte through a pipe: 0 when it worked.
namespace Quill
{
namespace
{
    // The desktop's opener, else the system's browser; $1 is the address.
    constexpr const char* openerScript = "for o in xdg-open x-www-browser; do"
                                         " if command -v \"$o\" >/dev/null 2>&1 && \"$o\" \"$1\"; then exit 0; fi;"
                                         " done; exit 1";

    void waitFor (pid_t pid, int* status)
    {
        while (waitpid (pid, status, 0) < 0 && errno == EINTR)
        {
        }
    }

    // Between fork and exec only async-signal-safe calls: the host has other threads.
    [[noreturn]] void runAndReport (const char* const* argv, int reportFd)
    {
        setsid();
        signal (SIGCHLD, SIG_DFL); // a host that ignores it would leave nothing to wait for
        const pid_t opener = fork();
        if (opener == 0)
        {
            execve (argv[0], const_cast<char* const*> (argv), environ);
            _exit (127);
        }
        int status = 0;
        if (opener > 0)
            waitFor (opener, &status);
        const unsigned char result = opener > 0 && WIFEXITED (status) && WEXITSTATUS (status) == 0 ? 0 : 1;
        [[maybe_unused]] const auto written = write (reportFd, &result, 1);
        _exit (0);
    }
} // namespace

int ExternalOpener::start (const juce::String& address)
{
    int fds[2];
    if (pipe2 (fds, O_CLOEXEC) != 0)
        return -1;

    const juce::CharPointer_UTF8 addressText = address.toUTF8();
    const char* const argv[] = { "/bin/sh", "-c", openerScript, "corvane-open", addressText.getAddress(), nullptr };

    const pid_t child = fork();
    if (child == 0)
    {
        close (fds[0]);
        if (fork() == 0)
            runAndReport (argv, fds[1]);
        _exit (0);
    }
    close (fds[1]);
    if (child < 0)
    {
        close (fds[0]);
        return -1;
    }
    waitFor (child, nullptr); // it exits at once, leaving the grandchild to init
    fcntl (fds[0], F_SETFL, O_NONBLOCK);
    return fds[0];
}

ExternalOpener::Outcome ExternalOpener::poll (int handle)
{
    unsigned char result = 1;
    const auto n = read (handle, &result, 1);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return Outcome::running;
    // No byte at all: the reporting process was killed before it could say.
    return n == 1 && result == 0 ? Outcome::opened : Outcome::failed;
}

void ExternalOpener::release (int handle)
{
    close (handle);
}
} // namespace Quill
