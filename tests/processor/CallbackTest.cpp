/*
 * Tests for the audio callback, each run on a new, prepared TeskProcessor through the Callback
 * fixture. `set` moves a parameter by its natural value, `play` runs one block over the fixture's
 * shared MIDI buffer and can collect its output, and `soundingVoices` counts one unison layer's
 * voices whose amplitude envelope has not reached stage 0. The cases cover sample-accurate note
 * timing, the output channel layout, panic, declick and effect resets after publishes and loads,
 * host tempo limits, block counting and load smoothing, MIDI learn and the display values the
 * processor publishes.
 */
#include <gtest/gtest.h>

#include "ProcessorInternals.h"

#include <cmath>
#include <limits>

namespace
{
struct Callback : testing::Test
{
    void SetUp() override
    {
        p = std::make_unique<TeskProcessor>();
        p->prepareToPlay (48000.0, 512);
        // Reserves storage in the buffer that every `play` hands to the callback. The stress test
        // asserts that the callback leaves the host's buffer empty, so events added before a
        // `play` belong to that block only.
        midi.ensureSize (1024);
    }

    void set (const char* id, float value)
    {
        auto* parameter = p->parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        // The caller gives the value in the parameter's own units. `convertTo0to1` turns it into
        // the normalised value the host call takes, and the change goes through the same notifying
        // path as host automation.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    /** Plays one block and appends channel `channel` of it to `out`. */
    void play (int numSamples, int channels = 2, std::vector<std::vector<float>>* out = nullptr)
    {
        juce::AudioBuffer<float> buffer (channels, numSamples);
        // The fixture's `midi` is the block's input, so anything added with `addEvent` just before
        // this call is played here.
        p->processBlock (buffer, midi);
        if (out != nullptr)
        {
            out->resize ((size_t) channels);
            for (int c = 0; c < channels; ++c)
                (*out)[(size_t) c].insert ((*out)[(size_t) c].end(), buffer.getReadPointer (c),
                                           buffer.getReadPointer (c) + numSamples);
        }
    }

    int soundingVoices (int layer)
    {
        int n = 0;
        // Stage 0 is counted as silent. Test NotesStartAtTheirSampleAndNoneIsLostAtTheBlockEnd
        // reads stage 4 as releasing, so releasing voices still count here.
        for (const auto& voice : p->unison.layer (p->engine, layer).voices)
            n += voice.ampEnvelope.stage != 0 ? 1 : 0;
        return n;
    }

    std::unique_ptr<TeskProcessor> p;
    juce::MidiBuffer midi;
};

struct FixedPlayHead : juce::AudioPlayHead
{
    // Returns the stored `info` unchanged on every call. An empty Optional models a host that
    // gives no position.
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    juce::Optional<PositionInfo> info;
};
} // namespace

TEST_F (Callback, NotesStartAtTheirSampleAndNoneIsLostAtTheBlockEnd)
{
    std::vector<std::vector<float>> out;
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 100);
    play (256, 2, &out);
    // Every sample before the event's position must be exactly zero, not merely quiet.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (out[0][(size_t) i], 0.0f) << i;
    float after = 0.0f;
    for (int i = 100; i < 256; ++i)
        after = std::max (after, std::abs (out[0][(size_t) i]));
    EXPECT_GT (after, 1e-4f) << "sounding from sample 100 on";

    // A note-off far past the end still releases the note at the block's last sample.
    midi.addEvent (juce::MidiMessage::noteOff (1, 69), 700);
    play (256);
    EXPECT_EQ (p->engine.voices[0].gate, false);
    EXPECT_EQ (p->engine.voices[0].ampEnvelope.stage, 4) << "releasing";

    // A note that arrives in a block of no samples sounds from sample 0 of the next one.
    midi.addEvent (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 100), 0);
    play (0);
    EXPECT_EQ (p->activeVoices.load(), 1);
    play (16);
    EXPECT_EQ (p->activeVoices.load(), 2);
}

TEST_F (Callback, OutputChannelsGetTheMonoMixOrAlternateSides)
{
    // Spread unison makes the two sides differ.
    set ("unisonVoices", 1.0f);
    set ("unisonDetune", 30.0f);
    set ("unisonSpread", 1.0f);
    auto reference = std::make_unique<TeskProcessor>();
    // Each pass copies p's three unison settings into `reference` and prepares one processor. Both
    // then render the same settings from a freshly prepared state.
    for (auto* proc : { p.get(), reference.get() })
    {
        for (const char* id : { "unisonVoices", "unisonDetune", "unisonSpread" })
            reference->parameters.getParameter (id)->setValueNotifyingHost (p->parameters.getParameter (id)->getValue());
        proc->prepareToPlay (48000.0, 512);
    }

    auto render = [&] (TeskProcessor& proc, int channels) {
        juce::AudioBuffer<float> buffer (channels, 2048);
        juce::MidiBuffer events;
        events.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 110), 0);
        proc.processBlock (buffer, events);
        return buffer;
    };
    const auto stereo = render (*reference, 2);
    // p is prepared again before each render so the mono and four-channel runs start from the same
    // state as the stereo one.
    p->prepareToPlay (48000.0, 512);
    const auto mono = render (*p, 1);
    p->prepareToPlay (48000.0, 512);
    const auto quad = render (*p, 4);

    float difference = 0.0f;
    for (int i = 0; i < 2048; ++i)
    {
        const float l = stereo.getSample (0, i), r = stereo.getSample (1, i);
        difference = std::max (difference, std::abs (l - r));
        // For example, l = 0.2 and r = 0.1 must give a mono sample of exactly 0.15. Channels 2 and
        // 3 repeat channels 0 and 1.
        ASSERT_EQ (mono.getSample (0, i), (l + r) * 0.5f) << i;
        ASSERT_EQ (quad.getSample (0, i), l);
        ASSERT_EQ (quad.getSample (1, i), r);
        ASSERT_EQ (quad.getSample (2, i), l);
        ASSERT_EQ (quad.getSample (3, i), r);
    }
    EXPECT_GT (difference, 1e-3f) << "the sides really differ";
}

TEST_F (Callback, PanicDropsTheBlocksEventsAndSilencesAllSevenEngines)
{
    set ("unisonVoices", 2.0f);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
    play (512);
    set ("unisonVoices", 1.0f); // layers 2-6 leave but keep their notes
    play (64);
    // Both held notes must still sound in all seven layers after the count drops.
    for (int k = 0; k < 7; ++k)
        ASSERT_EQ (soundingVoices (k), 2) << k;

    // Panic is requested alongside an on-screen key and a host note at sample 10. After the block,
    // neither is sounding and the key is released, so the panic also drops that block's own
    // events.
    p->panicRequested = true;
    p->keyboardState.noteOn (1, 50, 1.0f);
    midi.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 10);
    std::vector<std::vector<float>> out;
    play (512, 2, &out);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ (soundingVoices (k), 0) << "layer " << k;
    EXPECT_EQ (p->activeVoices.load(), 0);
    EXPECT_FALSE (p->keyboardState.isNoteOn (1, 50));
    // Only the tail from sample 208 of this 512-sample block must be silent, with both sides
    // summed below 1e-4. The earlier samples may still carry what was sounding.
    for (size_t i = 144 + 64; i < out[0].size(); ++i)
        ASSERT_LT (std::abs (out[0][i]) + std::abs (out[1][i]), 1e-4f) << i;
}

TEST_F (Callback, PublishesDeclickAndLoadsResetTheEffectsOnTheNextBlock)
{
    // 48000 × 4 × 0.003 = 576, the declick count every layer must show after a publish.
    const int declickSteps = (int) (48000.0 * 4 * 0.003);
    struct Case
    {
        const char* what;
        std::function<void (TeskProcessor&)> change;
        bool prepareAfter;
        bool declick;
        bool effectsReset;
    };
    // Publishing a bank, shape or contour sets declick on all seven layers and keeps the echo.
    // Raising `presetGeneration` clears the echo without declick. A prepare after either leaves
    // neither pending.
    const Case cases[] {
        { "bank", [] (TeskProcessor& q) { q.publishBank (3, tesk::Bank::factory()); }, false, true, false },
        { "shape", [] (TeskProcessor& q) { q.publishShape (tesk::MotionShape {}, 1); }, false, true, false },
        { "contour", [] (TeskProcessor& q) { q.publishBreakpoints (2, tesk::Breakpoints {}); }, false, true, false },
        { "sound load", [] (TeskProcessor& q) { q.presetGeneration += 1; }, false, false, true },
        { "publish then prepare", [] (TeskProcessor& q) { q.publishBank (0, tesk::Bank::factory()); }, true, false, false },
        { "load then prepare", [] (TeskProcessor& q) { q.presetGeneration += 1; }, true, false, false },
        { "nothing", [] (TeskProcessor&) {}, false, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        p = std::make_unique<TeskProcessor>();
        set ("delayOn", 1.0f);
        set ("unisonVoices", 2.0f);
        p->prepareToPlay (48000.0, 512);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        play (480);
        play (480);
        // Two blocks of 480 samples with the delay on must have written into the first echo line.
        // Without that, the reset checks below would prove nothing.
        const auto echoFill = p->globalFx.echoLines[0].filled;
        ASSERT_GT (echoFill, 0u);

        c.change (*p);
        if (c.prepareAfter)
        {
            p->prepareToPlay (48000.0, 512);
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            play (480);
        }
        const auto fillBefore = p->globalFx.echoLines[0].filled;
        play (0); // a block of no samples runs every step but the render
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ (p->unison.layer (p->engine, k).declickRemaining, c.declick ? declickSteps : 0) << k;
        if (c.effectsReset)
            EXPECT_EQ (p->globalFx.echoLines[0].filled, 0u);
        else
            EXPECT_EQ (p->globalFx.echoLines[0].filled, fillBefore);
    }
}

TEST_F (Callback, HostTempoIsLimitedAndAMissingOneMeans120)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        bool hasHead, hasPosition;
        double bpm, ppq;
        bool playing;
        double tempo;
        bool positioned;
    };
    // Positive tempos are clamped into 1 to 999, so 0.5 reads 1.0 and 1500 reads 999. Zero,
    // negative and NaN tempos read 120. A NaN position leaves the engine unpositioned, while
    // position 0 counts. With no head or no position, the tempo is 120 and nothing plays.
    const Case cases[] {
        { true, true, 0.5, 4.0, true, 1.0, true },     { true, true, 1500.0, 8.5, false, 999.0, true },
        { true, true, nan, nan, true, 120.0, false },  { true, true, 0.0, 1.0, false, 120.0, true },
        { true, true, -80.0, 2.0, true, 120.0, true }, { true, true, 133.0, 0.0, true, 133.0, true },
        { true, false, 90.0, 1.0, true, 120.0, false },{ false, false, 90.0, 1.0, true, 120.0, false },
    };
    FixedPlayHead head;
    for (const auto& c : cases)
    {
        juce::AudioPlayHead::PositionInfo info;
        info.setBpm (c.bpm);
        info.setPpqPosition (c.ppq);
        info.setIsPlaying (c.playing);
        head.info = c.hasPosition ? juce::Optional<juce::AudioPlayHead::PositionInfo> (info) : juce::nullopt;
        p->setPlayHead (c.hasHead ? &head : nullptr);
        play (0); // the render moves the position on: look at what the block started from
        EXPECT_EQ (p->engine.tempo, c.tempo) << c.bpm;
        EXPECT_EQ (p->engine.hasPosition, c.positioned) << c.ppq;
        if (c.positioned)
        {
            EXPECT_EQ (p->engine.ppqPosition, c.ppq);
        }
        // Playing is taken from the host only when the head actually gives a position.
        EXPECT_EQ (p->engine.playing, c.hasPosition && c.playing);
    }
    p->setPlayHead (nullptr);
}

TEST_F (Callback, EveryBlockIsCountedAndTheLoadSmoothsOverAThirdOfASecond)
{
    // The epoch rises by one per block, including blocks of no samples.
    auto& epoch = ProcessorInternals::blockEpoch (*p);
    const auto before = epoch.load();
    p->cpuLoad = 42.0f;
    play (0);
    EXPECT_EQ (epoch.load(), before + 1);
    EXPECT_EQ (p->lastBlockSize.load(), 0);
    // A zero-sample block leaves the load estimate untouched: 42 stays exactly 42.
    EXPECT_EQ (p->cpuLoad.load(), 42.0f);
    EXPECT_EQ (ProcessorInternals::blocksInProgress (*p).load(), 0);

    // 480 samples move the estimate 1/30 of the way; 48000 samples (0.3 s or more) replace it.
    p->cpuLoad = 1.0e6f;
    play (480);
    const float moved = p->cpuLoad.load();
    // 1e6 × (1 − 1/30) ≈ 966,667 is the blend with a near-zero measurement. The upper bound allows
    // up to 1e4 for the measured part.
    EXPECT_LT (moved, 1.0e6f * (1.0f - 1.0f / 30.0f) + 1.0e4f);
    EXPECT_GT (moved, 1.0e6f * (1.0f - 1.0f / 30.0f));
    p->cpuLoad = 1.0e6f;
    play (48000);
    EXPECT_LT (p->cpuLoad.load(), 1.0e4f) << "a real measurement, not a blend with the old value";
    EXPECT_GT (p->cpuLoad.load(), 0.0f);
    EXPECT_EQ (p->lastBlockSize.load(), 48000);
}

TEST_F (Callback, ALearnedControllerChangesTheLayerCountAtItsSample)
{
    // Controller 20 on channel 1 is bound to the unison voices parameter before the block plays.
    p->assignMidi (tesk::Unison::voicesParam, 20, 1);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 127), 100);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 101);
    play (256);
    // Controller value 127 must store 2.0 and make seven layers. The note at sample 101 comes
    // after the change at sample 100 within the same block.
    EXPECT_EQ (p->unison.count, 7);
    EXPECT_FLOAT_EQ (p->parameterValues[tesk::Unison::voicesParam]->load(), 2.0f);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ (soundingVoices (k), 2) << "the joining layer copied the first note and got the second, layer " << k;
}

TEST_F (Callback, DisplayValuesFollowTheMainEngine)
{
    // With no extra unison voices, the figures below describe the main engine alone.
    set ("unisonVoices", 0.0f);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    play (2048);
    EXPECT_EQ (p->activeVoices.load(), 1);
    EXPECT_EQ (p->lastBlockSize.load(), 2048);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (p->motionPositions[(size_t) i].load(), p->engine.sourcePositions[i]) << i;
    EXPECT_EQ (p->shapeLevels[0].load(), p->engine.lfo1Level);
    EXPECT_EQ (p->envelopeLevels[0].load(), p->engine.envelope1Level);
    for (int i = 0; i < tesk::numParams; ++i)
        ASSERT_EQ (p->modulationOffsets[(size_t) i].load(), p->engine.displayValues[(size_t) i] - p->engine.values[(size_t) i]);
    EXPECT_GT (p->motionPositions[6].load(), 0.0f) << "the amplitude envelope runs";
}
