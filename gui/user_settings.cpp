#include "base_editor.h"
#include "file_replacement.h"
#include "juce_compat.h"
#include "menu.h"
#include "menu_choices.h"

#include <cstring>

// Reading and writing the user's settings file. It is outside input: whatever it holds,
// the editor gets valid settings and never a message box.
namespace Quill
{
namespace C = MenuChoices;

namespace
{
    // Our file is a few lines long and holds only strings. Anything far larger or deeper
    // is not ours: JUCE's recursive parser would spend the stack on deeply nested
    // brackets, and it adds up a number's digits in a 64-bit integer that overflows past
    // eighteen of them.
    constexpr juce::int64 maxSettingsBytes = 64 * 1024;
    constexpr int maxSettingsNesting = 16;
    constexpr int maxNumberDigits = 18;

    bool exceedsParserLimits (const juce::String& json)
    {
        int depth = 0, digits = 0;
        bool inString = false, escaped = false;
        for (auto c : json)
        {
            if (inString)
            {
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == '"')
                    inString = false;
                continue;
            }
            digits = juce::CharacterFunctions::isDigit (c) ? digits + 1 : 0;
            if (digits > maxNumberDigits)
                return true;
            if (c == '"')
                inString = true;
            else if (c == '[' || c == '{')
            {
                if (++depth > maxSettingsNesting)
                    return true;
            }
            else if (c == ']' || c == '}')
                --depth;
        }
        return false;
    }

    juce::var readSettingsFile (const juce::File& file)
    {
        juce::MemoryBlock data;
        if (! file.existsAsFile() || file.getSize() > maxSettingsBytes || ! file.loadFileAsData (data))
            return {};
        // A NUL ends the string for the limits above, but JUCE's parser, inside a number,
        // reads on past it: a text file of ours never holds one.
        if (data.getSize() > 0 && std::memchr (data.getData(), 0, data.getSize()) != nullptr)
            return {};
        // As File::loadFileAsString reads text, byte-order marks and all; its decoder may
        // read a few bytes past a broken last character, so a terminator follows the data.
        const char terminator = 0;
        data.append (&terminator, 1);
        const auto text = juce::String::createStringFromData (data.getData(), (int) data.getSize() - 1);
        return exceedsParserLimits (text) ? juce::var() : juce::JSON::parse (text);
    }
} // namespace

void Menu::saveSettings()
{
    // Whatever stands in the way is the user's: the settings are then not saved, and the
    // editor goes on with them as they are.
    juce::MemoryOutputStream out;
    compat::writeJsonObject (*settings, out);
    FileReplacement::replace (juce::File (settingsPath), out.getMemoryBlock(), FileReplacement::Folders::createMissing);
}

void Menu::loadSettings()
{
    const auto parsed = readSettingsFile (juce::File (settingsPath));

    const auto read = [&parsed] (const char* key, const char* fallback)
    { return parsed.getProperty (key, fallback).toString(); };

    setKnobMode (C::fromStored (C::knobModes, read (C::knobModeKey, "linear"), knobModeLinear));
    setKnobSensitivity (C::fromStored (C::sensitivities, read (C::sensitivityKey, "normal"), sensitivityNormal));
    setUiSize (C::fromStored (C::uiSizes, read (C::uiSizeKey, "m"), uiSizeM));
}
} // namespace Quill
