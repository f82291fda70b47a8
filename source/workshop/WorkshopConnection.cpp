/*
 * Shows one modulation slot as a row and sends each change to the processor together with the
 * route identity read at the last refresh. refresh() re-reads the slot's source, resolved target,
 * generation, depth and mute from the processor's atomics. An amount drag runs dragStarted, then
 * amountChanged for each move, then finish(). finish() is also reached from a stale identity, from
 * a refresh that finds the route changed, and from the destructor, so the routing edit and the
 * depth gesture are always closed together. Mute and remove act at once through the processor, and
 * the processor decides whether the identity still holds.
 */
#include "workshop/WorkshopConnection.h"

#include <algorithm>

#include "processor/Processor.h"
#include "ui/Appearance.h"
#include "ui/Fonts.h"

namespace
{
int whole (const TeskProcessor& processor, int param)
{
    // Reads the parameter's atomic and turns it into the integer that tesk::wholeRouteValue makes
    // of it.
    return tesk::wholeRouteValue (processor.parameterValues[(size_t) param]->load());
}

/** The parameter a slot modulates: a filter-FX destination first, then interaction, then C-F, else A/B. */
int resolvedTarget (const TeskProcessor& processor, int slot)
{
    const int p = tesk::slotParams[(size_t) slot];
    // Each stage caps its value before indexing. An effect value of 3 reads modulationTargets[62],
    // and any value above 20 reads entry 79.
    const int fx = std::min (whole (processor, 331 + slot), 20);
    if (fx >= 1)
        return tesk::modulationTargets[(size_t) (59 + fx)];
    const int interaction = std::min (whole (processor, 151 + slot), 4);
    // An interaction value from 1 to 4 gives parameter index 147 to 150.
    if (interaction >= 1)
        return 146 + interaction;
    const int extended = std::min (whole (processor, 133 + slot), 32);
    // An extended value from 1 to 32 reads entries 24 to 55.
    if (extended >= 1)
        return tesk::modulationTargets[(size_t) (23 + extended)];
    // The fallback is clamped to the first 24 table entries, so a stored value out of range still
    // indexes the table.
    return tesk::modulationTargets[(size_t) std::clamp (whole (processor, p + 1), 0, 23)];
}
} // namespace

WorkshopConnection::WorkshopConnection (TeskProcessor& owner, int slotIndex) : processor (owner), slot (slotIndex)
{
    label.setFont (ui::font (11.0f));
    label.setColour (juce::Label::textColourId, ui::activePalette.text);

    amount.setRange (-1.0, 1.0, 0.0);
    amount.setSliderStyle (juce::Slider::LinearHorizontal);
    amount.setTextBoxStyle (juce::Slider::TextBoxRight, false, 58, 22);
    // The slider holds -1 to 1 and shows it as a percentage. For example, 0.25 is shown as
    // "25.0%", and a typed "50" becomes 0.5.
    amount.textFromValueFunction = [] (double value) { return juce::String (value * 100.0, 1) + "%"; };
    amount.valueFromTextFunction = [] (const juce::String& text) { return text.getDoubleValue() / 100.0; };
    amount.updateText(); // the box was filled before the text function existed
    amount.onDragStart = [this] { dragStarted(); };
    amount.onValueChange = [this] { amountChanged(); };
    amount.onDragEnd = [this] { finish(); };

    const juce::String n (slot + 1);
    amount.setComponentID ("expanded-routeAmount" + n);
    mute.setComponentID ("expanded-routeMute" + n);
    remove.setComponentID ("expanded-routeRemove" + n);
    mute.setTooltip ("Mute this connection; keep its amount.");
    remove.setTooltip ("Remove this connection. Routing Undo in the main editor restores it.");
    mute.onClick = [this] { toggleMute(); };
    // The identity passed here is the one captured at the last refresh, not the current state of
    // the slot.
    remove.onClick = [this] { processor.disconnectModulation (slot, source, target, (int) generation); };

    for (auto* child : std::initializer_list<juce::Component*> { &label, &amount, &mute, &remove })
        addAndMakeVisible (child);
}

WorkshopConnection::~WorkshopConnection()
{
    // An open drag is closed first, while the processor's routing edit and gesture can still be
    // ended normally.
    finish();
    // The framework's slider reports the end of a drag from its own destructor, when this row is half gone.
    amount.onDragStart = nullptr;
    amount.onValueChange = nullptr;
    amount.onDragEnd = nullptr;
    mute.onClick = nullptr;
    remove.onClick = nullptr;
}

int WorkshopConnection::depthParameter() const noexcept
{
    return tesk::slotParams[(size_t) slot] + 2;
}

bool WorkshopConnection::identityMatches() const
{
    return processor.routeMatches (slot, source, target, (int) generation);
}

void WorkshopConnection::refresh()
{
    if (dragging)
    {
        // During its own drag the row keeps the user's slider position and does not re-read the
        // value.
        if (identityMatches())
            return;
        // When the route changed mid-drag, the drag is ended before the new identity is read.
        finish();
    }
    source = whole (processor, tesk::slotParams[(size_t) slot]);
    target = resolvedTarget (processor, slot);
    generation = processor.stateGeneration.load();
    label.setText (juce::String (slot + 1) + " / " + tesk::specs[(size_t) target].name, juce::dontSendNotification);
    // The flag makes amountChanged ignore this programmatic set.
    updating = true;
    amount.setValue (processor.parameterValues[(size_t) depthParameter()]->load(), juce::dontSendNotification);
    updating = false;
    mute.setToggleState (processor.parameterValues[(size_t) (163 + slot)]->load() > 0.5f, juce::dontSendNotification);
}

void WorkshopConnection::dragStarted()
{
    // A drag that starts on a stale row opens nothing, and amountChanged then ignores its moves
    // because dragging stays false.
    if (dragging || ! identityMatches())
        return;
    dragging = true;
    // The routing edit opens before the gesture, and finish() closes them in the reverse order.
    processor.beginRoutingEdit (depthParameter());
    processor.parameterObjects[(size_t) depthParameter()]->beginChangeGesture();
}

void WorkshopConnection::amountChanged()
{
    if (updating || ! dragging)
        return;
    if (! identityMatches())
    {
        finish(); // the route changed under the drag
        return;
    }
    auto* depth = processor.parameterObjects[(size_t) depthParameter()];
    // The slider holds the plain depth, which is converted to the parameter's normalised range for
    // the host.
    depth->setValueNotifyingHost (depth->convertTo0to1 ((float) amount.getValue()));
}

void WorkshopConnection::finish()
{
    if (! dragging)
        return;
    // The flag is cleared before anything else is called, so a re-entrant call ends the drag only
    // once.
    dragging = false;
    processor.parameterObjects[(size_t) depthParameter()]->endChangeGesture();
    processor.endRoutingEdit();
}

void WorkshopConnection::toggleMute()
{
    // The new state is the opposite of the stored one: a stored 0 gives muted = true.
    const bool muted = processor.parameterValues[(size_t) (163 + slot)]->load() < 0.5f;
    processor.setRouteMuted (slot, muted, source, target, (int) generation);
    // The row re-reads the slot, so the button shows what the processor accepted.
    refresh();
}

void WorkshopConnection::resized()
{
    const int w = getWidth();
    // With w = 300, the label covers 0 to 238, mute covers 242 to 267 and remove covers 272 to
    // 297. The slider spans the width below them, so a row needs at least 55 pixels of height.
    label.setBounds (0, 0, w - 62, 23);
    mute.setBounds (w - 58, 0, 25, 23);
    remove.setBounds (w - 28, 0, 25, 23);
    amount.setBounds (0, 26, w - 3, 29);
}
