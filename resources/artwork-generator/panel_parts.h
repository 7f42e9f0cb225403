#pragma once

#include "panel_layout.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The pieces the front panel is drawn from. Drawing functions that take a Graphics
// work in editor pixels (the context is scaled to the picture's resolution); those
// that take the Image work in its pixels.
namespace Artwork::Panel
{
struct Look
{
    bool lit;
    juce::Colour metal;      // anodised front
    juce::Colour ink;        // legends
    juce::Colour fineInk;    // scale numerals and ticks
    juce::Colour faceCentre; // meter face, backlit when on
    juce::Colour faceEdge;
    juce::Colour faceInk;
    juce::Colour faceRed;
};

Look lookFor (bool poweredOn);

void drawMetal (juce::Image& panel, const Look& look);
void drawRackEars (juce::Image& panel, juce::Graphics& g);
void drawSections (juce::Graphics& g, const Look& look);
void drawControlMarkings (juce::Graphics& g, const Look& look);

// A piece of a control's lettering, placed on the panel in editor pixels.
struct Label
{
    enum class Role
    {
        mark,   // a figure or name on the control's scale
        legend, // the control's name
        unit    // the unit of its scale's figures, beside the legend
    };

    Role role;
    juce::Path ink;
};

std::vector<Label> controlLabels (const Quill::CorvanePanel::Control& c);
void drawMeter (juce::Graphics& g, const Look& look);
void drawNamePlate (juce::Graphics& g, const Look& look);
} // namespace Artwork::Panel
