#include "command_line.h"
#include "render_command.h"
#include "stop_signals.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
std::atomic<bool> stopRequested { false };

// Lets the render loop stop between blocks and remove its temporary files.
extern "C" void requestStop (int)
{
    stopRequested.store (true);
}
} // namespace

int main (int argc, char* argv[])
{
    // The processor's parameter state starts timers, and the plot's fonts need JUCE's
    // GUI support; neither opens a window.
    juce::ScopedJuceInitialiser_GUI juceSupport;
    Quill::Render::stopOnSignals (requestStop);

    return Quill::Render::runCommandLine (Quill::Render::startCommandLine (argc, argv), std::cout, std::cerr,
                                          stopRequested);
}
