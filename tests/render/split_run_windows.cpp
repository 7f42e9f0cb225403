/*
 * Builds one command line from the argument list, starts the renderer on it and reads both streams
 * back from temporary files once the wait is over. The file handles must be inheritable for the
 * child to write through them. A launch that fails returns the default result, exit code -1 and
 * empty strings.
 */
#include "test_audio_files.h"

#include <windows.h>

namespace RenderTest
{
namespace
{
    // One argument as the C runtime's parser reads it back: quoted, with the backslashes
    // before a quote doubled.
    juce::String quoted (const juce::String& argument)
    {
        juce::String text ("\"");
        int backslashes = 0;
        for (auto c : argument)
        {
            if (c == '\\')
            {
                ++backslashes;
                continue;
            }
            // One backslash before a quote becomes three, 1 * 2 + 1: two read back as the
            // backslash, the third escapes the quote. Before other characters the count stays, so
            // C:\dir is unchanged.
            text << juce::String::repeatedString ("\\", c == '"' ? backslashes * 2 + 1 : backslashes)
                 << juce::String::charToString (c);
            backslashes = 0;
        }
        return text + juce::String::repeatedString ("\\", backslashes * 2) + "\"";
    }

    HANDLE inheritableFile (const juce::File& file)
    {
        SECURITY_ATTRIBUTES inherit { sizeof (inherit), nullptr, TRUE };
        return CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
} // namespace

// Both streams go to files: no pipe to keep draining while the renderer runs.
SplitRunResult runRendererSplit (const juce::StringArray& args, const juce::File& workingFolder)
{
    juce::TemporaryFile output, errors;
    juce::String commandLine = quoted (CORVANE_RENDER_PATH);
    for (const auto& argument : args)
        commandLine << " " << quoted (argument);

    STARTUPINFOW startup {};
    startup.cb = sizeof (startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle (STD_INPUT_HANDLE);
    startup.hStdOutput = inheritableFile (output.getFile());
    startup.hStdError = inheritableFile (errors.getFile());
    PROCESS_INFORMATION process {};
    const auto folder = workingFolder == juce::File() ? juce::File::getCurrentWorkingDirectory() : workingFolder;
    // CreateProcessW may write into its command line, so it gets a modifiable copy.
    std::wstring mutableLine (commandLine.toWideCharPointer());
    const bool started = CreateProcessW (nullptr, mutableLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                         folder.getFullPathName().toWideCharPointer(), &startup, &process)
        != 0;
    // The child has its own inherited copies, so these close whether or not the launch worked.
    CloseHandle (startup.hStdOutput);
    CloseHandle (startup.hStdError);
    SplitRunResult result;
    if (! started)
        return result;
    WaitForSingleObject (process.hProcess, 60000);
    DWORD status = 0;
    GetExitCodeProcess (process.hProcess, &status);
    CloseHandle (process.hThread);
    CloseHandle (process.hProcess);
    result.exitCode = (int) status;
    result.standardOutput = output.getFile().loadFileAsString();
    result.standardError = errors.getFile().loadFileAsString();
    return result;
}
} // namespace RenderTest
