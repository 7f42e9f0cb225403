#pragma once

#include <juce_core/juce_core.h>

namespace Quill::Render
{
// Told after every block how far a render has come.
class Progress
{
public:
    virtual ~Progress() = default;
    virtual void update (juce::int64 doneSamples) = 0;
};

// A one-line progress bar on standard error, redrawn in place. It shows only when
// standard error is a terminal and the file is long enough to be worth waiting for.
class ProgressBar : public Progress
{
public:
    static constexpr double minimumSeconds = 5.0;

    ProgressBar (juce::int64 totalSamples, double sampleRate);
    ~ProgressBar() override;

    void update (juce::int64 doneSamples) override;
    void finish(); // erases the bar

    // The bar's text, e.g. "[#####...............]  25%  0:15 / 1:00".
    static juce::String barText (juce::int64 done, juce::int64 total, double sampleRate);

private:
    juce::int64 total;
    double rate;
    bool visible;
    int lastPercent = -1;
};

// Whether standard error is a terminal, where progress is shown.
bool standardErrorIsTerminal();

// Minutes and seconds ("1:05"), or hours too ("1:02:05").
juce::String clockText (double seconds);

// The same with tenths of a second: "0:00.5", "3:45:00.0".
juce::String durationText (double seconds);
} // namespace Quill::Render
