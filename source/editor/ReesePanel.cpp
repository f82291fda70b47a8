#include "editor/ReesePanel.h"

#include "ui/Appearance.h"
#include "ui/Fonts.h"

ReesePanel::ReesePanel()
{
    closeReese.setComponentID ("closeReese");
    closeReese.setBounds (852, 298, 88, 30);
    closeReese.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeReese);
    setWantsKeyboardFocus (true);
}

ReesePanel::~ReesePanel() = default;

void ReesePanel::paint (juce::Graphics& g)
{
    const auto& p = ui::activePalette;
    g.fillAll (juce::Colours::black.withAlpha (0.7f));
    g.setColour (p.surface);
    g.fillRoundedRectangle (400.0f, 275.0f, 580.0f, 395.0f, 9.0f);
    g.setColour (p.outline);
    g.drawRoundedRectangle (400.5f, 275.5f, 579.0f, 394.0f, 9.0f, 1.0f);

    struct Line
    {
        const char* text;
        float height;
        bool bold;
        juce::Colour colour;
        juce::Rectangle<int> area;
    };
    const Line lines[] {
        { "REESE / UNISON", 21.0f, true, p.text, { 435, 295, 380, 35 } },
        { "Choose 2 or 7 voices. Hold a note and raise Detune.", 13.0f, false, p.dimText, { 435, 335, 510, 25 } },
        { "Spread 0% keeps it centred. Both oscillators detune together.", 12.0f, false, p.dimText, { 435, 584, 510, 23 } },
        { "Try factory presets: search UNISON. Right-click controls for MIDI Learn.", 11.0f, false, p.dimText,
          { 435, 613, 510, 23 } },
    };
    for (const auto& line : lines)
    {
        g.setColour (line.colour);
        g.setFont (ui::font (line.height, line.bold ? juce::Font::bold : juce::Font::plain));
        g.drawText (line.text, line.area, juce::Justification::centredLeft, true);
    }
}

bool ReesePanel::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    if (onClose)
        onClose();
    return true;
}
