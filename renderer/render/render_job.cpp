/*
 * Renders one file from start to end: checks the paths, opens the inputs, sets up the processor,
 * streams the audio through it while metering, then draws the plot and builds the report.
 * renderFile is the way in; it first takes a copy of standard input when that is the source, and
 * renderOpened does the rest. The outputs are committed only after the writer has closed and the
 * plot is written, so an exception before that point skips the commit. The listener hears of the
 * work only once the setup has succeeded.
 */
#include "render_job.h"

#include "corvane_processor.h"
#include "level_plot.h"
#include "parameter_settings.h"
#include "parameter_table.h"
#include "render_error.h"
#include "render_inputs.h"
#include "render_loop.h"
#include "sample_coding.h"
#include "standard_input.h"
#include "summary_report.h"
#include "write_safety.h"

#include <chrono>

namespace Quill::Render
{
namespace
{
    // Points out settings that make the side chain do something other than users expect.
    void noteSideChainUse (BaseProcessor& processor, const PlaybackFormat& format, RenderListener& listener)
    {
        const juce::String extSc = corvaneParameters[CorvaneParam::extSc].name;
        // Parameter values are normalised to 0..1, so a switch counts as On above the middle.
        const bool listening = findParameter (processor, extSc).getValue() > 0.5f;
        // At most one of the two notes applies, and neither stops the render.
        if (format.sideChainChannels > 0 && ! listening)
            listener.note ("\"" + extSc + "\" is Off, so the side chain does not key the compressor (add --set \""
                           + extSc + "=On\")");
        if (format.sideChainChannels == 0 && listening)
            listener.note ("\"" + extSc + "\" is On but no --sidechain was given: the input keys itself");
    }

    // What OUT is written as, and a note when that is not IN's sample coding: the writers
    // cannot do everything the readers can (no 32-bit integer WAV, no 8-bit FLAC).
    struct OutputCoding
    {
        juce::String text; // "24-bit WAV", "32-bit float WAV"
        bool floatingPoint = false;
        juce::String note;
    };

    OutputCoding describeOutput (const juce::AudioFormatReader& input, const juce::AudioFormatWriter& writer,
                                 const OutputFormat& format)
    {
        // The null device counts as floating point so that noteClipping says nothing about a file
        // that is not kept.
        if (format.discard)
            return { "nothing (null device)", true, {} };
        // A writer name such as "WAV file" is cut to "WAV". AIFC is told by the format's flag and
        // not by the writer's name.
        const auto formatName =
            format.aifc ? juce::String ("AIFC") : writer.getFormatName().upToLastOccurrenceOf (" file", false, true);
        const auto inputCoding = sampleCodingText ((int) input.bitsPerSample, input.usesFloatingPointData);
        const auto outputCoding = sampleCodingText (writer.getBitsPerSample(), writer.isFloatingPoint());
        OutputCoding coding { outputCoding + " " + formatName, writer.isFloatingPoint(), {} };
        // The codings are compared as texts, so the note appears just when the user would read two
        // different descriptions.
        if (inputCoding != outputCoding)
            coding.note = "OUT is " + coding.text + ": IN has " + inputCoding + " samples, which the " + formatName
                + " writer cannot write";
        return coding;
    }

    // Integer files cannot hold samples beyond full scale: the writer clips them.
    void noteClipping (const LevelSummary& levels, const OutputCoding& coding, const OutputFormat& format,
                       RenderListener& listener)
    {
        // A peak of exactly 1.0 is full scale and still fits, so it gives no note.
        if (levels.outputPeak > 1.0f && ! coding.floatingPoint)
            listener.note ("the output peaks at " + dbfsText (levels.outputPeak) + " and is clipped in the "
                           + juce::String (format.bitsPerSample) + "-bit file");
    }

    PlotLabels plotLabels (const RenderReport& report)
    {
        // The names come from the finished report, so a standard stream is titled by its stream
        // name and not by a path.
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
        // The plot pointer stays null when no plot was asked for, and the rest of the render tests
        // that pointer to decide whether to collect and draw one.
        PendingOutputs (const RenderOptions& options)
            : audio (options.output, "OUT", options.outputIsStandardOutput)
            , plot (options.plot != juce::File() ? std::make_unique<PendingFile> (options.plot, "PLOT") : nullptr)
        {
        }

        // The audio goes first: if its commit throws, the plot is not committed either.
        void commit()
        {
            audio.commit();
            if (plot != nullptr)
                plot->commit();
        }

        PendingFile audio;
        std::unique_ptr<PendingFile> plot;
    };

    // Measures levels and loudness of input and output as the file streams through.
    struct Meters
    {
        // Zero columns tell the level meter that no plot is wanted. Both loudness meters take the
        // main channel count, since the side chain is not measured.
        Meters (const OpenedInputs& opened, bool plotting)
            : levels (opened.input.reader->lengthInSamples, plotting ? plotColumns() : 0)
            , inputLoudness (opened.playback.mainChannels, opened.playback.sampleRate)
            , outputLoudness (opened.playback.mainChannels, opened.playback.sampleRate)
        {
        }

        LevelMeter levels;
        LoudnessMeter inputLoudness, outputLoudness;
    };

    // Streams the whole file; returns the seconds it took.
    double timedRender (BaseProcessor& processor, const OpenedInputs& opened, juce::AudioFormatWriter& writer,
                        Meters& meters, Progress& progress, const std::atomic<bool>& stop)
    {
        // The steady clock does not jump when the system time is adjusted, so the difference
        // cannot turn negative.
        const auto start = std::chrono::steady_clock::now();
        // The side-chain reader is passed as a pointer because it may be null; the other two
        // always exist here.
        renderStream (processor, opened.playback, { *opened.input.reader, opened.sideChain.reader.get(), writer },
                      { meters.levels, meters.inputLoudness, meters.outputLoudness }, progress, stop);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        return elapsed.count();
    }

    // Collects the notes that follow from the files alone, in a fixed order: the output coding,
    // what opening IN and SC turned up, then the loss of precision. Those about settings,
    // side-chain use and clipping go to the listener instead.
    juce::StringArray inputNotes (const OpenedInputs& opened, const OutputCoding& coding)
    {
        juce::StringArray notes;
        if (coding.note.isNotEmpty())
            notes.add (coding.note);
        if (opened.input.note.isNotEmpty())
            notes.add ("IN " + opened.input.note);
        if (opened.sideChain.note.isNotEmpty())
            notes.add ("SC " + opened.sideChain.note);
        // Single precision cannot hold what a 64-bit float file holds.
        for (const auto* file : { &opened.input, &opened.sideChain })
            if (! opened.playback.doublePrecision && file->reader != nullptr && file->reader->usesFloatingPointData
                && file->reader->bitsPerSample == 64)
                notes.add ((file == &opened.input ? "IN" : "SC")
                           + juce::String (" has 64-bit floating-point samples, "
                                           "rounded to 32-bit ones for processing "
                                           "in single precision (--double keeps them)"));
        return notes;
    }

    // Must run after the stream has ended, as it reads the final figures from the meters. The
    // options passed in are the ones the user gave, so that standard input is not shown under the
    // name of its copy.
    RenderReport makeReport (const RenderOptions& options, const OpenedInputs& opened, const OutputCoding& coding,
                             juce::AudioProcessor& processor, int changedParameters, const Meters& meters,
                             double renderSeconds)
    {
        const auto& playback = opened.playback;
        const auto frames = opened.input.reader->lengthInSamples;
        // The members are filled by position, so this order must follow their declaration in
        // RenderReport. Neighbours of the same type, such as the names, would swap without a
        // compile error. The duration is frames over rate: 96000 frames at 48000 Hz are 2 s.
        return { options.inputIsStandardInput ? juce::String (standardStreamName) : options.input.getFileName(),
                 options.outputIsStandardOutput ? juce::String (standardStreamName) : options.output.getFileName(),
                 options.sideChain.getFileName(),
                 coding.text,
                 processor.getProgramName (processor.getCurrentProgram()),
                 changedParameters,
                 playback.sampleRate,
                 playback.mainChannels,
                 frames,
                 (double) frames / playback.sampleRate,
                 renderSeconds,
                 meters.levels.summary(),
                 meters.inputLoudness.figures(),
                 meters.outputLoudness.figures(),
                 inputNotes (opened, coding) };
    }

    // Messages name IN "-", not the copy of standard input that was read.
    template <typename Work>
    RenderReport naming (const juce::File& copy, Work&& work)
    {
        // Replaces the copy's full path wherever it occurs in the message; a message without it is
        // unchanged.
        const auto rename = [&copy] (const std::exception& e) {
            return juce::String::fromUTF8 (e.what()).replace (copy.getFullPathName(), standardStreamName).toStdString();
        };
        try
        {
            return work();
        }
        catch (const BadInput& e)
        {
            // Thrown again as the same type, so that a caller can still tell bad input from a
            // failed render. Exceptions that match neither handler pass through with their text as
            // it was.
            throw BadInput (rename (e));
        }
        catch (const RenderFailure& e)
        {
            throw RenderFailure (rename (e));
        }
    }

    // Two sets of options come in: `options` names the files that are really read and written,
    // while `given` is what the user asked for and serves only the report. They differ when IN is
    // standard input.
    RenderReport renderOpened (const RenderOptions& options, const RenderOptions& given, RenderListener& listener,
                               const std::atomic<bool>& stop)
    {
        std::vector<PathUse> writes, reads { { "IN", options.input } };
        // Standard output has no path that could collide with another file, so it is left out of
        // the check.
        if (! options.outputIsStandardOutput)
            writes.push_back ({ "OUT", options.output });
        if (options.plot != juce::File())
            writes.push_back ({ "PLOT", options.plot });
        if (options.sideChain != juce::File())
            reads.push_back ({ "SC", options.sideChain });
        // Comes before anything is opened, so a refused path costs no work.
        checkWrites (writes, reads);
        // The first entry is OUT only when the output is a file, which this relies on for a batch.
        if (options.isBatch())
            checkStaysInFolder (writes.front());

        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        const auto opened = openInputs (formats, options);

        // A new processor for each file, so no filter state or parameter carries over from the
        // file before it in a batch.
        CorvaneProcessor processor;
        juce::StringArray settingNotes;
        // Throws for a bad preset or setting while no pending output exists yet. The notes are
        // kept back until the listener has been told of the start.
        const int changedParameters =
            prepareAsHost (processor, opened.playback, options.preset, options.settings, &settingNotes);

        // Declared before the writer that is made from it: locals are destroyed in reverse order,
        // so on an exception the writer goes before the pending file does.
        PendingOutputs outputs (options);
        auto writer = createWriter (opened.outputFormat, outputs.audio, opened.playback.sampleRate,
                                    opened.playback.mainChannels, opened.input.reader->lengthInSamples);
        const auto coding = describeOutput (*opened.input.reader, *writer, opened.outputFormat);

        // Nothing can be refused any more: say what the work is before starting it.
        listener.starting (opened);
        for (const auto& note : settingNotes)
            listener.note (note);
        noteSideChainUse (processor, opened.playback, listener);
        // Made for this render alone; the level meter gathers plot columns only if a plot is
        // pending.
        Meters meters (opened, outputs.plot != nullptr);
        auto progress = listener.progress (opened.input.reader->lengthInSamples, opened.playback.sampleRate);
        // An interruption leaves from here as an exception, past the report and the commit below.
        const double seconds = timedRender (processor, opened, *writer, meters, *progress, stop);
        progress.reset(); // a bar leaves the terminal's line before any note
        writer.reset();   // flushes and closes the file

        const auto report = makeReport (given, opened, coding, processor, changedParameters, meters, seconds);
        // Drawn from the same meters that fed the report, so picture and figures agree. Writing it
        // ahead of the commit means that a failure here leaves OUT uncommitted too.
        if (outputs.plot != nullptr)
            writePng (drawLevelPlot (meters.levels, opened.playback.sampleRate, plotLabels (report)),
                      *outputs.plot->stream());
        outputs.commit();
        // Needs the peak of the whole output, so it cannot be said any earlier.
        noteClipping (report.levels, coding, opened.outputFormat, listener);
        return report;
    }
} // namespace

RenderReport renderFile (const RenderOptions& given, RenderListener& listener, const std::atomic<bool>& stop)
{
    // Without standard input, the options to work with and the options to report are the same.
    if (! given.inputIsStandardInput)
        return renderOpened (given, given, listener, stop);
    // Has to live until the render returns, because options.input names the copy it holds.
    StandardInputCopy standardInput;
    auto options = given;
    options.input = standardInput.copy();
    // The lambda runs inside naming, so errors from opening the copy are renamed as well as those
    // from rendering it.
    return naming (options.input, [&] { return renderOpened (options, given, listener, stop); });
}
} // namespace Quill::Render
