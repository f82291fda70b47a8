#pragma once

// A real processor with wave views placed in a host component at the sizes the editor gives them, plus the
// small tools the view tests share: recognisable banks, parameter writes and gestures through the handlers.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "processor/Processor.h"
#include "support/MouseEvents.h"
#include "ui/WaveView.h"

namespace wavetest
{
using Frame = WaveView::Frame;

/** Frame f of a tagged bank: a sine of amplitude 0.05 (f + 1). Sample 256 (the crest) names the frame. */
inline Frame taggedFrame (int f)
{
    Frame w {};
    for (int i = 0; i < 1024; ++i)
        w[(size_t) i] = 0.05f * (float) (f + 1) * (float) std::sin (2.0 * 3.14159265358979323846 * i / 1024.0);
    return w;
}

inline std::shared_ptr<tesk::Bank> taggedBank (int frames)
{
    auto bank = tesk::makeEmptyBank();
    bank->frames = frames;
    for (int f = 0; f < frames; ++f)
    {
        const auto w = taggedFrame (f);
        std::copy (w.begin(), w.end(), bank->samples[f]);
    }
    bank->build (false);
    return bank;
}

inline Frame frameOf (const tesk::Bank& bank, int f)
{
    Frame w {};
    std::copy (bank.samples[f], bank.samples[f] + 1024, w.begin());
    return w;
}

struct ViewFixture : testing::Test
{
    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    juce::Component host;
    std::vector<juce::String> statuses;
    std::vector<std::unique_ptr<WaveView>> views;

    ViewFixture() { host.setSize (1380, 940); }

    /** A view the size the editor gives it: oscillators 537 x 126, LFO drawings 202 x 101, the sequence 278 x 101. */
    WaveView& makeView (int kind)
    {
        auto view = std::make_unique<WaveView> (*processor, kind);
        view->setBounds (0, 0, kind >= 0 ? 537 : (kind == -4 ? 278 : 202), kind >= 0 ? 126 : 101);
        view->onStatus = [this] (const juce::String& text) { statuses.push_back (text); };
        host.addAndMakeVisible (*view);
        views.push_back (std::move (view));
        return *views.back();
    }

    juce::RangedAudioParameter& parameter (int index)
    {
        return *processor->parameters.getParameter (tesk::specs[(size_t) index].id);
    }

    void setParameter (int index, float value)
    {
        auto& p = parameter (index);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    float value (int index) const { return processor->parameterValues[(size_t) index]->load(); }

    uint32_t generation() const { return processor->stateGeneration.load(); }

    juce::String lastStatus() const { return statuses.empty() ? juce::String() : statuses.back(); }

    void enableBreakpoints (int lfo, bool enabled)
    {
        tesk::Breakpoints contour;
        contour.enabled = enabled;
        contour.points[0] = { 0.0f, -0.5f, 0.0f };
        contour.points[1] = { 1.0f, 0.5f, 0.0f };
        processor->publishBreakpoints (lfo, contour);
    }

    /** Where a value of point `index` (of n points) lies inside the view's plot. */
    static juce::Point<float> pointAt (const WaveView& view, int index, int n, bool stepColumns, float v)
    {
        const auto p = view.plot();
        const float columns = stepColumns ? (float) n : (float) (n - 1);
        return { p.getX() + ((float) index + 0.5f) * p.getWidth() / columns,
                 p.getY() + 0.5f * p.getHeight() - 0.44f * p.getHeight() * v };
    }

    static juce::MouseEvent mouse (WaveView& view, juce::Point<float> at, bool left = true)
    {
        return tesk::test::mouseEvent (view, at, left ? tesk::test::leftButton : tesk::test::rightButton);
    }

    /** A whole gesture through the view's handlers: press at the first position, drag through the rest, release. */
    static void stroke (WaveView& view, std::initializer_list<juce::Point<float>> path, bool left = true)
    {
        auto it = path.begin();
        view.mouseDown (mouse (view, *it, left));
        juce::Point<float> last = *it;
        for (++it; it != path.end(); ++it)
        {
            view.mouseDrag (mouse (view, *it, left));
            last = *it;
        }
        view.mouseUp (mouse (view, last, left));
    }
};
} // namespace wavetest
