/*
 * Checks the factory programs against the texts a host shows for them, and the channel layouts the
 * processor accepts and routes. The program tests load through applyProgram and read the
 * parameters back in the same call sequence, without waiting. The bus tests look at the buses
 * after construction, then at the rule for layouts, and at last run audio through each layout to
 * find which input is heard on each output.
 */
#include "corvane_processor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Each program's parameters 0 to 17 as the host shows them.
const char* const programTexts[15][18] = {
    { "On", "Off", "0.71", "Off", "0.71", "Off", "Hilbert", "Off", "100.0 %", "Off", "4.472 ms", "0.335 s", "0.0 dB",
      "2.0:1", "50.00 %", "0.00 dB", "100.0 %", "GR" },
    { "On", "91.8 Hz", "0.71", "Off", "0.71", "Off", "RMS", "Off", "100.0 %", "Off", "40.00 ms", "0.490 s", "-15.9 dB",
      "2.4:1", "0.00 %", "5.56 dB", "48.31 %", "GR" },
    { "On", "89.5 Hz", "0.71", "Off", "0.71", "On", "Hilbert", "Off", "0.00 %", "On", "0.500 ms", "0.288 s", "-13.4 dB",
      "4.6:1", "100.0 %", "4.60 dB", "100.0 %", "GR" },
    { "On", "92.9 Hz", "0.71", "Off", "0.71", "Off", "Vintage", "Off", "83.89 %", "Off", "25.62 ms", "0.111 s",
      "-21.8 dB", "4.2:1", "100.0 %", "3.71 dB", "100.0 %", "GR" },
    { "On", "Off", "0.71", "Off", "0.71", "Off", "Vintage", "Off", "100.0 %", "Off", "12.95 ms", "0.094 s", "-29.8 dB",
      "4.5:1", "100.0 %", "3.64 dB", "100.0 %", "GR" },
    { "On", "571.1 Hz", "0.71", "Off", "0.71", "Off", "Peak", "Off", "100.0 %", "Off", "40.00 ms", "0.075 s",
      "-48.0 dB", "oo:1", "100.0 %", "3.72 dB", "48.63 %", "GR" },
    { "On", "557.1 Hz", "0.71", "Off", "0.71", "Off", "Vintage", "Off", "71.15 %", "Off", "9.729 ms", "0.108 s",
      "-33.6 dB", "8.1:1", "100.0 %", "6.55 dB", "48.44 %", "GR" },
    { "On", "102.9 Hz", "0.71", "Off", "0.71", "Off", "Hilbert", "Off", "100.0 %", "Off", "0.500 ms", "0.075 s",
      "-18.3 dB", "4.5:1", "100.0 %", "6.92 dB", "49.57 %", "GR" },
    { "On", "99.0 Hz", "0.71", "Off", "0.71", "Off", "Peak", "Off", "100.0 %", "Off", "1.619 ms", "0.484 s", "-13.1 dB",
      "4.4:1", "0.00 %", "7.40 dB", "49.46 %", "GR" },
    { "On", "Off", "0.71", "6.7 kHz", "1.35", "On", "Hilbert", "Off", "100.0 %", "Off", "0.500 ms", "0.075 s",
      "-27.5 dB", "8.0:1", "100.0 %", "0.00 dB", "48.38 %", "In" },
    { "On", "Off", "0.71", "Off", "0.71", "Off", "Vintage", "Off", "100.0 %", "Off", "13.08 ms", "0.080 s", "-29.3 dB",
      "4.6:1", "100.0 %", "4.14 dB", "100.0 %", "GR" },
    { "On", "93.8 Hz", "0.71", "Off", "0.71", "On", "Hilbert", "Off", "100.0 %", "On", "0.500 ms", "0.097 s",
      "-21.1 dB", "6.0:1", "100.0 %", "3.42 dB", "100.0 %", "GR" },
    { "On", "Off", "0.71", "5.5 kHz", "1.41", "On", "Hilbert", "Off", "100.0 %", "Off", "3.029 ms", "0.075 s",
      "-40.1 dB", "3.2:1", "100.0 %", "1.80 dB", "100.0 %", "GR" },
    { "On", "130.8 Hz", "0.71", "Off", "0.71", "Off", "Vintage", "Off", "100.0 %", "Off", "3.081 ms", "0.075 s",
      "-33.1 dB", "4.3:1", "0.00 %", "9.18 dB", "100.0 %", "GR" },
    { "On", "Off", "0.71", "5.5 kHz", "1.41", "On", "Hilbert", "Off", "100.0 %", "Off", "3.029 ms", "0.075 s",
      "-40.1 dB", "3.2:1", "100.0 %", "1.80 dB", "100.0 %", "GR" },
};

// Before any audio has run, a selected program can be ignored or applied only later. Clearing the
// guards first makes it apply within the call, so the callers can read the values on the next
// line.
void applyProgram (Quill::CorvaneProcessor& processor, int index)
{
    processor.clearProgramGuards();
    processor.setCurrentProgram (index);
}
} // namespace

TEST (FactoryPrograms, NamesCountAndHostTexts)
{
    Quill::CorvaneProcessor processor;
    // Stops the test here if the count differs, because the loop below indexes programTexts and
    // presets with it.
    ASSERT_EQ (processor.getNumPrograms(), 15);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getProgramName (9), "Corvane - Wide Band DeEsser");

    for (int program = 0; program < 15; ++program)
    {
        // Program 0 is plain "Default"; the prefix belongs to the others.
        if (program > 0)
        {
            EXPECT_TRUE (processor.getProgramName (program).startsWith ("Corvane - "));
        }
        EXPECT_EQ (processor.presets[(size_t) program].numValues, 18);
        // One processor goes through all programs in order, so a value that a program failed to
        // set would stay from the one before and show up. Program 9 sets "Meter Switch" to "In",
        // for example, and program 10 has to bring back "GR".
        applyProgram (processor, program);
        for (int k = 0; k < 18; ++k)
            EXPECT_EQ (processor.getParameters()[k]->getCurrentValueAsText(), programTexts[program][k])
                << processor.getProgramName (program) << ", parameter " << processor.parameterIds[(size_t) k];
    }
}

TEST (FactoryPrograms, DefaultProgramRestoresDefaultsAndLeavesTheMeter)
{
    Quill::CorvaneProcessor processor;
    // Moves the values away from their defaults first, "Ratio" to "oo:1" for one; on a new
    // processor the comparison below would hold even if program 0 did nothing.
    applyProgram (processor, 5);
    // The meter starts at 0, so 0.5 shows whether a program touches it. Programs hold 18 values
    // and the meter is the nineteenth parameter.
    processor.getParameters()[18]->setValue (0.5f);
    applyProgram (processor, 0);
    for (int k = 0; k < 18; ++k)
        EXPECT_EQ (processor.getParameters()[k]->getValue(), processor.getParameters()[k]->getDefaultValue()) << k;
    EXPECT_EQ (processor.getParameters()[18]->getValue(), 0.5f);
}

TEST (FactoryPrograms, ProgramsTwelveAndFourteenAreTheSame)
{
    Quill::CorvaneProcessor processor;
    applyProgram (processor, 12);
    // Compares the exact normalised values, which is stricter than the rounded texts in
    // programTexts. The meter is included, as neither program may move it.
    std::vector<float> before;
    for (auto* p : processor.getParameters())
        before.push_back (p->getValue());
    applyProgram (processor, 14);
    for (int k = 0; k < 19; ++k)
        EXPECT_EQ (processor.getParameters()[k]->getValue(), before[(size_t) k]) << k;
}

TEST (Buses, CreationOrderAndNames)
{
    Quill::CorvaneProcessor processor;
    ASSERT_EQ (processor.getBusCount (true), 2);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 1)->getName(), "Sidechain");
    // Four inputs are the stereo main bus plus the stereo side chain, which is therefore on by
    // default.
    EXPECT_EQ (processor.getTotalNumInputChannels(), 4);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_NE (processor.dsp, nullptr);
    // The state's type is the root tag of the saved XML, and a chunk with another root is refused
    // on restore, so changing it would lose users' saved settings. The 19 children are the 18
    // inputs and the meter.
    EXPECT_EQ (processor.parameterState.state.getType().toString(), "OK");
    EXPECT_EQ (processor.parameterState.state.getNumChildren(), 19);
}

TEST (Buses, LayoutRule)
{
    using Set = juce::AudioChannelSet;
    const Set none = Set::disabled(), mono = Set::mono(), stereo = Set::stereo();
    // Main input and output must each be mono or stereo, in any mix; the side chain may also be
    // disabled. Each refused case breaks the rule in one bus only, so a failure points to the bus
    // that is checked wrongly.
    const struct
    {
        Set in, sideChain, out;
        bool accepted;
    } cases[] = {
        { stereo, stereo, stereo, true },
        { stereo, none, stereo, true },
        { mono, mono, mono, true },
        { mono, none, stereo, true },
        { stereo, mono, mono, true },
        { none, stereo, stereo, false },
        { stereo, stereo, none, false },
        { stereo, Set::create5point1(), stereo, false },
        { Set::createLCR(), none, stereo, false },
        { stereo, none, Set::createLCR(), false },
    };
    Quill::CorvaneProcessor processor;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // The order matters: the main input is bus 0 and the side chain bus 1, as in the
        // processor.
        layout.inputBuses.add (c.in);
        layout.inputBuses.add (c.sideChain);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " / " << c.sideChain.getDescription() << " -> " << c.out.getDescription();
    }

    // A layout with one input bus has no entry for the side chain at all, unlike a disabled one.
    // It goes straight to isBusesLayoutSupported, because JUCE's checkBusesLayoutSupported turns
    // down a layout whose bus count differs from the processor's before asking.
    juce::AudioProcessor::BusesLayout withoutSideChainBus;
    withoutSideChainBus.inputBuses.add (stereo);
    withoutSideChainBus.outputBuses.add (mono);
    EXPECT_TRUE (processor.isBusesLayoutSupported (withoutSideChainBus));
}

// The processor tells the DSP which inputs are side chain: with "Ext SC" and "SC Listen" on,
// every output carries the side chain that keys it, in each layout with a side chain; the
// same channel totals (stereo main, or mono main and mono side chain) key differently.
TEST (Buses, TheSideChainKeysInEveryLayoutThatHasOne)
{
    const auto set = [] (int channels) {
        return channels == 0 ? juce::AudioChannelSet::disabled()
                             : juce::AudioChannelSet::canonicalChannelSet (channels);
    };
    const struct
    {
        int main, side, outs;
        // Inputs are counted across both buses, main first. With 2+2 channels the side chain is
        // inputs 2 and 3, and each output hears its own; with a mono main input both outputs hear
        // the first side chain channel only. Without a side chain the main input keys itself.
        std::vector<int> keyedBy; // input heard on each output
    } cases[] = {
        { 1, 1, 1, { 1 } },    { 1, 1, 2, { 1, 1 } }, { 1, 2, 1, { 1 } }, { 1, 2, 2, { 1, 1 } },
        { 2, 1, 1, { 2 } },    { 2, 1, 2, { 2, 2 } }, { 2, 2, 1, { 2 } }, { 2, 2, 2, { 2, 3 } },
        { 2, 0, 2, { 0, 1 } }, { 1, 0, 2, { 0, 0 } },
    };
    for (const auto& c : cases)
    {
        // A new processor for each case, so no layout, glide or filter state carries over. The
        // layout and the switches are set before prepareToPlay.
        Quill::CorvaneProcessor processor;
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set (c.main));
        layout.inputBuses.add (set (c.side));
        layout.outputBuses.add (set (c.outs));
        ASSERT_TRUE (processor.setBusesLayout (layout)) << c.main << "+" << c.side << " " << c.outs;
        processor.setParameterValue (9, 1.0f); // "Ext SC"
        processor.setParameterValue (7, 1.0f); // "SC Listen"

        const int block = 480;
        processor.prepareToPlay (48000.0, block);
        // Processing is in place, so the buffer needs room for the larger side: 1+0 inputs with
        // two outputs takes two channels.
        juce::AudioBuffer<float> buffer (std::max (c.main + c.side, c.outs), block);
        juce::MidiBuffer midi;
        for (int b = 0; b < 200; ++b) // two seconds: the switches' glides have ended
        {
            // The buffer still holds the last block's output, so the inputs are written afresh
            // each time. Every input gets its own constant level, 0.1 for input 0 up to 0.4 for
            // input 3, and the level at an output then tells which input it came from.
            buffer.clear();
            for (int ch = 0; ch < c.main + c.side; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.1f * (float) (ch + 1), block);
            processor.processBlock (buffer, midi);
        }
        // Only the last sample counts, after the glides. The comparison is exact: the listened
        // signal must arrive at unity gain with nothing of the main input mixed in.
        for (size_t o = 0; o < c.keyedBy.size(); ++o)
            EXPECT_EQ (buffer.getSample ((int) o, block - 1), 0.1f * (float) (c.keyedBy[o] + 1))
                << c.main << "+" << c.side << " in, " << c.outs << " out, output " << o;
    }
}
