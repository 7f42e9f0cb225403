/*
 * Runs the renderer through a shell and returns its exit code and both streams; a failed start
 * leaves the defaults, -1 and empty strings.
 */
#include "test_audio_files.h"

namespace RenderTest
{
SplitRunResult runRendererSplit (const juce::StringArray& args, const juce::File& workingFolder)
{
    // The shell sends standard error to a file; standard output comes through the pipe.
    juce::TemporaryFile errors;
    // The renderer's path sits in $0, so after shift 2 the quoted "$@" holds just the caller's
    // arguments, unsplit. With exec the renderer replaces the shell, and its exit code is the one
    // reported.
    juce::StringArray command { "/bin/sh",
                                "-c",
                                "err=$1; cd \"$2\" || exit 99; shift 2; "
                                "exec \"$0\" \"$@\" 2>\"$err\"",
                                CORVANE_RENDER_PATH,
                                errors.getFile().getFullPathName(),
                                workingFolder == juce::File() ? "." : workingFolder.getFullPathName() };
    command.addArray (args);
    juce::ChildProcess process;
    SplitRunResult result;
    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return result;
    // Reading comes before waiting, or a full pipe could block the child.
    result.standardOutput = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    result.exitCode = (int) process.getExitCode();
    result.standardError = errors.getFile().loadFileAsString();
    return result;
}

} // namespace RenderTest
