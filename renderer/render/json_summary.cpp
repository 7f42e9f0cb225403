/*
 * Turns render results into JSON text for scripts. jsonSummary builds one object for each result,
 * adds the totals to the common header and hands the tree to jsonText; the header and the text
 * step can also serve other answers. Figures are rounded on the way in, and those that are not
 * finite become null, as JSON has no way to write infinity. Objects are reference counted, so a
 * nested one lives on in the var that holds it.
 */
#include "json_summary.h"

#include "product_info.h"
#include "working_folder.h"

#include <cmath>

namespace Quill::Render
{
namespace
{
    using Object = juce::DynamicObject::Ptr;

    juce::var number (double value, int decimals)
    {
        // An empty var is written as null.
        if (! std::isfinite (value))
            return {};
        // Two decimals turn -9.036 into -903.6, then -904, then -9.04.
        const double scale = std::pow (10.0, decimals);
        return std::round (value * scale) / scale;
    }

    juce::var decibels (double gain)
    {
        return number (toDecibels (gain), 2);
    }

    juce::var levels (float peak, double rms, const LoudnessFigures& loudness)
    {
        Object o = new juce::DynamicObject();
        o->setProperty ("peakDbfs", decibels (peak));
        o->setProperty ("rmsDbfs", decibels (rms));
        // The flag has to be tested apart from the values: an unmeasured range is 0.0, which is
        // finite and would pass through number() as a real figure.
        const bool measured = loudness.measured;
        o->setProperty ("integratedLufs", measured ? number (loudness.integratedLufs, 2) : juce::var());
        o->setProperty ("loudnessRangeLu", measured ? number (loudness.rangeLu, 2) : juce::var());
        o->setProperty ("truePeakDbtp", measured ? number (loudness.truePeakDbtp, 2) : juce::var());
        // The var takes its own reference to the object before the local pointer lets go of it.
        return o.get();
    }

    juce::var texts (const juce::StringArray& lines)
    {
        juce::Array<juce::var> array;
        for (const auto& line : lines)
            array.add (line);
        return array;
    }

    // A whole rate (nearly all are) as an integer, as scripts compare it.
    juce::var rateValue (double rate)
    {
        // The upper limit keeps the cast well inside the range of a 64-bit integer, and infinity
        // fails it. 44100.0 becomes the integer 44100, while 44100.5 stays a double.
        if (rate == std::floor (rate) && rate < 1.0e12)
            return (juce::int64) rate;
        return rate;
    }

    // Writes into the file's own object, so these keys stand beside "status" and "error" and not
    // in a nested report. A file without a report has none of them, so a script should look at
    // "status" first.
    void addReport (juce::DynamicObject& o, const RenderReport& r, const juce::File& sideChain)
    {
        const auto& l = r.levels;
        o.setProperty ("format", r.fileFormat);
        o.setProperty ("sampleRate", rateValue (r.sampleRate));
        o.setProperty ("channels", r.channels);
        o.setProperty ("frames", r.frames);
        o.setProperty ("seconds", number (r.audioSeconds, 6));
        o.setProperty ("program", r.program);
        o.setProperty ("changedParameters", r.changedParameters);
        o.setProperty ("sideChain",
                       sideChain != juce::File() ? juce::var (shownPath (sideChain.getFullPathName())) : juce::var());
        o.setProperty ("input", levels (l.inputPeak, l.inputRms, r.inputLoudness));
        o.setProperty ("output", levels (l.outputPeak, l.outputRms, r.outputLoudness));
        // Unlike the peak and RMS levels, the reductions are in dB already and are just rounded.
        Object reduction = new juce::DynamicObject();
        reduction->setProperty ("largestDb", number (l.largestReductionDb, 2));
        reduction->setProperty ("averageDb", number (l.averageReductionDb, 2));
        o.setProperty ("gainReduction", reduction.get());
        o.setProperty ("renderSeconds", number (r.renderSeconds, 3));
        o.setProperty ("realTimeFactor", number (realTimeFactor (r.audioSeconds, r.renderSeconds), 1));
    }

    // File() stands for standard input or output, given as "-".
    juce::String pathText (const juce::File& file)
    {
        return file == juce::File() ? juce::String ("-") : shownPath (file.getFullPathName());
    }

    juce::var fileObject (const FileResult& result)
    {
        Object o = new juce::DynamicObject();
        o->setProperty ("inputFile", pathText (result.input));
        o->setProperty ("outputFile", pathText (result.output));
        o->setProperty ("status", statusName (result.status));
        // Null on success, so a script can test for an error without comparing strings.
        o->setProperty ("error", result.error.isNotEmpty() ? juce::var (result.error) : juce::var());
        juce::StringArray notes;
        if (result.report.has_value())
        {
            addReport (*o, *result.report, result.sideChain);
            notes = result.report->notes;
        }
        // The report's notes come first, then what the listener was told. A failed file has no
        // report but still lists the latter.
        notes.addArray (result.notes);
        o->setProperty ("notes", texts (notes));
        return o.get();
    }
} // namespace

juce::DynamicObject::Ptr jsonHeader()
{
    Object o = new juce::DynamicObject();
    o->setProperty ("renderer", "corvane-render");
    o->setProperty ("version", ProductInfo::version());
    o->setProperty ("build", ProductInfo::build().getIntValue());
    return o;
}

juce::String jsonText (const juce::DynamicObject::Ptr& object)
{
    // Six places are more than any figure has. JUCE 7 ignores the limit and writes up to
    // 17 digits ("-9.029999999999999"), which read back as the same double.
    // JUCE ends its lines with CR LF everywhere; text on this system ends them with LF.
    auto text = juce::JSON::toString (object.get(), false, 6);
#if ! JUCE_WINDOWS
    text = text.replace ("\r\n", "\n");
#endif
    return text + "\n";
}

juce::String jsonSummary (const std::vector<FileResult>& results, int exitStatus)
{
    juce::Array<juce::var> files;
    int failed = 0;
    for (const auto& result : results)
    {
        files.add (fileObject (result));
        // A file that was never run has no report either, so it counts as failed: one success, one
        // failure and one file not run give 1 succeeded and 2 failed.
        failed += result.succeeded() ? 0 : 1;
    }
    auto o = jsonHeader();
    o->setProperty ("files", files);
    o->setProperty ("succeeded", (int) results.size() - failed);
    o->setProperty ("failed", failed);
    o->setProperty ("exitStatus", exitStatus);
    return jsonText (o);
}
} // namespace Quill::Render
