/*
 * Checks how the settings menu loads, applies and stores its choices, and what the preset listing
 * and the information text say. The tests call handleChoice, loadSettings and build directly, so
 * no menu is ever shown. The fixture points the menu at a settings file inside a fresh temporary
 * folder before a test starts. The desktop's scale factor is shared by the whole process, so the
 * fixture puts it back to 1 after each test.
 */
#include "base_editor.h"
#include "corvane_editor.h"
#include "corvane_processor.h"
#include "editor_texts.h"

#include <gtest/gtest.h>

namespace
{
class MenuSettings : public testing::Test
{
protected:
    // The editor member is already built when this body runs, so the new path governs only what
    // the tests load and store, not what the editor did while it was constructed.
    MenuSettings()
    {
        // createTempFile only picks an unused name; the folder itself has to be made. The
        // QuillfenAudio folder inside it is left out, so storing a setting has to create it.
        folder = juce::File::createTempFile ("corvane-settings");
        folder.createDirectory();
        menu().settingsPath = settingsFile().getFullPathName();
    }

    ~MenuSettings() override
    {
        // Without this, a test that picked XL would leave 1.5 behind for the next one, whose
        // defaults would then fail.
        juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
        folder.deleteRecursively();
    }

    Quill::Menu& menu() { return editor.menu; }
    juce::File settingsFile() const { return folder.getChildFile ("QuillfenAudio/settings.json"); }

    void writeSettings (const juce::String& text)
    {
        // The write needs its folder to exist, and the fixture makes only the outer one.
        settingsFile().getParentDirectory().createDirectory();
        settingsFile().replaceWithText (text);
    }

    // Looks at the menu's fields and at what they act on, the knobs and the desktop scale, so a
    // value that was loaded but not applied is caught too.
    void expectDefaults()
    {
        EXPECT_EQ (menu().knobMode, Quill::Menu::knobModeLinear);
        EXPECT_EQ (menu().knobSensitivity, Quill::Menu::sensitivityNormal);
        EXPECT_EQ (menu().uiSize, Quill::Menu::uiSizeM);
        EXPECT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.0f);
        for (auto* knob : editor.knobs)
        {
            EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
            // The drag distance in pixels for the knob's full range; the low setting needs 370, so
            // a higher number means a slower knob.
            EXPECT_EQ (knob->getMouseDragSensitivity(), 215);
        }
    }

    static juce::StringArray itemsOf (const juce::PopupMenu& menu, bool tickedOnly)
    {
        juce::StringArray items;
        // The true makes the iterator enter submenus, so a heading such as "GUI Size" is followed
        // by its own entries in one flat list. Items without text, such as separators, are
        // dropped; disabled ones are kept.
        for (juce::PopupMenu::MenuItemIterator i (menu, true); i.next();)
            if (! i.getItem().text.isEmpty() && (! tickedOnly || i.getItem().isTicked))
                items.add (i.getItem().text);
        return items;
    }

    juce::File folder;
    Quill::CorvaneProcessor processor;
    // Must stay after the processor: members are destroyed in reverse order, and the editor refers
    // to the processor.
    Quill::CorvaneEditor editor { processor };
};
} // namespace

TEST_F (MenuSettings, NoFileGivesDefaultsAndWritesNothing)
{
    // Neither the file nor its folder exists at this point.
    menu().loadSettings();
    expectDefaults();
    EXPECT_FALSE (settingsFile().exists());
    EXPECT_EQ (menu().settingsPath, settingsFile().getFullPathName());
    EXPECT_TRUE (Quill::Menu::defaultSettingsPath().endsWith ("/QuillfenAudio/settings.json"));
}

TEST_F (MenuSettings, PickingASettingAppliesTicksAndStoresIt)
{
    menu().handleChoice (Quill::Menu::uiSizeXL);
    EXPECT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.5f);
    // Every build() makes a new menu, so the tick shows the current setting and not the state of
    // an earlier menu.
    EXPECT_TRUE (itemsOf (menu().build(), true).contains ("XL (150%)"));

    // The choices add up: the file compared below holds all three keys, so storing one setting
    // must keep the others, here the XL picked first.
    menu().handleChoice (Quill::Menu::knobModeCircular);
    for (auto* knob : editor.knobs)
        EXPECT_EQ (knob->getSliderStyle(), juce::Slider::Rotary);
    menu().handleChoice (Quill::Menu::sensitivityLow);
    for (auto* knob : editor.knobs)
        EXPECT_EQ (knob->getMouseDragSensitivity(), 370);

    // JUCE streams write CR LF line breaks by default.
    EXPECT_EQ (
        settingsFile().loadFileAsString(),
        "{\r\n  \"knob_mode\": \"circular\",\r\n  \"knob_sensitivity\": \"low\",\r\n  \"gui_size\": \"xl\"\r\n}");
    EXPECT_FALSE (folder.getChildFile ("QuillfenAudio").findChildFiles (juce::File::findFiles, false).size() > 1)
        << "no temporary file left beside it";
}

TEST_F (MenuSettings, ASettingReachesEveryOpenWindow)
{
    Quill::CorvaneProcessor otherProcessor;
    // Open before the choices are made, so it can't have picked them up from the file while being
    // built.
    Quill::CorvaneEditor other { otherProcessor };
    menu().handleChoice (Quill::Menu::knobModeCircular);
    menu().handleChoice (Quill::Menu::sensitivityLow);
    for (auto* knob : other.knobs)
    {
        EXPECT_EQ (knob->getSliderStyle(), juce::Slider::Rotary);
        EXPECT_EQ (knob->getMouseDragSensitivity(), 370);
    }
    // The size was never picked, so it keeps its default tick beside the two changed ones.
    EXPECT_EQ (itemsOf (other.menu.build(), true), juce::StringArray ({ "Circular", "Low", "M (100%)" }));
}

TEST_F (MenuSettings, MenuLayout)
{
    menu().loadSettings();
    // The sizes are all listed here whether or not they fit the screen, since itemsOf ignores the
    // enabled state.
    EXPECT_EQ (itemsOf (menu().build(), false),
               juce::StringArray (
                   { "Knob Mode",      "Linear",   "Circular",           "Knob Sensitivity", "Normal",
                     "Medium",         "Low",      "GUI Size",           "XS (80%)",         "S (90%)",
                     "M (100%)",       "L (110%)", "XL (150%)",          "XXL (200%)",       "Check for Updates...",
                     "Open Manual...", "About...", "Plugin/DAW Info...", "Save Preset...",   "Load Preset...",
                     "Undo",           "Redo",     "Copy A to B",        "Copy B to A" }));
    EXPECT_EQ (itemsOf (menu().build(), true), juce::StringArray ({ "Linear", "Normal", "M (100%)" }));
}

TEST_F (MenuSettings, FilesOfEveryShapeLoad)
{
    // Each row pairs a file's text with the three settings expected from it. A missing key, a
    // wrong type or an unknown word gives that setting its default, and words are case-sensitive:
    // "XL" gives M. Text that can't be parsed gives all three defaults.
    const struct
    {
        const char* text;
        Quill::Menu::MenuChoice mode, sensitivity, size;
    } cases[] = {
        { "", Quill::Menu::knobModeLinear, Quill::Menu::sensitivityNormal, Quill::Menu::uiSizeM },
        { "[]", Quill::Menu::knobModeLinear, Quill::Menu::sensitivityNormal, Quill::Menu::uiSizeM },
        { "3", Quill::Menu::knobModeLinear, Quill::Menu::sensitivityNormal, Quill::Menu::uiSizeM },
        { "{", Quill::Menu::knobModeLinear, Quill::Menu::sensitivityNormal, Quill::Menu::uiSizeM },
        { "not json at all", Quill::Menu::knobModeLinear, Quill::Menu::sensitivityNormal, Quill::Menu::uiSizeM },
        { "{\"gui_size\": \"XL\"}", Quill::Menu::knobModeLinear, Quill::Menu::sensitivityNormal, Quill::Menu::uiSizeM },
        { "{\"knob_mode\": \"Circular\"}", Quill::Menu::knobModeLinear, Quill::Menu::sensitivityNormal,
          Quill::Menu::uiSizeM },
        { "{\"knob_sensitivity\": \"low\"}", Quill::Menu::knobModeLinear, Quill::Menu::sensitivityLow,
          Quill::Menu::uiSizeM },
        { "{\"knob_mode\": 2, \"knob_sensitivity\": true, \"gui_size\": [\"xl\"]}", Quill::Menu::knobModeLinear,
          Quill::Menu::sensitivityNormal, Quill::Menu::uiSizeM },
        { "{\"knob_mode\": \"circular\", \"knob_sensitivity\": \"medium\", \"gui_size\": \"xxl\"}",
          Quill::Menu::knobModeCircular, Quill::Menu::sensitivityMedium, Quill::Menu::uiSizeXXL },
        { "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[", Quill::Menu::knobModeLinear,
          Quill::Menu::sensitivityNormal, Quill::Menu::uiSizeM },
        // A number too long for the parser's integer makes the file not ours; digits in a string do not.
        { "{\"knob_mode\": 33333333333333333333333, \"gui_size\": \"xxl\"}", Quill::Menu::knobModeLinear,
          Quill::Menu::sensitivityNormal, Quill::Menu::uiSizeM },
        { "{\"note\": \"33333333333333333333333\", \"gui_size\": \"xxl\"}", Quill::Menu::knobModeLinear,
          Quill::Menu::sensitivityNormal, Quill::Menu::uiSizeXXL },
    };
    for (const auto& c : cases)
    {
        writeSettings (c.text);
        // The same menu loads every row, so a load must also clear what the last one set: after
        // the row with circular, medium and xxl, the row of brackets expects linear, normal and M
        // again.
        menu().loadSettings();
        EXPECT_EQ (menu().knobMode, c.mode) << c.text;
        EXPECT_EQ (menu().knobSensitivity, c.sensitivity) << c.text;
        EXPECT_EQ (menu().uiSize, c.size) << c.text;
        // The rows hold no line breaks, so writing them as text changes nothing and the comparison
        // can be exact.
        EXPECT_EQ (settingsFile().loadFileAsString(), c.text) << "loading never writes";
    }

    // 1 << 20 is 1,048,576 opening brackets. A parser that recursed once for each would overflow
    // the stack and end the process, so the load has to refuse the text before that. The last row
    // left XXL set, so the defaults have to be applied anew.
    writeSettings (juce::String::repeatedString ("[", 1 << 20)); // far deeper than any parser's stack
    menu().loadSettings();
    expectDefaults();

    // A NUL before a number's digits: the parser would read the digits on past it.
    const char nul[] = "{\"gui_size\": \"xxl\", \"k\": -\0"
                       "99999999999999999999999999}";
    // Written as raw data because a text write would stop at the embedded NUL. sizeof counts past
    // that NUL, and the minus one drops the literal's own terminator. The file names xxl, so
    // getting M back shows that it was refused as a whole.
    ASSERT_TRUE (settingsFile().replaceWithData (nul, sizeof nul - 1));
    menu().loadSettings();
    expectDefaults();
}

TEST_F (MenuSettings, FoldersAndFilesInTheWay)
{
    // A folder where the file belongs: loading gives the defaults.
    settingsFile().createDirectory();
    menu().loadSettings();
    expectDefaults();
    settingsFile().deleteRecursively();

    // What stands at the settings paths is the user's: only a regular file of ours is
    // replaced, a link is written through, and anything else is left as it was, while
    // the setting still applies.
    const auto settingsFolder = settingsFile().getParentDirectory();
    const auto dotfile = folder.getChildFile ("dotfiles/settings.json");
    // Each case sets the scene in arrange and looks at the result in check, with the same two
    // choices made in between. The lambdas capture by reference and run only within this test.
    const struct
    {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> check;
    } cases[] = {
        { "a file where the folder belongs", [&] { settingsFolder.replaceWithText ("in the way"); },
          [&] { EXPECT_EQ (settingsFolder.loadFileAsString(), "in the way"); } },
        { "a link to the file elsewhere",
          [&]
          {
              settingsFolder.createDirectory();
              // Also creates the dotfiles folder, which lies outside the settings folder, so the
              // link leads to another directory.
              dotfile.create();
              ASSERT_TRUE (dotfile.createSymbolicLink (settingsFile(), true));
          },
          [&]
          {
              // Replacing the file by a rename would leave a plain file here and the target empty,
              // so the link and the target's content are both checked.
              EXPECT_TRUE (settingsFile().isSymbolicLink());
              EXPECT_TRUE (dotfile.loadFileAsString().contains ("\"gui_size\": \"s\""));
          } },
        { "a folder where the file belongs", [&] { settingsFile().createDirectory(); },
          [&]
          {
              EXPECT_TRUE (settingsFile().isDirectory());
              // A temporary file moved onto the folder could end up inside it, so the folder must
              // still be empty.
              EXPECT_EQ (settingsFile().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
          } },
        { "a read-only file",
          [&]
          {
              // The stored size differs from both sizes picked later, so any write would show.
              writeSettings ("{\"gui_size\": \"xl\"}");
              settingsFile().setReadOnly (true);
          },
          [&] { EXPECT_EQ (settingsFile().loadFileAsString(), "{\"gui_size\": \"xl\"}"); } },
        { "nothing there yet", [] {},
          [&] { EXPECT_TRUE (settingsFile().loadFileAsString().contains ("\"gui_size\": \"s\"")); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Starts each case from an empty folder, so nothing from the case before can stand in the
        // way.
        folder.deleteRecursively();
        folder.createDirectory();
        c.arrange();
        menu().handleChoice (Quill::Menu::uiSizeXS);
        // The second choice has to replace what the first one stored. The checks look for "s" with
        // its quotes, which "xs" doesn't match, so a file left over from the first choice fails.
        menu().handleChoice (Quill::Menu::uiSizeS);
        EXPECT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 0.9f);
        c.check();
        // The two counts differ only by hidden files, so equal counts mean that none was left
        // behind.
        EXPECT_EQ (folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, true).size(),
                   folder.findChildFiles (juce::File::findFiles, true).size())
            << "no temporary file left";
        // Gives back the write permission the read-only case took away, before the folder is
        // cleared again.
        settingsFile().setReadOnly (false);
    }

    // An unwritable folder: nothing written, nothing reported, the setting still applies.
    menu().settingsPath = "/proc/corvane-cannot-write-here/settings.json";
    menu().handleChoice (Quill::Menu::uiSizeL);
    EXPECT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.1f);
}

TEST_F (MenuSettings, DismissingChangesNothing)
{
    // Zero is the result a JUCE popup menu gives when it is closed without a choice.
    menu().handleChoice (0);
    EXPECT_FALSE (settingsFile().exists());
}

TEST_F (MenuSettings, PresetListingLines)
{
    processor.clearProgramGuards();
    processor.setParameterValue (6, 1.0f); // Detector: RMS
    processor.setParameterValue (10, 0.123456789f);

    const auto listing = Quill::EditorTexts::presetListing (editor);
    const auto lines = juce::StringArray::fromLines (listing);
    // Two heading lines, 13 controls, 4 switches and the empty string after the final line break
    // make 20.
    ASSERT_EQ (lines.size(), 2 + 13 + 4 + 1);
    EXPECT_EQ (lines[0], "Preset for Corvane");
    EXPECT_EQ (lines[1], "");
    EXPECT_EQ (lines[2], "SC Link: 1");
    EXPECT_EQ (lines[7], "Attack: 0.123457") << "six significant digits";
    EXPECT_EQ (lines[10], "Detector: 3");
    // Switches carry a word after the number; the controls above show the number alone.
    EXPECT_EQ (lines[15], "Power: 1 On");
    EXPECT_EQ (lines[16], "SC Filter invert: 0 Off");
    EXPECT_EQ (lines[18], "Ext SC: 0 Off");
    EXPECT_TRUE (listing.endsWith ("\n"));

    const auto file = folder.getChildFile ("listing.h");
    file.replaceWithText ("an older, much longer listing that must disappear entirely\n");
    ASSERT_TRUE (Quill::EditorTexts::writePresetListing (file, listing));
    juce::MemoryBlock bytes;
    // Read as raw bytes because loading as a string would strip a byte-order mark and so hide it.
    file.loadFileAsData (bytes);
    const auto written = bytes.toString();
    // The listing in memory uses plain line feeds; the carriage returns are added while writing.
    EXPECT_TRUE (written.startsWith ("Preset for Corvane\r\n\r\nSC Link: 1\r\n")) << "no byte-order mark, CR LF";
    EXPECT_TRUE (written.endsWith ("Ext SC: 0 Off\r\n"));
    EXPECT_FALSE (written.contains ("older"));
}

TEST_F (MenuSettings, InformationText)
{
    EXPECT_TRUE (Quill::EditorTexts::information (processor).endsWith (
        "\n\nChannel Config: 0-0\nBlocksize: 0 Samples\nSamplerate: 0 Hz"))
        << "before the first preparation";

    // From here the text can report a rate and a largest block size, but no actual block has been
    // seen yet.
    processor.prepareToPlay (44100.0, 256);
    const auto text = Quill::EditorTexts::information (processor);
    EXPECT_TRUE (text.startsWith ("Plugin: Corvane\nVersion: 3.0.0 BUILD 336\nFormat: "));
    EXPECT_TRUE (text.contains ("\n\nOS: "));
    EXPECT_TRUE (text.contains ("\n\nHost: "));
    EXPECT_TRUE (text.endsWith ("\n\nChannel Config: 4-2\nBlocksize: up to 256 Samples\nSamplerate: 44100 Hz"))
        << "before the first block: the largest the host announced";

    // The blocks the host sends, smaller than the largest (Ardour's LV2 announces 8192).
    for (const int samples : { 100, 64 })
    {
        // Four channels match the 4-2 layout: the buffer is shared by inputs and outputs, so it
        // must hold the larger count.
        juce::AudioBuffer<float> block (4, samples);
        // A new AudioBuffer's samples are uninitialised.
        block.clear();
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
        EXPECT_TRUE (Quill::EditorTexts::information (processor).endsWith ("\nBlocksize: " + juce::String (samples)
                                                                           + " Samples\nSamplerate: 44100 Hz"))
            << samples;
    }
    // Preparing again forgets the last block: the text goes from 64 back to "up to 512".
    processor.prepareToPlay (44100.0, 512);
    EXPECT_TRUE (Quill::EditorTexts::information (processor).contains ("\nBlocksize: up to 512 Samples\n"))
        << "prepared again";

    // A front end JUCE does not know names its format; JUCE's name stays otherwise.
    EXPECT_TRUE (text.contains ("\nFormat: Undefined\n")) << text;
    // Changes only later texts; the one checked above was taken before this call.
    processor.setFormatName ("CLAP");
    EXPECT_TRUE (Quill::EditorTexts::information (processor).contains ("\nFormat: CLAP\n"));
}
