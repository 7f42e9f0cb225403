/*
 * Checks the module the hosts load, from the bundle on disk through the factory to the two classes
 * it offers. The tests share one opened module, reached through module(), so the exit and entry in
 * one test also affect the tests that run after it. Class order ties the checks together: a class
 * at a factory index is compared with the same row of the table, and the component must name the
 * class in the second row as its controller.
 */
#include "hosted_vst3.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Hosts find the plug-in, and the plug-in of a saved project, by these class IDs: they
// must never change between releases.
namespace
{
using namespace Vst3Host;

struct ClassRow
{
    const char* cid;
    const char* category;
};

// The row number is the factory index, and ComponentNamesTheControllerClass reads row 1 as the
// controller, so the rows cannot be reordered alone.
const ClassRow classTable[] = {
    { "ABCDEF019182FAEB516C666E4372766E", "Audio Module Class" },
    { "ABCDEF011234ABCD516C666E4372766E", "Component Controller Class" },
};

std::string hex (const TUID id)
{
    // The text form is 32 hexadecimal digits and a terminating null, which fits in 40 characters.
    char text[40] {};
    FUID::fromTUID (id).toString (text);
    return text;
}

// The successful query adds a reference that the caller must release. The result stays null if the
// interface is not offered, so callers check it first.
IPluginFactory2* factory2()
{
    void* found = nullptr;
    module().factory()->queryInterface (IPluginFactory2::iid, &found);
    return static_cast<IPluginFactory2*> (found);
}
} // namespace

TEST (Vst3Module, BundleHoldsTheSharedObjectWhereHostsLook)
{
    namespace fs = std::filesystem;
    const fs::path bundle = bundlePath();
    EXPECT_EQ (bundle.extension(), ".vst3");
    EXPECT_TRUE (fs::is_directory (bundle / "Contents"));
    EXPECT_TRUE (fs::is_regular_file (sharedObjectPath (bundle.string()))) << sharedObjectPath (bundle.string());
}

TEST (Vst3Module, EntryGivesTheFactoryAndExitThenEntryAgainGivesItBack)
{
    auto& opened = module();
    ASSERT_TRUE (opened.entered) << opened.error;
    ASSERT_TRUE (opened.reenter()) << opened.error;
    EXPECT_EQ (opened.factory()->countClasses(), 2);
    // Creating an instance shows that the factory works after the second entry, beyond counting
    // its classes.
    Plugin afterReentry;
    EXPECT_TRUE (afterReentry.ok());
}

TEST (Vst3Module, FactoryInfoNamesTheMaker)
{
    PFactoryInfo info {};
    ASSERT_EQ (module().factory()->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "Quillfen Audio");
    EXPECT_STREQ (info.url, "https://quillfen.example");
    EXPECT_STREQ (info.email, "support@quillfen.example");
    EXPECT_EQ (info.flags, PFactoryInfo::kUnicode);
}

TEST (Vst3Module, ClassesKeepTheirIdsCategoryAndVersion)
{
    auto* factory = factory2();
    ASSERT_NE (factory, nullptr);
    // Fatal on purpose: the loop indexes the table with the factory's count, and a larger count
    // would read past its end.
    ASSERT_EQ (factory->countClasses(), (int32) std::size (classTable));
    for (int32 i = 0; i < factory->countClasses(); ++i)
    {
        PClassInfo2 info {};
        ASSERT_EQ (factory->getClassInfo2 (i, &info), kResultOk);
        SCOPED_TRACE (info.category);
        EXPECT_EQ (hex (info.cid), classTable[i].cid);
        EXPECT_STREQ (info.category, classTable[i].category);
        EXPECT_STREQ (info.name, "Corvane");
        EXPECT_STREQ (info.subCategories, "Fx|Dynamics");
        EXPECT_STREQ (info.vendor, "Quillfen Audio");
        EXPECT_STREQ (info.version, CORVANE_VERSION);
        EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances);
    }
    factory->release();
}

TEST (Vst3Module, ComponentNamesTheControllerClass)
{
    Plugin plugin;
    ASSERT_TRUE (plugin.ok());
    TUID controller {};
    ASSERT_EQ (plugin.component->getControllerClassId (controller), kResultOk);
    EXPECT_EQ (hex (controller), classTable[1].cid);
}
