/*
 * Draws the footer's banner and settings pictures as two-row strips on a transparent ground. Each
 * row is 54 pixels high with its content centred 27 pixels down, so the pressed row repeats the
 * normal one 54 pixels lower. Both pictures take their inks from the same pair, which keeps their
 * states matched.
 */
#include "artwork.h"
#include "lettering.h"
#include "panel_palette.h"
#include "text.h"

namespace Artwork
{
namespace
{
    // Drawn in picture pixels, twice the editor's.
    constexpr float pictureScale = 2.0f;

    // Rows: 0 normal, 1 while pressed. Both are drawn on the editor's black footer.
    const juce::Colour normalInk = Quill::PanelPalette::footerInk, pressedInk (0xfff4efe2);

    // The maker's mark: a quill across a ring.
    void drawMark (juce::Graphics& g, juce::Point<float> c, float r, juce::Colour ring, juce::Colour quill)
    {
        g.setColour (ring);
        g.drawEllipse (juce::Rectangle<float> (2 * r, 2 * r).withCentre (c), r * 0.14f);
        juce::Path feather;
        // Two curves join the same end points, and the gap between them is the blade. With r = 17
        // the tip lies 11.9 right of and 13.6 above the centre, just across the ring's line.
        feather.startNewSubPath (c.x - r * 0.55f, c.y + r * 0.75f);
        feather.quadraticTo (c.x - r * 0.35f, c.y - r * 0.35f, c.x + r * 0.7f, c.y - r * 0.8f);
        feather.quadraticTo (c.x + r * 0.25f, c.y + r * 0.05f, c.x - r * 0.55f, c.y + r * 0.75f);
        feather.closeSubPath();
        g.setColour (quill);
        g.fillPath (feather);
    }

    void drawBannerRow (juce::Graphics& g, float top, bool pressed)
    {
        const auto rowInk = pressed ? pressedInk : normalInk;
        drawMark (g, { 27.0f, top + 27.0f }, 17.0f, rowInk,
                  pressed ? Quill::PanelPalette::accent.brighter (0.3f) : Quill::PanelPalette::accent);
        g.setColour (rowInk);
        g.fillPath (Text::line ("QUILLFEN", Lettering::bannerName, { 140.0f, top + 27.0f }, pictureScale));
        g.fillPath (Text::line ("AUDIO", Lettering::bannerWord, { 282.0f, top + 27.0f }, pictureScale));
    }

    // A gear of eight teeth.
    juce::Path gear (juce::Point<float> c, float outer, float inner, float hole)
    {
        juce::Path p;
        const int teeth = 8;
        for (int i = 0; i < teeth * 4; ++i)
        {
            // Four points make one tooth, 32 in all, 11.25 degrees apart. Points 1 and 2, at about
            // 5.6 and 16.9 degrees, form the first tooth's outer edge; points 0 and 3 lie on the
            // inner radius.
            const float a = juce::MathConstants<float>::twoPi * ((float) i - 0.5f) / (float) (teeth * 4);
            const float r = (i % 4 == 1 || i % 4 == 2) ? outer : inner;
            const auto pt = c.getPointOnCircumference (r, a);
            i == 0 ? p.startNewSubPath (pt) : p.lineTo (pt);
        }
        p.closeSubPath();
        p.addEllipse (juce::Rectangle<float> (2 * hole, 2 * hole).withCentre (c));
        // Even-odd filling makes the ellipse a hole whatever direction it is traced in.
        p.setUsingNonZeroWinding (false);
        return p;
    }
} // namespace

juce::Image drawBanner()
{
    // Cleared to transparent, because the rows paint only the mark and the letters. The height of
    // 108 is two rows of 54.
    juce::Image banner (juce::Image::ARGB, 342, 108, true);
    juce::Graphics g (banner);
    drawBannerRow (g, 0.0f, false);
    drawBannerRow (g, 54.0f, true);
    return banner;
}

juce::Image drawSettings()
{
    juce::Image settings (juce::Image::ARGB, 46, 108, true);
    juce::Graphics g (settings);
    for (int row = 0; row < 2; ++row)
    {
        g.setColour (row == 0 ? normalInk : pressedInk);
        // The gears' centres fall at y = 27 and y = 81.
        g.fillPath (gear ({ 23.0f, 27.0f + 54.0f * (float) row }, 17.0f, 12.5f, 5.5f));
    }
    return settings;
}
} // namespace Artwork
