#pragma once

// The plain reference engine and the optimised one, set up alike and stepped together, for tests that hold
// the optimised engine's state to the plain one's after every sample.

#include <memory>

#include "EngineTestSupport.h"
#include "engine/reference/Engine.h"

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
};
} // namespace tesk::testing
