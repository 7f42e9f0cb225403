#include "command_line.h"
#include "progress_bar.h"
#include "stop_signals.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

namespace Quill::Render
{
namespace
{
    std::string utf8 (const wchar_t* text)
    {
        const auto size = WideCharToMultiByte (CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
        std::string bytes ((size_t) std::max (size, 1), '\0');
        WideCharToMultiByte (CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
        bytes.resize (bytes.size() - 1); // the terminating zero
        return bytes;
    }
} // namespace

// argv holds the arguments in the system's code page, which cannot spell every file
// name: they are read again from the command line's UTF-16.
std::vector<std::string> startCommandLine (int, char*[])
{
    SetConsoleOutputCP (CP_UTF8);
    // The same bytes as on other systems, with plain line feeds: the C library's text
    // mode would make every "\n" of the reports and the JSON a "\r\n".
    _setmode (_fileno (stdout), _O_BINARY);
    _setmode (_fileno (stderr), _O_BINARY);
    int count = 0;
    auto** wide = CommandLineToArgvW (GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i)
        args.push_back (utf8 (wide[i]));
    LocalFree (wide);
    return args;
}

std::string workingFolderBytes()
{
    std::wstring name (GetCurrentDirectoryW (0, nullptr), L'\0');
    const auto length = GetCurrentDirectoryW ((DWORD) name.size(), name.data());
    name.resize (length);
    return utf8 (name.c_str());
}

// A console only (_isatty is true for NUL and every other character device). The bar is
// redrawn with ANSI sequences, which a console reads once asked to (Windows 10 on); where
// it cannot, there is no bar.
bool standardErrorIsTerminal()
{
    const auto handle = GetStdHandle (STD_ERROR_HANDLE);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode (handle, &mode) != 0
        && ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0
            || SetConsoleMode (handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0);
}

void stopOnSignals (void (*handler) (int))
{
    // Ctrl-C and Ctrl-Break reach the C library's handlers on a thread of the console's.
    for (const int signal : { SIGINT, SIGTERM, SIGBREAK })
        std::signal (signal, handler);
}
} // namespace Quill::Render
