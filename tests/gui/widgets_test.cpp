/*
 * Checks how the widgets turn a value or state into one frame of a filmstrip, an image with frames
 * stacked in rows and, for some strips, side by side in columns. Most tests ask the widget for its
 * frame or row number; the drawing tests take a snapshot and compare it with the same frame drawn
 * straight from the strip. Frames are twice the widget's size in several strips, so drawing scales
 * them down.
 */
#include "PluginBinaryData.h"
#include "widgets/buttons.h"
#include "widgets/filmstrip.h"
#include "widgets/knob.h"
#include "widgets/meter.h"
#include "widgets/toggle.h"

#include <gtest/gtest.h>

namespace
{
// The pixels a widget should show: one frame of its strip, scaled into its bounds.
juce::Image expectedFrame (const juce::Image& strip, int column, int row, int frameWidth, int frameHeight,
                           juce::Rectangle<int> size)
{
    // The image starts out transparent, so pixels that the frame leaves uncovered have a defined
    // value in the comparison.
    juce::Image image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
    juce::Graphics g (image);
    Quill::drawFrame (g, strip, column, row, frameWidth, frameHeight, size);
    return image;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Sizes must match first, as both images are read at the same coordinates. Then every third
    // pixel in each direction is compared, about one in nine, which keeps the slow getPixelAt
    // calls few.
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); y += 3)
        for (int x = 0; x < a.getWidth(); x += 3)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
} // namespace

TEST (Knob, GeometryAndFrames)
{
    Quill::Knob knob ("KnobSilverA_png", 101, { 234, 83, 10, 10 });
    // The first two numbers given are the centre: 234 - 48 = 186 and 83 - 48 = 35. The 10 x 10
    // size is ignored.
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (186, 35, 96, 96)) << "centre given, always 96 x 96";
    EXPECT_EQ (knob.frameWidth, 192);
    EXPECT_EQ (knob.frameHeight, 192);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);

    knob.setRange (0.0, 1.0);
    // Frame k is drawn at k / 100: the nearest frame is shown.
    const struct
    {
        double value;
        int frame;
    } cases[] = {
        { 0.0, 0 }, { 0.004, 0 }, { 0.006, 1 }, { 0.5, 50 }, { 0.994, 99 }, { 0.996, 100 }, { 1.0, 100 },
    };
    // With 101 frames the value is multiplied by 100 and rounded: 0.994 gives 99.4 and frame 99,
    // 0.996 gives 99.6 and frame 100.
    for (const auto& c : cases)
    {
        knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (knob.frameForValue(), c.frame) << c.value;
    }

    Quill::Knob selector ("KnobGreenB_png", 4, { 445, 141, 96, 96 });
    selector.setRange (0.0, 3.0, 1.0);
    // Four frames span the range 0 to 3, so each choice lands exactly on the frame of its own
    // number.
    for (int choice = 0; choice < 4; ++choice)
    {
        selector.setValue (choice, juce::dontSendNotification);
        EXPECT_EQ (selector.frameForValue(), choice);
    }
}

TEST (Knob, SecondColumnDrawsTheRightHalf)
{
    Quill::Knob knob ("KnobGreenA_png", 101, { 128, 141, 96, 96 });
    knob.setRange (0.0, 1.0);
    knob.setValue (0.5, juce::dontSendNotification);
    // The columns share the strip's width, so this has to be set before frameWidth means one
    // frame.
    knob.setNumColumns (2);
    EXPECT_EQ (knob.frameWidth, 192);
    knob.setColumn (1);

    const auto shown = knob.createComponentSnapshot (knob.getLocalBounds());
    EXPECT_TRUE (samePixels (shown, expectedFrame (knob.filmstrip, 1, 50, 192, 192, knob.getLocalBounds())));
    // Shows that the two columns differ; without this, the check above could pass with the wrong
    // column drawn.
    EXPECT_FALSE (samePixels (shown, expectedFrame (knob.filmstrip, 0, 50, 192, 192, knob.getLocalBounds())));
}

TEST (Knob, SnappingTable)
{
    Quill::Knob knob ("KnobSilverA_png", 101, {});
    EXPECT_EQ (knob.snapValue (0.3, juce::Slider::notDragging), 0.3) << "off by default";

    knob.snapEnabled = 1;
    knob.snapThresholds = { 0.25, 0.75 };
    knob.snapTargets = { 0.0, 0.5 };
    // Two thresholds make three zones: 0.1 lies below 0.25 and takes the first target, 0.5 lies
    // between them and takes the second. 0.9 is past the last threshold and gives 1.0, which no
    // target lists.
    const struct
    {
        double attempted, snapped;
    } cases[] = { { 0.1, 0.0 }, { 0.5, 0.5 }, { 0.9, 1.0 } };
    for (const auto& c : cases)
        EXPECT_EQ (knob.snapValue (c.attempted, juce::Slider::absoluteDrag), c.snapped) << c.attempted;

    // 0.5 still falls in the second zone, but the list now has one entry.
    knob.snapTargets = { 0.0 };
    EXPECT_EQ (knob.snapValue (0.5, juce::Slider::absoluteDrag), 0.0) << "a missing target snaps to 0";
}

TEST (Knob, RightButtonCallbacksAreOptional)
{
    Quill::Knob knob ("KnobSilverA_png", 101, {});
    int downs = 0;
    knob.onRightMouseDown = [&downs] { ++downs; };
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::MouseEvent right (source, {}, juce::ModifierKeys::rightButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &knob, &knob, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1,
                                  false);
    knob.mouseDown (right);
    EXPECT_EQ (downs, 1);
    // Calling an empty callback would throw, so the knob has to test for one before each call.
    knob.onRightMouseDown = nullptr;
    knob.mouseDown (right); // an ordinary slider press without a callback
    knob.mouseUp (right);
}

TEST (Toggle, RowsFollowStateAndInversion)
{
    Quill::Toggle toggle ("Led_png", { 286, 140, 28, 29 });
    // The position is again a centre, but here the given size is kept: 286 - 14 = 272, and half of
    // 29 is rounded down to 14, so 140 - 14 = 126.
    EXPECT_EQ (toggle.getBounds(), juce::Rectangle<int> (272, 126, 28, 29));
    EXPECT_EQ (toggle.frameWidth, 112);
    EXPECT_EQ (toggle.frameHeight, 56);
    toggle.setNumColumns (2);
    EXPECT_EQ (toggle.frameWidth, 56);

    const struct
    {
        bool inverted, on;
        int row;
    } cases[] = {
        { true, false, 0 },
        { true, true, 1 },
        { false, false, 1 },
        { false, true, 0 },
    };
    // Row 1 is shown when on and inverted are equal, row 0 when they differ.
    for (const auto& c : cases)
    {
        toggle.inverted = c.inverted;
        toggle.setToggleState (c.on, juce::dontSendNotification);
        EXPECT_EQ (toggle.rowForState(), c.row) << c.inverted << c.on;
    }
}

TEST (Meter, ClampsAndSkipsUnchangedValues)
{
    Quill::ImageMeter meter ("VUMeter_png", 101, { 952, 38, 202, 115 });
    // Unlike the knob and the toggle, the meter takes its position as the top left corner.
    EXPECT_EQ (meter.getBounds(), juce::Rectangle<int> (952, 38, 202, 115));
    EXPECT_EQ (meter.frameHeight, 230);

    juce::Label label;
    meter.valueLabel = &label;
    meter.valueToText = [] (double v) { return juce::String (v, 2); };
    // Clamping comes before the label is written, so the text reads 1.00 and not 1.70.
    meter.setValue (1.7);
    EXPECT_EQ (meter.value, 1.0);
    EXPECT_EQ (label.getText(), "1.00");
    meter.setValue (-0.2);
    EXPECT_EQ (meter.value, 0.0);
    meter.setValue (0.3);
    // This text serves as a marker: if the second setValue (0.3) did any work, the label would
    // read 0.30 again.
    label.setText ("changed elsewhere", juce::dontSendNotification);
    meter.setValue (0.3);
    EXPECT_EQ (label.getText(), "changed elsewhere") << "an unchanged value does nothing";

    meter.setValue (0.504);
    // 0.504 and 0.496 both round to row 50, while 0.494 rounds to row 49 and needs a repaint.
    EXPECT_FALSE (meter.showsChangeFrom (0.496)) << "same frame: no repaint";
    EXPECT_TRUE (meter.showsChangeFrom (0.494));

    const struct
    {
        bool reversed;
        double value;
        int row;
    } rows[] = {
        { false, 0.0, 0 },   { false, 0.5, 50 }, { false, 0.71, 71 },
        { false, 1.0, 100 }, { true, 0.0, 100 }, { true, 1.0, 0 },
    };
    for (const auto& r : rows)
    {
        // Reversed counts from the other end, so 0.0 gives row 100 and 1.0 gives row 0. The value
        // is set directly, past the clamping and the label.
        meter.reversed = r.reversed;
        meter.value = r.value;
        EXPECT_EQ (meter.rowForValue(), r.row) << r.reversed << " " << r.value;
    }
}

TEST (ImageButton, ShowsFrameOneOnlyWhilePressed)
{
    Quill::ImageButton button;
    EXPECT_EQ (button.getName(), "ImageButton");
    button.setImage (Quill::loadCommonImage ("banner_png"), 2);
    button.setBounds (0, 0, 171, 27);
    EXPECT_EQ (button.frameHeight, 54);

    const auto released = button.createComponentSnapshot (button.getLocalBounds());
    EXPECT_TRUE (samePixels (released, expectedFrame (button.image, 0, 0, 342, 54, button.getLocalBounds())));
    // Setting the state directly stands in for a mouse press; the snapshot must then show the
    // second row.
    button.setState (juce::Button::buttonDown);
    const auto pressed = button.createComponentSnapshot (button.getLocalBounds());
    EXPECT_TRUE (samePixels (pressed, expectedFrame (button.image, 0, 1, 342, 54, button.getLocalBounds())));
}

TEST (Widgets, UnknownResourcesDrawNothing)
{
    Quill::Knob knob ("NoSuch_png", 101, { 100, 100, 96, 96 });
    // Resource names are case-sensitive: "Led_png" exists, "led_png" does not.
    Quill::Toggle toggle ("led_png", { 10, 10, 20, 20 });
    EXPECT_EQ (knob.frameWidth, 0);
    EXPECT_EQ (knob.frameHeight, 0);
    EXPECT_EQ (toggle.frameHeight, 0);
    // Painting with a frame of 0 x 0 must simply return; getting past this call is the whole
    // check.
    knob.createComponentSnapshot (knob.getLocalBounds());
}
