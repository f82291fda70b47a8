#pragma once

// One endpoint wave of the morph panel: 1024 samples the musician draws with the mouse or loads from a
// built-in shape. A finished stroke or a loaded shape is made canonical (no DC, peak at most 1) and reported
// through onChange; the wave is a draft until the panel builds it into the table.
//
// Threads: message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class MorphEndpoint : public juce::Component
{
public:
    static constexpr int size = 1024;

    MorphEndpoint() = default;
    ~MorphEndpoint() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Replaces the wave with built-in shape 0-9 (canonicalised) and reports it; any other number is ignored. */
    void loadShape (int shape);
    /** Removes the mean and scales a wave louder than unity down to a peak of 1; quieter waves keep their level. */
    void canonicalise();
    /** Draws the sample under the pointer, joining it by a straight line to the one drawn before in this stroke. */
    void drawAt (const juce::MouseEvent&);

    std::array<float, size> samples {};
    std::function<void()> onChange;
    int drawIndex = -1;
    float drawValue = 0.0f;

private:
    juce::Rectangle<float> drawingArea() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorphEndpoint)
};
