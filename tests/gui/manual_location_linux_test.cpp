#include "manual_location.h"

#include <gtest/gtest.h>

// Where tools/package.sh's package installs the manual, before the applications folder
// (which is /usr on Linux).
TEST (ManualLocation, ThisBuildLooksWhereTheDebianPackageInstallsTheManual)
{
    const auto files = Quill::ManualLocation::localCandidates ("Corvane");
    ASSERT_EQ (files.size(), 2);
    EXPECT_EQ (files[0].getFullPathName(), "/usr/share/doc/corvane/Corvane.pdf");
    EXPECT_EQ (files[1].getFullPathName(), "/usr/Quillfen Audio/Manuals/Corvane.pdf");
}
