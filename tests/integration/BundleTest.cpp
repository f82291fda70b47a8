// Loads the built Vintrel.vst3 through the framework's VST3 hosting, as a host does, and checks what a host
// and a listener would notice.

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "../../tools/Measure.h"
#include "processor/ParameterTable.h"
#include "processor/Processor.h"

#include <cmath>

namespace
{
// Every render prepares at this rate and block size, and the spectrum's bin width derives from the
// rate: 48000 / 65536 ≈ 0.73 Hz.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// One hosted instance serves every test in the suite. It is created once in SetUpTestSuite and
// destroyed in TearDownTestSuite, so anything one test changes on it stays for the tests after.
// Each test that plays audio prepares the instance and releases it itself.
struct Bundle : testing::Test
{
    static void SetUpTestSuite()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, VINTREL_BUNDLE_PATH);
        // The bundle must report exactly one plug-in type. A failing ASSERT here only returns from
        // this function, which leaves plugin empty for the tests.
        ASSERT_EQ (found.size(), 1) << VINTREL_BUNDLE_PATH;
        description = *found[0];
        juce::String error;
        // The instance is created at the same rate and block size that later prepareToPlay calls
        // use. On failure, error carries the format's message into the assertion.
        plugin = format.createInstanceFromDescription (description, sampleRate, blockSize, error);
        ASSERT_NE (plugin, nullptr) << error;
    }
    // The shared instance is destroyed when the suite ends, while the test program is still
    // running.
    static void TearDownTestSuite() { plugin.reset(); }

    static inline juce::PluginDescription description;
    static inline std::unique_ptr<juce::AudioPluginInstance> plugin;
};

/** Renders `seconds` of a held chord through the hosted plug-in, in host-sized blocks. */
juce::AudioBuffer<float> renderChord (juce::AudioPluginInstance& plugin, std::initializer_list<int> notes, double seconds)
{
    // Setting no inputs and two outputs before preparing makes the instance's bus layout match the
    // two-channel `block` handed to processBlock.
    plugin.setPlayConfigDetails (0, 2, sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);
    // For example, 1.6 s gives 76800 samples, which is exactly 300 blocks of 256. A length that is
    // not a multiple of blockSize ends in one shorter block.
    const int total = (int) (seconds * sampleRate);
    juce::AudioBuffer<float> out (2, total);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    for (int start = 0; start < total; start += blockSize)
    {
        const int n = std::min (blockSize, total - start);
        // Note-ons go only at sample 0 of the first block and are never released, so the chord is
        // held for the whole render.
        if (start == 0)
            for (int note : notes)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        // This shrinks the block to n for a final partial block without reallocating. The clear
        // that follows zeroes it, because an instrument gets no input and its output must start
        // from silence.
        block.setSize (2, n, false, false, true);
        block.clear();
        plugin.processBlock (block, midi);
        // Clearing after each call sends the note-ons only once and drops anything processBlock
        // left in the buffer.
        midi.clear();
        for (int channel = 0; channel < 2; ++channel)
            out.copyFrom (channel, start, block, channel, 0, n);
    }
    plugin.releaseResources();
    return out;
}

/** Magnitude spectrum of 2^order samples under a Hann window. */
std::vector<float> spectrum (const float* samples, int order)
{
    // The FFT works in place on 2·size floats with the input in the first half. The Hann factor
    // 0.5 − 0.5·cos(2πi/size) tapers both ends of the cut segment. Only the first size/2
    // magnitudes, up to just below Nyquist, are returned. The caller must supply at least 2^order
    // samples.
    const int size = 1 << order;
    juce::dsp::FFT fft (order);
    std::vector<float> data ((size_t) size * 2, 0.0f);
    for (int i = 0; i < size; ++i)
        data[(size_t) i] = samples[i] * (0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) i / (float) size));
    fft.performFrequencyOnlyForwardTransform (data.data());
    data.resize ((size_t) size / 2);
    return data;
}
} // namespace

TEST_F (Bundle, DescribesItselfAsAStereoSynthInstrument)
{
    EXPECT_EQ (description.name, "Vintrel");
    EXPECT_EQ (description.manufacturerName, "Teskworks");
    EXPECT_EQ (description.version, "0.19.1");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Instrument")) << description.category;
    EXPECT_TRUE (description.category.contains ("Synth")) << description.category;
    EXPECT_EQ (description.numInputChannels, 0);
    // The scanned description may report one or two outputs, but the live instance below must have
    // exactly two.
    EXPECT_TRUE (description.numOutputChannels == 2 || description.numOutputChannels == 1) << description.numOutputChannels;

    EXPECT_EQ (plugin->getName(), "Vintrel");
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());

    // A host reads the latency once processing is set up.
    plugin->setPlayConfigDetails (0, 2, sampleRate, blockSize);
    plugin->prepareToPlay (sampleRate, blockSize);
    // The latency is read only after prepareToPlay, when the instance has set it.
    EXPECT_EQ (plugin->getLatencySamples(), 32);
    plugin->releaseResources();
}

TEST_F (Bundle, ShowsTheSoundParametersFirstInTableOrder)
{
    const auto& all = plugin->getParameters();
    ASSERT_GE (all.size(), tesk::numParams);
    for (int i = 0; i < tesk::numParams; ++i)
        ASSERT_EQ (all[i]->getName (1024), juce::String (tesk::specs[(size_t) i].name)) << i;
    // Whatever the wrapper adds comes after them.
    for (int i = tesk::numParams; i < all.size(); ++i)
    {
        const auto name = all[i]->getName (1024);
        // Any host parameters beyond the sound's table may only be the wrapper's bypass or its
        // MIDI CC entries.
        EXPECT_TRUE (name == "Bypass" || name.startsWith ("MIDI CC")) << name;
    }
}

TEST_F (Bundle, HasOneProgramCalledCurrent)
{
    // The hosted instance may show either a single program or no program list at all, and both
    // outcomes are accepted.
    if (plugin->getNumPrograms() > 0)
    {
        EXPECT_EQ (plugin->getNumPrograms(), 1);
        EXPECT_EQ (plugin->getProgramName (0), "Current");
    }
    else
    {
        // This wrapper shows no program list for a single program: ask the processor itself.
        auto direct = std::make_unique<TeskProcessor>();
        EXPECT_EQ (direct->getNumPrograms(), 1);
        EXPECT_EQ (direct->getProgramName (0), "Current");
    }
}

TEST_F (Bundle, AChordSoundsFiniteAtItsPitchesAndTheSameOnBothSides)
{
    const auto audio = renderChord (*plugin, { 60, 64, 67 }, 1.6);
    const int total = audio.getNumSamples();
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < total; ++i)
            ASSERT_TRUE (std::isfinite (audio.getSample (channel, i))) << channel << " " << i;

    // from = 0.2 · 48000 = 9600 skips the onset. The remaining 67200 samples cover the 65536 that
    // the spectrum reads.
    const int from = (int) (0.2 * sampleRate);
    const auto level = tesk::measure::rmsDb (audio.getReadPointer (0, from), total - from);
    EXPECT_GT (level, -50.0);
    EXPECT_LT (level, 0.0);

    // The comparison is exact, so the left and right outputs must be sample-identical.
    for (int i = 0; i < total; ++i)
        ASSERT_EQ (audio.getSample (0, i), audio.getSample (1, i)) << "sample " << i;

    // 2^16 samples: bins of 0.73 Hz, a few cents at these notes.
    constexpr int order = 16;
    const auto magnitudes = spectrum (audio.getReadPointer (0, from), order);
    const double binHz = sampleRate / (1 << order);
    std::vector<float> sorted (magnitudes);
    // The median magnitude serves as the noise floor. nth_element only partly orders the copy,
    // which is enough to place the median.
    std::nth_element (sorted.begin(), sorted.begin() + (long) sorted.size() / 2, sorted.end());
    const float floor = sorted[sorted.size() / 2];
    for (int note : { 60, 64, 67 })
    {
        const double expected = tesk::measure::noteHz (note);
        // The search window spans ±1.5% around each expected pitch, about ±26 cents, which is
        // narrow enough to exclude the chord's other two notes.
        const int low = (int) (expected * 0.985 / binHz), high = (int) (expected * 1.015 / binHz);
        int peak = low;
        for (int k = low; k <= high; ++k)
            if (magnitudes[(size_t) k] > magnitudes[(size_t) peak])
                peak = k;
        const double a = magnitudes[(size_t) peak - 1], b = magnitudes[(size_t) peak], c = magnitudes[(size_t) peak + 1];
        // Parabolic interpolation refines the peak position. For a = 1, b = 4, c = 3, the offset
        // is 0.5·(1−3)/(1−8+3) = +0.25 bin, which is then scaled by binHz.
        const double hz = (peak + 0.5 * (a - c) / (a - 2.0 * b + c)) * binHz;
        // A factor of 100 in magnitude is 40 dB.
        EXPECT_GT (b, floor * 100.0f) << "note " << note << " stands 40 dB above the spectrum's median";
        EXPECT_NEAR (tesk::measure::cents (hz, expected), 0.0, 5.0) << "note " << note << " at " << hz << " Hz";
    }
}
