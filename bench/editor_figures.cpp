// Prints what opening the compressor's editor costs: the first editor in a process
// (every filmstrip decoded), later editors (pictures shared through the image cache),
// a second instance's editor, the memory each adds, and the processor time an open,
// idle editor takes per second of wall time. Run under a display for the idle figure
// (tools/editor-figures.sh uses a virtual one).

#include "juce_compat.h"
#include "corvane_processor.h"
#include "x_error_handler.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace
{
double residentMegabytes()
{
    long pages = 0, resident = 0;
    if (auto* f = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (f);
    }
    return (double) resident * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
}

double processorSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
        + ((double) usage.ru_utime.tv_usec + (double) usage.ru_stime.tv_usec) * 1e-6;
}

// Milliseconds to create an editor (and draw it once, as a host's first paint would).
double openMilliseconds (juce::AudioProcessor& processor, std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    editor.reset (processor.createEditor());
    editor->createComponentSnapshot (editor->getLocalBounds());
    return juce::Time::getMillisecondCounterHiRes() - start;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

// JUCE's own blocking wait for the next message or window event, the loop of a
// standalone application. runDispatchLoop() cannot be run again once stopped, and
// runDispatchLoopUntil() polls every millisecond, which would be measured as the editor's.
} // namespace
namespace
{
void runMessageLoop (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        Quill::compat::dispatchNextSystemMessage (false);
}

// Share of one core that a window on screen takes while nothing happens (an editor's
// meter timer still ticking), measured over a few seconds after its first paint.
double idleCoreShare (juce::Component& window, int seconds)
{
    window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    window.setVisible (true);
    runMessageLoop (1000);
    const auto cpuStart = processorSeconds();
    const auto wallStart = juce::Time::getMillisecondCounterHiRes();
    runMessageLoop (seconds * 1000);
    const double wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) * 1e-3;
    window.removeFromDesktop();
    return (processorSeconds() - cpuStart) / wall;
}

// The baseline: an empty JUCE window of the editor's size, which costs what JUCE's own
// display refresh costs on this display.
double emptyWindowIdleShare (juce::Rectangle<int> size, int seconds)
{
    juce::Component empty;
    empty.setOpaque (true);
    empty.setBounds (size);
    return idleCoreShare (empty, seconds);
}
} // namespace

int main()
{
    ignoreXErrors();
    juce::ScopedJuceInitialiser_GUI juce;
    Quill::CorvaneProcessor first, second;
    first.prepareToPlay (48000.0, 512);
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    const double before = residentMegabytes();
    const double firstOpen = openMilliseconds (first, editor);
    const double afterFirst = residentMegabytes();
    editor.reset();

    std::vector<double> reopen;
    for (int i = 0; i < 15; ++i)
    {
        reopen.push_back (openMilliseconds (first, editor));
        editor.reset();
    }
    const double beforeAgain = residentMegabytes();
    openMilliseconds (first, editor);
    const double reopenMemory = residentMegabytes() - beforeAgain;

    std::unique_ptr<juce::AudioProcessorEditor> secondEditor;
    const double secondOpen = openMilliseconds (second, secondEditor);
    const double secondMemory = residentMegabytes() - beforeAgain - reopenMemory;
    secondEditor.reset();

    std::printf ("first editor in the process: %.1f ms, +%.1f MB\n", firstOpen, afterFirst - before);
    std::printf ("editor opened again:         %.1f ms median of %zu, +%.1f MB\n", median (reopen), reopen.size(),
                 reopenMemory);
    std::printf ("second instance's editor:    %.1f ms, +%.1f MB\n", secondOpen, secondMemory);

    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        std::printf ("idle editor: no display, not measured\n");
    else
    {
        const double baseline = emptyWindowIdleShare (editor->getBounds(), 5);
        const double idle = idleCoreShare (*editor, 5);
        std::printf ("idle editor on screen:       %.2f %% of a core (empty JUCE window of its size: %.2f %%)\n",
                     100.0 * idle, 100.0 * baseline);
        // JUCE repaints its windows at the display's refresh rate, or at 100 Hz when the
        // display reports none (a virtual display does not).
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        const double hz = display != nullptr ? display->verticalFrequencyHz.value_or (0.0) : 0.0;
        std::printf ("display refresh rate:        %s\n",
                     hz > 0.0 ? (juce::String (hz, 1) + " Hz").toRawUTF8() : "not reported");
    }
    return 0;
}
