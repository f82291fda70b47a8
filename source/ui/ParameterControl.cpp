/*
 * Builds one parameter's control. The constructor first binds the dial to the host parameter
 * through a slider attachment. It then replaces the attachment's text functions with the
 * unit-aware ones from ParameterValueText. Finally it sets the help sentence from ParameterHelp as
 * title, description and tooltip. paint draws the caption and resized gives the dial whatever area
 * the caption leaves: horizontal controls put the caption in a left column, vertical ones in a row
 * above.
 */
#include "ui/ParameterControl.h"

#include "processor/Processor.h"
#include "ui/Fonts.h"
#include "ui/ParameterHelp.h"
#include "ui/ParameterValueText.h"
#include "ui/SecondaryClick.h"

namespace
{
// A horizontal control with an empty label skips this column, so its slider gets the full width.
constexpr int captionWidth = 58;  // horizontal: the label column left of the slider
constexpr int captionHeight = 16; // vertical: the label row above the dial
} // namespace

ParameterControl::ParameterControl (TeskProcessor& processor, int param, const juce::String& text,
                                    juce::Colour colour, bool isHorizontal)
    : label (text), accent (colour), horizontal (isHorizontal)
{
    // The index is not checked here: param must name an existing entry of tesk::specs.
    const auto& spec = tesk::specs[(size_t) param];
    setComponentID (spec.id);
    dial.setComponentID (spec.id);
    addAndMakeVisible (dial);

    if (horizontal)
    {
        dial.setSliderStyle (juce::Slider::LinearHorizontal);
        dial.setTextBoxStyle (juce::Slider::TextBoxRight, false, 66, 22);
    }

    dial.setColour (juce::Slider::rotarySliderFillColourId, accent);
    dial.setColour (juce::Slider::trackColourId, accent);

    // The attachment installs its own text functions and range; ours replace them afterwards.
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.parameters,
                                                                                          spec.id, dial);

    // With the alt modifier given, an alt-click resets to the spec's default as well as a
    // double-click.
    dial.setDoubleClickReturnValue (true, (double) spec.defaultValue, juce::ModifierKeys::altModifier);
    // These are set after the attachment exists, so they replace its text functions. Each lambda
    // captures its own parameter index by value.
    dial.textFromValueFunction = [param] (double v) { return ui::valueText (param, v); };
    dial.valueFromTextFunction = [param] (const juce::String& t) { return ui::valueFromText (param, t); };

    dial.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    // The text box was last filled by the attachment's own formatter, so it is rendered again here
    // with the unit-aware text.
    dial.updateText();

    const juce::String name (spec.name);
    const auto help = name + ": " + tesk::parameterHelp (param);
    dial.setTitle (name);
    dial.setDescription (help);

    // For a vertical control the tooltip reads "<name>: <help> Drag vertically. Double-click to
    // reset. Click the value to type." If the help is empty, the instructions follow "<name>: "
    // directly.
    const auto tooltip = help + (horizontal ? " Drag horizontally." : " Drag vertically.")
                         + " Double-click to reset. Click the value to type.";
    dial.setTooltip (tooltip);
    setTooltip (tooltip);
}

ParameterControl::~ParameterControl() = default;

// The dial receives its own mouse events, so this handler sees clicks on the caption area. A
// right-click or ctrl+left-click there opens the dial's popup, if a callback is set.
void ParameterControl::mouseDown (const juce::MouseEvent& e)
{
    if (ui::isSecondaryClick (e) && dial.onPopupClick)
        dial.onPopupClick();
}

void ParameterControl::paint (juce::Graphics& g)
{
    g.setColour (ui::activePalette.dimText);
    g.setFont (ui::font (11.0f, juce::Font::bold));

    if (horizontal)
    {
        // Drawn only when the label is non-empty, matching resized, which then reserves no column.
        if (label.isNotEmpty())
            g.drawText (label, 0, 0, captionWidth, getHeight(), juce::Justification::centredLeft, true);
    }
    else
    {
        // The caption row is drawn even for an empty label, matching resized, which always
        // reserves the row.
        g.drawText (label, 0, 0, getWidth(), captionHeight, juce::Justification::centred, true);
    }
}

void ParameterControl::resized()
{
    auto area = getLocalBounds();
    if (horizontal)
    {
        if (label.isNotEmpty())
            area.removeFromLeft (juce::jmin (captionWidth, area.getWidth()));
    }
    else
    {
        area.removeFromTop (juce::jmin (captionHeight, area.getHeight()));
    }
    dial.setBounds (area);
}

void ParameterControl::themeChanged (int oldKey)
{
    // The accent stored at construction is passed through ui::remap with the previous theme key,
    // and the result replaces it.
    accent = ui::remap (accent, oldKey);
}
