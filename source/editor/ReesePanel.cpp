/*
 * A modal panel that paints a dimming veil, a card and fixed help lines, with a Done button. Both
 * Done and Escape only call the owner's onClose, so the owner decides how to close it.
 */
#include "editor/ReesePanel.h"

#include "ui/Appearance.h"
#include "ui/Card.h"
#include "ui/Fonts.h"

ReesePanel::ReesePanel()
{
    closeReese.setComponentID ("closeReese");
    // Coordinates are in the panel's full-canvas space and place the button inside the card
    // painted at 400, 275.
    closeReese.setBounds (852, 298, 88, 30);
    closeReese.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeReese);
    // The panel takes keyboard focus so that Escape reaches keyPressed.
    setWantsKeyboardFocus (true);
}

ReesePanel::~ReesePanel() = default;

void ReesePanel::paint (juce::Graphics& g)
{
    const auto& p = ui::activePalette;
    ui::paintVeilAndCard (g, 0.7f, { 400.0f, 275.0f, 580.0f, 395.0f });
    ui::paintLines (g, {
        { "REESE / UNISON", 21.0f, true, p.text, { 435, 295, 380, 35 } },
        { "Choose 2 or 7 voices. Hold a note and raise Detune.", 13.0f, false, p.dimText, { 435, 335, 510, 25 } },
        { "Spread 0% keeps it centred. Both oscillators detune together.", 12.0f, false, p.dimText, { 435, 584, 510, 23 } },
        { "Try factory presets: search UNISON. Right-click controls for MIDI Learn.", 11.0f, false, p.dimText,
          { 435, 613, 510, 23 } },
    });
}

bool ReesePanel::keyPressed (const juce::KeyPress& key)
{
    // Other keys return false so they pass on to the parent.
    if (key != juce::KeyPress::escapeKey)
        return false;
    if (onClose)
        onClose();
    return true;
}
