// Reading a saved listing back: what is used, what is counted, and files that are not
// listings at all changing nothing.
#include "corvane_processor.h"
#include "parameter_snapshot.h"
#include "preset_listing_reader.h"

#include <gtest/gtest.h>

namespace
{
using namespace Quill;

// The length is passed explicitly, so NUL bytes inside the text reach the parser; the "binary
// after a listing" case depends on that.
juce::MemoryBlock bytesOf (const std::string& text)
{
    return { text.data(), text.size() };
}

// One damaged listing and the reading expected of it. The four counts are compared only when
// `usable` is true.
struct Damaged
{
    const char* what;
    std::string text;
    bool usable;
    int values, unknown, unreadable, clamped;
};

class PresetListingReader : public testing::Test
{
protected:
    // Parses against the parameters of the fixture's own processor, so an ID counts as known only
    // if that processor lets it be set.
    PresetListing::Reading parse (const std::string& text)
    {
        return PresetListing::parse (bytesOf (text), "Corvane", PresetListing::settableParameters (processor));
    }
    // The parameter's value in its own range: getValue() gives 0 to 1, and convertFrom0to1 maps
    // that back, so a choice reads as its index.
    float plain (const char* id)
    {
        auto* p = processor.parameterState.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    // GoogleTest builds a new fixture for each test, so no test sees values applied by another.
    CorvaneProcessor processor;
};

TEST_F (PresetListingReader, DamagedListingsAreCountedOrRefusedWhole)
{
    const std::string header = "Preset for Corvane\r\n\r\n";
    // A clamped line counts twice: "out of range" expects 3 values and 3 clamped. Text after a
    // number is accepted in "0 Off" but not in "0.5x", which is unreadable along with "fast" and
    // "nan", leaving Ratio as that case's one value. The "huge" text exceeds maxBytes by the
    // length of the header, 22 bytes.
    const Damaged cases[] = {
        { "CR LF", header + "Attack: 0.25\r\nPower: 0 Off\r\n", true, 2, 0, 0, 0 },
        { "LF only", "Preset for Corvane\n\nAttack: 0.25\nPower: 0 Off\n", true, 2, 0, 0, 0 },
        { "no final line break", header + "Attack: 0.25", true, 1, 0, 0, 0 },
        { "unknown ID", header + "Attack: 0.25\r\nWarmth: 0.5\r\n", true, 1, 1, 0, 0 },
        { "host meter is not settable", header + "Gain Reduction: 0.5\r\nMix: 0.5\r\n", true, 1, 1, 0, 0 },
        { "not a number", header + "Attack: fast\r\nMix: 0.5x\r\nKnee: nan\r\nRatio: 0.5\r\n", true, 1, 0, 3, 0 },
        { "no colon", header + "Attack 0.25\r\nRatio: 0.5\r\n", true, 1, 0, 1, 0 },
        { "out of range", header + "Attack: 1.5\r\nDetector: 7\r\nPower: -1 Off\r\n", true, 3, 0, 0, 3 },
        { "exponent form", header + "Attack: 1e-05\r\n", true, 1, 0, 0, 0 },
        { "byte-order mark", "\xEF\xBB\xBF" + header + "Attack: 0.25\r\n", true, 1, 0, 0, 0 },
        { "only unusable lines", header + "Warmth: 1\r\nAttack: x\r\n", false, 0, 1, 1, 0 },
        { "header only", header, false, 0, 0, 0, 0 },
        { "empty", "", false, 0, 0, 0, 0 },
        { "another product", "Preset for Other\r\n\r\nAttack: 0.25\r\n", false, 0, 0, 0, 0 },
        { "no header", "Attack: 0.25\r\n", false, 0, 0, 0, 0 },
        { "binary after a listing", header + "Attack: 0.25\r\n" + std::string ("\0\x01\x02", 3), false, 0, 0, 0, 0 },
        { "not UTF-8", header + "Attack: 0.25\xff\xfe\r\n", false, 0, 0, 0, 0 },
        { "huge", header + std::string (PresetListing::maxBytes, 'a'), false, 0, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto reading = parse (c.text);
        EXPECT_EQ (reading.usable(), c.usable) << reading.failure;
        if (! c.usable)
        {
            // A refusal must carry a message; the counts are not looked at after it.
            EXPECT_TRUE (reading.failure.isNotEmpty());
            continue;
        }
        EXPECT_EQ ((int) reading.values.size(), c.values);
        EXPECT_EQ (reading.unknown, c.unknown);
        EXPECT_EQ (reading.unreadable, c.unreadable);
        EXPECT_EQ (reading.clamped, c.clamped);
    }
}

TEST_F (PresetListingReader, ValuesArePlainAndClampedIntoRange)
{
    const auto reading = parse ("Preset for Corvane\r\n\r\nAttack: 0.25\r\nDetector: 2\r\nRatio: 3\r\nPower: 0 "
                                "Off\r\nMix: 0.1\r\nMix: 0.2\r\n");
    // Parsing only yields a reading; the snapshot built from it is what changes the processor, so
    // the checks below cover the whole path.
    applyAsUserEdit (processor, listingSnapshot (processor, reading));
    EXPECT_FLOAT_EQ (plain ("Attack"), 0.25f);
    EXPECT_FLOAT_EQ (plain ("Detector"), 2.0f); // a choice's index, not 0 to 1
    // The listing's 3 is limited to the top of the range, 1.
    EXPECT_FLOAT_EQ (plain ("Ratio"), 1.0f);
    EXPECT_FLOAT_EQ (plain ("Power"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("Mix"), 0.2f); // the last line for a parameter wins
    // Only Ratio was limited. The repeated Mix line is neither out of range nor reported.
    EXPECT_EQ (PresetListing::skippedSummary (reading), "Loaded, but 1 value out of range was limited.");
}

TEST_F (PresetListingReader, AnUnusableListingChangesNothing)
{
    const auto before = takeSnapshot (processor);
    // The refused reading still goes through the snapshot and the edit, so both must cope with a
    // reading that holds no usable values.
    applyAsUserEdit (processor, listingSnapshot (processor, parse ("Preset for Other\r\n\r\nAttack: 0.25\r\n")));
    EXPECT_TRUE (takeSnapshot (processor) == before);
}

// A host records a listing or a program chosen in the editor as one edit: every gesture
// opens before the first value changes and closes after the last.
TEST_F (PresetListingReader, AppliedValuesAreOneGestureEach)
{
    // Writes one letter per callback, in order of arrival across all parameters: b for a gesture's
    // begin, s for a value set, e for its end.
    struct Recorder : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { events += "s"; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { events += "b"; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { events += "e"; }
        std::string events;
    } recorder;
    processor.addListener (&recorder);
    applyAsUserEdit (processor, programSnapshot (processor, 3));
    // The recorder is a local that dies before the fixture's processor, which keeps only a pointer
    // to it.
    processor.removeListener (&recorder);
    // With 5 changed parameters, 15 events give n = 5 and must read "bbbbbssssseeeee". A total not
    // divisible by 3 makes the expected string shorter, so the comparison fails.
    const auto n = recorder.events.size() / 3;
    // Without this, no events at all would match the empty pattern, and a single parameter's "bse"
    // could not tell grouped gestures from interleaved ones.
    EXPECT_GT (n, 3u);
    EXPECT_EQ (recorder.events, std::string (n, 'b') + std::string (n, 's') + std::string (n, 'e'));
}
} // namespace
