/*
 * Loads the bundle into a small CLAP host and checks what a real host would rely on: descriptor,
 * ports, parameters, processing, state and render modes. The fixture opens the plug-in anew for
 * each test, so no test sees values another has set. Parameter changes go in as event lists,
 * through flush or through a process call, and are read back as values, texts or audio. Tests that
 * compare two runs or reload a saved state open further hosts on the same bundle. Product-only
 * checks stand after a skip macro, which ends the test there for the reference plug-in.
 */
#include "clap_test_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

// Runs on the bundle CORVANE_CLAP_BUNDLE names. With CORVANE_CLAP_PROFILE=reference (a
// known-good plug-in of someone else's) only the checks every CLAP compressor must pass
// run, so that a fault of this host is not taken for one of the plug-in.
namespace
{
// An unset variable gives an empty path, because a std::string must not be built from a null
// pointer.
std::string bundle()
{
    const char* path = std::getenv ("CORVANE_CLAP_BUNDLE");
    return path != nullptr ? path : "";
}

bool isReference()
{
    const char* profile = std::getenv ("CORVANE_CLAP_PROFILE");
    return profile != nullptr && std::string (profile) == "reference";
}

// A macro, not a function: GTEST_SKIP returns from the function it stands in, which has to be the
// test itself. Expectations placed before it still count for the reference plug-in, so the place
// of this line in a test decides what both profiles must pass.
#define SKIP_FOR_REFERENCE()                                                                                           \
    if (isReference())                                                                                                 \
    GTEST_SKIP() << "checks of this product only"

// The host is a member and therefore loads the bundle before SetUp runs. A failed ASSERT in SetUp
// keeps the test body from running, so the tests use `params` without checking it for null.
struct Loaded : testing::Test
{
    ClapTestHost host { bundle() };
    const clap_plugin_params* params = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE (host.loaded()) << bundle() << ": " << host.error;
        params = host.extension<clap_plugin_params> (CLAP_EXT_PARAMS);
        ASSERT_NE (params, nullptr);
    }
};

// `start` is the position of the first frame in the whole signal: passing block * 256 makes each
// block go on where the last one ended, with no click between them. At 48 kHz, 0.13 radians a
// sample is about 993 Hz. Each channel is shifted by one radian from the one before, so that
// stereo channels differ. An amplitude of 0 gives silence.
std::vector<std::vector<float>> sine (int channels, int frames, float amplitude, int64_t start)
{
    std::vector<std::vector<float>> audio ((size_t) channels, std::vector<float> ((size_t) frames));
    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < frames; ++n)
            audio[(size_t) c][(size_t) n] = amplitude * (float) std::sin (0.13 * (double) (start + n) + c);
    return audio;
}

// A plug-in without the ports extension gives an empty list, which the callers' checks of the size
// then report.
std::vector<clap_audio_port_info> ports (const ClapTestHost& host, bool isInput)
{
    const auto* audioPorts = host.extension<clap_plugin_audio_ports> (CLAP_EXT_AUDIO_PORTS);
    std::vector<clap_audio_port_info> result;
    for (uint32_t i = 0; audioPorts != nullptr && i < audioPorts->count (host.plugin, isInput); ++i)
    {
        clap_audio_port_info info {};
        // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to
        // return one.
        EXPECT_TRUE (audioPorts->get (host.plugin, i, isInput, &info));
        result.push_back (info);
    }
    return result;
}
} // namespace

TEST_F (Loaded, DescriptorIsComplete)
{
    const auto* d = host.plugin->desc;
    EXPECT_TRUE (clap_version_is_compatible (d->clap_version));
    for (const char* field : { d->id, d->name })
        EXPECT_TRUE (field != nullptr && *field != 0);
    std::set<std::string> features;
    // The feature list ends with a null pointer and has no count; the list itself may also be
    // null.
    for (auto* f = d->features; f != nullptr && *f != nullptr; ++f)
        features.insert (*f);
    EXPECT_TRUE (features.count (CLAP_PLUGIN_FEATURE_AUDIO_EFFECT));
    EXPECT_TRUE (features.count (CLAP_PLUGIN_FEATURE_COMPRESSOR));

    SKIP_FOR_REFERENCE();
    EXPECT_EQ (host.factory->get_plugin_count (host.factory), 1u);
    EXPECT_STREQ (d->id, "com.quillfenaudio.corvane");
    EXPECT_STREQ (d->name, "Corvane");
    EXPECT_STREQ (d->vendor, "Quillfen Audio");
    EXPECT_STREQ (d->url, "https://quillfen.example");
    EXPECT_STREQ (d->version, "3.0.0");
    // Comparing whole sets makes an extra feature fail as well as a missing one, while their order
    // in the descriptor does not matter.
    EXPECT_EQ (features, (std::set<std::string> { "audio-effect", "compressor", "stereo", "mono" }));
    // An id the factory does not know has to give null, not the one plug-in it has.
    EXPECT_EQ (host.factory->create_plugin (host.factory, &host.host, "com.example.other"), nullptr);
}

TEST_F (Loaded, MainPortsAreAnInPlacePairBeforeTheSideChain)
{
    const auto ins = ports (host, true);
    const auto outs = ports (host, false);
    // These two are ASSERTs because the lines below index the ports.
    ASSERT_GE (ins.size(), 2u);
    ASSERT_EQ (outs.size(), 1u);
    EXPECT_TRUE (ins[0].flags & CLAP_AUDIO_PORT_IS_MAIN);
    EXPECT_TRUE (outs[0].flags & CLAP_AUDIO_PORT_IS_MAIN);
    EXPECT_FALSE (ins[1].flags & CLAP_AUDIO_PORT_IS_MAIN);
    // Each port names the other's id as its partner, which lets a host pass one buffer for both;
    // that also needs equal channel counts, checked last.
    EXPECT_EQ (ins[0].in_place_pair, outs[0].id);
    EXPECT_EQ (outs[0].in_place_pair, ins[0].id);
    EXPECT_EQ (ins[0].channel_count, outs[0].channel_count);
}

// Every configuration the bus rule accepts, as CLAP can pair them: main pair mono or
// stereo, side chain stereo, mono or none.
TEST_F (Loaded, ConfigurationsSelectTheirPorts)
{
    SKIP_FOR_REFERENCE();
    const auto* configs = host.extension<clap_plugin_audio_ports_config> (CLAP_EXT_AUDIO_PORTS_CONFIG);
    ASSERT_NE (configs, nullptr);
    // Main channels, then side chain channels, in the order the plug-in lists them: entry i is
    // compared with configuration i, so a new order fails here too.
    const std::vector<std::pair<uint32_t, uint32_t>> expected { { 2, 2 }, { 2, 1 }, { 2, 0 },
                                                                { 1, 2 }, { 1, 1 }, { 1, 0 } };
    ASSERT_EQ (configs->count (host.plugin), expected.size());
    for (uint32_t i = 0; i < expected.size(); ++i)
    {
        clap_audio_ports_config config {};
        ASSERT_TRUE (configs->get (host.plugin, i, &config));
        // Ports may change only while the plug-in is not active, so no TestProcessing exists in
        // this test.
        ASSERT_TRUE (configs->select (host.plugin, config.id));
        const auto ins = ports (host, true);
        const auto outs = ports (host, false);
        SCOPED_TRACE (config.name);
        EXPECT_EQ (config.main_input_channel_count, expected[i].first);
        // Without a side chain the port is gone, not there with zero channels: { 2, 1 } has two
        // input ports, { 2, 0 } has one.
        EXPECT_EQ (ins.size(), expected[i].second > 0 ? 2u : 1u);
        EXPECT_EQ (config.input_port_count, ins.size());
        EXPECT_EQ (ins[0].channel_count, expected[i].first);
        EXPECT_EQ (outs[0].channel_count, expected[i].first);
        if (expected[i].second > 0)
            EXPECT_EQ (ins[1].channel_count, expected[i].second);
    }
    EXPECT_FALSE (configs->select (host.plugin, 99));
}

TEST_F (Loaded, EveryParameterHasARangeAndTextsThatReadBack)
{
    std::set<clap_id> ids;
    int meters = 0;
    for (uint32_t i = 0; i < params->count (host.plugin); ++i)
    {
        clap_param_info info {};
        ASSERT_TRUE (params->get_info (host.plugin, i, &info));
        SCOPED_TRACE (info.name);
        // insert reports false in `second` if the id was there already, so this finds duplicate
        // ids.
        EXPECT_TRUE (ids.insert (info.id).second);
        EXPECT_LE (info.min_value, info.default_value);
        EXPECT_LE (info.default_value, info.max_value);
        const double v = host.value (info.id);
        EXPECT_TRUE (v >= info.min_value && v <= info.max_value);
        if (info.flags & CLAP_PARAM_IS_READONLY)
        {
            // A read-only parameter leaves the loop here, as its text need not be readable as a
            // value.
            ++meters;
            continue;
        }
        // Text of a value, read back, gives a value of the same text.
        for (const double x : { info.min_value, info.max_value, 0.5 * (info.min_value + info.max_value) })
        {
            // A stepped parameter takes whole values only, and the middle of its range may fall
            // between two: for 0 to 3 it is 1.5, which becomes 2.
            const double shown = (info.flags & CLAP_PARAM_IS_STEPPED) ? std::round (x) : x;
            const auto text = host.text (info.id, shown);
            double back = -1.0;
            ASSERT_TRUE (params->text_to_value (host.plugin, info.id, text.c_str(), &back)) << text;
            // Texts are compared, not numbers, because a text is rounded: `back` may differ
            // slightly from `shown` and still be right.
            EXPECT_EQ (host.text (info.id, back), text);
        }
    }
    EXPECT_EQ (host.parameterInfo (host.parameterId ("Gain Reduction")).flags & CLAP_PARAM_IS_READONLY,
               (uint32_t) CLAP_PARAM_IS_READONLY);
    EXPECT_GE (meters, 1);
}

TEST_F (Loaded, ParametersAreTheProcessors)
{
    SKIP_FOR_REFERENCE();
    // The order counts: the name at index i must be that of parameter i, so a parameter added,
    // removed or moved has to be changed here too. The read-only meter has to stay last, since the
    // loop knows it by its position.
    const char* const names[] = {
        "Power",     "SC Low Freq", "SC Low Q", "SC High Freq", "SC High Q",     "SC Filter invert", "Detector",
        "SC Listen", "SC Link",     "Ext SC",   "Attack",       "Release",       "Threshold",        "Ratio",
        "Knee",      "MkUp Gain",   "Mix",      "Meter Switch", "Gain Reduction"
    };
    ASSERT_EQ (params->count (host.plugin), std::size (names));
    for (uint32_t i = 0; i < std::size (names); ++i)
    {
        clap_param_info info {};
        ASSERT_TRUE (params->get_info (host.plugin, i, &info));
        EXPECT_STREQ (info.name, names[i]);
        const bool meter = i + 1 == std::size (names);
        EXPECT_EQ ((info.flags & CLAP_PARAM_IS_READONLY) != 0, meter) << names[i];
        EXPECT_EQ ((info.flags & CLAP_PARAM_IS_AUTOMATABLE) != 0, ! meter) << names[i];
        EXPECT_EQ (info.min_value, 0.0) << names[i];
        // Float parameters run 0 to 1; a choice is stepped, one value per choice.
        if (info.flags & CLAP_PARAM_IS_STEPPED)
            EXPECT_GE (info.max_value, 1.0) << names[i];
        else
            EXPECT_EQ (info.max_value, 1.0) << names[i];
    }
    const auto detector = host.parameterInfo (host.parameterId ("Detector"));
    EXPECT_TRUE (detector.flags & CLAP_PARAM_IS_STEPPED);
    double value = 0.0;
    // A value cannot be typed into the meter, although "3" is a number.
    EXPECT_FALSE (params->text_to_value (host.plugin, host.parameterId ("Gain Reduction"), "3", &value));
    EXPECT_EQ (host.text (host.parameterId ("Threshold"), 0.5), "-24.0 dB");
}

TEST_F (Loaded, FlushWithoutAudioAppliesValues)
{
    clap_id target = CLAP_INVALID_ID;
    clap_param_info info {};
    // Finds the first parameter that is writable and continuous. The test of `target` in the loop
    // condition ends the loop before another get_info call, so `info` still describes the
    // parameter found, and the range used below is its own.
    for (uint32_t i = 0; i < params->count (host.plugin) && target == CLAP_INVALID_ID; ++i)
        if (params->get_info (host.plugin, i, &info)
            && ! (info.flags & (CLAP_PARAM_IS_READONLY | CLAP_PARAM_IS_STEPPED)))
            target = info.id;
    ASSERT_NE (target, CLAP_INVALID_ID);
    // A quarter of the way up the range, 0.25 for a range of 0 to 1.
    const double wanted = info.min_value + 0.25 * (info.max_value - info.min_value);
    TestEventList events;
    events.add (0, target, wanted);
    RecordedEvents out;
    params->flush (host.plugin, events.events(), &out.output);
    // The tolerance grows with the range, so that it suits a reference plug-in with plain units as
    // well as one running from 0 to 1.
    EXPECT_NEAR (host.value (target), wanted, 1e-6 * (info.max_value - info.min_value));
    // A change from the host is not sent back to it.
    for (const auto& e : out.events)
        EXPECT_NE (e.id, target);
}

TEST_F (Loaded, ProcessingGivesFiniteAudioAndMovesTheMeter)
{
    const auto ins = ports (host, true);
    const int mainChannels = (int) ins[0].channel_count;
    const int sideChannels = (int) ins[1].channel_count;
    TestProcessing processing (host, mainChannels, sideChannels, 256, 48000.0);
    ASSERT_TRUE (processing.active);
    const clap_id meter = host.parameterId ("Gain Reduction");
    TestEventList settings;
    // Set only for this product, where 0.0 is the lowest threshold; the reference plug-in keeps
    // its own setting.
    if (! isReference())
        settings.add (0, host.parameterId ("Threshold"), 0.0);
    RecordedEvents out;
    double peak = 0.0;
    for (int block = 0; block < 200; ++block)
    {
        auto audio = sine (mainChannels, 256, 0.9f, block * 256);
        auto side = sine (sideChannels, 256, 0.0f, 0);
        // The threshold goes in with the first block only and has to hold for the rest. run writes
        // its output over `audio`, which is what the loop below reads.
        ASSERT_NE (processing.run (audio, side, block == 0 ? settings.events() : nullptr, &out), CLAP_PROCESS_ERROR);
        for (const auto& channel : audio)
            for (const float x : channel)
            {
                ASSERT_TRUE (std::isfinite (x));
                // The first 150 blocks, 38400 samples or 0.8 s at 48 kHz, are left out so that the
                // compressor's attack does not count towards the peak.
                if (block >= 150)
                    peak = std::max (peak, (double) std::abs (x));
            }
    }
    EXPECT_GT (peak, 0.0);
    SKIP_FOR_REFERENCE();
    // At the lowest threshold the sine is pulled down, and the meter tells the host.
    EXPECT_LT (peak, 0.5);
    bool meterSent = false;
    for (const auto& e : out.events)
        meterSent = meterSent || (e.type == CLAP_EVENT_PARAM_VALUE && e.id == meter && e.value > 0.0);
    EXPECT_TRUE (meterSent);
    EXPECT_GT (host.value (meter), 0.0);
}

// A change at sample k leaves the samples before k as they were.
TEST_F (Loaded, EventsApplyAtTheirSampleOffset)
{
    SKIP_FOR_REFERENCE();
    const clap_id makeUp = host.parameterId ("MkUp Gain");
    std::vector<std::vector<float>> plain, changed;
    // Both runs get the same input on an instance of their own, so the event is the only
    // difference between them and nothing is left over from the first run.
    for (auto* result : { &plain, &changed })
    {
        ClapTestHost fresh (bundle());
        TestProcessing processing (fresh, 2, 2, 512, 48000.0);
        ASSERT_TRUE (processing.active);
        TestEventList events;
        if (result == &changed)
            events.add (300, makeUp, 1.0);
        *result = sine (2, 512, 0.25f, 0);
        auto side = sine (2, 512, 0.0f, 0);
        processing.run (*result, side, events.events());
    }
    // The samples must be exactly equal, 0 to 299, with no tolerance. At 300 the sine is near its
    // top, about 0.24, so a change of gain shows in that very sample.
    for (int n = 0; n < 300; ++n)
        ASSERT_EQ (plain[0][(size_t) n], changed[0][(size_t) n]) << "sample " << n;
    EXPECT_NE (plain[0][300], changed[0][300]);
}

// The host's changes in process reach the processor at once and everything else on the
// main thread, which the plug-in asks the host for, once: the state saved there holds them.
TEST_F (Loaded, ChangesInProcessReachTheMainThreadAndTheState)
{
    SKIP_FOR_REFERENCE();
    const clap_id makeUp = host.parameterId ("MkUp Gain");
    const clap_id threshold = host.parameterId ("Threshold");
    {
        TestProcessing processing (host, 2, 2, 512, 48000.0);
        ASSERT_TRUE (processing.active);
        TestEventList events;
        events.add (100, makeUp, 1.0);
        events.add (300, threshold, -30.0);
        auto audio = sine (2, 512, 0.25f, 0);
        auto side = sine (2, 512, 0.0f, 0);
        processing.run (audio, side, events.events());
    }
    // Two events in one block make one request, not two. The host then has to answer it by calling
    // on_main_thread, and only after that is the state saved.
    EXPECT_EQ (host.callbackRequests, 1);
    host.plugin->on_main_thread (host.plugin);
    const auto saved = host.saveState();

    ClapTestHost other (bundle());
    ASSERT_TRUE (other.loaded());
    ASSERT_TRUE (other.loadState (saved));
    EXPECT_EQ (other.text (makeUp, other.value (makeUp)), host.text (makeUp, 1.0));
    EXPECT_EQ (other.text (threshold, other.value (threshold)), host.text (threshold, -30.0));
}

TEST_F (Loaded, StateRoundTrip)
{
    if (host.extension<clap_plugin_state> (CLAP_EXT_STATE) == nullptr)
    {
        // State is optional for the reference plug-in only; for this product a missing extension
        // fails the test.
        ASSERT_TRUE (isReference()) << "no state extension";
        GTEST_SKIP() << "the plug-in keeps no state but its parameters";
    }
    std::vector<std::pair<clap_id, double>> set;
    TestEventList events;
    for (uint32_t i = 0; i < params->count (host.plugin); ++i)
    {
        clap_param_info info {};
        params->get_info (host.plugin, i, &info);
        if (info.flags & CLAP_PARAM_IS_READONLY)
            continue;
        // Stepped parameters go to their last choice and the others to 0.3 of their range, so a
        // range of 0 to 1 gives 0.3.
        const double v = (info.flags & CLAP_PARAM_IS_STEPPED)
            ? info.max_value
            : info.min_value + 0.3 * (info.max_value - info.min_value);
        events.add (0, info.id, v);
        set.emplace_back (info.id, host.value (info.id) == v ? info.min_value : v);
    }
    params->flush (host.plugin, events.events(), nullptr);
    const auto saved = host.saveState();
    ASSERT_FALSE (saved.empty());

    ClapTestHost other (bundle());
    ASSERT_TRUE (other.loaded());
    ASSERT_TRUE (other.loadState (saved));
    for (const auto& [id, v] : set)
        EXPECT_EQ (other.text (id, other.value (id)), host.text (id, host.value (id))) << host.parameterInfo (id).name;
    // Saving again from the second instance has to give the same bytes, so loading loses nothing
    // and adds nothing.
    EXPECT_EQ (other.saveState(), saved);
}

TEST_F (Loaded, DamagedStateChangesNothing)
{
    SKIP_FOR_REFERENCE();
    const clap_id threshold = host.parameterId ("Threshold");
    TestEventList events;
    events.add (0, threshold, 0.2);
    params->flush (host.plugin, events.events(), nullptr);
    auto saved = host.saveState();
    const auto before = host.saveState();
    const int rescans = host.valueRescans;

    // No data at all, the first half only, and two whole copies that get one wrong byte each
    // below.
    std::vector<std::vector<uint8_t>> damaged {
        {}, { saved.begin(), saved.begin() + (long) saved.size() / 2 }, saved, saved
    };
    damaged[2][0] ^= 0x5a; // the chunk's magic number
    damaged[3][8] ^= 0x5a; // the XML's first character
    // As long as the real state, so its length alone does not give it away.
    std::vector<uint8_t> notXml (saved.size(), 'x');
    damaged.push_back (notXml);
    for (size_t i = 0; i < damaged.size(); ++i)
    {
        EXPECT_FALSE (host.loadState (damaged[i])) << "damage " << i;
        // Saved again after each refusal, to show that nothing was applied before the damage was
        // noticed.
        EXPECT_EQ (host.saveState(), before) << "damage " << i;
    }
    // A refused state must not make the host read the values again. The undamaged one must load
    // and ask for that exactly once, which also shows that the refusals came from the damage.
    EXPECT_EQ (host.valueRescans, rescans);
    EXPECT_TRUE (host.loadState (saved));
    EXPECT_EQ (host.valueRescans, rescans + 1);
}

TEST_F (Loaded, NoLatencyNoTailAndBothRenderModes)
{
    SKIP_FOR_REFERENCE();
    // Kept alive to the end of the test, so that latency and tail are asked for after processing
    // was set up.
    TestProcessing processing (host, 2, 2, 128, 44100.0);
    EXPECT_EQ (host.extension<clap_plugin_latency> (CLAP_EXT_LATENCY)->get (host.plugin), 0u);
    EXPECT_EQ (host.extension<clap_plugin_tail> (CLAP_EXT_TAIL)->get (host.plugin), 0u);
    const auto* render = host.extension<clap_plugin_render> (CLAP_EXT_RENDER);
    EXPECT_TRUE (render->set (host.plugin, CLAP_RENDER_OFFLINE));
    EXPECT_TRUE (render->set (host.plugin, CLAP_RENDER_REALTIME));
}
