/*
 * Checks how program changes, restored states and the start of audio affect each other, and how
 * the state chunk is written and read. Before any audio a selected program may be ignored or put
 * off, whereas after one processed block it applies within the call; tests that need the latter
 * call runOneBlock first. The chunk tests wrap XML by hand, restore it and compare the plain
 * values of the whole parameter list with those from before.
 */
#include "corvane_processor.h"
#include "pending_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace
{
// GoogleTest builds a new fixture for each test, so every test starts with a processor that has
// just been constructed, its guard included.
class ProgramsAndState : public testing::Test
{
protected:
    float plain (const char* id) { return processor.parameterState.getRawParameterValue (id)->load(); }
    // Takes the same plain unit that plain() returns and converts it, since the host call wants 0
    // to 1: "Detector" 3 becomes 1.0. The id must exist, as the pointer is used without a check.
    void setPlain (const char* id, float value)
    {
        auto* p = processor.parameterState.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // Marks the processor as having run audio, which is what ends the special treatment of early
    // program changes. The four channels are the default stereo main input and stereo side chain,
    // all silent.
    void runOneBlock()
    {
        processor.prepareToPlay (48000.0, 32);
        juce::AudioBuffer<float> buffer (4, 32);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    // One value per host parameter in index order, the meter last, so two calls can be compared as
    // a whole.
    std::vector<float> allPlainValues()
    {
        std::vector<float> values;
        for (auto* p : processor.getParameters())
            values.push_back (dynamic_cast<juce::RangedAudioParameter*> (p)->convertFrom0to1 (p->getValue()));
        return values;
    }

    juce::MemoryBlock save()
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    // Builds the wrapper that a saved state has: a magic number, the length of the text, the text
    // and a zero byte, nine bytes around the XML. writeInt is little-endian, so 0x21324356 comes
    // out as the bytes "VC2!". lengthAdjust falsifies only the length field; the text is still
    // written in full.
    static juce::MemoryBlock chunk (const juce::String& xml, int lengthAdjust = 0)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) xml.getNumBytesAsUTF8() + lengthAdjust);
        out.write (xml.toRawUTF8(), xml.getNumBytesAsUTF8());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    void restore (const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    Quill::CorvaneProcessor processor;
};
} // namespace

// A program chosen before any audio applies a moment later: long enough for a host's
// restore to follow and take precedence.
static void waitForDeferredProgram()
{
    // The extra 100 ms is a margin past the deferral. Sleeping alone would not be enough: this
    // thread is the message thread and no message loop runs in the tests, so pending messages have
    // to be dispatched by hand.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) Quill::BaseProcessor::programDeferralMs + 100;
    while (juce::Time::getMillisecondCounter() < end)
    {
        juce::Thread::sleep (5);
        dispatchPendingMessages();
    }
}

// The guard against a host's automatic program change, both halves: the program a host
// selects along with a restored state changes nothing, whether it comes right after the
// state (the current one again, or the one saved) or right before it (Ardour); another
// program chosen before any audio is the user's choice and applies.
TEST_F (ProgramsAndState, TheProgramSentWithARestoreIsIgnored)
{
    // "Detector" 3 is RMS, which neither program sent below uses: program 0 sets Hilbert and
    // program 4 Vintage. Either one slipping through would change the value.
    const auto restoredState =
        chunk ("<OK><PARAM id=\"Attack\" value=\"0.25\"/><PARAM id=\"Detector\" value=\"3\"/></OK>");
    for (const bool programFirst : { false, true })
        for (const int sent : { 0, 4 })
        {
            Quill::CorvaneProcessor reopened;
            reopened.prepareToPlay (48000.0, 32);
            if (programFirst)
                reopened.setCurrentProgram (sent);
            reopened.setStateInformation (restoredState.getData(), (int) restoredState.getSize());
            if (! programFirst)
                reopened.setCurrentProgram (sent);
            waitForDeferredProgram();
            EXPECT_FLOAT_EQ (reopened.parameterState.getRawParameterValue ("Attack")->load(), 0.25f) << sent;
            EXPECT_EQ (reopened.parameterState.getRawParameterValue ("Detector")->load(), 3.0f) << sent;

            // When the program came first, the guard after the restore is still open and is ended
            // by hand here. In the other order the ignored program has already used it up.
            if (programFirst)
                reopened.restoreGuardEndMs = 0.0; // a second after the restore
            reopened.setCurrentProgram (4);
            EXPECT_EQ (reopened.getCurrentProgram(), 4) << "once only";
            EXPECT_EQ (reopened.parameterState.getRawParameterValue ("Detector")->load(), 2.0f) << "Vintage";
        }
}

TEST_F (ProgramsAndState, AProgramChosenBeforeAnyAudioApplies)
{
    // The new index is reported at once, although the values may follow only after the deferral.
    processor.setCurrentProgram (3); // inserted with a preset
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    waitForDeferredProgram();
    EXPECT_EQ (plain ("Detector"), 2.0f) << "Vintage";

    // Long after a restore, on a track that never ran; and right after one, once audio ran.
    restore (chunk ("<OK><PARAM id=\"Detector\" value=\"1\"/></OK>"));
    // Puts the end of the guard one millisecond into the past instead of waiting for it. No block
    // has run yet, and still program 6 has to apply within the call.
    processor.restoreGuardEndMs = juce::Time::getMillisecondCounterHiRes() - 1.0;
    processor.setCurrentProgram (6);
    EXPECT_EQ (processor.getCurrentProgram(), 6);
    EXPECT_EQ (plain ("Detector"), 2.0f) << "Vintage again";
    restore (chunk ("<OK><PARAM id=\"Detector\" value=\"1\"/></OK>"));
    // The guard's end is not moved this time; the processed block takes its place.
    runOneBlock();
    processor.setCurrentProgram (5);
    EXPECT_EQ (plain ("Detector"), 1.0f) << "Peak";
    EXPECT_EQ (processor.getCurrentProgram(), 5);
}

TEST_F (ProgramsAndState, AfterABlockProgramsApplyAtOnce)
{
    runOneBlock();
    // Program 0 is already current, so an edited value is needed to see that selecting it again
    // reloads it.
    setPlain ("Detector", 3.0f);
    processor.setCurrentProgram (0);
    EXPECT_EQ (plain ("Detector"), 0.0f) << "the current program applies again";
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    EXPECT_EQ (plain ("Detector"), 2.0f);
}

TEST_F (ProgramsAndState, TheFirstPreparationRearmsTheGuard)
{
    processor.setCurrentProgram (0); // the current program again: ignored, and uses up the guard of construction
    setPlain ("Detector", 3.0f);
    // The first prepareToPlay allows one more selection to be ignored. A host that selects the
    // program after construction and again after preparing therefore does not overwrite the edited
    // "Detector"; the selection after that applies.
    processor.prepareToPlay (48000.0, 32);
    processor.setCurrentProgram (0);
    EXPECT_EQ (plain ("Detector"), 3.0f) << "selected again before any audio: ignored";
    processor.setCurrentProgram (0);
    EXPECT_EQ (plain ("Detector"), 0.0f) << "once only";
}

// The program is not part of the chunk: a restore leaves it as it was.
TEST_F (ProgramsAndState, TheCurrentProgramSurvivesARestore)
{
    Quill::CorvaneProcessor saved;
    // 0.75 is "16.0:1", while program 6 sets "8.1:1", so the last check can only hold if the
    // restore came through over the program.
    saved.parameterState.getParameter ("Ratio")->setValueNotifyingHost (0.75f);
    juce::MemoryBlock block;
    saved.getStateInformation (block);

    runOneBlock();
    processor.setCurrentProgram (6);
    restore (block);
    EXPECT_EQ (processor.getCurrentProgram(), 6);
    EXPECT_FLOAT_EQ (plain ("Ratio"), 0.75f);
}

// A program change is no user gesture, but the host hears of every value it sets.
TEST_F (ProgramsAndState, ProgramChangesNotifyTheHostWithoutGestures)
{
    // Stands in for the host: it records the index of each changed parameter in order and counts
    // gesture calls.
    struct HostSide : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
        {
            changed.push_back (index);
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }
        std::vector<int> changed;
        int gestures = 0;
    } host;
    // Runs before the listener is added, so that only what the program change itself sends is
    // recorded.
    runOneBlock();
    processor.addListener (&host);
    processor.setCurrentProgram (3);
    // The processor belongs to the fixture and outlives this local listener, so it must be removed
    // before the test returns.
    processor.removeListener (&host);

    // The lists must be equal, so each of the indices 0 to 17 is reported exactly once and in
    // order, even where the value stays the same, such as "SC Low Q" in program 3. The meter,
    // index 18, is not reported.
    std::vector<int> everyInput (18);
    std::iota (everyInput.begin(), everyInput.end(), 0);
    EXPECT_EQ (host.changed, everyInput);
    EXPECT_EQ (host.gestures, 0);
}

TEST_F (ProgramsAndState, ProgramIndicesAreClamped)
{
    runOneBlock();
    // Indices past either end go to the nearest program, 99 to 14 and -5 to 0, for selecting as
    // well as for names. Renaming is accepted but has no effect.
    processor.setCurrentProgram (99);
    EXPECT_EQ (processor.getCurrentProgram(), 14);
    processor.setCurrentProgram (-5);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (99), "Corvane - Lead Vocal");
    EXPECT_EQ (processor.getProgramName (-1), "Default");
    processor.changeProgramName (0, "X");
    EXPECT_EQ (processor.getProgramName (0), "Default");
}

TEST_F (ProgramsAndState, ChunkIsTheXmlInTheFrameworkWrapper)
{
    const auto block = save();
    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    // Nine bytes are the wrapper alone, so beyond this point the header, some text and the closing
    // zero can be read within the block.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);

    uint32_t length = 0;
    std::memcpy (&length, bytes + 4, 4);
    // The length counts the text only: the eight header bytes before it and the zero after it make
    // up the nine.
    EXPECT_EQ (length, block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const juce::String xml = juce::String::fromUTF8 ((const char*) bytes + 8, (int) length);
    EXPECT_TRUE (xml.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <OK>"));
    EXPECT_FALSE (xml.containsAnyOf ("\r\n"));

    const auto root = juce::parseXML (xml);
    ASSERT_NE (root, nullptr);
    // The elements are sorted by id, not by parameter index: "Power" is index 0 but comes ninth
    // here.
    const char* const sortedIds[] = { "Attack",       "Detector",     "Ext SC",   "Gain Reduction",
                                      "Knee",         "Meter Switch", "Mix",      "MkUp Gain",
                                      "Power",        "Ratio",        "Release",  "SC Filter invert",
                                      "SC High Freq", "SC High Q",    "SC Link",  "SC Listen",
                                      "SC Low Freq",  "SC Low Q",     "Threshold" };
    // Must stop the test when it fails, since the loop below steps through the 19 ids without a
    // bound of its own.
    ASSERT_EQ (root->getNumChildElements(), 19);
    int i = 0;
    for (auto* child : root->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        EXPECT_EQ (child->getNumAttributes(), 2);
        EXPECT_EQ (child->getAttributeName (0), "id");
        EXPECT_EQ (child->getAttributeName (1), "value");
        EXPECT_EQ (child->getStringAttribute ("id"), sortedIds[i++]);
    }
    // The default choice is index 2 of three; normalised it would read 1.0.
    EXPECT_EQ (root->getChildByAttribute ("id", "Meter Switch")->getStringAttribute ("value"), "2.0")
        << "plain values, not normalised";
}

TEST_F (ProgramsAndState, SaveThenRestoreGivesBackEveryValue)
{
    runOneBlock();
    processor.setCurrentProgram (6);
    setPlain ("Detector", 3.0f);
    // A value between the steps that the texts show. It has to come back as the identical float,
    // so the XML must carry enough digits.
    setPlain ("Threshold", 0.123456f);
    processor.getParameters()[18]->setValueNotifyingHost (0.625f); // the host meter
    const auto expected = allPlainValues();
    const auto block = save();

    Quill::CorvaneProcessor other;
    other.setStateInformation (block.getData(), (int) block.getSize());
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ (other.getParameters()[i]->getValue(), processor.getParameters()[i]->getValue()) << i;
    EXPECT_EQ (other.getCurrentProgram(), 0) << "the program is not part of the chunk";
    // Makes sure the meter really held 0.625 when the state was saved; otherwise the comparison at
    // index 18 could pass on two untouched zeros.
    EXPECT_EQ (expected[18], 0.625f);
}

TEST_F (ProgramsAndState, PartialAndCaseInsensitiveChunks)
{
    // Differs from the default of 0.5, so a restore that reset missing parameters would be
    // noticed. The chunk also has its root in lower case and an id that no parameter has, which is
    // passed over.
    setPlain ("Knee", 0.9f);
    restore (chunk ("<ok><PARAM id=\"Attack\" value=\"0.25\"/><PARAM id=\"Detector\" value=\"2\"/>"
                    "<PARAM id=\"Nonsense\" value=\"7\"/></ok>"));
    EXPECT_FLOAT_EQ (plain ("Attack"), 0.25f);
    EXPECT_EQ (processor.getParameters()[6]->getCurrentValueAsText(), "Vintage");
    EXPECT_FLOAT_EQ (plain ("Knee"), 0.9f) << "missing parameters keep their values";
}

TEST_F (ProgramsAndState, InvalidChunksChangeNothing)
{
    // The bad chunks below carry 0.1 for "Attack", so 0.75 shows at once if any of them is
    // applied, even in part.
    setPlain ("Attack", 0.75f);
    const auto before = allPlainValues();
    const juce::String good = "<OK><PARAM id=\"Attack\" value=\"0.1\"/></OK>";

    std::vector<juce::MemoryBlock> bad;
    // Eight bytes are the header with no text behind it.
    bad.push_back (juce::MemoryBlock (chunk (good).getData(), 8));
    auto wrongMagic = chunk (good);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    bad.push_back (wrongMagic);
    bad.push_back (chunk (good, -(int) good.getNumBytesAsUTF8()));                  // length 0
    bad.push_back (chunk (good, -(int) good.getNumBytesAsUTF8() - 1));              // negative length
    bad.push_back (chunk ("<KO><PARAM id=\"Attack\" value=\"0.1\"/></KO>"));        // other root
    // Ten bytes less end the text inside the value, right after its first digit: the cut takes
    // away everything from ".1" to the closing root tag.
    bad.push_back (chunk (good, -10));                                              // truncated XML
    // Here and in the next two the "Attack" element is complete before the fault, so the text has
    // to be judged as a whole before any value is set.
    bad.push_back (chunk ("<OK><PARAM id=\"Attack\" value=\"0.1\"/>"));             // unclosed
    bad.push_back (chunk ("<OK><PARAM id=\"Attack\" value=\"0.1\"/>&#x1"));         // reference cut short
    bad.push_back (chunk ("<OK><PARAM id=\"Attack\" value=\"0.1\"/>a<?x?>b</OK>")); // JUCE's parser hung here
    bad.push_back (chunk ("\xff\xfe<OK/>"));                                        // not UTF-8
    bad.push_back (chunk (juce::String::repeatedString ("<a>", 100000) + "<OK/>")); // deeply nested
    bad.push_back ({});

    for (size_t i = 0; i < bad.size(); ++i)
    {
        // All chunks go to the same processor, and the values are compared after each one, so the
        // message names the chunk that got through.
        restore (bad[i]);
        EXPECT_EQ (allPlainValues(), before) << "chunk " << i;
    }
    processor.setStateInformation (nullptr, 0);
    EXPECT_EQ (allPlainValues(), before);
}

TEST_F (ProgramsAndState, AnOversizedLengthFieldIsCutToTheDataPresent)
{
    // The field claims 1000 bytes more than the text has. The chunk is still used, up to the end
    // of the data.
    restore (chunk ("<OK><PARAM id=\"Attack\" value=\"0.25\"/></OK>", 1000));
    EXPECT_FLOAT_EQ (plain ("Attack"), 0.25f);
}

TEST_F (ProgramsAndState, ChunksThatAreNotUtf8ChangeNothing)
{
    setPlain ("Attack", 0.75f);
    const auto before = allPlainValues();
    // A std::string, because these bytes are not valid text for the juce::String that chunk()
    // takes. The valid "Attack" element comes first, so a restore that applied values as it read
    // them would be caught.
    const std::string start = "<OK><PARAM id=\"Attack\" value=\"0.1\"/>";

    const std::string bad[] = {
        start + "<PARAM id=\"Knee\" value=\"0\xb7.1\"/></OK>",      // a stray continuation byte
        start + "<PARAM id=\"Knee\" value=\"\xc0\xb1\"/></OK>",     // an overlong "1"
        start + "<PARAM id=\"Knee\" value=\"\xed\xa0\x80\"/></OK>", // a surrogate
        start + "\xeb", // a sequence cut short by the end of the text, which JUCE's parser steps past
    };

    for (size_t i = 0; i < std::size (bad); ++i)
    {
        juce::MemoryOutputStream out;
        // The same wrapper as in chunk(), but with the length and the bytes taken raw, so the
        // invalid sequences arrive unchanged.
        out.writeInt (0x21324356);
        out.writeInt ((int) bad[i].size());
        out.write (bad[i].data(), bad[i].size());
        out.writeByte (0);
        restore (out.getMemoryBlock());
        EXPECT_EQ (allPlainValues(), before) << "chunk " << i;
    }
}

TEST_F (ProgramsAndState, ValuesAreSavedAsTheNumbersTheyRestored)
{
    // Value texts that would not be saved as they read now: a repeated attribute (the
    // first applies, the last would be saved) and no number at all.
    setPlain ("Knee", 0.9f);
    setPlain ("Threshold", 0.4f);
    restore (chunk ("<OK><PARAM id=\"Attack\" id=\"Knee\" value=\"0.3\"/>"
                    "<PARAM id=\"Threshold\" value=\"nan\"/></OK>"));
    EXPECT_FLOAT_EQ (plain ("Attack"), 0.3f);
    EXPECT_FLOAT_EQ (plain ("Knee"), 0.9f);
    EXPECT_FLOAT_EQ (plain ("Threshold"), 0.4f) << "a value that is not a number is ignored";

    const auto block = save();
    // A new processor starts from the defaults, 0.5 for "Knee" and 1 for "Threshold", so 0.9 and
    // 0.4 can only come from the saved chunk. Saving the texts as they were received would give
    // "nan" for "Threshold" and file Attack's value under "Knee".
    Quill::CorvaneProcessor other;
    other.setStateInformation (block.getData(), (int) block.getSize());
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ (other.getParameters()[i]->getValue(), processor.getParameters()[i]->getValue())
            << processor.getParameters()[i]->getName (100);
}
