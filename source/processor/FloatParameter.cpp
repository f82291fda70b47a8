#include "processor/FloatParameter.h"

#include <cmath>

namespace tesk
{
namespace
{
/** The framework's default for a float parameter's text: whole numbers for a whole interval, else seven
    places (it trims those for a fractional interval, which no parameter here has). */
int decimalPlacesFor (const juce::NormalisableRange<float>& range) noexcept
{
    if (range.interval == 0.0f)
        return 7;
    return range.interval == std::floor (range.interval) ? 0 : 7;
}
} // namespace

FloatParameter::FloatParameter (const juce::ParameterID& parameterId, const juce::String& parameterName,
                                juce::NormalisableRange<float> valueRange, float defaultValue)
    : juce::RangedAudioParameter (parameterId, parameterName),
      range (std::move (valueRange)),
      value (defaultValue),
      defaultPlainValue (defaultValue),
      decimalPlaces (decimalPlacesFor (range))
{
}

float FloatParameter::getValue() const
{
    return convertTo0to1 (value.load());
}

void FloatParameter::setValue (float newValue)
{
    if (! std::isfinite (newValue))
    {
        triggerAsyncUpdate();
        return;
    }
    value.store (convertFrom0to1 (juce::jlimit (0.0f, 1.0f, newValue)));
}

void FloatParameter::handleAsyncUpdate()
{
    sendValueChangedMessageToListeners (getValue());
}

float FloatParameter::getDefaultValue() const
{
    return convertTo0to1 (defaultPlainValue);
}

int FloatParameter::getNumSteps() const
{
    // As the framework's float parameter: continuous to the host, whatever the interval.
    return juce::AudioProcessor::getDefaultNumParameterSteps();
}

juce::String FloatParameter::getText (float normalisedValue, int maximumLength) const
{
    const auto shown = std::isfinite (normalisedValue) ? convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedValue))
                                                       : value.load();
    const juce::String text (shown, decimalPlaces);
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

float FloatParameter::getValueForText (const juce::String& text) const
{
    const auto typed = text.getFloatValue();
    return std::isfinite (typed) ? convertTo0to1 (typed) : getValue();
}
} // namespace tesk
