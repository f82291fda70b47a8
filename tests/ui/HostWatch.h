#pragma once

// Watches one host parameter the way a host does: change gestures and value changes, in order.

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace tesk::test
{
class HostWatch : private juce::AudioProcessorParameter::Listener
{
public:
    explicit HostWatch (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~HostWatch() override { parameter.removeListener (this); }

    int begins = 0, ends = 0, changes = 0;
    int changesInsideGestures = 0;

    bool quiet() const { return begins == 0 && ends == 0 && changes == 0; }

private:
    void parameterValueChanged (int, float) override
    {
        ++changes;
        if (begins > ends)
            ++changesInsideGestures;
    }
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
};
} // namespace tesk::test
