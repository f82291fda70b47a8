/*
 * Implements the processor that the host drives. Construction and the publish calls keep banks and
 * shapes in shared pointers under publishLock and hand the audio thread raw atomic pointers to the
 * same objects. Each replaced object is kept in a retired list, tagged with blockEpoch, until no
 * block that could still read it is running. Contours travel through a sequence-counted block
 * instead. processBlock takes a sanitised parameter snapshot, reacts to moved preset and state
 * generations, picks up what was published, then interleaves MIDI dispatch and rendering per
 * sample. At the end it publishes display values, tail flags and load.
 */
#include "processor/Processor.h"

#include "editor/Editor.h"
#include "processor/BuildId.h"
#include "processor/MidiMerge.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace
{
// Any host rate that is not finite or lies outside 8000-768000 Hz is replaced by this. For
// example, 0 or NaN becomes 48000, while 44100 passes through unchanged.
constexpr double fallbackSampleRate = 48000.0;
constexpr double lowestSampleRate = 8000.0;
constexpr double highestSampleRate = 768000.0;

// Controllers 120-127 are the MIDI channel mode messages, so learning and applying both stop at
// 119.
constexpr int highestLearnableController = 119;

// Looked up once at static initialisation so getTailLengthSeconds can index parameterValues
// without a string search.
const tesk::Param delayOnParam = tesk::paramIndex ("delayOn");
const tesk::Param verbOnParam = tesk::paramIndex ("verbOn");

double sanitisedSampleRate (double rate) noexcept
{
    if (! std::isfinite (rate) || rate < lowestSampleRate || rate > highestSampleRate)
        return fallbackSampleRate;
    return rate;
}

// A non-finite value falls back to the default, and anything else is clamped to the spec's range.
// For example, 1.5 with a 0..1 range becomes 1.
float sanitisedValue (float value, const tesk::ParamSpec& spec) noexcept
{
    if (! std::isfinite (value))
        return spec.defaultValue;
    return std::clamp (value, spec.min, spec.max);
}

// Chosen at compile time. The Intel text mentions Rosetta because an x86_64 slice may be running
// translated on Apple Silicon.
const char* architectureDescription() noexcept
{
#if JUCE_MAC && JUCE_ARM
    return "arm64 (Apple Silicon native)";
#elif JUCE_MAC
    return "x86_64 (Intel slice; may be running under Rosetta)";
#elif defined(__aarch64__)
    return "arm64";
#elif defined(__x86_64__)
    return "x86_64";
#else
    return "unknown";
#endif
}

} // namespace

// The parameter tree is built from layout(). Each parameter's value pointer and object are then
// cached by index, so the audio thread never looks one up by its id string.
TeskProcessor::TeskProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Vintrel", layout())
{
    // Defaults stand in until prepareToPlay or the first block takes a real snapshot.
    for (size_t i = 0; i < tesk::specs.size(); ++i)
        parameterSnapshot[i] = tesk::specs[i].defaultValue;

    for (int i = 0; i < tesk::numParams; ++i)
    {
        const juce::String id (tesk::specs[(size_t) i].id);
        parameterValues[(size_t) i] = parameters.getRawParameterValue (id);
        parameterObjects[(size_t) i] = parameters.getParameter (id);
        // -1 marks an unbound parameter. A learned key is channel * 128 + controller with channel
        // at least 1, so -1 never matches one.
        midiMap[(size_t) i].store (-1);
    }

    // Reserved so the first retirements do not have to grow the vectors.
    retiredBanks.reserve (64);
    retiredShapes.reserve (64);

    // Every bank slot is filled before any block can run, because renderSample dereferences the
    // bank pointers without a null check.
    for (int slot = 0; slot < numBankSlots; ++slot)
        publishBank (slot, tesk::Bank::factory());

    // Shape slots 0-2 are the LFO shapes and start as sine. Slot 3 is the step sequence and starts
    // default-constructed.
    for (int slot = 0; slot < 3; ++slot)
        publishShape (tesk::sineMotionShape(), slot);
    publishShape (MotionShape {}, 3);

    for (int lfo = 0; lfo < numContourSlots; ++lfo)
        publishBreakpoints (lfo, tesk::Breakpoints {});

    // Reasserted in prepareToPlay, since a host may query latency again when playback is prepared.
    setLatencySamples (latencySamples);
}

TeskProcessor::~TeskProcessor()
{
    // Nothing can be reading: the host destroys the processor only after its last block.
    retiredShapes.clear();
    retiredBanks.clear();
}

//======================================================================================================
// Lifecycle

void TeskProcessor::prepareToPlay (double newSampleRate, int)
{
    // Sanitised before the unison stage and the effects are prepared, so neither ever sees a zero
    // or absurd rate.
    const auto rate = sanitisedSampleRate (newSampleRate);
    sampleRate.exchange (rate);
    cpuLoad.exchange (0.0f);
    activeVoices.exchange (0);
    lastBlockSize.exchange (0);

    // Engine settings and the snapshot must be current before unison.prepare and globalFx.prepare
    // read them.
    engine.configurePerformance (maxPolyphony.load(), pitchBendRange.load());
    takeSnapshot();
    unison.prepare (engine, parameterSnapshot, rate);
    globalFx.prepare (rate, parameterSnapshot);

    // Cleared so getTailLengthSeconds relies on the on/off parameters until a block reports real
    // tail state.
    delayTailActive.exchange (false);
    reverbTailActive.exchange (false);

    // The audio side catches up with both generations here. Otherwise the first block would reset
    // the effects or declick for changes made before playback.
    audioPresetGeneration = (uint32_t) presetGeneration.load();
    audioStateGeneration = stateGeneration.load();
    // Events held over from before the re-prepare are discarded, together with the keyboard's
    // pending stream.
    heldEventCount = 0;
    keyboardState.reset();
    keyboardMerge.discard();
    setLatencySamples (latencySamples);
}

void TeskProcessor::releaseResources()
{
    // A rate of 0 is what systemInfo reports as "not running".
    sampleRate.exchange (0.0);
    cpuLoad.exchange (0.0f);
    activeVoices.exchange (0);
    lastBlockSize.exchange (0);
}

// There is no input bus. Only mono or stereo output is accepted; renderSample folds the stereo
// pair down for mono.
bool TeskProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (! layouts.getMainInputChannelSet().isDisabled())
        return false;
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::stereo() || out == juce::AudioChannelSet::mono();
}

// Values above 0.5 count as the effect being switched on. The delay's tail wins over the reverb's,
// and 4.5 s covers the voices alone.
double TeskProcessor::getTailLengthSeconds() const
{
    if (delayTailActive.load() || parameterValues[(size_t) delayOnParam]->load() > 0.5f)
        return 360.0;
    if (reverbTailActive.load() || parameterValues[(size_t) verbOnParam]->load() > 0.5f)
        return 20.0;
    return 4.5;
}

juce::AudioProcessorEditor* TeskProcessor::createEditor()
{
    return new TeskEditor (*this, juce::File(), juce::File());
}

bool TeskProcessor::hasEditor() const { return true; }
const juce::String TeskProcessor::getName() const { return "Vintrel"; }
bool TeskProcessor::acceptsMidi() const { return true; }
bool TeskProcessor::producesMidi() const { return false; }
bool TeskProcessor::isMidiEffect() const { return false; }

// A single fixed program, so the program calls report it and ignore changes.
int TeskProcessor::getNumPrograms() { return 1; }
int TeskProcessor::getCurrentProgram() { return 0; }
void TeskProcessor::setCurrentProgram (int) {}
const juce::String TeskProcessor::getProgramName (int) { return "Current"; }
void TeskProcessor::changeProgramName (int, const juce::String&) {}

void TeskProcessor::getStateInformation (juce::MemoryBlock& destData) { tesk::writeProcessorState (*this, destData); }
// The host's state restores everything (fullState true). setPresetInformation restores with
// fullState false, so per-instance settings are kept.
void TeskProcessor::setStateInformation (const void* data, int sizeInBytes) { restoreState (data, sizeInBytes, true); }

// Preset information is the full state reduced afterwards, so both forms come from one writer.
void TeskProcessor::getPresetInformation (juce::MemoryBlock& destData)
{
    getStateInformation (destData);
    tesk::reduceToPresetInformation (destData);
}

void TeskProcessor::setPresetInformation (const void* data, int sizeInBytes) { restoreState (data, sizeInBytes, false); }

void TeskProcessor::restoreState (const void* data, int sizeInBytes, bool fullState)
{
    tesk::restoreProcessorState (*this, data, sizeInBytes, fullState);
}

juce::String TeskProcessor::systemInfo() const
{
    // Read once so the text is consistent while blocks run.
    const auto rate = sampleRate.load();
    const auto samplesInLastBlock = lastBlockSize.load();

    juce::String text;
    text << "Vintrel " << JucePlugin_VersionString;
    text << "\nSource build: " << tesk::sourceBuildId;
    text << "\nCompiled: " << __DATE__ << " " << __TIME__;
    text << "\nFormat: " << juce::AudioProcessor::getWrapperTypeDescription (wrapperType);
    text << "\nArchitecture: " << architectureDescription();
    text << "\nHost (framework detection): " << juce::PluginHostType().getHostDescription();
    text << "\nHost version: unavailable; please include it in your report";
    text << "\nOS: " << juce::SystemStats::getOperatingSystemName();
    text << "\nCPU: " << juce::SystemStats::getCpuModel();
    text << "\nPhysical cores: " << juce::SystemStats::getNumPhysicalCpus();
    text << "\nRAM: " << juce::SystemStats::getMemorySizeInMegabytes() << " MB";
    // The rate is 0 before prepareToPlay and after releaseResources.
    text << "\nSample rate: " << (rate > 0.0 ? juce::String (rate, 0) + " Hz" : juce::String ("not running"));
    text << "\nLast processed block: "
         << (samplesInLastBlock >= 1 ? juce::String (samplesInLastBlock) + " samples" : juce::String ("not yet available"));
    text << "\n";
    return text;
}

//======================================================================================================
// Publication

std::shared_ptr<const tesk::Bank> TeskProcessor::currentBank (int slot) const
{
    // An out-of-range slot yields an empty pointer rather than touching the array.
    if (slot < 0 || slot >= numBankSlots)
        return {};
    return banks[slot].load();
}

std::shared_ptr<const TeskProcessor::MotionShape> TeskProcessor::currentShape (int slot) const
{
    if (slot < 0 || slot >= numShapeSlots)
        return {};
    return shapes[slot].load();
}

template <typename Retired>
void TeskProcessor::pruneRetired (std::vector<Retired>& retired)
{
    // Example: a bank retired while a block runs at epoch 10 is tagged 10. That block ends by
    // moving the epoch to 11, so the next prune finds 10 < 11 and frees it. Pruning only happens
    // on a publish, so retired objects otherwise wait for the next one or for destruction.
    const auto epoch = blockEpoch.load();
    const auto running = blocksInProgress.load();
    if (running == 0)
    {
        retired.clear();
        return;
    }
    // Only a block that was running when the pointer was swapped can hold it; it has ended once the
    // epoch moved past the tag.
    retired.erase (std::remove_if (retired.begin(), retired.end(), [epoch] (const Retired& r) { return r.epoch < epoch; }),
                   retired.end());
}

// The order matters. The shared pointer is stored first so it owns the new bank, then the raw
// pointer goes to the audio thread. The previous bank moves to the retired list so any block still
// reading its raw pointer keeps a live object.
void TeskProcessor::publishBank (int slot, std::shared_ptr<tesk::Bank> bank)
{
    if (slot < 0 || slot >= numBankSlots || bank == nullptr)
    {
        jassertfalse;
        return;
    }
    std::shared_ptr<const tesk::Bank> next (std::move (bank));
    const juce::ScopedLock lock (publishLock);
    auto previous = banks[slot].load();
    banks[slot].store (next);
    audioBanks[slot].exchange (next.get());
    if (previous != nullptr)
        retiredBanks.push_back ({ std::move (previous), blockEpoch.load() });
    pruneRetired (retiredBanks);
    // A moved stateGeneration makes the next block declick every layer, so the swap does not
    // click.
    stateGeneration.fetch_add (1);
}

void TeskProcessor::publishShape (const MotionShape& values, int slot)
{
    if (slot < 0 || slot >= numShapeSlots)
    {
        jassertfalse;
        return;
    }
    // The values are copied into a fresh immutable object. The caller's MotionShape can change
    // afterwards without affecting what is published.
    auto next = std::make_shared<const MotionShape> (values);
    const juce::ScopedLock lock (publishLock);
    auto previous = shapes[slot].load();
    shapes[slot].store (next);
    audioShapes[slot].exchange (next.get());
    if (previous != nullptr)
        retiredShapes.push_back ({ std::move (previous), blockEpoch.load() });
    pruneRetired (retiredShapes);
    stateGeneration.fetch_add (1);
}

void TeskProcessor::publishBreakpoints (int lfo, const tesk::Breakpoints& contour)
{
    // A bad LFO index or an invalid contour is dropped silently, and stateGeneration does not
    // move.
    if (lfo < 0 || lfo >= numContourSlots || ! contour.valid())
        return;
    writeContour (lfo, contour);
}

void TeskProcessor::writeContour (int lfo, const tesk::Breakpoints& contour)
{
    const juce::ScopedLock lock (publishLock);
    auto& block = publishedBreakpoints[lfo];
    // This makes the sequence odd, so readers refuse the block mid-write; the second increment
    // makes it even again, for example 4 becomes 5, then 6. publishLock keeps two writers from
    // interleaving these steps.
    block.sequence.fetch_add (1);
    block.enabled.store (contour.enabled ? 1.0f : 0.0f);
    // Stored as a float because every field of the block is an atomic float. tryReadContour casts
    // it back to int.
    block.count.store ((float) contour.count);
    for (size_t i = 0; i < contour.points.size(); ++i)
    {
        block.points[i][0].store (contour.points[i].x);
        block.points[i][1].store (contour.points[i].y);
        block.points[i][2].store (contour.points[i].curve);
    }
    block.sequence.fetch_add (1);
    stateGeneration.fetch_add (1);
}

// Returns false if a write was in progress at the start, or if the sequence changed during the
// copy. On failure `out` is left untouched, which is what lets pickUpPublished keep the previous
// block's contour.
bool TeskProcessor::tryReadContour (int lfo, tesk::Breakpoints& out) const noexcept
{
    const auto& block = publishedBreakpoints[lfo];
    const auto before = block.sequence.load();
    if ((before & 1u) != 0)
        return false;
    tesk::Breakpoints copy;
    copy.enabled = block.enabled.load() != 0.0f;
    copy.count = (int) block.count.load();
    for (size_t i = 0; i < copy.points.size(); ++i)
        copy.points[i] = { block.points[i][0].load(), block.points[i][1].load(), block.points[i][2].load() };
    if (block.sequence.load() != before)
        return false;
    out = copy;
    return true;
}

tesk::Breakpoints TeskProcessor::readBreakpoints (int lfo) const
{
    tesk::Breakpoints result;
    if (lfo < 0 || lfo >= numContourSlots)
        return result;
    // Runs on the message thread without taking publishLock. It yields until no writer is inside
    // the block.
    while (! tryReadContour (lfo, result))
        std::this_thread::yield();
    return result;
}

//======================================================================================================
// MIDI learn

void TeskProcessor::assignMidi (int parameter, int controller, int channel)
{
    if (parameter < 0 || parameter >= tesk::numParams || controller < 0 || controller > highestLearnableController
        || channel < 1 || channel > 16)
        return;
    // For example, channel 2 and controller 7 store 2 * 128 + 7 = 263. Keys cannot collide because
    // controllers stay below 128.
    midiMap[(size_t) parameter].exchange (channel * 128 + controller);
}

void TeskProcessor::applyMidiController (const juce::MidiMessage& message)
{
    if (! message.isController() || message.getControllerNumber() > highestLearnableController)
        return;

    const int key = message.getChannel() * 128 + message.getControllerNumber();
    // exchange consumes the learn request, so exactly one controller message binds it. The same
    // message then moves the parameter through the loop below.
    const int target = midiLearnTarget.exchange (-1);
    if (target >= 0 && target < tesk::numParams)
    {
        midiMap[(size_t) target].exchange (key);
        lastLearnedParameter.exchange (target);
    }

    // For example, controller value 64 gives 64 / 127 ≈ 0.504. Every parameter bound to this key
    // is updated, so several parameters can follow one controller.
    const float proportion = (float) message.getControllerValue() / 127.0f;
    for (size_t p = 0; p < (size_t) tesk::numParams; ++p)
    {
        if (midiMap[p].load() != key)
            continue;
        auto* parameter = parameterObjects[p];
        const float value = parameter->convertFrom0to1 (proportion);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        // Written into the snapshot so the rest of this block uses the new value without waiting
        // for the next takeSnapshot.
        parameterSnapshot[p] = value;
    }
}

//======================================================================================================
// Audio callback

void TeskProcessor::takeSnapshot() noexcept
{
    for (size_t p = 0; p < (size_t) tesk::numParams; ++p)
        parameterSnapshot[p] = sanitisedValue (parameterValues[p]->load(), tesk::specs[p]);
}

void TeskProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Counted before anything is read. A publisher that sees the count and epoch therefore knows
    // whether this block may hold old raw pointers.
    blocksInProgress.fetch_add (1);
    const auto startTicks = juce::Time::getHighResolutionTicks();
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    buffer.clear();

    // The host's buffer is only read: the keyboard's events play from a stream of their own. A block of no
    // samples leaves the keyboard's events waiting for the next one.
    auto host = readHostMidi (midi);
    std::span<const tesk::ShortMidiEvent> keyboard;
    if (numSamples > 0)
    {
        keyboardMerge.showHostNotes ({ heldEvents.data(), (size_t) heldEventCount }, host, numSamples);
        keyboard = keyboardMerge.takeKeyboardEvents (numSamples);
    }

    takeSnapshot();

    // presetGeneration moves when a sound is installed. Resetting the effects here drops the
    // previous sound's echoes and reverb.
    const auto presetNow = (uint32_t) presetGeneration.load();
    if (audioPresetGeneration != presetNow)
    {
        globalFx.reset();
        audioPresetGeneration = presetNow;
    }
    const auto stateNow = stateGeneration.load();
    if (audioStateGeneration != stateNow)
    {
        // k runs up to numLayers inclusive, so numLayers + 1 layers each start a declick.
        for (int k = 0; k <= tesk::Unison::numLayers; ++k)
            unison.layer (engine, k).startDeclick();
        audioStateGeneration = stateNow;
    }

    pickUpPublished();
    readTransport();

    engine.configurePerformance (maxPolyphony.load(), pitchBendRange.load());
    unison.sync (engine, parameterSnapshot);

    // exchange both reads and clears the request, so one panic is handled once. This block's MIDI
    // and held events are dropped along with the voices and effect tails.
    if (panicRequested.exchange (false))
    {
        keyboardState.reset();
        keyboardMerge.discard();
        host = {};
        keyboard = {};
        heldEventCount = 0;
        unison.panic (engine);
        globalFx.reset();
    }

    // A zero-sample block cannot render, so the host's channel messages are held for sample 0 of
    // the next block.
    if (numSamples == 0)
        holdEvents (host);
    else
        playMidiAndRender (buffer, host, keyboard);

    // Set after rendering so getTailLengthSeconds reflects what the effects are actually still
    // producing.
    delayTailActive.exchange (globalFx.delayTail);
    reverbTailActive.exchange (globalFx.reverbTail);
    spectrumTap.push (buffer);
    publishDisplayValues();
    midi.clear(); // the plug-in produces no MIDI; emptying the buffer neither writes nor allocates

    int sounding = 0;
    // Stage 0 is treated as idle; any other amplitude-envelope stage counts as sounding.
    for (const auto& voice : engine.voices)
        if (voice.ampEnvelope.stage != 0)
            ++sounding;
    activeVoices.exchange (sounding);
    lastBlockSize.exchange (numSamples);
    updateLoad (startTicks, numSamples);

    // The epoch moves before the count drops. By the time a publisher can see no block running,
    // every tag taken during this block is below the epoch.
    blockEpoch.fetch_add (1);
    blocksInProgress.fetch_sub (1);
}

tesk::HostMidiWalk TeskProcessor::readHostMidi (const juce::MidiBuffer& midi) noexcept
{
    // A buffer the framework's 16-bit event sizes have corrupted is played not at all (see HostMidiWalk).
    tesk::HostMidiWalk host (midi);
    if (host.refused())
        skippedHostMidiBuffers.fetch_add (1);
    return host;
}

void TeskProcessor::playMidiAndRender (juce::AudioBuffer<float>& buffer, tesk::HostMidiWalk host,
                                       std::span<const tesk::ShortMidiEvent> keyboard)
{
    // The count is reset before dispatching, so the held events are played exactly once, all at
    // sample 0.
    const int held = heldEventCount;
    heldEventCount = 0;
    for (int h = 0; h < held; ++h)
        dispatch (heldEvents[(size_t) h].view(), 0);

    tesk::MidiMerge events (host, keyboard);
    const int numSamples = buffer.getNumSamples();
    // Each sample's events are dispatched before that sample renders, so a note-on at sample i is
    // heard from sample i.
    for (int i = 0; i < numSamples; ++i)
    {
        // Nothing the host sent is lost: events at or past the last sample play there.
        const bool last = i == numSamples - 1;
        for (tesk::MidiEvent event; events.next (i, last, event);)
            dispatch (event, i);
        renderSample (buffer, i);
    }
}

void TeskProcessor::renderSample (juce::AudioBuffer<float>& buffer, int i) noexcept
{
    // Both block banks come from pickUpPublished, and the unison spread is taken from this block's
    // snapshot.
    const auto stereo = globalFx.process (unison.sample (engine, *blockBankA, *blockBankB,
                                                         parameterSnapshot[tesk::Unison::spreadParam]),
                                          engine.displayValues,
                                          engine.tempo);
    const int numChannels = buffer.getNumChannels();
    if (numChannels == 1)
    {
        buffer.setSample (0, i, (stereo[0] + stereo[1]) * 0.5f);
        return;
    }
    // channel & 1 sends even channels the left signal and odd channels the right. For stereo this
    // is channel 0 = left and channel 1 = right.
    for (int channel = 0; channel < numChannels; ++channel)
        buffer.setSample (channel, i, stereo[(size_t) (channel & 1)]);
}

void TeskProcessor::pickUpPublished() noexcept
{
    // One attempt per contour: a writer inside leaves last block's copy in place.
    for (int k = 0; k < numContourSlots; ++k)
        tryReadContour (k, engine.breakpoints[k]);

    // Sequentially consistent loads after the sequentially consistent blocksInProgress increment: a
    // publisher that then finds no block running can be sure this block reads its new pointers.
    engine.sequence = *audioShapes[3].load();
    // Shapes are copied by value into the engine, so a later publication cannot change them
    // mid-block.
    for (int k = 0; k < 3; ++k)
        engine.lfoShapes[k] = *audioShapes[k].load();
    // Banks are kept only as raw pointers. They stay alive for the whole block because a replaced
    // bank remains in retiredBanks until the epoch passes its tag.
    blockBankA = audioBanks[0].load();
    blockBankB = audioBanks[1].load();
    // Bank slots 2-5 go to the engine's extra banks, while slots 0 and 1 feed the unison sample as
    // banks A and B.
    for (int k = 0; k < 4; ++k)
        engine.extraBanks[k] = audioBanks[k + 2].load();
}

void TeskProcessor::readTransport() noexcept
{
    // These defaults stand whenever there is no play head or no position: 120 BPM, no position and
    // stopped.
    engine.tempo = 120.0;
    engine.hasPosition = false;
    engine.playing = false;
    auto* head = getPlayHead();
    if (head == nullptr)
        return;
    const auto position = head->getPosition();
    if (! position.hasValue())
        return;
    if (const auto bpm = position->getBpm(); bpm.hasValue() && std::isfinite (*bpm) && *bpm > 0.0)
        engine.tempo = std::clamp (*bpm, 1.0, 999.0);
    if (const auto ppq = position->getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq))
    {
        // When the host gives no PPQ, the old ppqPosition remains but hasPosition stays false.
        engine.ppqPosition = *ppq;
        engine.hasPosition = true;
    }
    engine.playing = position->getIsPlaying();
}

void TeskProcessor::holdEvents (tesk::HostMidiWalk host) noexcept
{
    // The count is not reset between zero-sample blocks, so holds accumulate across several of
    // them. Events beyond 4096 are dropped.
    for (; ! host.atEnd() && heldEventCount < heldEventCapacity; host.next())
    {
        const auto event = host.current();
        if (! tesk::isChannelMessage (event.data, event.size))
            continue;
        auto& held = heldEvents[(size_t) heldEventCount++];
        held.size = (uint8_t) event.size;
        std::copy (event.data, event.data + event.size, held.bytes.begin());
    }
}

void TeskProcessor::dispatch (const tesk::MidiEvent& event, int samplePosition)
{
    // Only well-formed channel messages become a juce::MidiMessage: a long one would allocate, a short one
    // leaves bytes the message then reads undefined, and nothing else means anything to the engines.
    if (! tesk::isChannelMessage (event.data, event.size))
        return;
    const juce::MidiMessage message (event.data, event.size, (double) samplePosition);
    applyMidiController (message);
    // A learned controller may have changed any snapshot value, the layer count included.
    unison.sync (engine, parameterSnapshot);
    // Only the first unison.count layers receive the message, and that count was just refreshed by
    // sync.
    for (int k = 0; k < unison.count; ++k)
        unison.layer (engine, k).midi (message);
}

void TeskProcessor::publishDisplayValues() noexcept
{
    for (size_t i = 0; i < std::size (motionPositions); ++i)
        motionPositions[i].store (engine.sourcePositions[i], std::memory_order_relaxed);
    sequencerStep.exchange (engine.sequencerStep);
    shapeLevels[0].exchange (engine.lfo1Level);
    envelopeLevels[0].exchange (engine.envelope1Level);
    envelopeLevels[1].exchange (engine.envelope2Level);
    shapeLevels[3].exchange (engine.sequenceLevel);
    shapeLevels[1].exchange (engine.lfo2Level);
    shapeLevels[2].exchange (engine.lfo3Level);
    for (size_t p = 0; p < (size_t) tesk::numParams; ++p)
        modulationOffsets[p].exchange (engine.displayValues[p] - engine.values[p]);
}

void TeskProcessor::updateLoad (int64_t startTicks, int numSamples) noexcept
{
    const double rate = engine.sampleRate;
    if (numSamples <= 0 || rate <= 0.0)
        return;
    const double elapsed = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - startTicks);
    // The load is elapsed time as a percentage of the block's duration. For example, 256 samples
    // at 48000 Hz last 5.33 ms, so 1.33 ms of work gives about 25%.
    const auto load = (float) (elapsed * rate / numSamples * 100.0);
    if (! std::isfinite (load))
        return;
    // Smoothing is over roughly 0.3 s of audio. With 256 samples at 48000 Hz, alpha is 256 / 14400
    // ≈ 0.018, and blocks of 0.3 s or longer replace the value outright.
    const float alpha = (float) std::min (1.0, numSamples / (0.3 * rate));
    const float previous = cpuLoad.load();
    cpuLoad.exchange (previous + (load - previous) * alpha);
}

// The factory function the JUCE plug-in wrappers call to create each instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TeskProcessor();
}
