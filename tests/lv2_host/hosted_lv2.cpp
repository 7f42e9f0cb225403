/*
 * Loads one LV2 plug-in through lilv and drives it block by block from buffers held on the host
 * side. World builds the feature list and finds the plug-in; Instance instantiates it, connects
 * its ports and looks up URIDs and parameters before activation. After that, run() fills the
 * inputs and the plug-in reads and writes through the connected pointers, while saving and
 * restoring reach the same control values through two callbacks. A World must outlive its
 * Instances, which keep a reference to it.
 */
#include "hosted_lv2.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Lv2Host
{
World::World (int maxBlock)
    : block (maxBlock)
{
    const auto id = [this] (const char* uri) { return UridMap::map (&urids, uri); };
    const LV2_URID intType = id (LV2_ATOM__Int);
    // The options hold the addresses of members, so these have to stay put as long as the plug-in
    // may read them. Minimum, maximum and nominal length all point at the one block value, and the
    // zeroed entry ends the array.
    options = {
        { LV2_OPTIONS_INSTANCE, 0, id (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &block },
        { LV2_OPTIONS_INSTANCE, 0, id (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &block },
        { LV2_OPTIONS_INSTANCE, 0, id (LV2_BUF_SIZE__nominalBlockLength), sizeof (int32_t), intType, &block },
        { LV2_OPTIONS_INSTANCE, 0, id (LV2_BUF_SIZE__sequenceSize), sizeof (int32_t), intType, &sequenceSize },
        { LV2_OPTIONS_INSTANCE, 0, id ("http://lv2plug.in/ns/ext/parameters#sampleRate"), sizeof (float),
          id (LV2_ATOM__Float), &rate },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    // Taken only once the vector is filled: growing it later would leave this pointer dangling.
    optionsFeature = { LV2_OPTIONS__options, options.data() };
    bounded = { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    // Four of the five entries are set; the last stays null and ends the list.
    featureList[0] = &mapFeature;
    featureList[1] = &unmapFeature;
    featureList[2] = &optionsFeature;
    featureList[3] = &bounded;

    const char* named = std::getenv ("CORVANE_HOSTED_LV2");
    std::string uri = std::string ("file://") + (named != nullptr && *named != 0 ? named : CORVANE_LV2_BUNDLE);
    if (uri.back() != '/')
        uri += '/';
    LilvNode* bundle = lilv_new_uri (world, uri.c_str());
    lilv_world_load_bundle (world, bundle);
    lilv_node_free (bundle);
    LilvNode* pluginUri = lilv_new_uri (world, CORVANE_LV2_URI);
    // Null when the bundle doesn't hold this plug-in, which Instance checks for. The pointer
    // belongs to the lilv world and is not freed separately.
    found = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), pluginUri);
    lilv_node_free (pluginUri);
}

World::~World()
{
    lilv_world_free (world);
}

// Either early return leaves `instance` null, so ok() is false and the destructor has nothing to
// undo.
Instance::Instance (World& from, double sampleRate, int maxBlock)
    : world (from)
    , block (maxBlock)
{
    const auto* plugin = world.plugin();
    if (plugin == nullptr)
        return;
    instance = lilv_plugin_instantiate (plugin, sampleRate, world.features());
    if (instance == nullptr)
        return;

    LilvNode* audio = lilv_new_uri (world.world, LV2_CORE__AudioPort);
    LilvNode* control = lilv_new_uri (world.world, LV2_CORE__ControlPort);
    LilvNode* atom = lilv_new_uri (world.world, LV2_ATOM__AtomPort);
    LilvNode* input = lilv_new_uri (world.world, LV2_CORE__InputPort);
    const uint32_t ports = lilv_plugin_get_num_ports (plugin);
    std::vector<float> minimum (ports), maximum (ports), defaults (ports);
    lilv_plugin_get_port_ranges_float (plugin, minimum.data(), maximum.data(), defaults.data());
    // Given its full size before any port is connected, because the plug-in keeps addresses into
    // it; a later resize would break them.
    controls.assign (ports, 0.0f);
    audioInputs.reserve (ports);
    audioOutputs.reserve (ports);
    for (uint32_t i = 0; i < ports; ++i)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (plugin, i);
        const bool isInput = lilv_port_is_a (plugin, port, input);
        if (lilv_port_is_a (plugin, port, audio))
        {
            auto& buffers = isInput ? audioInputs : audioOutputs;
            // Holds `block` samples, the most that run() may be asked for.
            buffers.emplace_back ((size_t) block, 0.0f);
            lilv_instance_connect_port (instance, i, buffers.back().data());
        }
        else if (lilv_port_is_a (plugin, port, control))
        {
            // lilv reports NaN for a port that states no default.
            controls[i] = std::isnan (defaults[i]) ? 0.0f : defaults[i];
            if (isInput)
                controlInputs.push_back (i);
            lilv_instance_connect_port (instance, i, &controls[i]);
        }
        else if (lilv_port_is_a (plugin, port, atom))
        {
            // 64 KiB, the sequence size announced in World's options. Each buffer is its own
            // allocation, so its address survives growth of `atoms`.
            atoms.push_back (std::make_unique<uint8_t[]> (1 << 16));
            atomPorts.emplace_back ((uint32_t) atoms.size() - 1, isInput);
            lilv_instance_connect_port (instance, i, atoms.back().get());
        }
    }
    for (LilvNode* node : { audio, control, atom, input })
        lilv_node_free (node);
    sequence = UridMap::map (&world.urids, LV2_ATOM__Sequence);
    chunk = UridMap::map (&world.urids, LV2_ATOM__Chunk);
    patchSet = UridMap::map (&world.urids, LV2_PATCH__Set);
    patchProperty = UridMap::map (&world.urids, LV2_PATCH__property);
    patchValue = UridMap::map (&world.urids, LV2_PATCH__value);
    lv2_atom_forge_init (&forge, &world.map);
    findParameters();
    lilv_instance_activate (instance);
}

// Collects the properties the plug-in's description marks as patch:writable. A missing minimum
// counts as 0 and a missing maximum as 1.
void Instance::findParameters()
{
    LilvWorld* w = world.world;
    LilvNode* writable = lilv_new_uri (w, LV2_PATCH__writable);
    LilvNode* minimum = lilv_new_uri (w, LV2_CORE__minimum);
    LilvNode* maximum = lilv_new_uri (w, LV2_CORE__maximum);
    LilvNodes* found = lilv_world_find_nodes (w, lilv_plugin_get_uri (world.plugin()), writable, nullptr);
    LILV_FOREACH (nodes, i, found)
    {
        const LilvNode* property = lilv_nodes_get (found, i);
        LilvNode* low = lilv_world_get (w, property, minimum, nullptr);
        LilvNode* high = lilv_world_get (w, property, maximum, nullptr);
        parameters.push_back ({ UridMap::map (&world.urids, lilv_node_as_uri (property)),
                                low != nullptr ? lilv_node_as_float (low) : 0.0f,
                                high != nullptr ? lilv_node_as_float (high) : 1.0f, 0.0f });
        lilv_node_free (low);
        lilv_node_free (high);
    }
    lilv_nodes_free (found);
    for (LilvNode* node : { writable, minimum, maximum })
        lilv_node_free (node);
}

void Instance::setEveryParameter (double fraction)
{
    for (auto& parameter : parameters)
        parameter.pending = parameter.minimum + (float) fraction * (parameter.maximum - parameter.minimum);
    parametersPending = true;
}

Instance::~Instance()
{
    if (instance == nullptr)
        return;
    lilv_instance_deactivate (instance);
    lilv_instance_free (instance);
}

void Instance::run (int samples)
{
    // `position` carries on across blocks, so the sine has no jump between them whatever their
    // lengths. Adding the channel number shifts each channel by one radian, and the peak of 1.5
    // goes beyond full scale.
    for (size_t c = 0; c < audioInputs.size(); ++c)
        for (int n = 0; n < samples; ++n)
            audioInputs[c][(size_t) n] = (float) (1.5 * std::sin (0.031 * (double) (position + n) + (double) c));
    position += samples;
    for (const auto& [index, isInput] : atomPorts)
    {
        auto* atom = reinterpret_cast<LV2_Atom_Sequence*> (atoms[index].get());
        atom->atom.type = isInput ? sequence : chunk;
        // Reset every block, since the plug-in overwrites its outputs. An input starts as an empty
        // sequence, whose size is just the 8-byte body; an output announces its room, 65536 - 8 =
        // 65528 bytes.
        atom->atom.size = isInput ? sizeof (LV2_Atom_Sequence_Body) : (1 << 16) - sizeof (LV2_Atom);
        atom->body.unit = 0;
        atom->body.pad = 0;
        if (isInput && parametersPending)
        {
            // Cleared at the first atom input, so any further one gets an empty sequence.
            parametersPending = false;
            // Starts again at the head of the buffer, over the empty sequence just written.
            lv2_atom_forge_set_buffer (&forge, atoms[index].get(), 1 << 16);
            LV2_Atom_Forge_Frame frame;
            lv2_atom_forge_sequence_head (&forge, &frame, 0);
            for (const auto& parameter : parameters)
            {
                LV2_Atom_Forge_Frame object;
                // Frame 0 puts every change at the start of the block. One message takes 72 bytes
                // with padding, so after the 16-byte header the buffer has room for 910.
                lv2_atom_forge_frame_time (&forge, 0);
                lv2_atom_forge_object (&forge, &object, 0, patchSet);
                lv2_atom_forge_key (&forge, patchProperty);
                lv2_atom_forge_urid (&forge, parameter.property);
                lv2_atom_forge_key (&forge, patchValue);
                lv2_atom_forge_float (&forge, parameter.pending);
                lv2_atom_forge_pop (&forge, &object);
            }
            lv2_atom_forge_pop (&forge, &frame);
        }
    }
    lilv_instance_run (instance, (uint32_t) samples);
}

// An empty string means no fault. `samples` must not exceed the buffer length, and samples past
// the last run's length are left from earlier blocks.
std::string Instance::outputFault (int samples) const
{
    for (const auto& channel : audioOutputs)
        for (int n = 0; n < samples; ++n)
        {
            const auto kind = std::fpclassify (channel[(size_t) n]);
            if (kind == FP_NAN || kind == FP_INFINITE)
                return "output not finite at sample " + std::to_string (n);
            if (kind == FP_SUBNORMAL)
                return "subnormal output at sample " + std::to_string (n);
        }
    return {};
}

// Called by lilv while saving, with `self` the Instance. The result points straight into
// `controls`; an unknown symbol gives null and leaves size and type unset.
const void* Instance::portValue (const char* symbol, void* self, uint32_t* size, uint32_t* type)
{
    auto* host = static_cast<Instance*> (self);
    const auto* plugin = host->world.plugin();
    LilvNode* name = lilv_new_string (host->world.world, symbol);
    const LilvPort* port = lilv_plugin_get_port_by_symbol (plugin, name);
    lilv_node_free (name);
    if (port == nullptr)
        return nullptr;
    *size = sizeof (float);
    *type = UridMap::map (&host->world.urids, LV2_ATOM__Float);
    return &host->controls[lilv_port_get_index (plugin, port)];
}

void Instance::setPortValue (const char* symbol, void* self, const void* value, uint32_t size, uint32_t)
{
    auto* host = static_cast<Instance*> (self);
    const auto* plugin = host->world.plugin();
    LilvNode* name = lilv_new_string (host->world.world, symbol);
    const LilvPort* port = lilv_plugin_get_port_by_symbol (plugin, name);
    lilv_node_free (name);
    // Goes into the connected array, so the plug-in sees the value at its next run. Unknown
    // symbols and values that aren't float-sized are skipped.
    if (port != nullptr && size == sizeof (float))
        std::memcpy (&host->controls[lilv_port_get_index (plugin, port)], value, sizeof (float));
}

// Gathers the port values through portValue along with what the plug-in itself stores. The caller
// owns the result and frees it with lilv_state_free.
LilvState* Instance::saveState()
{
    return lilv_state_new_from_instance (world.plugin(), instance, &world.map, nullptr, nullptr, nullptr, nullptr,
                                         portValue, this, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, world.features());
}

void Instance::restoreState (const LilvState* state)
{
    lilv_state_restore (state, instance, setPortValue, this, 0, world.features());
}

std::string Instance::stateText (const LilvState* state)
{
    // The same URI is used for every state, so two texts can be compared by content. lilv
    // allocates the text, hence the copy before lilv_free; a failure gives an empty string.
    char* text = lilv_state_to_string (world.world, &world.map, &world.unmap, state, "urn:corvane:state", nullptr);
    std::string copy = text != nullptr ? text : "";
    lilv_free (text);
    return copy;
}
} // namespace Lv2Host
