#include "file_mode.h"

namespace Quill::Render
{
// A new file takes its folder's permissions, and a replaced one is as the user made it.
void giveTargetsMode (const juce::File&, const juce::File&) {}
} // namespace Quill::Render
