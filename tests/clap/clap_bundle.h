#pragma once

#include <string>

// The system's part of loading a CLAP bundle (a shared library): clap_bundle_posix.cpp,
// clap_bundle_windows.cpp. Null, with the reason in `error`, where it does not load.
void* openBundle (const std::string& path, std::string& error);
void* bundleSymbol (void* bundle, const char* name);
