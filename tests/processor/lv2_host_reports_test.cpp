#include "corvane_processor.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// The processor listener JUCE's LV2 wrapper is: each call queues a patch:Set of that
// parameter for the next block.
struct ReportCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++reports[index]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    std::map<int, int> reports;
};

// A processor made as the given format's wrapper makes it.
std::unique_ptr<Quill::CorvaneProcessor> madeFor (juce::AudioProcessor::WrapperType format)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (format);
    auto processor = std::make_unique<Quill::CorvaneProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}
} // namespace

// JUCE's LV2 wrapper tells the host only of changes and answers no patch:Get; the plug-in
// reports every value once after preparation and after a restored state, so that the host
// learns the values it starts with. Other formats' hosts ask for them themselves.
TEST (Lv2HostReports, EveryValueOnceAfterPreparationAndRestore)
{
    for (const auto format : { juce::AudioProcessor::wrapperType_LV2, juce::AudioProcessor::wrapperType_VST3 })
    {
        const bool lv2 = format == juce::AudioProcessor::wrapperType_LV2;
        auto processor = madeFor (format);
        ReportCounter counter;
        processor->addListener (&counter);
        const int count = processor->getParameters().size();

        processor->prepareToPlay (48000.0, 64);
        EXPECT_EQ ((int) counter.reports.size(), lv2 ? count : 0) << "prepared";
        for (const auto& [index, reports] : counter.reports)
            EXPECT_EQ (reports, 1) << "parameter " << index;

        juce::MemoryBlock state;
        processor->getStateInformation (state);
        counter.reports.clear();
        processor->setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ ((int) counter.reports.size(), lv2 ? count : 0) << "restored";
        for (const auto& [index, reports] : counter.reports)
            EXPECT_EQ (reports, 1) << "parameter " << index << ", restored";
        processor->removeListener (&counter);
    }
}
