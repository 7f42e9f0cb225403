/*
 * Finds the bus layouts the processor supports and presents them to the host as CLAP audio ports
 * and selectable configurations. findConfigs fills the list once during init, and applyConfig sets
 * one of its entries on the processor and records it in current. The port queries describe
 * current, while the configuration queries describe the whole list. An entry's position in the
 * list serves as its id, so the list must keep its order for as long as the host may select from
 * it.
 */
#include "clap_plugin.h"

#include <cstdio>

namespace Quill
{
namespace
{
    // These ids are the same in each configuration, so the host can follow a port when the layout
    // changes.
    enum PortId : clap_id
    {
        mainInputId,
        mainOutputId,
        sideChainId
    };

    // JUCE's canonical set of no channels came out non-empty on aarch64: the disabled set
    // is asked for by name.
    juce::AudioChannelSet channelSet (int channels)
    {
        return channels == 0 ? juce::AudioChannelSet::disabled()
                             : juce::AudioChannelSet::canonicalChannelSet (channels);
    }

    const char* portType (int channels)
    {
        // Widths here are 1 or 2, the only ones findConfigs tries for a port that exists.
        return channels == 1 ? CLAP_PORT_MONO : CLAP_PORT_STEREO;
    }

    juce::AudioProcessor::BusesLayout layoutOf (const ClapPlugin::Config& config)
    {
        juce::AudioProcessor::BusesLayout layout;
        // The order of the input buses, main then side chain, is the order in which process lays
        // out the channels.
        layout.inputBuses.add (channelSet (config.mainChannels));
        layout.inputBuses.add (channelSet (config.sideChainChannels));
        layout.outputBuses.add (channelSet (config.mainChannels));
        return layout;
    }
} // namespace

// CLAP's main ports are an in-place pair of equal width; of those layouts, the ones the
// processor's bus rule accepts, its default (the widest) first.
void ClapPlugin::findConfigs()
{
    configs.clear();
    // With any other number of buses the list stays empty, and init fails.
    if (processor->getBusCount (true) != 2 || processor->getBusCount (false) != 1)
        return;
    // Stereo is tried before mono, and for each the side chain goes from stereo through mono to
    // none, giving up to six entries.
    for (const int mainChannels : { 2, 1 })
        for (const int sideChainChannels : { 2, 1, 0 })
            if (processor->checkBusesLayoutSupported (layoutOf ({ mainChannels, sideChainChannels })))
                configs.push_back ({ mainChannels, sideChainChannels });
}

bool ClapPlugin::applyConfig (const Config& config)
{
    // current changes only once the processor has accepted the layout, so a refusal leaves the two
    // in agreement.
    if (! processor->setBusesLayout (layoutOf (config)))
        return false;
    current = config;
    return true;
}

uint32_t ClapPlugin::portCount (bool isInput) const
{
    // A configuration without a side chain has no second input port, although the processor keeps
    // a disabled bus there.
    return isInput ? (current.sideChainChannels > 0 ? 2u : 1u) : 1u;
}

bool ClapPlugin::portInfo (uint32_t index, bool isInput, clap_audio_port_info* info) const
{
    if (info == nullptr || index >= portCount (isInput))
        return false;
    *info = {};
    const bool sideChain = isInput && index == 1;
    const int width = sideChain ? current.sideChainChannels : current.mainChannels;
    info->id = sideChain ? sideChainId : (isInput ? mainInputId : mainOutputId);
    info->channel_count = (uint32_t) width;
    info->flags = sideChain ? 0u : (uint32_t) CLAP_AUDIO_PORT_IS_MAIN;
    info->port_type = portType (width);
    // The two main ports name each other, which lets the host pass one buffer for both; the side
    // chain has no partner.
    info->in_place_pair = sideChain ? CLAP_INVALID_ID : (isInput ? mainOutputId : mainInputId);
    if (const auto* bus = processor->getBus (isInput, (int) index))
        bus->getName().copyToUTF8 (info->name, CLAP_NAME_SIZE);
    return true;
}

bool ClapPlugin::configInfo (uint32_t index, clap_audio_ports_config* config) const
{
    if (config == nullptr || index >= configs.size())
        return false;
    const auto& c = configs[index];
    *config = {};
    config->id = index;
    // A mono main pair with a two-channel side chain gives "Mono, stereo side chain".
    std::snprintf (config->name, CLAP_NAME_SIZE, "%s%s", c.mainChannels == 1 ? "Mono" : "Stereo",
                   c.sideChainChannels == 0       ? ""
                       : c.sideChainChannels == 1 ? ", mono side chain"
                                                  : ", stereo side chain");
    config->input_port_count = c.sideChainChannels > 0 ? 2 : 1;
    config->output_port_count = 1;
    config->has_main_input = true;
    config->main_input_channel_count = (uint32_t) c.mainChannels;
    config->main_input_port_type = portType (c.mainChannels);
    config->has_main_output = true;
    config->main_output_channel_count = (uint32_t) c.mainChannels;
    config->main_output_port_type = portType (c.mainChannels);
    return true;
}

bool ClapPlugin::selectConfig (clap_id id)
{
    // CLAP allows this only while the plug-in is deactivated: process relies on numChannels and
    // sideChainCopy, which activate derives from the chosen configuration.
    return isMainThread() && id < configs.size() && applyConfig (configs[id]);
}
} // namespace Quill
