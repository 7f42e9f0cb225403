#pragma once

namespace Quill
{
// 2^-52: a -313 dB floor so the logarithm of a silent envelope stays finite.
constexpr double envelopeFloor = 2.220446049250313e-16;
} // namespace Quill
