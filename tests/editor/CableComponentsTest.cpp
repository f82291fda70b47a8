/*
 * Drives the cable jack and the cable layer directly with built mouse events and checks, in call
 * order, the integer codes each passes to its onMouse handler. The layer claims a point only
 * through its onHitTest callback.
 */
#include <gtest/gtest.h>

#include <vector>

#include "editor/CableJack.h"
#include "editor/CableLayer.h"
#include "support/MouseEvents.h"

// The jack reports a press as 0 and a secondary click as 3, a drag only with the left button, every release.
TEST (CableComponents, AJackReportsItsMouseCodes)
{
    using M = juce::ModifierKeys;
    CableJack jack;
    jack.setSize (24, 24);
    std::vector<int> codes;
    const auto event = [&jack] (int flags) { return tesk::test::mouseEvent (jack, { 12.0f, 12.0f }, M (flags)); };
    jack.mouseDown (event (M::leftButtonModifier)); // nothing bound: nothing happens
    jack.onMouse = [&codes] (const juce::MouseEvent&, int code) { codes.push_back (code); };

    jack.mouseDown (event (M::leftButtonModifier));
    jack.mouseDown (event (M::rightButtonModifier));
    jack.mouseDown (event (M::leftButtonModifier | M::ctrlModifier));
    jack.mouseDown (event (M::middleButtonModifier));
    jack.mouseDrag (event (M::leftButtonModifier));
    jack.mouseDrag (event (M::rightButtonModifier));
    jack.mouseUp (event (M::leftButtonModifier));
    // Seven calls give five codes: the middle-button press and the right-button drag report
    // nothing.
    EXPECT_EQ (codes, (std::vector<int> { 0, 3, 3, 1, 2 }));
}

TEST (CableComponents, TheLayerIsClickThroughAwayFromWiresAndIgnoresSecondaryDoubleClicks)
{
    using M = juce::ModifierKeys;
    CableLayer layer;
    layer.setSize (100, 100);
    // With no onHitTest bound, the layer claims no point, so every click passes through.
    EXPECT_FALSE (layer.hitTest (10, 10));
    layer.onHitTest = [] (juce::Point<float> p) { return p.x < 50.0f ? 3 : -1; };
    EXPECT_TRUE (layer.hitTest (10, 10));
    // A result of -1 from onHitTest, given here for any x of 50 or more, means no wire, and the
    // click goes through.
    EXPECT_FALSE (layer.hitTest (60, 10));

    std::vector<int> codes;
    layer.onMouse = [&codes] (const juce::MouseEvent&, int code) { codes.push_back (code); };
    const auto event = [&layer] (int flags) { return tesk::test::mouseEvent (layer, { 10.0f, 10.0f }, M (flags), 2); };
    layer.mouseDown (event (M::rightButtonModifier)); // the handler decides about buttons on press
    layer.mouseDoubleClick (event (M::leftButtonModifier));
    layer.mouseDoubleClick (event (M::rightButtonModifier));
    layer.mouseDoubleClick (event (M::leftButtonModifier | M::ctrlModifier));
    layer.mouseDrag (event (M::leftButtonModifier));
    layer.mouseUp (event (M::leftButtonModifier));
    // Of the three double clicks, only the plain left one reports 3. Right and ctrl + left count
    // as secondary and are dropped, unlike the right-button press, which still reports 0.
    EXPECT_EQ (codes, (std::vector<int> { 0, 3, 1, 2 }));
}
