/*
 * Reads values typed with a unit and converts them between units, all through one table.
 * readTypedValue splits a text into a number and a known unit, and unitOfText runs the same parser
 * over a text the program shows. convertToUnit then scales by way of the quantity's first unit,
 * and unitsLike lists what would have converted.
 */
#include "value_units.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace Quill::Render
{
namespace
{
    // The units a parameter's text can carry, each with what it measures and its size in
    // that quantity's first unit.
    struct Unit
    {
        const char* text;
        const char* quantity;
        double scale;
    };

    constexpr std::array<Unit, 7> units { {
        { "s", "time", 1.0 },
        { "ms", "time", 0.001 },
        { "Hz", "frequency", 1.0 },
        { "kHz", "frequency", 1000.0 },
        { "dB", "level", 1.0 },
        { "%", "share", 1.0 },
        { ":1", "ratio", 1.0 },
    } };

    const Unit* findUnit (const juce::String& text)
    {
        for (const auto& unit : units)
            if (text.equalsIgnoreCase (unit.text))
                return &unit;
        return nullptr;
    }

    // Skips a run of digits; returns whether there was one.
    bool skipDigits (juce::String::CharPointerType& p)
    {
        const auto start = p;
        while (p.isDigit())
            ++p;
        return p != start;
    }
} // namespace

std::optional<TypedValue> readTypedValue (const juce::String& text)
{
    // The sign test below and strtod know only the ASCII minus, so U+2212 is replaced first.
    const auto plain = text.trim().replace (juce::String::charToString (0x2212), "-");
    auto p = plain.getCharPointer();
    const auto start = p;
    if (*p == '+' || *p == '-')
        ++p;
    bool digits = skipDigits (p);
    if (*p == '.')
    {
        ++p;
        // skipDigits stands first so that it runs even after whole digits; the other order would
        // stop at "0." in "0.5". Both ".5" and "5." pass, a lone "." does not.
        digits = skipDigits (p) || digits;
    }
    if (! digits)
        return std::nullopt;
    if (*p == 'e' || *p == 'E')
    {
        // Scanned on a copy, so an "e" without digits stays in the unit part: "2e3 Hz" reads as
        // 2000 Hz, while "2e" is refused for its unknown unit "e".
        auto exponent = p + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        if (skipDigits (exponent))
            p = exponent;
    }

    const auto numberText = juce::String (start, p);
    const auto unit = juce::String (p).trimStart();
    if (unit.isNotEmpty() && findUnit (unit) == nullptr)
        return std::nullopt;
    const double number = std::strtod (numberText.toRawUTF8(), nullptr);
    // Digits can still overflow: "1e999" becomes infinity and is refused.
    if (! std::isfinite (number))
        return std::nullopt;
    return TypedValue { number, unit };
}

juce::String unitOfText (const juce::String& shown)
{
    const auto value = readTypedValue (shown);
    return value.has_value() ? value->unit : juce::String();
}

std::optional<double> convertToUnit (const TypedValue& value, const juce::String& shownUnit)
{
    // A bare number counts as already being in the shown unit, even one the table lacks.
    if (value.unit.isEmpty())
        return value.number;
    const auto* from = findUnit (value.unit);
    const auto* to = findUnit (shownUnit);
    if (from == nullptr || to == nullptr || juce::String (from->quantity) != to->quantity)
        return std::nullopt;
    // 0.5 kHz shown in Hz: 0.5 * 1000 / 1 = 500.
    return value.number * from->scale / to->scale;
}

juce::String unitsLike (const juce::String& shownUnit)
{
    const auto* shown = findUnit (shownUnit);
    juce::StringArray names;
    for (const auto& unit : units)
        if (shown != nullptr && juce::String (unit.quantity) == shown->quantity)
            names.add (unit.text);
    return names.joinIntoString (" or ");
}
} // namespace Quill::Render
