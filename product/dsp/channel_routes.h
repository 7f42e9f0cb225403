#pragma once

#include <algorithm>
#include <array>

namespace Quill
{
// How the compressor routes the channels of one bus layout: which channels it compresses,
// which input keys each of them while "Ext SC" is on, and whether a mono main input feeds
// every output.
struct ChannelRoute
{
    int mainInputs = 0, sideChainInputs = 0, outputs = 0;
    int processed = 0;              // channels compressed and written, from channel 0 on
    std::array<int, 2> key {};      // input that keys processed channel c with "Ext SC" on
    bool repeatFirstOutput = false; // the outputs beyond the processed channels repeat output 0
};

// Every layout the buses accept. A mono side chain keys every channel; a stereo side chain
// keys a mono main from its first channel; without a side chain each channel keys itself,
// so "Ext SC" changes nothing. A stereo main into a mono output compresses the left channel.
inline constexpr std::array<ChannelRoute, 12> channelRoutes { {
    //  main  side  outs  processed  key      repeat
    { 1, 0, 1, 1, { 0, 0 }, false },
    { 1, 0, 2, 1, { 0, 0 }, true },
    { 1, 1, 1, 1, { 1, 0 }, false },
    { 1, 1, 2, 1, { 1, 0 }, true },
    { 1, 2, 1, 1, { 1, 0 }, false },
    { 1, 2, 2, 1, { 1, 0 }, true },
    { 2, 0, 1, 1, { 0, 0 }, false },
    { 2, 0, 2, 2, { 0, 1 }, false },
    { 2, 1, 1, 1, { 2, 0 }, false },
    { 2, 1, 2, 2, { 2, 2 }, false },
    { 2, 2, 1, 1, { 2, 0 }, false },
    { 2, 2, 2, 2, { 2, 3 }, false },
} };

// The route for `inputs` input channels of which `mainInputs` are the main bus's. A layout
// the buses never offer compresses min(inputs, outputs) channels, at most `channelLimit`,
// each keyed by itself.
inline ChannelRoute channelRouteFor (int mainInputs, int inputs, int outputs, int channelLimit)
{
    for (const ChannelRoute& route : channelRoutes)
        if (route.mainInputs == mainInputs && route.mainInputs + route.sideChainInputs == inputs
            && route.outputs == outputs)
            return route;

    ChannelRoute route;
    route.mainInputs = mainInputs;
    route.sideChainInputs = std::max (inputs - mainInputs, 0);
    route.outputs = outputs;
    route.processed = std::clamp (std::min (inputs, outputs), 0, channelLimit);
    route.key = { 0, 1 };
    return route;
}
} // namespace Quill
