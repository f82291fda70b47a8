#pragma once

// The framework's own state container helpers are protected members of juce::AudioProcessor; this class
// (never instantiated) makes them callable, so tests can check that our blocks are the framework's.

#include <juce_audio_processors/juce_audio_processors.h>

struct FrameworkState : juce::AudioProcessor
{
    using juce::AudioProcessor::copyXmlToBinary;
    using juce::AudioProcessor::getXmlFromBinary;
};
