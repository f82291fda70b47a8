// Loads a Vintrel.vst3 bundle the way a host does, plays a short phrase and reports what came out: its
// level, the measured pitch of the opening note, and (when asked) a WAV file of the whole phrase.
//
// usage: vintrel-host <path to Vintrel.vst3> [output.wav]

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdio>

#include "Measure.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int seconds = 2;
constexpr int phrase[] { 57, 60, 64, 69 };
constexpr int firstNote = phrase[0];

std::unique_ptr<juce::AudioPluginInstance> loadBundle (const juce::String& path, juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, path);
    if (found.isEmpty())
    {
        error = "no plug-in found in " + path;
        return {};
    }
    return format.createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
}

juce::AudioBuffer<float> playPhrase (juce::AudioPluginInstance& plugin)
{
    // The plug-in is set up with no inputs and two outputs before it is prepared, so every block
    // carries only the stereo output it writes.
    plugin.setPlayConfigDetails (0, 2, sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);

    // 2 s at 48 kHz is 96000 samples, which is 187.5 blocks of 512, so the last pass handles a
    // shorter block.
    const int total = (int) sampleRate * seconds;
    juce::AudioBuffer<float> out (2, total);
    juce::AudioBuffer<float> block (2, blockSize);
    const auto& notes = phrase;

    for (int start = 0; start < total; start += blockSize)
    {
        // The short final pass is 96000 - 187 * 512 = 256 samples.
        const int n = std::min (blockSize, total - start);
        juce::MidiBuffer midi;
        for (int i = 0; i < 4; ++i)
        {
            // Onsets fall every quarter second at 0, 12000, 24000 and 36000. Each is placed at its
            // offset inside the block that holds it; for example, 12000 lands in the block
            // starting at 11776, at offset 224.
            const int onAt = i * (int) sampleRate / 4;
            if (onAt >= start && onAt < start + n)
                midi.addEvent (juce::MidiMessage::noteOn (1, notes[i], (juce::uint8) 100), onAt - start);
        }
        // At 72000 (1.5 s) all four notes are released together, leaving half a second for their
        // tails.
        const int offAt = (int) sampleRate * 3 / 2;
        if (offAt >= start && offAt < start + n)
            for (int note : notes)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), offAt - start);

        // Shrinking without reallocating keeps the last short block in the same memory. Clearing
        // matters because the plug-in receives this buffer as its input.
        block.setSize (2, n, false, false, true);
        block.clear();
        plugin.processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, start, block, ch, 0, n);
    }
    plugin.releaseResources();
    return out;
}

// Any existing file is deleted first so that the new stream starts empty rather than adding to old
// contents.
bool writeWav (const juce::AudioBuffer<float>& audio, const juce::File& file)
{
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
        return false;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned) audio.getNumChannels(), 24, {}, 0));
    if (writer == nullptr)
        return false;
    // Once the writer exists it owns the stream, so the unique_ptr gives it up to avoid a second
    // delete. On failure the stream stays with the unique_ptr and is freed there.
    stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: vintrel-host <Vintrel.vst3> [output.wav]\n");
        return 2;
    }
    // JUCE's message and GUI machinery stays initialised for the whole run, while the plug-in is
    // loaded and played.
    juce::ScopedJuceInitialiser_GUI juce;

    juce::String error;
    // A relative bundle path is resolved against the working directory.
    auto plugin = loadBundle (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]).getFullPathName(), error);
    if (plugin == nullptr)
    {
        std::fprintf (stderr, "could not load: %s\n", error.toRawUTF8());
        return 1;
    }

    const auto audio = playPhrase (*plugin);
    std::printf ("%s by %s, version %s\n",
                 plugin->getName().toRawUTF8(),
                 plugin->getPluginDescription().manufacturerName.toRawUTF8(),
                 plugin->getPluginDescription().version.toRawUTF8());
    // Parameters named "MIDI CC…" or "Bypass" are left out of this count, and the rest are
    // reported as the wrapper's extra.
    int soundParameters = 0;
    for (auto* p : plugin->getParameters())
        if (! p->getName (64).startsWith ("MIDI CC") && p->getName (64) != "Bypass")
            ++soundParameters;
    std::printf ("sound parameters: %d (the VST3 wrapper adds %d more), latency: %d samples\n",
                 soundParameters, (int) plugin->getParameters().size() - soundParameters, plugin->getLatencySamples());
    // Peak covers both channels, while the RMS below reads channel 0 only. The -200 dB floor keeps
    // silence printable.
    const auto peak = audio.getMagnitude (0, audio.getNumSamples());
    std::printf ("played %d s at %.0f Hz: peak %.4f (%.1f dBFS), rms %.1f dBFS\n",
                 seconds, sampleRate, peak, juce::Decibels::gainToDecibels (peak, -200.0f),
                 tesk::measure::rmsDb (audio.getReadPointer (0), audio.getNumSamples()));

    // The first note sounds alone for a quarter of a second: measure it after its attack.
    const int from = (int) (0.08 * sampleRate), length = (int) (0.15 * sampleRate);
    const double expectedHz = tesk::measure::noteHz (firstNote);
    // The window runs from 3840 to 11040 samples, ending before the second note starts at 12000.
    const double measuredHz = tesk::measure::pitchHz (audio.getReadPointer (0, from), length, sampleRate);
    // A result of zero or below is treated as no pitch found.
    if (measuredHz > 0.0)
        std::printf ("opening note %d: measured %.2f Hz, expected %.2f Hz (%+.1f cents)\n",
                     firstNote, measuredHz, expectedHz, tesk::measure::cents (measuredHz, expectedHz));
    else
        std::printf ("opening note %d: no steady pitch found (expected %.2f Hz)\n", firstNote, expectedHz);

    // The WAV file is optional. Exit code 1 marks a load or write failure, and 2 marks bad usage.
    if (argc > 2)
    {
        const auto wavFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
        if (! writeWav (audio, wavFile))
        {
            std::fprintf (stderr, "could not write %s\n", argv[2]);
            return 1;
        }
        std::printf ("wrote %s\n", wavFile.getFullPathName().toRawUTF8());
    }
    return 0;
}
