/*
 * Runs one command line from raw arguments to exit status. runCommandLine calls run, which parses
 * the arguments and goes by mode to the help text, a listing, a single render or a batch.
 * renderSingle lets a listener report to standard error while the render goes on, and prints the
 * summary once it is over. A single render's failure comes back as a status in its result, while
 * exceptions that leave run become one error line and a status in runCommandLine.
 */
#include "render_command.h"

#include "batch_render.h"
#include "file_result.h"
#include "json_summary.h"
#include "listings.h"
#include "render_error.h"
#include "working_folder.h"

namespace Quill::Render
{
namespace
{
    // A single render tells the user at once, on standard error; the notes are also kept
    // for the JSON summary.
    class ConsoleListener : public RenderListener
    {
    public:
        explicit ConsoleListener (std::ostream& errorStream)
            : err (errorStream)
        {
        }

        void starting (const OpenedInputs& opened) override { describeInputs (opened, err); }
        void note (const juce::String& text) override
        {
            err << "note: " << text << "\n";
            notes.add (text);
        }
        std::unique_ptr<Progress> progress (juce::int64 totalSamples, double sampleRate) override
        {
            return std::make_unique<ProgressBar> (totalSamples, sampleRate);
        }

        juce::StringArray notes;

    private:
        std::ostream& err;
    };

    // With OUT "-" the audio has standard output: the summary goes to standard error.
    int renderSingle (const RenderOptions& options, std::ostream& standardOutput, std::ostream& err,
                      const std::atomic<bool>& stop)
    {
        auto& out = options.outputIsStandardOutput ? err : standardOutput;
        ConsoleListener listener (err);
        auto result = renderCaught (options, listener, stop);
        // The listener gathers notes while the render runs, so they are copied after it and before
        // the JSON summary is made.
        result.notes = listener.notes;
        if (! result.succeeded())
            err << "corvane-render: " << result.error << "\n";

        // JSON is printed for a failed render too, with its status. The plain summary needs the
        // report, which is read after success alone.
        if (options.json)
            out << jsonSummary ({ result }, result.status);
        else if (result.succeeded())
        {
            printSummary (out, *result.report);
            if (options.plot != juce::File())
                out << "Plot: " << shownPath (options.plot.getFullPathName()) << "\n";
        }
        return result.status;
    }

    int run (const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const std::atomic<bool>& stop)
    {
        const auto options = parseArguments (argumentsFromBytes (args));
        switch (options.mode)
        {
            case RenderOptions::Mode::help: out << usageText(); break;
            case RenderOptions::Mode::version: showVersion (options, out); break;
            case RenderOptions::Mode::listPresets: listPresets (options, out); break;
            case RenderOptions::Mode::listParameters: listParameters (options, out); break;
            case RenderOptions::Mode::render:
                return options.isBatch() ? renderBatch (options, out, err, stop)
                                         : renderSingle (options, out, err, stop);
        }
        // Help and the listings break out of the switch to here; a render has returned its own
        // status above.
        return ExitStatus::ok;
    }
} // namespace

int runCommandLine (const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    const std::atomic<bool>& stop)
{
    const auto fail = [&err] (const std::exception& e, int status)
    {
        err << "corvane-render: " << shownPath (juce::String::fromUTF8 (e.what())) << "\n";
        return status;
    };
    try
    {
        return run (args, out, err, stop);
    }
    catch (const BadInput& e)
    {
        // The two specific types are caught before std::exception, from which they derive, or they
        // would end with the general failure status.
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
