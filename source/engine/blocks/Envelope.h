#pragma once

// The attack-decay-sustain-release generator; every voice carries three (amplitude, modulation
// envelope 1, envelope 2).
//
// Threads: a plain value type owned by one voice. tick() and release() run on the audio thread only,
// one oversampled step at a time; they never allocate, lock, wait or call anything virtual. The
// record is copied whole (unison layers take their leader's envelopes) and reset by assigning
// a default-constructed Envelope, which zeroes every member.

namespace tesk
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

    /** The arguments of a tick, with everything that depends on them alone worked out once. A voice
        engine makes one per envelope and output sample and ticks every voice with it; the results are
        those of the plain tick() to the bit. */
    struct Settings
    {
        float attack = 0.001f;
        float decay = 0.005f;
        float sustain = 0.0f;
        double rate = 0.0;
        float attackCurve = 0.0f;
        float decayCurve = 0.0f;
        float releaseCurve = 0.0f;
        bool loop = false;

        bool straight = true;           // all three curves are exactly 0
        float attackExponent = 1.0f;    // 2^(2 x curve) of each curve
        float decayExponent = 1.0f;
        float releaseExponent = 1.0f;
        float attackStep = 0.0f;        // level added per attack step
        float decayStep = 0.0f;         // level removed per decay step
        float decayRange = 1.0f;        // 1 - sustain, at least 1e-9
        float attackPlusDecay = 0.0f;
        double loopTotal = 0.0;         // attack + decay, in seconds
        double loopStart = 0.0;         // loop region, in seconds from the note start
        double loopEnd = 0.0;
        double stepSeconds = 0.0;       // 1 / rate

        static Settings make (float attack, float decay, float sustain, double rate,
                              float attackCurve, float decayCurve, float releaseCurve,
                              bool loop, float loopStart, float loopEnd) noexcept;
    };

    /** Advances one oversampled step and returns the shaped output.
        attackSeconds >= 0.001 and decaySeconds >= 0.005 are the callers' promise (the parameter
        ranges); rate is in steps per second; curves -1 to 1; loopStart and loopEnd are fractions of
        attack + decay. */
    float tick (float attack, float decay, float sustain, double rate,
                float attackCurve, float decayCurve, float releaseCurve,
                bool loop, float loopStart, float loopEnd) noexcept
    {
        return tick (Settings::make (attack, decay, sustain, rate, attackCurve, decayCurve, releaseCurve, loop,
                                     loopStart, loopEnd));
    }

    /** The same step from prepared settings. The sustain stage, where a held note spends its time, and a
        straight decay, where it spends the note's first second or so, are handled here with the
        operations of the general step; everything else out of line. */
    float tick (const Settings& s) noexcept
    {
        if (! s.loop)
        {
            if (stage == stageSustain)
            {
                level = s.sustain;
                output = level;
                position = 2.0f;
                return output;
            }
            if (stage == stageDecay && s.straight)
                return tickStraightDecay (s);
        }
        return tickStages (s);
    }

    /** tick() for a caller that ticks the envelope again, or calls settlePosition() with the same settings,
        before anything reads `position`: a straight decay, whose position costs two divisions a step, leaves
        it to settlePosition(). Everything else is what tick() leaves, to the bit. */
    float tickLeavingPosition (const Settings& s) noexcept
    {
        if (! s.loop && stage == stageDecay && s.straight)
        {
            level -= s.decayStep;
            if (level <= s.sustain)
            {
                level = s.sustain;
                stage = stageSustain;
                position = 2.0f;
            }
            output = level;
            return output;
        }
        return tick (s);
    }

    /** The position the last tick would have left, after ticks by tickLeavingPosition() with `s`. */
    void settlePosition (const Settings& s) noexcept
    {
        if (! s.loop && stage == stageDecay && s.straight)
            position = decayPosition (s);
    }

    /** Enters the release from stage 1, 2 or 3 so that the level reaches 0 after releaseSeconds
        from wherever it is; an idle or already releasing envelope is left alone. */
    void release (float releaseSeconds, double rate) noexcept;

private:
    float tickStages (const Settings& s) noexcept;

    float tickStraightDecay (const Settings& s) noexcept
    {
        level -= s.decayStep;
        if (level <= s.sustain)
        {
            level = s.sustain;
            stage = stageSustain;
            position = 2.0f;
        }
        else
        {
            position = decayPosition (s);
        }
        output = level;
        return output;
    }

    float decayPosition (const Settings& s) const noexcept
    {
        return (s.attack + (1.0f - level) * s.decay / s.decayRange) / s.attackPlusDecay;
    }
};
} // namespace tesk
