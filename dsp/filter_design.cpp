#include "dsp.h"

namespace Quill::DSP
{
void prewarped (double* coeffs, PrototypeFilterType, double, double, double, double, double)
{
    // Placeholder: identity until the filter design lands.
    coeffs[0] = 1.0;
    coeffs[1] = coeffs[2] = coeffs[3] = coeffs[4] = 0.0;
}
} // namespace Quill::DSP
