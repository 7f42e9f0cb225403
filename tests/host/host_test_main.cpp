#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>

// JUCE installs an X error handler only in its own applications; in this host the
// default one would end the process at the first harmless error that a display without
// a window manager reports. Both copies of JUCE in the process (ours and the plug-in's)
// share one libX11, so one handler serves both.
static void ignoreXErrors()
{
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL))
    {
        using Handler = int (*) (void*, void*);
        if (auto* setHandler = (Handler (*) (Handler)) dlsym (x11, "XSetErrorHandler"))
            setHandler ([] (void*, void*) { return 0; });
    }
}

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
