/*
 * Builds the filter and effects page: it lays out the connect row, gives the places of the
 * editor's moved-in parameter controls through controlBounds, and paints six cards under fixed
 * lines of text. Connect routes the chosen source to a filter-FX target through the processor and
 * reports the route it took. The Oscillators button and Escape both call onClose, and only when it
 * is set.
 */
#include "editor/FilterFxPanel.h"

#include "editor/FilterFxTexts.h"
#include "editor/ParameterChoices.h"
#include "processor/ParameterTable.h"
#include "processor/Processor.h"
#include "ui/Appearance.h"

namespace
{
constexpr int firstTargetId = 61; // the route rows' numbering: id 60 + d is filter-FX destination d
// With twenty targets the target box's ids run 61-80.
constexpr int numTargets = 20;

// The four effect cards: their first and last parameter.
constexpr int sectionFirst[] { 303, 308, 316, 324 };
constexpr int sectionLast[] { 307, 315, 323, 330 };

void card (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (ui::activePalette.surface);
    g.fillRoundedRectangle (area.toFloat(), 9.0f);
    g.setColour (ui::activePalette.outline);
    // The outline is inset half a pixel so the one-pixel stroke stays inside the card.
    g.drawRoundedRectangle (area.toFloat().reduced (0.5f), 9.0f, 1.0f);
}
} // namespace

FilterFxPanel::FilterFxPanel (TeskProcessor& p) : processor (p)
{
    setComponentID ("filterFxPanel");
    setWantsKeyboardFocus (true);
    fxModConnect.setComponentID ("fxModConnect");
    fxModSource.setComponentID ("fxModSource");
    fxModTarget.setComponentID ("fxModTarget");

    oscillators.setBounds (977, 12, 140, 28);
    oscillators.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    for (juce::Component* c : { (juce::Component*) &oscillators, (juce::Component*) &fxModSource,
                                (juce::Component*) &fxModTarget, (juce::Component*) &fxModConnect,
                                (juce::Component*) &fxModStatus })
        addAndMakeVisible (c);

    const auto sources = tesk::modulationSourceNames();
    // Names from index 1 on are listed with their index as id, so source 0 is never offered and id
    // 0 still means nothing chosen.
    for (int source = 1; source < sources.size(); ++source)
        fxModSource.addItem (sources[source], source);
    for (int d = 1; d <= numTargets; ++d)
        fxModTarget.addItem (tesk::filterFxTargetText (d), firstTargetId + d - 1);
    fxModSource.setSelectedId (1, juce::sendNotificationAsync);
    fxModTarget.setSelectedId (firstTargetId, juce::sendNotificationAsync);

    fxModSource.setBounds (20, 692, 200, 28);
    fxModTarget.setBounds (230, 692, 260, 28);
    fxModConnect.setBounds (502, 692, 100, 28);
    fxModStatus.setBounds (612, 692, 500, 28);
    fxModConnect.onClick = [this] { connect(); };
}

FilterFxPanel::~FilterFxPanel() = default;

juce::Rectangle<int> FilterFxPanel::controlBounds (int parameter)
{
    // Filter parameters have fixed places: 288/296 and 289/296 pairs sit in the filter 1 and 2
    // header rows, dials 290-294 and 297-301 stand 105 px apart, and 302 is centred below.
    if (parameter == 288 || parameter == 295)
        return { parameter == 288 ? 271 : 831, 55, 120, 27 };
    if (parameter == 289 || parameter == 296)
        return { parameter == 289 ? 401 : 961, 55, 155, 27 };
    if (parameter >= 290 && parameter <= 294)
        return { 24 + 105 * (parameter - 290), 92, 100, 115 };
    if (parameter >= 297 && parameter <= 301)
        return { 584 + 105 * (parameter - 297), 92, 100, 115 };
    if (parameter == 302)
        return { 448, 224, 250, 28 };

    for (int s = 0; s < 4; ++s)
    {
        if (parameter < sectionFirst[s] || parameter > sectionLast[s])
            continue;
        const int left = 16 + 280 * s;
        int boxes = 0, dials = 0;
        // Counts the section's earlier boxes and dials separately: boxes stack 31 px apart from y
        // 310, dials two per row from y 410; in section 1 (left 296), a dial after one box and one
        // dial lands at x 432, y 410.
        for (int p = sectionFirst[s]; p < parameter; ++p)
            ++(tesk::discreteParam (p) ? boxes : dials);
        if (tesk::discreteParam (parameter))
            return { left + 12, 310 + 31 * boxes, 240, 27 };
        return { left + 10 + 126 * (dials % 2), 410 + 83 * (dials / 2), 120, 80 };
    }
    // A parameter outside 288-330 gets an empty rectangle.
    return {};
}

void FilterFxPanel::connect()
{
    const int source = fxModSource.getSelectedId();
    const int targetId = fxModTarget.getSelectedId();
    // Id 0 means nothing is chosen in that box.
    if (source < 1 || targetId < firstTargetId)
        return;
    // modulationTargets is indexed by target id minus one; a negative slot means no route was
    // free.
    const int slot = processor.connectModulation (source, tesk::modulationTargets[(size_t) (targetId - 1)]);
    fxModStatus.setText (slot >= 0 ? "Connected to route " + juce::String (slot + 1)
                                         + ". Edit amount in the modulation matrix."
                                   : juce::String ("All routes occupied."),
                         juce::dontSendNotification);
}

namespace
{
struct Card
{
    juce::Rectangle<int> area;
    const char* heading;
    juce::Rectangle<int> headingArea;
};

// Card areas and heading boxes in panel coordinates; the effect cards' x positions match
// controlBounds' 16 + 280 * s.
const Card cards[] {
    { { 16, 49, 544, 163 }, "FILTER 1", { 28, 55, 220, 25 } },
    { { 576, 49, 544, 163 }, "FILTER 2", { 588, 55, 220, 25 } },
    { { 16, 268, 264, 404 }, "DISTORTION", { 28, 276, 240, 26 } },
    { { 296, 268, 264, 404 }, "MOD FX", { 308, 276, 240, 26 } },
    { { 576, 268, 264, 404 }, "DELAY", { 588, 276, 240, 26 } },
    { { 856, 268, 264, 404 }, "REVERB", { 868, 276, 240, 26 } },
};
} // namespace

std::vector<ui::CardLine> FilterFxPanel::lines()
{
    const auto& p = ui::activePalette;
    std::vector<ui::CardLine> lines {
        { "FILTER + FX", 22.0f, true, p.text, { 18, 8, 600, 32 } },
        { "VOICE MIX > DUAL FILTERS > AMP", 12.0f, true, p.dimText, { 25, 225, 410, 27 } },
        { "Parallel averages both branches", 12.0f, false, p.dimText, { 715, 225, 390, 27 } },
        { "GLOBAL CHAIN: DISTORTION > MOD FX > DELAY > REVERB", 11.0f, false, p.dimText, { 20, 673, 1080, 22 } },
        { "Filters follow each voice. Global FX modulation follows the last evaluated voice. Delay sync is capped "
          "at 8 seconds.",
          11.0f, false, p.dimText, { 20, 733, 1090, 23 } },
    };
    // Each card's heading is added as an accent-coloured line after the fixed ones.
    for (const auto& c : cards)
        lines.push_back ({ c.heading, 16.0f, true, p.accent1, c.headingArea });
    return lines;
}

void FilterFxPanel::paint (juce::Graphics& g)
{
    g.fillAll (ui::activePalette.background);
    for (const auto& c : cards)
        card (g, c.area);
    // Text is painted last, over the cards.
    ui::paintLines (g, lines());
}

bool FilterFxPanel::keyPressed (const juce::KeyPress& key)
{
    // Other keys return false so they pass on to parent components.
    if (key != juce::KeyPress::escapeKey)
        return false;
    if (onClose)
        onClose();
    return true;
}
