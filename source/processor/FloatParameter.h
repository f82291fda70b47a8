#pragma once

// A host parameter holding one float, as the framework's own float parameter holds it (same range
// conversion, snapping, default texts and step count), but one that takes only what it can hold: a host
// may send a value that is not a number or infinite, or a little outside 0 to 1, and the framework's range
// conversion asserts on those (in debug builds). A value that is not finite is ignored, the parameter keeps
// the one it had; one outside 0 to 1 is taken as the nearer end, as the framework's release builds take it.
//
// The framework still tells every listener the value the host sent, right after the parameter ignored it;
// an editor's control shown a value that is not a number never settles (it keeps the message thread busy
// for ever). So an ignored value is followed by a message that tells the listeners the value kept. Sent
// from the host's audio thread, as automation comes, that message arrives before the controls' own updates
// from the same change and replaces what they were told; sent on the message thread, the framework's
// controls have already taken it (and asserted, in a debug build), and the message puts the kept value back.
//
// Threads: any. The host sets values from its audio or message thread, the editor and the parameter tree
// from the message thread; the value is one lock-free atomic. Setting and reading a finite value never
// allocate or wait; an ignored one posts the message (as the framework's own controls do for every change).
// The text functions allocate and are never called on the audio thread by this plug-in.

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace tesk
{
class FloatParameter final : public juce::RangedAudioParameter, private juce::AsyncUpdater
{
public:
    FloatParameter (const juce::ParameterID& parameterId, const juce::String& parameterName,
                    juce::NormalisableRange<float> valueRange, float defaultValue);

    /** The value in the parameter's own range. */
    float get() const noexcept { return value.load(); }

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    float getValue() const override;
    /** Ignores a value that is not finite (and tells the listeners the value kept, later on the message
        thread); takes one outside 0 to 1 as the nearer end. */
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;

    const juce::NormalisableRange<float> range;

private:
    void handleAsyncUpdate() override;

    std::atomic<float> value;
    const float defaultPlainValue;
    const int decimalPlaces;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatParameter)
};
} // namespace tesk
