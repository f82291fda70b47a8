#include "processor/Processor.h"

TeskProcessor::TeskProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Vintrel", layout())
{
    setLatencySamples (32);
}

TeskProcessor::~TeskProcessor() = default;

void TeskProcessor::prepareToPlay (double, int) {}
void TeskProcessor::releaseResources() {}

bool TeskProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.inputBuses.size() > 0 && ! layouts.getMainInputChannelSet().isDisabled())
        return false;
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::stereo() || out == juce::AudioChannelSet::mono();
}

void TeskProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
}

juce::AudioProcessorEditor* TeskProcessor::createEditor() { return nullptr; }
bool TeskProcessor::hasEditor() const { return false; }

const juce::String TeskProcessor::getName() const { return "Vintrel"; }
bool TeskProcessor::acceptsMidi() const { return true; }
bool TeskProcessor::producesMidi() const { return false; }
bool TeskProcessor::isMidiEffect() const { return false; }
double TeskProcessor::getTailLengthSeconds() const { return 0.0; }

int TeskProcessor::getNumPrograms() { return 1; }
int TeskProcessor::getCurrentProgram() { return 0; }
void TeskProcessor::setCurrentProgram (int) {}
const juce::String TeskProcessor::getProgramName (int) { return "Current"; }
void TeskProcessor::changeProgramName (int, const juce::String&) {}

void TeskProcessor::getStateInformation (juce::MemoryBlock&) {}
void TeskProcessor::setStateInformation (const void*, int) {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TeskProcessor();
}
