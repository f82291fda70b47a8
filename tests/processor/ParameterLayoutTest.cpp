/*
 * Checks the host-facing parameter tree that TeskProcessor builds from tesk::specs. It expects one
 * FloatParameter per table row in index order, each with the row's id, name, range, step and
 * default. It also checks that skewed ranges put a chosen centre at halfway and that linear ranges
 * have no skew. One processor is shared by the whole suite through SetUpTestSuite. param finds a
 * parameter by id and throws when it is absent or is not a FloatParameter.
 */
#include <gtest/gtest.h>

#include "processor/FloatParameter.h"
#include "processor/Processor.h"

namespace
{
// The host sees the parameters through this tree; build it once for all cases.
struct Layout : testing::Test
{
    static void SetUpTestSuite() { processor = std::make_unique<TeskProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    static tesk::FloatParameter& param (const char* id)
    {
        // dynamic_cast yields nullptr both for an unknown id and for a parameter of another class.
        auto* p = dynamic_cast<tesk::FloatParameter*> (processor->parameters.getParameter (id));
        if (p == nullptr)
            throw std::runtime_error (std::string ("missing parameter ") + id);
        return *p;
    }

    static inline std::unique_ptr<TeskProcessor> processor;
};

// The framework's float arithmetic turns an exact centre into values like 0.200000018: compare relatively.
void expectRelativelyNear (float actual, float expected, const char* id)
{
    // The tolerance scales with the expected value, so an expected value of 0 must match exactly.
    EXPECT_NEAR (actual, expected, std::abs (expected) * 1e-6f) << id;
}
} // namespace

TEST_F (Layout, OneFloatParameterPerRowInIndexOrder)
{
    const auto& all = processor->getParameters();
    ASSERT_EQ (all.size(), tesk::numParams);
    for (int i = 0; i < tesk::numParams; ++i)
    {
        auto* p = dynamic_cast<tesk::FloatParameter*> (all[i]);
        ASSERT_NE (p, nullptr);
        const auto& spec = tesk::specs[(size_t) i];
        EXPECT_EQ (p->getParameterID(), juce::String (spec.id));
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_EQ (p->getName (100), juce::String (spec.name));
        EXPECT_EQ (p->range.start, spec.min);
        EXPECT_EQ (p->range.end, spec.max);
        // Stepped rows use an interval of 1 and continuous rows 0, so the host offers whole steps
        // only where the table marks a row discrete.
        EXPECT_EQ (p->range.interval, tesk::discreteParam (i) ? 1.0f : 0.0f) << spec.id;
        EXPECT_TRUE (p->isAutomatable());
        // Defaults may come back after a round trip through the normalised range, so the tolerance
        // is relative with an absolute floor of 1e-6.
        EXPECT_NEAR (p->get(), spec.defaultValue, 1e-6f * std::max (1.0f, std::abs (spec.defaultValue))) << spec.id;
    }
}

TEST_F (Layout, SkewedParametersPutTheirCentreAtHalfway)
{
    struct { const char* id; float centre; } cases[] {
        { "attack", 0.2f }, { "decay", 0.2f }, { "release", 0.2f }, { "modAttack", 0.2f }, { "modRelease", 0.2f },
        { "lfoRate", 2.0f }, { "lfo3Rate", 2.0f }, { "filter1Cutoff", 2000.0f }, { "filter2Cutoff", 2000.0f },
        { "distTone", 2000.0f }, { "modFxRate", 1.0f }, { "delayLow", 200.0f }, { "delayHigh", 2000.0f },
    };
    for (const auto& c : cases)
        expectRelativelyNear (param (c.id).convertFrom0to1 (0.5f), c.centre, c.id);

    // Attack spans 0.001 to 2 with centre 0.2. The centre skew log(0.5) / log((0.2 - 0.001) / (2 -
    // 0.001)) = -0.6931 / -2.3071 gives 0.300441.
    EXPECT_NEAR (param ("attack").range.skew, 0.300441f, 2e-6f);
    EXPECT_NEAR (param ("delayHigh").range.skew, 0.235409f, 2e-6f);
}

TEST_F (Layout, LinearParametersPutTheirMidpointAtHalfway)
{
    const char* linear[] { "mod2Attack", "mod2Decay", "mod2Release", "glide", "delayTime", "verbDecay", "verbPre",
                           "sustain", "modSustain", "seqGate1", "seqChance32", "aSync", "gain" };
    for (auto* id : linear)
    {
        auto& p = param (id);
        EXPECT_EQ (p.range.skew, 1.0f) << id;
        // With skew 1 the mapping is linear, so 0.5 must land on the arithmetic midpoint of the
        // range.
        expectRelativelyNear (p.convertFrom0to1 (0.5f), (p.range.start + p.range.end) * 0.5f, id);
    }
}
