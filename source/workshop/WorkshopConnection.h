#pragma once

// One route of the edited source in the workshop's route list: caption, amount, mute and remove. Every
// change goes through the processor's routing operations with the route identity last seen (slot, source,
// target, generation), so a row whose route changed elsewhere changes nothing, and each amount drag, mute or
// removal is one step of the routing history that Routing Undo in the main editor reverses.
//
// States: idle and dragging. A drag holds one routing edit and one change gesture on the slot's depth; it
// always ends through finish() (drag end, a stale identity, hiding, destruction), which closes both.
//
// Threads: message thread only; reads the processor's parameter atomics and state generation.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

#include "ui/ThemeSlider.h"

class TeskProcessor;

class WorkshopConnection final : public juce::Component
{
public:
    WorkshopConnection (TeskProcessor& processor, int slot);
    /** Ends an open drag, then silences the amount slider, whose destruction can report a drag end. */
    ~WorkshopConnection() override;

    /** Re-reads the slot; leaves a row alone during its own drag while its route still matches. */
    void refresh();

    /** Ends an open drag: the depth gesture and the routing edit. Nothing when idle. */
    void finish();

    void resized() override;

    bool isDragging() const noexcept { return dragging; }
    int routeTarget() const noexcept { return target; }

    TeskProcessor& processor;
    const int slot;
    int source = 0;
    int target = 0;
    uint32_t generation = 0;
    juce::Label label;
    ui::ThemeSlider amount;
    juce::TextButton mute { "M" };
    juce::TextButton remove { "X" };
    bool updating = false;
    bool dragging = false;

private:
    bool identityMatches() const;
    int depthParameter() const noexcept;
    void dragStarted();
    void amountChanged();
    void toggleMute();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WorkshopConnection)
};
