#include "clap_extensions.h"

namespace Quill
{
// Hosts show the parameters in a panel of their own until the editor can be embedded here.
const void* clapGuiExtension (const char*)
{
    return nullptr;
}
} // namespace Quill
