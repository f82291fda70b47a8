#pragma once

// Frozen copy of the engine code as it stood before any optimisation, kept beside the tests as the
// plain reference the optimised engine must keep matching. Do not change it except to fix a copy error.

// The attack-decay-sustain-release generator; every voice carries three (amplitude, modulation
// envelope 1, envelope 2).
//
// Threads: a plain value type owned by one voice. tick() and release() run on the audio thread only,
// one oversampled step at a time; they never allocate, lock, wait or call anything virtual. The
// record is copied whole (unison layers take their leader's envelopes) and reset by assigning
// a default-constructed Envelope, which zeroes every member.

namespace tesk::reference
{
struct Envelope
{
    static constexpr int stageIdle = 0;
    static constexpr int stageAttack = 1;
    static constexpr int stageDecay = 2;
    static constexpr int stageSustain = 3;
    static constexpr int stageRelease = 4;

    float level = 0.0f;         // linear level, 0 to 1
    float releaseStep = 0.0f;   // subtracted from level per step while releasing
    float output = 0.0f;        // shaped output, what tick() returns
    float releaseLevel = 0.0f;  // level when the release began
    float releaseOutput = 0.0f; // output when the release began
    int stage = stageIdle;
    double loopTime = 0.0;      // seconds since the note start, while looping
    float position = 0.0f;      // display: 0-1 attack and decay, 2 sustain, 3-4 release, 4 idle
    bool looped = false;        // has run in loop mode since its start

    /** Advances one oversampled step and returns the shaped output.
        attackSeconds >= 0.001 and decaySeconds >= 0.005 are the callers' promise (the parameter
        ranges); rate is in steps per second; curves -1 to 1; loopStart and loopEnd are fractions of
        attack + decay. */
    float tick (float attack, float decay, float sustain, double rate,
                float attackCurve, float decayCurve, float releaseCurve,
                bool loop, float loopStart, float loopEnd) noexcept;

    /** Enters the release from stage 1, 2 or 3 so that the level reaches 0 after releaseSeconds
        from wherever it is; an idle or already releasing envelope is left alone. */
    void release (float releaseSeconds, double rate) noexcept;
};
} // namespace tesk::reference
