#include "CommonBinaryData.h"
#include "PluginBinaryData.h"
#include "corvane_dsp.h"
#include "filmstrip.h"
#include "panel_layout.h"
#include "parameter_table.h"

#include <juce_graphics/juce_graphics.h>

#include <iostream>

// Composites the editor's window from the embedded pictures, the way the widgets
// will draw it: the panel, every knob and lamp at its parameter's default and the
// needle at rest, with the footer's banner and settings symbol. With --sheet it lays
// out frames of every strip instead, at full resolution, for review.
namespace
{
namespace Layout = Quill::CorvanePanel;
using Layout::Control;

constexpr int footerHeight = 29;

juce::Image resource (const char* identifier)
{
    int size = 0;
    const char* data = PluginBinaryData::getNamedResource (identifier, size);
    if (data == nullptr)
        data = CommonBinaryData::getNamedResource (identifier, size);
    return juce::ImageCache::getFromMemory (data, size);
}

// Copies frame (column, row) of a strip into the destination, scaled to fit it.
void drawFrame (juce::Graphics& g, const juce::Image& strip, int rows, int columns, int column, int row,
                juce::Rectangle<int> dest)
{
    const int w = strip.getWidth() / columns, h = strip.getHeight() / rows;
    g.drawImage (strip, dest.getX(), dest.getY(), dest.getWidth(), dest.getHeight(), column * w, row * h, w, h);
}

float defaultOf (int parameterIndex)
{
    return Quill::corvaneParameters[(size_t) parameterIndex].defaultValue;
}

// The row each widget draws for its parameter's default (or, for the needle, the
// DSP's meter value before any audio), by the widgets' own rounding.
int rowOf (const Control& c, bool poweredOn)
{
    using W = Layout::Widget;
    switch (c.widget)
    {
        case W::knob:
        case W::selector:
        {
            const auto& info = Quill::corvaneParameters[(size_t) c.parameterIndex];
            const double range =
                info.kind == Quill::CorvaneParameterInfo::Kind::choice ? info.choiceList().size() - 1 : 1.0;
            return Quill::nearestFrame (defaultOf (c.parameterIndex) / range, c.numFrames);
        }
        case W::toggle:
            return (c.parameterIndex == Quill::CorvaneParam::power ? poweredOn : defaultOf (c.parameterIndex) != 0.0f)
                ? 1
                : 0;
        case W::meterLamp: return (int) defaultOf (c.parameterIndex) == c.choice ? 1 : 0;
        case W::needleMeter:
        {
            Quill::CorvaneDsp dsp (nullptr);
            dsp.powerOn = poweredOn;
            return Quill::nearestFrame (dsp.getMeterValue (Layout::needleMeterIndex), c.numFrames);
        }
    }
    return 0;
}

juce::Image composite (bool poweredOn, int scale)
{
    const int w = Layout::width, h = Layout::height + footerHeight;
    juce::Image window (juce::Image::RGB, w * scale, h * scale, true);
    juce::Graphics g (window);
    g.addTransform (juce::AffineTransform::scale ((float) scale));
    g.fillAll (juce::Colours::black);
    g.drawImage (resource (poweredOn ? "Background_png" : "BackgroundOff_png"),
                 { 0.0f, 0.0f, (float) w, (float) Layout::height });
    for (const auto& c : Layout::controls)
    {
        const auto b = c.bounds();
        drawFrame (g, resource (c.resource), c.numFrames, c.numColumns, 0, rowOf (c, poweredOn),
                   { b.x, b.y, b.width, b.height });
    }
    drawFrame (g, resource ("banner_png"), 2, 1, 0, 0, { 2, h - footerHeight + 2, 171, 27 });
    drawFrame (g, resource ("settings_png"), 2, 1, 0, 0, { w - 46, h - 28, 23, 27 });
    return window;
}
// Frames of every strip at their own resolution: the needle over the meter face at
// rows 0, 50 and 100; knobs at 0, 50 and 100 (and the disabled column); the
// selector's four positions; lamps in both rows and columns; the footer's buttons.
juce::Image sheet()
{
    juce::Image out (juce::Image::RGB, 1600, 1100, true);
    juce::Graphics g (out);
    g.fillAll (juce::Colour (0xff2e3238));
    const auto panel = resource ("Background_png");
    const auto face = Layout::needleMeter().bounds();
    const juce::Rectangle<int> faceArea (face.x * 2, face.y * 2, face.width * 2, face.height * 2);
    for (int i = 0; i < 3; ++i)
    {
        const juce::Rectangle<int> dest (10 + i * 420, 10, faceArea.getWidth(), faceArea.getHeight());
        g.drawImage (panel, dest.getX(), dest.getY(), dest.getWidth(), dest.getHeight(), faceArea.getX(),
                     faceArea.getY(), faceArea.getWidth(), faceArea.getHeight());
        drawFrame (g, resource ("VUMeter_png"), 101, 1, 0, i * 50, dest);
    }
    struct Strip
    {
        const char* id;
        int rows, columns, column;
    };
    const Strip knobs[] = { { "KnobGreenA_png", 101, 2, 0 },
                            { "KnobGreenA_png", 101, 2, 1 },
                            { "KnobSilverA_png", 101, 1, 0 },
                            { "KnobSilverB_png", 101, 1, 0 },
                            { "KnobSilverC_png", 101, 1, 0 } };
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 3; ++i)
            drawFrame (g, resource (knobs[k].id), knobs[k].rows, knobs[k].columns, knobs[k].column, i * 50,
                       { 10 + (k % 3) * 3 * 170 + i * 170, 260 + (k / 3) * 190, 192, 192 });
    for (int i = 0; i < 4; ++i)
        drawFrame (g, resource ("KnobGreenB_png"), 4, 1, 0, i, { 10 + i * 170, 640, 192, 192 });
    const Strip lamps[] = { { "Led_png", 2, 2, 0 },
                            { "Led_png", 2, 2, 1 },
                            { "MeterLed_png", 2, 2, 0 },
                            { "MeterLed_png", 2, 2, 1 },
                            { "PowerLed_png", 2, 1, 0 } };
    for (int k = 0; k < 5; ++k)
        for (int row = 0; row < 2; ++row)
            drawFrame (g, resource (lamps[k].id), 2, lamps[k].columns, lamps[k].column, row,
                       { 20 + k * 130 + row * 60, 860, 56, 56 });
    g.setColour (juce::Colours::black);
    g.fillRect (0, 940, 1600, 160);
    for (int row = 0; row < 2; ++row)
    {
        drawFrame (g, resource ("banner_png"), 2, 1, 0, row, { 20 + row * 400, 980, 342, 54 });
        drawFrame (g, resource ("settings_png"), 2, 1, 0, row, { 900 + row * 80, 980, 46, 54 });
    }
    return out;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: corvane_panel_preview <output.png> [--off] [--scale 2] [--sheet]\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    bool poweredOn = true, reviewSheet = false;
    int scale = 1;
    for (int i = 2; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if (arg == "--off")
            poweredOn = false;
        else if (arg == "--sheet")
            reviewSheet = true;
        else if (arg == "--scale" && i + 1 < argc)
            scale = juce::jlimit (1, 4, juce::String (argv[++i]).getIntValue());
    }
    const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    out.deleteFile();
    juce::FileOutputStream stream (out);
    const auto picture = reviewSheet ? sheet() : composite (poweredOn, scale);
    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (picture, stream))
    {
        std::cerr << "cannot write " << out.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
