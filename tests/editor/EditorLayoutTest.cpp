/*
 * Checks how the editor lays itself out. The fixture builds a processor and an editor on two empty
 * files, and `control` returns whatever component stands for a parameter. The tests set window
 * sizes and compare the stored `uiScale` and the canvas transform with worked values. They put the
 * editor inside a `ForcingHost` that keeps resizing it back, to count how often the editor asks
 * for a new size. They switch selectors and check which parameter controls are visible and where
 * they sit. Finally they paint the whole window at two scales, sample pixels against the palette
 * and save the pictures as PNG files.
 */
#include <gtest/gtest.h>

#include <memory>

#include "editor/Editor.h"
#include "processor/Processor.h"
#include "support/Pixels.h"

namespace
{
// The processor is declared before the editor, so it is built first and destroyed last; the editor
// holds a reference to it the whole time.
struct EditorLayout : testing::Test
{
    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    std::unique_ptr<TeskEditor> editor = std::make_unique<TeskEditor> (*processor, juce::File(), juce::File());

    // A parameter's combo box in `parameterBoxes` takes precedence. When that slot is null, the
    // generic control in `parameterControls` is used, so `p` must be a valid index into both
    // arrays.
    juce::Component& control (int p)
    {
        if (auto* box = editor->parameterBoxes[(size_t) p].get())
            return *box;
        return *editor->parameterControls[(size_t) p];
    }

    bool shown (int p) { return control (p).isVisible(); }
};

/** A host window that keeps its plug-in at one size whatever the plug-in asks for; it counts the requests. */
struct ForcingHost : juce::Component
{
    int width = 0, height = 0, requests = 0;

    // `setSize` on the child calls this method again. The early return when the sizes already
    // match stops the loop and keeps each refusal at one counted request. For example, with a host
    // of 1000 x 705 and an editor asking for 1380 x 940, the count becomes 1, the editor is set
    // back, and the second call returns at once.
    void childBoundsChanged (juce::Component* child) override
    {
        if (child->getWidth() == width && child->getHeight() == height)
            return;
        ++requests;
        child->setSize (width, height);
    }
};
} // namespace

// Window size to interface size and canvas placement: the smaller ratio scales, the canvas is centred, the
// stored size is clamped to 70-125 and an empty window stores nothing.
TEST_F (EditorLayout, TheCanvasScalesIntoTheWindow)
{
    // Each case gives a window size, the `uiScale` expected afterwards, and the drawn canvas
    // rectangle in editor coordinates.
    struct Case
    {
        int width, height, scale;
        juce::Rectangle<float> canvas;
    };
    // These are the fit ratios of the 1380 x 940 canvas: width-bound at 1000 wide (about 0.7246)
    // and height-bound at 1200 high (about 1.2766).
    const float small = 1000.0f / 1380.0f, large = 1200.0f / 940.0f;
    // Worked cases: at 1380 x 1100 the width ratio 1 is smaller than 1.17, so the canvas stays
    // 1380 x 940 at y (1100 - 940) / 2 = 80. At 1000 x 705, 0.7246 beats 0.75, so 72.46 is stored
    // as 72 and the canvas is about 681 high at y about 12. At 1800 x 1200 the ratio 1.277 is
    // stored as 125 but still draws at 1.277. At 600 x 400, 0.4255 draws while 70 is stored.
    const Case cases[] {
        { 1380, 940, 100, { 0, 0, 1380, 940 } },
        { 1380, 1100, 100, { 0, 80, 1380, 940 } },
        { 1035, 705, 75, { 0, 0, 1035, 705 } },
        { 1000, 705, 72, { 0, (705 - 940 * small) / 2, 1000, 940 * small } },
        { 1800, 1200, 125, { (1800 - 1380 * large) / 2, 0, 1380 * large, 1200 } },
        { 966, 658, 70, { 0, 0, 966, 658 } },
        { 600, 400, 70, { (600 - 1380 * 400.0f / 940) / 2, 0, 1380 * 400.0f / 940, 400 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        editor->setSize (c.width, c.height);
        EXPECT_EQ (processor->uiScale.load(), c.scale);
        // `getLocalArea` maps the canvas bounds through its transform into editor coordinates,
        // which measures the drawn area. The check that follows shows that the canvas bounds
        // themselves stay at the design size: scaling is a transform, not a resize.
        const auto area = editor->getLocalArea (&editor->canvas, editor->canvas.getLocalBounds().toFloat());
        EXPECT_NEAR (area.getX(), c.canvas.getX(), 0.01f);
        EXPECT_NEAR (area.getY(), c.canvas.getY(), 0.01f);
        EXPECT_NEAR (area.getWidth(), c.canvas.getWidth(), 0.01f);
        EXPECT_NEAR (area.getHeight(), c.canvas.getHeight(), 0.01f);
        EXPECT_EQ (editor->canvas.getBounds(), juce::Rectangle<int> (0, 0, 1380, 940));
    }
    // The 0-wide window is checked against a known scale of 90, with stderr captured so that any
    // JUCE assertion text printed during the resize fails the test.
    processor->uiScale = 90;
    const auto transform = editor->canvas.getTransform();
    testing::internal::CaptureStderr();
    editor->setSize (0, 940);
    const auto log = testing::internal::GetCapturedStderr();
    EXPECT_EQ (processor->uiScale.load(), 90);
    EXPECT_TRUE (editor->canvas.getTransform() == transform) << "an empty window keeps the last scale";
    EXPECT_EQ (log.find ("JUCE Assertion failure"), std::string::npos) << log;
}

// A host that holds the window at its own size, inside or outside the limits, is asked once per change of
// the interface size, not on every poll; a host that follows gets its new size at once.
TEST_F (EditorLayout, AHostThatKeepsItsSizeIsAskedOncePerChange)
{
    // `scaleThere` is the scale stored once the host pins the size; `restored` is the scale then
    // written to `uiScale` from outside.
    struct Case
    {
        const char* what;
        int width, height, scaleThere, restored;
    };
    const Case cases[] {
        { "kept inside the limits", 1000, 705, 72, 100 },
        { "kept beyond the largest size", 1800, 1200, 125, 125 },
        { "kept below the smallest size", 600, 400, 70, 90 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ForcingHost host;
        host.width = c.width;
        host.height = c.height;
        host.addChildComponent (*editor);
        // The editor is given the host's size first, so the host has nothing to push back.
        editor->setSize (c.width, c.height);
        EXPECT_EQ (processor->uiScale.load(), c.scaleThere);

        host.requests = 0;
        // Repeated ticks at an unchanged scale must not ask the host again, even though the pinned
        // size does not match the stored scale.
        for (int tick = 0; tick < 48; ++tick)
            editor->applyInterfaceScale();
        EXPECT_EQ (host.requests, 0);

        // In the second case the restored value equals the scale already stored (125), so there is
        // no change. The other two cases change the scale, and 48 ticks may then produce only one
        // request.
        processor->uiScale = c.restored; // a restored state or the settings
        for (int tick = 0; tick < 48; ++tick)
            editor->applyInterfaceScale();
        EXPECT_LE (host.requests, 1);
        EXPECT_EQ (editor->getWidth(), c.width);
        // The editor is detached before the host, a local variable, is destroyed at the end of the
        // iteration.
        host.removeChildComponent (editor.get());
    }

    // Without a host the editor takes the size the scale asks for: 1380 x 1.25 = 1725 wide and 940
    // x 1.25 = 1175 high.
    processor->uiScale = 125;
    editor->applyInterfaceScale();
    EXPECT_EQ (editor->getWidth(), 1725);
    EXPECT_EQ (editor->getHeight(), 1175);
    EXPECT_EQ (processor->uiScale.load(), 125);
}

// What the selectors show: the route page's four rows, the shown LFO's or the sequencer's controls, the
// shown modulation envelope and extra oscillator; the workshop's parameters never.
TEST_F (EditorLayout, SelectorsShowTheirControlsOnly)
{
    // Page id 3 shows rows 8 to 11. For each row, `slotParams` gives the row's first parameter;
    // that parameter and the one two after it are shown, and the one in between never is.
    editor->routePage.setSelectedId (3, juce::sendNotificationSync);
    for (int r = 0; r < 12; ++r)
    {
        SCOPED_TRACE (r);
        const int source = tesk::slotParams[(size_t) r];
        EXPECT_EQ (shown (source), r >= 8);
        EXPECT_EQ (shown (source + 2), r >= 8);
        EXPECT_FALSE (shown (source + 1));
    }
    EXPECT_EQ (control (tesk::slotParams[11]).getBounds(), juce::Rectangle<int> (271 + 564, 786, 126, 32));
    EXPECT_EQ (control (tesk::slotParams[8] + 2).getBounds(), juce::Rectangle<int> (601, 738, 145, 32));

    // Id 4 sets the drawing's `kind` to -4 and widens it to 278, with parameters 89 to 93 shown.
    editor->lfoSelect.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (editor->lfoDraw.kind, -4);
    EXPECT_EQ (editor->lfoDraw.getBounds(), juce::Rectangle<int> (966, 560, 278, 101));
    for (const int p : { 89, 90, 91, 92, 93 })
        EXPECT_TRUE (shown (p)) << p;
    for (const int p : { 30, 44, 45, 46, 47, 48, 79, 80, 81, 82, 83, 84 })
        EXPECT_FALSE (shown (p)) << p;

    // Id 2 narrows the drawing to 202, which leaves room at x 1266 for that LFO's controls (44,
    // 47, 80, 83).
    editor->lfoSelect.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (editor->lfoDraw.getBounds(), juce::Rectangle<int> (966, 560, 202, 101));
    for (const int p : { 44, 47, 80, 83 })
        EXPECT_TRUE (shown (p)) << p;
    EXPECT_EQ (control (44).getBounds(), juce::Rectangle<int> (1266, 567, 80, 84));
    for (const int p : { 30, 45, 46, 48, 89, 91 })
        EXPECT_FALSE (shown (p)) << p;

    // Envelope id 2 moves the envelope view to parameters 85 to 88 and hides 26 to 29.
    editor->envSelect.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (editor->modEnvelope.firstParameter, 85);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (shown (85 + i));
        EXPECT_FALSE (shown (26 + i));
    }

    // `kind` and `interactionsOpen` are set directly, and no selector notification runs, so
    // `resized` is called by hand to lay the controls out again.
    editor->waveB.kind = 3; // oscillator D
    editor->interactionsOpen = true;
    editor->resized();
    for (int p = 106; p <= 113; ++p)
        EXPECT_TRUE (shown (p)) << p;
    EXPECT_EQ (control (106).getBounds(), juce::Rectangle<int> (818, 241, 531, 29));
    for (const int p : { 8, 15, 97, 115, 105, 114, 123, 132, 16, 17, 21 })
        EXPECT_FALSE (shown (p)) << p;
    for (int p = 145; p <= 150; ++p)
        EXPECT_TRUE (shown (p)) << p;

    for (const int motion : { 1, 2, 3, 4 })
    {
        editor->lfoSelect.setSelectedId (motion, juce::sendNotificationSync);
        for (int p = 175; p <= 287; ++p)
            EXPECT_FALSE (shown (p)) << p;
    }
}

// The whole window painted at two sizes, for a developer to look at; the panels' art lies where it belongs.
TEST_F (EditorLayout, PaintsTheWindowAtTwoSizes)
{
    // The two passes use window sizes 1380 x 940 and 1035 x 705.
    for (const int scale : { 100, 75 })
    {
        SCOPED_TRACE (scale);
        editor->setSize (1380 * scale / 100, 940 * scale / 100);
        tesk::test::PixelReader pixels (tesk::test::paintComponent (*editor));
        // This maps design coordinates to pixel coordinates with integer division. At scale 75,
        // (222, 600) reads pixel (166, 450).
        const auto at = [&] (int x, int y) { return pixels.at (x * scale / 100, y * scale / 100); };
        EXPECT_TRUE (tesk::test::closeTo (at (100, 600), ui::activePalette.panel));
        EXPECT_TRUE (tesk::test::closeTo (at (236, 320), ui::activePalette.surface));
        EXPECT_TRUE (tesk::test::closeTo (at (222, 600), ui::activePalette.background));
        tesk::test::savePng (pixels.picture(), juce::File::getSpecialLocation (juce::File::tempDirectory)
                                                   .getChildFile ("vintrel-editor-" + juce::String (scale) + ".png"));
    }
}
