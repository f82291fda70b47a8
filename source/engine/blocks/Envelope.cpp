#include "engine/blocks/Curve.h"
#include "engine/blocks/Envelope.h"

#include <algorithm>
#include <cmath>

namespace tesk
{
namespace
{
inline float releaseFraction (float level, float releaseLevel) noexcept
{
    return std::clamp (level / releaseLevel, 0.0f, 1.0f);
}
} // namespace

Envelope::Settings Envelope::Settings::make (float attack, float decay, float sustain, double rate,
                                             float attackCurve, float decayCurve, float releaseCurve,
                                             bool loop, float loopStart, float loopEnd) noexcept
{
    Settings s;
    s.attack = attack;
    s.decay = decay;
    s.sustain = sustain;
    s.rate = rate;
    s.attackCurve = attackCurve;
    s.decayCurve = decayCurve;
    s.releaseCurve = releaseCurve;
    s.loop = loop;
    s.straight = attackCurve == 0.0f && decayCurve == 0.0f && releaseCurve == 0.0f;
    s.attackExponent = curveExponent (attackCurve);
    s.decayExponent = curveExponent (decayCurve);
    s.releaseExponent = curveExponent (releaseCurve);
    // The increment is rounded to float before it accumulates, so the step on which the attack peaks is
    // that of a single-precision sum (a double sum can land a step or more away).
    s.attackStep = (float) (1.0 / ((double) attack * rate));
    s.decayStep = (1.0f - sustain) / (float) ((double) decay * rate);
    s.decayRange = std::max (1.0f - sustain, 1e-9f);
    s.attackPlusDecay = attack + decay;

    // The loop runs on time rather than on the level, so the region repeats with a fixed period whatever
    // the curves do to the output.
    s.loopTotal = (double) attack + (double) decay;
    s.loopStart = s.loopTotal * (loopStart < 0.0f ? 0.0 : std::min ((double) loopStart, 0.99));
    s.loopEnd = std::max (s.loopTotal * (loopEnd < 0.01f ? 0.01 : std::min ((double) loopEnd, 1.0)),
                          s.loopStart + 0.001 * s.loopTotal);
    s.stepSeconds = 1.0 / rate;
    return s;
}


float Envelope::tickStages (const Settings& s) noexcept
{
    if (s.loop && stage >= stageAttack && stage <= stageSustain)
    {
        double t = loopTime + s.stepSeconds;

        if (t >= s.loopEnd)
            t = s.loopStart + std::fmod (t - s.loopStart, s.loopEnd - s.loopStart);

        loopTime = t;

        float shaped;
        int newStage;

        if (t < (double) s.attack)
        {
            const auto x = (float) std::clamp (t / (double) s.attack, 0.0, 1.0);
            shaped = bendProgress (x, s.attackCurve, s.attackExponent);
            newStage = stageAttack;
        }
        else
        {
            const auto x = (float) std::clamp (1.0 - (t - (double) s.attack) / (double) s.decay, 0.0, 1.0);
            shaped = (1.0f - s.sustain) * bendProgress (x, s.decayCurve, s.decayExponent) + s.sustain;
            newStage = stageDecay;
        }

        // The level tracks the output so that a release or a switch back to the plain stages carries
        // on from what is heard.
        level = shaped;
        output = shaped;
        stage = newStage;
        position = (float) (t / s.loopTotal);
        looped = true;
        return output;
    }

    if (looped && stage == stageRelease)
    {
        level = std::max (level - releaseStep, 0.0f);

        if (releaseLevel > 0.0f)
        {
            output = releaseOutput * bendProgress (releaseFraction (level, releaseLevel), s.releaseCurve, s.releaseExponent);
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
            level += s.attackStep;

            if (level >= 1.0f)
            {
                level = 1.0f;
                stage = stageDecay;
            }
            break;

        case stageDecay:
            level -= s.decayStep;

            if (level <= s.sustain)
            {
                level = s.sustain;
                stage = stageSustain;
            }
            break;

        case stageSustain:
            level = s.sustain;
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

    if (s.straight)
    {
        output = level;
    }
    else
    {
        switch (stage)
        {
            case stageAttack:
                output = bendProgress (std::clamp (level, 0.0f, 1.0f), s.attackCurve, s.attackExponent);
                break;

            case stageDecay:
                output = (1.0f - s.sustain)
                             * bendProgress (std::clamp ((level - s.sustain) / s.decayRange, 0.0f, 1.0f), s.decayCurve,
                                             s.decayExponent)
                         + s.sustain;
                break;

            case stageRelease:
                // The curve shapes the fraction of the level left, scaled from the output at the
                // moment of release, so a release never jumps whatever curve the earlier stage had.
                output = releaseLevel > 0.0f
                             ? releaseOutput * bendProgress (releaseFraction (level, releaseLevel), s.releaseCurve,
                                                             s.releaseExponent)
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
            position = level * s.attack / s.attackPlusDecay;
            break;

        case stageDecay:
            position = decayPosition (s);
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
} // namespace tesk
