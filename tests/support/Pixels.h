#pragma once

// Paints a component into an image and reads its pixels, for display tests; saves pictures to look at.
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>

namespace tesk::test
{
/** The component and its children painted into an ARGB image at a scale (1 = one pixel per unit). */
inline juce::Image paintComponent (juce::Component& component, float scale = 1.0f)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

/** Every channel within tolerance (0-255) of the other colour's, alpha included. */
inline bool closeTo (juce::Colour a, juce::Colour b, int tolerance = 8)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance
           && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

/** Reads the unpremultiplied colours of an image painted by paintComponent. */
class PixelReader
{
public:
    explicit PixelReader (juce::Image picture) : image (picture.convertedToFormat (juce::Image::ARGB)) {}

    int width() const { return image.getWidth(); }
    int height() const { return image.getHeight(); }

    /** The pixel's colour; transparent black outside the image. */
    juce::Colour at (int x, int y) const
    {
        if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight())
            return {};
        return image.getPixelAt (x, y);
    }

    /** How many pixels of an area (clipped to the image) satisfy a test. */
    int count (juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& test) const
    {
        area = area.getIntersection (image.getBounds());
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (test (image.getPixelAt (x, y)))
                    ++n;
        return n;
    }

    /** How many pixels of an area are within tolerance of a colour (alpha ignored: edges blend). */
    int countNear (juce::Rectangle<int> area, juce::Colour colour, int tolerance = 24) const
    {
        return count (area, [&] (juce::Colour c)
                      { return c.getAlpha() > 0 && closeTo (c.withAlpha (1.0f), colour.withAlpha (1.0f), tolerance); });
    }

    /** The leftmost column of an area (clipped to the image) holding a pixel within tolerance of a colour,
        or -1: where a text begins. */
    int leftmostNear (juce::Rectangle<int> area, juce::Colour colour, int tolerance = 24) const
    {
        area = area.getIntersection (image.getBounds());
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (countNear ({ x, area.getY(), 1, area.getHeight() }, colour, tolerance) > 0)
                return x;
        return -1;
    }

    /** How many pixels of an area are painted at all (alpha above zero). */
    int countPainted (juce::Rectangle<int> area) const
    {
        return count (area, [] (juce::Colour c) { return c.getAlpha() > 0; });
    }

    const juce::Image& picture() const { return image; }

private:
    juce::Image image;
};

/** Writes a picture as PNG for a developer to look at; true when written. */
inline bool savePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}
} // namespace tesk::test
