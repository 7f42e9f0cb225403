#include "progress_bar.h"

#include <unistd.h>

namespace Quill::Render
{
bool standardErrorIsTerminal()
{
    return isatty (STDERR_FILENO) != 0;
}
} // namespace Quill::Render
