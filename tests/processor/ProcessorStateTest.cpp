/*
 * Checks that a saved state carries the whole sound back into a processor. The full state also
 * carries per-instance settings (UI scale, polyphony, bend range, MIDI map), while a preset
 * carries only the sound. edit moves every part of the state away from its defaults.
 * getStateInformation or getPresetInformation then serialises it, readState parses the block
 * independently, and expectSameSound compares parameters, bank bytes, shapes, contours and, if
 * asked, the instance fields. Other tests check that a refused block changes nothing and that
 * loading a state clears the routing undo history.
 */
#include <gtest/gtest.h>

#include "processor/Processor.h"
#include "processor/StateReader.h"

namespace
{
// The seeded juce::Random makes the same seed give byte-identical banks. Every frame slot is
// filled, not just the first frames, and then built.
std::shared_ptr<tesk::Bank> noiseBank (int frames, unsigned seed)
{
    juce::Random random ((juce::int64) seed);
    auto bank = tesk::makeEmptyBank();
    bank->frames = frames;
    for (auto& frame : bank->samples)
        for (auto& s : frame)
            s = random.nextFloat() * 2.0f - 1.0f;
    bank->build (false);
    return bank;
}

// The contour is enabled and has three points, rising to peak at x 0.5 and back to 0 at x 1. Point
// 0 stays at its default.
tesk::Breakpoints peakContour (float peak)
{
    tesk::Breakpoints c;
    c.enabled = true;
    c.count = 3;
    c.points[1] = { 0.5f, peak, 0.5f };
    c.points[2] = { 1.0f, 0.0f, 0.0f };
    return c;
}

// There is no null check, so every id passed here must exist.
void setParameterValue (TeskProcessor& p, const char* id, float value)
{
    auto* param = p.parameters.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

/** A processor far from its defaults in every part of the state. */
void edit (TeskProcessor& p)
{
    setParameterValue (p, "aScan", 0.7f);
    setParameterValue (p, "depth1", 0.15f);
    setParameterValue (p, "filter1Cutoff", 1234.5f);
    setParameterValue (p, "unisonVoices", 2.0f);
    // Frame counts 1, 4, 7, 10, 13 and 16 with seeds 1 to 6 make every bank slot differ from the
    // others and from the default noise-free bank.
    for (int k = 0; k < 6; ++k)
        p.publishBank (k, noiseBank (1 + 3 * k, (unsigned) k + 1));
    for (int k = 0; k < 4; ++k)
    {
        tesk::MotionShape shape {};
        // Shape k is a sine at (k + 1) times the base rate, so no two shapes match.
        for (size_t i = 0; i < shape.size(); ++i)
            shape[i] = std::sin ((float) (i * (size_t) (k + 1)) * 0.3f);
        p.publishShape (shape, k);
    }
    for (int k = 0; k < 3; ++k)
        p.publishBreakpoints (k, peakContour (0.25f * (float) (k + 1)));
    p.uiScale = 85;
    p.maxPolyphony = 4;
    p.pitchBendRange = 7;
    // One controller is learned onto two parameters, 43 and 0. The map then holds 1 * 128 + 7 for
    // each.
    p.assignMidi (43, 7, 1);
    p.assignMidi (0, 7, 1);
    // A property on the state tree itself must survive the round trip as well.
    p.parameters.state.setProperty ("factoryIndex", 12, nullptr);
}

// Banks are compared as raw bytes, so the built mip levels must match too, not only the frames.
// The instance fields are compared only for a full state.
void expectSameSound (TeskProcessor& a, TeskProcessor& b, bool instance)
{
    for (int i = 0; i < tesk::numParams; ++i)
        EXPECT_EQ (a.parameterValues[(size_t) i]->load(), b.parameterValues[(size_t) i]->load()) << tesk::specs[(size_t) i].id;
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (0, std::memcmp (a.banks[k].load().get(), b.banks[k].load().get(), sizeof (tesk::Bank))) << k;
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (*a.shapes[k].load(), *b.shapes[k].load()) << k;
    for (int k = 0; k < 3; ++k)
    {
        const auto ca = a.readBreakpoints (k), cb = b.readBreakpoints (k);
        EXPECT_EQ (0, std::memcmp (&ca, &cb, sizeof (ca))) << k;
    }
    if (instance)
    {
        EXPECT_EQ (a.uiScale.load(), b.uiScale.load());
        EXPECT_EQ (a.maxPolyphony.load(), b.maxPolyphony.load());
        EXPECT_EQ (a.pitchBendRange.load(), b.pitchBendRange.load());
        for (int i = 0; i < tesk::numParams; ++i)
            EXPECT_EQ (a.midiMap[(size_t) i].load(), b.midiMap[(size_t) i].load()) << i;
    }
}
} // namespace

TEST (ProcessorState, SavedStateRestoresTheWholeSoundIntoAFreshInstance)
{
    TeskProcessor source;
    juce::MemoryBlock fresh;
    source.getStateInformation (fresh);
    // readState must accept the default sound as well as the edited one.
    EXPECT_TRUE (tesk::readState (fresh.getData(), (int) fresh.getSize()).state) << "the default sound";

    edit (source);
    juce::MemoryBlock block;
    source.getStateInformation (block);
    EXPECT_TRUE (tesk::readState (block.getData(), (int) block.getSize()).state) << "the edited sound";

    TeskProcessor target;
    // A pending learn target is cancelled by loading a state.
    target.midiLearnTarget = 5;
    const auto stateBefore = target.stateGeneration.load();
    target.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (target.presetGeneration.load(), 1);
    // A restore republishes all six banks, four shapes and three contours, raising stateGeneration
    // by 13 and presetGeneration by one.
    EXPECT_EQ (target.stateGeneration.load(), stateBefore + 13);
    EXPECT_EQ (target.midiLearnTarget.load(), -1);
    EXPECT_EQ ((int) target.parameters.state["factoryIndex"], 12);
    expectSameSound (source, target, true);

    // The learned controller still moves both of its parameters in the restored instance.
    target.applyMidiController (juce::MidiMessage::controllerEvent (1, 7, 127));
    // Controller 7 at value 127 leaves parameter 43 at 0 and parameter 0 at 1.
    EXPECT_EQ (target.parameterValues[43]->load(), 0.0f);
    EXPECT_EQ (target.parameterValues[0]->load(), 1.0f);
}

TEST (ProcessorState, PresetInformationLeavesTheInstanceAlone)
{
    TeskProcessor source;
    edit (source);
    juce::MemoryBlock preset;
    source.getPresetInformation (preset);

    TeskProcessor target;
    target.midiLearnTarget = 5;
    target.assignMidi (100, 1, 1);
    // Only the sound crosses over. The target keeps its UI scale, polyphony, its own mapping for
    // parameter 100 and its learn target. It gets none of the source's mappings.
    target.setPresetInformation (preset.getData(), (int) preset.getSize());
    EXPECT_EQ (target.presetGeneration.load(), 1);
    expectSameSound (source, target, false);
    EXPECT_EQ (target.uiScale.load(), 100);
    EXPECT_EQ (target.maxPolyphony.load(), 8);
    EXPECT_EQ (target.midiMap[100].load(), 1 * 128 + 1);
    EXPECT_EQ (target.midiMap[43].load(), -1);
    EXPECT_EQ (target.midiLearnTarget.load(), 5);
}

TEST (ProcessorState, RefusedStateChangesNothing)
{
    TeskProcessor p;
    edit (p);
    p.midiLearnTarget = 9;
    juce::MemoryBlock good;
    p.getStateInformation (good);

    // The saved block is an 8-byte header, the XML text and one trailing zero byte. That is why
    // the text starts at offset 8 and runs for size - 9 bytes.
    auto xml = juce::parseXML (juce::String::fromUTF8 ((const char*) good.getData() + 8, (int) good.getSize() - 9));
    ASSERT_NE (xml, nullptr);
    // The test expects restoreState to refuse a state whose gain value is changed this way.
    xml->getChildByAttribute ("id", "gain")->setAttribute ("value", "1");
    juce::MemoryBlock bad;
    {
        juce::MemoryOutputStream out (bad, false);
        out.writeInt (0x21324356);
        out.writeInt (0);
        xml->writeTo (out, juce::XmlElement::TextFormat().singleLine());
        out.writeByte (0);
    }
    // The second header word is patched to the new XML byte count, so only the gain value makes
    // this block differ in kind from a good one.
    static_cast<uint32_t*> (bad.getData())[1] = (uint32_t) bad.getSize() - 9;

    // This parameter is moved after saving, so any restore, good or bad, that went through would
    // show in its value.
    setParameterValue (p, "aScan", 0.2f);
    const auto* bank = p.banks[0].load().get();
    const auto generations = std::make_pair (p.stateGeneration.load(), p.presetGeneration.load());
    // Both the full and the preset path must refuse the altered block, and a zero-length view of
    // the good block as well.
    for (bool full : { true, false })
    {
        p.restoreState (bad.getData(), (int) bad.getSize(), full);
        p.restoreState (good.getData(), 0, full);
    }
    EXPECT_EQ (std::make_pair (p.stateGeneration.load(), p.presetGeneration.load()), generations);
    EXPECT_EQ (p.banks[0].load().get(), bank);
    EXPECT_NEAR (p.parameterValues[0]->load(), 0.2f, 1e-6f);
    EXPECT_EQ (p.midiMap[43].load(), 1 * 128 + 7);
    EXPECT_EQ (p.midiLearnTarget.load(), 9);
    EXPECT_EQ (p.uiScale.load(), 85);
}

TEST (ProcessorState, LoadingAStateDropsTheRoutingHistory)
{
    TeskProcessor p;
    // Connecting a route leaves one undo step that a state load must drop.
    ASSERT_GE (p.connectModulation (4, 290), 0);
    ASSERT_TRUE (p.canUndoRouting());
    juce::MemoryBlock block;
    p.getStateInformation (block);
    p.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_FALSE (p.canUndoRouting());
    EXPECT_FALSE (p.undoRouting());
}
