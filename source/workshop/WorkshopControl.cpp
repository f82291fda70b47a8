#include "workshop/WorkshopControl.h"

#include "processor/Processor.h"
#include "ui/ParameterHelp.h"
#include "ui/Appearance.h"
#include "ui/Fonts.h"
#include "ui/TextFit.h"

WorkshopControl::WorkshopControl (TeskProcessor& processor, int parameterIndex, const juce::String& caption,
                                  juce::StringArray options)
    : param (parameterIndex),
      minimum (tesk::specs[(size_t) parameterIndex].min),
      choiceRow (! options.isEmpty())
{
    const auto& spec = tesk::specs[(size_t) param];
    label.setText (caption, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, ui::activePalette.dimText);
    label.setFont (ui::font (11.0f, juce::Font::bold));
    label.setBorderSize ({ 1, 4, 1, 0 }); // the caption starts where the dial and the box below it do
    addAndMakeVisible (label);

    auto& parameterObject = *processor.parameterObjects[(size_t) param];
    const auto componentId = juce::String ("expanded-") + spec.id;
    if (choiceRow)
    {
        choice.setComponentID (componentId);
        choice.addItemList (options, 1);
        choice.onChange = [this]
        {
            if (updating)
                return;
            const float value = (float) (choice.getSelectedId() - 1) + minimum;
            if (onBegin)
                onBegin();
            if (onChange)
                onChange (value);
            if (onEnd)
                onEnd();
        };
        addAndMakeVisible (choice);
    }
    else
    {
        dial.setComponentID (componentId);
        dial.setSliderStyle (juce::Slider::LinearHorizontal);
        dial.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 108, 20);
        dial.setNumDecimalPlacesToDisplay (3);
        const auto range = parameterObject.getNormalisableRange();
        dial.setNormalisableRange ({ range.start, range.end, range.interval, range.skew, range.symmetricSkew });
        const auto help = juce::String (spec.name) + ": " + tesk::parameterHelp (param);
        dial.setTooltip (help);
        dial.setDescription (help);
        // A secondary click on a row's dial does nothing at all: no edit, no value.
        dial.onPopupClick = [] {};
        dial.onDragStart = [this] { if (onBegin) onBegin(); };
        dial.onDragEnd = [this] { if (onEnd) onEnd(); };
        dial.onValueChange = [this]
        {
            if (! updating && onChange)
                onChange ((float) dial.getValue());
        };
        addAndMakeVisible (dial);
    }

    attachment = std::make_unique<juce::ParameterAttachment> (parameterObject, [this] (float value) { showValue (value); });
    attachment->sendInitialUpdate();
}

WorkshopControl::~WorkshopControl()
{
    attachment.reset();
    // The framework's slider reports the end of a drag from its own destructor, after onBegin, onEnd and
    // onChange are gone: nothing may reach them (or the workshop) from there.
    dial.onDragStart = nullptr;
    dial.onDragEnd = nullptr;
    dial.onValueChange = nullptr;
    choice.onChange = nullptr;
}

void WorkshopControl::showValue (float value)
{
    updating = true;
    if (choiceRow)
        choice.setSelectedId ((int) (value - minimum) + 1, juce::dontSendNotification);
    else
        dial.setValue (value, juce::dontSendNotification);
    updating = false;
}

void WorkshopControl::resized()
{
    const int w = getWidth();
    label.setBounds (0, 0, w, 22);
    // A caption a few pixels too long for the row ("LOOP / ATTACK + DECAY") is set a little smaller, not cut.
    label.setFont (ui::fittingFont (ui::font (11.0f, juce::Font::bold), label.getText(), (float) (w - 4)));
    dial.setBounds (4, 24, w - 8, 52);
    choice.setBounds (4, 30, w - 8, 28);
}
