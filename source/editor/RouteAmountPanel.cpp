/*
 * The panel for typing one route's amount. The Return key and Escape reuse the Apply and Cancel
 * buttons' handlers. apply() parses the text and hands the fraction to onApply. It closes through
 * onClose only when onApply accepts, and otherwise shows a message and stays open. A parse failure
 * never calls onApply.
 */
#include "editor/RouteAmountPanel.h"

#include <cmath>

#include "processor/StateNumbers.h"
#include "ui/Appearance.h"

namespace
{
const juce::String refusedText ("Enter a number from -100 to 100%.");
const juce::String changedText ("Connection changed. Close and select it again.");
} // namespace

RouteAmountPanel::RouteAmountPanel()
{
    setComponentID ("routeAmountPanel");
    routeAmountValue.setComponentID ("routeAmountValue");
    // Input is limited to 24 characters.
    routeAmountValue.setInputRestrictions (24);
    routeAmountValue.setTooltip ("Amount in percent, from -100 to 100. A trailing % is optional.");
    routeAmountApply.setComponentID ("routeAmountApply");
    routeAmountCancel.setComponentID ("routeAmountCancel");
    title.setColour (juce::Label::textColourId, ui::activePalette.text);
    message.setColour (juce::Label::textColourId, ui::activePalette.accent1);

    routeAmountApply.onClick = [this] { apply(); };
    routeAmountCancel.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    routeAmountValue.onReturnKey = [this] { routeAmountApply.onClick(); };
    routeAmountValue.onEscapeKey = [this] { routeAmountCancel.onClick(); };

    for (auto* child : std::initializer_list<juce::Component*> { &routeAmountValue, &routeAmountApply,
                                                                 &routeAmountCancel, &title, &message })
        addAndMakeVisible (child);
}

RouteAmountPanel::~RouteAmountPanel() = default;

bool RouteAmountPanel::parse (const juce::String& text, float& amount)
{
    auto trimmed = text.trim();
    // Only one trailing % is removed, so "50%%" leaves "50%", which the character check below
    // rejects.
    if (trimmed.endsWithChar ('%'))
        trimmed = trimmed.dropLastCharacters (1).trimEnd();
    // This character filter rejects commas, inner spaces and letters other than e. strtod still
    // decides whether the remaining characters form a number.
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("+-0123456789.eE"))
        return false;

    const auto utf8 = trimmed.toStdString();
    const char* begin = utf8.c_str();
    char* end = nullptr;
    // Parsing in the C locale makes "." the decimal point whatever the user's locale is.
    const double value = tesk::cLocaleStrtod (begin, &end);
    // Rejected cases: "-" (nothing parsed), "1e" (stops at e), "1e3" (1000 is out of range) and an
    // infinite value.
    if (end == begin || *end != 0 || ! std::isfinite (value) || value < -100.0 || value > 100.0)
        return false;
    // For example, "-25 %" becomes -0.25.
    amount = (float) (value / 100.0);
    return true;
}

void RouteAmountPanel::apply()
{
    float amount = 0.0f;
    if (! parse (routeAmountValue.getText(), amount))
    {
        message.setText (refusedText, juce::dontSendNotification);
        return;
    }
    // A missing onApply counts the same as a refusal and shows the "changed" message.
    if (onApply && onApply (amount))
    {
        if (onClose)
            onClose();
        return;
    }
    message.setText (changedText, juce::dontSendNotification);
}

void RouteAmountPanel::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (ui::activePalette.surface);
    g.fillRoundedRectangle (bounds, 9.0f);
    g.setColour (ui::activePalette.accent1);
    g.drawRoundedRectangle (bounds.reduced (1.0f), 9.0f, 1.5f);
}

void RouteAmountPanel::resized()
{
    title.setBounds (18, 12, 394, 28);
    routeAmountValue.setBounds (22, 53, 386, 32);
    message.setBounds (18, 88, 394, 32);
    routeAmountCancel.setBounds (206, 134, 96, 30);
    routeAmountApply.setBounds (312, 134, 96, 30);
}
