#pragma once

// What the preset list shows over each painted row: a star at the right edge that stars or unstars the row.
// The row itself lets clicks through to the list (so a click beside the star selects the row); the star
// does not toggle itself: the list sets its state when the row is refreshed from the favourites.
//
// Threads: message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

class FavoriteStar : public juce::Button
{
public:
    FavoriteStar();
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};

class FavoriteRow : public juce::Component
{
public:
    FavoriteRow();
    void resized() override;

    FavoriteStar star;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FavoriteRow)
};
