/*
 * Checks the file name offered for saving a preset listing, the filter that shows such files and
 * the extension given to a typed name. The default name depends on what is on disk, so each test
 * starts with a fresh home folder that has no Documents folder in it.
 */
#include "preset_listing_file.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace PresetListingFile = Quill::PresetListingFile;

namespace
{
class PresetListingFileTest : public testing::Test
{
protected:
    PresetListingFileTest() { home.createDirectory(); }
    ~PresetListingFileTest() override { home.deleteRecursively(); }

    // createTempFile only picks an unused name; the constructor creates the folder. This must stay
    // before documents, which is derived from it.
    juce::File home = juce::File::createTempFile ("corvane-home");
    juce::File documents = home.getChildFile ("Documents");
};
} // namespace

// The dialog once opened with the missing "Documents" folder's name as the file's.
TEST_F (PresetListingFileTest, DefaultNameInAFolderThatExists)
{
    EXPECT_EQ (PresetListingFile::defaultFile (documents, home, "Corvane"), home.getChildFile ("Corvane Preset.h"))
        << "no documents folder";

    documents.createDirectory();
    const auto first = PresetListingFile::defaultFile (documents, home, "Corvane");
    EXPECT_EQ (first, documents.getChildFile ("Corvane Preset.h"));

    // Once the first name is taken, the same call must move on to "Corvane Preset 2.h".
    first.replaceWithText ("an earlier listing");
    EXPECT_EQ (PresetListingFile::defaultFile (documents, home, "Corvane"),
               documents.getChildFile ("Corvane Preset 2.h"))
        << "an earlier listing is not offered for replacing";
}

TEST_F (PresetListingFileTest, TheFilterShowsListingsAndTheExtensionIsAdded)
{
    // The filter looks at the name alone, so the default file need not exist.
    const juce::WildcardFileFilter filter (PresetListingFile::filePattern(), "*", "listings");
    EXPECT_TRUE (filter.isFileSuitable (PresetListingFile::defaultFile (documents, home, "Corvane")));
    EXPECT_FALSE (filter.isFileSuitable (home.getChildFile ("Corvane Preset.txt")));

    const struct
    {
        const char* typed;
        const char* written;
    } cases[] = { { "Bass", "Bass.h" }, { "Bass.h", "Bass.h" }, { "Bass.md", "Bass.md" } };
    // The extension is added only where there is none: "Bass" becomes "Bass.h", but "Bass.md"
    // stays as typed.
    for (const auto& c : cases)
        EXPECT_EQ (PresetListingFile::withExtension (home.getChildFile (c.typed)), home.getChildFile (c.written))
            << c.typed;
}
