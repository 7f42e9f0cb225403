/*
 * Opens the bundle with dlopen, binding its symbols at once, so an unresolved one fails here.
 */
#include "clap_bundle.h"

#include <dlfcn.h>

void* openBundle (const std::string& path, std::string& error)
{
    void* bundle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (bundle == nullptr)
        error = dlerror();
    return bundle;
}

void* bundleSymbol (void* bundle, const char* name)
{
    return dlsym (bundle, name);
}
