// A value a host cannot mean (not a number, infinite), sent while the editor is open: the control of that
// parameter shows the value the parameter kept, and the message thread settles (a control shown a value
// that is not a number would keep it busy for ever).

#include "BrowserFixture.h"

#include <limits>
#include <thread>

namespace
{
using HostValues = browsertest::BrowserFixture;

juce::Slider* sliderWithId (juce::Component& root, const juce::String& id)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (&root); slider != nullptr && root.getComponentID() == id)
        return slider;
    for (auto* child : root.getChildren())
        if (auto* found = sliderWithId (*child, id))
            return found;
    return nullptr;
}
} // namespace

TEST_F (HostValues, AControlShowsTheValueKeptWhenTheHostSendsOneThatIsNotFinite)
{
    for (const float sent : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity() })
    {
        auto* dial = sliderWithId (*editor, "lfoRate");
        ASSERT_NE (dial, nullptr);
        auto& parameter = *processor->parameterObjects[30];
        parameter.setValueNotifyingHost (0.25f);
        settle();
        const auto kept = processor->parameterValues[30]->load();

        // From the host's audio thread, as its automation comes: nothing reaches the control but the value kept.
        testing::internal::CaptureStderr();
        std::thread host ([&] { parameter.setValueNotifyingHost (sent); });
        host.join();
        settle();
        const auto log = testing::internal::GetCapturedStderr();
        EXPECT_EQ (log.find ("JUCE Assertion failure"), std::string::npos) << sent << "\n" << log;
        EXPECT_EQ (processor->parameterValues[30]->load(), kept) << sent;
        EXPECT_TRUE (std::isfinite (dial->getValue())) << sent;
        EXPECT_NEAR (dial->getValue(), kept, 1e-4) << sent;

        // On the message thread the framework's control takes the value first; it gets the kept one back.
        testing::internal::CaptureStderr();
        parameter.setValueNotifyingHost (sent);
        settle();
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE (std::isfinite (dial->getValue())) << sent;
        EXPECT_NEAR (dial->getValue(), kept, 1e-4) << sent;
    }
}
