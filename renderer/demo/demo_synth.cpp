// Writes four bars of drums and bass for the demo: drums.wav, kick.wav (the side-chain
// key) and bass.wav, 48 kHz stereo 24-bit, all synthesised here. With --mix it sums
// files into one, so that the demo's result can be heard in context.

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double beatSeconds = 0.5; // 120 BPM
constexpr int bars = 4;
constexpr double twoPi = juce::MathConstants<double>::twoPi;

int samplesAt (double seconds)
{
    return (int) std::lround (seconds * sampleRate);
}
const int totalSamples = samplesAt (bars * 4 * beatSeconds);

// Deterministic white noise, so the demo is the same on every machine.
struct Noise
{
    juce::uint32 state = 0x2545f491;
    float next()
    {
        state = state * 1664525u + 1013904223u;
        return (float) (state >> 8) / 8388608.0f - 1.0f;
    }
};

// Adds a mono voice into both channels with the given gains, starting at `start` seconds.
template <typename Voice>
void addVoice (juce::AudioBuffer<float>& out, double start, double seconds, float left, float right, Voice voice)
{
    const int first = samplesAt (start);
    const int count = std::min (samplesAt (seconds), out.getNumSamples() - first);
    for (int i = 0; i < count; ++i)
    {
        const float x = voice ((double) i / sampleRate);
        out.addSample (0, first + i, left * x);
        out.addSample (1, first + i, right * x);
    }
}

// A pitch-swept sine with a short click: most of its energy is below 100 Hz.
void addKick (juce::AudioBuffer<float>& out, double start)
{
    double phase = 0.0;
    Noise click;
    addVoice (out, start, 0.45, 0.95f, 0.95f,
              [&] (double t)
              {
                  phase += twoPi * (45.0 + 110.0 * std::exp (-t / 0.035)) / sampleRate;
                  const double body = std::sin (phase) * std::exp (-t / 0.25);
                  return (float) (body + 0.3 * click.next() * std::exp (-t / 0.002));
              });
}

void addSnare (juce::AudioBuffer<float>& out, double start, Noise& noise)
{
    addVoice (out, start, 0.3, 0.32f, 0.28f,
              [&] (double t)
              {
                  const double tone = std::sin (twoPi * 190.0 * t) * std::exp (-t / 0.04);
                  return (float) (0.6 * tone + noise.next() * std::exp (-t / 0.07));
              });
}

void addHat (juce::AudioBuffer<float>& out, double start, float level, Noise& noise)
{
    float previous = 0.0f;
    addVoice (out, start, 0.08, 0.7f * level, level,
              [&] (double t)
              {
                  const float n = noise.next();
                  const float bright = n - previous; // a first difference: only the highs remain
                  previous = n;
                  return (float) (bright * std::exp (-t / 0.018));
              });
}

// One held note: a sawtooth through a one-pole low-pass, with a sine for weight.
void addBassNote (juce::AudioBuffer<float>& out, double start, double seconds, double frequency)
{
    double phase = 0.0, lowPassed = 0.0;
    const double coefficient = 1.0 - std::exp (-twoPi * 380.0 / sampleRate);
    addVoice (out, start, seconds, 0.5f, 0.5f,
              [&] (double t)
              {
                  phase = std::fmod (phase + frequency / sampleRate, 1.0);
                  lowPassed += (2.0 * phase - 1.0 - lowPassed) * coefficient;
                  const double sub = std::sin (twoPi * frequency * t);
                  const double envelope = std::min (1.0, t / 0.005) * std::min (1.0, (seconds - t) / 0.02);
                  return (float) ((0.8 * lowPassed + 0.6 * sub) * envelope);
              });
}

void writeDrums (juce::AudioBuffer<float>& kick, juce::AudioBuffer<float>& drums)
{
    Noise noise;
    for (int beat = 0; beat < bars * 4; ++beat)
    {
        const double t = beat * beatSeconds;
        addKick (kick, t);
        if (beat % 4 == 2)
            addKick (kick, t + 0.75 * beatSeconds); // the push before beat four
        if (beat % 2 == 1)
            addSnare (drums, t, noise);
        addHat (drums, t, 0.22f, noise);
        addHat (drums, t + 0.5 * beatSeconds, 0.12f, noise);
    }
    for (int c = 0; c < 2; ++c)
        drums.addFrom (c, 0, kick, c, 0, totalSamples, 0.7f);
}

void writeBass (juce::AudioBuffer<float>& bass)
{
    const double notes[] = { 41.20, 41.20, 49.00, 55.00, 36.71, 36.71, 49.00, 46.25 }; // E1 E1 G1 A1 D1 D1 G1 F#1
    for (int half = 0; half < bars * 2; ++half)
        addBassNote (bass, half * 2 * beatSeconds, 2 * beatSeconds, notes[half]);
}

bool save (const juce::AudioBuffer<float>& audio, const juce::File& file)
{
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, 2, 24, {}, 0));
    if (writer == nullptr)
        return false;
    (void) stream.release(); // owned by the writer
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}
juce::File argumentFile (const char* path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// Sums stereo files of the demo's length, 3 dB down so that the sum does not clip.
int mix (const juce::File& output, const std::vector<juce::File>& inputs)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    juce::AudioBuffer<float> sum (2, totalSamples), part (2, totalSamples);
    sum.clear();
    for (const auto& input : inputs)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (input));
        if (reader == nullptr || ! reader->read (&part, 0, totalSamples, 0, true, true))
        {
            std::cerr << "corvane-demo-synth: cannot read " << input.getFullPathName() << "\n";
            return 1;
        }
        for (int c = 0; c < 2; ++c)
            sum.addFrom (c, 0, part, c, 0, totalSamples, 0.7f);
    }
    if (! save (sum, output))
    {
        std::cerr << "corvane-demo-synth: cannot write " << output.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc > 3 && juce::String (argv[1]) == "--mix")
    {
        std::vector<juce::File> inputs;
        for (int i = 3; i < argc; ++i)
            inputs.push_back (argumentFile (argv[i]));
        return mix (argumentFile (argv[2]), inputs);
    }
    const char* usage = "usage: corvane-demo-synth FOLDER\n       corvane-demo-synth --mix OUT.wav IN.wav...\n";
    if (argc == 2 && (juce::String (argv[1]) == "--help" || juce::String (argv[1]) == "-h"))
    {
        std::cout << usage;
        return 0;
    }
    // An option here is a mistake, never a folder to make.
    if (argc != 2 || juce::String (argv[1]).startsWith ("-"))
    {
        std::cerr << usage;
        return 2;
    }
    const auto folder = argumentFile (argv[1]);
    if (! folder.createDirectory())
    {
        std::cerr << "corvane-demo-synth: cannot create " << folder.getFullPathName() << "\n";
        return 2;
    }

    juce::AudioBuffer<float> kick (2, totalSamples), drums (2, totalSamples), bass (2, totalSamples);
    for (auto* buffer : { &kick, &drums, &bass })
        buffer->clear();
    writeDrums (kick, drums);
    writeBass (bass);
    // Peaks of -1, -3 and -6 dBFS, whatever the voices add up to.
    for (const auto& [buffer, peak] : { std::pair { &kick, 0.89f }, { &drums, 0.71f }, { &bass, 0.5f } })
        buffer->applyGain (peak / buffer->getMagnitude (0, totalSamples));

    for (const auto& [audio, name] :
         { std::pair { &drums, "drums.wav" }, { &kick, "kick.wav" }, { &bass, "bass.wav" } })
        if (! save (*audio, folder.getChildFile (name)))
        {
            std::cerr << "corvane-demo-synth: cannot write " << folder.getChildFile (name).getFullPathName() << "\n";
            return 1;
        }
    std::cout << "Wrote drums.wav, kick.wav and bass.wav into " << folder.getFullPathName() << "\n";
    return 0;
}
