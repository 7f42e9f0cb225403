/*
 * Turns embedded resources into images and paints single frames from them. The lookups by
 * identifier end in loadImage, which asks JUCE's image cache first, then decodePng, then JUCE's
 * own loader. Preloading runs that same path on several threads, so later lookups find the images
 * in the cache while it still holds them.
 */
#include "filmstrip.h"

#include "CommonBinaryData.h"
#include "png_decoder.h"
#include "product_description.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace Quill
{
juce::Image loadImage (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return {};
    // Keyed as ImageCache::getFromMemory keys it, so that both find the same image.
    const auto key = (juce::int64) (juce::pointer_sized_int) data;
    if (auto cached = juce::ImageCache::getFromHashCode (key); cached.isValid())
        return cached;
    auto image = decodePng (data, (std::size_t) size);
    // A null result means that decodePng declined the data; getFromMemory then decodes the picture
    // and caches it itself.
    if (image.isNull())
        return juce::ImageCache::getFromMemory (data, size);
    juce::ImageCache::addImageToCache (image, key);
    return image;
}

juce::Image loadPluginImage (const juce::String& identifier)
{
    int size = 0;
    const char* data = productDescription().pictures.getNamedResource (identifier.toRawUTF8(), size);
    return loadImage (data, size);
}

juce::Image loadCommonImage (const juce::String& identifier)
{
    int size = 0;
    const char* data = CommonBinaryData::getNamedResource (identifier.toRawUTF8(), size);
    return loadImage (data, size);
}

void preloadPluginImages()
{
    struct Resource
    {
        const char* data;
        int size;
    };
    const auto& set = productDescription().pictures;
    std::vector<Resource> pictures;
    for (int i = 0; i < set.count; ++i)
    {
        Resource r { nullptr, 0 };
        r.data = set.getNamedResource (set.identifiers[i], r.size);
        if (r.data != nullptr && juce::String (set.fileNames[i]).endsWithIgnoreCase (".png"))
            pictures.push_back (r);
    }
    // Starting with the biggest keeps a long decode from being left to one thread at the end.
    std::sort (pictures.begin(), pictures.end(), [] (auto& a, auto& b) { return a.size > b.size; });

    juce::ImageCache::getFromHashCode (0); // the cache itself is created on this thread
    std::atomic<size_t> next { 0 };
    const auto decode = [&]
    {
        // The atomic increment gives each index to a single thread, and a thread stops once its
        // index is past the end.
        for (size_t i; (i = next++) < pictures.size();)
            loadImage (pictures[i].data, pictures[i].size);
    };

    std::vector<std::thread> helpers;
    const unsigned cores = std::max (1u, std::thread::hardware_concurrency());
    // Counting from 1 leaves a share for the calling thread: 8 cores give three helpers, one core
    // gives none.
    for (unsigned h = 1; h < std::min<unsigned> (cores, 4); ++h)
        helpers.emplace_back (decode);
    decode();
    // The helpers use this function's locals by reference, so they must finish before it returns.
    for (auto& helper : helpers)
        helper.join();
}

void drawFrame (juce::Graphics& g, const juce::Image& strip, int column, int row, int frameWidth, int frameHeight,
                juce::Rectangle<int> destination)
{
    if (! strip.isValid() || frameWidth <= 0 || frameHeight <= 0)
        return;
    g.drawImage (strip, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                 column * frameWidth, row * frameHeight, frameWidth, frameHeight);
}
} // namespace Quill
