/*
 * Draws each listed picture, encodes it as PNG and writes it below the given folder, creating
 * subfolders as needed. The first failed write ends the run with code 1, leaving earlier files in
 * place; wrong usage returns 2.
 */
#include "artwork.h"

#include <iostream>

// Draws every picture into <resources folder>/plugin and <resources folder>/common.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: corvane_draw_artwork <resources folder>\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    // A relative argument is resolved against the working directory; an absolute one is used as it
    // is.
    const juce::File root = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    for (const auto& picture : Artwork::pictures())
    {
        const auto file = root.getChildFile (picture.folder).getChildFile (picture.fileName);
        const auto png = Artwork::encodePng (picture.draw());
        if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (png.getData(), png.getSize()))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << " " << png.getSize() << " bytes\n";
    }
    return 0;
}
