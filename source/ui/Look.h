#pragma once

// The look-and-feel of the editor window: the framework's V4 look with its colour ids taken from the active
// palette, and the program's own buttons, combo boxes, sliders, slider text boxes and dial modulation arcs.
//
// Threads: message thread only (construction, refreshColours and every drawing call). Colours named by role
// are read from ui::activePalette while drawing, so a repaint follows an appearance change.

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
class Look : public juce::LookAndFeel_V4
{
public:
    /** Reads the appearance file once per process, then copies the palette into the colour ids. */
    Look();
    ~Look() override;

    /** Copies ui::activePalette into the 40 framework colour ids this look sets. */
    void refreshColours();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    /** The framework's button text, except that a text that would have to be narrowed takes room from the
        indents first (see ui::buttonTextArea). */
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    /** The framework's label, except that a text too long for one line is wrapped at its spaces onto the
        lines the label holds before anything is narrowed or cut (see ui::layOutText). The text of a combo
        box or a slider's value box keeps the framework's own fitting. */
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool buttonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    /** The text runs up to the chevron, which needs 18 pixels, not the framework's 30 plus a
        5-pixel inset: narrow boxes keep
        their words. */
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    /** Sliders and dials whose range has zero inside it (amounts that point either way) fill from zero
        towards the value, and not at all at zero; every other range fills from its minimum. */
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Look)
};
} // namespace ui
