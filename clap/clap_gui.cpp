/*
 * Embeds the processor's editor in a window of the host's through CLAP's GUI extension. The host
 * calls the entries of guiExtension, which look up the instance's ClapGui through ClapPlugin and
 * forward to it; the object is missing until createGui has run, so the forwarding entries test for
 * null. The pixel size is worked out from the editor whenever it is needed, while reportedSize
 * remembers the last one seen, so that a timer can turn a change into a resize request. The editor
 * must exist before a size, a parent or visibility can be handled.
 */
#include "clap_gui.h"

#include "clap_extensions.h"
#include "clap_plugin.h"

#include <cstring>

namespace Quill
{
ClapGui::ClapGui (juce::AudioProcessor& processorIn, const clap_host* hostIn)
    : processor (processorIn)
    , host (hostIn)
{
    hostGui = static_cast<const clap_host_gui*> (host->get_extension (host, CLAP_EXT_GUI));
}

ClapGui::~ClapGui()
{
    destroy();
}

bool ClapGui::create()
{
    if (editor != nullptr)
        return true;
    editor.reset (processor.createEditorIfNeeded());
    if (editor == nullptr)
        return false;
    // setScale only stores the scale while there is no editor, so it is applied here.
    editor->setScaleFactor ((float) hostScale);
    // Starting from the present size keeps the first tick from asking for a resize when nothing
    // has changed.
    reportedSize = pixelSize();
    // The GUI size changes JUCE's global scale, of which no listener hears: the size is
    // compared on the message thread instead.
    startTimer (100);
    return true;
}

void ClapGui::destroy()
{
    stopTimer();
    if (editor == nullptr)
        return;
    editor.reset();
}

juce::Point<int> ClapGui::pixelSize() const
{
    // An editor 800 wide at a global scale of 1.5 and a host scale of 2.0 gives 800 * 3.0 = 2400
    // pixels.
    const double scale = (double) juce::Desktop::getInstance().getGlobalScaleFactor() * hostScale;
    return { juce::roundToInt (editor->getWidth() * scale), juce::roundToInt (editor->getHeight() * scale) };
}

bool ClapGui::setScale (double scale)
{
    if (scale <= 0.0)
        return false;
    // Kept even without an editor, for create to apply later.
    hostScale = scale;
    if (editor != nullptr)
    {
        editor->setScaleFactor ((float) scale);
        // The host set this scale itself, so the new size counts as reported and the timer sends
        // no request for it.
        reportedSize = pixelSize();
    }
    return true;
}

bool ClapGui::getSize (uint32_t* width, uint32_t* height) const
{
    if (editor == nullptr || width == nullptr || height == nullptr)
        return false;
    const auto size = pixelSize();
    *width = (uint32_t) size.x;
    *height = (uint32_t) size.y;
    return true;
}

bool ClapGui::setParent (const clap_window* window)
{
    // clapNativeParent reads the handle of one window API only, so a window of another API has to
    // be refused first.
    if (editor == nullptr || window == nullptr || std::strcmp (window->api, clapWindowApi()) != 0)
        return false;
    // The editor stays hidden inside the host's window until show is called.
    editor->setVisible (false);
    editor->addToDesktop (0, clapNativeParent (*window));
    return editor->getPeer() != nullptr;
}

bool ClapGui::show()
{
    if (editor == nullptr)
        return false;
    editor->setVisible (true);
    return true;
}

bool ClapGui::hide()
{
    if (editor == nullptr)
        return false;
    editor->setVisible (false);
    return true;
}

void ClapGui::timerCallback()
{
    if (editor == nullptr)
        return;
    const auto size = pixelSize();
    if (size == reportedSize)
        return;
    // Recorded before the request and whatever its outcome, so the same size is not asked for
    // again at each tick.
    reportedSize = size;
    if (hostGui != nullptr)
        hostGui->request_resize (host, (uint32_t) size.x, (uint32_t) size.y);
}

namespace
{
    ClapGui* gui (const clap_plugin* plugin)
    {
        return ClapPlugin::from (plugin).gui();
    }

    bool isSupported (const char* api, bool isFloating)
    {
        return api != nullptr && std::strcmp (api, clapWindowApi()) == 0 && ! isFloating;
    }

    const clap_plugin_gui guiExtension {
        [] (const clap_plugin*, const char* api, bool isFloating) { return isSupported (api, isFloating); },
        [] (const clap_plugin*, const char** api, bool* isFloating)
        {
            *api = clapWindowApi();
            *isFloating = false;
            return true;
        },
        [] (const clap_plugin* p, const char* api, bool isFloating)
        { return isSupported (api, isFloating) && ClapPlugin::from (p).createGui(); },
        [] (const clap_plugin* p) { ClapPlugin::from (p).destroyGui(); },
        [] (const clap_plugin* p, double scale) { return gui (p) != nullptr && gui (p)->setScale (scale); },
        [] (const clap_plugin* p, uint32_t* width, uint32_t* height)
        { return gui (p) != nullptr && gui (p)->getSize (width, height); },
        // Fixed sizes: the menu chooses among them.
        [] (const clap_plugin*) { return false; },
        [] (const clap_plugin*, clap_gui_resize_hints*) { return false; },
        [] (const clap_plugin* p, uint32_t* width, uint32_t* height)
        {
            uint32_t w = 0, h = 0;
            // Whatever size the host proposes is replaced by the current one; its values are left
            // untouched on failure.
            if (gui (p) == nullptr || ! gui (p)->getSize (&w, &h))
                return false;
            *width = w;
            *height = h;
            return true;
        },
        [] (const clap_plugin* p, uint32_t width, uint32_t height)
        {
            uint32_t w = 0, h = 0;
            // Only the current size is accepted: with the editor at 800 x 600, a call with 900 x
            // 600 returns false.
            return gui (p) != nullptr && gui (p)->getSize (&w, &h) && w == width && h == height;
        },
        [] (const clap_plugin* p, const clap_window* window)
        { return gui (p) != nullptr && gui (p)->setParent (window); },
        [] (const clap_plugin*, const clap_window*) { return false; },
        [] (const clap_plugin*, const char*) {},
        [] (const clap_plugin* p) { return gui (p) != nullptr && gui (p)->show(); },
        [] (const clap_plugin* p) { return gui (p) != nullptr && gui (p)->hide(); },
    };
} // namespace

const void* clapGuiExtension (const char* id)
{
    return std::strcmp (id, CLAP_EXT_GUI) == 0 ? &guiExtension : nullptr;
}
} // namespace Quill
