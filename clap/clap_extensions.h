#pragma once

namespace Quill
{
// The extension a host asks for by its id, or null.
const void* clapExtension (const char* id);

// The editor's extension where this system has one (clap_gui_*.cpp), or null.
const void* clapGuiExtension (const char* id);
} // namespace Quill
