/*
 * Holds Quill::decodePng to JUCE's own PNG reader: a picture it accepts must match byte for byte,
 * and one it declines must come back as an invalid image. The embedded resources supply real
 * pictures, while PngBuilder writes tiny files whose header, filter bytes and chunks can be set
 * separately. Because build() computes chunk checksums from whatever it is given, an altered field
 * reaches the decoder with a matching checksum. Cuts and flipped bits are applied afterwards, to
 * the finished bytes.
 */
#include "CommonBinaryData.h"
#include "PluginBinaryData.h"
#include "png_decoder.h"
#include "same_pixels.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// The reference decoder that the results are compared with.
juce::Image juceDecode (const Bytes& png)
{
    return juce::ImageFileFormat::loadFrom (png.data(), png.size());
}

// PNG stores integers with the highest byte first: 258 becomes 0, 0, 1, 2.
void put32 (Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back ((std::uint8_t) (v >> shift));
}

// The length counts the body alone, but the checksum covers type and body, so both are joined
// before it is computed. The type must supply at least four characters.
void putChunk (Bytes& png, const char* type, const Bytes& body)
{
    put32 (png, (std::uint32_t) body.size());
    Bytes typed (type, type + 4);
    typed.insert (typed.end(), body.begin(), body.end());
    png.insert (png.end(), typed.begin(), typed.end());
    put32 (png, libdeflate_crc32 (0, typed.data(), typed.size()));
}

// A small PNG file, with valid checksums, from rows that already carry their filter bytes.
struct PngBuilder
{
    // These values go into the header as they are; build() does not check them against the rows,
    // which lets a test make the two disagree.
    std::uint32_t width = 5, height = 6;
    std::uint8_t bitDepth = 8, colourType = 6, interlace = 0;
    Bytes rows;
    Bytes extraChunkBody;
    const char* extraChunk = nullptr;

    int bytesPerPixel() const { return colourType == 6 ? 4 : 3; }

    // Random pixels under the given filter bytes, one per row in turn.
    void fillRandomly (const std::vector<std::uint8_t>& filters, unsigned seed)
    {
        // The fixed seed makes each file repeatable. A row is one filter byte plus the pixels, 1 +
        // 5 x 4 = 21 bytes at the default size. Set colourType and the dimensions before filling,
        // since they decide the length.
        std::mt19937 random (seed);
        rows.clear();
        for (std::uint32_t y = 0; y < height; ++y)
        {
            rows.push_back (filters[y % filters.size()]);
            for (std::uint32_t i = 0; i < width * (std::uint32_t) bytesPerPixel(); ++i)
                rows.push_back ((std::uint8_t) (random() % 4 == 0 ? 0 : random()));
        }
    }

    Bytes build() const
    {
        Bytes png { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
        Bytes header;
        put32 (header, width);
        put32 (header, height);
        // The two zeros are the compression and filter methods, the only values PNG defines for
        // them.
        header.insert (header.end(), { bitDepth, colourType, 0, 0, interlace });
        putChunk (png, "IHDR", header);
        if (extraChunk != nullptr)
            putChunk (png, extraChunk, extraChunkBody);

        auto* compressor = libdeflate_alloc_compressor (9);
        // The buffer starts at the largest size the result can need and is then shrunk to the
        // bytes written.
        Bytes compressed (libdeflate_zlib_compress_bound (compressor, rows.size()));
        compressed.resize (
            libdeflate_zlib_compress (compressor, rows.data(), rows.size(), compressed.data(), compressed.size()));
        libdeflate_free_compressor (compressor);
        // Split over two IDAT chunks, as encoders write long data.
        const auto half = compressed.begin() + (std::ptrdiff_t) (compressed.size() / 2);
        putChunk (png, "IDAT", Bytes (compressed.begin(), half));
        putChunk (png, "IDAT", Bytes (half, compressed.end()));
        putChunk (png, "IEND", {});
        return png;
    }
};

// Copies the PNG resources of both sets, chosen by the ending of their identifiers, which leaves
// out the font.
std::vector<std::pair<std::string, Bytes>> embeddedPictures()
{
    std::vector<std::pair<std::string, Bytes>> pictures;
    const auto add = [&] (const char* name, const char* data, int size)
    {
        if (juce::String (name).endsWith ("_png"))
            pictures.emplace_back (name, Bytes (data, data + size));
    };
    for (int i = 0; i < PluginBinaryData::namedResourceListSize; ++i)
    {
        int size = 0;
        const char* data = PluginBinaryData::getNamedResource (PluginBinaryData::namedResourceList[i], size);
        add (PluginBinaryData::namedResourceList[i], data, size);
    }
    for (int i = 0; i < CommonBinaryData::namedResourceListSize; ++i)
    {
        int size = 0;
        const char* data = CommonBinaryData::getNamedResource (CommonBinaryData::namedResourceList[i], size);
        add (CommonBinaryData::namedResourceList[i], data, size);
    }
    return pictures;
}
} // namespace

// Widgets draw what JUCE's own loader would have given them, to the last bit.
TEST (PngDecoder, EmbeddedPicturesDecodeAsJuceDecodesThem)
{
    const auto pictures = embeddedPictures();
    ASSERT_FALSE (pictures.empty());
    for (const auto& [name, png] : pictures)
    {
        const auto ours = Quill::decodePng (png.data(), png.size());
        ASSERT_TRUE (ours.isValid()) << name;
        EXPECT_TRUE (samePixels (ours, juceDecode (png))) << name;
        // The default is the opposite of the expected value, so a missing property fails as surely
        // as a wrong one.
        EXPECT_TRUE ((bool) ours.getProperties()->getWithDefault ("originalImageHadAlpha", ! ours.hasAlphaChannel())
                     == ours.hasAlphaChannel())
            << name;
    }
}

// Every filter type, on the first row (nothing above) and the first pixel (nothing to the
// left) included, for both colour types; a copy, and a drawing into the decoded image.
TEST (PngDecoder, EveryFilterTypeAndColourType)
{
    for (std::uint8_t colourType : { 2, 6 })
        for (std::uint8_t first = 0; first <= 4; ++first)
        {
            PngBuilder builder;
            builder.colourType = colourType;
            // Six filters fill the six rows: the first varies from 0 to 4, and the rest run
            // through all five types. Seeds 20 to 24 and 60 to 64 give each combination its own
            // pixels.
            builder.fillRandomly ({ first, 0, 1, 2, 3, 4 }, first + 10u * colourType);
            const auto png = builder.build();
            auto ours = Quill::decodePng (png.data(), png.size());
            ASSERT_TRUE (ours.isValid()) << int (colourType) << " " << int (first);
            EXPECT_TRUE (samePixels (ours, juceDecode (png))) << int (colourType) << " " << int (first);

            // The copy is taken before the fill, so it shows whether drawing into the decoded
            // image leaks into it. Pixel (4, 5) is the last one of the 5 x 6 image.
            const auto copy = ours.createCopy();
            juce::Graphics (ours).fillAll (juce::Colours::red);
            EXPECT_EQ (ours.getPixelAt (4, 5), juce::Colours::red);
            EXPECT_TRUE (samePixels (copy, juceDecode (png))) << "the copy keeps its own pixels";
        }
}

// What it does not handle, it declines, and the caller falls back to JUCE.
TEST (PngDecoder, DeclinesOtherKindsAndDamage)
{
    // Each call returns a fresh builder, so one case's change cannot carry over into the next.
    const auto valid = []
    {
        PngBuilder builder;
        builder.fillRandomly ({ 0, 4 }, 7);
        return builder;
    };
    std::vector<std::pair<std::string, Bytes>> cases;
    {
        auto b = valid();
        // The first byte of the rows is the first row's filter type, and PNG defines only 0 to 4.
        b.rows[0] = 5;
        cases.emplace_back ("unknown filter type", b.build());
    }
    {
        auto b = valid();
        b.colourType = 3;
        b.extraChunk = "PLTE";
        b.extraChunkBody = Bytes (3 * 256, 0x80);
        cases.emplace_back ("palette", b.build());
    }
    {
        auto b = valid();
        b.colourType = 2;
        b.extraChunk = "tRNS";
        b.extraChunkBody = Bytes (6, 0);
        cases.emplace_back ("transparency chunk", b.build());
    }
    {
        auto b = valid();
        b.bitDepth = 16;
        cases.emplace_back ("16 bits", b.build());
    }
    {
        auto b = valid();
        b.interlace = 1;
        cases.emplace_back ("interlaced", b.build());
    }
    {
        auto b = valid();
        b.height += 1; // more rows promised than the data holds
        cases.emplace_back ("short data", b.build());
    }
    const auto good = valid().build();
    // The cuts leave nothing, part of the 8-byte signature, and a header chunk broken off inside
    // its checksum (bytes 29 to 32). The last one removes the 12-byte IEND and one byte of the
    // final IDAT checksum.
    for (std::size_t cut : { std::size_t (0), std::size_t (7), std::size_t (30), good.size() / 2, good.size() - 13 })
        cases.emplace_back ("cut at " + std::to_string (cut),
                            Bytes (good.begin(), good.begin() + (std::ptrdiff_t) cut));
    {
        auto damaged = good;
        // Behind this byte lie IEND (12 bytes), the IDAT checksum (4) and the rest of the zlib
        // checksum (3), so the flip hits the zlib checksum's first byte.
        damaged[good.size() - 20] ^= 0x55; // inside the compressed data or its checksum
        cases.emplace_back ("damaged data", damaged);
    }
    cases.emplace_back ("not a PNG", Bytes (100, 'x'));

    // The unaltered file must decode, or the refusals below would prove nothing about the changes.
    ASSERT_TRUE (Quill::decodePng (good.data(), good.size()).isValid());
    for (const auto& [what, png] : cases)
        EXPECT_FALSE (Quill::decodePng (png.data(), png.size()).isValid()) << what;
    EXPECT_FALSE (Quill::decodePng (nullptr, 100).isValid());
}
