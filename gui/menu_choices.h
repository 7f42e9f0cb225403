#pragma once

#include "menu.h"

#include <array>

namespace Quill::MenuChoices
{
// One row per setting choice: its item ID, menu text, string stored in the settings
// file and what applying it sets (drag pixels, or UI scale).
struct Choice
{
    Menu::MenuChoice id;
    const char* text;
    const char* stored;
    double amount;
};

inline constexpr std::array<Choice, 2> knobModes { {
    { Menu::knobModeLinear, "Linear", "linear", 0.0 },
    { Menu::knobModeCircular, "Circular", "circular", 0.0 },
} };

inline constexpr std::array<Choice, 3> sensitivities { {
    { Menu::sensitivityNormal, "Normal", "normal", 215.0 },
    { Menu::sensitivityMedium, "Medium", "medium", 290.0 },
    { Menu::sensitivityLow, "Low", "low", 370.0 },
} };

inline constexpr std::array<Choice, 6> uiSizes { {
    { Menu::uiSizeXS, "XS (80%)", "xs", 0.8 },
    { Menu::uiSizeS, "S (90%)", "s", 0.9 },
    { Menu::uiSizeM, "M (100%)", "m", 1.0 },
    { Menu::uiSizeL, "L (110%)", "l", 1.1 },
    { Menu::uiSizeXL, "XL (150%)", "xl", 1.5 },
    { Menu::uiSizeXXL, "XXL (200%)", "xxl", 2.0 },
} };

inline constexpr const char* knobModeKey = "knob_mode";
inline constexpr const char* sensitivityKey = "knob_sensitivity";
inline constexpr const char* uiSizeKey = "gui_size";

// The row of `id`, or the first row when `id` is not one of them.
template <size_t N>
const Choice& find (const std::array<Choice, N>& choices, int id)
{
    for (const auto& c : choices)
        if (c.id == id)
            return c;
    return choices.front();
}

// The row whose stored string is exactly `stored`, or `fallback`'s row.
template <size_t N>
Menu::MenuChoice fromStored (const std::array<Choice, N>& choices, const juce::String& stored,
                             Menu::MenuChoice fallback)
{
    for (const auto& c : choices)
        if (stored == c.stored)
            return c.id;
    return fallback;
}
} // namespace Quill::MenuChoices
