/*
 * Renders a list of files in parallel and reports on them together. renderBatch plans one set of
 * options per file, checks what the files share and makes the folder, so a batch that cannot start
 * throws before any thread runs. Worker threads then take files by index, and renderOne stores
 * each outcome in the slot of the same index. Once all threads have joined, the results, still in
 * command-line order, give the exit status, the problem lines and the summary.
 */
#include "batch_render.h"

#include "batch_progress.h"
#include "batch_summary.h"
#include "corvane_processor.h"
#include "file_result.h"
#include "host_session.h"
#include "json_summary.h"
#include "processor_cores.h"
#include "render_error.h"
#include "write_safety.h"

#include <chrono>
#include <thread>

namespace Quill::Render
{
namespace
{
    // Keeps a file's notes for the end and draws its progress line.
    class BatchListener : public RenderListener
    {
    public:
        // Holds a reference to the display, which has to outlive it. Each render gets its own
        // listener, so the notes need no lock.
        BatchListener (BatchProgress& display, const juce::String& fileName)
            : progressLines (display)
            , name (fileName)
        {
        }

        void starting (const OpenedInputs&) override {}
        void note (const juce::String& text) override { notes.add (text); }
        std::unique_ptr<Progress> progress (juce::int64 totalSamples, double sampleRate) override
        {
            return progressLines.start (name, totalSamples, sampleRate);
        }

        juce::StringArray notes;

    private:
        BatchProgress& progressLines;
        juce::String name;
    };

    // Settings and side chain are the same for every file: refuse them once, up front.
    void checkSharedInputs (const RenderOptions& options)
    {
        // This processor is only a trial: it takes the preset and settings once and is then
        // discarded. A bad setting thus stops the batch here instead of failing in every file.
        CorvaneProcessor processor;
        prepareAsHost (processor, PlaybackFormat(), options.preset, options.settings);
        // The opened file is not kept; the call is made for the exception it throws when the side
        // chain cannot be read.
        if (options.sideChain != juce::File())
            openAudioFile (options.sideChain, "SC");
    }

    void makeFolder (const juce::File& folder)
    {
        if (folder.existsAsFile())
            throw BadInput (("-o: not a folder: " + folder.getFullPathName()).toStdString());
        // A folder that already exists is used as it is; createDirectory runs only when there is
        // none.
        if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
            throw RenderFailure (("-o: cannot make the folder " + folder.getFullPathName()).toStdString());
    }

    // One set of options per file: IN, and OUT under IN's name in the folder. Refuses the
    // batch when an output would land on any file it reads, or two outputs on one file.
    std::vector<RenderOptions> planFiles (const RenderOptions& options)
    {
        std::vector<RenderOptions> files;
        std::vector<PathUse> writes, reads;
        if (options.sideChain != juce::File())
            reads.push_back ({ "SC", options.sideChain });
        for (const auto& input : options.inputs)
        {
            // Outputs take only the file name, so a/kick.wav and b/kick.wav would both become
            // kick.wav in the folder. The error names both inputs and the output they share.
            for (const auto& earlier : files)
                if (earlier.input.getFileName() == input.getFileName())
                    throw BadInput (("IN " + earlier.input.getFullPathName() + " and IN " + input.getFullPathName()
                                     + " would both be written to "
                                     + options.outputFolder.getChildFile (input.getFileName()).getFullPathName())
                                        .toStdString());
            auto file = options;
            file.input = input;
            file.output = options.outputFolder.getChildFile (input.getFileName());
            writes.push_back ({ "OUT", file.output });
            reads.push_back ({ "IN", input });
            files.push_back (std::move (file));
        }
        // Checked after the loop, when the lists are complete, so an output that would land on a
        // later input is found too.
        checkWrites (writes, reads);
        return files;
    }

    FileResult renderOne (const RenderOptions& file, BatchProgress& display, const std::atomic<bool>& stop)
    {
        // The listener lives until the render has returned, and its notes are then copied into the
        // result for reportProblems.
        BatchListener listener (display, file.input.getFileName());
        auto result = renderCaught (file, listener, stop);
        result.notes = listener.notes;
        // The report is read only for a file that succeeded, giving for example "done, 183.4 s in
        // 2.1 s"; otherwise the line holds the status and the error.
        const auto outcome = result.succeeded() ? "done, " + juce::String (result.report->audioSeconds, 1) + " s in "
                + juce::String (result.report->renderSeconds, 1) + " s"
                                                : statusName (result.status) + ": " + result.error;
        display.finish (file.input.getFileName(), outcome);
        return result;
    }

    // Runs work(0) ... work(count - 1) on `threads` threads, each taking the next index.
    template <typename Work>
    void runOnThreads (int count, int threads, Work&& work)
    {
        // Fetching and adding is one atomic step, so no index is handed out twice. With 3 files
        // and 2 threads, the threads stop on 3 and 4. A thread that gets a short file simply takes
        // the next one.
        std::atomic<int> next { 0 };
        std::vector<std::thread> pool;
        pool.reserve ((size_t) threads);
        for (int t = 0; t < threads; ++t)
            pool.emplace_back (
                [&]
                {
                    // An exception that leaves a thread's function ends the program, so work has
                    // to return failures as results.
                    for (int i = next++; i < count; i = next++)
                        work (i);
                });
        // The threads use next and work by reference, so they must all end before this function
        // returns.
        for (auto& thread : pool)
            thread.join();
    }

    int exitStatus (const std::vector<FileResult>& results, const std::atomic<bool>& stop)
    {
        // An interruption comes first, even when some files failed or all of them finished.
        if (stop.load())
            return ExitStatus::interrupted;
        for (const auto& result : results)
            if (! result.succeeded())
                return result.status;
        return ExitStatus::ok;
    }

    void reportProblems (const std::vector<FileResult>& results, std::ostream& err)
    {
        for (const auto& result : results)
        {
            const auto name = result.input.getFileName();
            if (! result.succeeded())
                err << "corvane-render: " << name << ": " << result.error << "\n";
            // Notes are printed for files that succeeded as well.
            for (const auto& note : result.notes)
                err << "note: " << name << ": " << note << "\n";
        }
    }
} // namespace

int batchThreads (const RenderOptions& options)
{
    const int cores = usableCores();
    // With 8 jobs and 3 files this gives 3; with no --jobs, 4 cores and 10 files it gives 4. The
    // lower limit of 1 holds even for an empty list.
    return std::max (1, std::min (options.jobs > 0 ? options.jobs : cores, options.inputs.size()));
}

int renderBatch (const RenderOptions& options, std::ostream& out, std::ostream& err, const std::atomic<bool>& stop)
{
    auto files = planFiles (options);
    checkSharedInputs (options);
    // Made last of the three, so a batch refused by the checks above leaves no new folder behind.
    makeFolder (options.outputFolder);

    const int threads = batchThreads (options);
    BatchProgress display (err, standardErrorIsTerminal());
    // Sized before the threads start: each thread writes only its own files' elements and the
    // vector never moves, so no lock is needed.
    std::vector<FileResult> results (files.size());
    const auto start = std::chrono::steady_clock::now();
    runOnThreads ((int) files.size(), threads,
                  [&] (int i) { results[(size_t) i] = renderOne (files[(size_t) i], display, stop); });
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    const int status = exitStatus (results, stop);
    reportProblems (results, err);
    if (options.json)
        out << jsonSummary (results, status);
    else
        printBatchSummary (out, results, elapsed.count(), threads);
    return status;
}
} // namespace Quill::Render
