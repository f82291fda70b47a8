/*
 * Exercises the processor's host-facing shell: the state it starts in, how prepareToPlay cleans up
 * the sample rate, the tail length, the accepted bus layouts, the program queries and the system
 * info report. Each test builds its own processor. The helpers write parameters through the host
 * path in plain units, run one empty MIDI block, and split the system info into lines. The
 * run-state fields are checked across a prepare, block and release sequence, because only that
 * order fills them and then clears them again.
 */
#include <gtest/gtest.h>

#include "processor/Processor.h"

#include <cmath>
#include <limits>

namespace
{
std::unique_ptr<TeskProcessor> makeProcessor() { return std::make_unique<TeskProcessor>(); }

// convertTo0to1 turns a plain value (for example delayOn 1.0) into the normalised value that
// setValueNotifyingHost expects. The ASSERT returns only from this helper on an unknown id, so the
// calling test carries on.
void setParameter (TeskProcessor& p, const char* id, float value)
{
    auto* parameter = p.parameters.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The processor sees numSamples here, and later tests read it back as lastBlockSize.
void runBlock (TeskProcessor& p, int numSamples, int channels = 2)
{
    juce::AudioBuffer<float> buffer (channels, numSamples);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
}

// systemInfo must end in exactly one newline. Dropping that character before fromLines keeps an
// empty trailing line out, so the count is just the report lines.
juce::StringArray infoLines (const TeskProcessor& p)
{
    const auto text = p.systemInfo();
    EXPECT_TRUE (text.endsWith ("\n"));
    return juce::StringArray::fromLines (text.dropLastCharacters (1));
}
} // namespace

TEST (ProcessorShell, ConstructionPublishesEverythingAndStartsFromDefaults)
{
    auto p = makeProcessor();
    EXPECT_EQ (p->stateGeneration.load(), 13u) << "six banks, four shapes and three contours";
    EXPECT_EQ (p->presetGeneration.load(), 0);
    EXPECT_EQ (p->lastLearnedParameter.load(), -1);
    EXPECT_EQ (p->midiLearnTarget.load(), -1);
    EXPECT_EQ (p->uiScale.load(), 100);
    EXPECT_EQ (p->maxPolyphony.load(), 8);
    EXPECT_EQ (p->pitchBendRange.load(), 2);
    EXPECT_EQ (p->sampleRate.load(), 0.0);
    EXPECT_EQ (p->getLatencySamples(), 32);
    // Every parameter starts unmapped (-1) and has a value pointer. It also has an object whose ID
    // matches the spec at the same index, and a snapshot equal to that spec's default.
    for (int i = 0; i < tesk::numParams; ++i)
    {
        ASSERT_EQ (p->midiMap[(size_t) i].load(), -1) << i;
        ASSERT_NE (p->parameterValues[(size_t) i], nullptr);
        ASSERT_EQ (p->parameterObjects[(size_t) i]->getParameterID(), juce::String (tesk::specs[(size_t) i].id));
        ASSERT_EQ (p->parameterSnapshot[(size_t) i], tesk::specs[(size_t) i].defaultValue);
    }

    // Every bank slot starts with the same four-frame factory bank.
    for (int slot = 0; slot < TeskProcessor::numBankSlots; ++slot)
    {
        const auto bank = p->currentBank (slot);
        ASSERT_NE (bank, nullptr);
        EXPECT_EQ (bank->frames, 4);
        // Frame 0 is a sine: a quarter cycle in it reads 1, frame 3 a square.
        EXPECT_NEAR (bank->samples[0][256], 1.0f, 1e-3f);
        EXPECT_NEAR (bank->samples[3][700], -1.0f, 1e-2f);
    }
    // The first three shapes start as a sine drawing: index 8 is its crest and index 24 its
    // trough.
    for (int slot = 0; slot < 3; ++slot)
    {
        const auto shape = p->currentShape (slot);
        ASSERT_NE (shape, nullptr);
        EXPECT_FLOAT_EQ ((*shape)[8], 1.0f) << "sine drawing, quarter cycle";
        EXPECT_FLOAT_EQ ((*shape)[24], -1.0f);
    }
    // Shape slot 3 is the sequence, and it starts all zero.
    const auto sequence = p->currentShape (3);
    ASSERT_NE (sequence, nullptr);
    for (float v : *sequence)
        EXPECT_EQ (v, 0.0f);

    // Each LFO contour starts disabled with two points, ending at (1, 0). Its sequence counter
    // moves by two for each accepted publish (see the publication tests), so 2 means one publish
    // since construction.
    for (int lfo = 0; lfo < 3; ++lfo)
    {
        EXPECT_EQ (p->publishedBreakpoints[lfo].sequence.load(), 2u);
        const auto contour = p->readBreakpoints (lfo);
        EXPECT_FALSE (contour.enabled);
        EXPECT_EQ (contour.count, 2);
        EXPECT_EQ (contour.points[1].x, 1.0f);
        EXPECT_EQ (contour.points[1].y, 0.0f);
    }
}

TEST (ProcessorShell, PrepareSanitisesTheSampleRateAndIgnoresTheBlockSize)
{
    struct Case
    {
        double requested;
        int blockSize;
        double expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Rates below 8000, above 768000, non-finite or negative fall back to 48000. 8000 and 768000
    // themselves are kept, so both bounds are inclusive. A block size of 0 or a negative one
    // changes nothing.
    const Case cases[] {
        { 0.0, 512, 48000.0 },    { 4000.0, 512, 48000.0 }, { 1e6, 512, 48000.0 },     { nan, 512, 48000.0 },
        { inf, 512, 48000.0 },    { -inf, 512, 48000.0 },   { -44100.0, 512, 48000.0 }, { 7999.0, 512, 48000.0 },
        { 8000.0, 512, 8000.0 },  { 768000.0, 512, 768000.0 }, { 44100.0, 0, 44100.0 }, { 96000.0, -5, 96000.0 },
    };
    // One processor is reused for every case, so releaseResources must clear every run-state field
    // before the next prepare.
    auto p = makeProcessor();
    for (const auto& c : cases)
    {
        p->prepareToPlay (c.requested, c.blockSize);
        EXPECT_EQ (p->sampleRate.load(), c.expected) << c.requested;
        EXPECT_EQ (p->getLatencySamples(), 32);
        // lastBlockSize follows the block actually processed (16), not the 512 passed to
        // prepareToPlay.
        runBlock (*p, 16);
        EXPECT_EQ (p->lastBlockSize.load(), 16);
        p->releaseResources();
        EXPECT_EQ (p->sampleRate.load(), 0.0);
        EXPECT_EQ (p->lastBlockSize.load(), 0);
        EXPECT_EQ (p->cpuLoad.load(), 0.0f);
        EXPECT_EQ (p->activeVoices.load(), 0);
    }
}

TEST (ProcessorShell, TailFollowsTheDelayThenTheReverb)
{
    struct Case
    {
        float delayOn, verbOn;
        bool delayTail, reverbTail;
        double seconds;
    };
    // The delay wins: delayOn or an active delay tail gives 360 s. Otherwise verbOn or an active
    // reverb tail gives 20 s, and with neither it is 4.5 s. For example, delay off, reverb on and
    // a delay tail still running gives 360.
    const Case cases[] {
        { 1, 1, false, false, 360.0 }, { 1, 0, false, false, 360.0 }, { 0, 1, false, false, 20.0 },
        { 0, 0, false, false, 4.5 },   { 0, 0, true, false, 360.0 },  { 0, 0, false, true, 20.0 },
        { 0, 1, true, false, 360.0 },  { 0, 0, true, true, 360.0 },
    };
    auto p = makeProcessor();
    for (const auto& c : cases)
    {
        setParameter (*p, "delayOn", c.delayOn);
        setParameter (*p, "verbOn", c.verbOn);
        // The tail flags are written directly, standing in for what the audio thread would set.
        p->delayTailActive = c.delayTail;
        p->reverbTailActive = c.reverbTail;
        EXPECT_EQ (p->getTailLengthSeconds(), c.seconds) << c.delayOn << c.verbOn << c.delayTail << c.reverbTail;
    }
}

TEST (ProcessorShell, AcceptsNoInputAndAStereoOrMonoOutput)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set input;
        Set output;
        bool hasInputBus;
        bool supported;
    };
    // Only a layout with no input channels and a mono or stereo output is supported. An input bus
    // that exists but is disabled counts as no input. A disabled output is refused.
    const Case cases[] {
        { Set::disabled(), Set::stereo(), false, true }, { Set::disabled(), Set::mono(), false, true },
        { Set::disabled(), Set::stereo(), true, true },  { Set::stereo(), Set::stereo(), true, false },
        { Set::mono(), Set::mono(), true, false },       { Set::disabled(), Set::create5point1(), false, false },
        { Set::disabled(), Set::quadraphonic(), false, false }, { Set::disabled(), Set::disabled(), false, false },
    };
    auto p = makeProcessor();
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // Without hasInputBus the layout has no input bus at all, which differs from carrying a
        // disabled one.
        if (c.hasInputBus)
            layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (p->isBusesLayoutSupported (layout), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
    // After construction the default layout is no inputs and a stereo bus named Output.
    EXPECT_EQ (p->getTotalNumInputChannels(), 0);
    EXPECT_EQ (p->getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p->getBus (false, 0)->getName(), "Output");
}

TEST (ProcessorShell, AnswersAHostsQuestions)
{
    auto p = makeProcessor();
    EXPECT_EQ (p->getName(), "Vintrel");
    EXPECT_TRUE (p->acceptsMidi());
    EXPECT_FALSE (p->producesMidi());
    EXPECT_FALSE (p->isMidiEffect());
    EXPECT_TRUE (p->hasEditor());
    EXPECT_EQ (p->getNumPrograms(), 1);
    EXPECT_EQ (p->getCurrentProgram(), 0);
    // The one program answers "Current" for any index, including negative and out-of-range ones.
    // Setting or renaming a program is ignored.
    for (int index : { -1, 0, 1, 5, 1000 })
        EXPECT_EQ (p->getProgramName (index), "Current") << index;
    p->setCurrentProgram (3);
    p->changeProgramName (0, "Renamed");
    EXPECT_EQ (p->getCurrentProgram(), 0);
    EXPECT_EQ (p->getProgramName (0), "Current");
}

TEST (ProcessorShell, SystemInfoReportsTheRunState)
{
    auto p = makeProcessor();
    auto lines = infoLines (*p);
    ASSERT_EQ (lines.size(), 13) << p->systemInfo();
    // The values on most lines depend on the machine, so each line is matched by its fixed prefix
    // in this order.
    const char* stems[] { "Vintrel 0.19.1", "Source build: ", "Compiled: ", "Format: ", "Architecture: ",
                          "Host (framework detection): ", "Host version: unavailable; please include it in your report",
                          "OS: ", "CPU: ", "Physical cores: ", "RAM: ", "Sample rate: ", "Last processed block: " };
    for (int i = 0; i < 13; ++i)
        EXPECT_TRUE (lines[i].startsWith (stems[i])) << lines[i];
    EXPECT_EQ (lines[0], "Vintrel 0.19.1");
#if defined(__x86_64__)
    EXPECT_EQ (lines[4], "Architecture: x86_64");
#endif
    EXPECT_TRUE (lines[10].endsWith (" MB"));
    // The core count after ": " must parse to a positive integer.
    EXPECT_GT (lines[9].fromFirstOccurrenceOf (": ", false, false).getIntValue(), 0);
    // Before prepareToPlay, and again after releaseResources, the last two lines report no run
    // state.
    EXPECT_EQ (lines[11], "Sample rate: not running");
    EXPECT_EQ (lines[12], "Last processed block: not yet available");

    p->prepareToPlay (44100.0, 256);
    runBlock (*p, 64);
    lines = infoLines (*p);
    EXPECT_EQ (lines[11], "Sample rate: 44100 Hz");
    EXPECT_EQ (lines[12], "Last processed block: 64 samples");

    p->releaseResources();
    lines = infoLines (*p);
    EXPECT_EQ (lines[11], "Sample rate: not running");
    EXPECT_EQ (lines[12], "Last processed block: not yet available");
}
