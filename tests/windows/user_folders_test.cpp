#include "manual_location.h"
#include "menu.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
juce::File environmentFolder (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr ? juce::File (juce::String::fromUTF8 (value)) : juce::File();
}
} // namespace

// The user's settings roam with the user's profile, in the maker's folder of %APPDATA%.
TEST (WindowsFolders, TheSettingsFileIsInTheRoamingApplicationData)
{
    const auto appData = environmentFolder ("APPDATA");
    ASSERT_NE (appData, juce::File());
    EXPECT_EQ (Quill::Menu::defaultSettingsPath(),
               appData.getChildFile ("QuillfenAudio").getChildFile ("settings.json").getFullPathName());
    EXPECT_FALSE (Quill::Menu::defaultSettingsPath().containsChar ('/'));
}

// No package folder on Windows: the installer puts the manual into the maker's folder
// under Program Files (the 64-bit one, which a 64-bit program is given).
TEST (WindowsFolders, TheManualIsLookedForWhereTheInstallerPutsIt)
{
    const auto programFiles = environmentFolder ("ProgramFiles");
    ASSERT_NE (programFiles, juce::File());
    const auto files = Quill::ManualLocation::localCandidates ("Corvane");
    ASSERT_EQ (files.size(), 1);
    EXPECT_EQ (files[0].getFullPathName(), programFiles.getFullPathName() + "\\Quillfen Audio\\Manuals\\Corvane.pdf");
}
