#include "progress_bar.h"

#include <cstdio>
#include <io.h>

namespace Quill::Render
{
bool standardErrorIsTerminal()
{
    return _isatty (_fileno (stderr)) != 0;
}
} // namespace Quill::Render
