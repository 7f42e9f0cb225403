/*
 * Builds the plug-in window around the panel picture, ties knobs and toggles to parameters, and
 * feeds meters and clip lamps from the DSP on a timer. addKnob and addToggle take over the widget,
 * bind it through an attachment and store the parameter's ID as its component ID, which
 * getControlParameterIndex later looks up. A timer tick first asks the processing watch whether
 * the processor runs, then passes readings, or zeros at rest, to the maps. Those maps hold plain
 * pointers, so the destructor deletes their contents itself.
 */
#include "base_editor.h"

#include "base_processor.h"
#include "web_addresses.h"
#include "widgets/filmstrip.h"

namespace Quill
{
namespace
{
    // An attachment for a parameter that does not exist moves nothing.
    juce::RangedAudioParameter* parameterFor (BaseProcessor& processor, int index)
    {
        // The index is checked before it reaches the ID array: -1 and maxParameters both give
        // null.
        if (index < 0 || index >= BaseProcessor::maxParameters)
            return nullptr;
        return processor.parameterState.getParameter (processor.parameterIds[(size_t) index]);
    }
} // namespace

BaseEditor::BaseEditor (BaseProcessor& owner)
    : juce::AudioProcessorEditor (owner)
    , processor (owner)
    , menu (*this)
    , knobValues (*this)
    , presetManager (owner)
    , editFooter (owner)
{
    setOpaque (true);
    preloadPluginImages();

    const auto panel = loadPluginImage (panelPictureId);
    // The picture has two pixels per unit: 1600 by 800 gives a window 800 wide and 400 + 29 = 429
    // high.
    baseWidth = panel.getWidth() / 2;
    baseHeight = panel.getHeight() / 2 + footerHeight;
    setBounds (0, 0, baseWidth, baseHeight);

    addAndMakeVisible (background);
    background.setImage (panel);
    background.setOpaque (true); // a widget repainted over it does not repaint the about page behind it

    addAndMakeVisible (bannerButton);
    bannerButton.setImage (loadCommonImage ("banner_png"), 2);
    bannerButton.onClick = [this] { menu.openWebPage (WebAddresses::makerSite()); };

    addAndMakeVisible (settingsButton);
    settingsButton.setImage (loadCommonImage ("settings_png"), 2);
    settingsButton.onClick = [this] { menu.show(); };

    // Set here and not in resized(), so a hot spot moved later stays where it was put.
    aboutButton.setBounds (defaultAboutHotSpot);
    addAndMakeVisible (aboutButton);
    aboutButton.onClick = [this] { about.toFront (true); };
    addAndMakeVisible (about);
    about.toBack();

    // Hosts on Linux hide their program lists; the footer offers the factory programs.
    addAndMakeVisible (presetManager);
    addAndMakeVisible (editFooter);
    // Undo and redo by keyboard wherever the focus is inside the window.
    setWantsKeyboardFocus (true);
    addKeyListener (&editFooter);

    addChildComponent (knobValues.readout);
    addChildComponent (knobValues.entry);
    // The flag includes nested children, so widgets added later by addKnob or addToggle report
    // here too.
    addMouseListener (&rightClicks, true);

    resized();
}

BaseEditor::~BaseEditor()
{
    stopTimer();
    removeKeyListener (&editFooter);
    background.removeMouseListener (this);
    removeMouseListener (&rightClicks);
    // Members die in reverse order of declaration, the knobs before knobValues, so its listening
    // has to end here while they still exist.
    for (auto* knob : knobs)
        if (knob != nullptr)
            knobValues.detach (*knob);
    for (juce::HashMap<int, Meter*>::Iterator i (meters); i.next();)
        delete i.getValue();
    meters.clear();
    for (juce::HashMap<int, ClipLamp*>::Iterator i (clipLamps); i.next();)
        delete i.getValue();
    clipLamps.clear();
}

void BaseEditor::addKnob (Knob* knob, int index)
{
    if (knob != nullptr)
        addAndMakeVisible (knob);
    // The array owns the knob from here. A null knob is stored as well, and a null attachment
    // below, so both arrays keep the same positions.
    knobs.add (knob);

    auto* parameter = parameterFor (processor, index);
    const auto id = parameter != nullptr ? parameter->getParameterID() : juce::String();
    if (knob != nullptr)
    {
        knob->setComponentID (id);
        knobValues.attach (*knob);
    }
    sliderAttachments.add (
        parameter != nullptr && knob != nullptr
            ? new juce::AudioProcessorValueTreeState::SliderAttachment (processor.parameterState, id, *knob)
            : nullptr);
}

void BaseEditor::addToggle (Toggle* toggle, int index)
{
    if (toggle != nullptr)
        addAndMakeVisible (toggle);
    toggles.add (toggle);

    auto* parameter = parameterFor (processor, index);
    const auto id = parameter != nullptr ? parameter->getParameterID() : juce::String();
    if (toggle != nullptr)
        toggle->setComponentID (id);
    buttonAttachments.add (
        parameter != nullptr && toggle != nullptr
            ? new juce::AudioProcessorValueTreeState::ButtonAttachment (processor.parameterState, id, *toggle)
            : nullptr);
}

void BaseEditor::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        menu.show();
}

void BaseEditor::RightClicks::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu() || e.eventComponent == &editor)
        return; // the editor's own clicks reach its mouseUp
    // Buttons, the preset box and the text field answer right-clicks themselves; the
    // panel's switches and lamps ignore them.
    for (auto* c = e.eventComponent; c != nullptr && c != &editor; c = c->getParentComponent())
        if ((dynamic_cast<juce::Button*> (c) != nullptr && dynamic_cast<Toggle*> (c) == nullptr)
            || dynamic_cast<juce::ComboBox*> (c) != nullptr || dynamic_cast<juce::TextEditor*> (c) != nullptr)
            return;
    // This is the component under the mouse, so a child of a knob that passed the loop above gets
    // the general menu.
    if (auto* knob = dynamic_cast<Knob*> (e.eventComponent))
        editor.menu.showForKnob (*knob);
    else
        editor.menu.show();
}

void BaseEditor::paint (juce::Graphics& g)
{
    // The window is declared opaque, so it has to fill its whole area; the black shows between the
    // footer's widgets.
    g.fillAll (juce::Colours::black);
}

void BaseEditor::resized()
{
    const int w = baseWidth, h = baseHeight;
    // Holds the window at its fixed size: another size set from outside is put back, which calls
    // resized() once more, and that nested call finds nothing to change.
    setBounds (0, 0, w, h);
    background.setBounds (0, 0, w, h - footerHeight);
    bannerButton.setBounds (2, h - footerHeight + 2, 171, 27);
    settingsButton.setBounds (w - 46, h - 28, 23, 27);
    about.setBounds (0, 0, w, h - footerHeight);
    // With w = 800 the preset bar spans 300 to 420 and the edit footer ends at 288, 12 before it.
    presetManager.setBounds (w - 500, h - 28, 120, 20);
    editFooter.setBounds (w - 500 - 12 - EditFooter::width, h - 28, EditFooter::width, 20);
}

int BaseEditor::getControlParameterIndex (juce::Component& control)
{
    const auto id = control.getComponentID();
    auto* parameter = processor.parameterState.getParameter (id);
    return parameter != nullptr && id.isNotEmpty() ? parameter->getParameterIndex() : -1;
}

void BaseEditor::runningChanged (bool) {}

void BaseEditor::timerCallback()
{
    // Read before tick(), which may change it, so that runningChanged is called only on a change.
    const bool wasRunning = processing.running();
    const bool running = processing.tick (getTimerInterval());
    if (running != wasRunning)
        runningChanged (running);
    // At rest as with the product switched off: the DSP's last reading is stale.
    const auto meterValue = [&] (int index) { return running ? processor.dsp->getMeterValue (index) : 0.0; };

    for (juce::HashMap<int, Meter*>::Iterator i (meters); i.next();)
        i.getValue()->setValue (meterValue (i.getKey()));

    for (juce::HashMap<int, ClipLamp*>::Iterator i (clipLamps); i.next();)
    {
        // Lit from 1.0 up; 0.99 leaves it dark, and so does the 0.0 given at rest.
        const bool lit = meterValue (i.getKey()) >= 1.0;
        if (auto* lamp = i.getValue(); lamp->lit != lit)
        {
            lamp->lit = lit;
            lamp->repaint();
        }
    }
}
} // namespace Quill
