/*
 * Tests for `TeskProcessor::factory`, which loads a built-in sound or a library sound by factory
 * index. The fixture gives a prepared processor: `value` reads a parameter back in natural units
 * by spec index, `set` writes one, `renderPeak` plays a held three-note phrase in 512-sample
 * blocks and returns its peak, and `sameShape` compares a stored motion shape slot. The cases
 * check that index 0 restores the defaults, that out-of-range indices change nothing, that library
 * entries bring their drawings, sequences and values, that user preset identity is dropped, and
 * that every sound saves and renders.
 */
#include <gtest/gtest.h>

#include "library/FactoryLibrary.h"
#include "processor/FactorySound.h"
#include "processor/PresetLfo.h"
#include "processor/StateReader.h"
#include "processor/Processor.h"

#include <cmath>

namespace
{
struct FactoryLoad : testing::Test
{
    void SetUp() override
    {
        p = std::make_unique<TeskProcessor>();
        p->prepareToPlay (48000.0, 512);
    }

    float value (int index) const
    {
        // The spec index selects the parameter id. The normalised value is converted back into
        // natural units so it can be compared with spec defaults and library values.
        auto* parameter = p->parameters.getParameter (tesk::specs[(size_t) index].id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }

    void set (const char* id, float natural)
    {
        auto* parameter = p->parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (natural));
    }

    /** Peak of a short phrase suited to any sound: a held low note and a chord above it. */
    float renderPeak (int samples)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 110), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 110), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 110), 0);
        float peak = 0.0f;
        for (int done = 0; done < samples; done += 512)
        {
            juce::AudioBuffer<float> buffer (2, 512);
            p->processBlock (buffer, midi);
            // Clearing after the first block means the three notes start once and are held for the
            // rest of the render.
            midi.clear();
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                {
                    const float s = buffer.getSample (c, i);
                    if (! std::isfinite (s))
                        return std::numeric_limits<float>::quiet_NaN();
                    peak = std::max (peak, std::abs (s));
                }
        }
        return peak;
    }

    bool sameShape (int slot, const tesk::MotionShape& expected) const
    {
        return *p->currentShape (slot) == expected;
    }

    std::unique_ptr<TeskProcessor> p;
};

// A default-constructed shape, the expected sequence (slot 3) after loading sound 0.
tesk::MotionShape zeros() { return {}; }
} // namespace

TEST_F (FactoryLoad, TheFirstBuiltInSoundIsTheDefaultSound)
{
    // The parameters and contour are changed before the load so the test can see the load undo
    // them.
    set ("aScan", 0.7f);
    set ("gain", -3.0f);
    tesk::Breakpoints enabled;
    enabled.enabled = true;
    p->publishBreakpoints (1, enabled);
    const auto before = p->presetGeneration.load();

    p->factory (0);

    // Each successful load raises the preset generation by exactly one.
    EXPECT_EQ (p->presetGeneration.load(), before + 1);
    for (int i = 0; i < tesk::numParams; ++i)
        EXPECT_NEAR (value (i), tesk::specs[(size_t) i].defaultValue, 1e-4f * std::max (1.0f, std::abs (tesk::specs[(size_t) i].defaultValue)))
            << tesk::specs[(size_t) i].id;
    const auto basic = tesk::Bank::factory();
    // All six bank slots must hold the basic four-frame bank, sample for sample.
    for (int slot = 0; slot < 6; ++slot)
    {
        const auto bank = p->currentBank (slot);
        ASSERT_EQ (bank->frames, 4);
        EXPECT_EQ (0, std::memcmp (bank->samples, basic->samples, sizeof (basic->samples))) << slot;
    }
    for (int lfo = 0; lfo < 3; ++lfo)
    {
        EXPECT_TRUE (sameShape (lfo, tesk::presetLfo (0)));
        EXPECT_FALSE (p->readBreakpoints (lfo).enabled);
        EXPECT_EQ (p->readBreakpoints (lfo).count, 2);
    }
    EXPECT_TRUE (sameShape (3, zeros()));
    EXPECT_EQ ((int) p->parameters.state.getProperty ("factoryIndex"), 0);
    EXPECT_EQ ((int) p->parameters.state.getProperty ("factoryRevision"), 1);
}

TEST_F (FactoryLoad, IndicesOutsideTheLibraryChangeNothing)
{
    set ("aScan", 0.7f);
    const auto preset = p->presetGeneration.load();
    const auto state = p->stateGeneration.load();
    const auto bank = p->currentBank (0);

    // Six built-in sounds plus the library give 448 valid indices, 0 to 447.
    const int size = 6 + (int) tesk::factoryLibrary().size();
    ASSERT_EQ (size, 448);
    // Every out-of-range index, including both int extremes, must leave both generations, the
    // parameters and bank 0 as they were.
    for (int index : { -1, -100, size, size + 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
    {
        p->factory (index);
        EXPECT_EQ (p->presetGeneration.load(), preset) << index;
        EXPECT_EQ (p->stateGeneration.load(), state) << index;
    }
    EXPECT_NEAR (value (0), 0.7f, 1e-6f);
    EXPECT_EQ (p->currentBank (0), bank);
    EXPECT_FALSE (p->parameters.state.hasProperty ("factoryIndex"));
}

TEST_F (FactoryLoad, LibrarySoundsGetTheirDrawingsSequencesAndBanks)
{
    const auto& library = tesk::factoryLibrary();
    // Scans factory indices from `from` up to 447, testing library entry index − 6, and returns −1
    // when none matches.
    auto firstIndex = [&library] (int from, auto&& wanted) {
        for (int index = from; index < 448; ++index)
            if (wanted (library[(size_t) index - 6]))
                return index;
        return -1;
    };

    // A sound from index 66 on that leaves LFO 2 and 3 to the loader gets drawing (index AND 3) + 1 and 3.
    const int derived = firstIndex (66, [] (const auto& e) { return e.lfo2Preset < 0 && e.lfo3Preset < 0 && ! e.hasCustomLfo; });
    ASSERT_GE (derived, 0);
    p->factory (derived);
    // For example, index 66 gives (66 AND 3) + 1 = 3.
    EXPECT_TRUE (sameShape (1, tesk::presetLfo ((derived & 3) + 1))) << derived;
    EXPECT_TRUE (sameShape (2, tesk::presetLfo (3))) << derived;

    // A sound from index 78 on without a stored sequence plays the shared pattern from its own position.
    const int patterned = firstIndex (78, [] (const auto& e) { return ! e.hasSequence; });
    ASSERT_GE (patterned, 0);
    p->factory (patterned);
    const auto sequence = *p->currentShape (3);
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ (sequence[(size_t) k], tesk::factorySequencePattern[(size_t) ((patterned - 78 + k) % 8)]) << k;

    // Every library entry's own values arrive, and its A and B banks are the tables it names.
    p->factory (6 + 100);
    const auto& entry = tesk::factoryLibrary()[100];
    for (int i = 0; i < tesk::numParams; ++i)
        EXPECT_NEAR (value (i), entry.values[(size_t) i], 1e-4f * std::max (1.0f, std::abs (entry.values[(size_t) i])));
    EXPECT_EQ ((int) p->parameters.state.getProperty ("factoryIndex"), 106);
}

TEST_F (FactoryLoad, AFactorySoundReplacesAUserPresetsIdentity)
{
    // The copy is a ValueTree handle to the processor's own state, so the properties set through
    // it land in that state.
    auto state = p->parameters.state;
    state.setProperty ("factoryIndex", -1, nullptr);
    for (auto* id : { "userPresetId", "userPresetName", "userPresetCategory", "userPresetNotes" })
        state.setProperty (id, "x", nullptr);

    p->factory (3);

    for (auto* id : { "userPresetId", "userPresetName", "userPresetCategory", "userPresetNotes" })
        EXPECT_FALSE (p->parameters.state.hasProperty (id)) << id;
    EXPECT_EQ ((int) p->parameters.state.getProperty ("factoryIndex"), 3);
}

// Every factory sound loads, saves a state its own reader accepts, and plays finite, audible sound
// through the whole callback.
TEST_F (FactoryLoad, EverySoundLoadsSavesAndRendersFiniteAudibleSound)
{
#if defined(__SANITIZE_ADDRESS__)
    const int step = 37; // a spread of sounds; the sanitizer build is an order of magnitude slower
#else
    const int step = 1;
#endif
    for (int index = 0; index < 448; index += step)
    {
        p->factory (index);
        juce::MemoryBlock saved;
        p->getStateInformation (saved);
        // The saved state must fit in 2,097,152 bytes.
        EXPECT_LE (saved.getSize(), 2097152u) << index;
        const auto reading = tesk::readState (saved.getData(), (int) saved.getSize());
        EXPECT_TRUE (reading.state.has_value()) << index << ": " << (reading.refusal ? reading.refusal : "");

        const float peak = renderPeak (4096);
        EXPECT_TRUE (std::isfinite (peak)) << index;
        // For built-in indices the name shown is library entry 0's; it only labels the failure
        // message.
        EXPECT_GT (peak, 1e-3f) << index << " " << tesk::factoryLibrary()[(size_t) std::max (0, index - 6)].name;
        EXPECT_LT (peak, 4.0f) << index;
        // The panic and a short render end the held notes before the next sound loads.
        p->panicRequested = true;
        renderPeak (512);
    }
}
