#pragma once

// The plug-in processor the host creates: parameters, the seven voice engines with the unison stage, the
// global effects, the spectrum tap and everything the editor and the audio thread share.
//
// Threads:
// - Message thread: construction, destruction, createEditor, systemInfo, the program calls, the state and
//   preset-information calls, factory, importWave, the routing operations and history,
//   publishBank / publishShape / publishBreakpoints (serialised by publishLock) and readBreakpoints.
//   The editor reads and writes the public atomics directly.
// - prepareToPlay / releaseResources: called by the host while no block runs.
// - Audio thread: processBlock and applyMidiController, one call at a time. They never allocate, free,
//   take a lock of this program or wait; published banks and shapes are read through raw atomic pointers
//   that stay valid while blocksInProgress counts the block, contours through a sequence counter. The
//   host's MIDI buffer is only read, through a walk with its sizes checked, and emptied at the end; the
//   on-screen keyboard's events play from a fixed ring of their own (KeyboardMerge). Showing host notes on
//   the keyboard and notifying the host of learned controllers take the framework's own short locks.
// - Any thread: getTailLengthSeconds and the display atomics (atomic reads only).

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/blocks/Bank.h"
#include "engine/blocks/Breakpoints.h"
#include "engine/blocks/MotionShape.h"
#include "engine/effects/GlobalFx.h"
#include "engine/effects/SpectrumTap.h"
#include "engine/voice/Engine.h"
#include "engine/voice/Unison.h"
#include "processor/HostMidiWalk.h"
#include "processor/KeyboardMerge.h"
#include "processor/MidiEvent.h"
#include "processor/ParameterTable.h"
#include "processor/RoutingTools.h"
#include "processor/StateGlue.h"

class TeskProcessor : public juce::AudioProcessor
{
public:
    using MotionShape = tesk::MotionShape;

    static constexpr int numBankSlots = 6;
    static constexpr int numShapeSlots = 4;
    static constexpr int numContourSlots = 3;
    static constexpr int latencySamples = 32;

    /** The published form of one LFO contour: every field atomic, guarded by an even/odd sequence. */
    struct BreakpointBlock
    {
        std::atomic<uint32_t> sequence { 0 };
        std::atomic<float> enabled { 0.0f };
        std::atomic<float> count { 0.0f };
        std::atomic<float> points[tesk::Breakpoints::maxPoints][3] {};
    };

    TeskProcessor();
    ~TeskProcessor() override;

    /** One float parameter per row of the parameter table, in index order. */
    static juce::AudioProcessorValueTreeState::ParameterLayout layout();

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    const juce::String getName() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==================================================================================================
    // Publication (message thread)

    /** Makes a built bank current for oscillator slot 0-5. A bad slot or a null bank changes nothing. */
    void publishBank (int slot, std::shared_ptr<tesk::Bank> bank);

    /** Copies 32 values into a new shared shape, current for shape slot 0-3 (3 = the step sequence). */
    void publishShape (const MotionShape& values, int slot);

    /** Publishes a valid contour for LFO 0-2; anything else changes nothing. */
    void publishBreakpoints (int lfo, const tesk::Breakpoints& contour);

    /** A stable copy of a published contour; waits out a writer. The default contour for a bad slot. */
    tesk::Breakpoints readBreakpoints (int lfo) const;

    std::shared_ptr<const tesk::Bank> currentBank (int slot) const;
    std::shared_ptr<const MotionShape> currentShape (int slot) const;

    //==================================================================================================
    // Preset information and routing (message thread)

    /** The sound without the per-instance settings and the MIDI map: what presets and A/B slots hold. */
    void getPresetInformation (juce::MemoryBlock& destData);
    /** Installs a whole preset-information block, keeping the per-instance settings; a refused block
        changes nothing (presetGeneration does not move). */
    void setPresetInformation (const void* data, int sizeInBytes);
    void restoreState (const void* data, int sizeInBytes, bool fullState);

    using RoutingSnapshot = tesk::RoutingSnapshot;
    using RoutingChange = tesk::RoutingChange;
    RoutingSnapshot routingSnapshot() const { return routing.snapshot(); }
    bool routingHistoryCurrent() { return routing.historyCurrent(); }
    void beginRoutingEdit (int parameter) { routing.beginEdit (parameter); }
    void endRoutingEdit() { routing.endEdit(); }
    bool canUndoRouting() { return routing.canUndo(); }
    bool canRedoRouting() { return routing.canRedo(); }
    bool undoRouting() { return routing.undo(); }
    bool redoRouting() { return routing.redo(); }
    void writeRoutingValue (int parameter, float value) { routing.writeValue (parameter, value); }
    void editRoutingParameter (int parameter, float value) { routing.editParameter (parameter, value); }
    void restoreRouting (const RoutingSnapshot& target) { routing.restore (target); }
    bool routeMatches (int slot, int source, int target, int generation) const { return routing.routeMatches (slot, source, target, generation); }
    int connectModulation (int source, int target) { return routing.connect (source, target); }
    bool disconnectModulation (int slot, int source, int target, int generation) { return routing.disconnect (slot, source, target, generation); }
    bool setRouteMuted (int slot, bool muted, int source, int target, int generation) { return routing.setMuted (slot, muted, source, target, generation); }
    bool setRouteAmount (int slot, float amount, int source, int target, int generation) { return routing.setAmount (slot, amount, source, target, generation); }

    //==================================================================================================
    // Whole sounds and waves (message thread)

    /** Loads factory sound 0-447 (0-5 built in, the rest from the factory library): all parameters, banks,
        drawings, sequence and contours, and the sound's identity in the state. Any other index changes
        nothing at all; success shows only as a moved presetGeneration. */
    void factory (int factoryIndex);

    /** Cuts an audio file into 1-16 frames of frameSize samples and publishes them as oscillator slot 0-5's
        bank. Returns the reason for a refusal, in which case nothing changed, or an empty text. */
    juce::String importWave (int slot, const juce::File& file, int frameSize);

    //==================================================================================================
    // MIDI learn (audio thread for applyMidiController, any thread for assignMidi)

    /** Learn and learned-controller handling for one message; ignores everything but controllers 0-119. */
    void applyMidiController (const juce::MidiMessage& message);

    /** Binds a controller (0-119) on a channel (1-16) to a parameter (0-342); anything else does nothing. */
    void assignMidi (int parameter, int controller, int channel);

    /** On-screen keyboard events dropped because more waited for one block than it takes (debug statistic). */
    uint32_t droppedKeyboardEvents() const noexcept { return keyboardMerge.dropped(); }

    /** Text for problem reports: version, build, format, architecture, host, system and run state. */
    juce::String systemInfo() const;

    //==================================================================================================
    juce::AudioProcessorValueTreeState parameters;
    tesk::Engine engine;
    tesk::SpectrumTap spectrumTap;
    std::atomic<int32_t> presetGeneration { 0 };
    juce::MemoryBlock comparisonSlots[2];
    bool comparisonEdited[2] { false, false };
    int activeComparison = 1;
    int comparisonGeneration = -1;
    juce::MidiKeyboardState keyboardState;
    std::array<std::atomic<float>*, tesk::numParams> parameterValues {};
    std::atomic<std::shared_ptr<const tesk::Bank>> banks[numBankSlots];
    std::atomic<std::shared_ptr<const MotionShape>> shapes[numShapeSlots];
    std::atomic<float> shapeLevels[numShapeSlots] {};
    BreakpointBlock publishedBreakpoints[numContourSlots];
    std::atomic<float> motionPositions[7] {};
    std::atomic<int> sequencerStep { 0 };
    std::atomic<float> envelopeLevels[2] {};
    std::array<std::atomic<float>, tesk::numParams> modulationOffsets {};
    std::atomic<uint32_t> stateGeneration { 0 };
    tesk::ParameterTreeRouting routingAccess { parameters, stateGeneration }; // after parameters and stateGeneration
    tesk::RoutingTools routing { routingAccess };
    std::atomic<int> lastLearnedParameter { -1 };
    std::atomic<int> uiScale { 100 };
    std::atomic<int> maxPolyphony { 8 };
    std::atomic<int> pitchBendRange { 2 };
    std::atomic<double> sampleRate { 0.0 };
    std::atomic<float> cpuLoad { 0.0f };
    std::atomic<int> activeVoices { 0 };
    std::atomic<int> lastBlockSize { 0 };
    std::atomic<bool> panicRequested { false };
    tesk::Unison unison;
    tesk::GlobalFx globalFx;
    std::atomic<bool> delayTailActive { false };
    std::atomic<bool> reverbTailActive { false };
    std::array<float, tesk::numParams> parameterSnapshot {};
    std::array<std::atomic<int>, tesk::numParams> midiMap {};
    std::array<juce::RangedAudioParameter*, tesk::numParams> parameterObjects {};
    std::atomic<int> midiLearnTarget { -1 };
    /** Host MIDI buffers played not at all because an event ran past their end (debug statistic). */
    std::atomic<uint32_t> skippedHostMidiBuffers { 0 };

private:
    struct RetiredBank
    {
        std::shared_ptr<const tesk::Bank> object;
        uint64_t epoch;
    };
    struct RetiredShape
    {
        std::shared_ptr<const MotionShape> object;
        uint64_t epoch;
    };

    /** Host channel messages held over blocks of no samples, played at sample 0 of the next block. */
    static constexpr int heldEventCapacity = 4096;

    void writeContour (int lfo, const tesk::Breakpoints& contour);
    bool tryReadContour (int lfo, tesk::Breakpoints& out) const noexcept;
    template <typename Retired>
    void pruneRetired (std::vector<Retired>& retired);

    void takeSnapshot() noexcept;
    void readTransport() noexcept;
    void pickUpPublished() noexcept;
    tesk::HostMidiWalk readHostMidi (const juce::MidiBuffer& midi) noexcept;
    void playMidiAndRender (juce::AudioBuffer<float>& buffer, tesk::HostMidiWalk host,
                            std::span<const tesk::ShortMidiEvent> keyboard);
    void renderSample (juce::AudioBuffer<float>& buffer, int sample) noexcept;
    void dispatch (const tesk::MidiEvent& event, int samplePosition);
    void holdEvents (tesk::HostMidiWalk host) noexcept;
    void publishDisplayValues() noexcept;
    void updateLoad (int64_t startTicks, int numSamples) noexcept;

    juce::CriticalSection publishLock;
    std::atomic<int> blocksInProgress { 0 };
    std::atomic<uint64_t> blockEpoch { 0 };
    std::atomic<const tesk::Bank*> audioBanks[numBankSlots] {};
    std::atomic<const MotionShape*> audioShapes[numShapeSlots] {};
    uint32_t audioStateGeneration = 0;
    uint32_t audioPresetGeneration = 0;
    std::vector<RetiredBank> retiredBanks;
    std::vector<RetiredShape> retiredShapes;

    // Audio-thread working storage, sized before playback so the callback never allocates.
    std::array<tesk::ShortMidiEvent, heldEventCapacity> heldEvents {};
    int heldEventCount = 0;
    tesk::KeyboardMerge keyboardMerge { keyboardState };
    const tesk::Bank* blockBankA = nullptr;
    const tesk::Bank* blockBankB = nullptr;

    friend struct ProcessorInternals;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TeskProcessor)
};
