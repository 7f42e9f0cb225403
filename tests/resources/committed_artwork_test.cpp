/*
 * Compares the generator's drawings with the committed copies, after decoding both. Embedded
 * pictures are looked up by resource identifier in the binary data, the others are read from the
 * resources folder. A last check compares the sets of identifiers, which also catches an embedded
 * picture that no drawing stands behind.
 */
#include "CommonBinaryData.h"
#include "PluginBinaryData.h"
#include "artwork.h"
#include "same_pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace
{
juce::Image decode (const void* data, size_t size)
{
    return juce::ImageFileFormat::loadFrom (data, size);
}

// Plug-in data is searched first, so it wins when both hold the identifier; null comes back only
// if neither has it.
const char* embedded (const juce::String& identifier, int& size)
{
    const char* data = PluginBinaryData::getNamedResource (identifier.toRawUTF8(), size);
    return data != nullptr ? data : CommonBinaryData::getNamedResource (identifier.toRawUTF8(), size);
}
} // namespace

// The pictures under resources/ are committed; they must be exactly what the
// generator draws now, so that a change to the drawing code cannot be forgotten.
TEST (CommittedArtwork, EmbeddedPicturesAreWhatTheGeneratorDraws)
{
    for (const auto& picture : Artwork::pictures())
    {
        if (! Artwork::isEmbedded (picture))
            continue;
        const auto identifier = Artwork::resourceIdentifier (picture);
        int size = 0;
        const char* data = embedded (identifier, size);
        ASSERT_NE (data, nullptr) << identifier;
        // The drawing is encoded and decoded again so that both sides have been through the same
        // steps; comparing images instead of file bytes leaves differences in compression out of
        // it.
        const auto drawn = Artwork::encodePng (picture.draw());
        EXPECT_TRUE (samePixels (decode (data, (size_t) size), decode (drawn.getData(), drawn.getSize())))
            << "resources/" << picture.folder << "/" << picture.fileName
            << " differs from what the generator draws: run corvane_draw_artwork resources (see README)";
    }
}

// The pictures installed beside the plug-in (the desktop icon) are committed too.
TEST (CommittedArtwork, InstalledPicturesAreWhatTheGeneratorDraws)
{
    // Without this count the test would pass having compared nothing if every picture were
    // embedded.
    int installed = 0;
    for (const auto& picture : Artwork::pictures())
    {
        if (Artwork::isEmbedded (picture))
            continue;
        ++installed;
        const auto file =
            juce::File (CORVANE_RESOURCES_DIR).getChildFile (picture.folder).getChildFile (picture.fileName);
        juce::MemoryBlock committed;
        ASSERT_TRUE (file.loadFileAsData (committed)) << file.getFullPathName();
        const auto drawn = Artwork::encodePng (picture.draw());
        EXPECT_TRUE (
            samePixels (decode (committed.getData(), committed.getSize()), decode (drawn.getData(), drawn.getSize())))
            << file.getFullPathName()
            << " differs from what the generator draws: run corvane_draw_artwork resources (see README)";
    }
    EXPECT_GT (installed, 0);
}

TEST (CommittedArtwork, EveryEmbeddedPictureIsDrawnByTheGenerator)
{
    std::set<std::string> drawn, embeddedPictures;
    for (const auto& picture : Artwork::pictures())
        if (Artwork::isEmbedded (picture))
            drawn.insert (Artwork::resourceIdentifier (picture).toStdString());
    // Every plug-in resource counts as a picture here, whatever its file name, so one of another
    // kind fails the comparison.
    for (int i = 0; i < PluginBinaryData::namedResourceListSize; ++i)
        embeddedPictures.insert (PluginBinaryData::namedResourceList[i]);
    // The two arrays share an index: the original file name decides whether an entry is a picture,
    // and the identifier goes into the set.
    for (int i = 0; i < CommonBinaryData::namedResourceListSize; ++i)
        if (juce::String (CommonBinaryData::originalFilenames[i]).endsWith (".png"))
            embeddedPictures.insert (CommonBinaryData::namedResourceList[i]);
    EXPECT_EQ (drawn, embeddedPictures);
}
