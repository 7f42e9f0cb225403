#pragma once

namespace Quill::Render
{
// The processor cores this process may run on (its CPU affinity, as taskset or a
// container sets it), at least 1: a batch's default number of files at once.
int usableCores();
} // namespace Quill::Render
