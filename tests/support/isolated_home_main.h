#pragma once

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

// Runs the tests with JUCE's GUI support and a fresh, empty home folder, removed at the
// end: nothing a user has installed or stored (plug-ins, settings) can reach them.
inline int runTestsInIsolatedHome (int argc, char** argv, const char* name)
{
    const auto home = juce::File::createTempFile (name);
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }
    home.deleteRecursively();
    return result;
}
