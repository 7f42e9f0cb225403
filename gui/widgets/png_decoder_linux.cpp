/*
 * Decodes a narrow kind of PNG into a JUCE image. The chunks are walked first, giving the
 * dimensions and the joined compressed data; that is inflated into one block of filtered rows,
 * which are then unfiltered in place from top to bottom and copied into the image's pixels. A
 * failure at any of these stages ends in a null image. The inflated block lives until the copy is
 * done, while the pixels belong to the reference-counted image.
 */
#include "png_decoder.h"

#include <libdeflate.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace Quill
{
namespace
{
    constexpr std::uint8_t signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    // With sides up to 65536, a row takes at most 262144 bytes, which keeps the int strides far
    // from overflow.
    constexpr std::uint32_t maxSide = 1u << 16;

    std::uint32_t bigEndian32 (const std::uint8_t* p)
    {
        // The casts come before the shifts because a byte promoted to int could be shifted into
        // the sign bit.
        return (std::uint32_t) p[0] << 24 | (std::uint32_t) p[1] << 16 | (std::uint32_t) p[2] << 8 | p[3];
    }

    struct PngLayout
    {
        std::uint32_t width = 0, height = 0;
        bool hasAlpha = false;
        std::vector<std::uint8_t> compressed; // the IDAT chunks' data, joined

        std::size_t bytesPerPixel() const { return hasAlpha ? 4 : 3; }
        // Bytes of pixels in a row, without the filter byte that precedes them in the inflated
        // data.
        std::size_t stride() const { return width * bytesPerPixel(); }
    };

    bool readHeader (const std::uint8_t* d, std::uint32_t length, PngLayout& png)
    {
        if (length != 13)
            return false;
        png.width = bigEndian32 (d);
        png.height = bigEndian32 (d + 4);
        const auto bitDepth = d[8], colourType = d[9], compression = d[10], filter = d[11], interlace = d[12];
        // Colour type 6 is RGBA and 2 is RGB; the check below refuses the others, so false can
        // only mean RGB in an accepted file.
        png.hasAlpha = colourType == 6;
        return png.width > 0 && png.height > 0 && png.width <= maxSide && png.height <= maxSide && bitDepth == 8
            && (colourType == 2 || colourType == 6) && compression == 0 && filter == 0 && interlace == 0;
    }

    // Walks the chunks; false for anything this decoder leaves to JUCE (a palette, a
    // transparency chunk, a chunk running past the end, no header first).
    bool readChunks (const std::uint8_t* data, std::size_t size, PngLayout& png)
    {
        if (size < sizeof signature || std::memcmp (data, signature, sizeof signature) != 0)
            return false;
        bool headerSeen = false;
        // A chunk has 12 bytes around its body: length, type and checksum. The position never
        // passes the size, so the subtraction cannot wrap.
        for (std::size_t at = sizeof signature; size - at >= 12;)
        {
            const std::uint32_t length = bigEndian32 (data + at);
            const std::uint8_t* type = data + at + 4;
            const std::uint8_t* body = data + at + 8;
            // Subtracting from what is left, rather than adding to the position, keeps a huge
            // length from wrapping round.
            if (length > size - at - 12)
                return false;
            // The header must come first and once, as all later sizes rest on it. The compressed
            // stream may be split over several IDAT chunks, hence the joining; chunk types not
            // named here are skipped.
            if (std::memcmp (type, "IHDR", 4) == 0)
            {
                if (headerSeen || ! readHeader (body, length, png))
                    return false;
                headerSeen = true;
            }
            else if (! headerSeen || std::memcmp (type, "PLTE", 4) == 0 || std::memcmp (type, "tRNS", 4) == 0)
                return false;
            else if (std::memcmp (type, "IDAT", 4) == 0)
                png.compressed.insert (png.compressed.end(), body, body + length);
            else if (std::memcmp (type, "IEND", 4) == 0)
                return ! png.compressed.empty();
            at += 12 + (std::size_t) length;
        }
        // The data ran out before an IEND chunk, so the file is cut short.
        return false;
    }

    // Memory for the inflated rows and the decoded pixels, tens of megabytes for a
    // filmstrip, mapped in huge pages where the system allows: touching that much a small
    // page at a time costs more than the decoding itself. Less than a huge page keeps to
    // small pages, so that a small picture does not hold a whole huge one.
    class HugePageMemory
    {
    public:
        // The mapping is rounded up to whole huge pages, so 3 MiB maps 4 MiB, but size keeps the
        // number asked for, which inflate compares with its output.
        explicit HugePageMemory (std::size_t bytes)
            : size (bytes)
            , mappedSize (bytes < hugePage ? bytes : (bytes + hugePage - 1) / hugePage * hugePage)
        {
            // On failure the start stays null, so owners must test data() before use.
            void* p = mmap (nullptr, mappedSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED)
                return;
            // This is only advice: if the system declines, the mapping works with small pages, so
            // the result is not checked.
            if (bytes >= hugePage)
                madvise (p, mappedSize, MADV_HUGEPAGE);
            start = static_cast<std::uint8_t*> (p);
        }
        ~HugePageMemory()
        {
            if (start != nullptr)
                munmap (start, mappedSize);
        }
        // A copy would unmap the same block a second time.
        HugePageMemory (const HugePageMemory&) = delete;
        HugePageMemory& operator= (const HugePageMemory&) = delete;

        std::uint8_t* data() const { return start; }
        const std::size_t size;

    private:
        static constexpr std::size_t hugePage = 2 * 1024 * 1024;
        const std::size_t mappedSize;
        std::uint8_t* start = nullptr;
    };

    // A software image whose pixels live in huge pages; otherwise what JUCE's own software
    // images are (same strides, same renderer).
    class HugePagePixelData : public juce::ImagePixelData
    {
    public:
        // Rows are padded to a multiple of four bytes: 5 RGB pixels take 15 bytes and get a stride
        // of 16.
        HugePagePixelData (juce::Image::PixelFormat format, int w, int h)
            : ImagePixelData (format, w, h)
            , pixelStride (format == juce::Image::RGB ? 3 : 4)
            , lineStride ((pixelStride * w + 3) & ~3)
            , memory ((std::size_t) lineStride * (std::size_t) h)
        {
        }

        bool isValid() const { return memory.data() != nullptr; }

        std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
        {
            // Drawing is about to change the pixels, so listeners are told first. The image made
            // from this object holds a reference that keeps the pixels alive for the renderer.
            sendDataChangeMessage();
            return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
        }

        void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y,
                                   juce::Image::BitmapData::ReadWriteMode mode) override
        {
            const auto offset =
                (std::size_t) x * (std::size_t) pixelStride + (std::size_t) y * (std::size_t) lineStride;
            bitmap.data = memory.data() + offset;
            // What remains from the requested pixel to the end of the block, not the size of the
            // requested area.
            bitmap.size = (std::size_t) height * (std::size_t) lineStride - offset;
            bitmap.pixelFormat = pixelFormat;
            bitmap.lineStride = lineStride;
            bitmap.pixelStride = pixelStride;
            if (mode != juce::Image::BitmapData::readOnly)
                sendDataChangeMessage();
        }

        juce::ImagePixelData::Ptr clone() override
        {
            auto* ours = new HugePagePixelData (pixelFormat, width, height);
            // The pointer owns the new object at once, so replacing it below frees a copy whose
            // mapping failed.
            juce::ImagePixelData::Ptr copy (ours);
            if (! ours->isValid())
                copy = juce::SoftwareImageType().create (pixelFormat, width, height, false);
            juce::Image target (copy);
            const juce::Image::BitmapData to (target, juce::Image::BitmapData::writeOnly);
            // Copying goes row by row because the fallback image sets its own stride; the padding
            // is left out.
            for (int y = 0; y < height; ++y)
                std::memcpy (to.getLinePointer (y), memory.data() + (std::size_t) y * (std::size_t) lineStride,
                             (std::size_t) (width * pixelStride));
            return copy;
        }

        std::unique_ptr<juce::ImageType> createType() const override
        {
            return std::make_unique<juce::SoftwareImageType>();
        }

    private:
        // These must stay declared before the memory, whose size is computed from the line stride.
        const int pixelStride, lineStride;
        HugePageMemory memory;
    };

    bool inflate (const PngLayout& png, HugePageMemory& rows)
    {
        if (rows.data() == nullptr)
            return false;
        std::unique_ptr<libdeflate_decompressor, void (*) (libdeflate_decompressor*)> decompressor (
            libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
        if (decompressor == nullptr)
            return false;
        std::size_t produced = 0;
        // The output must fill the block exactly. A longer stream fails for lack of space, and a
        // shorter one is caught by the produced count, so no row is read that was not written.
        return libdeflate_zlib_decompress (decompressor.get(), png.compressed.data(), png.compressed.size(),
                                           rows.data(), rows.size, &produced)
            == LIBDEFLATE_SUCCESS
            && produced == rows.size;
    }

    // Picks the neighbour (a left, b above, c above left) closest to a + b - c, with ties going to
    // a, then b. For 10, 20 and 12 the estimate is 18, so 20 is returned. The arithmetic needs
    // int, as the estimate can leave the byte range.
    std::uint8_t paeth (int a, int b, int c)
    {
        const int p = a + b - c, pa = std::abs (p - a), pb = std::abs (p - b), pc = std::abs (p - c);
        return (std::uint8_t) (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
    }

    // Undoes one row's filter in place; `above` is the row before, already unfiltered
    // (zeros for the first).
    bool unfilter (int filter, std::uint8_t* row, const std::uint8_t* above, std::size_t length, std::size_t bpp)
    {
        switch (filter)
        {
            case 0: return true;
            case 1:
                // The first pixel has no left neighbour and stays as it is. Going forwards
                // matters, since the byte to the left must already be restored. Sums wrap at 256:
                // 200 + 100 gives 44.
                for (std::size_t i = bpp; i < length; ++i)
                    row[i] = (std::uint8_t) (row[i] + row[i - bpp]);
                return true;
            case 2:
                for (std::size_t i = 0; i < length; ++i)
                    row[i] = (std::uint8_t) (row[i] + above[i]);
                return true;
            case 3:
                // The sum is formed in int before halving, so its ninth bit survives: 200 and 101
                // average to 150.
                for (std::size_t i = 0; i < length; ++i)
                    row[i] = (std::uint8_t) (row[i] + (((i >= bpp ? row[i - bpp] : 0) + above[i]) >> 1));
                return true;
            case 4:
                // In the first pixel, left and above left count as zero, and the predictor then
                // comes down to the byte above.
                for (std::size_t i = 0; i < length; ++i)
                    row[i] = (std::uint8_t) (row[i]
                                             + (i >= bpp ? paeth (row[i - bpp], above[i], above[i - bpp]) : above[i]));
                return true;
            // An unknown filter number makes toImage give up the whole picture.
            default: return false;
        }
    }

    // The same pixel conversion as JUCE's PNG loader, so that both give identical images.
    void copyRow (const std::uint8_t* src, std::uint8_t* dest, int pixelStride, std::uint32_t width, bool hasAlpha)
    {
        for (std::uint32_t x = 0; x < width; ++x, dest += pixelStride)
            if (hasAlpha)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*> (dest);
                pixel->setARGB (src[4 * x + 3], src[4 * x], src[4 * x + 1], src[4 * x + 2]);
                // JUCE's ARGB pixels hold colours already multiplied by alpha, whereas PNG stores
                // them unmultiplied.
                pixel->premultiply();
            }
            else
                reinterpret_cast<juce::PixelRGB*> (dest)->setARGB (0, src[3 * x], src[3 * x + 1], src[3 * x + 2]);
    }

    juce::Image toImage (const PngLayout& png, const HugePageMemory& rows)
    {
        auto* pixels = new HugePagePixelData (png.hasAlpha ? juce::Image::ARGB : juce::Image::RGB, (int) png.width,
                                              (int) png.height);
        // The image takes ownership before the check, so the early returns below free the pixels.
        juce::Image image (pixels);
        if (! pixels->isValid())
            return {};
        image.getProperties()->set ("originalImageHadAlpha", png.hasAlpha);
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

        const std::size_t stride = png.stride();
        const std::vector<std::uint8_t> zeros (stride, 0);
        const std::uint8_t* above = zeros.data();
        for (std::uint32_t y = 0; y < png.height; ++y)
        {
            // A row occupies its stride plus one filter byte: 10 RGBA pixels make 41 bytes, so row
            // 2 starts at 82.
            std::uint8_t* row = rows.data() + (std::size_t) y * (stride + 1);
            if (! unfilter (row[0], row + 1, above, stride, png.bytesPerPixel()))
                return {};
            copyRow (row + 1, bitmap.getLinePointer ((int) y), bitmap.pixelStride, png.width, png.hasAlpha);
            // The next row's filter needs this row restored, so rows cannot be taken out of order.
            above = row + 1;
        }
        return image;
    }
} // namespace

juce::Image decodePng (const void* data, std::size_t size)
{
    PngLayout png;
    if (data == nullptr || ! readChunks (static_cast<const std::uint8_t*> (data), size, png))
        return {};
    // The extra byte per row is its filter number: 100 x 50 RGB needs 301 * 50 = 15050 bytes.
    HugePageMemory rows ((png.stride() + 1) * png.height);
    return inflate (png, rows) ? toImage (png, rows) : juce::Image();
}
} // namespace Quill
