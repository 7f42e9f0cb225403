/*
 * Feeds the renderer WAV, AIFF and FLAC files whose headers are damaged, cut short or merely
 * unusual, and checks that it refuses them, renders what they hold, or renders all of them. Small
 * builders make an intact file from the known sample pattern, and `patched`, `cut` and the FLAC
 * helpers return altered copies. Each file is then rendered from a temporary folder. With the
 * compressor off the samples must come back exactly, so a wrong offset, byte order or frame count
 * shows at once. The length rule that separates cut short from damaged is also tested directly,
 * and the last test follows metadata from input to output.
 */
#include "header_bytes.h"
#include "length_check.h"
#include "test_audio_files.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace RenderTest;
using namespace RenderTest::Raw;

namespace
{
// Large enough to be absurd for these tiny files, yet at 6 bytes per frame it comes to 3893466108
// bytes, which still fits a 32-bit size field.
constexpr juce::uint32 hours = 648911018; // 3:45:19.0 at 48 kHz

// The layout is fixed, and the patches below rely on it: format code at byte 20, channels at 22,
// rate at 24, bits at 34, the data size at 40 and the samples from 44.
Bytes wav16 (int frames, int channels)
{
    return riff (
        { chunk ("fmt ", wavFmt (1, channels, 48000, 16)), chunk ("data", samples16 (frames, channels, false)) });
}

// The eight zero bytes are SSND's offset and block size. With COMM's 18-byte body in front, the
// samples start at byte 54.
Bytes aiff16 (int frames, int channels)
{
    return form ("AIFF",
                 { iffChunk ("COMM", comm (channels, (juce::uint32) frames, 16, 48000)),
                   iffChunk ("SSND", join ({ be (0, 8), samples16 (frames, channels, true) })) });
}

// WAVE_FORMAT_EXTENSIBLE: the plain fields, then valid bits, channel mask and a GUID
// that starts with the format code.
Bytes extensibleFmt (int channels, int bits, juce::uint32 code)
{
    // The length is given because the tail contains zero bytes, at which a plain string would end.
    const Bytes guidTail ("\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 12);
    // 22 counts the bytes that follow it: 2 for the valid bits, 4 for the mask and 16 for the
    // GUID. Mask 3 is front left and front right. The code is written as four bytes, since it
    // fills the GUID's first field.
    return join ({ wavFmt (0xfffe, channels, 48000, bits), le (22, 2), le ((juce::uint64) bits, 2), le (3, 4),
                   le (code, 4), guidTail });
}

// The decoded form of what samples16 stores, for the writers that take a float buffer.
juce::AudioBuffer<float> known16 (int frames, int channels)
{
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, sample16 (i, c));
    return buffer;
}

// A FLAC file as JUCE writes it: STREAMINFO's body starts at byte 8.
Bytes flac16 (const TempFolder& dir, int frames, int channels)
{
    // The file is a detour to get the encoder's bytes; it is deleted again so that the folder is
    // left without it.
    writeAudio (dir / "made.flac", known16 (frames, channels), 48000.0, 16);
    Bytes bytes;
    (dir / "made.flac").loadFileAsData (bytes);
    (dir / "made.flac").deleteFile();
    return bytes;
}

// STREAMINFO's total is 36 bits wide: the low half of byte 21 and all of bytes 22 to 25. The high
// half of byte 21 belongs to the sample size and is kept. `total` has to stay below 2^36, as its
// top part is not masked. A total of 0 means unknown in FLAC.
Bytes withFlacTotal (Bytes flac, juce::uint64 total)
{
    flac[21] = (char) ((flac[21] & 0xf0) | (int) (total >> 32));
    put (flac, 22, be (total & 0xffffffff, 4));
    return flac;
}

// The channel count is stored less one in three bits of byte 20, between the rate and the sample
// size, which the mask keeps. 3 channels become 2 << 1 = 0x04.
Bytes withFlacChannels (Bytes flac, int channels)
{
    flac[20] = (char) ((flac[20] & ~0x0e) | ((channels - 1) << 1));
    return flac;
}

// Works on a copy and keeps the length, so one intact file serves many cases and calls can be
// nested: offsets found in the original still hold for the patched copy.
Bytes patched (Bytes bytes, size_t at, const Bytes& with)
{
    put (bytes, at, with);
    return bytes;
}

// Takes the first `size` bytes, as an interrupted copy would leave them; `size` must not exceed
// the block's own.
Bytes cut (const Bytes& bytes, size_t size)
{
    return Bytes (bytes.getData(), size);
}

// As a side chain, the file under test goes with the intact in.wav as the main input, so a refusal
// can be due to the side chain alone. The output name is the same either way.
juce::StringArray renderArgs (const TempFolder& dir, const juce::String& name, bool asSideChain)
{
    if (! asSideChain)
        return { (dir / name).getFullPathName(), (dir / "out.wav").getFullPathName() };
    return { (dir / "in.wav").getFullPathName(), (dir / "out.wav").getFullPathName(), "--sidechain",
             (dir / name).getFullPathName() };
}

struct RefusedCase
{
    const char* what;
    Bytes file;
    const char* message; // part of the one line on standard error
    bool asSideChain = false;
};
} // namespace

// A header that claims more than its file holds, or a format the renderer does not take:
// status 2 at once, one line naming the file and the problem, nothing written.
TEST (DamagedHeader, RefusedAtOnceWithNothingWritten)
{
    // Used just to make the FLAC bytes; the runs below get folders of their own, so this one does
    // not show in their listings.
    TempFolder flacs;
    const auto flac = flac16 (flacs, 100, 2);

    // 24-bit stereo is 6 bytes per frame, so 91 frames are 546 bytes; with 44 bytes of headers the
    // file comes to 590.
    const auto tiny = riff ({ chunk ("fmt ", wavFmt (1, 2, 48000, 24)), chunk ("data", Bytes (91 * 6, true)) });
    // A chunk's size field follows its four-character id, hence the + 4 here and in the other
    // patches.
    const auto tinyHours = patched (tiny, find (tiny, "data") + 4, le (hours * 6ULL, 4));
    const auto wav = wav16 (4800, 2);
    const auto aiff = aiff16 (100, 2);
    // In RF64 a 32-bit size of 0xffffffff refers the reader to ds64, which holds the RIFF size,
    // the data size, the frame count and a table length. The data size of 400 is true for 100
    // frames of 4 bytes; the frame count is the one that is wrong.
    const auto rf64 = join ({ text ("RF64"), le (0xffffffff, 4), text ("WAVE"),
                              chunk ("ds64", join ({ le (0, 8), le (400, 8), le (hours, 8), le (0, 4) })),
                              chunk ("fmt ", wavFmt (1, 2, 48000, 16)), text ("data"), le (0xffffffff, 4),
                              samples16 (100, 2, false) });

    // Patch offsets count from the chunk's id: in COMM the frame count is at + 10 and the bits at
    // + 14, in SSND the size is at + 4 and the offset at + 8. The WAV cut to 40 % keeps 7680 bytes
    // of audio, or 1920 of 4800 frames, which is less than half and so refused, not rendered as
    // cut short. The AIFF with two faults fixes which one is reported: the absent SSND, not the 0
    // bits.
    const RefusedCase cases[] = {
        { "590-byte WAV declaring hours", tinyHours,
          "IN: the data chunk declares 648911018 frames (3:45:19.0) but the file holds 91 frames (0:00.0): " },
        { "the same as the side chain", tinyHours, "SC: the data chunk declares 648911018 frames", true },
        { "WAV cut to 40 %", cut (wav, 44 + 4800 * 4 * 4 / 10),
          "the data chunk declares 4800 frames (0:00.1) but the file holds 1920 frames" },
        { "fact chunk declaring hours",
          riff ({ chunk ("fmt ", wavFmt (1, 1, 48000, 16)), chunk ("fact", le (hours, 4)),
                  chunk ("data", samples16 (100, 1, false)) }),
          "IN: the fact chunk declares 648911018 frames" },
        { "ds64 chunk declaring hours", rf64, "IN: the ds64 chunk declares 648911018 frames" },
        { "no channels", patched (wav, 22, le (0, 2)), "IN: 0 channels; the compressor takes 1 or 2" },
        { "1 Hz", patched (wav, 24, le (1, 4)), "IN: sample rate 1 Hz; the renderer takes 8000 to 768000 Hz" },
        { "1 GHz", patched (wav, 24, le (1000000000, 4)), "IN: sample rate 1000000000 Hz" },
        { "12-bit PCM", patched (wav, 34, le (12, 2)), "IN: 12-bit PCM samples" },
        { "16-bit float", patched (wav, 20, le (3, 2)), "IN: 16-bit floating-point samples" },
        { "ADPCM", patched (wav, 20, le (2, 2)), "IN: format code 0x0002, neither PCM nor floating point" },
        { "extensible mu-law",
          riff ({ chunk ("fmt ", extensibleFmt (2, 16, 7)), chunk ("data", samples16 (100, 2, false)) }),
          "IN: an extensible format other than PCM or floating point" },
        { "fmt after data",
          riff ({ chunk ("data", samples16 (100, 1, false)), chunk ("fmt ", wavFmt (1, 1, 48000, 16)) }),
          "IN: no fmt chunk before the data chunk" },
        { "LIST size past the end",
          patched (riff ({ chunk ("fmt ", wavFmt (1, 1, 48000, 16)), chunk ("LIST", text ("INFO")),
                           chunk ("data", samples16 (100, 1, false)) }),
                   40, le (0x7ffffff0, 4)),
          "IN: the 'LIST' chunk runs past the end of the file before any data chunk" },
        { "no data chunk", riff ({ chunk ("fmt ", wavFmt (1, 1, 48000, 16)) }), "IN: no data chunk" },
        { "COMM declaring hours", patched (aiff, find (aiff, "COMM") + 10, be (hours, 4)),
          "IN: the COMM chunk declares 648911018 frames" },
        { "SSND size declaring hours", patched (aiff, find (aiff, "SSND") + 4, be (0x7ffffff0, 4)),
          "IN: the SSND chunk declares" },
        { "SSND offset past its end", patched (aiff, find (aiff, "SSND") + 8, be (4000, 4)),
          "IN: the SSND chunk's offset points past its end" },
        { "no SSND, 0 bits",
          patched (patched (aiff, find (aiff, "SSND"), text ("XXND")), find (aiff, "COMM") + 14, be (0, 2)),
          "IN: no SSND chunk" },
        { "0-bit AIFF", patched (aiff, find (aiff, "COMM") + 14, be (0, 2)), "IN: 0-bit integer samples" },
        { "mu-law AIFC",
          form ("AIFC",
                { iffChunk ("COMM", comm (1, 100, 16, 48000, "ulaw")),
                  iffChunk ("SSND", join ({ be (0, 8), samples16 (100, 1, true) })) }),
          "IN: compression 'ulaw'" },
        { "STREAMINFO declaring hours", withFlacTotal (flac, hours),
          "IN: STREAMINFO declares 648911018 frames (3:45:19.0), more than the file can hold" },
        { "empty data chunk, then another",
          riff ({ chunk ("fmt ", wavFmt (1, 2, 48000, 16)), chunk ("data", Bytes()),
                  chunk ("LIST", join ({ text ("INFO"), chunk ("INAM", text ("x")) })) }),
          "IN: the data chunk declares 0 bytes and the 'LIST' chunk follows it" },
        { "FLAC with 3 channels", withFlacChannels (flac, 3), "IN: 3 channels" },
        { "FLAC without STREAMINFO first", patched (flac, 4, Bytes ("\x04", 1)),
          "IN: no STREAMINFO block at the start" },
    };

    for (const auto& c : cases)
    {
        TempFolder dir;
        writeAudio (dir / "in.wav", tone (2, 0.1, 48000.0, 0.5));
        // The name has no extension, so nothing but the contents can tell the renderer which
        // format it has.
        write (dir / "damaged", c.file);
        (dir / "out.wav").replaceWithText ("the previous render");
        // Taken after the old output is in place, so the listing must match with out.wav in it.
        const auto before = dir.fileNames();

        // A steady clock, as a change of the system time during the run must not affect the
        // measurement.
        const auto start = std::chrono::steady_clock::now();
        const auto run = runRenderer (renderArgs (dir, "damaged", c.asSideChain), true);
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;

        EXPECT_EQ (run.exitCode, 2) << c.what;
        EXPECT_TRUE (run.output.startsWith ("corvane-render: ")) << c.what << ": " << run.output;
        EXPECT_TRUE (run.output.contains (c.message)) << c.what << ": " << run.output;
        EXPECT_TRUE (run.output.contains ((dir / "damaged").getFullPathName())) << c.what << ": " << run.output;
        // The first line feed is the last character exactly when the message is one line.
        EXPECT_EQ (run.output.indexOfChar ('\n'), run.output.length() - 1) << c.what << ": one line, " << run.output;
        // The listing below shows names, not contents, so an output that was emptied or
        // overwritten has to be caught here.
        EXPECT_EQ ((dir / "out.wav").loadFileAsString(), "the previous render") << c.what;
        EXPECT_EQ (dir.fileNames(), before) << c.what;
        // A generous bound for a refusal; it is there to catch a run that sets about the declared
        // hours of audio.
        EXPECT_LT (seconds.count(), 5.0) << c.what;
    }
}

namespace
{
// Renders with the compressor off, which passes the samples through, into a WAV file.
AudioFile passThrough (const TempFolder& dir, const juce::String& name, juce::String& summary)
{
    // The result is read back from out.wav, and the text the renderer printed is handed out
    // through `summary`.
    const auto run = runRenderer (
        { (dir / name).getFullPathName(), (dir / "out.wav").getFullPathName(), "--set", "Power=Off" }, false);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so needs a void function.
    // After a failure the read below still runs.
    EXPECT_EQ (run.exitCode, 0) << name << ": " << run.output;
    summary = run.output;
    return readAudio (dir / "out.wav");
}

// ASSERT stops at the first wrong sample instead of reporting thousands, but it leaves just this
// helper; the calling loop goes on with its next case. The sizes are checked first so that no
// sample outside the buffer is read.
void expectKnownSamples (const AudioFile& out, int frames, int channels, const juce::String& what)
{
    ASSERT_EQ (out.samples.getNumSamples(), frames) << what;
    ASSERT_EQ (out.samples.getNumChannels(), channels) << what;
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            ASSERT_EQ (out.samples.getSample (c, i), sample16 (i, c)) << what << ", channel " << c << ", frame " << i;
}
} // namespace

// A file that stopped early, its header written for the whole: the frames it holds are
// rendered, and the summary says it was cut short.
TEST (DamagedHeader, CutShortFileRendersTheFramesItHolds)
{
    TempFolder flacs;
    const auto flac = flac16 (flacs, 24000, 2);
    // The expected FLAC note ends at "0:00." because how many frames can be decoded from the cut
    // stream is not known beforehand, unlike the byte arithmetic for WAV and AIFF.
    const struct
    {
        const char* name;
        Bytes file;
        int declared;
        size_t audioStart; // 0: FLAC, where the frames are counted
        const char* note;
    } cases[] = {
        { "cut.wav", wav16 (48000, 2), 48000, 44,
          "IN cut short: the data chunk declares 0:01.0, the file holds 0:00.7" },
        { "cut.aiff", aiff16 (48000, 2), 48000, 54,
          "IN cut short: the COMM chunk declares 0:01.0, the file holds 0:00.7" },
        { "cut.flac", flac, 24000, 0, "IN cut short: STREAMINFO declares 0:00.5, the file holds 0:00." },
    };

    for (const auto& c : cases)
    {
        TempFolder dir;
        // Three quarters leaves more than half of the frames, which is what makes these files cut
        // short and not refused. For the WAV it is 192044 * 3 / 4 = 144033 bytes; less the 44 of
        // headers, 143989 bytes hold 35997 whole frames, and the odd byte is dropped.
        const auto size = c.file.getSize() * 3 / 4;
        write (dir / c.name, cut (c.file, size));
        juce::String summary;
        const auto out = passThrough (dir, c.name, summary);
        EXPECT_TRUE (summary.contains (c.note)) << c.name << ": " << summary;

        // WAV and AIFF hold whole frames up to the cut; FLAC the frames it could decode.
        const int frames = c.audioStart > 0 ? (int) (size - c.audioStart) / 4 : out.samples.getNumSamples();
        // For FLAC the count comes from the output itself, so these two bounds are the real check
        // on it: more than half was rendered, and less than the whole.
        EXPECT_GT (frames, c.declared / 2) << c.name;
        EXPECT_LT (frames, c.declared) << c.name;
        expectKnownSamples (out, frames, 2, c.name);
    }
}

// Files that are valid though no writer here makes them: every sample is rendered.
TEST (UnusualHeader, EverySampleRendered)
{
    // Few enough frames to keep the many cases quick, and an even count of sample bytes, so the
    // data chunks need no padding.
    constexpr int n = 300;
    TempFolder flacs;
    const auto flac = flac16 (flacs, n, 2);
    // Shared by the AIFF cases that need an intact sound chunk: the streamed one and the one with
    // SSND in front of COMM.
    const auto ssnd = iffChunk ("SSND", join ({ be (0, 8), samples16 (n, 2, true) }));
    Bytes floats; // the same samples as big-endian 32-bit floats
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 2; ++c)
        {
            const float value = sample16 (i, c);
            juce::uint32 bits = 0;
            // Copying the bits into an integer and letting `be` lay out the bytes gives the same
            // file whatever the byte order of the machine.
            std::memcpy (&bits, &value, 4);
            floats.append (be (bits, 4).getData(), 4);
        }

    Bytes doublesLe, doublesBe; // the same samples as 64-bit floats
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 2; ++c)
        {
            // Widening a float to a double is exact, so rounding back to 32 bits returns the very
            // same sample and the comparison can stay exact.
            const double value = sample16 (i, c);
            juce::uint64 bits = 0;
            std::memcpy (&bits, &value, 8);
            doublesLe.append (le (bits, 8).getData(), 8);
            doublesBe.append (be (bits, 8).getData(), 8);
        }
    const auto wav = wav16 (n, 2);
    // Found before patching; it is byte 40 in this layout.
    const auto dataSize = find (wav, "data") + 4;
    // The two false lengths agree with each other: 0x7ffff000 bytes, patched in below, are
    // 0x1ffffc00 frames of 4 bytes. The fact chunk must therefore not be taken as a real claim
    // when the data size marks a stream.
    const auto soxWav = riff ({ chunk ("fmt ", wavFmt (1, 2, 48000, 16)), chunk ("fact", le (0x1ffffc00, 4)),
                                chunk ("data", samples16 (n, 2, false)) });
    const auto soxAiff = form ("AIFF", { iffChunk ("COMM", comm (2, 0x3f800000, 16, 48000)), ssnd });
    // A data size of 0 is accepted here because the chunk is the last one; with another chunk
    // after it, the same size is refused above. In the ID3v2 case the tag's size is 5 and its
    // footer flag is set, so 5 + 10 = 15 bytes follow the 10-byte header before FLAC starts.
    // "sowt" has little-endian samples inside a big-endian container. The SSND offset of 6 skips
    // six filler bytes.
    const struct
    {
        const char* what;
        Bytes file;
        const char* note = ""; // in the summary
    } cases[] = {
        // The sizes writers leave in a pipe: the audio runs to the end of the file.
        { "data size 0", patched (wav, dataSize, le (0, 4)), "IN streamed: the data chunk's size is 0x0" },
        { "data size 0xFFFFFFFF", patched (wav, dataSize, le (0xffffffff, 4)),
          "IN streamed: the data chunk's size is 0xFFFFFFFF" },
        { "sox's WAV in a pipe", patched (soxWav, find (soxWav, "data") + 4, le (0x7ffff000, 4)),
          "IN streamed: the data chunk's size is 0x7FFFF000" },
        { "sox's AIFF in a pipe", patched (soxAiff, find (soxAiff, "SSND") + 4, be (0x7f000008, 4)),
          "IN streamed: the SSND chunk's size is 0x7F000008" },
        // 64-bit floats, rounded to 32-bit ones without --double (which hold these samples
        // exactly); the summary says so.
        { "64-bit float WAV", riff ({ chunk ("fmt ", wavFmt (3, 2, 48000, 64)), chunk ("data", doublesLe) }),
          "IN has 64-bit floating-point samples, rounded to 32-bit ones" },
        { "AIFC fl64",
          form ("AIFC",
                { iffChunk ("COMM", comm (2, n, 64, 48000, "fl64")),
                  iffChunk ("SSND", join ({ be (0, 8), doublesBe })) }),
          "IN has 64-bit floating-point samples" },
        { "RF64",
          join ({ text ("RF64"), le (0xffffffff, 4), text ("WAVE"),
                  chunk ("ds64", join ({ le (0, 8), le (n * 4, 8), le (n, 8), le (0, 4) })),
                  chunk ("fmt ", wavFmt (1, 2, 48000, 16)), text ("data"), le (0xffffffff, 4),
                  samples16 (n, 2, false) }) },
        { "extensible PCM",
          riff ({ chunk ("fmt ", extensibleFmt (2, 16, 1)), chunk ("data", samples16 (n, 2, false)) }) },
        { "odd chunk and its pad byte before the data",
          riff ({ chunk ("fmt ", wavFmt (1, 2, 48000, 16)), chunk ("note", text ("odd")),
                  chunk ("data", samples16 (n, 2, false)) }) },
        { "metadata around the data",
          riff ({ chunk ("bext", Bytes (602, true)), chunk ("fmt ", wavFmt (1, 2, 48000, 16)),
                  chunk ("fact", le (n, 4)), chunk ("data", samples16 (n, 2, false)),
                  chunk ("LIST", join ({ text ("INFO"), chunk ("INAM", text ("x")) })) }) },
        { "RIFF size 0, as a recording left it", patched (wav16 (n, 2), 4, le (0, 4)) },
        { "AIFC sowt",
          form ("AIFC",
                { iffChunk ("COMM", comm (2, n, 16, 48000, "sowt")),
                  iffChunk ("SSND", join ({ be (0, 8), samples16 (n, 2, false) })) }) },
        { "AIFC fl32",
          form (
              "AIFC",
              { iffChunk ("COMM", comm (2, n, 32, 48000, "fl32")), iffChunk ("SSND", join ({ be (0, 8), floats })) }) },
        { "AIFF with SSND before COMM", form ("AIFF", { ssnd, iffChunk ("COMM", comm (2, n, 16, 48000)) }) },
        { "AIFF with an SSND offset",
          form ("AIFF",
                { iffChunk ("COMM", comm (2, n, 16, 48000)),
                  iffChunk ("SSND", join ({ be (6, 4), be (0, 4), Bytes (6, true), samples16 (n, 2, true) })) }) },
        { "FLAC behind an ID3v2 tag with a footer",
          join ({ text ("ID3"), Bytes ("\x04\x00\x10\x00\x00\x00\x05", 7), Bytes (15, true), flac }) },
        { "FLAC without its total", withFlacTotal (flac, 0) },
    };

    for (const auto& c : cases)
    {
        TempFolder dir;
        // No extension here either: the format has to be recognised from the bytes.
        write (dir / "in", c.file);
        juce::String summary;
        expectKnownSamples (passThrough (dir, "in", summary), n, 2, c.what);
        EXPECT_FALSE (summary.contains ("cut short")) << c.what << ": " << summary;
        // A case without a note must not be reported as streamed, so a valid header is not
        // mistaken for one left by a pipe.
        if (*c.note != 0)
            EXPECT_TRUE (summary.contains (c.note)) << c.what << ": " << summary;
        else
            EXPECT_FALSE (summary.contains ("streamed")) << c.what << ": " << summary;
    }
}

// An AIFF-C file may be written to a name of its own kind, and is written as AIFC.
TEST (UnusualHeader, AifcNameForTheOutput)
{
    TempFolder dir;
    // "NONE" is AIFC's code for plain big-endian PCM, the same sample layout as in AIFF.
    write (dir / "in.aifc",
           form ("AIFC",
                 { iffChunk ("COMM", comm (2, 480, 16, 48000, "NONE")),
                   iffChunk ("SSND", join ({ be (0, 8), samples16 (480, 2, true) })) }));
    const auto run = runRenderer ({ (dir / "in.aifc").getFullPathName(), (dir / "out.aifc").getFullPathName() }, true);
    ASSERT_EQ (run.exitCode, 0) << run.output;
    const auto out = readAudio (dir / "out.aifc");
    // The reader uses this one name for both kinds, so the form type has to be read from the raw
    // bytes below.
    EXPECT_EQ (out.formatName, "AIFF file");
    EXPECT_EQ (out.samples.getNumSamples(), 480);
    juce::MemoryBlock bytes;
    (dir / "out.aifc").loadFileAsData (bytes);
    // The type follows "FORM" and the 4-byte size, at byte 8.
    EXPECT_EQ (juce::String (static_cast<const char*> (bytes.getData()) + 8, 4), "AIFC");
}

// The limit between a file cut short and a damaged header: twice the frames it holds.
TEST (LengthCheck, AtMostTwiceTheFramesHeldIsCutShort)
{
    Quill::Render::StreamLayout layout;
    layout.sampleRate = 48000.0;
    // 96000 frames at 48 kHz are the 0:02.0 in the expected notes.
    layout.claim (96000, "the data chunk");

    // With an exact count, 48000 frames are just enough, as twice that is 96000, while 47999 gives
    // 95998 and is refused. An inexact count is an upper limit: one frame too few already proves
    // the claim impossible, and one that reaches the claim proves nothing against it. 95999 frames
    // still print as 0:02.0 because times are shown to a tenth of a second.
    const struct
    {
        juce::int64 present;
        bool exact;
        const char* outcome; // "refused", "" or the start of the note
    } cases[] = {
        { 96000, true, "" },
        { 100000, true, "" },
        { 95999, true, "cut short: the data chunk declares 0:02.0, the file holds 0:02.0" },
        { 48000, true, "cut short: the data chunk declares 0:02.0, the file holds 0:01.0" },
        { 47999, true, "refused" },
        { 96000, false, "" }, // an upper bound: no more is known
        { 95999, false, "refused" },
    };
    for (const auto& c : cases)
    {
        // Keeps this value if judgeLength throws, since the assignment then does not take place;
        // the catch block can stay empty.
        juce::String note = "refused";
        try
        {
            note = Quill::Render::judgeLength (layout, c.present, c.exact);
        }
        catch (const Quill::Render::HeaderProblem&)
        {
        }
        EXPECT_EQ (note, c.outcome) << c.present << (c.exact ? " held" : " at most");
    }
}

// What describes the audio and its place in time stays with it, WAV to WAV: the broadcast
// time reference, the title, a cue point; an extensible input's speakers; and a float WAV
// is written with the extensible fmt and the fact chunk readers expect, 64-bit floats too.
TEST (UnusualHeader, DescriptionKept)
{
    TempFolder dir;
    // The arguments are description, originator, reference, date, time reference and coding
    // history. The time reference is the one read back by name at the end.
    auto description =
        juce::WavAudioFormat::createBWAVMetadata ("take", "corvane tests", "ref", juce::Time(), 123456789, "");
    description.set (juce::WavAudioFormat::riffInfoTitle, "Take 3");
    // JUCE keeps cue points as numbered keys with a count, so the count has to be set for the cue
    // to be written.
    description.set ("NumCuePoints", "1");
    description.set ("Cue0Identifier", "1");
    description.set ("Cue0Offset", "100");
    {
        auto stream = (dir / "described.wav").createOutputStream();
        // Once created, the writer owns the stream, which is why the pointer gives it up, after
        // the null check. The enclosing braces destroy the writer, and with it close the file,
        // before the file is read below.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            juce::WavAudioFormat().createWriterFor (stream.get(), 48000.0, 2, 16, description, 0));
        ASSERT_NE (writer, nullptr);
        (void) stream.release();
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (known16 (300, 2), 0, 300));
    }
    write (dir / "extensible.wav",
           riff ({ chunk ("fmt ", extensibleFmt (2, 16, 1)), chunk ("data", samples16 (300, 2, false)) }));
    writeAudio (dir / "float.wav", known16 (300, 2), 48000.0, 32);
    // 64-bit floats with the same broadcast chunk, written by the renderer's own writer.
    Bytes described, doubles;
    (dir / "described.wav").loadFileAsData (described);
    // The chunk's size is at + 4 and its body at + 8; the body is lifted out whole to be put into
    // the 64-bit file.
    const auto bext = find (described, "bext");
    const Bytes bextBody (described.begin() + bext + 8,
                          juce::ByteOrder::littleEndianInt (described.begin() + bext + 4));
    // 600 values make 300 stereo frames. Each is the next double after the one before, a step of
    // 2^-54, too fine for 32-bit floats to tell apart.
    for (int i = 0; i < 600; ++i)
        doubles.append (le (0x3fd0000000000000 + (juce::uint64) i, 8).getData(), 8); // 0.25 and a little more
    write (dir / "double.wav",
           riff ({ chunk ("fmt ", wavFmt (3, 2, 48000, 64)), chunk ("bext", bextBody), chunk ("data", doubles) }));

    (dir / "out").createDirectory();
    // Each output keeps its input's name in a folder of its own. ASSERT ends the test at the first
    // failed run, since the checks below read all four outputs.
    for (const char* name : { "described.wav", "extensible.wav", "float.wav", "double.wav" })
        ASSERT_EQ (
            runRenderer ({ (dir / name).getFullPathName(), (dir / "out").getChildFile (name).getFullPathName() }, true)
                .exitCode,
            0)
            << name;

    // The reader takes over the released stream, and `true` has it deleted if no reader can be
    // made.
    std::unique_ptr<juce::AudioFormatReader> reader (
        juce::WavAudioFormat().createReaderFor ((dir / "out/described.wav").createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    // A reference into the reader, valid as long as the reader lives.
    const auto& kept = reader->metadataValues;
    EXPECT_EQ (kept[juce::WavAudioFormat::bwavTimeReference], "123456789");
    EXPECT_EQ (kept[juce::WavAudioFormat::riffInfoTitle], "Take 3");
    EXPECT_EQ (kept["Cue0Offset"], "100");

    juce::MemoryBlock extensible, floating;
    (dir / "out/extensible.wav").loadFileAsData (extensible);
    (dir / "out/float.wav").loadFileAsData (floating);
    const auto fmt = find (extensible, "fmt ");
    // Offsets from the id: the body starts at + 8 with the format code, and 0xfffe marks the
    // extensible form.
    EXPECT_EQ (juce::ByteOrder::littleEndianShort (extensible.begin() + fmt + 8), 0xfffe);
    // The mask is at byte 20 of the body, after the 16 plain bytes, the extension's size and the
    // valid bits: 8 + 20 = 28.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (extensible.begin() + fmt + 28), 3u) << "front left and right";
    EXPECT_EQ (juce::ByteOrder::littleEndianShort (floating.begin() + find (floating, "fmt ") + 8), 0xfffe);
    // The fact chunk counts frames, so it is 300 for two channels, not 600.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (floating.begin() + find (floating, "fact") + 8), 300u);

    Bytes wide;
    (dir / "out/double.wav").loadFileAsData (wide);
    const auto wideFmt = find (wide, "fmt ");
    EXPECT_EQ (juce::ByteOrder::littleEndianShort (wide.begin() + wideFmt + 8), 0xfffe);
    // The bits per sample are at byte 14 of the body, 8 + 14 = 22; 64 shows that the output was
    // not narrowed to 32-bit floats.
    EXPECT_EQ (juce::ByteOrder::littleEndianShort (wide.begin() + wideFmt + 22), 64) << "bits";
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (wide.begin() + find (wide, "fact") + 8), 300u);
    const auto wideBext = find (wide, "bext");
    // Makes sure that the whole body lies within the file before the next line copies it from
    // there.
    ASSERT_LT (wideBext + 8 + bextBody.getSize(), wide.getSize());
    // Comparing the body byte for byte covers the fields that are not looked up by name.
    EXPECT_EQ (Bytes (wide.begin() + wideBext + 8, bextBody.getSize()), bextBody) << "the time reference and the rest";
}
