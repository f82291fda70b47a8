/*
 * Styles the save card's three text fields with the palette and the store's length limits, and
 * places them, the error label and three buttons at fixed canvas coordinates. Save and Export get
 * only identifiers and a tooltip here, with no click handler. Cancel and Escape, in the panel or
 * in any field, all go through close, which calls onClose only when it is set.
 */
#include "editor/UserSavePanel.h"

#include "editor/UserPresetStore.h"

#include "ui/Appearance.h"
#include "ui/Card.h"
#include "ui/Fonts.h"

namespace
{
// maxLength caps what can be typed at the store's own limit, though the store trims and checks the
// text again when saving.
void styleField (juce::TextEditor& field, const juce::String& id, int maxLength, const juce::String& hint)
{
    const auto& p = ui::activePalette;
    field.setComponentID (id);
    field.setFont (ui::font (14.0f));
    field.setInputRestrictions (maxLength);
    field.setColour (juce::TextEditor::backgroundColourId, p.background);
    field.setColour (juce::TextEditor::textColourId, p.text);
    field.setTextToShowWhenEmpty (hint, p.dimText);
}
} // namespace

UserSavePanel::UserSavePanel()
{
    setComponentID ("userSavePanel");
    setWantsKeyboardFocus (true);

    styleField (userPresetName, "userPresetName", UserPresetStore::maxNameLength, {});
    // The "Unsorted" hint is the category the store gives an empty entry, so an empty field shows
    // what will be saved.
    styleField (userPresetCategory, "userPresetCategory", UserPresetStore::maxCategoryLength, "Unsorted");
    styleField (userPresetNotes, "userPresetNotes", UserPresetStore::maxNotesLength,
                "Playing tips, macro assignments, or what inspired this sound...");
    userPresetName.setJustification (juce::Justification::centredLeft);
    userPresetCategory.setJustification (juce::Justification::centredLeft);
    // Only the notes wrap and take Return as a new line; the store refuses line breaks and tabs in
    // the name and category.
    userPresetNotes.setMultiLine (true, true);
    userPresetNotes.setReturnKeyStartsNewLine (true);
    for (auto* field : { &userPresetName, &userPresetCategory, &userPresetNotes })
    {
        // Escape in a focused field has the same effect as Escape on the panel.
        field->onEscapeKey = [this] { close(); };
        addAndMakeVisible (*field);
    }

    userSaveError.setComponentID ("userSaveError");
    userSaveError.setFont (ui::font (12.0f));
    userSaveError.setColour (juce::Label::textColourId, ui::activePalette.accent1);
    addAndMakeVisible (userSaveError);

    saveUserVariation.setComponentID ("saveUserVariation");
    saveUserVariation.setTooltip ("Save a new copy to User presets. Existing sounds are never overwritten.");
    exportUserPreset.setComponentID ("exportUserPreset");
    cancelUserSave.setComponentID ("cancelUserSave");
    cancelUserSave.onClick = [this] { close(); };
    for (auto* button : { &exportUserPreset, &cancelUserSave, &saveUserVariation })
        addAndMakeVisible (*button);
}

UserSavePanel::~UserSavePanel() = default;

void UserSavePanel::close()
{
    if (onClose)
        onClose();
}

void UserSavePanel::paint (juce::Graphics& g)
{
    const auto& p = ui::activePalette;
    // The card spans x 370 to 1010 and y 185 to 755. resized keeps every child inside it: the
    // fields end at x 986 and the buttons at y 729.
    ui::paintVeilAndCard (g, 0.72f, { 370.0f, 185.0f, 640.0f, 570.0f });
    ui::paintLines (g, {
        { "SAVE TO USER PRESETS", 21.0f, true, p.text, { 394, 207, 590, 32 } },
        { "Each save creates a new variation. Your original stays unchanged.", 12.0f, false, p.dimText,
          { 394, 248, 590, 25 } },
        { "NAME", 11.0f, true, p.accent1, { 394, 290, 590, 20 } },
        { "CATEGORY", 11.0f, true, p.accent4, { 394, 367, 590, 20 } },
        { "NOTES", 11.0f, true, p.accent2, { 394, 443, 590, 20 } },
    });
}

void UserSavePanel::resized()
{
    userPresetName.setBounds (394, 317, 592, 34);
    userPresetCategory.setBounds (394, 394, 592, 34);
    userPresetNotes.setBounds (394, 470, 592, 160);
    userSaveError.setBounds (394, 640, 592, 36);
    exportUserPreset.setBounds (394, 697, 154, 32);
    cancelUserSave.setBounds (662, 697, 118, 32);
    saveUserVariation.setBounds (792, 697, 194, 32);
}

bool UserSavePanel::keyPressed (const juce::KeyPress& key)
{
    // Other keys return false so they pass on to the parent.
    if (key != juce::KeyPress::escapeKey)
        return false;
    close();
    return true;
}
