// The compressor as a host runs it: the built LV2 bundle loaded through lilv beside peer
// compressors from Debian's LV2 packages and a copy-through plug-in, each fed the same
// stereo 48 kHz noise in blocks, with Threshold -20 dB, Ratio 4:1, Attack 5 ms and
// Release 100 ms. Prints, per plug-in, the median time per channel-sample over several
// rounds, net of the copy-through plug-in's time in the same rounds, and its ratio to
// the first peer's.
//
//   lv2_host_bench [--seconds S] [--rounds R] [--block N] [--only NAME]
//
// The plug-ins come from LV2_PATH (or lilv's default search path) and from the bundles
// named by CORVANE_LV2_BUNDLE and COPY_THROUGH_LV2_BUNDLE, by default the ones this build
// makes. With --only, one plug-in runs once: under callgrind, instructions are collected
// only while it processes (run callgrind with --collect-atstart=no).

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/urid/urid.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// Drives plug-ins from the host's side of LV2: a Host holds the loaded world and the features, a
// Running holds one instance with its buffers, and main times their process calls over one shared
// noise signal. Settings reach a plug-in either as control-port values, set while the ports are
// connected, or as a message sequence that its first run reads. Each instance is warmed up before
// any timing; medians over the rounds then have the copy-through's median subtracted. Instances
// keep pointers into both structs, so the Host has to outlive each Running and the buffers must
// not move.
constexpr double sampleRate = 48000;

// The settings, as control-port values or as patch:Set messages of normalised values.
struct Peer
{
    std::string name, uri;
    std::vector<std::pair<std::string, float>> ports;   // symbol, value
    std::vector<std::pair<std::string, float>> patches; // property URI, value
};

const std::string corvane = "https://plugins.quillfen.example/corvane";

// The order matters: the first entry that loads becomes the reference for the "vs first" column.
// main also finds the baseline by the exact name "copy-through", so renaming that entry would
// leave the figures without the subtraction.
std::vector<Peer> peers()
{
    // Corvane's parameters are normalised: threshold 48 v - 48 dB, ratio position 1/6 is
    // 4:1, attack 0.5 * 80^v ms, release 0.075 * 20^v s.
    const auto param = [] (const char* name) { return corvane + ":" + name; };
    // The normalised values invert the formulas above. Threshold: 48 * 28/48 - 48 = -20 dB.
    // Attack: v = ln 10 / ln 80, about 0.525, makes 80^v = 10 and so 0.5 * 10 = 5 ms. Release: v =
    // ln(0.1/0.075) / ln 20, about 0.096, gives 0.1 s.
    return {
        { "x42 darc (stereo)",
          "http://gareus.org/oss/lv2/darc#stereo",
          // Its ratio is the dB of reduction per dB over the threshold: 1 - 1/4.
          { { "threshold", -20.0f }, { "Ratio", 0.75f }, { "attack", 0.005f }, { "release", 0.1f } },
          {} },
        { "ZamCompX2",
          "urn:zamaudio:ZamCompX2",
          { { "thr", -20.0f }, { "rat", 4.0f }, { "att", 5.0f }, { "rel", 100.0f } },
          {} },
        { "Corvane",
          corvane,
          {},
          { { param ("Threshold"), 28.0f / 48.0f },
            { param ("Ratio"), 1.0f / 6.0f },
            { param ("Attack"), (float) (std::log (10.0) / std::log (80.0)) },
            { param ("Release"), (float) (std::log (0.1 / 0.075) / std::log (20.0)) } } },
        { "copy-through", "https://plugins.quillfen.example/bench/copy-through", {}, {} },
    };
}

// The URID map that hosts give plug-ins.
struct UridMap
{
    std::map<std::string, LV2_URID> ids;
    // Indexed by URID. The empty string takes slot 0 because LV2 reserves 0 as "no URID", so the
    // first URI mapped gets 1.
    std::vector<std::string> names { "" };

    // Returns the same number for a repeated URI, as plug-ins compare URIDs instead of strings. A
    // new one is appended to names first, so its index is the new size less one.
    static LV2_URID map (LV2_URID_Map_Handle h, const char* uri)
    {
        auto* self = static_cast<UridMap*> (h);
        const auto found = self->ids.find (uri);
        if (found != self->ids.end())
            return found->second;
        self->names.push_back (uri);
        return self->ids[uri] = (LV2_URID) self->names.size() - 1;
    }

    static const char* unmap (LV2_URID_Unmap_Handle h, LV2_URID id)
    {
        auto* self = static_cast<UridMap*> (h);
        return id < self->names.size() ? self->names[id].c_str() : nullptr;
    }
};

// Has to stay where it was built: map and unmap point at urids, the options point at block, rate
// and sequenceSize, and the feature array points at other members. A copy would still refer to the
// first object.
struct Host
{
    LilvWorld* world = lilv_world_new();
    UridMap urids;
    LV2_URID_Map map { &urids, UridMap::map };
    LV2_URID_Unmap unmap { &urids, UridMap::unmap };
    int32_t block = 512;
    float rate = (float) sampleRate;
    int32_t sequenceSize = 1 << 16;
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature { LV2_URID__map, &map }, unmapFeature { LV2_URID__unmap, &unmap };
    LV2_Feature optionsFeature { LV2_OPTIONS__options, nullptr };
    LV2_Feature bounded { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    LV2_Feature fixed { LV2_BUF_SIZE__fixedBlockLength, nullptr };
    // Five entries are filled in; the sixth stays null, which is how LV2 marks the end of a
    // feature array. Another feature needs a larger array.
    const LV2_Feature* features[6] {};

    explicit Host (int blockSize)
        : block (blockSize)
    {
        const auto id = [this] (const char* uri) { return UridMap::map (&urids, uri); };
        const LV2_URID intType = id (LV2_ATOM__Int), floatType = id (LV2_ATOM__Float);
        // Minimum, maximum and nominal length all point at the same block, which holds because
        // process only runs whole blocks. The last entry, with key and value zero, ends the list.
        options = {
            { LV2_OPTIONS_INSTANCE, 0, id (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &block },
            { LV2_OPTIONS_INSTANCE, 0, id (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &block },
            { LV2_OPTIONS_INSTANCE, 0, id (LV2_BUF_SIZE__nominalBlockLength), sizeof (int32_t), intType, &block },
            { LV2_OPTIONS_INSTANCE, 0, id (LV2_BUF_SIZE__sequenceSize), sizeof (int32_t), intType, &sequenceSize },
            { LV2_OPTIONS_INSTANCE, 0, id ("http://lv2plug.in/ns/ext/parameters#sampleRate"), sizeof (float), floatType,
              &rate },
            { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
        };
        // Taken only once options has its final contents, since a later growth of the vector could
        // move them and leave this pointer dangling.
        optionsFeature.data = options.data();
        features[0] = &mapFeature;
        features[1] = &unmapFeature;
        features[2] = &optionsFeature;
        features[3] = &bounded;
        features[4] = &fixed;

        lilv_world_load_all (world);
        const std::pair<const char*, const char*> bundles[] = {
            { "CORVANE_LV2_BUNDLE", CORVANE_LV2_BUNDLE }, { "COPY_THROUGH_LV2_BUNDLE", COPY_THROUGH_LV2_BUNDLE }
        };
        // The environment variable wins over the path compiled in by the build.
        for (const auto& [variable, built] : bundles)
            if (const char* path = std::getenv (variable) ? std::getenv (variable) : built)
            {
                std::string uri = std::string ("file://") + path;
                // lilv wants a bundle's URI to end with a slash, as it names a directory against
                // which the files inside are resolved.
                if (uri.back() != '/')
                    uri += '/';
                LilvNode* bundle = lilv_new_uri (world, uri.c_str());
                lilv_world_load_bundle (world, bundle);
                lilv_node_free (bundle);
            }
    }

    ~Host() { lilv_world_free (world); }
};

// One instance with every port connected: the noise into its first two audio inputs,
// silence into any others (side chains), its first two audio outputs into buffers.
struct Running
{
    Peer peer;
    LilvInstance* instance = nullptr;
    // The plug-in is given addresses inside these vectors, so they are sized once, before the
    // first port is connected, and must not be resized while the instance lives.
    std::vector<float> controls, silence, scratch, outL, outR;
    // Each buffer is a separate allocation, so the addresses given to the plug-in stay valid when
    // this vector grows.
    std::vector<std::unique_ptr<uint8_t[]>> atomBuffers;
    std::vector<std::pair<LV2_Atom_Sequence*, bool>> sequences; // buffer, is input
    LV2_Atom_Sequence* control = nullptr;                       // the input that takes messages
    int block;
    bool pendingMessages = false;

    static constexpr uint32_t atomCapacity = 1 << 16;

    // Leaves instance null when the plug-in is not found or refuses to start; the caller has to
    // check that before calling process. On success the ports are connected, the instance is
    // activated and the settings wait for the first run.
    Running (Host& host, const Peer& p)
        : peer (p)
        , block (host.block)
    {
        LilvNode* uri = lilv_new_uri (host.world, p.uri.c_str());
        const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (host.world), uri);
        lilv_node_free (uri);
        if (plugin == nullptr)
            return;
        instance = lilv_plugin_instantiate (plugin, sampleRate, host.features);
        if (instance == nullptr)
            return;

        LilvNode* audio = lilv_new_uri (host.world, LV2_CORE__AudioPort);
        LilvNode* controlPort = lilv_new_uri (host.world, LV2_CORE__ControlPort);
        LilvNode* atomPort = lilv_new_uri (host.world, LV2_ATOM__AtomPort);
        LilvNode* input = lilv_new_uri (host.world, LV2_CORE__InputPort);
        const uint32_t ports = lilv_plugin_get_num_ports (plugin);
        controls.assign (ports, 0.0f);
        silence.assign ((size_t) block, 0.0f);
        // Room for eight blocks, shared in turn by the outputs beyond the second. Nothing reads
        // them, so a ninth extra output may overwrite the first one's.
        scratch.assign ((size_t) block * 8, 0.0f);
        outL.assign ((size_t) block, 0.0f);
        outR.assign ((size_t) block, 0.0f);
        std::vector<float> minimum (ports), maximum (ports), defaults (ports);
        lilv_plugin_get_port_ranges_float (plugin, minimum.data(), maximum.data(), defaults.data());
        int audioIns = 0, audioOuts = 0, extraOuts = 0;
        audioInputs.clear();
        for (uint32_t i = 0; i < ports; ++i)
        {
            const LilvPort* port = lilv_plugin_get_port_by_index (plugin, i);
            const bool isInput = lilv_port_is_a (plugin, port, input);
            if (lilv_port_is_a (plugin, port, audio))
            {
                if (isInput)
                {
                    // One entry per audio input, in port order: the port number for the first two,
                    // which process points at the noise before each run, and -1 for the rest,
                    // which stay on silence. Audio inputs at ports 0, 1 and 2 give { 0, 1, -1 }.
                    audioInputs.push_back (audioIns < 2 ? (int) i : -1);
                    if (audioIns++ >= 2)
                        lilv_instance_connect_port (instance, i, silence.data());
                }
                else
                {
                    float* into = audioOuts == 0 ? outL.data()
                        : audioOuts == 1         ? outR.data()
                                                 : scratch.data() + (size_t) block * (size_t) (extraOuts++ % 8);
                    ++audioOuts;
                    lilv_instance_connect_port (instance, i, into);
                }
            }
            else if (lilv_port_is_a (plugin, port, controlPort))
            {
                // lilv reports NaN for a port that declares no default; such a port starts at 0
                // unless the peer's list names its symbol.
                controls[i] = std::isnan (defaults[i]) ? 0.0f : defaults[i];
                const char* symbol = lilv_node_as_string (lilv_port_get_symbol (plugin, port));
                for (const auto& [name, value] : p.ports)
                    if (name == symbol)
                        controls[i] = value;
                lilv_instance_connect_port (instance, i, &controls[i]);
            }
            else if (lilv_port_is_a (plugin, port, atomPort))
            {
                atomBuffers.push_back (std::make_unique<uint8_t[]> (atomCapacity));
                auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (atomBuffers.back().get());
                sequences.push_back ({ sequence, isInput });
                // Only the first atom input gets the settings; further ones receive empty
                // sequences.
                if (isInput && control == nullptr)
                    control = sequence;
                lilv_instance_connect_port (instance, i, sequence);
            }
        }
        for (LilvNode* n : { audio, controlPort, atomPort, input })
            lilv_node_free (n);
        inputPorts = audioIns;
        lilv_instance_activate (instance);
        sendSettings (host);
    }

    ~Running()
    {
        if (instance != nullptr)
        {
            lilv_instance_deactivate (instance);
            lilv_instance_free (instance);
        }
    }

    // The settings as patch:Set messages in the next block's control sequence.
    void sendSettings (Host& host)
    {
        if (peer.patches.empty() || control == nullptr)
            return;
        const auto id = [&host] (const char* uri) { return UridMap::map (&host.urids, uri); };
        LV2_Atom_Forge forge;
        lv2_atom_forge_init (&forge, &host.map);
        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (control), atomCapacity);
        LV2_Atom_Forge_Frame sequenceFrame;
        lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0);
        for (const auto& [property, value] : peer.patches)
        {
            // Time 0 places each message at the first frame of the block, so the settings arrive
            // together.
            lv2_atom_forge_frame_time (&forge, 0);
            LV2_Atom_Forge_Frame objectFrame;
            lv2_atom_forge_object (&forge, &objectFrame, 0, id (LV2_PATCH__Set));
            lv2_atom_forge_key (&forge, id (LV2_PATCH__property));
            lv2_atom_forge_urid (&forge, id (property.c_str()));
            lv2_atom_forge_key (&forge, id (LV2_PATCH__value));
            lv2_atom_forge_float (&forge, value);
            // While a frame is open, the forge adds what is written to that atom's size. The
            // object has to be closed before the next event begins, or that event would be counted
            // as part of it.
            lv2_atom_forge_pop (&forge, &objectFrame);
        }
        lv2_atom_forge_pop (&forge, &sequenceFrame);
        // Tells prepareSequences to leave this buffer alone for one run instead of emptying it.
        pendingMessages = true;
        sequenceType = id (LV2_ATOM__Sequence);
        chunkType = id (LV2_ATOM__Chunk);
    }

    // What a host does around each run: empty input sequences (unless messages wait),
    // output sequences reset to their capacity.
    void prepareSequences()
    {
        for (auto& [sequence, isInput] : sequences)
        {
            if (isInput)
            {
                // The messages are kept for a single run. The flag is cleared here, so the next
                // block empties the sequence and the plug-in does not receive the same settings
                // again.
                if (sequence == control && pendingMessages)
                {
                    pendingMessages = false;
                    continue;
                }
                // An atom's size leaves out its own header, so a sequence without events still
                // counts its 8-byte body.
                sequence->atom.size = sizeof (LV2_Atom_Sequence_Body);
                sequence->atom.type = sequenceType;
                sequence->body.unit = 0;
                sequence->body.pad = 0;
            }
            else
            {
                // The plug-in reads the free space here and then overwrites it with the size it
                // wrote, so it is restored before each run: 65536 - 8 = 65528 bytes.
                sequence->atom.size = atomCapacity - sizeof (LV2_Atom);
                sequence->atom.type = chunkType;
            }
        }
    }

    // Frames [first, first + count) of the noise through the plug-in, block by block.
    void process (const std::vector<float>& left, const std::vector<float>& right, size_t first, size_t count)
    {
        // A remainder shorter than a block is not run. With 512-frame blocks, 48000 frames give 93
        // runs, or 47616 frames.
        for (size_t n = first; n + (size_t) block <= first + count; n += (size_t) block)
        {
            int k = 0;
            for (int port : audioInputs)
            {
                // Moves the port's pointer along the noise instead of copying a block. The first
                // audio input reads left and the second right, so a plug-in with one input hears
                // left alone. The cast is needed because the call takes a non-const pointer for
                // inputs and outputs alike.
                if (port >= 0)
                    lilv_instance_connect_port (instance, (uint32_t) port,
                                                const_cast<float*> ((k == 0 ? left : right).data() + n));
                ++k;
            }
            prepareSequences();
            lilv_instance_run (instance, (uint32_t) block);
            // Compares the left channel only. It is off during the timed rounds, so that this loop
            // adds nothing to the figures.
            if (measureLevel)
                for (int i = 0; i < block; ++i)
                {
                    const double in = left[n + (size_t) i], out = outL[(size_t) i];
                    inSquares += in * in;
                    outSquares += out * out;
                }
        }
    }

    // Output level against input level, in dB: shows that the settings took hold.
    double levelChangeDb() const { return 10.0 * std::log10 (outSquares / inSquares); }

    bool measureLevel = false;
    double inSquares = 0.0, outSquares = 0.0;

    std::vector<int> audioInputs;
    int inputPorts = 0;
    LV2_URID sequenceType = 0, chunkType = 0;
};

// Sorts its own copy, so the caller's list keeps its order. An even count averages the middle two:
// 1, 2, 3, 10 gives 2.5. An empty list gives 0.
double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
} // namespace

int main (int argc, char** argv)
{
    double seconds = 60.0;
    int rounds = 7, block = 512;
    std::string only;
    // Options come as name and value, hence the step of two and a bound that keeps argv[i + 1] in
    // range. Rounds and block are held to at least 1, as block is a divisor below.
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        if (option == "--seconds")
            seconds = std::atof (argv[i + 1]);
        else if (option == "--rounds")
            rounds = std::max (1, std::atoi (argv[i + 1]));
        else if (option == "--block")
            block = std::max (1, std::atoi (argv[i + 1]));
        else if (option == "--only")
            only = argv[i + 1];
        else
        {
            std::fprintf (stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }

    Host host (block);
    // Rounded down to whole blocks, because the time is later divided by frames and process would
    // leave out a partial block. 60 s is 2880000 frames, exactly 5625 blocks of 512.
    const size_t frames = (size_t) (seconds * sampleRate) / (size_t) block * (size_t) block;
    std::vector<float> left (frames), right (frames);
    // A fixed seed gives the same noise on each run of the program, so figures from separate runs
    // can be compared.
    std::mt19937 random (1);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f); // about -15 dBFS RMS
    for (size_t n = 0; n < frames; ++n)
    {
        left[n] = noise (random);
        right[n] = noise (random);
    }

    // Declared after host and therefore destroyed before it, so the instances are freed while the
    // world still exists.
    std::vector<std::unique_ptr<Running>> running;
    for (const Peer& p : peers())
    {
        // Matches any part of the name, with case: "Zam" picks ZamCompX2. If several match, the
        // first one loaded is the one profiled.
        if (! only.empty() && p.name.find (only) == std::string::npos)
            continue;
        auto r = std::make_unique<Running> (host, p);
        if (r->instance == nullptr)
        {
            std::fprintf (stderr, "%s (%s) not found or not instantiated: left out\n", p.name.c_str(), p.uri.c_str());
            continue;
        }
        // Three seconds of audio first: the settings arrive and glide into place; the level
        // is measured over the last of them.
        const size_t second = std::min (frames / 3, (size_t) sampleRate);
        r->process (left, right, 0, 2 * second);
        r->measureLevel = true;
        r->process (left, right, 2 * second, second);
        r->measureLevel = false;
        running.push_back (std::move (r));
    }
    if (running.empty())
        return 1;

    if (! only.empty())
    {
        // Each use flips collection, so it turns on here and off after the run only if callgrind
        // started with it off. Outside Valgrind the macro has no effect.
        CALLGRIND_TOGGLE_COLLECT;
        running[0]->process (left, right, 0, frames);
        CALLGRIND_TOGGLE_COLLECT;
        std::printf ("%s: %zu channel-samples processed\n", running[0]->peer.name.c_str(), 2 * frames);
        return 0;
    }

    // Rounds take the plug-ins in turn, so that a busy moment of the machine falls on all.
    std::vector<std::vector<double>> times (running.size());
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < running.size(); ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            running[i]->process (left, right, 0, frames);
            const auto end = std::chrono::steady_clock::now();
            // Nanoseconds over both channels' samples: 57.6 ms for 60 s of stereo, 5760000
            // channel-samples, is 10 ns.
            times[i].push_back (std::chrono::duration<double, std::nano> (end - start).count()
                                / (2.0 * (double) frames));
        }

    // Stays 0 when the copy-through was not loaded; the table then shows gross times, and its
    // heading says 0.00 ns.
    double copyThrough = 0.0;
    for (size_t i = 0; i < running.size(); ++i)
        if (running[i]->peer.name == "copy-through")
            copyThrough = median (times[i]);
    const double first = median (times[0]) - copyThrough;
    std::printf ("%.0f s of stereo noise at %.0f kHz, %d-frame blocks, median of %d rounds, net of copy-through "
                 "(%.2f ns)\n\n%-20s %14s %12s %14s\n",
                 seconds, sampleRate / 1000, block, rounds, copyThrough, "plug-in", "ns/ch-sample", "vs first",
                 "out/in dB");
    for (size_t i = 0; i < running.size(); ++i)
    {
        if (running[i]->peer.name == "copy-through")
            continue;
        // The baseline holds the cost of the host's loop and calls, so the remainder is closer to
        // the plug-in's own work. It is a difference of two medians and can fall below zero for a
        // very cheap plug-in, which is why the ratio is printed as 0 unless the first peer's net
        // time is positive.
        const double net = median (times[i]) - copyThrough;
        std::printf ("%-20s %14.2f %11.2fx %14.2f\n", running[i]->peer.name.c_str(), net, first > 0 ? net / first : 0.0,
                     running[i]->levelChangeDb());
    }
    return 0;
}
