/*
 * Paints the preset list's favourite star, filled while on or pressed and outlined otherwise,
 * brighter when hovered or focused, and keeps it at its row's right edge.
 */
#include "editor/FavoriteRow.h"

#include "ui/Appearance.h"

FavoriteStar::FavoriteStar() : juce::Button ("Favorite preset")
{
    setWantsKeyboardFocus (true);
    // The list sets the star's state, not a click.
    setClickingTogglesState (false);
}

void FavoriteStar::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& palette = ui::activePalette;
    const bool on = getToggleState();
    juce::Path star;
    star.addStar (getLocalBounds().toFloat().getCentre(), 5, 4.2f, 9.0f, 0.0f);

    auto colour = palette.dimText;
    if (on)
        colour = palette.accent1;
    else if (highlighted || hasKeyboardFocus (true))
        colour = palette.text;
    g.setColour (colour);

    if (on || down)
        g.fillPath (star);
    else
        g.strokePath (star, juce::PathStrokeType (1.3f));
}

FavoriteRow::FavoriteRow()
{
    // Clicks on the row itself fall through to the list; the star, as a child, still gets its own.
    setInterceptsMouseClicks (false, true);
    addAndMakeVisible (star);
}

void FavoriteRow::resized()
{
    star.setBounds (getWidth() - 31, 4, 28, getHeight() - 8);
}
