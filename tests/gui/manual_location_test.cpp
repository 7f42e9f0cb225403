#include "manual_location.h"

#include <gtest/gtest.h>

namespace
{
namespace Manual = Quill::ManualLocation;

enum class Present
{
    none,
    file,
    folder // a folder that has the manual's name
};

void make (const juce::File& file, Present what)
{
    if (what == Present::file)
        ASSERT_TRUE (file.getParentDirectory().createDirectory() && file.replaceWithText ("%PDF-1.4"));
    else if (what == Present::folder)
        ASSERT_TRUE (file.createDirectory());
}
} // namespace

TEST (ManualLocation, OpensThePackagesManualFirstThenTheMakersFolder)
{
    struct Case
    {
        Present package, applications;
        int expected; // index into the candidates, -1 for the web
    };
    const Case cases[] = {
        { Present::file, Present::file, 0 },     { Present::file, Present::none, 0 },
        { Present::none, Present::file, 1 },     { Present::folder, Present::file, 1 },
        { Present::none, Present::none, -1 },    { Present::folder, Present::folder, -1 },
    };
    for (const auto& c : cases)
    {
        const auto root = juce::File::createTempFile ("corvane-manual");
        const auto files = Manual::candidates ("Corvane", root.getChildFile ("usr/share/doc/corvane"), root.getChildFile ("usr"));
        ASSERT_EQ (files.size(), 2);
        make (files[0], c.package);
        make (files[1], c.applications);
        const auto found = Manual::firstExisting (files);
        EXPECT_EQ (found, c.expected < 0 ? juce::File() : files[c.expected])
            << "package " << (int) c.package << ", applications " << (int) c.applications;
        root.deleteRecursively();
    }
}

TEST (ManualLocation, WithoutAPackageFolderOnlyTheApplicationsFolderIsSearched)
{
    const auto files = Manual::candidates ("Corvane", juce::File(), juce::File ("/Applications"));
    ASSERT_EQ (files.size(), 1);
    EXPECT_EQ (files[0].getFullPathName(), "/Applications/Quillfen Audio/Manuals/Corvane.pdf");
}

TEST (ManualLocation, TheWebCopyIsNamedAfterTheProduct)
{
    EXPECT_TRUE (Manual::webAddress ("Corvane").toString (false).endsWith ("/manuals/QuillfenAudio_Corvane_Manual.pdf"));
}
