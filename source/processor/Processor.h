#pragma once

// The plug-in processor the host creates.
//
// Threads: constructed, destroyed and configured on the message thread; processBlock runs on the host's
// audio thread and never allocates, locks or waits.

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/ParameterTable.h"

class TeskProcessor : public juce::AudioProcessor
{
public:
    TeskProcessor();
    ~TeskProcessor() override;

    /** One float parameter per row of the parameter table, in index order. */
    static juce::AudioProcessorValueTreeState::ParameterLayout layout();

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    const juce::String getName() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    double getTailLengthSeconds() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    juce::AudioProcessorValueTreeState parameters;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TeskProcessor)
};
