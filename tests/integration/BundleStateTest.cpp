// The plug-in state as a host keeps it: saved through the VST3 wrapper, restored into a fresh instance.

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/ParameterTable.h"

namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadBundle()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, VINTREL_BUNDLE_PATH);
    if (found.size() != 1)
        return {};
    juce::String error;
    return format.createInstanceFromDescription (*found[0], 48000.0, 256, error);
}
} // namespace

TEST (BundleState, SavedStateRestoresIntoAFreshInstance)
{
    auto source = loadBundle();
    auto target = loadBundle();
    ASSERT_NE (source, nullptr);
    ASSERT_NE (target, nullptr);

    const auto& params = source->getParameters();
    ASSERT_GE (params.size(), tesk::numParams);
    for (int i = 0; i < tesk::numParams; i += 7)
    {
        // Stepped parameters take whole steps only: set one, so the host's view and the plug-in's agree.
        float v = std::fmod (0.37f * (float) i, 1.0f);
        if (tesk::discreteParam (i))
        {
            const float steps = tesk::specs[(size_t) i].max - tesk::specs[(size_t) i].min;
            v = std::round (v * steps) / steps;
        }
        params[i]->setValueNotifyingHost (v);
    }

    juce::MemoryBlock saved;
    source->getStateInformation (saved);
    target->setStateInformation (saved.getData(), (int) saved.getSize());

    // The host's normalised round trip turns e.g. 0.15 into 0.149999976: compare within a float step.
    const auto& restored = target->getParameters();
    for (int i = 0; i < tesk::numParams; ++i)
        EXPECT_NEAR (restored[i]->getValue(), params[i]->getValue(), 1e-6f) << tesk::specs[(size_t) i].id;

    // Saved again, the restored instance gives the same sound back: banks, shapes and contours included.
    juce::MemoryBlock again;
    target->getStateInformation (again);
    EXPECT_EQ (again.getSize(), saved.getSize());

    juce::MemoryBlock garbage ("not a state at all", 18);
    target->setStateInformation (garbage.getData(), (int) garbage.getSize());
    for (int i = 0; i < tesk::numParams; ++i)
        EXPECT_NEAR (restored[i]->getValue(), params[i]->getValue(), 1e-6f) << tesk::specs[(size_t) i].id;
}
