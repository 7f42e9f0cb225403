// The compressor as a host runs it: the built LV2 bundle loaded through lilv beside peer
// compressors from Debian's LV2 packages and a copy-through plug-in, each fed the same
// stereo 48 kHz noise in blocks, with Threshold -20 dB, Ratio 4:1, Attack 5 ms and
// Release 100 ms. Prints, per plug-in, the median time per channel-sample over several
// rounds, net of the copy-through plug-in's time in the same rounds, and its ratio to
// the first peer's.
//
//   lv2_host_bench [--seconds S] [--rounds R] [--block N] [--only NAME]
//
// The plug-ins come from LV2_PATH (or, without it, the system's LV2 folders, not ~/.lv2,
// where an installed copy of this plug-in would run instead of the build's) and from the
// bundles named by CORVANE_LV2_BUNDLE and COPY_THROUGH_LV2_BUNDLE, by default the ones
// this build makes. With --only, one plug-in runs once: under callgrind, instructions are
// collected only while it processes (run callgrind with --collect-atstart=no).

#include "lv2_peers.h"
#include "lv2_session.h"

#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using bench::Lv2Settings;
using bench::sampleRate;

// The stereo plug-in of each compressor.
std::vector<Lv2Settings> peers()
{
    std::vector<Lv2Settings> stereo;
    for (const bench::Lv2Family& family : bench::compressorFamilies())
        stereo.push_back (family.stereo);
    return stereo;
}

// An instance fed the stereo noise block by block, measuring its level change on request.
struct Running
{
    Running (bench::Lv2Host& host, const Lv2Settings& settings)
        : plugin (host, settings)
        , block (host.block)
    {
    }

    // Frames [first, first + count) of the noise through the plug-in, block by block.
    void process (const std::vector<float>& left, const std::vector<float>& right, size_t first, size_t count)
    {
        for (size_t n = first; n + (size_t) block <= first + count; n += (size_t) block)
        {
            const float* main[2] = { left.data() + n, right.data() + n };
            plugin.run (main, nullptr);
            if (measureLevel)
                for (int i = 0; i < block; ++i)
                {
                    const double in = left[n + (size_t) i], out = plugin.outputLeft()[(size_t) i];
                    inSquares += in * in;
                    outSquares += out * out;
                }
        }
    }

    // Output level against input level, in dB: shows that the settings took hold.
    double levelChangeDb() const { return 10.0 * std::log10 (outSquares / inSquares); }

    bench::Lv2Instance plugin;
    int block;
    bool measureLevel = false;
    double inSquares = 0.0, outSquares = 0.0;
};
} // namespace

int main (int argc, char** argv)
{
    double seconds = 60.0;
    int rounds = 7, block = 512;
    std::string only;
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

    bench::Lv2Host host (block);
    const size_t frames = (size_t) (seconds * sampleRate) / (size_t) block * (size_t) block;
    std::vector<float> left (frames), right (frames);
    std::mt19937 random (1);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f); // about -15 dBFS RMS
    for (size_t n = 0; n < frames; ++n)
    {
        left[n] = noise (random);
        right[n] = noise (random);
    }

    std::vector<std::unique_ptr<Running>> running;
    for (const Lv2Settings& p : peers())
    {
        if (! only.empty() && p.name.find (only) == std::string::npos)
            continue;
        auto r = std::make_unique<Running> (host, p);
        if (! r->plugin.ok())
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
        CALLGRIND_TOGGLE_COLLECT;
        running[0]->process (left, right, 0, frames);
        CALLGRIND_TOGGLE_COLLECT;
        std::printf ("%s: %zu channel-samples processed\n", running[0]->plugin.settings().name.c_str(), 2 * frames);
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
            times[i].push_back (std::chrono::duration<double, std::nano> (end - start).count()
                                / (2.0 * (double) frames));
        }

    double copyThrough = 0.0;
    for (size_t i = 0; i < running.size(); ++i)
        if (running[i]->plugin.settings().name == "copy-through")
            copyThrough = bench::median (times[i]);
    const double first = bench::median (times[0]) - copyThrough;
    std::printf ("%.0f s of stereo noise at %.0f kHz, %d-frame blocks, median of %d rounds, net of copy-through "
                 "(%.2f ns)\n\n%-20s %14s %12s %14s\n",
                 seconds, sampleRate / 1000, block, rounds, copyThrough, "plug-in", "ns/ch-sample", "vs first",
                 "out/in dB");
    for (size_t i = 0; i < running.size(); ++i)
    {
        if (running[i]->plugin.settings().name == "copy-through")
            continue;
        const double net = bench::median (times[i]) - copyThrough;
        std::printf ("%-20s %14.2f %11.2fx %14.2f\n", running[i]->plugin.settings().name.c_str(), net,
                     first > 0 ? net / first : 0.0, running[i]->levelChangeDb());
    }
    return 0;
}
