/*
 * Runs one command line from arguments to exit status: run() parses the options and does the work
 * of the chosen mode, and runCommandLine() turns whatever standard exception comes out into a
 * message on err and a status.
 */
#include "render_command.h"

#include "listings.h"
#include "render_error.h"
#include "render_job.h"

namespace Quill::Render
{
namespace
{
    int run (const juce::StringArray& args, std::ostream& out, std::ostream& err, const std::atomic<bool>& stop)
    {
        const auto options = parseArguments (args);
        switch (options.mode)
        {
            case RenderOptions::Mode::help: out << usageText(); break;
            case RenderOptions::Mode::listPresets: listPresets (out); break;
            case RenderOptions::Mode::listParameters: listParameters (options, out); break;
            case RenderOptions::Mode::render: renderFiles (options, out, err, stop); break;
        }
        return ExitStatus::ok;
    }
} // namespace
int runCommandLine (const juce::StringArray& args, std::ostream& out, std::ostream& err, const std::atomic<bool>& stop)
{
    const auto fail = [&err] (const std::exception& e, int status)
    {
        err << "corvane-render: " << e.what() << "\n";
        return status;
    };
    // The specific types are caught before std::exception, which would otherwise take them too and
    // report bad input or an interruption as a plain failure.
    try
    {
        return run (args, out, err, stop);
    }
    catch (const BadInput& e)
    {
        return fail (e, ExitStatus::badInput);
    }
    catch (const Interrupted& e)
    {
        return fail (e, ExitStatus::interrupted);
    }
    catch (const std::exception& e)
    {
        return fail (e, ExitStatus::failure);
    }
}
} // namespace Quill::Render
