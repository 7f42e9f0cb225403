#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

// Parameter states start timers and editors need a message manager.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
