#pragma once

// The plain reference engine and the optimised one, set up alike and stepped together, for tests that hold
// the optimised engine's state to the plain one's after every sample.

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/reference/Engine.h"
#include "engine/support/EngineTestSupport.h"

namespace tesk::testing
{
struct SideBySide
{
    std::unique_ptr<reference::Engine> plain = std::make_unique<reference::Engine>();
    std::unique_ptr<Engine> optimised = std::make_unique<Engine>();

    /** The same set-up, change or event on both engines. */
    template <typename Action>
    void both (Action&& action)
    {
        action (*plain);
        action (*optimised);
    }

    /** One output sample of each, as a voice engine without unison layers renders it. */
    void sample (const Bank& a = basicBank(), const Bank& b = basicBank())
    {
        plain->sample (a, b, nullptr);
        optimised->sample (a, b, nullptr);
    }

    /** Whether voice slot `v`'s pair state (phases, sub phase, modulator DC, declick, last output) is the
        plain engine's to the bit. */
    bool samePairState (int v) const;
};

/** Equal bits, or both NaN (which NaN an operation passes on is the compiler's choice of operand order). */
inline bool sameValue (double a, double b)
{
    return (std::isnan (a) && std::isnan (b)) || std::memcmp (&a, &b, sizeof (double)) == 0;
}

inline bool sameValue (float a, float b)
{
    return (std::isnan (a) && std::isnan (b)) || std::memcmp (&a, &b, sizeof (float)) == 0;
}

inline bool SideBySide::samePairState (int v) const
{
    const auto& pv = plain->voices[v];
    const auto& s = optimised->pairState;
    return sameValue (pv.phaseA, s.phaseA[v]) && sameValue (pv.phaseB, s.phaseB[v])
           && sameValue (pv.subPhase, s.subPhase[v]) && sameValue (pv.modulatorDcSum, s.modulatorDcSum[v])
           && pv.modulatorDcCount == s.modulatorDcCount[v] && sameValue (pv.modulatorDcMean, s.modulatorDcMean[v])
           && sameValue (pv.lastOutput, s.lastOutput[v]) && pv.declickRemaining == s.declickRemaining[v];
}
} // namespace tesk::testing
