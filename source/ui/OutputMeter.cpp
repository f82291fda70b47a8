/*
 * Runs a two-channel peak meter from the processor's spectrum tap. A 30 Hz timer measures the real
 * time since its last tick and passes it to refresh, which takes the tap's peaks and clip bits and
 * zeroes them. step then moves each channel's level and hold marker in decibels. paint maps
 * decibels to x along a fixed track, and a click, Return or Space calls reset.
 */
#include "ui/OutputMeter.h"

#include "processor/Processor.h"
#include "ui/Appearance.h"
#include "ui/Fonts.h"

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
    // Elapsed milliseconds become seconds, e.g. a 33.3 ms gap gives dt 0.0333.
    refresh ((float) ((now - lastTick) * 0.001));
    lastTick = now;
}

void OutputMeter::refresh (float dt)
{
    // A stalled message thread must not drop a level by more than 60 dB in one tick.
    dt = dt > 0.0f ? std::min (dt, maximumGapSeconds) : 0.0f;

    auto& tap = processor.spectrumTap;
    // Clip bits are ORed in, so a flag stays lit until reset. Exchanging with zero consumes each
    // peak once, so every tick sees only what the audio gathered since the last one.
    clip |= tap.clipFlags.exchange (0);
    step (0, tap.peakLeft.exchange (0.0f), dt);
    step (1, tap.peakRight.exchange (0.0f), dt);
    repaint();
}

void OutputMeter::step (int channel, float peak, float dt) noexcept
{
    // A silent or negative peak reads as the floor. For example, 0.5 gives 20·log10(0.5) = -6.02
    // dB, and anything above 1.0 is held to 0.
    const float peakDb = peak > 0.0f ? std::clamp (20.0f * std::log10 (peak), floorDb, 0.0f) : floorDb;
    float& levelDb = levels[channel];
    float& holdDb = holds[channel];
    float& holdTime = holdTimes[channel];

    // The level falls linearly but never below the new peak, e.g. -10 dB with dt 0.0333 drops to
    // -11 dB unless the peak is higher.
    levelDb = std::max (levelDb - fallDbPerSecond * dt, peakDb);

    // Whenever the level reaches the marker, the marker follows it and its hold time restarts.
    if (levelDb >= holdDb)
    {
        holdDb = levelDb;
        holdTime = holdSeconds;
        return;
    }

    // Only after the hold time has run out does the marker fall, at 18 dB per second, and never
    // below the level.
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
        // With no hold time left, the marker starts falling on the next tick instead of holding.
        holdTimes[channel] = 0.0f;
    }
}

juce::String OutputMeter::holdText (float holdDb)
{
    // For example, -6.02 prints as "-6.0".
    return holdDb <= floorDb ? juce::String ("-inf") : juce::String (holdDb, 1);
}

void OutputMeter::mouseDown (const juce::MouseEvent&)
{
    reset();
    // Repaints at once instead of waiting for the next tick.
    repaint();
}

bool OutputMeter::keyPressed (const juce::KeyPress& key)
{
    // Other keys return false and go on to other handlers.
    if (! key.isKeyCode (juce::KeyPress::returnKey) && ! key.isKeyCode (juce::KeyPress::spaceKey))
        return false;

    reset();
    repaint();
    return true;
}

//==================================================================================================
namespace
{
// Bar geometry in the meter's own coordinates: the track runs from x 17 to 104 for -60..0 dBFS.
constexpr float trackLeft = 17.0f;
constexpr float trackWidth = 87.0f;
// The colour boundaries are barX of -12 and -3 dB: 17 + 48/60·87 = 86.6 and 17 + 57/60·87 = 99.65.
constexpr float amberFrom = 86.6f;  // -12 dBFS
constexpr float redFrom = 99.65f;   // -3 dBFS
constexpr float barHeight = 8.0f;
constexpr float lastMarkerX = 103.0f;
const juce::Colour amber (0xffd79524);
const juce::Colour red (0xffe64d59);

float barX (float levelDb)
{
    // For example, -60 dB maps to 17, -30 dB to 60.5 and 0 dB to 104.
    return trackLeft + (levelDb - OutputMeter::floorDb) / -OutputMeter::floorDb * trackWidth;
}

void fillSegment (juce::Graphics& g, juce::Colour colour, float from, float to, float top)
{
    // A segment whose end lies before its start, such as the amber part of a level below -12 dB,
    // draws nothing.
    if (to - from <= 0.0f)
        return;
    g.setColour (colour);
    g.fillRect (from, top, to - from, barHeight);
}
} // namespace

void OutputMeter::paint (juce::Graphics& g)
{
    const auto& palette = ui::activePalette;
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (palette.surface);
    g.fillRoundedRectangle (bounds, 4.0f);
    g.setColour (palette.outline);
    g.drawRoundedRectangle (bounds.reduced (0.5f), 4.0f, 1.0f);

    g.setFont (ui::font (9.0f, juce::Font::bold));
    g.setColour (palette.dimText);
    g.drawText ("OUT", juce::Rectangle<int> (5, 1, 26, 13), juce::Justification::centredLeft, false);
    g.setColour (clip != 0 ? red : palette.dimText.withAlpha (0.6f));
    g.drawText ("CLIP", juce::Rectangle<int> (77, 1, 28, 13), juce::Justification::centredRight, false);

    g.setFont (ui::font (9.0f));
    g.setColour (palette.text);
    // One readout shows the higher of the two holds.
    g.drawText (holdText (std::max (holds[0], holds[1])), juce::Rectangle<int> (32, 1, 42, 13), juce::Justification::centred, false);

    for (int channel = 0; channel < 2; ++channel)
    {
        const int top = channel == 0 ? 18 : 32;
        g.setColour (palette.dimText);
        g.drawText (channel == 0 ? "L" : "R", juce::Rectangle<int> (5, top - 1, 9, 10), juce::Justification::centredLeft, false);

        g.setColour (palette.background);
        g.fillRect (juce::Rectangle<float> (trackLeft, (float) top, trackWidth, barHeight));

        const float x = barX (levels[channel]);
        // Each colour is cut off at the level's x. At -6 dB (x 95.3), green fills to 86.6, amber
        // fills to 95.3 and red draws nothing.
        fillSegment (g, palette.accent4, trackLeft, std::min (x, amberFrom), (float) top);
        fillSegment (g, amber, amberFrom, std::min (x, redFrom), (float) top);
        fillSegment (g, red, redFrom, std::min (x, trackLeft + trackWidth), (float) top);

        // A marker at the floor is not drawn.
        if (holds[channel] > floorDb)
        {
            g.setColour (palette.text);
            // At 0 dB the marker would start at 104, the track's end, so it is held at 103 to stay
            // inside.
            g.fillRect (std::min (barX (holds[channel]), lastMarkerX), (float) top, 1.0f, barHeight);
        }
    }

    // Drawn smaller than the design size, the scale grows to stay readable: its digits sit below the bars
    // and above the body's edge up to about 11.5 units, the height 70 % asks for.
    g.setFont (ui::readableFont (7.0f, getApproximateScaleFactorForComponent (this)));
    g.setColour (palette.dimText);
    g.drawText ("-60", juce::Rectangle<int> (17, 41, 22, 9), juce::Justification::centredLeft, false);
    g.drawText ("0 dBFS", juce::Rectangle<int> (66, 41, 38, 9), juce::Justification::centredRight, false);
}
