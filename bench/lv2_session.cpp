/*
 * Loads LV2 bundles into a lilv world, then instantiates plug-ins from it and runs them one
 * fixed-length block at a time. An instance first connects its audio, control and atom ports to
 * memory it owns and queues its patch settings, which the first run delivers. Each run points the
 * audio inputs at the caller's buffers and resets the atom sequences before the plug-in processes.
 * Plug-ins receive pointers into the host object through its features, so the host must outlive
 * its instances.
 */
#include "lv2_session.h"

#include <lv2/atom/forge.h>
#include <lv2/patch/patch.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace bench
{
namespace
{
    // Bytes per atom port, 65536. The host announces the same figure to plug-ins as its sequence
    // size, so change the two together.
    constexpr uint32_t atomCapacity = 1 << 16;
}

Lv2Host::Lv2Host (int blockSize)
    : block (blockSize)
{
    // The options hold the addresses of block, sequenceSize and rate, not their values, so those
    // members must stay in place while plug-ins use them. The all-zero entry ends the list.
    const LV2_URID intType = id (LV2_ATOM__Int), floatType = id (LV2_ATOM__Float);
    options = {
        { LV2_OPTIONS_INSTANCE, 0, id (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &block },
        { LV2_OPTIONS_INSTANCE, 0, id (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &block },
        { LV2_OPTIONS_INSTANCE, 0, id (LV2_BUF_SIZE__nominalBlockLength), sizeof (int32_t), intType, &block },
        { LV2_OPTIONS_INSTANCE, 0, id (LV2_BUF_SIZE__sequenceSize), sizeof (int32_t), intType, &sequenceSize },
        { LV2_OPTIONS_INSTANCE, 0, id ("http://lv2plug.in/ns/ext/parameters#sampleRate"), sizeof (float), floatType,
          &rate },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    // Taken after the assignment above, which allocates the vector's storage; growing options
    // later would leave this pointer dangling. The sixth slot of featureList stays null and ends
    // that list.
    optionsFeature.data = options.data();
    featureList[0] = &mapFeature;
    featureList[1] = &unmapFeature;
    featureList[2] = &optionsFeature;
    featureList[3] = &bounded;
    featureList[4] = &fixed;

    // Without LV2_PATH, the system folders only, not the user's: with an installed copy of
    // this plug-in there (~/.lv2), lilv runs that copy's library, whichever of the two
    // bundles it says it keeps.
    setenv ("LV2_PATH", "/usr/lib/lv2:/usr/local/lib/lv2", 0);
    lilv_world_load_all (world);
    const std::pair<const char*, const char*> bundles[] = { { "CORVANE_LV2_BUNDLE", CORVANE_LV2_BUNDLE },
                                                            { "COPY_THROUGH_LV2_BUNDLE", COPY_THROUGH_LV2_BUNDLE } };
    for (const auto& [variable, built] : bundles)
        if (const char* path = std::getenv (variable) ? std::getenv (variable) : built)
        {
            std::string uri = std::string ("file://") + path;
            if (uri.back() != '/')
                uri += '/';
            LilvNode* bundle = lilv_new_uri (world, uri.c_str());
            lilv_world_load_bundle (world, bundle);
            lilv_node_free (bundle);
        }
}

Lv2Host::~Lv2Host()
{
    lilv_world_free (world);
}

Lv2Instance::Lv2Instance (Lv2Host& host, const Lv2Settings& settings, Feed f)
    : plugin (settings)
    , feed (f)
    , block (host.block)
{
    // A plug-in that is not found or fails to instantiate leaves instance null and the port lists
    // empty. Check ok() before calling run(), which does not test for it.
    LilvNode* uri = lilv_new_uri (host.world, settings.uri.c_str());
    const LilvPlugin* found = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (host.world), uri);
    lilv_node_free (uri);
    if (found == nullptr)
        return;
    instance = lilv_plugin_instantiate (found, sampleRate, host.features());
    if (instance == nullptr)
        return;

    LilvNode* audio = lilv_new_uri (host.world, LV2_CORE__AudioPort);
    LilvNode* controlPort = lilv_new_uri (host.world, LV2_CORE__ControlPort);
    LilvNode* atomPort = lilv_new_uri (host.world, LV2_ATOM__AtomPort);
    LilvNode* input = lilv_new_uri (host.world, LV2_CORE__InputPort);
    LilvNode* sideChain = lilv_new_uri (host.world, LV2_CORE_PREFIX "isSideChain");
    const uint32_t ports = lilv_plugin_get_num_ports (found);
    // These vectors get their final size before any port is connected, because the plug-in keeps
    // the raw addresses; resizing one afterwards would invalidate them.
    controls.assign (ports, 0.0f);
    silence.assign ((size_t) block, 0.0f);
    scratch.assign ((size_t) block * 8, 0.0f);
    outL.assign ((size_t) block, 0.0f);
    outR.assign ((size_t) block, 0.0f);
    std::vector<float> minimum (ports), maximum (ports), defaults (ports);
    lilv_plugin_get_port_ranges_float (found, minimum.data(), maximum.data(), defaults.data());
    int audioOuts = 0;
    for (uint32_t i = 0; i < ports; ++i)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (found, i);
        const bool isInput = lilv_port_is_a (found, port, input);
        if (lilv_port_is_a (found, port, audio))
        {
            if (isInput)
            {
                (lilv_port_has_property (found, port, sideChain) ? keyPorts : mainPorts).push_back (i);
                // A placeholder until run() connects the real input.
                lilv_instance_connect_port (instance, i, silence.data());
            }
            else
            {
                // Outputs from the third on get one of eight scratch blocks in turn. With
                // 512-frame blocks the fourth writes at offset 512, and the eleventh shares the
                // third's block, which is harmless as nothing here reads scratch.
                float* into = audioOuts == 0 ? outL.data()
                    : audioOuts == 1         ? outR.data()
                                             : scratch.data() + (size_t) block * (size_t) ((audioOuts - 2) % 8);
                ++audioOuts;
                lilv_instance_connect_port (instance, i, into);
            }
        }
        else if (lilv_port_is_a (found, port, controlPort))
        {
            // lilv reports a missing default as NaN, which becomes 0 here. A setting with the
            // port's symbol then overrides it, and if a symbol is listed twice the last value
            // wins.
            controls[i] = std::isnan (defaults[i]) ? 0.0f : defaults[i];
            const char* symbol = lilv_node_as_string (lilv_port_get_symbol (found, port));
            for (const auto& [name, value] : settings.ports)
                if (name == symbol)
                    controls[i] = value;
            lilv_instance_connect_port (instance, i, &controls[i]);
        }
        else if (lilv_port_is_a (found, port, atomPort))
        {
            // Each buffer is its own allocation, so the sequence pointers stay valid when
            // atomBuffers grows.
            atomBuffers.push_back (std::make_unique<uint8_t[]> (atomCapacity));
            auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (atomBuffers.back().get());
            sequences.emplace_back (sequence, isInput);
            // The first atom input carries the settings; further ones receive empty sequences.
            if (isInput && control == nullptr)
                control = sequence;
            lilv_instance_connect_port (instance, i, sequence);
        }
    }
    for (LilvNode* n : { audio, controlPort, atomPort, input, sideChain })
        lilv_node_free (n);
    sequenceType = host.id (LV2_ATOM__Sequence);
    chunkType = host.id (LV2_ATOM__Chunk);
    lilv_instance_activate (instance);
    sendSettings (host);
}

Lv2Instance::~Lv2Instance()
{
    if (instance != nullptr)
    {
        lilv_instance_deactivate (instance);
        lilv_instance_free (instance);
    }
}

// The settings as patch:Set messages in the next block's control sequence.
void Lv2Instance::sendSettings (Lv2Host& host)
{
    // Without patch settings or an atom input there is nothing to send, and the first block gets
    // an ordinary empty sequence.
    if (plugin.patches.empty() || control == nullptr)
        return;
    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, &host.map);
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (control), atomCapacity);
    LV2_Atom_Forge_Frame sequenceFrame;
    lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0);
    for (const auto& [property, value] : plugin.patches)
    {
        // Every message is stamped frame 0, so all settings apply from the start of the block.
        lv2_atom_forge_frame_time (&forge, 0);
        LV2_Atom_Forge_Frame objectFrame;
        lv2_atom_forge_object (&forge, &objectFrame, 0, host.id (LV2_PATCH__Set));
        lv2_atom_forge_key (&forge, host.id (LV2_PATCH__property));
        lv2_atom_forge_urid (&forge, host.id (property.c_str()));
        lv2_atom_forge_key (&forge, host.id (LV2_PATCH__value));
        lv2_atom_forge_float (&forge, value);
        lv2_atom_forge_pop (&forge, &objectFrame);
    }
    lv2_atom_forge_pop (&forge, &sequenceFrame);
    // Tells prepareSequences() to leave this buffer alone once instead of emptying it.
    pendingMessages = true;
}

// What a host does around each run: empty input sequences (unless messages wait),
// output sequences reset to their capacity.
void Lv2Instance::prepareSequences()
{
    for (auto& [sequence, isInput] : sequences)
    {
        if (isInput)
        {
            // Clearing the flag lets the messages through for one block; the next call empties the
            // sequence, so they are not sent twice.
            if (sequence == control && pendingMessages)
            {
                pendingMessages = false;
                continue;
            }
            // An atom's size leaves out its own header, so an empty sequence still counts its body
            // header.
            sequence->atom.size = sizeof (LV2_Atom_Sequence_Body);
            sequence->atom.type = sequenceType;
            sequence->body.unit = 0;
            sequence->body.pad = 0;
        }
        else
        {
            // An output atom tells the plug-in how much room it has: 65536 bytes less the 8-byte
            // atom header, 65528. The plug-in overwrites size and type, hence the reset before
            // each run.
            sequence->atom.size = atomCapacity - sizeof (LV2_Atom);
            sequence->atom.type = chunkType;
        }
    }
}

void Lv2Instance::run (const float* const* main, const float* key)
{
    for (size_t k = 0; k < mainPorts.size(); ++k)
    {
        // Inputs beyond the feed's channels repeat the last one: with one channel, input 1 takes
        // min(1, 0) = 0. mainChannels must be at least 1, or the subtraction wraps.
        const float* channel = main[std::min<size_t> (k, (size_t) feed.mainChannels - 1)];
        lilv_instance_connect_port (instance, mainPorts[k], const_cast<float*> (channel));
    }
    // key is read only for a keyed feed, so an unkeyed one may pass null.
    for (uint32_t port : keyPorts)
        lilv_instance_connect_port (instance, port, const_cast<float*> (feed.keyed ? key : silence.data()));
    prepareSequences();
    lilv_instance_run (instance, (uint32_t) block);
}

size_t Lv2Instance::hostBytes() const
{
    // With 512-frame blocks the audio buffers hold 5632 floats, 22528 bytes; each port adds 4
    // bytes and each atom port 65536.
    const size_t floats = controls.size() + silence.size() + scratch.size() + outL.size() + outR.size();
    return floats * sizeof (float) + atomBuffers.size() * atomCapacity;
}

// Sorts its own copy, leaving the caller's order intact. An even count averages the middle two, so
// {4, 1, 3, 2} gives 2.5; an empty list gives 0.
double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
} // namespace bench
