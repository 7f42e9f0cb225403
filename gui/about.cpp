/*
 * Shows one picture over its whole area with a version label near the top right, and hides by
 * moving behind its siblings. Clicks on the picture arrive through a mouse listener. The
 * constructor fixes the label's size once; resized() relies on that size and sets just the
 * position.
 */
#include "about.h"

#include "CommonBinaryData.h"
#include "filmstrip.h"
#include "juce_compat.h"
#include "product_info.h"

namespace Quill
{
About::About()
    : juce::Component ("About")
{
    setOpaque (true);

    aboutImage.setImage (loadPluginImage (pictureId));
    aboutImage.addMouseListener (this, false);
    addAndMakeVisible (aboutImage);

    versionText = ProductInfo::versionLine();
    const auto typeface = juce::Typeface::createSystemTypefaceFor (CommonBinaryData::OpenSans_Regular_ttf,
                                                                   (size_t) CommonBinaryData::OpenSans_Regular_ttfSize);
    // Measured at height 16 but drawn at 14, so the rounded-up width leaves some slack for the
    // label's own border.
    const int width =
        (int) std::ceil (compat::stringBoundsWidth (juce::Font (typeface).withHeight (16.0f), versionText));
    versionLabel.setBounds (versionLabel.getX(), versionLabel.getY(), width, 14);
    versionLabel.setText (versionText, juce::dontSendNotification);
    versionLabel.setFont (juce::Font (typeface).withHeight (14.0f));
    addAndMakeVisible (versionLabel);
}

About::~About()
{
    aboutImage.removeMouseListener (this);
}

void About::mouseUp (const juce::MouseEvent&)
{
    toBack();
}

void About::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void About::resized()
{
    aboutImage.setBounds (getLocalBounds());
    versionLabel.setBounds (getWidth() - versionLabel.getWidth() - versionLineInset, versionLineInset,
                            versionLabel.getWidth(), versionLabel.getHeight());
}
} // namespace Quill
