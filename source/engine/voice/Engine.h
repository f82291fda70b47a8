#pragma once

// One complete polyphonic voice engine: eight voices, the MIDI state of sixteen channels, this block's
// parameter values, the LFO shapes and contours, the step sequence, the transport, and the 4x oversampled
// output stage with its decimation filter, DC blocker and declicks. The processor owns seven of them (the
// main engine and six unison layers), all fed the same MIDI.
//
// Threads: constructed on the message thread; prepare() runs where the host prepares the processor; every
// other operation runs on the host's audio thread only. All storage is inline: nothing here allocates,
// locks, waits or calls a virtual function. An Engine is about 64 KB: keep it inside its owner or on the
// heap, never on an audio-thread stack.

#include <array>
#include <cstdint>

#include "engine/blocks/Bank.h"
#include "engine/blocks/Breakpoints.h"
#include "engine/blocks/MotionShape.h"
#include "engine/blocks/Oscillator.h"
#include "engine/lanes/EnvelopeLanes.h"
#include "engine/lanes/ExtraLanes.h"
#include "engine/lanes/PairLanes.h"
#include "engine/lanes/PairReadHold.h"
#include "engine/lanes/PlainClocks.h"
#include "engine/lanes/ShapedPairHold.h"
#include "engine/lanes/VoiceFilterLanes.h"
#include "engine/lanes/VoiceFilterRests.h"
#include "engine/voice/ModulationMirror.h"
#include "engine/voice/ModulationSources.h"
#include "engine/voice/Voice.h"
#include "engine/voice/WatchedValues.h"
#include "processor/ParameterTable.h"

namespace juce
{
class MidiMessage;
}

namespace tesk
{
struct Engine
{
    static constexpr int numVoices = 8;
    static constexpr int oversampling = 4;
    static constexpr int decimationLength = 263;

    using ParameterValues = std::array<float, numParams>;

    Engine() noexcept;

    /** One sample of a shaped wave: the bank read at `phase` + `phaseOffset` (cycles) after bend, asymmetry,
        hard sync and phase distortion, at the band-limited level for `frequency` x sync ratio, then
        wavefolded. The six shaping values are read from params[first] onwards (scan, bend, asymmetry,
        sync, fold, distortion). `fast` skips steps whose amount is exactly neutral and the level
        computation for notes at or below one table step per sample, without changing the sound. `cache`
        may be null. Callable from any thread (the wave views draw with it); defined with the oscillator. */
    static float osc (const Bank& bank, double phase, const std::array<float, numParams>& params, int first,
                      double frequency, double sampleRate, float phaseOffset, bool fast,
                      OscillatorCache* cache) noexcept;

    /** Sets the host rate and returns the engine to silence: voices, note tables, clocks, transport
        position, output filters and controllers. Tempo and parameters are kept. */
    void prepare (double newSampleRate) noexcept;

    /** Polyphony (1, 2, 4, anything else 8) and pitch-bend range (clamped to 1-24 semitones). */
    void configurePerformance (int newPolyphony, int newBendRange) noexcept;

    /** Applies one MIDI message at the current sample position. */
    void midi (const juce::MidiMessage& message) noexcept;

    /** Follows a change of the voice-mode parameter: cuts every voice through the engine declick. */
    void syncMode() noexcept;

    void noteOn (int noteNumber, float velocity, int midiChannel) noexcept;
    void monoNote (int noteNumber, float velocity, int midiChannel) noexcept;
    void monoFallback() noexcept;
    void releaseVoice (Voice& voice) noexcept;

    /** Silences the engine at once; parameters, transport, clocks and counters are kept. */
    void panic() noexcept;

    /** Renders one output sample at the host rate. `leader` is the main engine when this engine is a unison
        layer, else null. */
    float sample (const Bank& a, const Bank& b, const Engine* leader) noexcept;

    /** Starts the engine-level 3 ms fade from the last output (used on structural and state changes). */
    void startDeclick() noexcept;

    // ---- state, in the documented order --------------------------------------------------------------
    SharedModulation sharedModulation[oversampling][numVoices] {};
    bool sharedModulationValid = false;
    // Whether this sample's records hold this engine's own modulation, and, when the rules above forbid
    // sharing, where this engine stood before computing it: a layer that stands at the same place with the
    // same inputs would compute the same, so it takes the records instead.
    bool modulationRecorded = false;
    ModulationSnapshot modulationSnapshot {};
    MirrorMemo mirrorMemo {}; // a layer's: what its last mirrored sample proves about the next one
    uint64_t voiceEvents() const noexcept { return pitchEvents; } // see pitchEvents
    // ---- the layers' view of the records: each step's recorded voices as a mask (a bit per voice, the
    // records that are valid), set beside the records, so a layer walks its voices without a look at each
    // record's flag, and sees at once when a step renders the voices the step before did.
    uint32_t recordedVoices[oversampling] {};
    float slowSmoothing = 0.0f;
    float fastSmoothing = 0.0f;
    float dcCoefficient = 0.0f;
    float gainCacheDb = 1e9f;
    float gainCacheLinear = 1.0f;
    const Bank* extraBanks[4] { nullptr, nullptr, nullptr, nullptr };
    float tuneCache[4] { 1e9f, 1e9f, 1e9f, 1e9f };
    double tuneRatios[4] { 1.0, 1.0, 1.0, 1.0 };
    bool unisonActive = false;
    int polyphony = 8;
    int bendRange = 2;
    float pitchBend[16] {};
    double sampleRate = 48000.0;
    // Both arrays raise a flag when written, so a sample that finds them untouched skips comparing them.
    GuardedValues values {};     // the smoothed values; only the engine writes them (set() or assignment)
    WrittenTargets parameters {}; // the targets outside code writes; any writable access counts as a write
    ParameterValues displayValues {};
    Voice voices[numVoices] {};
    // ---- the state the A/B pair writes every step, kept beside the voices instead of in them: slot v is
    // voices[v]'s, and each value lies side by side across the slots, so passes over the voices load and
    // store it as vectors in place. resetVoice() resets a voice and its slot together.
    // The phases, the modulator's DC means, the sub phases and the declicks are what the pair's lanes step.
    struct PairState : detail::PairLaneState
    {
        alignas (32) float lastOutput[numVoices] {}; // the voice's last output, where a steal fades from

        void reset (int v) noexcept;
    };
    static_assert (numVoices == detail::pairLanes);
    PairState pairState {};
    // ---- oscillators C-F between steps, kept beside the voices like pairState (slot v is voices[v]'s), each
    // value side by side across the slots, so their step moves it in place as vectors; resetVoice() resets a
    // slot with its voice.
    detail::ExtraState extraState {};
    // What the pair's reads keep across steps while the bits they came from stand (readPlainPair's alone).
    detail::PairReadHold pairReadHold {};
    // Set by a begin that renders the voices of the step before in the same sample, all of them holding
    // their pitch (nothing but their amplitudes moved): lowered before every begin.
    bool pairVoicesStand = false;
    // What the shaped pair's two oscillators keep across steps while the bits they came from stand: each
    // lane's bend exponent, band-limited level and read rows (renderPair's alone).
    detail::ShapedPairHold shapedPairHold {};
    // Set by renderStep for its shaped pair: every voice sounds, none takes PM from oscillators C-F and all
    // share the PM depth, so the lanes work every point out at once.
    bool pairPointsInLanes = false;
    // Slots whose voice's three filters hold no wet amount above 0, a bit each: their filters pass nothing on
    // and no pass moves them, so the pair's finish need not read them again. Only that finish sets a bit, when
    // it reads the amounts and finds the voice unfiltered; a filter pass outside it clears them all.
    uint32_t pairDryVoices = 0;
    void resetVoice (Voice& voice) noexcept;
    int slotOf (const Voice& voice) const noexcept { return (int) (&voice - voices); }
    Breakpoints breakpoints[3] {};
    float sourcePositions[7] {};
    MotionShape lfoShapes[3] {};
    float lfo2Level = 0.0f;
    float lfo3Level = 0.0f;
    double tempo = 120.0;
    double ppqPosition = 0.0;
    bool hasPosition = false;
    bool playing = false;
    double clockStates[4] {};
    MotionShape sequence {};
    float sequenceLevel = 0.0f;
    float envelope2Level = 0.0f;
    int sequencerStep = 0;
    uint64_t sequenceGeneration = 1;
    uint64_t noteStamps[16][128] {};
    bool noteHeld[16][128] {};
    float noteVelocity[16][128] {};
    uint64_t noteCounter = 0;
    int voiceMode = 0;
    int declickRemaining = 0;
    float lastOutput = 0.0f;
    float declickStart = 0.0f;
    float modWheel[16] {};
    float pressure[16] {};
    float decimationTaps[decimationLength] {};
    float decimationHistory[2 * decimationLength] {}; // a ring written twice over (see decimateMirrored)
    int decimationWrite = 0;
    // The voices' white noise, drawn in voice order every step. Steps in which no voice can hear it owe
    // their draws instead: read the chain's place with current(), never its `state` alone.
    detail::NoiseChain randomState {};
    uint64_t voiceCounter = 0;
    float bendSemitones[16] {};
    bool sustain[16] {};
    float lfo1Level = 0.0f;
    float envelope1Level = 0.0f;
    float dcState[2] {};
    // A unison layer whose output the unison decimates pooled with other layers' (set by the unison only):
    // sample() leaves its steps in the decimation history and returns before its own output stage.
    bool outputPooled = false;

    // ---- render scratch: rebuilt every sample, never read across samples except as caches -------------
    LiveRoutes liveRoutes {};
    int liveRouteCount = 0;
    RouteLanes routeLanes {};            // applyRoutes' side-by-side copy of liveRoutes, taken with them
    ParameterValues modulated {};        // M of the voice being rendered; equals `values` off the route targets
    SharedModulation stepSources[numVoices] {}; // a voice's sources of the current step when no record holds them
    bool extraActive[4] {};              // oscillators C-F render this sample
    bool contourOrderedFlags[3] {};      // contour points in use never go back in time
    Breakpoints contoursSeen[3] {};      // the contours contourOrderedFlags were judged on
    double stepLfoPositions[3] {};       // engine LFO positions of the current oversampled step
    double stepSequencerPosition = 0.0;  // engine sequencer position of the current oversampled step
    float sequencerSmoothingSeconds = -1.0f;
    float sequencerSmoothingCoefficient = 0.0f;

    // ---- the engine clocks' steps: pure functions of the values, the tempo, the rate and the transport
    // flags, which hold still through a sample, so they are worked out once before its first step -------
    struct ClockSteps
    {
        double lfoIncrements[3] {};
        double lfoBeats[3] { 1.0, 1.0, 1.0 };
        bool lfoFollowsPosition[3] {}; // transport mode on a tempo clock with a host position
        double sequencerStepBeats = 1.0;
        double sequencerIncrement = 0.0;
        double ppqIncrement = 0.0;     // 0 unless the transport plays
    };
    ClockSteps clockSteps {};

    // ---- caches that let a sample skip work whose result is already known --------------------------------
    // `values` belongs to the render: outside code changes the sound through `parameters` (or prepare()),
    // never by writing `values`, `modulated` or `displayValues`, which are kept up to date incrementally.
    ParameterValues smoothedTargets {};               // `parameters` as the last smoothing pass saw them
    std::array<int16_t, numParams> movingParams {};   // indices whose smoothed value moved in the last pass
    int movingCount = 0;
    std::array<bool, numParams> moving {};            // membership of movingParams
    bool structuralNaN = false;     // a structural parameter is NaN, which counts as a change every sample
    bool resyncAll = true;          // `modulated` and `displayValues` need a whole copy (after prepare)
    std::array<int16_t, 12> previousTargets {};       // route targets `modulated` holds from the last sample
    int previousTargetCount = 0;
    std::array<int16_t, 12> displayTargets {};        // where `displayValues` holds a modulated value
    int displayTargetCount = 0;
    float reversedTaps[decimationLength] {};          // decimationTaps, newest-last, for a straight dot product

    /** What every voice of a sample reads that depends only on the smoothed values, the tempo and the rate,
        worked out once before the voices run. */
    struct RenderPlan
    {
        double rate4 = 192000.0;
        Envelope::Settings envelopes[3] {}; // amplitude, modulation envelope 1, envelope 2
        float envelopeInputs[3][10] {};     // the values each was made from

        struct Lfo
        {
            bool oneShot = false;
            bool engineClock = false; // free-running or transport mode: the engine's position
            bool synced = false;      // a tempo clock sets the rate
            bool valueNeeded = false; // a live route reads it, so every step needs the value
            float startPhase = 0.0f;
            float rateHz = 0.0f;      // the free rate, before a voice's route offset
            double increment = 0.0;   // voice clock step without a route offset
        };
        Lfo lfos[3] {};

        int sequenceSteps = 16;
        int sequenceDirection = 0;
        float swing = 0.0f;
        double swingLength = 1.0;           // 1 + swing: the first step of a pair, in step lengths
        bool sequenceTransport = false;
        bool plainOrder = true;             // forward without swing
        bool sequenceSmoothing = false;
        bool sequencerValueEveryStep = true; // smoothing or a route reads every step's value
        double sequencerIncrement = 0.0;    // voice sequencer clock step
        bool anyExtra = false;
        bool shapedPhases[6] {}; // A-F bend or distort their phase: render them in passes over the voices
    };
    RenderPlan plan {};

private:
    void resetVoiceForStart (Voice& voice, int noteNumber, float velocity, int midiChannel) noexcept;
    void seedVoiceRandom (Voice& voice) noexcept;
    void startEnvelopes (Voice& voice) noexcept;
    void clearNoteTables() noexcept;
    int declickLength() const noexcept;

    /** `targetsMoved`: `parameters` differs from `smoothedTargets` (the caller has just compared them). */
    bool applyParameterSmoothing (bool targetsMoved) noexcept;
    bool structureChanged() const noexcept;
    void syncModulatedValues() noexcept;
    void updateDisplayValues (bool modulatedDisplay) noexcept;
    void advanceEngineClocks() noexcept;
    /** The modulation sources of one oversampled step for the listed voices, into their records. Returns the
        listed voices in step with the voice listed before them (bit i for active[i]), whose records hold that
        voice's sources apart from the random values. */
    uint32_t computeModulation (const int* active, int count, SharedModulation* const* records) noexcept;
    void computeSequencer (Voice& voice, SharedModulation& out, bool valueNow) noexcept;
    /** The step decision (held step, tie, gate) for the voice's `sequencerPosition`, made when the step, the
        sequence or the start changed since the last one. */
    void settleSequencerStep (Voice& voice) noexcept;
    float sequencerOutput (const Voice& voice, SharedModulation& out) const noexcept;
    int sequencerStepOf (double position, int64_t counter) const noexcept;
    void applyRoutes (Voice& voice, const SharedModulation& sources) noexcept;
    /** With the routes in lanes (routeLanes.used()): each lane's modulated value at its target for the voice's
        step into `result`, from `values` at the lanes' targets in `bases` (RouteLanes::width of each), and those
        `frame` asks for into its row. */
    void routeLaneResults (const Voice& voice, const SharedModulation& sources, const float* bases,
                           float* result, RouteFrameRow frame = {}) const noexcept;
    /** The modulated values a voice's render reads, copied after its routes: oscillators A and B with the
        interaction (0-21), C-F (97-132), the extra sources (145-150) and the voice filters (288-302). */
    struct VoiceFrame
    {
        float values[79];

        static constexpr int slot (Param p) noexcept
        {
            return p <= 21 ? p : (p <= 132 ? p - 75 : (p <= 150 ? p - 87 : p - 224));
        }
        float operator[] (Param p) const noexcept { return values[slot (p)]; }
        const float* at (Param p) const noexcept { return values + slot (p); }
        void take (const ParameterValues& m) noexcept;
    };

    /** One rendered voice's values between the stages of a step. */
    struct VoiceWork
    {
        const VoiceFrame* frame;  // the sample's shared frame, or `own` when a route moves a value in it
        VoiceFrame own;
        float amp, extras, noise, oA, oB, pmA, fmA, pmB, fmB;
        float x, cutoff1, cutoff2, y1, y2s, y2p; // the voice before its filters, their cutoffs and outputs
        bool filtered;
        float pm[4], fm[4];
    };
    VoiceWork voiceWork[numVoices] {};
    // ---- the voice filters' lanes: the settings and states of every voice's three filters, slot
    // filter x numVoices + voice, each value side by side across the voices, so the filter pass reads and
    // writes them in place as vectors. A slot's settings mirror its filter's `lane` and its states are the
    // filter's (the record's own `state` stays unused here); both are valid while the filter is primed.
    detail::FilterBank filterBank {};
    // Which of those filters the pass may spare their full glide this step: see FilterRests.
    detail::FilterRests filterRests {};
    VoiceFrame sharedFrame {};     // the frame of `values`, for voices no route changes it for
    bool routesIntoFrame = false;  // a live route targets a value the frame holds
    // The route targets the frame holds and their slots. Each sample every voice's own frame starts as the
    // shared one, so a voice step writes only these.
    int frameTargetCount = 0;
    int16_t frameTargets[12] {};
    int16_t frameSlots[12] {};
    int16_t frameLanes[12] {}; // the route (its index in liveRoutes) each frame target takes its value from
    uint64_t frameSlotBits[2] {}; // frameSlots a bit each, for the step's tests of which values a route moves
    // Every voice's own frame holds the shared frame outside frameSlots: the next plan writes only the slots
    // the shared frame changed in. Cleared whenever the route shape is taken, as the slots may change.
    bool ownFramesFollow = false;
    void refreshOwnFrames (const VoiceFrame& before) noexcept;

    void beginVoice (Voice& voice, const SharedModulation& sources, VoiceWork& work) noexcept;
    /** beginVoice after the routes, with `modulated` holding the voice's results. */
    void beginRoutedVoice (Voice& voice, float ampLevel, VoiceWork& work) noexcept;
    /** beginVoice for routes in lanes, `bases` as routeLaneResults takes them, `frame` the lanes of the
        frameLanes and the row the frame targets' values go into, which the caller copies into the voice's
        frame: `modulated` is written only for the `last` voice of a step, as nothing else reads it before the
        next step. */
    void beginVoiceInLanes (Voice& voice, const SharedModulation& sources, VoiceWork& work, const float* bases,
                            RouteFrameRow frame, bool last) noexcept;
    // ---- route results a layer takes from its leader. A layer whose routes read, voice by voice, the same
    // bits as the leader's (the same routes and record, the same values at their targets, controllers, voice
    // notes and random values) would compute the same results, so it takes them instead of applying its
    // routes. A tuning that the layer detunes differs at its target, which keeps that layer computing. The
    // leader keeps each voice's frame values at frameTargets for every step; of its results at the route
    // targets a layer needs only its last voice's, which the leader's `modulated` still holds.
    float routeFrames[oversampling][numVoices][12] {};
    bool routeResultsRecorded = false; // this sample's routeFrames hold this engine's own results
    /** The voices (a bit per voice) whose routes in this sample would give the leader's results. */
    uint32_t leaderRouteTakers (const Engine& leader, bool mirroring, bool fillLfos) const noexcept;
    void recordRouteResults (float* frameValues, const VoiceWork& work) const noexcept;
    /** The leader's results at the route targets into `modulated`, for the display: a layer whose last voice
        of the sample took the leader's results calls it after the leader's sample, whose last voice was the
        same (both render the voices of the leader's records, in slot order). */
    void takeRouteResults (const Engine& leader) noexcept;
    /** beginVoice for a voice that takes the leader's results: its frame values, pitch and work. The rate
        offsets and `modulated` are left alone: the layer takes the leader's offsets at the end of the
        sample, and writes its last voice's results for the display then. */
    void beginTakenVoice (Voice& voice, float ampLevel, const float* frameValues, VoiceWork& work, bool steady) noexcept;
    void renderExtras (const int* active, int count, int which) noexcept;
    // ---- oscillators C-F, each one step of all the listed voices side by side in their slots' lanes
    // (extraState); always true: every sounding one is rendered.
    bool renderShapedExtras (const int* active, int count) noexcept;
    /** The listed voices' slots and base frequencies, the frame slots routes write, and the oscillators a
        voice's phase may take, for stepExtra. */
    detail::ExtraVoices extraVoices (const int* active, int count) const noexcept;
    /** Works out extraRoutedFrame and extraTakenByPhases from the shared frame and the routes' slots: they
        stand while those do, so preparePlan() calls it whenever it takes them afresh. */
    void holdExtraInteraction() noexcept;
    // Until the first plan, every slot counts as routed and every oscillator as taken: the safe way.
    uint64_t extraRoutedFrame = ~uint64_t { 0 };          // the frame slots (below 64) routes write, a bit each
    uint32_t extraTakenByPhases = (1u << detail::extraOscillators) - 1; // phasesTakingExtras of the shared frame and its routes
    /** Every one of C-F's results of the step into the listed voices' work, when all four sound. */
    void handOverAllFourExtras (const detail::ExtraStep* steps, const int* active, int count) noexcept;
    /** Oscillator j's step of the listed voices, its results left in `step`. */
    void stepExtra (int j, const int* active, int count, const detail::ExtraVoices& sounding,
                    detail::ExtraStep& step) noexcept;
    /** Oscillator j's inputs for a step of the listed voices into `step`, unsettled. */
    void stageExtra (int j, const int* active, int count, const detail::ExtraVoices& sounding,
                     detail::ExtraStep& step) const noexcept;
    /** True while the steps in extraStaging were staged from what `sounding` and the engine hold now; else
        takes what they hold and false: the caller stages the sounding oscillators afresh. */
    bool extraStepsStand (const detail::ExtraVoices& sounding) noexcept;
    // The steps of C-F as last staged and settled (indexed by oscillator), with the bits they were staged
    // from. While no route writes C-F's values every lane takes the shared frame's, so the steps stand while
    // those values, the engine's tunes and their ratios, and the voices' slots and base frequencies keep
    // their bits (whether a phase takes an oscillator is set at every step).
    struct ExtraStaging
    {
        detail::ExtraStep steps[detail::extraOscillators] {};
        bool held = false; // nothing held: a route writes C-F's values, or nothing was staged yet
        float frame[36] {};                                 // the shared frame's C-F values, 97-132
        float tunes[detail::extraOscillators] {};           // the engine's own tunes of C-F
        double ratios[detail::extraOscillators] {};         // tuneRatios
        double baseFrequency[detail::extraSlots] {};        // Hz, as ExtraVoices holds them
        uint32_t live = 0;
    };
    ExtraStaging extraStaging {};
    void prepareInteraction (VoiceWork& work) const noexcept;
    /** The modulators' (or carriers') outputs of the listed voices into lane i of `outputs`' oA or oB;
        `shapingShared`: no route writes the five shaping values after the played oscillator's scan, so every
        voice's are the shared frame's. */
    void renderPair (const int* active, int count, const Bank& a, const Bank& b, bool bModulatesA, bool carriers,
                     bool shapingShared, detail::PairLanes& outputs) noexcept;
    // ---- the A/B pair's short step: while every voice reads the shared frame and its A and B shaping
    // leave their phases, the voices run side by side in lanes: the modulators' reads, then the carriers',
    // then the phases, mix and finish -----------------------------------------------------------------
    bool plainPairStep() const noexcept;
    float renderPlainPairStep (const int* active, int count, const Bank& a, const Bank& b, bool bModulatesA) noexcept;
    /** renderPlainPairStep() out of line, with a small frame: sample() enters it directly when no extra
        oscillator sounds, and renderStep()'s plain branch after the extras. */
    float renderPlainPair (const int* active, int count, const Bank& a, const Bank& b, bool bModulatesA) noexcept;
    /** The phases, mix and finish of the read voices; `AllVoices`: every voice sounds (std::true_type). */
    template <typename AllVoices>
    float finishPlainPairStep (const int* active, int count, bool bModulatesA, detail::PairLanes& lanes, bool voicesStand,
                               AllVoices) noexcept;
    /** A bit per lane of the listed voices that go through their filters this step; keeps pairDryVoices. */
    uint32_t filteredPairVoices (const int* active, int count, bool frameFilters) noexcept;
    /** Both oscillators' outputs of the listed voices into the lanes' oA and oB, with the interaction's
        linear FM of each into fmA and fmB and the voices' frequencies into frequencyA and frequencyB; idle
        lanes read harmless points. */
    void readPlainPair (const int* active, int count, const Bank& a, const Bank& b, bool bModulatesA,
                        detail::PairLanes& lanes, bool voicesStand) noexcept;
    /** The extra oscillators' modulation of the listed voices' A and B into pairReadHold's pm and the lanes'
        fmA and fmB. */
    void stagePairModulation (int count, detail::PairLanes& lanes) noexcept;
    /** The listed voices' reads, frequencies and levels staged afresh into pairReadHold (lane i: active[i]). */
    [[gnu::noinline]] void stagePairReads (const int* active, int count, detail::PairLanes& lanes) noexcept;
    /** Whether the reads pairReadHold staged for every voice still hold for this step's frame and voices
        (`voicesStand`: the voices' frequencies are known to be those staged). */
    bool pairStagingStands (const detail::PairLanes& lanes, bool voicesStand) const noexcept;
    /** The listed lanes' band-limited levels for their frequencies in `lanes`, held in pairReadHold. */
    void holdPairLevels (const int* active, int count, const detail::PairLanes& lanes,
                         detail::ReadLanes (&reads)[2]) noexcept;
    // ---- the voice pass: the mix of a voice with the sub oscillator's sample already taken, whose sine the
    // general step works out for all its voices in lanes (the sub only sounds; its sine reaches no phase)
    void mixVoiceWithSub (Voice& voice, VoiceWork& work, const VoiceFrame& F, bool frameFilters, bool bModulatesA,
                          float sub) noexcept;
    float finishVoice (int v, const VoiceWork& work) noexcept;
    // ---- the general step's pass in lanes: the read voices' phases, mix and unfiltered finish run side by
    // side in the pair's lanes, and only the filtered voices finish one by one after their filters.
    /** `subSines`: the sine of each listed voice's sub phase, or null when no voice gives the sub a level;
        `filtersShared`: no route writes a voice filter's value into a frame; `lanes` hold the oscillators'
        outputs; `AllVoices`: every voice sounds; `MixShared`: no route writes the pair's FM amount, ring or
        levels or the noise level (each std::true_type or std::false_type). */
    template <typename AllVoices, typename MixShared>
    float finishStepInLanes (const int* active, int count, bool bModulatesA, const double* subSines, bool filtersShared,
                             detail::PairLanes& lanes, AllVoices, MixShared) noexcept;
    float renderStep (const int* active, int count, const Bank& a, const Bank& b) noexcept;
    /** Filter 1 of every filtered voice, then both filter 2s (after filter 1 and on the dry voice). */
    void renderFilters (const int* active, int count) noexcept;
    void takeLeaderModulation (const Engine& leader) noexcept;
    /** The leader's order of the contours, for a layer whose contours modulationMatches() found the leader's. */
    void takeContourJudgement (const Engine& leader) noexcept;
    // ---- a sample's voices, step by step: the engine clocks' steps worked out once a sample; a step's
    // sounding voices with their own modulation, or a layer's voices with its leader's records (both
    // return how many voices the step renders); the sequencer decisions left to the end of the sample.
    /** What beginning a voice reads of the engine while no route is live, the same for every voice of a
        sample, held apart so the loop over the voices keeps it at hand. */
    struct UnroutedStart
    {
        float rateOffsets[3];
        float tuneA, tuneB;
        double rate4;
        const VoiceFrame* frame;
        double lfoIncrements[3]; // each LFO clock's step with these rate offsets
        bool plain;              // no route, plain LFOs, no sequencer value before the sample's end
    };
    void prepareEngineClocks() noexcept;
    template <bool plainLfo>
    void advanceLfoClock (int k, const RenderPlan::Lfo& lfo, double rate4, Voice& voice, SharedModulation& out) noexcept;
    /** The random part of a modulation step, for a voice whose other parts come from a voice in step with it. */
    void stepRandomInStep (Voice& voice, const RenderPlan::Lfo& lfo3, double rate4, float smoothing) noexcept;
    // The voice each voice took its last modulation step from in this sample (-1: none). Both stepped into
    // the same state then, and nothing between two steps of a sample moves it apart but their routes' LFO
    // rate offsets: while those agree, the pair is still in step without the whole comparison.
    int8_t stepPartners[numVoices] { -1, -1, -1, -1, -1, -1, -1, -1 };
    /** `ownVoices`: false for a layer that takes its leader's records, which reads the pitch's part only. */
    UnroutedStart unroutedStart (bool ownVoices) const noexcept;
    int beginOwnVoices (int s, int* active, const UnroutedStart& start) noexcept;
    /** beginOwnVoices for the listed voices off the plain path: their modulation steps, routes and begins. Out
        of line, so that the plain path's frame stays small. */
    [[gnu::noinline]] void beginModulatedVoices (int s, const int* active, int count, const UnroutedStart& start) noexcept;
    /** `routeTakers`: the voices (a bit per voice) that take the leader's route results. */
    int beginSharedVoices (int s, const Engine& leader, bool mirroring, bool fillLfos, uint32_t routeTakers, int* active,
                           const SharedModulation*& last, const UnroutedStart& start) noexcept;
    /** beginSharedVoices for layers with routes, or that mirror or fill LFO values: a function of its own,
        which keeps the usual layer's loop as lean as it was. */
    /** beginSharedVoices for the usual layer's steps other than those over the settled voices of the step
        before, out of line so that short step stays short. `carried`: the layer carry held at step 0. */
    [[gnu::noinline]] int beginUsualSharedVoices (int s, const Engine& leader, int* active, const SharedModulation*& last,
                                                  const UnroutedStart& start, bool carried) noexcept;
    [[gnu::noinline]] int beginOtherSharedVoices (int s, const Engine& leader, bool mirroring, bool fillLfos, int* active,
                                                  const SharedModulation*& last, const UnroutedStart& start,
                                                  uint32_t routeTakers) noexcept;
    /** `steady`: the voice's bit in `unroutedSteady`. Returns whether the voice is steady after this begin. */
    bool beginUnroutedVoice (Voice& voice, float amp, VoiceWork& work, const UnroutedStart& start, bool steady) noexcept;
    static void clearVoiceWork (VoiceWork& work, float amp) noexcept;
    // ---- voices begun without routes at an earlier step of this sample, their glide over (a bit per voice):
    // they already hold the sample's LFO rate offsets and the frequencies of its bend and tunings, which
    // nothing moves before the sample ends. On the plain path the voices' clocks step side by side in
    // `plainClocks` through the sample, then one pass ticks each sounding voice's envelopes (a sustain
    // already ticked this sample stands as it is) and begins it.
    uint32_t unroutedSteady = 0;
    // ---- a layer's steady voices carried into the next sample. Every entry point that can start, stop,
    // retune or reset a voice, or move bend, tuning or rate, bumps `pitchEvents`; a usual layer's last
    // step notes it with the bend, tunings and rate its voices followed and the voices it rendered (a layer
    // whose voices all take the leader's route results likewise, as a carry of its own kind). A sample
    // that finds all of them unchanged finds those voices' frequencies and work as that step left them.
    // Only a layer marks it and any other begin unmarks it, so a layer joining as a copy of the main
    // engine starts unmarked.
    uint64_t pitchEvents = 0;
    struct LayerCarry
    {
        uint64_t pitchEvents = 0;
        float bendSemitones[16] {};
        float tuneA = 0.0f;
        float tuneB = 0.0f;
        double rate4 = 0.0;
        uint32_t voices = 0;
        bool taken = false; // marked by a layer whose voices take the leader's route results
        bool marked = false;
    };
    LayerCarry layerCarry {};
    bool layerCarryHolds (const UnroutedStart& start, bool taken) const noexcept;
    void markLayerCarry (uint32_t voiceBits, const UnroutedStart& start, bool taken) noexcept;
    void markTakenCarry (uint32_t voiceBits, const UnroutedStart& start, bool fillLfos) noexcept;
    static void listVoices (uint32_t voiceBits, int* active) noexcept;
    bool followsHeld (uint32_t voiceBits, const UnroutedStart& start) const noexcept; // debug checks only
    bool plainClocksHeld (uint32_t voiceBits, const UnroutedStart& start) const noexcept; // debug checks only
    // ---- a layer's voices that took the leader's route results at an earlier step of this sample, their
    // glide over (a bit per voice): while no route moves A's or B's tune, the frame gives them the sample's
    // tunings at every step, so they already hold the frequencies of its bend and tunings.
    uint32_t takenSteady = 0;
    bool tunesIntoFrame = false; // a live route targets A's or B's tune
    uint32_t sustainHeld = 0; // voices whose three envelopes held their sustain at an earlier step of the sample
    // ---- sustains carried into the next sample: the voices whose three envelopes held their sustain at the
    // end of the last sample begun on the plain path, and the sustain levels they held then.
    uint32_t sustainCarried = 0;
    float carriedSustains[3] {};
    uint32_t carriedSustain() const noexcept;
    PlainClocks plainClocks {};
    uint32_t plainLoaded = 0; // the voices `plainClocks` holds this sample
    // ---- a plain sample whose voices all step four times (none is releasing, so none falls silent in it)
    // and whose sequencer follows its own clock: their clocks stepped through the whole sample at its first
    // step, each step's phases and random values left in `plainClocks`' step arrays.
    bool plainSampleStepped = false;
    // ---- a plain sample whose voices' envelopes are all in a straight decay or their sustain: every
    // voice's three envelopes ticked through the sample's four steps at its first, side by side, each
    // step's outputs left in `envelopeLanes`.
    EnvelopeLanes envelopeLanes {};
    bool envelopesStepped = false;
    // ---- the voices (a bit per voice) of the last step begun on the plain path: a later step of the same
    // sample with the same voices and no oscillator C-F finds their work as that step left it.
    uint32_t plainStepVoices = 0;
    bool stepEnvelopesAtOnce (const int* active, int count, uint32_t activeBits) noexcept;
    void beginPlainVoices (int s, const int* active, int count, uint32_t activeBits, const UnroutedStart& start) noexcept;
    void loadPlainClocks (uint32_t voiceBits) noexcept;
    void loadClocksInto (PlainClocks& lanes, uint32_t voiceBits) const noexcept;
    void storePlainClocks (uint32_t voiceBits) noexcept;
    // ---- a plain sample's voices carried into the next while they hold: the last step of a plain sample
    // without extra oscillators (and with records only when it stepped at once), whose voices all followed
    // their pitch and ended their glides, notes the pitch events (every bend moves with one), tunings,
    // rate, rate offsets and frame they followed, the voices and the sample. The very next sample's first
    // step finds those voices' frequencies, rate offsets and work as that step left them while all of it
    // still holds, whatever their envelopes do: no other begin came between, and only a pitch event
    // starts, stops or retunes a voice.
    struct PlainCarry
    {
        uint64_t pitchEvents = 0;
        float tuneA = 0.0f;
        float tuneB = 0.0f;
        float rateOffsets[3] {};
        double rate4 = 0.0;
        const VoiceFrame* frame = nullptr;
        uint32_t voices = 0;
        uint64_t sample = 0; // `samplesBegun` when marked
        double lfoIncrements[3] {}; // the clock steps the voices' lanes were left with
        bool marked = false;
    };
    PlainCarry plainCarry {};
    uint64_t samplesBegun = 0; // this engine's samples, counted as each begins
    bool plainCarryHolds (uint32_t activeBits, const UnroutedStart& start) const noexcept;
    void markPlainCarry (uint32_t voiceBits, bool holds, const UnroutedStart& start) noexcept;
    /** A plain sample's last step hands the clocks back and notes what the next sample may carry. */
    void endPlainSample (uint32_t activeBits, bool carry, const UnroutedStart& start) noexcept;
    /** A later step of a plain sample stepped at once, when its voices settled at the steps before: false
        (nothing done) otherwise. */
    bool beginSettledPlainStep (int s, const int* active, int count, uint32_t activeBits, const UnroutedStart& start) noexcept;
    /** beginSettledPlainStep() for a leader whose layers read its records. */
    bool beginRecordedSettledStep (int s, const int* active, int count, uint32_t activeBits, const UnroutedStart& start) noexcept;
    /** Whether a later step of a plain sample finds the step before's voices settled as beginSettledPlainStep() needs. */
    bool plainStepSettled (uint32_t activeBits) const noexcept;
    /** A settled step's amplitudes into the standing works. */
    void takeSettledAmps (int s, const int* active, int count, const UnroutedStart& start) noexcept;
    /** The records of such a step, for the layers: the levels, phases and random values the full begin writes. */
    void recordSettledPlainStep (int s, const int* active, int count) noexcept;
    /** A settled sample's display positions and end. */
    void endSettledPlainSample (const int* active, int count, uint32_t activeBits, bool carry, const UnroutedStart& start) noexcept;
    // ---- a later step of a plain sample stepped at once keeps the first step's list of voices: debug
    // builds check that `active` lists exactly the sounding voices, `bits` by bit.
    bool listsSounding (const int* active, int count, uint32_t bits) const noexcept;
    /** The step decisions and sequencer values of the `rendered` voices (a bit per voice) for their last
        step of the sample; the last voice's also into `lastSources`. */
    void finishSequencers (uint32_t rendered, int lastVoice, SharedModulation& lastSources) noexcept;
    /** `valuesMoved`: the smoothing moved a value this sample (or everything was resynchronised). */
    void preparePlan (bool valuesMoved) noexcept;

    // Plan reuse: everything preparePlan() reads, as it stood when the plan was last made. A sample whose
    // inputs match them bit for bit keeps the plan, the shared frame and the voices' own frames as they are.
    struct PlanInputs
    {
        ParameterValues values {};
        double tempo = 0.0;
        double sampleRate = 0.0; // 0: no plan was made from what is recorded here
        int routeCount = 0;
        int routeSources[12] {};
        Param routeTargets[12] {};
        bool extraActive[4] {};
    };
    PlanInputs planInputs {};
    bool planInputsUnchanged() const noexcept;
    // What the plan takes from the live routes' sources and targets alone, worked out again only when one
    // of them changes (the values move the rest of the plan every sample while they glide): which LFOs and
    // whether the sequencer a route reads, and which oscillators' bend or distortion a route moves. The
    // frame's targets (frameTargets, frameSlots, tunesIntoFrame, routesIntoFrame) are made with it.
    struct RouteShape
    {
        int count = -1; // -1: nothing worked out yet
        int sources[12] {};
        Param targets[12] {};
        bool lfosRead[3] {};
        bool shapingRouted[6] {};
        bool sequencerRead = false;
    };
    RouteShape routeShape {};
    bool routeShapeStands() const noexcept;
    void takeRouteShape() noexcept;
    void recordPlanInputs() noexcept;
    float lfoValue (int k, double phase, ContourCursor* cursor = nullptr) const noexcept;
    float decimate() const noexcept;
};
} // namespace tesk
