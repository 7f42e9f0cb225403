// Feeds arbitrary bytes to the editor's menu as the user's settings file. Whatever the
// bytes, loading must give a valid choice for every setting, apply it and leave the file
// as it was; the file saved from those choices must load back to the same choices.
//
// The program runs in a home folder of its own, removed at exit, so the settings file is
// the one an editor reads by default. Seeds: fuzz/settings_seeds/, tokens: fuzz/settings.dict.

#include "corvane_editor.h"
#include "corvane_processor.h"
#include "menu_choices.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// libFuzzer's entry points.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace
{
namespace C = Quill::MenuChoices;

struct Session
{
    explicit Session (juce::File homeFolder)
        : home (std::move (homeFolder))
    {
    }
    ~Session() { home.deleteRecursively(); }

    juce::File home;
    juce::ScopedJuceInitialiser_GUI juce; // editors need a message manager
    Quill::CorvaneProcessor processor;
    Quill::CorvaneEditor editor { processor };
    juce::File settingsFile { editor.menu.settingsPath };
};

Session* session = nullptr;

struct Choices
{
    Quill::Menu::MenuChoice knobMode, knobSensitivity, uiSize;
    bool operator== (const Choices&) const = default;
};

Choices choicesOf (const Quill::Menu& menu)
{
    return { menu.knobMode, menu.knobSensitivity, menu.uiSize };
}

template <size_t N>
const C::Choice* rowOf (const std::array<C::Choice, N>& rows, Quill::Menu::MenuChoice id)
{
    for (const auto& row : rows)
        if (row.id == id)
            return &row;
    return nullptr;
}

[[noreturn]] void fail (const char* what)
{
    const auto& menu = session->editor.menu;
    std::fprintf (stderr, "settings_fuzzer: %s (knob mode %d, sensitivity %d, size %d)\n", what, (int) menu.knobMode,
                  (int) menu.knobSensitivity, (int) menu.uiSize);
    std::abort();
}

// Every setting holds one of its rows, and the editor shows what it holds.
void checkApplied (const Quill::Menu& menu)
{
    const auto* mode = rowOf (C::knobModes, menu.knobMode);
    const auto* sensitivity = rowOf (C::sensitivities, menu.knobSensitivity);
    const auto* size = rowOf (C::uiSizes, menu.uiSize);
    if (mode == nullptr || sensitivity == nullptr || size == nullptr)
        fail ("a setting is not one of its choices");

    if (juce::Desktop::getInstance().getGlobalScaleFactor() != (float) size->amount)
        fail ("the scale factor is not the size's");
    const auto style = menu.knobMode == Quill::Menu::knobModeCircular ? juce::Slider::Rotary
                                                                      : juce::Slider::RotaryHorizontalVerticalDrag;
    for (auto* knob : session->editor.knobs)
        if (knob->getSliderStyle() != style || knob->getMouseDragSensitivity() != (int) sensitivity->amount)
            fail ("a knob does not follow the settings");
}

// Other choices than `c` for every setting, so that a reload has to restore all three.
void selectOthers (Quill::Menu& menu, const Choices& c)
{
    menu.setKnobMode (c.knobMode == Quill::Menu::knobModeLinear ? Quill::Menu::knobModeCircular
                                                                : Quill::Menu::knobModeLinear);
    menu.setKnobSensitivity (c.knobSensitivity == Quill::Menu::sensitivityLow ? Quill::Menu::sensitivityNormal
                                                                              : Quill::Menu::sensitivityLow);
    menu.setUiSize (c.uiSize == Quill::Menu::uiSizeXXL ? Quill::Menu::uiSizeXS : Quill::Menu::uiSizeXXL);
}

// Not MemoryBlock's comparison: JUCE passes an empty block's null data to memcmp.
bool holds (const juce::File& file, const uint8_t* data, size_t size)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block.getSize() == size && (size == 0 || std::memcmp (block.getData(), data, size) == 0);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // In memory where there is a memory file system: JUCE syncs every file it writes to
    // the disk, which would otherwise take most of each run.
    const juce::File shared ("/dev/shm");
    const auto home = shared.isDirectory() ? shared.getNonexistentChildFile ("settings-fuzzer-home", {})
                                           : juce::File::createTempFile ("settings-fuzzer-home");
    if (! home.createDirectory())
    {
        std::fprintf (stderr, "settings_fuzzer: cannot create %s\n", home.getFullPathName().toRawUTF8());
        std::exit (1);
    }
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");

    static Session staticSession { home };
    session = &staticSession;
    session->settingsFile.getParentDirectory().createDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& menu = session->editor.menu;
    const auto& file = session->settingsFile;
    if (! file.replaceWithData (data, size))
        fail ("cannot write the settings file");

    menu.loadSettings();
    checkApplied (menu);
    if (! holds (file, data, size))
        fail ("loading changed the file");

    const auto loaded = choicesOf (menu);
    menu.saveSettings();
    selectOthers (menu, loaded);
    menu.loadSettings();
    if (choicesOf (menu) != loaded)
        fail ("the saved file loads other choices");
    checkApplied (menu);
    return 0;
}
