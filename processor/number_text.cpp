/*
 * Converts numbers to fixed-width text and back. The value is first scaled to a whole number, so
 * rounding happens once and the sign, padding and decimal point are then handled as plain text.
 */
#include "number_text.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Quill
{
namespace
{
    double powerOfTen (int decimals)
    {
        double p = 1.0;
        for (int i = 0; i < decimals; ++i)
            p *= 10.0;
        return p;
    }

    int64_t roundedScaled (double x, int decimals)
    {
        const double scaled = std::round (x * powerOfTen (decimals)); // halves away from zero
        // A 32-bit integer: keep huge or non-finite values from overflowing the conversion.
        constexpr double lo = std::numeric_limits<int32_t>::min();
        constexpr double hi = std::numeric_limits<int32_t>::max();
        // The negated comparison also catches NaN, which becomes 0; values below the range become
        // lo.
        if (! (scaled >= lo))
            return std::isnan (scaled) ? 0 : (int64_t) lo;
        return (int64_t) std::min (scaled, hi);
    }
} // namespace

juce::String fixedWidthNumber (double x, int decimals, int width)
{
    const int64_t n = roundedScaled (x, decimals);
    juce::String digits (std::abs (n));
    // Guarantees a digit before the point: 0.05 with two decimals scales to 5, is padded to 005
    // and ends as 0.05.
    if (digits.length() < decimals + 1)
        digits = juce::String::repeatedString ("0", decimals + 1 - digits.length()) + digits;

    if (decimals > 0)
        digits = digits.dropLastCharacters (decimals) + "." + digits.getLastCharacters (decimals);

    if (n < 0)
        digits = "-" + digits;

    // Cuts without rounding again, counting sign and point: -12.37 at width 5 gives -12.3.
    return digits.substring (0, width);
}

double readLeadingNumber (const juce::String& text)
{
    auto p = text.getCharPointer();
    const double value = juce::CharacterFunctions::readDoubleValue (p);
    return std::isnan (value) ? 0.0 : value;
}
} // namespace Quill
