/*
 * Implements the program's look-and-feel. refreshColours copies the active palette into the
 * default colours. These are stored, so it must run again after the palette changes. The drawing
 * methods read activePalette each time they paint. Sliders get two additions: ranges with zero
 * strictly inside fill from zero, and a Dial whose modulation offset passes the threshold shows
 * the modulated value as a marker or an outer ring.
 */
#include "ui/Look.h"

#include "ui/Appearance.h"
#include "ui/Dial.h"
#include "ui/Fonts.h"
#include "ui/TextFit.h"

#include <cmath>
#include <optional>

namespace ui
{
namespace
{
// Below this a dial's modulation is display noise, not movement: no ring, no marker.
constexpr float modulationThreshold = 0.0001f;

const juce::PathStrokeType arcStroke (float width)
{
    // Butt ends stop an arc exactly at its angles, with no caps running past them.
    return juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}

void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to, float width)
{
    juce::Path arc;
    // Angles are in radians, measured clockwise from twelve o'clock.
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    g.strokePath (arc, arcStroke (width));
}

/** The dial's modulated value, limited to its range; nothing when the dial shows no modulation. */
std::optional<double> modulatedValue (const juce::Slider& slider)
{
    const auto* dial = dynamic_cast<const Dial*> (&slider);
    // The negated comparison also rejects a NaN offset.
    if (dial == nullptr || ! (std::abs (dial->modulationOffset) > modulationThreshold))
        return {};
    // Example: value 0.9 plus offset 0.3 in a 0 to 1 range is clamped to 1.0.
    return juce::jlimit (slider.getMinimum(), slider.getMaximum(), slider.getValue() + (double) dial->modulationOffset);
}

/** Where a bipolar control's fill starts: zero's proportion of its travel. A range with zero strictly inside
    it is an amount that can point either way, so it fills from zero, not from its minimum; nothing for a
    range that starts at zero or above (or ends at zero or below). */
std::optional<float> bipolarZero (juce::Slider& slider)
{
    // Example: an unskewed range of -1 to 1 gives 0.5, while a range of 0 to 1 gives nothing.
    if (! (slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0))
        return {};
    return (float) slider.valueToProportionOfLength (0.0);
}

/** The framework's bar-less linear track, thumb and all, with the value track running from zero to the
    value instead of from the minimum. */
void drawBipolarLinear (juce::Graphics& g, juce::Rectangle<float> area, float sliderPos, float zero,
                        juce::Slider& slider, float thumbDiameter)
{
    const bool horizontal = slider.isHorizontal();
    // The track is a quarter of the cross size but never more than 6. For example, a horizontal
    // slider 16 high gets a track 4 wide.
    const auto trackWidth = juce::jmin (6.0f, horizontal ? area.getHeight() * 0.25f : area.getWidth() * 0.25f);
    const auto along = [&] (float position)
    {
        return horizontal ? juce::Point<float> (position, area.getCentreY())
                          : juce::Point<float> (area.getCentreX(), position);
    };
    // A vertical slider runs upward, so its travel starts at the bottom.
    const auto start = horizontal ? area.getX() : area.getBottom();
    const auto end = horizontal ? area.getRight() : area.getY();
    const auto zeroPos = start + zero * (end - start);
    const juce::PathStrokeType stroke (trackWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.startNewSubPath (along (start));
    track.lineTo (along (end));
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.strokePath (track, stroke);

    if (std::abs (sliderPos - zeroPos) >= 0.5f) // less is under the thumb: no fill at zero
    {
        juce::Path value;
        value.startNewSubPath (along (zeroPos));
        value.lineTo (along (sliderPos));
        g.setColour (slider.findColour (juce::Slider::trackColourId));
        g.strokePath (value, stroke);
    }

    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillEllipse (juce::Rectangle<float> (thumbDiameter, thumbDiameter).withCentre (along (sliderPos)));
}
} // namespace

Look::Look()
{
    // initialiseTheme runs first, because refreshColours copies whatever activePalette holds at
    // that moment.
    initialiseTheme();
    refreshColours();
}

Look::~Look() = default;

void Look::refreshColours()
{
    const auto& p = activePalette;
    const auto none = juce::Colours::transparentBlack;

    setColour (juce::Label::textColourId, p.text);
    setColour (juce::TextEditor::highlightColourId, p.accent1.withAlpha (0.25f));
    setColour (juce::TextEditor::highlightedTextColourId, p.text);
    setColour (juce::CaretComponent::caretColourId, p.text);
    setColour (juce::TooltipWindow::backgroundColourId, p.surface);
    setColour (juce::TooltipWindow::textColourId, p.text);
    setColour (juce::TooltipWindow::outlineColourId, p.outline);
    setColour (juce::ToggleButton::textColourId, p.text);
    setColour (juce::ToggleButton::tickColourId, p.accent1);
    setColour (juce::ToggleButton::tickDisabledColourId, p.dimText);
    setColour (juce::AlertWindow::backgroundColourId, p.surface);
    setColour (juce::AlertWindow::textColourId, p.text);
    setColour (juce::AlertWindow::outlineColourId, p.outline);
    setColour (juce::BubbleComponent::backgroundColourId, p.surface);
    setColour (juce::BubbleComponent::outlineColourId, p.outline);
    setColour (juce::Slider::textBoxTextColourId, p.text);
    // With no box fill or outline, a slider's value box shows only its text.
    setColour (juce::Slider::textBoxBackgroundColourId, none);
    setColour (juce::Slider::textBoxOutlineColourId, none);
    setColour (juce::Slider::rotarySliderFillColourId, p.accent1);
    setColour (juce::Slider::trackColourId, p.accent1);
    setColour (juce::Slider::backgroundColourId, p.outline);
    setColour (juce::Slider::thumbColourId, p.text);
    setColour (juce::ComboBox::backgroundColourId, p.panel);
    setColour (juce::ComboBox::textColourId, p.text);
    setColour (juce::ComboBox::outlineColourId, p.outline);
    setColour (juce::ComboBox::arrowColourId, p.dimText);
    setColour (juce::PopupMenu::backgroundColourId, p.panel);
    setColour (juce::PopupMenu::textColourId, p.text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, p.outline);
    setColour (juce::PopupMenu::highlightedTextColourId, p.accent1);
    setColour (juce::TextButton::buttonColourId, p.surface);
    setColour (juce::TextButton::buttonOnColourId, p.outline);
    setColour (juce::TextButton::textColourOffId, p.text);
    setColour (juce::TextButton::textColourOnId, p.accent1);
    setColour (juce::TextEditor::backgroundColourId, p.background);
    setColour (juce::TextEditor::textColourId, p.text);
    setColour (juce::TextEditor::outlineColourId, p.outline);
    setColour (juce::TextEditor::focusedOutlineColourId, p.accent1);
    setColour (juce::ListBox::backgroundColourId, p.panel);
    setColour (juce::ScrollBar::thumbColourId, p.outline.brighter (0.2f));
}

void Look::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted,
                                 bool down)
{
    const auto& p = activePalette;
    // A half-pixel inset puts the 1-pixel outline on pixel centres. jmax keeps the size from going
    // negative for a button under 1 pixel.
    const auto area = juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (0.0f, (float) button.getWidth() - 1.0f),
                                              juce::jmax (0.0f, (float) button.getHeight() - 1.0f));

    // A pressed button uses the outline colour, a hovered one the surface brightened by 12 %, and
    // any other the plain surface.
    g.setColour (down ? p.outline : highlighted ? p.surface.brighter (0.12f) : p.surface);
    g.fillRoundedRectangle (area, 5.0f);

    // A toggled-on button is outlined in the accent.
    g.setColour (button.getToggleState() ? p.accent1.withAlpha (0.6f) : p.outline);
    g.drawRoundedRectangle (area, 5.0f, 1.0f);
}

juce::Font Look::getTextButtonFont (juce::TextButton&, int)
{
    return font (12.0f, juce::Font::bold);
}

void Look::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The font ignores the height argument, so every text button uses 12-point bold.
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    // Nothing is drawn when the fitted area has no width. Otherwise the text may wrap to at most 2
    // lines.
    if (const auto area = buttonTextArea (button, font); area.getWidth() > 0)
        g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 2);
}

void Look::drawLabel (juce::Graphics& g, juce::Label& label)
{
    auto* parent = label.getParentComponent();
    // The text boxes of combo boxes and sliders, and any label being edited, use the framework's
    // drawing. Other labels are laid out by layOutLabel.
    if (dynamic_cast<juce::ComboBox*> (parent) != nullptr || dynamic_cast<juce::Slider*> (parent) != nullptr
        || label.isBeingEdited())
    {
        LookAndFeel_V4::drawLabel (g, label);
        return;
    }
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    // Disabled labels draw text and outline at half alpha.
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f));
    layOutLabel (label).draw (g);
    g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.5f));
    g.drawRect (label.getLocalBounds());
}

juce::Font Look::getPopupMenuFont()
{
    return font (13.0f);
}

void Look::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto& p = activePalette;
    const auto area = juce::Rectangle<float> (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f);

    // The fill uses the box's own colour, so colours set on a box and remapped by theme changes
    // still apply. The outline and chevron use the palette.
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (area, 5.0f);
    g.setColour (p.outline);
    g.drawRoundedRectangle (area, 5.0f, 1.0f);

    juce::Path chevron;
    // Example: a box 100 wide and 30 high gets a chevron through (82, 12.9), (86, 17.4) and (90,
    // 12.9).
    chevron.startNewSubPath ((float) width - 18.0f, 0.43f * (float) height);
    chevron.lineTo ((float) width - 14.0f, 0.58f * (float) height);
    chevron.lineTo ((float) width - 10.0f, 0.43f * (float) height);
    g.setColour (p.dimText);
    g.strokePath (chevron, arcStroke (1.3f));
}

juce::Font Look::getComboBoxFont (juce::ComboBox&)
{
    return font (12.0f);
}

void Look::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label stops 19 pixels short of the right edge, clear of the chevron that spans width−18
    // to width−10.
    label.setBounds (1, 1, box.getWidth() - 19, box.getHeight() - 2);
    label.setBorderSize ({ 1, 4, 1, 0 });
    label.setFont (getComboBoxFont (box));
}

void Look::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                             float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                             juce::Slider& slider)
{
    // Only single-value linear styles take the bipolar track. Two-value, three-value and bar
    // styles always go to the framework.
    const bool singleValue = style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearVertical;
    if (const auto zero = bipolarZero (slider); zero && singleValue)
        drawBipolarLinear (g, juce::Rectangle<int> (x, y, width, height).toFloat(), sliderPos, *zero, slider,
                           (float) getSliderThumbRadius (slider));
    else
        LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);

    // Only horizontal linear sliders get the modulation marker.
    if (style != juce::Slider::LinearHorizontal)
        return;
    if (const auto modulated = modulatedValue (slider))
    {
        // Example: x 10, width 200 and a modulated proportion of 0.75 put the marker at 160. It is
        // 14 pixels tall and centred vertically.
        const auto px = (float) x + (float) width * (float) slider.valueToProportionOfLength (*modulated);
        const auto cy = (float) y + (float) height / 2.0f;
        g.setColour (activePalette.accent4);
        g.drawLine (px, cy - 7.0f, px, cy + 7.0f, 2.0f);
    }
}

void Look::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                             float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto& p = activePalette;
    // A 5-pixel margin on each side, and the radius is half the shorter side.
    const auto area = juce::Rectangle<float> ((float) x + 5.0f, (float) y + 5.0f, (float) juce::jmax (width - 10, 0),
                                              (float) juce::jmax (height - 10, 0));
    const auto centre = area.getCentre();
    const auto r = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f;
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);
    // Example: start −2.5, end 2.5 and a proportion of 0.5 give an angle of 0, straight up.
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    g.setColour (p.outline);
    strokeArc (g, centre, r, rotaryStartAngle, rotaryEndAngle, 2.5f);
    g.setColour (fill);
    if (const auto zero = bipolarZero (slider))
    {
        // Either way from zero; at zero itself no fill.
        const auto zeroAngle = rotaryStartAngle + *zero * (rotaryEndAngle - rotaryStartAngle);
        // An angle equal to zero's angle is skipped, so no degenerate arc is stroked.
        if (std::abs (angle - zeroAngle) > 0.0001f)
            strokeArc (g, centre, r, juce::jmin (zeroAngle, angle), juce::jmax (zeroAngle, angle), 2.5f);
    }
    else
    {
        strokeArc (g, centre, r, rotaryStartAngle, angle, 2.5f);
    }

    if (const auto modulated = modulatedValue (slider))
    {
        const auto modAngle = rotaryStartAngle
                              + (float) slider.valueToProportionOfLength (*modulated) * (rotaryEndAngle - rotaryStartAngle);
        g.setColour (p.accent4);
        // The ring lies 4 pixels outside the track and runs between the set and modulated angles,
        // whichever way the modulation points.
        strokeArc (g, centre, r + 4.0f, juce::jmin (modAngle, angle), juce::jmax (modAngle, angle), 2.0f);
    }

    // The body needs r above 5, so that its diameter 2·(r−5) is positive.
    if (r > 5.0f)
    {
        const auto body = juce::Rectangle<float> (centre.x - r + 5.0f, centre.y - r + 5.0f, 2.0f * (r - 5.0f),
                                                  2.0f * (r - 5.0f));
        // The original dark theme keeps its own knob shading; the others derive it from their surfaces.
        const auto top = themeId == 0 ? juce::Colour (0xff35414d) : p.surface.brighter (0.1f);
        const auto bottom = themeId == 0 ? juce::Colour (0xff17202a) : p.panel;
        g.setGradientFill (juce::ColourGradient (top, body.getTopLeft(), bottom, body.getBottomRight(), false));
        g.fillEllipse (body);
        g.setColour (p.outline);
        g.drawEllipse (body, 0.7f);
    }

    // Angles are measured clockwise from the top, so x uses sine and y uses minus cosine. The
    // pointer runs from 38 % to 67 % of the radius.
    const auto sine = std::sin (angle), cosine = std::cos (angle);
    g.setColour (fill);
    g.drawLine (centre.x + 0.38f * r * sine, centre.y - 0.38f * r * cosine, centre.x + 0.67f * r * sine,
                centre.y - 0.67f * r * cosine, 2.0f);
}

juce::Label* Look::createSliderTextBox (juce::Slider& slider)
{
    auto* label = LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (font (12.0f));
    // These colours are set on the label itself, and Label::textColourId is among the ids that
    // refreshComponentColours remaps.
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::textColourId, activePalette.text);
    return label;
}
} // namespace ui
