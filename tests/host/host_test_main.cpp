#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "x_error_handler.h"

int main (int argc, char** argv)
{
    // Hosts read ~/.lv2 first and keep the first copy of a URI: an installed copy would
    // shadow the build under test. An empty home keeps only the build in view.
    const auto home = juce::File::createTempFile ("corvane-host-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    ignoreXErrors();

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }
    home.deleteRecursively();
    return result;
}
