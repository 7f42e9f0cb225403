#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace Quill::Render
{
// IN given as "-": standard input is copied into a temporary file before anything is
// read from it, so that its header is judged against its size as a file's is (a pipe
// can be read once, and only forwards). The copy is deleted with this object.
class StandardInputCopy
{
public:
    // Throws RenderFailure when the temporary folder cannot hold the copy.
    juce::File copy();

private:
    std::unique_ptr<juce::TemporaryFile> temporary;
};

// What is shown for IN or OUT given as "-".
inline const char* const standardStreamName = "-";

// Copies the process's standard input, as bytes, to the end; false on a read or write
// error.
bool copyStandardInput (juce::OutputStream& destination);
} // namespace Quill::Render
