#pragma once

// The small panel in which the exact amount of one route is typed in percent. The owner binds the two
// callbacks to one route identity each time it opens the panel; the panel itself knows nothing of routes.
//
// Threads: message thread only (parse is pure and may run anywhere).

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class RouteAmountPanel : public juce::Component
{
public:
    RouteAmountPanel();
    ~RouteAmountPanel() override;

    /** An amount from -100 to 100 percent (white space around it and one trailing "%" allowed), read the same
        in every locale: true with amount set to -1 ... 1, or false with amount untouched. */
    static bool parse (const juce::String& text, float& amount);

    juce::TextEditor routeAmountValue;
    juce::TextButton routeAmountApply { "Apply" };
    juce::TextButton routeAmountCancel { "Cancel" };
    juce::Label title;
    juce::Label message;
    /** Applies the amount to the route; false when the route no longer matches. */
    std::function<bool (float)> onApply;
    std::function<void()> onClose;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void apply();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RouteAmountPanel)
};
