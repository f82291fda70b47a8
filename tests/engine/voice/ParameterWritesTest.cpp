#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/support/EngineTestSupport.h"
#include "engine/voice/Unison.h"

namespace tesk
{
namespace
{
using testing::basicBank;
using testing::makeEngine;

constexpr Param outputGainParam = 43;
constexpr Param aTuneParam = 6;

void settle (Engine& engine, int samples)
{
    for (int i = 0; i < samples; ++i)
        engine.sample (basicBank(), basicBank(), nullptr);
}

// An engine skips looking at its targets while nobody wrote them. Every way outside code writes a target,
// made after many settled samples, must reach the smoothed values on the very next sample.
TEST (ParameterWrites, EveryWriterIsSeenOnTheNextSample)
{
    struct Case
    {
        const char* what;
        Param param;
        std::function<void (Engine&)> write;
    };
    const Case cases[] {
        { "one element", outputGainParam, [] (Engine& e) { e.parameters[outputGainParam] = -20.0f; } },
        { "the whole array", outputGainParam,
          [] (Engine& e)
          {
              auto next = e.parameters.read();
              next[outputGainParam] = -20.0f;
              e.parameters = next;
          } },
        { "through a reference taken before the engine settled", outputGainParam, nullptr },
        { "through the data pointer", outputGainParam, [] (Engine& e) { e.parameters.data()[outputGainParam] = -20.0f; } },
        { "by filling", outputGainParam, [] (Engine& e) { e.parameters.fill (0.25f); } },
        { "by the unison hand-off", outputGainParam,
          [] (Engine& e)
          {
              auto unison = std::make_unique<Unison>();
              auto p = e.parameters.read();
              p[outputGainParam] = -20.0f;
              unison->targets (e, p);
          } },
        { "by the unison hand-off with detuned layers", aTuneParam,
          [] (Engine& e)
          {
              auto unison = std::make_unique<Unison>();
              auto p = e.parameters.read();
              p[Unison::voicesParam] = 2.0f; // two layers: the main engine is detuned down
              p[Unison::detuneParam] = 50.0f;
              unison->count = 2;
              unison->targets (e, p);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto engine = makeEngine();
        auto& held = engine->parameters;
        engine->noteOn (60, 1.0f, 1);
        settle (*engine, 64);
        const float before = engine->values[(size_t) c.param];

        if (c.write)
            c.write (*engine);
        else
            held[outputGainParam] = -20.0f;
        ASSERT_NE (engine->parameters.read()[(size_t) c.param], before); // a const look, which writes nothing
        settle (*engine, 1);
        EXPECT_NE (engine->values[(size_t) c.param], before);
    }
}

// Reading the targets through a const view is no write: a settled engine keeps skipping the comparison,
// and a later write is still seen.
TEST (ParameterWrites, ReadingIsNoWrite)
{
    auto engine = makeEngine();
    settle (*engine, 8);
    const Engine& view = *engine;
    EXPECT_EQ (view.parameters[outputGainParam], engine->parameters.read()[outputGainParam]);
    EXPECT_FALSE (engine->parameters.takeWritten());

    engine->parameters[outputGainParam] = -20.0f;
    EXPECT_TRUE (engine->parameters.takeWritten());
    EXPECT_FALSE (engine->parameters.takeWritten());
}

// The smoothed values take no write except through set() or assignment, and both raise their flag.
TEST (ParameterWrites, SmoothedValuesRaiseTheirFlag)
{
    auto engine = makeEngine();
    settle (*engine, 8);
    auto& values = engine->values;
    values.takeWritten();
    EXPECT_FALSE (values.writtenSinceTaken());
    values.set (outputGainParam, -3.0f);
    EXPECT_TRUE (values.takeWritten());
    values = defaultParameterValues();
    EXPECT_TRUE (values.takeWritten());
    static_assert (std::is_const_v<std::remove_reference_t<decltype (values[0])>>, "no writable element");
}
} // namespace
} // namespace tesk
