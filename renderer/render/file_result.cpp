/*
 * Runs one render and turns its outcome into a value, so that a caller can carry on after a file
 * fails. An exception not derived from std::exception still passes through.
 */
#include "file_result.h"

#include "render_error.h"
#include "working_folder.h"

namespace Quill::Render
{
FileResult renderCaught (const RenderOptions& options, RenderListener& listener, const std::atomic<bool>& stop)
{
    FileResult result;
    // Filled in before the try, so that a failed result still names its files.
    result.input = options.input;
    result.output = options.output;
    result.sideChain = options.sideChain;
    const auto fail = [&result] (const std::exception& e, int status)
    {
        result.status = status;
        result.error = shownPath (juce::String::fromUTF8 (e.what()));
    };
    // The handlers for the specific types must stay ahead of std::exception, which would otherwise
    // take them all and report a plain failure.
    try
    {
        result.report = renderFile (options, listener, stop);
        result.status = ExitStatus::ok;
    }
    catch (const BadInput& e)
    {
        fail (e, ExitStatus::badInput);
    }
    catch (const Interrupted& e)
    {
        fail (e, ExitStatus::interrupted);
    }
    catch (const std::exception& e)
    {
        fail (e, ExitStatus::failure);
    }
    return result;
}

juce::String statusName (int status)
{
    switch (status)
    {
        case ExitStatus::ok: return "ok";
        case ExitStatus::badInput: return "bad input";
        case ExitStatus::failure: return "failed";
        case ExitStatus::interrupted: return "interrupted";
        default: return "not run";
    }
}
} // namespace Quill::Render
