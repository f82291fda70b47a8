/*
 * Checks how a colour made with an old palette is carried into the active one. remap takes a
 * colour and the key of the palette it came from. A colour matching one of that palette's roles
 * becomes the active palette's same role with its alpha kept; any other colour comes back
 * unchanged. refreshComponentColours applies this across a component tree: to the colour ids set
 * on each component, and to each ThemeClient, which receives the old key and remaps its own
 * fields.
 */
#include <gtest/gtest.h>

#include "ui/Appearance.h"

namespace
{
struct ColourRemapTest : testing::Test
{
    // The key of palette (0, 0), passed to remap as the palette the colours under test were made
    // with.
    static constexpr int oldKey = ui::appearanceKey (0, 0);

    void SetUp() override { ui::setAppearance (7, 3, false); }
    void TearDown() override { ui::setAppearance (0, 0, false); }

    // The colours under test come from this palette, while SetUp makes (7, 3) active, so a role
    // that is remapped visibly changes.
    const ui::Palette old = ui::paletteFor (0, 0);
};
} // namespace

TEST_F (ColourRemapTest, RoleColoursFollowTheNewPaletteKeepingAlpha)
{
    for (int role = 0; role < ui::Palette::numRoles; ++role)
    {
        EXPECT_EQ (ui::remap (old.role (role), oldKey), ui::activePalette.role (role)) << role;
        const auto faded = old.role (role).withAlpha (0.5f);
        // A role colour at half alpha still counts as that role; the result keeps the faded alpha.
        EXPECT_EQ (ui::remap (faded, oldKey), ui::activePalette.role (role).withAlpha (faded.getAlpha())) << role;
    }
}

TEST_F (ColourRemapTest, OtherColoursAreLeftAlone)
{
    // Near misses must stay as they are: a brightened outline, a half mix of two roles, a colour
    // of no palette, and a role of palette (3, 0), which is not the key passed.
    const juce::Colour others[] {
        juce::Colours::transparentBlack,
        old.outline.brighter (0.2f),
        old.accent1.interpolatedWith (old.background, 0.5f),
        juce::Colour (0xff123456),
        ui::paletteFor (3, 0).surface, // a role of some other palette
    };
    for (const auto colour : others)
        EXPECT_EQ (ui::remap (colour, oldKey), colour) << colour.toDisplayString (true);
}

TEST_F (ColourRemapTest, ComponentTreeIsRemappedDepthFirst)
{
    struct Client : juce::Component, ui::ThemeClient
    {
        juce::Colour accent;
        void themeChanged (int key) override { accent = ui::remap (accent, key); }
    };

    juce::Component root;
    Client client;
    client.accent = old.accent2;
    juce::Label label;
    label.setColour (juce::Label::textColourId, old.text.withAlpha (0.4f));
    label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff336699));
    juce::Slider slider;
    slider.setColour (juce::Slider::trackColourId, old.accent3);
    juce::TextEditor editor;
    editor.setTextToShowWhenEmpty ("Search", old.dimText);
    juce::Component deep;
    deep.setColour (juce::TextButton::buttonColourId, old.surface);

    root.addAndMakeVisible (client);
    client.addAndMakeVisible (label);
    root.addAndMakeVisible (slider);
    root.addAndMakeVisible (editor);
    slider.addAndMakeVisible (deep);

    // deep sits under the slider and label under the client, so nested children must be reached
    // too. Only colour ids that are set get remapped, and a set colour matching no role, such as
    // the label's background, is kept.
    ui::refreshComponentColours (root, oldKey);

    EXPECT_EQ (client.accent, ui::activePalette.accent2);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), ui::activePalette.text.withAlpha (0.4f));
    EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), juce::Colour (0xff336699));
    EXPECT_EQ (slider.findColour (juce::Slider::trackColourId), ui::activePalette.accent3);
    EXPECT_FALSE (slider.isColourSpecified (juce::Slider::thumbColourId)) << "unset ids stay unset";
    EXPECT_EQ (deep.findColour (juce::TextButton::buttonColourId), ui::activePalette.surface);
    // Placeholder text is left as it was; only its colour was given from the old palette.
    EXPECT_EQ (editor.getTextToShowWhenEmpty(), "Search");
    EXPECT_FALSE (root.isColourSpecified (juce::Label::textColourId));
}
