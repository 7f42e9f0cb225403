#pragma once

namespace Quill::Render
{
// Calls `handler` on the signals that ask the renderer to stop: Ctrl-C, a termination
// request and, where there is one, the closing of the terminal (SIGHUP). The render then
// stops between blocks and removes its temporary files.
void stopOnSignals (void (*handler) (int));
} // namespace Quill::Render
