#pragma once

// A real processor with a host-side listener that counts change gestures per parameter, as a host sees
// them, and helpers that move parameters the way a host or the main editor would.

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

#include "processor/Processor.h"
#include "support/MouseEvents.h"

namespace workshoptest
{
// Parameter indices more than one workshop test moves.
inline constexpr int lfo1Rate = 30;
inline constexpr int lfo1Clock = 46;

struct GestureCounter final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[(size_t) index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[(size_t) index]; }

    void reset()
    {
        begins.fill (0);
        ends.fill (0);
    }
    int totalBegins() const
    {
        int n = 0;
        for (auto b : begins)
            n += b;
        return n;
    }

    std::array<int, tesk::numParams> begins {};
    std::array<int, tesk::numParams> ends {};
};

struct ProcessorBench
{
    ProcessorBench() { processor->addListener (&gestures); }
    ~ProcessorBench() { processor->removeListener (&gestures); }

    float value (int param) const { return processor->parameterValues[(size_t) param]->load(); }

    /** A host automation move: no gesture of the workshop's. */
    void automate (int param, float v)
    {
        auto* parameter = processor->parameterObjects[(size_t) param];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (v));
    }

    tesk::MotionShape drawing (int slot) const { return *processor->currentShape (slot); }

    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    GestureCounter gestures;
};

inline tesk::Breakpoints contourOf (std::initializer_list<tesk::Breakpoints::Point> points)
{
    tesk::Breakpoints c;
    c.enabled = true;
    c.count = (int) points.size();
    c.points = {};
    size_t i = 0;
    for (const auto& p : points)
        c.points[i++] = p;
    return c;
}
} // namespace workshoptest

namespace workshoptest
{
using tesk::test::mouseEvent;

/** Presses a slider at fraction `from` of its width and drags it to `to`, leaving the button held. */
inline void pressAndDrag (juce::Slider& slider, float from, float to)
{
    const float y = (float) slider.getHeight() * 0.25f;
    const juce::Point<float> down ((float) slider.getWidth() * from, y);
    slider.mouseDown (mouseEvent (slider, down, tesk::test::leftButton));
    slider.mouseDrag (mouseEvent (slider, { (float) slider.getWidth() * to, y }, tesk::test::leftButton, 1, true, down));
}

inline void release (juce::Slider& slider)
{
    slider.mouseUp (mouseEvent (slider, { (float) slider.getWidth() * 0.5f, (float) slider.getHeight() * 0.25f },
                                juce::ModifierKeys(), 1, true));
}

/** The text a slider's value box shows. */
inline juce::String shownText (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* box = dynamic_cast<juce::Label*> (child))
            return box->getText();
    return {};
}

/** Types text into a slider's value box and commits it, as a user pressing return would. */
inline void typeInto (juce::Slider& slider, const juce::String& text)
{
    for (auto* child : slider.getChildren())
        if (auto* box = dynamic_cast<juce::Label*> (child))
        {
            box->setText (text, juce::sendNotificationSync);
            return;
        }
    FAIL() << "slider without a value box";
}
} // namespace workshoptest
