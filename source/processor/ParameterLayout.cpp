/*
 * Turns each row of the constant parameter table, in index order, into a host float parameter
 * whose id, name, range and default come from that row, at parameter version 1.
 */
#include "processor/Processor.h"

#include "processor/FloatParameter.h"

juce::AudioProcessorValueTreeState::ParameterLayout TeskProcessor::layout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout result;
    for (int i = 0; i < tesk::numParams; ++i)
    {
        const auto& spec = tesk::specs[(size_t) i];
        // Interval 1 makes discrete rows snap to whole values; 0 leaves the range continuous.
        juce::NormalisableRange<float> range (spec.min, spec.max, tesk::discreteParam (i) ? 1.0f : 0.0f);
        if (const auto centre = tesk::skewCentreOf (i))
            range.setSkewForCentre (*centre);
        result.add (std::make_unique<tesk::FloatParameter> (juce::ParameterID { spec.id, 1 },
                                                           spec.name,
                                                           range,
                                                           spec.defaultValue));
    }
    return result;
}
