/*
 * Tests that a spectrum view takes over the processor's spectrum tap while it exists, and that
 * keys, clicks and its close button switch it between compact and expanded. On construction the
 * view drops whatever the tap's queue still holds and switches the tap on; its destruction
 * switches the tap off again. ViewRig mirrors the editor's layout: the view's own expansion
 * callback resizes it and counts each switch, so every test checks the expanded state, the bounds
 * and how many times the callback fired. Presses go straight to mouseDown through the support
 * helpers, and the close button is found by its component ID.
 */
#include <gtest/gtest.h>

#include "processor/Processor.h"
#include "ui/SpectrumView.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"

#include <memory>

namespace
{
// The view with the bounds the editor gives it: the bottom-bar slot while compact, the whole canvas while
// expanded, switched by its own callback as the editor's layout does.
struct ViewRig
{
    ViewRig()
    {
        view = std::make_unique<SpectrumView> (*processor);
        // The callback is the only thing that moves the view between the compact slot and the full
        // canvas, so the bounds checks below also prove it ran; switches counts every call.
        view->onExpandedChanged = [this] {
            ++switches;
            view->setBounds (view->isExpanded() ? juce::Rectangle<int> (0, 0, 1380, 940) : compactBounds);
        };
        // Setting the bounds directly does not run the callback, so switches starts at 0 and a
        // single press later reads as exactly one switch.
        view->setBounds (compactBounds);
    }

    void press (juce::Point<float> position) { view->mouseDown (tesk::test::mouseEvent (*view, position, tesk::test::leftButton)); }

    static inline const juce::Rectangle<int> compactBounds { 1160, 880, 200, 48 };
    // Declared before view, so the processor is built first and destroyed after the view, whose
    // destructor still touches the tap.
    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    std::unique_ptr<SpectrumView> view;
    int switches = 0;
};

// Returns null when no child has the ID, so callers assert non-null before using the result.
juce::Component* closeButtonOf (SpectrumView& view)
{
    for (auto* child : view.getChildren())
        if (child->getComponentID() == "closeSpectrum")
            return child;
    return nullptr;
}
} // namespace

TEST (SpectrumView, OwnsTheTapWhileItExists)
{
    auto processor = std::make_unique<TeskProcessor>();
    auto& tap = processor->spectrumTap;

    // An earlier view left pairs in the queue; they are old sound.
    tap.active.exchange (true);
    // Two channels of 1000 samples queue 1000 ready entries, one per sample pair rather than per
    // float.
    juce::AudioBuffer<float> block (2, 1000);
    block.clear();
    tap.push (block);
    // Switched off again so the view under test is what must switch it on.
    tap.active.exchange (false);
    ASSERT_EQ (tap.fifo.getNumReady(), 1000);

    {
        SpectrumView view (*processor);
        // Construction throws away the 1000 stale entries, leaving none ready.
        EXPECT_EQ (tap.fifo.getNumReady(), 0);
        EXPECT_TRUE (tap.active.load());
        EXPECT_EQ (view.getComponentID(), "spectrumView");
        EXPECT_TRUE (view.getWantsKeyboardFocus());
    }
    EXPECT_FALSE (tap.active.load());
    // With the tap off after the view is gone, this push must be dropped and leave the queue at 0.
    tap.push (block);
    EXPECT_EQ (tap.fifo.getNumReady(), 0) << "the audio thread still feeds a tap nobody reads";
}

TEST (SpectrumView, KeysSwitchBetweenCompactAndExpanded)
{
    struct Case
    {
        const char* name;
        bool startExpanded;
        int key;
        bool consumed;
        bool expandedAfter;
    };
    // Escape while compact and plain letters are not consumed, which leaves them to the window;
    // Return, Space and Escape toggle the state only when they are consumed.
    const Case cases[] = {
        { "Escape while compact goes to the window", false, juce::KeyPress::escapeKey, false, false },
        { "Return expands", false, juce::KeyPress::returnKey, true, true },
        { "Space expands", false, juce::KeyPress::spaceKey, true, true },
        { "a letter while compact", false, 'a', false, false },
        { "Escape collapses", true, juce::KeyPress::escapeKey, true, false },
        { "Return collapses", true, juce::KeyPress::returnKey, true, false },
        { "Space collapses", true, juce::KeyPress::spaceKey, true, false },
        { "a letter while expanded", true, 'a', false, true },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        ViewRig rig;
        if (testCase.startExpanded)
            rig.view->expand();
        const int switchesBefore = rig.switches;

        EXPECT_EQ (rig.view->keyPressed (juce::KeyPress (testCase.key)), testCase.consumed);
        EXPECT_EQ (rig.view->isExpanded(), testCase.expandedAfter);
        // Exactly one callback call when the state changed and none when it did not; for example,
        // Escape while compact gives 0.
        EXPECT_EQ (rig.switches - switchesBefore, testCase.expandedAfter != testCase.startExpanded ? 1 : 0);
    }
}

TEST (SpectrumView, ClicksExpandAndOnlyClicksOutsideTheCardCollapse)
{
    ViewRig rig;
    auto* close = closeButtonOf (*rig.view);
    ASSERT_NE (close, nullptr);
    EXPECT_FALSE (close->isVisible());

    // Any press on the compact view expands it.
    rig.press ({ 100.0f, 30.0f });
    ASSERT_TRUE (rig.view->isExpanded());
    EXPECT_EQ (rig.switches, 1);
    EXPECT_EQ (rig.view->getBounds(), juce::Rectangle<int> (0, 0, 1380, 940));
    EXPECT_TRUE (close->isVisible());
    EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (1220, 158, 88, 30));

    struct Click
    {
        const char* name;
        juce::Point<float> position;
        bool collapses;
    };
    // The card covers (250, 140) through (1329, 819) inclusive, so 1330 across or 820 down already
    // lies outside it.
    const Click clicks[] = {
        { "on the plot", { 700.0f, 400.0f }, false },
        { "on the card's top-left corner", { 250.0f, 140.0f }, false },
        { "on the card's last pixel", { 1329.0f, 819.0f }, false },
        { "just right of the card", { 1330.0f, 400.0f }, true },
        { "just below the card", { 700.0f, 820.0f }, true },
        { "on the dimmed top-left", { 20.0f, 20.0f }, true },
    };
    for (const auto& click : clicks)
    {
        SCOPED_TRACE (click.name);
        // A collapsing click in the previous row leaves the view compact, so each row starts from
        // expanded.
        if (! rig.view->isExpanded())
            rig.view->expand();
        const int switchesBefore = rig.switches;
        rig.press (click.position);
        EXPECT_EQ (rig.view->isExpanded(), ! click.collapses);
        EXPECT_EQ (rig.switches - switchesBefore, click.collapses ? 1 : 0);
        if (click.collapses)
        {
            EXPECT_EQ (rig.view->getBounds(), ViewRig::compactBounds);
            EXPECT_FALSE (close->isVisible());
        }
    }
}

TEST (SpectrumView, CloseButtonCollapses)
{
    ViewRig rig;
    rig.view->expand();
    auto* close = dynamic_cast<juce::Button*> (closeButtonOf (*rig.view));
    ASSERT_NE (close, nullptr);
    EXPECT_EQ (close->getButtonText(), "Close");

    // The click is delivered through the message loop, so the test runs the loop until the view
    // collapses instead of checking at once.
    close->triggerClick();
    EXPECT_TRUE (tesk::test::runLoopUntil ([&] { return ! rig.view->isExpanded(); }));
    // Two switches: one from expand(), one from the close button.
    EXPECT_EQ (rig.switches, 2);
    EXPECT_FALSE (close->isVisible());
}
