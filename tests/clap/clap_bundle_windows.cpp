/*
 * Opens the bundle with LoadLibraryA and passes the HMODULE around as a void pointer; a failure
 * carries the number from GetLastError.
 */
#include "clap_bundle.h"

#include <windows.h>

void* openBundle (const std::string& path, std::string& error)
{
    HMODULE bundle = LoadLibraryA (path.c_str());
    if (bundle == nullptr)
        error = "LoadLibrary failed with error " + std::to_string (GetLastError());
    return reinterpret_cast<void*> (bundle);
}

void* bundleSymbol (void* bundle, const char* name)
{
    return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (bundle), name));
}
