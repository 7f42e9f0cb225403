/*
 * Checks the generated lookup functions and lists of both resource sets through one table type, so
 * the same loops serve each set. Finding data goes by hash and can therefore accept a foreign
 * identifier, whereas finding a file name compares the text. The last test ties the lists to both
 * functions by looking up each entry.
 */
#include "CommonBinaryData.h"
#include "PluginBinaryData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// The functions and lists of one set. Both lists hold count entries, and the same index means the
// same resource.
struct ResourceSet
{
    const char* name;
    const char* (*lookup) (const char*, int&);
    const char* (*originalFilename) (const char*);
    const char** identifiers;
    const char** fileNames;
    int count;
};

const ResourceSet plugin { "PluginBinaryData",
                           PluginBinaryData::getNamedResource,
                           PluginBinaryData::getNamedResourceOriginalFilename,
                           PluginBinaryData::namedResourceList,
                           PluginBinaryData::originalFilenames,
                           PluginBinaryData::namedResourceListSize };
const ResourceSet common { "CommonBinaryData",
                           CommonBinaryData::getNamedResource,
                           CommonBinaryData::getNamedResourceOriginalFilename,
                           CommonBinaryData::namedResourceList,
                           CommonBinaryData::originalFilenames,
                           CommonBinaryData::namedResourceListSize };
} // namespace

// The collisions can be worked out from the first two characters, as the rest is equal: "Le" gives
// 76 x 31 + 101 = 2457, "MF" gives 77 x 31 + 70 = 2457, and "P\xe9" gives 80 x 31 - 23 = 2457.
TEST (ResourceLookup, FindsByIdentifierAndNothingElse)
{
    // Identifiers whose 31-hash over signed bytes equals that of "Led_png": the hash
    // alone decides, so they find it too ("P\xe9" only when bytes count as signed).
    const struct
    {
        const ResourceSet& set;
        const char* identifier;
        const char* data;
        int size;
    } cases[] = {
        { plugin, "Led_png", PluginBinaryData::Led_png, PluginBinaryData::Led_pngSize },
        { plugin, "VUMeter_png", PluginBinaryData::VUMeter_png, PluginBinaryData::VUMeter_pngSize },
        { plugin, "MFd_png", PluginBinaryData::Led_png, PluginBinaryData::Led_pngSize },
        { plugin,
          "P\xe9"
          "d_png",
          PluginBinaryData::Led_png, PluginBinaryData::Led_pngSize },
        { plugin, "led_png", nullptr, 0 },
        { plugin, "Led.png", nullptr, 0 },
        { plugin, "", nullptr, 0 },
        { plugin, nullptr, nullptr, 0 },
        { plugin, "settings_png", nullptr, 0 },
        { common, "settings_png", CommonBinaryData::settings_png, CommonBinaryData::settings_pngSize },
        { common, "banner_png", CommonBinaryData::banner_png, CommonBinaryData::banner_pngSize },
        { common, "OpenSans_Regular_ttf", CommonBinaryData::OpenSans_Regular_ttf,
          CommonBinaryData::OpenSans_Regular_ttfSize },
        { common, "Led_png", nullptr, 0 },
        { common, "", nullptr, 0 },
        { common, nullptr, nullptr, 0 },
    };
    for (const auto& c : cases)
    {
        // Starting at -1 shows that a failed lookup really writes 0 to the size.
        int size = -1;
        const char* data = c.set.lookup (c.identifier, size);
        // A std::string cannot be built from a null pointer, so the null case gets a readable
        // name.
        const std::string what = std::string (c.set.name) + " " + (c.identifier != nullptr ? c.identifier : "(null)");
        // Compares addresses: the lookup must return the embedded array itself.
        EXPECT_EQ (data, c.data) << what;
        EXPECT_EQ (size, c.size) << what;
    }
}

TEST (ResourceLookup, OriginalFilenames)
{
    const struct
    {
        const ResourceSet& set;
        const char* identifier;
        const char* fileName;
    } cases[] = {
        { plugin, "VUMeter_png", "VUMeter.png" },
        { plugin, "BackgroundOff_png", "BackgroundOff.png" },
        { plugin, "VUMeter.png", nullptr },
        { plugin, "vumeter_png", nullptr },
        { plugin, "", nullptr },
        { plugin, "MFd_png", nullptr }, // compared by name, not by hash
        { common, "OpenSans_Regular_ttf", "OpenSans_Regular.ttf" },
        { common, "VUMeter_png", nullptr },
    };
    for (const auto& c : cases)
    {
        const char* fileName = c.set.originalFilename (c.identifier);
        // A miss must be a null pointer; for a hit the text is compared, not the address.
        if (c.fileName == nullptr)
            EXPECT_EQ (fileName, nullptr) << c.set.name << " " << c.identifier;
        else
            EXPECT_STREQ (fileName, c.fileName) << c.set.name << " " << c.identifier;
    }
}

TEST (ResourceLookup, ListsAreParallelInByteOrderOfFileNames)
{
    for (const auto* set : { &plugin, &common })
    {
        for (int i = 0; i < set->count; ++i)
        {
            const std::string identifier = set->identifiers[i];
            std::string fromFileName = set->fileNames[i];
            // Only the dot changes, so OpenSans_Regular.ttf becomes OpenSans_Regular_ttf.
            std::replace (fromFileName.begin(), fromFileName.end(), '.', '_');
            EXPECT_EQ (identifier, fromFileName) << set->name;
            if (i > 0)
            {
                // Strictly less also rules out duplicates. In byte order capitals precede small
                // letters, so OpenSans_Regular.ttf comes before banner.png.
                EXPECT_LT (std::strcmp (set->fileNames[i - 1], set->fileNames[i]), 0) << set->name << " " << i;
            }

            int size = 0;
            EXPECT_NE (set->lookup (identifier.c_str(), size), nullptr) << identifier;
            EXPECT_GT (size, 0) << identifier;
            // Both sides are pointers, so the function must return the very entry of the list.
            EXPECT_EQ (set->originalFilename (identifier.c_str()), set->fileNames[i]) << identifier;
        }
    }
    // Adding or removing a resource means changing these counts.
    EXPECT_EQ (plugin.count, 12);
    EXPECT_EQ (common.count, 3);
}
