#include "render_command.h"

#include "audio_files.h"
#include "corvane_processor.h"
#include "level_plot.h"
#include "parameter_settings.h"
#include "parameter_table.h"
#include "render_error.h"
#include "render_loop.h"
#include "summary_report.h"

#include <chrono>

namespace Quill::Render
{
namespace
{
    // Everything a render needs, opened and checked before any output file is created.
    struct OpenedInputs
    {
        std::unique_ptr<juce::AudioFormatReader> input;
        std::unique_ptr<juce::AudioFormatReader> sideChain;
        OutputFormat outputFormat;
        PlaybackFormat playback;
    };

    OpenedInputs openInputs (juce::AudioFormatManager& formats, const RenderOptions& options)
    {
        OpenedInputs opened;
        opened.input = openAudioFile (formats, options.input, "IN");
        if (options.sideChain != juce::File())
            opened.sideChain = openAudioFile (formats, options.sideChain, "SC");

        const double rate = opened.input->sampleRate;
        if (opened.sideChain != nullptr && ! juce::approximatelyEqual (opened.sideChain->sampleRate, rate))
            throw BadInput (("SC: sample rate " + juce::String (opened.sideChain->sampleRate) + " Hz differs from IN's "
                             + juce::String (rate) + " Hz")
                                .toStdString());

        opened.outputFormat = chooseOutputFormat (formats, options.output, *opened.input);
        opened.playback = { rate, options.blockSize, (int) opened.input->numChannels,
                            opened.sideChain != nullptr ? (int) opened.sideChain->numChannels : 0,
                            options.doublePrecision };
        return opened;
    }

    // Points out settings that make the side chain do something other than users expect.
    void noteSideChainUse (BaseProcessor& processor, const PlaybackFormat& format, std::ostream& err)
    {
        const juce::String extSc = corvaneParameters[CorvaneParam::extSc].name;
        const bool listening = findParameter (processor, extSc).getValue() > 0.5f;
        if (format.sideChainChannels > 0 && ! listening)
            err << "note: \"" << extSc << "\" is Off, so the side chain does not key the compressor (add --set \""
                << extSc << "=On\")\n";
        if (format.sideChainChannels == 0 && listening)
            err << "note: \"" << extSc << "\" is On but no --sidechain was given: the input keys itself\n";
        if (listening && format.mainChannels == 2 && format.sideChainChannels == 1)
            err << "note: with a stereo input and a mono side chain, the right channel is keyed by the left input\n";
    }

    juce::String fileFormatText (const OutputFormat& format)
    {
        return juce::String (format.bitsPerSample) + "-bit "
             + format.format->getFormatName().upToLastOccurrenceOf (" file", false, true);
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

    int render (const RenderOptions& options, std::ostream& out, std::ostream& err, const std::atomic<bool>& stop)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        auto opened = openInputs (formats, options);
        const auto& playback = opened.playback;

        CorvaneProcessor processor;
        prepareAsHost (processor, playback, options.preset, options.settings);
        noteSideChainUse (processor, playback, err);

        PendingFile audioFile (options.output, "OUT");
        std::unique_ptr<PendingFile> plotFile;
        if (options.plot != juce::File())
            plotFile = std::make_unique<PendingFile> (options.plot, "PLOT");
        auto writer = createWriter (opened.outputFormat, audioFile, playback.sampleRate, playback.mainChannels);

        const auto length = opened.input->lengthInSamples;
        LevelMeter meter (length, plotFile != nullptr ? plotColumns() : 0);
        ProgressBar progress (length, playback.sampleRate);
        const auto start = std::chrono::steady_clock::now();
        renderStream (processor, playback, { *opened.input, opened.sideChain.get(), *writer }, meter, progress, stop);
        writer.reset(); // flushes and closes the file
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        progress.finish();

        RenderReport report { options.input.getFileName(), options.output.getFileName(),
                              options.sideChain.getFileName(), fileFormatText (opened.outputFormat),
                              processor.getProgramName (processor.getCurrentProgram()), (int) options.settings.size(),
                              playback.sampleRate, playback.mainChannels, (double) length / playback.sampleRate,
                              elapsed.count(), meter.summary() };
        if (plotFile != nullptr)
            writePng (drawLevelPlot (meter, playback.sampleRate, plotLabels (report)), *plotFile->stream());

        audioFile.commit();
        if (plotFile != nullptr)
            plotFile->commit();
        printSummary (out, report);
        if (plotFile != nullptr)
            out << "Plot: " << options.plot.getFullPathName() << "\n";
        return ExitStatus::ok;
    }

    // The processor after --preset and --set, prepared as for a stereo render.
    std::unique_ptr<CorvaneProcessor> configuredProcessor (const RenderOptions& options)
    {
        auto processor = std::make_unique<CorvaneProcessor>();
        prepareAsHost (*processor, PlaybackFormat(), options.preset, options.settings);
        return processor;
    }

    int listPresets (std::ostream& out)
    {
        CorvaneProcessor processor;
        for (int i = 0; i < processor.getNumPrograms(); ++i)
            out << juce::String (i).paddedLeft (' ', 2) << "  " << processor.getProgramName (i) << "\n";
        return ExitStatus::ok;
    }

    juce::String rangeText (juce::RangedAudioParameter& parameter)
    {
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
            return choice->choices.joinIntoString (", ");
        return parameter.getText (0.0f, 64) + " to " + parameter.getText (1.0f, 64);
    }

    int listParameters (const RenderOptions& options, std::ostream& out)
    {
        auto processor = configuredProcessor (options);
        out << juce::String ("name").paddedRight (' ', 18) << juce::String ("value").paddedRight (' ', 12) << "range\n";
        for (auto* parameter : inputParameters (*processor))
            out << parameter->getName (64).paddedRight (' ', 18)
                << parameter->getCurrentValueAsText().paddedRight (' ', 12) << rangeText (*parameter) << "\n";
        return ExitStatus::ok;
    }

    int run (const juce::StringArray& args, std::ostream& out, std::ostream& err, const std::atomic<bool>& stop)
    {
        const auto options = parseArguments (args);
        switch (options.mode)
        {
            case RenderOptions::Mode::help: out << usageText(); return ExitStatus::ok;
            case RenderOptions::Mode::listPresets: return listPresets (out);
            case RenderOptions::Mode::listParameters: return listParameters (options, out);
            case RenderOptions::Mode::render: break;
        }
        return render (options, out, err, stop);
    }
} // namespace

int runCommandLine (const juce::StringArray& args, std::ostream& out, std::ostream& err, const std::atomic<bool>& stop)
{
    const auto fail = [&err] (const std::exception& e, int status)
    {
        err << "corvane-render: " << e.what() << "\n";
        return status;
    };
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
