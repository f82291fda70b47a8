// The editor's layout: the design canvas scaled into the window, and every control's place on it.

#include "editor/Editor.h"

#include "processor/Processor.h"
#include "ui/Fonts.h"

#include <cmath>

namespace
{
using Box = juce::Rectangle<int>;

// Oscillators B-F (waveB's kind 1-5): the first of their eight controls.
int firstOscillatorParameter (int kind)
{
    return kind == 1 ? 8 : 97 + 9 * (kind - 2);
}

constexpr int extraEnableParameters[] { 105, 114, 123, 132 };
} // namespace

juce::Component* TeskEditor::controlOf (int parameter) const
{
    if (auto* box = parameterBoxes[(size_t) parameter].get())
        return box;
    return parameterControls[(size_t) parameter].get();
}

void TeskEditor::place (int parameter, Box bounds, bool visible)
{
    if (auto* control = controlOf (parameter))
    {
        control->setBounds (bounds);
        control->setVisible (visible);
    }
}

void TeskEditor::resized()
{
    const int w = getWidth(), h = getHeight();
    const float s = juce::jmin ((float) w / (float) designWidth, (float) h / (float) designHeight);
    canvas.setBounds (0, 0, designWidth, designHeight);
    // An empty window (a host may size it so while it hides it) keeps the last scale: a scale of zero has no
    // inverse, and every conversion of a point through the canvas would divide by it.
    if (w > 0 && h > 0)
    {
        // Stored clamped, so a host that keeps the window outside the limits still saves a size we can open at;
        // the canvas itself takes the true factor.
        appliedScale = juce::jlimit (minimumScale, maximumScale, (int) std::lround (100.0f * s));
        teskProcessor.uiScale = appliedScale;
        canvas.setTransform (juce::AffineTransform::scale (s).translated (((float) w - designWidth * s) / 2.0f,
                                                                          ((float) h - designHeight * s) / 2.0f));
    }
    // Two lines of the status line's font fit its height down to 70 %, where 11 units would read 7.7 pixels.
    statusMessage.setFont (ui::readableFont (11.0f, juce::Component::getApproximateScaleFactorForComponent (&statusMessage)));
    placeFixed();
    placeWaveButtons();
    placeOscillators();
    placeInteractions();
    placeEnvelopes();
    for (int p = 175; p <= 287; ++p)
        place (p, {}, false); // edited in the modulation workshop
    placeMotion();
    placeRoutes();
    placeCables();
    if (spectrumView != nullptr)
        spectrumView->setBounds (spectrumView->isExpanded() ? canvas.getLocalBounds() : Box (1238, 873, 126, 51));
    if (drawingOverlay != nullptr)
        drawingOverlay->resized();
}

void TeskEditor::applyInterfaceScale()
{
    const int scale = teskProcessor.uiScale.load();
    if (scale == appliedScale)
        return;
    appliedScale = scale;
    setSize (designWidth * scale / 100, designHeight * scale / 100);
}

void TeskEditor::placeFixed()
{
    placeBrowser();
    // The wiring controls take their places in the top strip here.
    settingsButton.setBounds (1000, 20, 107, 30);
    importFrameSize.setBounds (18, 888, 180, 28);
    importA.setBounds (718, 84, 58, 24);
    importB.setBounds (1291, 84, 58, 24);
    waveA.setBounds (242, 115, 537, 126);
    waveB.setBounds (815, 115, 537, 126);
    place (0, { 245, 241, 531, 29 }, true);
    for (int i = 1; i <= 7; ++i)
        place (i, { 244 + 76 * (i - 1), 273, 76, 77 }, true);
    place (43, { 1251, 380, 90, 81 }, true);

    ampEnvelope.setBounds (242, 520, 326, 61);
    for (int i = 0; i < 4; ++i)
        place (22 + i, { 246 + 80 * i, 584, 78, 80 }, true);
    modEnvelope.setBounds (604, 520, 326, 61);
    envSelect.setBounds (609, 489, 206, 28);
    lfoSelect.setBounds (970, 489, 126, 28);

    place (49, { 450, 692, 280, 27 }, true);
    place (50, { 797, 692, 280, 27 }, true);
    routePage.setBounds (1190, 692, 156, 27);

    place (75, { 230, 842, 140, 27 }, true);
    place (76, { 382, 842, 181, 27 }, true);
    place (77, { 579, 842, 169, 27 }, true);
    place (78, { 759, 842, 169, 27 }, true);
    reeseButton.setBounds (942, 842, 96, 27);
    filterFxButton.setBounds (1046, 842, 145, 27);
    statusMessage.setBounds (1198, 842, 155, 25);
    keyboard.setBounds (230, 873, 882, 51);
    if (outputMeter != nullptr)
        outputMeter->setBounds (1120, 873, 110, 51);
}

void TeskEditor::placeOscillators()
{
    for (int kind = 1; kind <= 5; ++kind)
    {
        const int first = firstOscillatorParameter (kind);
        const bool shown = kind == waveB.kind;
        place (first, { 818, 241, 531, 29 }, shown);
        for (int i = 1; i <= 7; ++i)
            place (first + i, { 817 + 76 * (i - 1), 273, 76, 77 }, shown);
    }
    for (const int p : extraEnableParameters)
        place (p, {}, false);
}

void TeskEditor::placeInteractions()
{
    const bool extra = interactionsOpen;
    place (16, { 248, 411, 180, 31 }, ! extra);
    place (17, { 460, 380, 90, 81 }, ! extra);
    place (18, { 568, 380, 90, 81 }, ! extra);
    place (19, { 676, 380, 90, 81 }, ! extra);
    place (20, { 871, 375, 86, 78 }, ! extra);
    place (21, { 990, 375, 86, 78 }, ! extra);
    place (145, { 248, 413, 155, 30 }, extra);
    place (146, { 652, 413, 155, 30 }, extra);
    place (147, { 420, 380, 82, 81 }, extra);
    place (148, { 518, 380, 82, 81 }, extra);
    place (149, { 837, 380, 82, 81 }, extra);
    place (150, { 935, 380, 82, 81 }, extra);
}

void TeskEditor::placeEnvelopes()
{
    for (int i = 0; i < 4; ++i)
    {
        place (26 + i, { 608 + 80 * i, 584, 78, 80 }, selectedModEnvelope == 0);
        place (85 + i, { 608 + 80 * i, 584, 78, 80 }, selectedModEnvelope == 1);
    }
}

void TeskEditor::placeMotion()
{
    const bool sequencer = selectedMotion == 3;
    lfoDraw.setBounds (966, 560, sequencer ? 278 : 202, 101);
    for (int n = 0; n < 3; ++n)
    {
        const bool shown = selectedMotion == n;
        const int rate = tesk::rateParams[(size_t) n];
        place (rate, { 1266, 567, 80, 84 }, shown);
        if (auto* control = parameterControls[(size_t) rate].get())
            control->setEnabled (teskProcessor.parameterValues[(size_t) (46 + n)]->load() < 0.5f);
        place (46 + n, { 1125, 527, 116, 27 }, shown);
        place (79 + n, { 970, 527, 145, 27 }, shown);
        place (82 + n, { 1178, 571, 80, 80 }, shown);
    }
    place (93, { 970, 527, 145, 27 }, sequencer);
    place (90, { 1125, 527, 116, 27 }, sequencer);
    place (89, { 1252, 527, 100, 27 }, sequencer);
    place (92, { 1252, 562, 100, 27 }, sequencer);
    place (91, { 1264, 595, 80, 69 }, sequencer);
}

void TeskEditor::placeRoutes()
{
    for (int r = 0; r < 12; ++r)
    {
        const int source = tesk::slotParams[(size_t) r];
        const bool shown = r / 4 == selectedRoutePage;
        const int offset = (r & 2) != 0 ? 564 : 0;
        const int y = (r & 1) != 0 ? 786 : 738;
        place (source, { 271 + offset, y, 126, 32 }, shown);
        // The route's target box stands where its own destination box would; that box is never shown.
        place (source + 1, { 412 + offset, y, 170, 32 }, false);
        for (const int p : { 133 + r, 151 + r, 163 + r })
            place (p, {}, false);
        place (source + 2, { 601 + offset, y, 145, 32 }, shown);
        placeRouteRow (r, { 412 + offset, y, 170, 32 }, shown);
    }
}
