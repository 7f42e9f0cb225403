#pragma once

namespace Quill
{
// A set of embedded files as JUCE's binary-data builder lists them.
struct ResourceSet
{
    const char* (*getNamedResource) (const char* identifier, int& size);
    const char* const* identifiers; // "Background_png"
    const char* const* fileNames;   // "Background.png"
    int count;
};

// What the framework knows of the product it is built into. The framework names no
// product: its processor, editor, menu and about panel take these from here.
struct ProductDescription
{
    const char* name;      // the processor's name, and the one the editor shows
    const char* version;   // "major.minor.patch"
    int buildNumber;       // shown after the version
    const char* makerSite; // the maker's web site; its pages hang off it
    ResourceSet pictures;  // the product's own pictures: the panel, the about page, the strips
};

// Defined once by the product, as the plug-in's creation function is: widgets built from
// a picture's identifier and texts written without a processor at hand reach it from
// anywhere.
const ProductDescription& productDescription();
} // namespace Quill
