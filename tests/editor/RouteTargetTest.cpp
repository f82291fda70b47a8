#include "CableFixture.h"

using cablefixture::CableFixture;

namespace
{
using RouteTarget = CableFixture;
}

// Values are stored past the parameters' ranges on purpose: a route is resolved from whatever the audio
// thread would read, truncated toward zero, each destination clamped to its own range.
TEST_F (RouteTarget, ResolvesTheDestinationThatWins)
{
    struct Case
    {
        float ab, cf, interaction, fx;
        int target;
    };
    const Case cases[] {
        { 0, 0, 0, 0, 0 },        { 23, 0, 0, 0, 45 },      { 30, 0, 0, 0, 45 },      { -5, 0, 0, 0, 0 },
        { 2.9f, 0.99f, 0, 0, 2 }, { 5, 3, 0, 0, 99 },       { 5, 40, 0, 0, 131 },     { 5, 3, 2, 0, 148 },
        { 5, 3, 9, 0, 150 },      { 5, 3, 2, 1, 290 },      { 5, 3, 2, 25, 330 },     { 5, -2, -1, -3, 5 },
    };
    for (int slot : { 0, 11 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "slot " << slot << " ab " << c.ab << " cf " << c.cf << " ia "
                                             << c.interaction << " fx " << c.fx);
            const int number = slot + 1;
            processor->parameterValues[(size_t) tesk::slotParams[(size_t) slot] + 1]->store (c.ab);
            processor->parameterValues[(size_t) tesk::slotExtDestination (number)]->store (c.cf);
            processor->parameterValues[(size_t) tesk::slotDepthDestination (number)]->store (c.interaction);
            processor->parameterValues[(size_t) tesk::slotFxDestination (number)]->store (c.fx);
            EXPECT_EQ (editor->resolvedTarget (slot), c.target);
        }
}
