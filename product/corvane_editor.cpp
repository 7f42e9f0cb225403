/*
 * Builds the compressor's front panel from the panel layout table and keeps its pictures in step
 * with the processor. The constructor walks the table once for each kind of widget, and the
 * listeners it then attaches run their callbacks at once, so the widgets and pictures they touch
 * must come first. A lamp click goes out through the meter switch attachment, whose callback then
 * lights the lamp.
 */
#include "corvane_editor.h"

#include "PluginBinaryData.h"
#include "corvane_processor.h"
#include "juce_compat.h"
#include "panel_layout.h"
#include "widgets/filmstrip.h"

namespace Quill
{
namespace Panel = CorvanePanel;

namespace
{
    // The rectangle's x and y carry the control's centre, not its top-left corner, so it suits
    // only widgets that expect that.
    juce::Rectangle<int> centreAndSize (const Panel::Control& c)
    {
        return { c.centreX, c.centreY, c.width, c.height };
    }

    // Every toggle shows its unlit row when off; two-column strips draw column 0.
    template <typename Widget>
    void prepareColumns (Widget& widget, const Panel::Control& c)
    {
        if (c.numColumns > 1)
        {
            widget.setNumColumns (c.numColumns);
            widget.setColumn (0);
        }
    }

    // Circular dragging puts the pointer under the mouse: the slider's sweep is the art's.
    void matchSweepToArt (Knob& knob, const Panel::Control& c)
    {
        // Angles run clockwise from the top, and the added full turn keeps the start from going
        // negative: a half sweep of 150 degrees gives 210 to 510. The final true stops a drag at
        // the ends.
        const auto twoPi = juce::MathConstants<float>::twoPi;
        const float half = juce::degreesToRadians (Panel::halfSweepDegrees (c));
        knob.setRotaryParameters (twoPi - half, twoPi + half, true);
    }

    juce::RangedAudioParameter& parameterAt (BaseProcessor& processor, int index)
    {
        return *processor.parameterState.getParameter (processor.parameterIds[(size_t) index]);
    }
} // namespace

CorvaneEditor::CorvaneEditor (CorvaneProcessor& owner)
    : BaseEditor (owner)
{
    addToggles();
    addMeterSwitchLamps();
    // Its first update lights a lamp, so the lamps must exist by now.
    listenToMeterSwitch();
    addKnobs();
    addNeedleMeter();
    if (! isTimerRunning())
        startTimer (meterRefreshMs);

    backgroundOn = loadImage (PluginBinaryData::Background_png, PluginBinaryData::Background_pngSize);
    backgroundOff = loadImage (PluginBinaryData::BackgroundOff_png, PluginBinaryData::BackgroundOff_pngSize);
    // Draws at once, so both pictures and the power toggle have to be in place before it.
    listenToPower();

    aboutButton.setBounds (Panel::aboutHotSpot.x, Panel::aboutHotSpot.y, Panel::aboutHotSpot.width,
                           Panel::aboutHotSpot.height);
    about.versionLabel.setTopLeftPosition (baseWidth - Panel::versionLineRightInset, Panel::versionLineY);

    menu.loadSettings();
    dimLinkKnobOnMono();
}

CorvaneEditor::~CorvaneEditor()
{
    // The map holds bare pointers and frees nothing itself. The attachments go before the lamps
    // because their callback reaches into the lamp list.
    for (juce::HashMap<int, juce::ParameterAttachment*>::Iterator i (attachmentsByIndex); i.next();)
        delete i.getValue();
    attachmentsByIndex.clear();
    backgroundOn = {};
    backgroundOff = {};
    while (! meterSwitchLamps.isEmpty())
        meterSwitchLamps.removeLast();
}

void CorvaneEditor::addToggles()
{
    for (const auto& c : Panel::controls)
    {
        if (c.widget != Panel::Widget::toggle)
            continue;
        auto* toggle = new Toggle (c.resource, centreAndSize (c));
        toggle->inverted = true;
        prepareColumns (*toggle, c);
        addToggle (toggle, c.parameterIndex);
    }
}

void CorvaneEditor::addMeterSwitchLamps()
{
    for (const auto& c : Panel::controls)
    {
        if (c.widget != Panel::Widget::meterLamp)
            continue;
        auto* lamp = new Toggle (c.resource, centreAndSize (c));
        lamp->inverted = true;
        prepareColumns (*lamp, c);
        lamp->setRadioGroupId (meterLampRadioGroup);
        meterSwitchLamps.add (lamp);
        lamp->onClick = [this, choice = (float) c.choice]
        {
            // Looked up at click time, since the attachment is created after the lamps. The choice
            // is the plain parameter value, not a 0 to 1 fraction, sent as one complete gesture.
            if (auto* attachment = attachmentsByIndex[CorvaneParam::meterSwitch])
                attachment->setValueAsCompleteGesture (choice);
        };
        addAndMakeVisible (lamp);
    }
}

void CorvaneEditor::listenToMeterSwitch()
{
    auto* attachment = new juce::ParameterAttachment (
        parameterAt (processor, CorvaneParam::meterSwitch),
        [this] (float value)
        {
            // The value serves as a place in the lamp list, so the layout must list the lamps in
            // order of their choice: 2.0 lights the third. A value outside the list changes
            // nothing.
            const int i = (int) value;
            if (i >= 0 && i < meterSwitchLamps.size())
                if (auto* lamp = dynamic_cast<juce::Button*> (meterSwitchLamps[i]))
                    lamp->setToggleState (true, juce::dontSendNotification); // no click: nothing goes back
        },
        nullptr);
    attachment->sendInitialUpdate();
    attachmentsByIndex.set (CorvaneParam::meterSwitch, attachment);
}

void CorvaneEditor::addKnobs()
{
    for (const auto& c : Panel::controls)
    {
        if (! Panel::isRotary (c))
            continue;
        auto* knob = new Knob (c.resource, c.numFrames, centreAndSize (c));
        prepareColumns (*knob, c);
        matchSweepToArt (*knob, c);
        addKnob (knob, c.parameterIndex);
    }
}

void CorvaneEditor::addNeedleMeter()
{
    const auto& c = Panel::needleMeter();
    const auto b = c.bounds();
    vuMeter = new ImageMeter (c.resource, c.numFrames, { b.x, b.y, b.width, b.height });
    addAndMakeVisible (vuMeter);
    meters.set (c.choice, vuMeter);
}

void CorvaneEditor::listenToPower()
{
    auto* attachment = new juce::ParameterAttachment (
        parameterAt (processor, CorvaneParam::power), [this] (float) { showPower(); }, nullptr);
    attachment->sendInitialUpdate();
    parameterAttachments.add (attachment);
}

void CorvaneEditor::showPower()
{
    const bool running = processing.running();
    const bool on = approximatelyEqual (parameterAt (processor, CorvaneParam::power).getValue(), 1.0f);
    background.setImage (on && running ? backgroundOn : backgroundOff);
    // Only shownOff changes here, not the toggle state or the parameter, so a stopped processor
    // leaves the user's setting alone.
    for (auto* toggle : toggles)
    {
        if (toggle != nullptr && toggle->getComponentID() == processor.parameterIds[CorvaneParam::power]
            && toggle->shownOff != ! running)
        {
            toggle->shownOff = ! running;
            toggle->repaint();
        }
    }
}

void CorvaneEditor::runningChanged (bool)
{
    showPower();
}

void CorvaneEditor::dimLinkKnobOnMono()
{
    for (auto* knob : knobs)
    {
        if (knob == nullptr || knob->getComponentID() != processor.parameterIds[CorvaneParam::scLink])
            continue;
        // One mono side is enough: 1 in and 2 out gives 1, so the knob is disabled and drawn from
        // column 1. With 2 and 2 it is enabled and uses column 0.
        const int n = std::min (processor.lastNumInputChannels.load(), processor.lastNumOutputChannels.load());
        knob->setEnabled (n != 1);
        knob->setColumn (n == 1 ? 1 : 0);
    }
}
} // namespace Quill
