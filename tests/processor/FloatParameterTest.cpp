// The host parameters: they behave exactly as the framework's own float parameter for every value a host
// can mean, and ignore the values it cannot (not a number, infinite) without the framework's range
// conversion ever seeing them, so no debug assertion fires and the sound stays what it was.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "processor/FloatParameter.h"
#include "processor/Processor.h"

namespace
{
// Returns the same object as its base class, so every call goes through the virtual interface a
// host uses rather than anything the derived class adds or hides.
juce::AudioProcessorParameter& asHostSees (juce::AudioProcessorParameter& p) { return p; }

// Both parameters under comparison get an identical range: discrete parameters step by whole
// numbers, the rest are continuous, and a skew is applied only when the spec gives a centre.
juce::NormalisableRange<float> rangeOf (int index)
{
    const auto& spec = tesk::specs[(size_t) index];
    juce::NormalisableRange<float> range (spec.min, spec.max, tesk::discreteParam (index) ? 1.0f : 0.0f);
    if (const auto centre = tesk::skewCentreOf (index))
        range.setSkewForCentre (*centre);
    return range;
}

// Stops at the first sample that is not a number or infinite; a buffer with no channels or no
// samples counts as finite.
bool finiteBlock (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}
} // namespace

TEST (FloatParameter, BehavesAsTheFrameworksFloatParameterForEveryValueAHostMeans)
{
    // Both ends, values near them and an uneven 0.7301 are included, so snapping on whole-numbered
    // parameters is compared as well as plain scaling.
    const float normalised[] { 0.0f, 0.001f, 0.1f, 0.25f, 0.5f, 0.7301f, 0.999f, 1.0f };
    // The texts include out-of-range numbers, a negative, a non-number and an empty string, so
    // parsing failures must match too.
    const char* typed[] { "0", "0.5", "3", "-2", "1e9", "12.25", "abc", "" };
    for (int i = 0; i < tesk::numParams; ++i)
    {
        const auto& spec = tesk::specs[(size_t) i];
        tesk::FloatParameter ours ({ spec.id, 1 }, spec.name, rangeOf (i), spec.defaultValue);
        juce::AudioParameterFloat theirs ({ spec.id, 1 }, spec.name, rangeOf (i), spec.defaultValue);
        ASSERT_EQ (ours.getDefaultValue(), asHostSees (theirs).getDefaultValue()) << spec.id;
        ASSERT_EQ (ours.getNumSteps(), asHostSees (theirs).getNumSteps()) << spec.id;
        ASSERT_EQ (ours.isDiscrete(), asHostSees (theirs).isDiscrete()) << spec.id;
        // This compares the plain values at the default, before any value is set.
        ASSERT_EQ (ours.get(), theirs.get()) << spec.id;
        for (const float v : normalised)
        {
            ours.setValue (v);
            asHostSees (theirs).setValue (v);
            ASSERT_EQ (ours.get(), theirs.get()) << spec.id << " at " << v;
            ASSERT_EQ (ours.getValue(), asHostSees (theirs).getValue()) << spec.id << " at " << v;
            // Three text lengths, including zero, are compared for each value.
            for (const int length : { 0, 4, 100 })
                ASSERT_EQ (ours.getText (v, length), asHostSees (theirs).getText (v, length)) << spec.id << " at " << v;
        }
        for (const char* text : typed)
            ASSERT_EQ (ours.getValueForText (text), asHostSees (theirs).getValueForText (text)) << spec.id << " " << text;
    }
}

TEST (FloatParameter, AValueAHostCannotMeanIsIgnoredWithoutAnAssertionAndTheSoundStaysFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
#if JUCE_DEBUG
    {
        // What the framework's own float parameter does with such a value: its range conversion asserts.
        juce::AudioParameterFloat theirs ({ "aScan", 1 }, "A scan", rangeOf (0), 0.0f);
        // Only in debug builds: the captured error output must show the framework's own range
        // assertion, which shows the second test below would catch one if ours let the value
        // through.
        testing::internal::CaptureStderr();
        asHostSees (theirs).setValueNotifyingHost (nan);
        EXPECT_NE (testing::internal::GetCapturedStderr().find ("JUCE Assertion failure in juce_NormalisableRange.h"), std::string::npos);
    }
#endif
    // A note is played in a prepared processor first, so the later blocks carry sound and any bad
    // parameter value would show up in the samples.
    auto processor = std::make_unique<TeskProcessor>();
    processor->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor->processBlock (buffer, midi);

    const int indices[] { 0, 30, 75 }; // one parameter of each kind: plain, skewed, whole-numbered
    struct Case
    {
        const char* what;
        float sent;
        float expectedNormalised; // negative: unchanged
    } cases[] {
        { "not a number", nan, -1.0f }, { "plus infinity", inf, -1.0f }, { "minus infinity", -inf, -1.0f },
        { "a little above 1", 1.0000001f, 1.0f }, { "far below 0", -3.0f, 0.0f },
    };
    for (const int index : indices)
        for (const auto& c : cases)
        {
            auto& parameter = *processor->parameterObjects[(size_t) index];
            // Each case starts from the known normalised value 0.4, so "unchanged" is checked
            // against a value the previous case could not have left behind.
            parameter.setValueNotifyingHost (0.4f);
            const auto before = parameter.getValue();
            const auto plainBefore = processor->parameterValues[(size_t) index]->load();

            testing::internal::CaptureStderr();
            parameter.setValueNotifyingHost (c.sent);
            // The text shown for the raw value sent must still be something, even for infinities
            // and not-a-number.
            const auto shown = parameter.getText (c.sent, 0);
            // Names starting with 'n' parse "nan"; every other case, including the two finite
            // ones, parses "inf", and the result must be finite either way.
            const auto fromText = parameter.getValueForText (c.what[0] == 'n' ? "nan" : "inf");
            buffer.clear();
            juce::MidiBuffer none;
            processor->processBlock (buffer, none);
            // The capture covers setting, text conversion and the audio block, so an assertion in
            // any of them fails the case.
            const auto log = testing::internal::GetCapturedStderr();

            const auto context = juce::String (tesk::specs[(size_t) index].id) + ", " + c.what;
            EXPECT_EQ (log.find ("JUCE Assertion failure"), std::string::npos) << context << "\n" << log;
            if (c.expectedNormalised < 0.0f)
            {
                EXPECT_EQ (parameter.getValue(), before) << context;
                EXPECT_EQ (processor->parameterValues[(size_t) index]->load(), plainBefore) << context;
            }
            else
            {
                // Out-of-range finite values are clamped exactly: 1.0000001 becomes 1 and -3
                // becomes 0.
                EXPECT_EQ (parameter.getValue(), c.expectedNormalised) << context;
            }
            EXPECT_TRUE (std::isfinite (processor->parameterValues[(size_t) index]->load())) << context;
            EXPECT_TRUE (shown.isNotEmpty()) << context;
            EXPECT_TRUE (std::isfinite (fromText)) << context;
            EXPECT_TRUE (finiteBlock (buffer)) << context;
        }
}

// The framework tells the listeners what the host sent even when the parameter ignored it; the parameter
// then tells them the value it kept, so a control never keeps showing a value that is not a number.
TEST (FloatParameter, ListenersToldOfAnIgnoredValueAreToldTheValueKeptNext)
{
    struct Recorder final : juce::AudioProcessorParameter::Listener
    {
        std::vector<float> heard;
        void parameterValueChanged (int, float v) override { heard.push_back (v); }
        void parameterGestureChanged (int, bool) override {}
    };

    // Index 30 is the skewed parameter, so the kept value also passes through a non-linear range.
    tesk::FloatParameter parameter ({ "lfoRate", 1 }, "LFO rate", rangeOf (30), tesk::specs[30].defaultValue);
    parameter.setValue (0.3f);
    Recorder recorder;
    parameter.addListener (&recorder);

    // As a host's automation comes: from its audio thread.
    std::thread host ([&] { parameter.setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN()); });
    // Joining ensures the notification made on the other thread has already reached the recorder.
    host.join();
    ASSERT_EQ (recorder.heard.size(), 1u);
    EXPECT_TRUE (std::isnan (recorder.heard.back())) << "the framework passes on what the host sent";

    // The second notification, with the value kept, only arrives once the message loop has run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    ASSERT_EQ (recorder.heard.size(), 2u);
    EXPECT_EQ (recorder.heard.back(), parameter.getValue());
    // The comparison allows a small tolerance because the stored value may not equal 0.3 exactly
    // after conversion through the range.
    EXPECT_NEAR (parameter.getValue(), 0.3f, 1e-6f);

    // A finite value is told once, as always.
    parameter.setValueNotifyingHost (0.6f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    // A finite value adds exactly one notification; no correcting one follows it.
    EXPECT_EQ (recorder.heard.size(), 3u);
    // The listener is removed before the recorder on the stack goes out of scope.
    parameter.removeListener (&recorder);
}
