// The editor's wire layer: source jacks, the routes drawn as wires with badges, their hit tests, the cable
// drag feedback, the wire source filter and the "Show wiring" switch. Nothing is cached: every paint and hit
// test reads the routes, the layout and the visibility of the controls as they are now.

#include "editor/Editor.h"

#include "editor/ParameterChoices.h"
#include "editor/RouteSlots.h"
#include "editor/RouteTexts.h"
#include "processor/Processor.h"
#include "ui/Fonts.h"

#include <algorithm>
#include <array>
#include <optional>

namespace
{
constexpr int firstFilterFxTarget = 288;
// The wide badge leaves room for the longer label of the route under the wire gesture or of a
// muted route. Those labels can add " / 25.0%" and " [muted]" (see paintWire).
constexpr float badgeNarrow = 98.0f, badgeWide = 168.0f;

const juce::String jackTip ("Click or right-click to show this source's wires. Drag a modulation cable to a highlighted "
                            "sound control or oscillator waveform. Set depth in the revealed matrix row. Choose Off in "
                            "that row to disconnect.");
const juce::String layerTip ("Click to select; drag up/down for amount; double-click for an exact amount. Right-click "
                             "for mute, remove and source filter.");
const juce::String wiringTip ("Show or hide assigned modulation cables. This changes the view only. Wires follow visible "
                              "knobs; choose another oscillator to see its connections. Dragging a new cable remains "
                              "available when hidden.");

// On Linux the framework makes its dragging hand from a built-in GIF whose decoder reads before its buffer
// (undefined behaviour, fatal under the sanitizers); the X11 pointing hand is a plain system cursor.
#if JUCE_LINUX
constexpr auto jackCursor = juce::MouseCursor::PointingHandCursor;
#else
constexpr auto jackCursor = juce::MouseCursor::DraggingHandCursor;
#endif

// Used both to draw wires and to build the 10-pixel outline that wireAt hit-tests. A wire's
// clickable band therefore ends where its stroke ends, with butt caps and no round overhang.
const juce::PathStrokeType stroke (float thickness)
{
    return { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };
}

// Where along its wire a badge may move to keep clear of a text: not into the last eighth at either end,
// where the wire meets its jack or its control.
constexpr float badgeSearchStep = 0.02f, badgeNearestEnd = 0.12f;

/** The point of a rectangle's edge nearest to a point inside it. */
juce::Point<float> nearestEdgePoint (juce::Rectangle<float> r, juce::Point<float> p)
{
    // These four distances are all non-negative only when p lies inside r, which callers ensure by
    // checking contains first.
    const float left = p.x - r.getX(), right = r.getRight() - p.x, top = p.y - r.getY(), bottom = r.getBottom() - p.y;
    const float nearest = juce::jmin (juce::jmin (left, right), juce::jmin (top, bottom));
    // Ties go left, then right, then top. For example, r = (0, 0, 100, 50) and p = (10, 25) give
    // left 10, right 90, top 25 and bottom 25, so the result is (0, 25).
    if (nearest == left)
        return { r.getX(), p.y };
    if (nearest == right)
        return { r.getRight(), p.y };
    return { p.x, nearest == top ? r.getY() : r.getBottom() };
}

// An empty list of texts never counts as covered.
bool coversAny (juce::Rectangle<float> badge, const std::vector<juce::Rectangle<float>>& texts)
{
    return std::any_of (texts.begin(), texts.end(), [badge] (const auto& text) { return text.intersects (badge); });
}

juce::Path cable (juce::Point<float> start, juce::Point<float> end, float laneOffset)
{
    // The sag is at least 45 pixels, else 40% of the vertical span. A wire from y 500 to y 800
    // sags 120. The start's control point is pulled up and the end's pushed down, so the wire
    // loops rather than running straight.
    const float sag = juce::jmax (45.0f, 0.4f * std::abs (end.y - start.y));
    juce::Path path;
    path.startNewSubPath (start);
    // laneOffset moves both control points sideways so that wires from neighbouring slots part
    // instead of lying on top of each other.
    path.cubicTo (start.x + laneOffset, start.y - sag, end.x + laneOffset, end.y + sag, end.x, end.y);
    return path;
}
} // namespace

int TeskEditor::resolvedTarget (int slot) const
{
    return tesk::slotTarget (teskProcessor, slot);
}

juce::Rectangle<int> TeskEditor::canvasBounds (const juce::Component& c) const
{
    // Maps the bounds from the parent's space into the canvas's, so controls nested inside the
    // filter and effects panel compare with the same points as canvas children.
    return canvas.getLocalArea (c.getParentComponent(), c.getBounds());
}

// Halves divided as integers, as the layout places everything on whole pixels.
juce::Point<float> TeskEditor::centreOf (const juce::Component& c) const
{
    const auto b = canvasBounds (c);
    return { (float) (b.getX() + b.getWidth() / 2), (float) (b.getY() + b.getHeight() / 2) };
}

// The filter and effects panel paints opaque over the controls below it: while it is open only its own
// controls are targets, and while it is closed none of them is.
bool TeskEditor::targetShown (int parameter) const
{
    // A parameter with no control, or with a hidden one, is never a target.
    const auto* control = controlOf (parameter);
    if (control == nullptr || ! control->isVisible())
        return false;
    const bool panelOpen = filterFxPanel->isVisible();
    // Parameters numbered firstFilterFxTarget and above live on the panel. For example, 300 is a
    // target only while the panel is open, and 100 only while it is closed.
    return parameter >= firstFilterFxTarget ? panelOpen : ! panelOpen;
}

int TeskEditor::jackSource (int jack) const
{
    // Jack 0 follows selectedMotion, clamped to the four entries. Jack 1 follows
    // selectedModEnvelope. Jacks from 4 up are route slots, with jack 4 being slot 0. These source
    // numbers must agree with the cases in wireGeometry that pick a wire's jack.
    constexpr int motionSources[] { 1, 5, 6, 13 };
    switch (jack)
    {
        case 0: return motionSources[juce::jlimit (0, 3, selectedMotion)];
        case 1: return selectedModEnvelope == 1 ? 14 : 2;
        case 2: return 11;
        case 3: return 12;
        default: return tesk::slotSource (teskProcessor, jack - 4);
    }
}

bool TeskEditor::wireGeometry (int slot, WireGeometry& g, const std::vector<juce::Rectangle<float>>& texts) const
{
    // Clamped to 0..14 because the source later indexes tesk::shortSourceNames.
    g.source = juce::jlimit (0, 14, tesk::slotSource (teskProcessor, slot));
    g.target = resolvedTarget (slot);
    // The filter's id is one more than the source it keeps, and ids below 2 keep every source. Id
    // 4 keeps only source 3.
    const int filter = wireSourceFilter.getSelectedId();
    if (g.source == 0 || (filter >= 2 && g.source != filter - 1))
        return false;
    if (! targetShown (g.target))
        return false;

    // This is the fallback for sources with no jack of their own on view. A per-slot source whose
    // slot belongs to another route page (slot / 4 differs from the selected page) leaves from
    // routePage instead.
    g.start = centreOf (routePage);
    switch (g.source)
    {
        case 1: case 5: case 6: case 13: g.start = centreOf (cableSource[0]); break;
        case 2: case 14: g.start = centreOf (cableSource[1]); break;
        case 11: g.start = centreOf (cableSource[2]); break;
        case 12: g.start = centreOf (cableSource[3]); break;
        default:
            if (slot / 4 == selectedRoutePage)
                g.start = centreOf (cableSource[(size_t) (4 + slot)]);
            break;
    }
    // The panel hides the jack: the wire comes out from under the panel's nearest edge.
    if (const auto panel = filterFxPanel->getBounds().toFloat(); filterFxPanel->isVisible() && panel.contains (g.start))
        g.start = nearestEdgePoint (panel, g.start);
    // controlOf cannot be null here: targetShown has already found a visible control.
    g.end = centreOf (*controlOf (g.target));
    // Lanes 0..3 give control-point offsets of 0, 9, 18 and 27 pixels, and preferred badge places
    // of 0.42, 0.465, 0.51 and 0.555 of the way along the wire.
    const int lane = slot % 4;
    g.path = cable (g.start, g.end, 9.0f * (float) lane);

    // Wide while the route is the one under the wire gesture or is muted.
    const float w = slot == wireGesture.route || tesk::slotMuted (teskProcessor, slot) ? badgeWide : badgeNarrow;
    g.badge = badgeOn (g.path, 0.42f + 0.045f * (float) lane, w, texts);
    return true;
}

// The badge at its place along the wire, unless it would cover a text there: then at the nearest place
// along the wire that covers none, if the wire has one.
juce::Rectangle<float> TeskEditor::badgeOn (const juce::Path& path, float preferred, float width,
                                            const std::vector<juce::Rectangle<float>>& texts) const
{
    const float length = path.getLength();
    // Centres a badge of the given width, 18 pixels high, on the point that lies that fraction of
    // the wire's length along it.
    const auto at = [&] (float fraction)
    {
        const auto q = path.getPointAlongPath (length * fraction);
        return juce::Rectangle<float> (q.x - width / 2.0f, q.y - 9.0f, width, 18.0f);
    };
    const auto badge = at (preferred);
    if (! coversAny (badge, texts))
        return badge;
    // Candidates alternate below and then above the preferred place, widening by 0.02 each round.
    // From 0.42 the order is 0.40, 0.44, 0.38, 0.46 and so on, skipping any fraction outside
    // 0.12..0.88. The first candidate clear of every text wins.
    for (float step = badgeSearchStep; step < 1.0f; step += badgeSearchStep)
        for (const float fraction : { preferred - step, preferred + step })
            if (fraction >= badgeNearestEnd && fraction <= 1.0f - badgeNearestEnd)
                if (const auto moved = at (fraction); ! coversAny (moved, texts))
                    return moved;
    // No clear place exists, so the badge keeps its preferred place even though it covers a text.
    return badge;
}

// Every text the canvas shows now, in canvas coordinates: its own lines, and the captions, values, labels,
// buttons and boxes of its controls; while the filter and effects panel is open, the panel's instead of
// what it hides.
std::vector<juce::Rectangle<float>> TeskEditor::shownTextAreas() const
{
    std::vector<juce::Rectangle<float>> areas;
    const bool panelOpen = filterFxPanel->isVisible();
    const auto panel = filterFxPanel->getBounds().toFloat();
    // Overlap, not containment: a canvas text only partly under the open panel is dropped as well.
    const auto hidden = [&] (juce::Rectangle<float> area) { return panelOpen && panel.intersects (area); };

    for (const auto& area : canvasTextAreas())
        if (! hidden (area))
            areas.push_back (area);
    const auto addControls = [&] (const juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            // The overlay spans the whole canvas and holds no text, so counting it would cover
            // every badge place.
            if (! child->isVisible() || child == &wireOverlay)
                continue;
            const auto bounds = canvasBounds (*child).toFloat();
            // Only canvas children are tested against the panel; the panel's own children are
            // drawn on it and stay.
            if (&parent == &canvas && hidden (bounds))
                continue;
            if (const auto* control = dynamic_cast<const ParameterControl*> (child))
            {
                // The caption is what the dial leaves of the control; the value is the dial's text box.
                const auto& dial = control->dial;
                // The dial's position inside the control marks where the caption ends. That is the
                // dial's x for a horizontal control, with the caption to the left, and its y for a
                // vertical one, with the caption above.
                areas.push_back (control->horizontal ? bounds.withWidth ((float) dial.getX())
                                                     : bounds.withHeight ((float) dial.getY()));
                // Visible Label children of the dial are its value text boxes.
                for (auto* box : dial.getChildren())
                    if (box->isVisible() && dynamic_cast<const juce::Label*> (box) != nullptr)
                        areas.push_back (canvasBounds (*box).toFloat());
            }
            else if (dynamic_cast<const juce::Label*> (child) != nullptr || dynamic_cast<const juce::Button*> (child) != nullptr
                     || dynamic_cast<const juce::ComboBox*> (child) != nullptr)
            {
                areas.push_back (bounds);
            }
        }
    };
    addControls (canvas);
    if (panelOpen)
    {
        for (const auto& line : FilterFxPanel::lines())
            areas.push_back (ui::inkArea (line) + panel.getPosition());
        addControls (*filterFxPanel);
    }
    return areas;
}

int TeskEditor::wireAt (juce::Point<float> p) const
{
    // A return of -1 means no wire at p. Nothing is hit while wiring is hidden or while a cable is
    // being dragged.
    if (! showWiring.getToggleState() || cableDrag.source != 0)
        return -1;
    // Laid out once: a badge's place depends on every text the canvas shows.
    const auto texts = shownTextAreas();
    std::array<std::optional<WireGeometry>, tesk::numRouteSlots> wires;
    for (int s = 0; s < tesk::numRouteSlots; ++s)
        if (WireGeometry g; wireGeometry (s, g, texts))
            wires[(size_t) s] = std::move (g);

    // Badges are tested before anything else, from the highest slot down. paintCables draws slots
    // in ascending order, so the badge drawn on top is the one found first.
    for (int s = tesk::numRouteSlots - 1; s >= 0; --s)
        if (wires[(size_t) s] && wires[(size_t) s]->badge.contains (p))
            return s;
    // A visible control under p takes the point from a wire's line, but not from a badge already
    // matched above.
    for (auto* child : canvas.getChildren())
        if (child != &wireOverlay && child->isVisible() && child->getBounds().toFloat().contains (p))
            return -1;
    for (int s = tesk::numRouteSlots - 1; s >= 0; --s)
    {
        if (! wires[(size_t) s])
            continue;
        juce::Path outline;
        // The thin wire is widened to a 10-pixel outline, tested with a tolerance of 1, so it can
        // be clicked without exact aim.
        stroke (10.0f).createStrokedPath (outline, wires[(size_t) s]->path, {}, 1.0f);
        if (outline.contains (p, 1.0f))
            return s;
    }
    return -1;
}

int TeskEditor::cableTargetAt (juce::Point<float> p) const
{
    // The first match in the order of tesk::modulationTargets wins; disabled controls never accept
    // a cable.
    for (const int t : tesk::modulationTargets)
        if (targetShown (t) && controlOf (t)->isEnabled() && canvasBounds (*controlOf (t)).toFloat().contains (p))
            return t;
    // The open panel covers the waveform views, so they are not targets then.
    if (filterFxPanel->isVisible())
        return -1;
    if (waveA.getBounds().toFloat().contains (p))
        return 0;
    if (waveB.getBounds().toFloat().contains (p))
        return waveB.kind < 2 ? 8 * waveB.kind : 9 * waveB.kind + 79;
    return -1;
}

void TeskEditor::paintCables (juce::Graphics& g)
{
    if (showWiring.getToggleState())
    {
        const auto texts = shownTextAreas();
        WireGeometry geometry;
        for (int s = 0; s < tesk::numRouteSlots; ++s)
            if (wireGeometry (s, geometry = {}, texts))
                paintWire (g, s, geometry);
    }
    // Drag feedback is drawn whether or not Show wiring is on.
    if (cableDrag.source != 0)
        paintCableFeedback (g);
}

void TeskEditor::paintWire (juce::Graphics& g, int slot, const WireGeometry& w)
{
    const auto& palette = ui::activePalette;
    const float depth = tesk::slotDepth (teskProcessor, slot);
    const bool muted = tesk::slotMuted (teskProcessor, slot);
    // Being the gesture's route is not enough; wireSelectionCurrent must also hold.
    const bool selected = slot == wireGesture.route && wireSelectionCurrent();
    const bool hovered = ! selected && w.target == hoverTarget;
    // Once any control is hovered or a route is under a gesture, every other wire fades to 0.25.
    const bool dimmed = ! selected && ! hovered && (hoverTarget >= 0 || wireGesture.route >= 0);
    const bool strong = selected || hovered;
    // A depth within 0.000001 of zero counts as zero and is drawn faint, at 0.22.
    const float alpha = strong ? 1.0f : dimmed ? 0.25f : (std::abs (depth) < 0.000001f ? 0.22f : 0.72f);
    // Muted wires use dimText. Otherwise the sign of the depth decides: zero or above uses
    // accent4, below zero uses accent3.
    const auto colour = (muted ? palette.dimText : depth >= 0.0f ? palette.accent4 : palette.accent3).withAlpha (alpha);

    // A wider, translucent background-coloured stroke goes under the coloured one so the wire
    // stays readable over controls and art.
    g.setColour (palette.background.withAlpha (0.7f));
    g.strokePath (w.path, stroke (strong ? 6.0f : 4.0f));
    g.setColour (colour);
    g.strokePath (w.path, stroke (strong ? 3.0f : 1.8f));
    g.fillEllipse (juce::Rectangle<float> (6.0f, 6.0f).withCentre (w.end));
    if (strong)
    {
        g.drawRoundedRectangle (canvasBounds (*controlOf (w.target)).toFloat().reduced (1.0f), 5.0f, 2.0f);
        g.drawEllipse (juce::Rectangle<float> (22.0f, 22.0f).withCentre (w.start), 2.0f);
    }

    // Slot 2 with a selected depth of 0.25 reads "3: " plus the source's short name, then " /
    // 25.0%".
    auto label = juce::String (slot + 1) + ": " + tesk::shortSourceNames[(size_t) w.source];
    if (selected)
        label << " / " << juce::String (depth * 100.0f, 1) << "%";
    if (muted)
        label << " [muted]";
    g.setColour (palette.surface.withAlpha (0.94f));
    g.fillRoundedRectangle (w.badge, 4.0f);
    g.setColour (colour);
    g.setFont (ui::font (10.0f, juce::Font::bold));
    // The final true lets drawText shorten a label that does not fit the badge.
    g.drawText (label, w.badge, juce::Justification::centred, true);
}

void TeskEditor::paintCableFeedback (juce::Graphics& g)
{
    const auto accent = ui::activePalette.accent4;
    // Every target the cable can be dropped on is outlined. The one under the drag
    // (cableDrag.target) is brighter and thicker.
    for (const int t : tesk::modulationTargets)
    {
        if (! targetShown (t) || ! controlOf (t)->isEnabled())
            continue;
        const bool chosen = t == cableDrag.target;
        g.setColour (accent.withAlpha (chosen ? 0.95f : 0.35f));
        g.drawRoundedRectangle (canvasBounds (*controlOf (t)).toFloat().reduced (1.0f), 5.0f, chosen ? 2.5f : 1.0f);
    }
    if (! filterFxPanel->isVisible())
    {
        g.setColour (accent.withAlpha (0.45f));
        for (auto* view : { &waveA, &waveB })
            g.drawRoundedRectangle (view->getBounds().toFloat().reduced (1.0f), 5.0f, 1.5f);
    }
    g.setColour (accent.withAlpha (0.35f));
    // The dragged source's existing routes are sketched faintly from the drag's start point,
    // without lane offsets.
    for (int s = 0; s < tesk::numRouteSlots; ++s)
    {
        const int target = resolvedTarget (s);
        if (tesk::slotSource (teskProcessor, s) == cableDrag.source && targetShown (target))
            g.strokePath (cable (cableDrag.start, centreOf (*controlOf (target)), 0.0f), stroke (1.5f));
    }
    g.setColour (accent);
    // The live cable from where the drag began to the pointer.
    g.strokePath (cable (cableDrag.start, cableDrag.end, 0.0f), stroke (2.5f));
    g.fillEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre (cableDrag.end));
}

void TeskEditor::filterWireSource (int source)
{
    // Ends any wire gesture and clears selection and hover first, since the selected route may not
    // survive the new filter.
    finishWireGesture();
    wireGesture.route = -1;
    hoverTarget = -1;
    // Clamped to 0..14 and stored as source + 1, so source 0 selects id 1, all sources. Without
    // notification, onChange does not call back into this method.
    wireSourceFilter.setSelectedId (juce::jlimit (0, 14, source) + 1, juce::dontSendNotification);
    // Setting the toggle without notification skips onClick, so showWiringChanged is called by
    // hand to update the text and repaint.
    showWiring.setToggleState (true, juce::dontSendNotification);
    showWiringChanged();
    wireOverlay.repaint();
}

void TeskEditor::showWiringChanged()
{
    const bool on = showWiring.getToggleState();
    showWiring.setButtonText (on ? "Hide wiring" : "Show wiring");
    // With wiring hidden no wire can be selected or hovered, so any gesture ends and both are
    // cleared.
    if (! on)
    {
        finishWireGesture();
        wireGesture.route = -1;
        hoverTarget = -1;
    }
    wireOverlay.repaint();
}

// The wire layer is transparent where no wire is, so the component under the mouse is the control there.
void TeskEditor::findHoverTarget()
{
    // While wiring is hidden the previous hoverTarget is left unchanged.
    if (! showWiring.getToggleState())
        return;
    hoverTarget = targetUnder (canvas.getMouseXYRelative());
    wireOverlay.repaint();
}

int TeskEditor::targetUnder (juce::Point<int> p)
{
    const auto* under = canvas.getComponentAt (p);
    if (under == nullptr)
        return -1;
    // The control itself or any component inside it, such as its dial or text box, counts as that
    // target.
    for (const int t : tesk::modulationTargets)
        if (targetShown (t) && (controlOf (t) == under || controlOf (t)->isParentOf (under)))
            return t;
    return -1;
}

void TeskEditor::buildCables()
{
    for (size_t k = 0; k < cableSource.size(); ++k)
    {
        auto& jack = cableSource[k];
        canvas.addAndMakeVisible (jack);
        jack.setComponentID ("cableSource" + juce::String (k));
        jack.setMouseCursor (jackCursor);
        jack.setTooltip (jackTip);
        // k is captured by value. Jacks 0..3 are the fixed sources and 4 onward are route slots,
        // as jackSource decodes.
        jack.onMouse = [this, k] (const juce::MouseEvent& e, int code) { cableEvent ((int) k, e, code); };
    }
    canvas.addAndMakeVisible (wireOverlay);
    wireOverlay.setComponentID ("wireOverlay");
    wireOverlay.setTooltip (layerTip);
    wireOverlay.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    // Hit testing and painting both derive from wireGeometry, so what is clickable matches what is
    // drawn.
    wireOverlay.onHitTest = [this] (juce::Point<float> p) { return wireAt (p); };
    wireOverlay.onMouse = [this] (const juce::MouseEvent& e, int code) { wireEvent (e, code); };
    wireOverlay.onPaint = [this] (juce::Graphics& g) { paintCables (g); };

    canvas.addAndMakeVisible (showWiring);
    showWiring.setComponentID ("showWiring");
    showWiring.setClickingTogglesState (true);
    showWiring.setTooltip (wiringTip);
    showWiring.onClick = [this] { showWiringChanged(); };

    for (auto* button : { &routingUndo, &routingRedo })
        canvas.addAndMakeVisible (*button);
    routingUndo.setComponentID ("routingUndo");
    routingRedo.setComponentID ("routingRedo");
    routingUndo.setTooltip ("Undo the last routing edit.");
    routingRedo.setTooltip ("Redo the last routing edit.");
    routingUndo.onClick = [this] { stepRouting (true); };
    routingRedo.onClick = [this] { stepRouting (false); };

    canvas.addAndMakeVisible (wireSourceFilter);
    wireSourceFilter.setComponentID ("wireSourceFilter");
    wireSourceFilter.addItem ("Wires: all sources", 1);
    const auto names = tesk::modulationSourceNames();
    // Source s gets id s + 1 from 1 upward, while id 1 is all sources: the same encoding
    // wireGeometry decodes.
    for (int s = 1; s < names.size(); ++s)
        wireSourceFilter.addItem (names[s], s + 1);
    wireSourceFilter.setSelectedId (1, juce::dontSendNotification);
    wireSourceFilter.setTooltip ("Show wiring from one source. This changes the view only.");
    // Id 1 becomes source 0, which filterWireSource turns back into all sources.
    wireSourceFilter.onChange = [this] { filterWireSource (wireSourceFilter.getSelectedId() - 1); };
    refreshRoutingTools();
}

void TeskEditor::placeCables()
{
    cableSource[0].setBounds (1188, 491, 24, 24);
    cableSource[1].setBounds (895, 491, 24, 24);
    cableSource[2].setBounds (424, 693, 24, 24);
    cableSource[3].setBounds (771, 693, 24, 24);
    for (int r = 0; r < tesk::numRouteSlots; ++r)
    {
        auto& jack = cableSource[(size_t) (4 + r)];
        // Bit 1 of r picks the column (244 or 808) and bit 0 the row (741 or 789). For example, r
        // = 5 sits at (244, 789).
        jack.setBounds ((r & 2) != 0 ? 808 : 244, (r & 1) != 0 ? 789 : 741, 24, 24);
        // Only the four jacks of the selected route page show. r = 5 is on page 1.
        jack.setVisible (r / 4 == selectedRoutePage);
    }
    // The overlay covers the whole canvas so that every canvas point can be hit-tested and painted
    // by it.
    wireOverlay.setBounds (canvas.getLocalBounds());
    wireSourceFilter.setBounds (550, 20, 158, 30);
    showWiring.setBounds (718, 20, 98, 30);
    routingUndo.setBounds (1084, 692, 47, 27);
    routingRedo.setBounds (1137, 692, 47, 27);
}
