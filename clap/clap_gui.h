#pragma once

#include <clap/clap.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace Quill
{
// The processor's editor embedded in a window of the host's. Its size in pixels is the
// editor's own times the GUI size (JUCE's global scale) and the host's scale; a GUI size
// chosen in the menu reaches the host as a resize request.
class ClapGui : private juce::Timer
{
public:
    ClapGui (juce::AudioProcessor& processor, const clap_host* host);
    ~ClapGui() override;

    bool create();
    void destroy();
    bool setScale (double scale);
    bool getSize (uint32_t* width, uint32_t* height) const;
    bool setParent (const clap_window* window);
    bool show();
    bool hide();

private:
    void timerCallback() override;
    juce::Point<int> pixelSize() const;

    juce::AudioProcessor& processor;
    const clap_host* const host;
    const clap_host_gui* hostGui = nullptr;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    double hostScale = 1.0;
    juce::Point<int> reportedSize;
};

// The platform's part (clap_gui_x11.cpp, clap_gui_win32.cpp): its window API, and the
// native handle of the host's window.
const char* clapWindowApi();
void* clapNativeParent (const clap_window& window);
} // namespace Quill
