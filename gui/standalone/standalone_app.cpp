/*
 * Runs the plug-in as a desktop program. juce_CreateApplication hands JUCE an App, whose
 * initialise either prints a text and quits or opens a Window. The App owns the settings store and
 * the Window works on it through a plain pointer, so the store has to outlive the window. A
 * request to quit saves the plug-in's state, closes open modal components and then ends the
 * program, after which shutdown destroys the window and writes the settings.
 */
#include "window_on_screen.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

// JUCE's window header names its types as from inside its namespace.
using namespace juce;
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <iostream>

// The standalone application: JUCE's own window around the plug-in, with a usage text
// for --help and a window that stays on the screen when the GUI size grows it.
namespace Quill
{
namespace
{
    juce::String usage (const juce::String& name)
    {
        const auto command = name.toLowerCase();
        return "Usage: " + command + " [--help | --version]\n\n" + name
            + " as an application of its own: it plays the computer's audio input through the\n"
              "plug-in to the audio output. \"Options...\" in its title bar chooses the audio\n"
              "system (ALSA or JACK) and devices, and unmutes the input, which is muted at\n"
              "first to avoid a feedback loop through speakers and microphone.\n\n"
              "  --help     print this text and exit\n"
              "  --version  print the version and exit\n";
    }

    class Window : public juce::StandaloneFilterWindow
    {
    public:
        using StandaloneFilterWindow::StandaloneFilterWindow;

        void resized() override
        {
            StandaloneFilterWindow::resized();
            // Off the desktop, the bounds are not screen coordinates and comparing them with a
            // display would mean nothing.
            if (! isOnDesktop())
                return;
            // JUCE grows the window to the right and down from where it stands.
            if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getBounds()))
            {
                // userArea leaves out task bars and the like. With an area 1920 wide starting at
                // 0, a window 1000 wide at x = 1200 moves to x = 920.
                const auto kept = WindowOnScreen::keptInside (getBounds(), display->userArea);
                // Only the position changes here, so JUCE does not call resized again from inside
                // itself.
                if (kept != getBounds())
                    setTopLeftPosition (kept.getPosition());
            }
        }
    };

    class App : public juce::JUCEApplication
    {
    public:
        // The storage parameters have to be in place before initialise asks for the user settings,
        // because the settings file is located from them.
        App()
        {
            juce::PropertiesFile::Options options;
            options.applicationName = getApplicationName();
            options.filenameSuffix = ".settings";
            options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
            options.folderName = "~/.config";
#endif
            properties.setStorageParameters (options);
        }

        const juce::String getApplicationName() override
        {
            return juce::CharPointer_UTF8 (JucePlugin_Name);
        }
        const juce::String getApplicationVersion() override
        {
            return JucePlugin_VersionString;
        }
        // Each start runs on its own. With false, JUCE would pass a second start's command line to
        // the running instance, and --help would print nothing in the new terminal.
        bool moreThanOneInstanceAllowed() override
        {
            return true;
        }
        void anotherInstanceStarted (const juce::String&) override {}

        void initialise (const juce::String&) override
        {
            // The text options are handled before the window exists, so they open no audio device.
            // --help wins when both are given.
            const auto arguments = getCommandLineParameterArray();
            if (arguments.contains ("--help") || arguments.contains ("-h"))
                return finish (usage (getApplicationName()));
            if (arguments.contains ("--version"))
                return finish (getApplicationName() + " " + getApplicationVersion() + "\n");

            // The final false leaves the settings owned by properties; with true the window would
            // delete them as well.
            window = std::make_unique<Window> (
                getApplicationName(),
                juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                properties.getUserSettings(), false);
            window->setVisible (true);
        }

        void shutdown() override
        {
            // The window goes first because JUCE's window and plug-in holder still store values in
            // the settings while they are destroyed; saving earlier would miss those. After a text
            // option the window is already null.
            window = nullptr;
            properties.saveIfNeeded();
        }

        void systemRequestedQuit() override
        {
            if (window != nullptr)
                window->pluginHolder->savePluginState();
            // Cancelled modal components finish on later messages, so the request is repeated
            // after 100 ms until none was open. The callback captures nothing and looks the
            // application up again, as it may be gone by then.
            if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
                juce::Timer::callAfterDelay (100,
                                             []
                                             {
                                                 if (auto* app = JUCEApplicationBase::getInstance())
                                                     app->systemRequestedQuit();
                                             });
            else
                quit();
        }

    private:
        // quit only asks the message loop to stop, so initialise still returns normally and
        // shutdown still runs.
        void finish (const juce::String& text)
        {
            std::cout << text << std::flush;
            setApplicationReturnValue (0);
            quit();
        }

        // Declared before the window, so it is destroyed after it.
        juce::ApplicationProperties properties;
        std::unique_ptr<Window> window;
    };
} // namespace
} // namespace Quill

// JUCE's start-up code calls this function by name at global scope, so it must stay outside the
// namespace. The caller takes ownership of the App.
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new Quill::App();
}
