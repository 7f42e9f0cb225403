#include "lettering.h"
#include "panel_layout.h"
#include "panel_parts.h"
#include "parameter_index.h"
#include "scales.h"
#include "text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
namespace L = Artwork::Lettering;
namespace Panel = Artwork::Panel;
using Role = Panel::Label::Role;

struct Placed
{
    const char* control;
    Role role;
    juce::Rectangle<float> box;
};

std::vector<Placed> everyControlLabel()
{
    std::vector<Placed> all;
    for (const auto& c : Quill::CorvanePanel::controls)
        for (const auto& label : Panel::controlLabels (c))
            all.push_back ({ c.legend, label.role, label.ink.getBounds() });
    return all;
}

// Clear space between two boxes: along the axis on which they are farther apart.
float gapBetween (juce::Rectangle<float> a, juce::Rectangle<float> b)
{
    const float dx = std::max (a.getX() - b.getRight(), b.getX() - a.getRight());
    const float dy = std::max (a.getY() - b.getBottom(), b.getY() - a.getBottom());
    return std::max (dx, dy);
}
} // namespace

// Every letter the generator draws is set in one of the lettering styles: the capitals
// of each, measured on the font's own outlines, stand at least the readable minimum tall
// at 100 %.
TEST (Lettering, EveryStyleIsReadableAt100Percent)
{
    for (const auto& [name, style] : L::all)
        EXPECT_GE (Artwork::Text::capHeight (style->font()), L::minimumCapHeight) << name;
}

// The controls' lettering does not crowd: between any two pieces there are at least
// 4 pixels of bare panel at 100 %, so that no figure runs into a legend, and all of it
// lies on the panel.
TEST (Lettering, LabelsKeepClearOfEachOther)
{
    constexpr float minimumGap = 4.0f;
    const juce::Rectangle<float> panel (0.0f, 0.0f, (float) Quill::CorvanePanel::width,
                                        (float) Quill::CorvanePanel::height);
    const auto labels = everyControlLabel();
    for (size_t i = 0; i < labels.size(); ++i)
    {
        const auto& a = labels[i];
        EXPECT_TRUE (panel.contains (a.box)) << a.control << " " << a.box.toString();
        for (size_t j = i + 1; j < labels.size(); ++j)
        {
            const auto& b = labels[j];
            EXPECT_GE (gapBetween (a.box, b.box), minimumGap)
                << a.control << " " << a.box.toString() << " and " << b.control << " " << b.box.toString();
        }
    }
}

// A scale of figures names its unit beside its legend, as the host's texts name it, so
// that kilohertz do not read as hertz and times have a unit at all.
TEST (Lettering, ScalesOfFiguresNameTheirUnits)
{
    namespace P = Quill::CorvaneParam;
    const struct
    {
        int parameter;
        const char* unit;
    } cases[] = {
        { P::scLowFreq, "Hz" }, { P::scHighFreq, "kHz" }, { P::attack, "ms" }, { P::release, "s" },
        { P::threshold, "dB" }, { P::makeUpGain, "dB" },  { P::scLink, "%" },  { P::mix, "%" },
        { P::scLowQ, "" },      { P::ratio, "" },         { P::knee, "" },     { P::detector, "" },
    };
    for (const auto& c : cases)
    {
        const auto* control = Quill::CorvanePanel::findControl (c.parameter);
        ASSERT_NE (control, nullptr) << c.parameter;
        EXPECT_EQ (Artwork::scaleUnit (c.parameter), c.unit) << control->legend;
        const auto labels = Panel::controlLabels (*control);
        const bool shown =
            std::any_of (labels.begin(), labels.end(), [] (const auto& l) { return l.role == Role::unit; });
        EXPECT_EQ (shown, *c.unit != 0) << control->legend;
    }
}
