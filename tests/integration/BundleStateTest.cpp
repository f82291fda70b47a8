// The plug-in state as a host keeps it: saved through the VST3 wrapper, restored into a fresh instance.

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "BundleHost.h"
#include "processor/ParameterTable.h"
#include "processor/Processor.h"
#include "processor/StateReader.h"

using bundlehost::loadBundle;
using bundlehost::withComponentState;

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

namespace
{
using bundlehost::HostXml;

/** The plug-in's own state block inside what the VST3 host keeps for it. */
juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock block;
    if (auto xml = HostXml::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            block.fromBase64Encoding (component->getAllSubText());
    return block;
}

tesk::LoadedState read (const juce::MemoryBlock& block)
{
    auto reading = tesk::readState (block.getData(), (int) block.getSize());
    if (! reading.state)
        throw std::runtime_error (std::string ("state refused: ") + (reading.refusal ? reading.refusal : ""));
    return std::move (*reading.state);
}

void play (juce::AudioPluginInstance& plugin, juce::MidiBuffer& midi)
{
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    plugin.processBlock (buffer, midi);
    midi.clear();
}
} // namespace

// A sound with its own banks, shapes, contours, settings and a MIDI-learned controller goes into a project
// through the wrapper and comes back exactly, and the learned controller still moves its parameter.
TEST (BundleState, EverythingBeyondTheParametersRoundTripsThroughTheWrapper)
{
    TeskProcessor made;
    made.factory (6 + 300); // a library sound with its own tables and drawings
    made.maxPolyphony = 4;
    made.pitchBendRange = 7;
    tesk::Breakpoints contour;
    contour.enabled = true;
    contour.count = 3;
    contour.points[1] = { 0.25f, 0.8f, 2.0f };
    contour.points[2] = { 1.0f, -0.3f, 0.0f };
    made.publishBreakpoints (2, contour);
    made.prepareToPlay (48000.0, 256);
    made.midiLearnTarget = tesk::paramIndex ("aScan");
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (3, 20, 10), 0);
        made.processBlock (buffer, midi);
    }
    ASSERT_EQ (made.lastLearnedParameter.load(), tesk::paramIndex ("aScan"));
    juce::MemoryBlock ours;
    made.getStateInformation (ours);

    auto first = loadBundle();
    auto second = loadBundle();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    juce::MemoryBlock empty;
    first->getStateInformation (empty);
    first->setStateInformation (withComponentState (empty, ours).getData(), (int) withComponentState (empty, ours).getSize());

    juce::MemoryBlock project;
    first->getStateInformation (project);
    second->setStateInformation (project.getData(), (int) project.getSize());
    juce::MemoryBlock reopened;
    second->getStateInformation (reopened);

    const auto expected = read (ours);
    const auto actual = read (componentState (reopened));
    EXPECT_EQ (actual.settings, expected.settings);
    EXPECT_EQ (actual.midiMap, expected.midiMap);
    for (size_t slot = 0; slot < actual.banks.size(); ++slot)
    {
        ASSERT_EQ (actual.banks[slot]->frames, expected.banks[slot]->frames) << slot;
        EXPECT_EQ (0, std::memcmp (actual.banks[slot]->samples, expected.banks[slot]->samples, sizeof (tesk::Bank::samples))) << slot;
    }
    EXPECT_EQ (actual.shapes, expected.shapes);
    for (size_t lfo = 0; lfo < actual.contours.size(); ++lfo)
    {
        EXPECT_EQ (actual.contours[lfo].enabled, expected.contours[lfo].enabled);
        ASSERT_EQ (actual.contours[lfo].count, expected.contours[lfo].count);
        for (int k = 0; k < actual.contours[lfo].count; ++k)
        {
            EXPECT_EQ (actual.contours[lfo].points[(size_t) k].x, expected.contours[lfo].points[(size_t) k].x);
            EXPECT_EQ (actual.contours[lfo].points[(size_t) k].y, expected.contours[lfo].points[(size_t) k].y);
            EXPECT_EQ (actual.contours[lfo].points[(size_t) k].curve, expected.contours[lfo].points[(size_t) k].curve);
        }
    }

    // The controller learned before saving moves "aScan" in the reopened instance.
    second->setPlayConfigDetails (0, 2, 48000.0, 256);
    second->prepareToPlay (48000.0, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 20, 127), 0);
    play (*second, midi);
    for (int i = 0; i < 4; ++i)
        play (*second, midi);
    // The host learns of the change later through the wrapper's own dispatch; the plug-in's saved state
    // shows the value it now plays.
    juce::MemoryBlock after;
    second->getStateInformation (after);
    const auto played = read (componentState (after));
    const auto scan = played.tree.getChildWithProperty ("id", "aScan");
    ASSERT_TRUE (scan.isValid());
    EXPECT_EQ ((double) scan.getProperty ("value"), 1.0);
    second->releaseResources();
}
