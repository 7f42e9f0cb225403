#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

enum class HostedFormat
{
    vst3,
    lv2
};

const char* formatName (HostedFormat format);

// A fresh instance of the built plug-in, loaded the way a host loads it. Null with a
// test failure when loading fails.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (HostedFormat format, double sampleRate, int blockSize);

juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name);

// Selects a program by name: LV2 hosts may list programs in any order.
bool selectProgram (juce::AudioProcessor& processor, const juce::String& name);

void runBlock (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer);

bool allFinite (const juce::AudioBuffer<float>& buffer);
