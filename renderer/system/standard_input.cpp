/*
 * Spools standard input into an owned temporary file, throwing unless opening, copying and the
 * stream's final status all succeed.
 */
#include "standard_input.h"

#include "render_error.h"

namespace Quill::Render
{
juce::File StandardInputCopy::copy()
{
    // A second call replaces, and so deletes, the earlier copy.
    temporary = std::make_unique<juce::TemporaryFile> (".corvane-stdin");
    auto stream = temporary->getFile().createOutputStream();
    if (stream == nullptr || stream->failedToOpen() || ! copyStandardInput (*stream) || ! stream->getStatus().wasOk())
        throw RenderFailure (
            ("IN: cannot copy standard input into " + temporary->getFile().getFullPathName()).toStdString());
    return temporary->getFile();
}
} // namespace Quill::Render
