/*
 * Builds the ordered list of places a manual may be, then picks the first that is a real file. The
 * package folder comes before the applications folder, and an empty juce::File as the result
 * stands for using the web copy. The search cases run in temporary folders of their own, so a
 * manual installed on the machine cannot affect them.
 */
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
    // For none, not even the parent folder is made, so the search also meets missing folders.
    if (what == Present::file)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory() && file.replaceWithText ("%PDF-1.4"));
    }
    else if (what == Present::folder)
    {
        ASSERT_TRUE (file.createDirectory());
    }
}
} // namespace

TEST (ManualLocation, OpensThePackagesManualFirstThenTheMakersFolder)
{
    // These values index manuals below, so both must keep the same order; web selects the empty
    // File.
    enum Found
    {
        package,
        applications,
        web
    };
    struct Case
    {
        Present package, applications;
        Found expected;
    };
    // In { folder, file } the package path exists but is a folder, so the search must pass over it
    // and return the applications file.
    const Case cases[] = {
        { Present::file, Present::file, package },      { Present::file, Present::none, package },
        { Present::none, Present::file, applications }, { Present::folder, Present::file, applications },
        { Present::none, Present::none, web },          { Present::folder, Present::folder, web },
    };
    for (const auto& c : cases)
    {
        const auto root = juce::File::createTempFile ("corvane-manual");
        const auto packageFolder = root.getChildFile ("usr/share/doc/corvane");
        const auto applicationsFolder = root.getChildFile ("usr");
        const juce::File manuals[] = { packageFolder.getChildFile ("Corvane.pdf"),
                                       applicationsFolder.getChildFile ("Quillfen Audio/Manuals/Corvane.pdf"),
                                       juce::File() };
        make (manuals[package], c.package);
        make (manuals[applications], c.applications);
        const auto found = Manual::firstExisting (Manual::candidates ("Corvane", packageFolder, applicationsFolder));
        EXPECT_EQ (found.getFullPathName(), manuals[c.expected].getFullPathName())
            << "package " << (int) c.package << ", applications " << (int) c.applications;
        root.deleteRecursively();
    }
}

TEST (ManualLocation, WithoutAPackageFolderOnlyTheApplicationsFolderIsSearched)
{
    // An empty package folder adds no entry, so the list has one path instead of two.
    const auto files = Manual::candidates ("Corvane", juce::File(), juce::File ("/Applications"));
    ASSERT_EQ (files.size(), 1);
    EXPECT_EQ (files[0].getFullPathName(), "/Applications/Quillfen Audio/Manuals/Corvane.pdf");
}

TEST (ManualLocation, TheWebCopyIsNamedAfterTheProduct)
{
    EXPECT_TRUE (
        Manual::webAddress ("Corvane").toString (false).endsWith ("/manuals/QuillfenAudio_Corvane_Manual.pdf"));
}
