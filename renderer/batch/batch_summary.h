#pragma once

#include "file_result.h"

#include <ostream>
#include <vector>

namespace Quill::Render
{
// The table after a batch: one row per file in command-line order with its status,
// length, integrated loudness, loudness range and true peak of input and output, and
// the largest and average gain reduction; then a line with the counts and the time.
void printBatchSummary (std::ostream& out, const std::vector<FileResult>& results, double seconds, int threads);
} // namespace Quill::Render
