// Frozen copy of the engine code as it stood before any optimisation, kept beside the tests as the
// plain reference the optimised engine must keep matching. Do not change it except to fix a copy error.

#include "engine/reference/Curve.h"
#include "engine/reference/Envelope.h"

#include <algorithm>
#include <cmath>

namespace tesk::reference
{
namespace
{
inline float releaseFraction (float level, float releaseLevel) noexcept
{
    return std::clamp (level / releaseLevel, 0.0f, 1.0f);
}
} // namespace

float Envelope::tick (float attack, float decay, float sustain, double rate,
                      float attackCurve, float decayCurve, float releaseCurve,
                      bool loop, float loopStart, float loopEnd) noexcept
{
    if (loop && stage >= stageAttack && stage <= stageSustain)
    {
        // The loop runs on time rather than on the level, so the region repeats with a fixed period
        // whatever the curves do to the output.
        const double total = (double) attack + (double) decay;
        const double start = total * (loopStart < 0.0f ? 0.0 : std::min ((double) loopStart, 0.99));
        const double end = std::max (total * (loopEnd < 0.01f ? 0.01 : std::min ((double) loopEnd, 1.0)),
                                     start + 0.001 * total);

        double t = loopTime + 1.0 / rate;

        if (t >= end)
            t = start + std::fmod (t - start, end - start);

        loopTime = t;

        float shaped;
        int newStage;

        if (t < (double) attack)
        {
            const auto x = (float) std::clamp (t / (double) attack, 0.0, 1.0);
            shaped = bendProgress (x, attackCurve);
            newStage = stageAttack;
        }
        else
        {
            const auto x = (float) std::clamp (1.0 - (t - (double) attack) / (double) decay, 0.0, 1.0);
            shaped = (1.0f - sustain) * bendProgress (x, decayCurve) + sustain;
            newStage = stageDecay;
        }

        // The level tracks the output so that a release or a switch back to the plain stages carries
        // on from what is heard.
        level = shaped;
        output = shaped;
        stage = newStage;
        position = (float) (t / total);
        looped = true;
        return output;
    }

    if (looped && stage == stageRelease)
    {
        level = std::max (level - releaseStep, 0.0f);

        if (releaseLevel > 0.0f)
        {
            output = releaseOutput * bendProgress (releaseFraction (level, releaseLevel), releaseCurve);
            position = 4.0f - level / releaseLevel;
        }
        else
        {
            output = 0.0f;
            position = 4.0f;
        }

        if (level == 0.0f)
            stage = stageIdle;

        return output;
    }

    switch (stage)
    {
        case stageAttack:
            // The increment is rounded to float before it accumulates, so the step on which the
            // attack peaks is that of a single-precision sum (a double sum can land a step or more away).
            level += (float) (1.0 / ((double) attack * rate));

            if (level >= 1.0f)
            {
                level = 1.0f;
                stage = stageDecay;
            }
            break;

        case stageDecay:
            level -= (1.0f - sustain) / (float) ((double) decay * rate);

            if (level <= sustain)
            {
                level = sustain;
                stage = stageSustain;
            }
            break;

        case stageSustain:
            level = sustain;
            break;

        case stageRelease:
            level -= releaseStep;

            if (level <= 0.0f)
            {
                level = 0.0f;
                stage = stageIdle;
            }
            break;

        default:
            break;
    }

    const auto decayRange = std::max (1.0f - sustain, 1e-9f);

    if (attackCurve == 0.0f && decayCurve == 0.0f && releaseCurve == 0.0f)
    {
        output = level;
    }
    else
    {
        switch (stage)
        {
            case stageAttack:
                output = bendProgress (std::clamp (level, 0.0f, 1.0f), attackCurve);
                break;

            case stageDecay:
                output = (1.0f - sustain) * bendProgress (std::clamp ((level - sustain) / decayRange, 0.0f, 1.0f), decayCurve)
                         + sustain;
                break;

            case stageRelease:
                // The curve shapes the fraction of the level left, scaled from the output at the
                // moment of release, so a release never jumps whatever curve the earlier stage had.
                output = releaseLevel > 0.0f
                             ? releaseOutput * bendProgress (releaseFraction (level, releaseLevel), releaseCurve)
                             : 0.0f;
                break;

            default:
                output = level;
                break;
        }
    }

    switch (stage)
    {
        case stageAttack:
            position = level * attack / (attack + decay);
            break;

        case stageDecay:
            position = (attack + (1.0f - level) * decay / decayRange) / (attack + decay);
            break;

        case stageSustain:
            position = 2.0f;
            break;

        case stageRelease:
            position = releaseLevel > 0.0f ? 4.0f - level / releaseLevel : 4.0f;
            break;

        default:
            position = 4.0f;
            break;
    }

    return output;
}

void Envelope::release (float releaseSeconds, double rate) noexcept
{
    if (stage == stageIdle || stage == stageRelease)
        return;

    // While looping the level has been following the shaped output; start the fall from what is heard.
    if (looped)
        level = output;

    releaseLevel = level;
    releaseOutput = output;
    releaseStep = level / (float) ((double) releaseSeconds * rate);
    stage = stageRelease;
}
} // namespace tesk::reference
