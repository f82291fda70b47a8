#pragma once

// A plain component whose painting is delegated to a function object.
//
// Threads: message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
class Canvas : public juce::Component
{
public:
    Canvas();
    ~Canvas() override;

    /** Paints the canvas; nothing is drawn while it is empty. */
    std::function<void (juce::Graphics&)> onPaint;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Canvas)
};
} // namespace ui
