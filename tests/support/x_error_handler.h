#pragma once

#include <dlfcn.h>

// JUCE installs an X error handler only in its own applications; in a host or a tool
// of ours the default one would end the process at the first harmless error that a
// display without a window manager reports. Every copy of JUCE in the process shares
// one libX11, so one handler serves them all.
inline void ignoreXErrors()
{
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL))
    {
        using Handler = int (*) (void*, void*);
        if (auto* setHandler = (Handler (*) (Handler)) dlsym (x11, "XSetErrorHandler"))
            setHandler ([] (void*, void*) { return 0; });
    }
}
