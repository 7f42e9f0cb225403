#pragma once

#include "detector_and_meter_modes.h"
#include "parameter_index.h"

#include <array>

// The compressor's front panel as data: where every control sits, which filmstrip
// draws it and what is engraved beside it. The editor places its widgets from this
// table; the artwork generator draws legends, scales and the meter face around the
// same places, so the two cannot disagree. Coordinates are editor pixels; the
// artwork is drawn at twice that.
namespace Quill::CorvanePanel
{
enum class Widget
{
    toggle,     // on/off lamp bound to a parameter
    meterLamp,  // lamp that selects one choice of "Meter Switch"
    knob,       // 96 x 96 filmstrip knob
    selector,   // a knob with one frame per choice of its parameter
    needleMeter // filmstrip needle over the meter face
};

struct Rect
{
    int x, y, width, height;
};

struct Control
{
    Widget widget;
    int parameterIndex;   // CorvaneParam index; the needle meter has none (-1)
    int choice;           // meter lamps: the "Meter Switch" choice; meter: meter index
    int centreX, centreY; // widgets are constructed from their centre and size
    int width, height;
    const char* resource; // identifier in PluginBinaryData
    int numFrames;        // filmstrip rows
    int numColumns;       // filmstrip columns; column 0 is the normal look
    const char* legend;   // engraved on the panel; empty for the meter

    // The widgets' own rule: halves truncated toward zero.
    constexpr Rect bounds() const { return { centreX - width / 2, centreY - height / 2, width, height }; }
};

inline constexpr int width = 1280;
inline constexpr int height = 280;
inline constexpr int artworkScale = 2;
inline constexpr int knobSize = 96;
inline constexpr int needleMeterIndex = 0;

// Degrees either side of twelve o'clock through which a knob's art turns from its
// first frame to its last; circular dragging turns through the same angles. The
// selector's positions lie closer together, between its legends.
inline constexpr float knobHalfSweepDegrees = 150.0f;
inline constexpr float selectorHalfSweepDegrees = 125.0f;

// The invisible area over the name plate that opens the about panel.
inline constexpr Rect aboutHotSpot { 979, 205, 146, 36 };

// The about panel's version line: its left edge lies this far from the right edge.
inline constexpr int versionLineRightInset = 140;
inline constexpr int versionLineY = 15;

namespace P = CorvaneParam;
namespace M = MeterMode;
using W = Widget;

// In the editor's creation order, back to front.
// clang-format off
inline constexpr std::array<Control, 21> controls { {
    { W::toggle,      P::power,           -1,                 129,  58,  28,  29, "PowerLed_png",    2,   1, "POWER" },
    { W::toggle,      P::scFilterInvert,  -1,                 286, 140,  28,  29, "Led_png",         2,   2, "INVERT" },
    { W::toggle,      P::scListen,        -1,                 445,  58,  28,  29, "Led_png",         2,   2, "LISTEN" },
    { W::toggle,      P::extSc,           -1,                 445, 217,  28,  29, "Led_png",         2,   2, "EXT SC" },
    { W::meterLamp,   P::meterSwitch,     M::in,             1031, 167,  19,  19, "MeterLed_png",    2,   2, "IN" },
    { W::meterLamp,   P::meterSwitch,     M::out,            1053, 167,  19,  19, "MeterLed_png",    2,   2, "OUT" },
    { W::meterLamp,   P::meterSwitch,     M::gainReduction,  1076, 167,  19,  19, "MeterLed_png",    2,   2, "GR" },
    { W::knob,        P::scLink,          -1,                 128, 141,  96,  96, "KnobGreenA_png",  101, 2, "SC LINK" },
    { W::knob,        P::scLowFreq,       -1,                 234,  83,  96,  96, "KnobSilverA_png", 101, 1, "LOW FREQ" },
    { W::knob,        P::scLowQ,          -1,                 234, 198,  96,  96, "KnobSilverA_png", 101, 1, "LOW Q" },
    { W::knob,        P::scHighFreq,      -1,                 340,  83,  96,  96, "KnobSilverA_png", 101, 1, "HIGH FREQ" },
    { W::knob,        P::scHighQ,         -1,                 340, 198,  96,  96, "KnobSilverA_png", 101, 1, "HIGH Q" },
    { W::knob,        P::attack,          -1,                 549,  83,  96,  96, "KnobSilverB_png", 101, 1, "ATTACK" },
    { W::knob,        P::release,         -1,                 549, 198,  96,  96, "KnobSilverB_png", 101, 1, "RELEASE" },
    { W::knob,        P::threshold,       -1,                 656, 141,  96,  96, "KnobGreenA_png",  101, 2, "THRESHOLD" },
    { W::selector,    P::detector,        -1,                 445, 141,  96,  96, "KnobGreenB_png",  4,   1, "DETECTOR" },
    { W::knob,        P::ratio,           -1,                 761,  83,  96,  96, "KnobSilverC_png", 101, 1, "RATIO" },
    { W::knob,        P::knee,            -1,                 761, 198,  96,  96, "KnobSilverC_png", 101, 1, "KNEE" },
    { W::knob,        P::makeUpGain,      -1,                 866,  83,  96,  96, "KnobSilverC_png", 101, 1, "MAKE-UP" },
    { W::knob,        P::mix,             -1,                 866, 198,  96,  96, "KnobSilverC_png", 101, 1, "MIX" },
    { W::needleMeter, -1,                 needleMeterIndex,  1053,  95, 202, 115, "VUMeter_png",     101, 1, "" },
} };
// clang-format on

// The control bound to a parameter (the first one, for "Meter Switch"), or null.
constexpr const Control* findControl (int parameterIndex)
{
    for (const auto& c : controls)
        if (c.parameterIndex == parameterIndex)
            return &c;
    return nullptr;
}

constexpr bool isRotary (const Control& c)
{
    return c.widget == Widget::knob || c.widget == Widget::selector;
}

constexpr float halfSweepDegrees (const Control& c)
{
    return c.widget == Widget::selector ? selectorHalfSweepDegrees : knobHalfSweepDegrees;
}

constexpr const Control& needleMeter()
{
    return controls.back();
}
} // namespace Quill::CorvanePanel
