#pragma once

namespace Quill
{
// Memories below this are flushed to zero once per block. It is far below anything
// audible or measurable in the gain computer, yet far above the subnormal range, where
// slow decays would otherwise linger (rounding holds them there) and every operation on
// them costs many times more.
constexpr double tinyState = 1.0e-100;
} // namespace Quill
