/*
 * Moves colours from an old palette to the active one. remap finds the role a colour had in the
 * palette that oldKey selects and returns that role's colour in the active palette.
 * refreshComponentColours walks a component tree depth-first. For each component it calls
 * themeChanged on ThemeClients, resets a TextEditor's empty-text colour and remaps every listed
 * colour id the component has set on itself. Colours that a component takes from the look-and-feel
 * are not touched here.
 */
#include "ui/Appearance.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <utility>

namespace ui
{
namespace
{
// Every framework colour id a component of this program may set on itself, in the order they are visited.
const std::array<int, 33> remappedColourIds {
    juce::ComboBox::arrowColourId, juce::ComboBox::backgroundColourId, juce::ComboBox::outlineColourId,
    juce::ComboBox::textColourId,
    juce::Label::backgroundColourId, juce::Label::outlineColourId, juce::Label::textColourId,
    juce::ListBox::backgroundColourId,
    juce::MidiKeyboardComponent::blackNoteColourId, juce::MidiKeyboardComponent::keyDownOverlayColourId,
    juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, juce::MidiKeyboardComponent::textLabelColourId,
    juce::MidiKeyboardComponent::whiteNoteColourId,
    juce::PopupMenu::backgroundColourId, juce::PopupMenu::highlightedBackgroundColourId,
    juce::PopupMenu::highlightedTextColourId, juce::PopupMenu::textColourId,
    juce::ScrollBar::thumbColourId,
    juce::Slider::backgroundColourId, juce::Slider::rotarySliderFillColourId,
    juce::Slider::textBoxBackgroundColourId, juce::Slider::textBoxOutlineColourId,
    juce::Slider::textBoxTextColourId, juce::Slider::thumbColourId, juce::Slider::trackColourId,
    juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId, juce::TextButton::textColourOffId,
    juce::TextButton::textColourOnId,
    juce::TextEditor::backgroundColourId, juce::TextEditor::focusedOutlineColourId,
    juce::TextEditor::outlineColourId, juce::TextEditor::textColourId,
};
} // namespace

juce::Colour remap (juce::Colour colour, int oldKey)
{
    // oldKey is split into remainder and quotient by 8. For example, key 13 gives paletteFor (5,
    // 1).
    const auto old = paletteFor (oldKey % 8, oldKey / 8);
    // The match compares at full alpha, and the result takes back the original alpha. So a colour
    // with alpha 0x80 whose RGB equals an old role comes back as the active role's colour at alpha
    // 0x80.
    const auto opaque = colour.withAlpha ((juce::uint8) 0xff);

    // The first matching role wins, so roles that shared one colour in the old palette all map to
    // the lowest-numbered one. A colour that matches no role is returned unchanged.
    for (int role = 0; role < Palette::numRoles; ++role)
        if (old.role (role) == opaque)
            return activePalette.role (role).withAlpha (colour.getAlpha());

    return colour;
}

void refreshComponentColours (juce::Component& root, int oldKey)
{
    if (auto* client = dynamic_cast<ThemeClient*> (&root))
        client->themeChanged (oldKey);

    // A TextEditor's placeholder colour is passed with its text, not set through a colour id, so
    // it is set again here to the active dimText.
    if (auto* editor = dynamic_cast<juce::TextEditor*> (&root))
        editor->setTextToShowWhenEmpty (editor->getTextToShowWhenEmpty(), activePalette.dimText);

    // isColourSpecified is true only for colours set on this component itself.
    for (const auto id : remappedColourIds)
        if (root.isColourSpecified (id))
            root.setColour (id, remap (root.findColour (id), oldKey));

    // Children are refreshed after their parent, and each repaints itself.
    for (auto* child : root.getChildren())
        refreshComponentColours (*child, oldKey);

    root.repaint();
}
} // namespace ui
