#include "corvane_editor.h"
#include "corvane_processor.h"
#include "manual_location.h"
#include "pending_messages.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

// The settings menu as a user opens it: a right click on the panel, on the footer or on the
// settings button. A menu needs a display: these run under xvfb-run (ctest
// editor_menu_under_xvfb) and are skipped without one.

namespace
{
// A display, with an X error handler as every host installs one: JUCE leaves that to the
// application, and Xlib's default ends the process at the first harmless error (Xvfb has no
// window manager, so some of the atoms JUCE sets are missing).
bool haveDisplay()
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        return false;
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
    return true;
}

juce::MouseEvent rightClick (juce::Component& on, juce::Component& originator, juce::Point<int> at)
{
    const auto now = juce::Time::getCurrentTime();
    const auto position = at.toFloat();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &on,
             &originator,
             now,
             position,
             now,
             1,
             false };
}

// Whether a menu was open; closes it.
bool menuWasOpen()
{
    const bool open = juce::PopupMenu::dismissAllActiveMenus();
    dispatchPendingMessages();
    return open;
}
} // namespace

TEST (EditorMenu, RightClicksOpenIt)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";
    Quill::CorvaneProcessor processor;
    Quill::CorvaneEditor editor (processor);
    editor.addToDesktop (0);
    editor.setVisible (true);
    ASSERT_FALSE (menuWasOpen());

    // The panel picture passes its clicks on to the editor, which listens to it.
    const auto onPanel = rightClick (editor, editor.background, { 600, 20 });
    editor.mouseDown (onPanel);
    editor.mouseUp (onPanel);
    EXPECT_TRUE (menuWasOpen()) << "panel";

    const juce::Point<int> footer { 400, editor.getHeight() - 10 };
    ASSERT_EQ (editor.getComponentAt (footer), &editor);
    const auto onFooter = rightClick (editor, editor, footer);
    editor.mouseDown (onFooter);
    editor.mouseUp (onFooter);
    EXPECT_TRUE (menuWasOpen()) << "footer";

    juce::Component& settings = editor.settingsButton;
    const auto onSettings = rightClick (settings, settings, settings.getLocalBounds().getCentre());
    settings.mouseDown (onSettings);
    settings.mouseUp (onSettings);
    EXPECT_TRUE (menuWasOpen()) << "settings button";
}

// The menu's answer arrives after the editor is gone: it must find nothing to act on.
TEST (EditorMenu, ClosingTheEditorWithItsMenuOpen)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";
    Quill::CorvaneProcessor processor;
    {
        Quill::CorvaneEditor editor (processor);
        editor.addToDesktop (0);
        editor.setVisible (true);
        editor.menu.show();
    }
    EXPECT_TRUE (menuWasOpen());
}

// On the 1600 x 900 virtual screen the editor, 1280 pixels wide at M, is 1920 at XL.
TEST (EditorMenu, OffersOnlyTheSizesThatFit)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";
    Quill::CorvaneProcessor processor;
    Quill::CorvaneEditor editor (processor);
    editor.addToDesktop (0);
    editor.setVisible (true);
    juce::StringArray offered;
    const auto menu = editor.menu.build();
    for (juce::PopupMenu::MenuItemIterator i (menu, true); i.next();)
        if (i.getItem().itemID >= Quill::Menu::uiSizeXS && i.getItem().itemID <= Quill::Menu::uiSizeXXL
            && i.getItem().isEnabled)
            offered.add (i.getItem().text);
    EXPECT_EQ (offered, juce::StringArray ({ "XS (80%)", "S (90%)", "M (100%)", "L (110%)" }));
}

// With nothing on the system to open it, "Open Manual..." shows where the manual is, in a
// field the user can copy from.
TEST (EditorMenu, AManualNothingOpensIsShownToCopy)
{
    if (! haveDisplay())
        GTEST_SKIP() << "no display";
    const auto bin = juce::File::createTempFile ("corvane-no-opener");
    bin.createDirectory();
    const juce::String savedPath = getenv ("PATH");
    setenv ("PATH", bin.getFullPathName().toRawUTF8(), 1); // no xdg-open, no browser
    Quill::CorvaneProcessor processor;
    {
        Quill::CorvaneEditor editor (processor);
        editor.addToDesktop (0);
        editor.setVisible (true);
        editor.menu.handleChoice (Quill::Menu::openManual);

        juce::AlertWindow* box = nullptr;
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;
        while (box == nullptr && juce::Time::getMillisecondCounter() < deadline)
        {
            dispatchPendingMessages();
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents() && box == nullptr; ++i)
                box = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i));
            juce::Thread::sleep (2);
        }
        ASSERT_NE (box, nullptr) << "no message";
        auto* field = box->getTextEditor ("address");
        ASSERT_NE (field, nullptr);
        const auto installed =
            Quill::ManualLocation::firstExisting (Quill::ManualLocation::localCandidates ("Corvane"));
        EXPECT_EQ (field->getText(),
                   installed != juce::File() ? installed.getFullPathName()
                                             : Quill::ManualLocation::webAddress ("Corvane").toString (false));
        EXPECT_TRUE (field->isReadOnly());
        box->exitModalState (0);
        dispatchPendingMessages();
    }
    setenv ("PATH", savedPath.toRawUTF8(), 1);
    bin.deleteRecursively();
}
