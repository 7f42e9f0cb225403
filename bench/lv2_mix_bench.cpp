// A whole mix as a host's audio thread runs it: a session of tracks (by default 64: 40
// stereo, 24 mono, every eighth keyed from a side chain), each with one instance of the
// same compressor, all processed one after another for every block, at 48 kHz in 32-,
// 64- and 256-frame blocks. The same mix of x42 darc (which has no side chain: its keyed
// tracks run on their main input), of ZamComp (ZamCompX2 on stereo tracks), of Corvane and
// of the copy-through plug-in run in the same process, rounds taking the mixes in turn so
// that a busy moment of the machine falls on all. Prints, per block size and compressor,
// the median cost per instance per block, its ratio to darc's and the share of one core
// the whole mix takes; then the memory each instance adds to the resident set (the
// plug-ins' own, without the host's buffers; no editor is opened), each compressor's
// measured at each block size in a child process forked before any session ran: in this
// process, memory that earlier sessions freed would be taken again and the figures would
// shrink, even below zero.
//
//   lv2_mix_bench [--seconds S] [--rounds R] [--tracks N] [--block N]...
//
// The plug-ins come from LV2_PATH (or, without it, the system's LV2 folders, not ~/.lv2,
// where an installed copy of this plug-in would run instead of the build's) and from the
// bundles named by CORVANE_LV2_BUNDLE and COPY_THROUGH_LV2_BUNDLE, by default the ones
// this build makes.

#include "lv2_peers.h"
#include "lv2_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using bench::sampleRate;

struct Options
{
    double seconds = 10.0;
    int rounds = 5, tracks = 64;
    std::vector<int> blocks;
};

// The tracks of the session: the first five eighths stereo, every eighth keyed.
struct Track
{
    bool stereo, keyed;
    size_t offset; // where in the noise its signal starts
};

std::vector<Track> sessionTracks (int count)
{
    std::vector<Track> tracks;
    tracks.reserve ((size_t) count);
    for (int i = 0; i < count; ++i)
        tracks.push_back ({ i < count * 5 / 8, i % 8 == 7, (size_t) i * 601 });
    return tracks;
}

// The resident set of this process, in bytes.
double residentBytes()
{
    std::ifstream statm ("/proc/self/statm");
    double size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (double) sysconf (_SC_PAGESIZE);
}

// The signals every mix plays: noise at about -15 dBFS RMS, each track from its own
// offset, and a kick for the keyed tracks (a 60 Hz burst every half second).
struct Signals
{
    std::vector<float> left, right, key;

    Signals (size_t frames, size_t longestOffset)
        : left (frames + longestOffset)
        , right (frames + longestOffset)
        , key (frames)
    {
        std::mt19937 random (1);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        for (size_t n = 0; n < left.size(); ++n)
        {
            left[n] = noise (random);
            right[n] = noise (random);
        }
        const double twoPi = 2.0 * std::acos (-1.0);
        for (size_t n = 0; n < frames; ++n)
        {
            const double t = std::fmod ((double) n / sampleRate, 0.5);
            key[n] = (float) (0.8 * std::exp (-t / 0.05) * std::sin (twoPi * 60.0 * t));
        }
    }
};

// One compressor on every track of the session.
class Mix
{
public:
    Mix (bench::Lv2Host& host, const bench::Lv2Family& family, const std::vector<Track>& tracks, const Signals& signals)
        : name (family.name)
        , session (tracks)
        , block ((size_t) host.block)
    {
        const double before = residentBytes();
        for (size_t i = 0; i < tracks.size(); ++i)
        {
            const bool keyed = tracks[i].keyed && family.hasSideChain();
            instances.push_back (std::make_unique<bench::Lv2Instance> (
                host, family.instance (tracks[i].stereo, keyed), bench::Feed { tracks[i].stereo ? 2 : 1, keyed }));
            if (! instances.back()->ok())
            {
                std::fprintf (stderr, "%s: %s not found or not instantiated: left out\n", name.c_str(),
                              family.instance (tracks[i].stereo, keyed).uri.c_str());
                instances.clear();
                return;
            }
            // A few blocks, so that what the plug-in allocates late is counted too.
            process (signals, i, i + 1, 4 * block);
            if (i == 0)
                first = residentBytes() - before - (double) instances[0]->hostBytes();
        }
        double hostBytes = 0;
        for (const auto& instance : instances)
            hostBytes += (double) instance->hostBytes();
        further = (residentBytes() - before - hostBytes - first) / (double) std::max<size_t> (1, tracks.size() - 1);
    }

    bool ok() const { return ! instances.empty(); }

    // Frames [0, frames) through the tracks [from, to), block after block, each block
    // through every one of those tracks, as a host's audio thread runs a session.
    void process (const Signals& signals, size_t from, size_t to, size_t frames)
    {
        for (size_t n = 0; n + block <= frames; n += block)
            for (size_t i = from; i < to; ++i)
            {
                const size_t at = session[i].offset + n;
                const float* main[2] = { signals.left.data() + at, signals.right.data() + at };
                instances[i]->run (main, signals.key.data() + n);
            }
    }

    void processAll (const Signals& signals, size_t frames) { process (signals, 0, instances.size(), frames); }

    std::string name;
    double first = 0, further = 0; // bytes added by the first instance (with its library), by each further one
    std::vector<double> times;     // seconds per round

private:
    std::vector<Track> session;
    size_t block;
    std::vector<std::unique_ptr<bench::Lv2Instance>> instances;
};

// What one compressor's instances add to the resident set at one block size.
struct Memory
{
    double first = 0, further = 0;
    bool ok = false;
};

// The mix made, and a few blocks run, in a child forked from this still untouched process;
// the child reports its figures through a pipe.
Memory measureMemory (const bench::Lv2Family& family, int block, const std::vector<Track>& tracks)
{
    int fds[2];
    if (pipe (fds) != 0)
        return {};
    std::fflush (nullptr); // nothing buffered is written twice
    const pid_t child = fork();
    if (child == 0)
    {
        close (fds[0]);
        const Signals signals ((size_t) (4 * block), tracks.back().offset);
        bench::Lv2Host host (block);
        const Mix mix (host, family, tracks, signals);
        const Memory memory { mix.first, mix.further, mix.ok() };
        const bool written = write (fds[1], &memory, sizeof memory) == (ssize_t) sizeof memory;
        _exit (written ? 0 : 1); // no need to take the mix apart
    }
    close (fds[1]);
    Memory memory;
    const bool read = child > 0 && ::read (fds[0], &memory, sizeof memory) == (ssize_t) sizeof memory;
    close (fds[0]);
    if (child > 0)
        waitpid (child, nullptr, 0);
    return read ? memory : Memory {};
}

Options readOptions (int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        if (option == "--seconds")
            options.seconds = std::max (0.1, std::atof (argv[i + 1]));
        else if (option == "--rounds")
            options.rounds = std::max (1, std::atoi (argv[i + 1]));
        else if (option == "--tracks")
            options.tracks = std::max (2, std::atoi (argv[i + 1]));
        else if (option == "--block")
            options.blocks.push_back (std::max (1, std::atoi (argv[i + 1])));
        else
        {
            std::fprintf (stderr, "unknown option %s\n", option.c_str());
            std::exit (2);
        }
    }
    if (options.blocks.empty())
        options.blocks = { 32, 64, 256 };
    return options;
}

void printTimes (const std::vector<std::unique_ptr<Mix>>& mixes, int block, const Options& options, size_t frames)
{
    // Whole blocks: frames was rounded down to them.
    const double blocks = (double) frames / (double) block, audioSeconds = (double) frames / sampleRate;
    const double darc = bench::median (mixes[0]->times);
    std::printf ("\n%d-frame blocks\n%-14s %22s %9s %12s\n", block, "compressor", "us per instance-block", "vs darc",
                 "core share");
    for (const auto& mix : mixes)
    {
        const double time = bench::median (mix->times);
        std::printf ("%-14s %22.3f %8.2fx %11.1f%%\n", mix->name.c_str(), 1e6 * time / (blocks * options.tracks),
                     time / darc, 100.0 * time / audioSeconds);
    }
}

void printMemory (const std::vector<bench::Lv2Family>& families, const std::vector<Memory>& memory, int block)
{
    std::printf ("\nresident memory at %d-frame blocks\n%-14s %26s %22s\n", block, "compressor",
                 "first instance, library KiB", "each further one KiB");
    for (size_t i = 0; i < families.size(); ++i)
        if (memory[i].ok)
            std::printf ("%-14s %26.0f %22.1f\n", families[i].name.c_str(), memory[i].first / 1024.0,
                         memory[i].further / 1024.0);
}
} // namespace

int main (int argc, char** argv)
{
    const Options options = readOptions (argc, argv);
    const std::vector<Track> tracks = sessionTracks (options.tracks);
    int stereo = 0, keyed = 0;
    for (const Track& t : tracks)
    {
        stereo += t.stereo;
        keyed += t.keyed;
    }
    std::printf ("a mix of %d tracks (%d stereo, %d mono, %d keyed from a side chain) at %.0f kHz, %.0f s, median of "
                 "%d rounds\n",
                 options.tracks, stereo, options.tracks - stereo, keyed, sampleRate / 1000, options.seconds,
                 options.rounds);

    const std::vector<bench::Lv2Family> families = bench::compressorFamilies();
    std::vector<std::vector<Memory>> memory; // by block size, then family
    for (int block : options.blocks)
    {
        memory.emplace_back();
        for (const bench::Lv2Family& family : families)
            memory.back().push_back (measureMemory (family, block, tracks));
    }

    for (size_t b = 0; b < options.blocks.size(); ++b)
    {
        const int block = options.blocks[b];
        const size_t frames = (size_t) (options.seconds * sampleRate) / (size_t) block * (size_t) block;
        const Signals signals (frames, tracks.back().offset);
        bench::Lv2Host host (block);
        std::vector<std::unique_ptr<Mix>> mixes;
        for (const bench::Lv2Family& family : families)
        {
            auto mix = std::make_unique<Mix> (host, family, tracks, signals);
            if (mix->ok())
                mixes.push_back (std::move (mix));
            else if (mixes.empty())
                return 1; // darc, the measure of the others
        }
        for (int round = 0; round < options.rounds; ++round)
            for (auto& mix : mixes)
            {
                const auto start = std::chrono::steady_clock::now();
                mix->processAll (signals, frames);
                const auto end = std::chrono::steady_clock::now();
                mix->times.push_back (std::chrono::duration<double> (end - start).count());
            }
        printTimes (mixes, block, options, frames);
        printMemory (families, memory[b], block);
    }
    return 0;
}
