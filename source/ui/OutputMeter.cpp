#include "ui/OutputMeter.h"

#include "processor/Processor.h"

#include <algorithm>
#include <cmath>

OutputMeter::OutputMeter (TeskProcessor& p)
    : processor (p),
      lastTick (juce::Time::getMillisecondCounterHiRes())
{
    setComponentID ("outputMeter");
    setWantsKeyboardFocus (true);
    setTitle ("Stereo output level");
    setTooltip ("Stereo sample peaks, -60 to 0 dBFS. Peak markers hold for one second. CLIP lights at 0 dBFS; click to reset.");

    // Whatever the tap gathered before this meter existed belongs to no one's display.
    auto& tap = processor.spectrumTap;
    tap.peakLeft.exchange (0.0f);
    tap.peakRight.exchange (0.0f);
    tap.clipFlags.exchange (0);

    startTimerHz (30);
}

OutputMeter::~OutputMeter()
{
    stopTimer();
}

void OutputMeter::timerCallback()
{
    const double now = juce::Time::getMillisecondCounterHiRes();
    refresh ((float) ((now - lastTick) * 0.001));
    lastTick = now;
}

void OutputMeter::refresh (float dt)
{
    // A stalled message thread must not drop a level by more than 60 dB in one tick.
    dt = dt > 0.0f ? std::min (dt, maximumGapSeconds) : 0.0f;

    auto& tap = processor.spectrumTap;
    clip |= tap.clipFlags.exchange (0);
    step (0, tap.peakLeft.exchange (0.0f), dt);
    step (1, tap.peakRight.exchange (0.0f), dt);
    repaint();
}

void OutputMeter::step (int channel, float peak, float dt) noexcept
{
    const float peakDb = peak > 0.0f ? std::clamp (20.0f * std::log10 (peak), floorDb, 0.0f) : floorDb;
    float& levelDb = levels[channel];
    float& holdDb = holds[channel];
    float& holdTime = holdTimes[channel];

    levelDb = std::max (levelDb - fallDbPerSecond * dt, peakDb);

    if (levelDb >= holdDb)
    {
        holdDb = levelDb;
        holdTime = holdSeconds;
        return;
    }

    holdTime -= dt;
    if (holdTime <= 0.0f)
        holdDb = std::max (holdDb - holdFallDbPerSecond * dt, levelDb);
}

void OutputMeter::reset()
{
    processor.spectrumTap.clipFlags.exchange (0);
    clip = 0;
    for (int channel = 0; channel < 2; ++channel)
    {
        holds[channel] = levels[channel];
        holdTimes[channel] = 0.0f;
    }
}

juce::String OutputMeter::holdText (float holdDb)
{
    return holdDb <= floorDb ? juce::String ("-inf") : juce::String (holdDb, 1);
}

void OutputMeter::mouseDown (const juce::MouseEvent&)
{
    reset();
    repaint();
}

bool OutputMeter::keyPressed (const juce::KeyPress& key)
{
    if (! key.isKeyCode (juce::KeyPress::returnKey) && ! key.isKeyCode (juce::KeyPress::spaceKey))
        return false;

    reset();
    repaint();
    return true;
}
