#pragma once

// The small stereo peak meter of the bottom bar: two bars from -60 to 0 dBFS that rise at once and fall
// 30 dB per second, hold markers that stay a second and then fall 18 dB per second, the held peak as a
// number and a CLIP light that stays lit until a click, Return or Space.
//
// It takes the output peaks and clip flags that the audio thread gathers in the processor's spectrum tap,
// which gathers them only while a spectrum view exists (the editor always has both).
//
// Threads: message thread only. refresh() allocates nothing; it only exchanges the tap's atomics.

#include <juce_gui_basics/juce_gui_basics.h>

class TeskProcessor;

class OutputMeter : public juce::Component,
                    public juce::SettableTooltipClient,
                    private juce::Timer
{
public:
    static constexpr float floorDb = -60.0f;
    static constexpr float maximumGapSeconds = 2.0f;
    static constexpr float fallDbPerSecond = 30.0f;
    static constexpr float holdSeconds = 1.0f;
    static constexpr float holdFallDbPerSecond = 18.0f;

    explicit OutputMeter (TeskProcessor&);
    ~OutputMeter() override;

    /** One step of the ballistics over dt seconds (a negative gap counts as 0, a longer one than 2 s as
        2 s), taking the tap's peaks and clip flags; then repaints. */
    void refresh (float dt);

    /** Clears the CLIP light (and whatever the tap has flagged meanwhile) and puts the holds on the levels. */
    void reset();

    /** The held-peak readout: "-inf" at the floor, else the level with one decimal. */
    static juce::String holdText (float holdDb);

    float level (int channel) const noexcept { return levels[channel]; }
    float hold (int channel) const noexcept { return holds[channel]; }
    int clipBits() const noexcept { return clip; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void timerCallback() override;
    void step (int channel, float peak, float dt) noexcept;

    TeskProcessor& processor;
    float levels[2] { floorDb, floorDb };
    float holds[2] { floorDb, floorDb };
    float holdTimes[2] { 0.0f, 0.0f };
    int clip = 0;
    double lastTick = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputMeter)
};
