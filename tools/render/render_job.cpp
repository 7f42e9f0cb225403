/*
 * Carries out one render, from opening the inputs to printing the summary. renderFiles() prepares
 * the processor, creates the outputs under temporary names and streams the audio through while a
 * LevelMeter gathers levels. Those levels then feed both the report and the optional plot. The
 * targets are replaced only in commit(), so an exception before that point leaves them as they
 * were.
 */
#include "render_job.h"

#include "corvane_processor.h"
#include "level_plot.h"
#include "parameter_settings.h"
#include "parameter_table.h"
#include "render_error.h"
#include "render_inputs.h"
#include "render_loop.h"
#include "summary_report.h"

#include <chrono>

namespace Quill::Render
{
namespace
{
    // Points out settings that make the side chain do something other than users expect.
    void noteSideChainUse (BaseProcessor& processor, const PlaybackFormat& format, std::ostream& err)
    {
        // The parameter's value is normalised to 0 to 1, so the switch counts as On above 0.5.
        // This has to run after prepareAsHost(), which receives the preset and settings that
        // decide it.
        const juce::String extSc = corvaneParameters[CorvaneParam::extSc].name;
        const bool listening = findParameter (processor, extSc).getValue() > 0.5f;
        if (format.sideChainChannels > 0 && ! listening)
            err << "note: \"" << extSc << "\" is Off, so the side chain does not key the compressor (add --set \""
                << extSc << "=On\")\n";
        if (format.sideChainChannels == 0 && listening)
            err << "note: \"" << extSc << "\" is On but no --sidechain was given: the input keys itself\n";
    }

    juce::String fileFormatText (const OutputFormat& format)
    {
        return juce::String (format.bitsPerSample) + "-bit "
             + format.format->getFormatName().upToLastOccurrenceOf (" file", false, true);
    }

    // Integer files cannot hold samples beyond full scale: the writer clips them.
    void noteClipping (const LevelSummary& levels, const OutputFormat& format, std::ostream& err)
    {
        if (levels.outputPeak > 1.0f && format.bitsPerSample < 32)
            err << "note: the output peaks at " << dbfsText (levels.outputPeak) << " and is clipped in the "
                << format.bitsPerSample << "-bit file\n";
    }

    PlotLabels plotLabels (const RenderReport& report)
    {
        auto title = report.input + " to " + report.output + "   (" + report.program + ")";
        const auto& l = report.levels;
        auto subtitle = juce::String (report.sampleRate, 0) + " Hz, " + juce::String (report.audioSeconds, 2)
                      + " s   |   peak in " + dbfsText (l.inputPeak) + ", out " + dbfsText (l.outputPeak)
                      + "   |   gain reduction largest " + juce::String (l.largestReductionDb, 1) + " dB, average "
                      + juce::String (l.averageReductionDb, 1) + " dB";
        if (report.sideChain.isNotEmpty())
            subtitle << "   |   side chain " << report.sideChain;
        return { title, subtitle };
    }

    // The output files, each under a temporary name until commit().
    struct PendingOutputs
    {
        // A default-constructed File means that no plot was asked for, and the pointer stays null;
        // the rest of the code tests that pointer. An output that cannot be opened throws here,
        // before any audio is processed.
        PendingOutputs (const RenderOptions& options)
            : audio (options.output, "OUT"),
              plot (options.plot != juce::File() ? std::make_unique<PendingFile> (options.plot, "PLOT") : nullptr)
        {
        }

        // The audio goes first: if it cannot be put in place, the exception leaves before the
        // plot's target is touched.
        void commit()
        {
            audio.commit();
            if (plot != nullptr)
                plot->commit();
        }

        PendingFile audio;
        std::unique_ptr<PendingFile> plot;
    };

    // Streams the whole file; returns the seconds it took.
    double timedRender (BaseProcessor& processor, const OpenedInputs& opened, juce::AudioFormatWriter& writer,
                        LevelMeter& meter, const std::atomic<bool>& stop)
    {
        ProgressBar progress (opened.input.reader->lengthInSamples, opened.playback.sampleRate);
        // A steady clock does not jump when the system time is changed. The measured span covers
        // the streaming alone, not the writer's final flush, which renderFiles() does later.
        const auto start = std::chrono::steady_clock::now();
        renderStream (processor, opened.playback, { *opened.input.reader, opened.sideChain.reader.get(), writer }, meter,
                      progress, stop);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        return elapsed.count();
    }

    juce::StringArray cutShortNotes (const OpenedInputs& opened)
    {
        juce::StringArray notes;
        if (opened.input.note.isNotEmpty())
            notes.add ("IN " + opened.input.note);
        if (opened.sideChain.note.isNotEmpty())
            notes.add ("SC " + opened.sideChain.note);
        return notes;
    }

    // The values fill RenderReport in the order its fields are declared, so a field added or moved
    // there must be matched here. Neighbouring strings such as the input and output names would
    // swap without a compile error. The audio's duration is samples over rate: 96000 samples at
    // 48000 Hz are 2.0 s.
    RenderReport makeReport (const RenderOptions& options, const OpenedInputs& opened, juce::AudioProcessor& processor,
                             const LevelMeter& meter, double renderSeconds)
    {
        const auto& playback = opened.playback;
        return { options.input.getFileName(),
                 options.output.getFileName(),
                 options.sideChain.getFileName(),
                 fileFormatText (opened.outputFormat),
                 processor.getProgramName (processor.getCurrentProgram()),
                 (int) options.settings.size(),
                 playback.sampleRate,
                 playback.mainChannels,
                 (double) opened.input.reader->lengthInSamples / playback.sampleRate,
                 renderSeconds,
                 meter.summary(),
                 cutShortNotes (opened) };
    }
} // namespace

void renderFiles (const RenderOptions& options, std::ostream& out, std::ostream& err, const std::atomic<bool>& stop)
{
    // Declared first so that it is destroyed last: the manager owns the format objects, and
    // opened.outputFormat holds a plain pointer to one.
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const auto opened = openInputs (formats, options);

    CorvaneProcessor processor;
    prepareAsHost (processor, opened.playback, options.preset, options.settings);

    PendingOutputs outputs (options);
    // Declared after the outputs, so an exception destroys the writer first and closes the audio
    // file before its temporary is cleaned up.
    auto writer = createWriter (opened.outputFormat, outputs.audio, opened.playback.sampleRate,
                                opened.playback.mainChannels);

    // Nothing can be refused any more: say what the work is before starting it.
    describeInputs (opened, err);
    noteSideChainUse (processor, opened.playback, err);
    // Without a plot the meter is given zero columns; the totals for the summary are still needed.
    LevelMeter meter (opened.input.reader->lengthInSamples, outputs.plot != nullptr ? plotColumns() : 0);
    const double seconds = timedRender (processor, opened, *writer, meter, stop);
    // This has to come before commit(). Writers such as the WAV one complete the header when they
    // are destroyed, so moving the file earlier could put an unfinished one in place.
    writer.reset(); // flushes and closes the file

    const auto report = makeReport (options, opened, processor, meter, seconds);
    // Drawn while both files are still temporary, so an exception here leaves the audio target
    // unreplaced too.
    if (outputs.plot != nullptr)
        writePng (drawLevelPlot (meter, opened.playback.sampleRate, plotLabels (report)), *outputs.plot->stream());
    outputs.commit();

    // Printed after commit(), so the summary does not announce files that failed to reach their
    // place.
    printSummary (out, report);
    noteClipping (report.levels, opened.outputFormat, err);
    if (outputs.plot != nullptr)
        out << "Plot: " << options.plot.getFullPathName() << "\n";
}
} // namespace Quill::Render
