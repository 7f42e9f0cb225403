#pragma once

#include "base_dsp.h"
#include "ratio_table.h"

namespace Quill
{
// Placeholder until the compressor's signal path lands: passes audio through.
class CorvaneDsp : public BaseDsp
{
public:
    static constexpr const std::array<double, 7>& COMPRATIOS = Quill::COMPRATIOS;

    explicit CorvaneDsp (BaseProcessor* owner) : BaseDsp (owner) {}

    void prepareToPlay (double rate, int block, int ins, int outs) override;
    void releaseResources() override {}
    void parameterChanged (int, float) override {}
    void processFloat (int, const float* const*, float* const*) override {}
    void processDouble (int, const double* const*, double* const*) override {}
    void processBypassedFloat (int, const float* const*, float* const*) override {}
    void processBypassedDouble (int, const double* const*, double* const*) override {}
    double getMeterValue (int) override { return 0.0; }
    double getHostMeterValue (int) override { return 0.0; }
};
} // namespace Quill
