// Every text the window and its panels and overlays show in a label, button, box or control caption is
// measured at 100 % with the framework's font measure against the room it is drawn in, and its drawn
// rectangle must not run under another visible control beside it.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

#include "editor/Editor.h"
#include "editor/RouteSlots.h"
#include "processor/Processor.h"
#include "support/ComboBoxText.h"
#include "support/MessageLoop.h"
#include "ui/TextFit.h"

namespace
{
/** A text as one component draws it: what it says, the room its font needs and has, and where its glyphs
    fall in the component's own coordinates. */
struct ShownText
{
    juce::String text;
    float needed = 0.0f, room = 0.0f;
    juce::Rectangle<float> ink;
    bool whole = needed <= room + 0.01f;
};

juce::String describe (const juce::Component& c)
{
    const auto id = c.getComponentID();
    return id.isNotEmpty() ? id : juce::String (typeid (c).name());
}

/** A single line of text as the framework draws it, left-aligned in an area of a component. */
ShownText lineIn (juce::Rectangle<float> area, const juce::Font& font, const juce::String& text)
{
    const float width = font.getStringWidthFloat (text);
    const float height = juce::jmin (font.getHeight(), area.getHeight());
    return { text, width, area.getWidth(),
             { area.getX(), area.getCentreY() - height / 2.0f, juce::jmin (width, area.getWidth()), height } };
}

juce::Rectangle<float> textArea (const juce::Label& label, juce::Rectangle<int> bounds)
{
    return label.getBorderSize().subtractedFrom (bounds).toFloat();
}

/** What a component shows as text, if it is a label, button, box or parameter control; empty otherwise. */
std::optional<ShownText> shownText (juce::Component& c)
{
    if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
    {
        for (auto* child : box->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return lineIn (textArea (*label, label->getBounds()), label->getFont(), tesk::test::shownText (*box));
        return {};
    }
    if (auto* label = dynamic_cast<juce::Label*> (&c))
    {
        if (dynamic_cast<juce::Slider*> (c.getParentComponent()) != nullptr) // a value box
            return lineIn (textArea (*label, label->getLocalBounds()), label->getFont(), label->getText());
        // A label may wrap its text onto the lines it holds; reported against the width of one line.
        const auto ink = ui::layOutLabel (*label).getBoundingBox (0, -1, false);
        return ShownText { label->getText(), label->getFont().getStringWidthFloat (label->getText()),
                           textArea (*label, label->getLocalBounds()).getWidth(), ink, ui::labelShowsWholeText (*label) };
    }
    if (auto* button = dynamic_cast<juce::TextButton*> (&c))
    {
        const auto font = button->getLookAndFeel().getTextButtonFont (*button, button->getHeight());
        const auto area = ui::buttonTextArea (*button, font).toFloat();
        auto shown = lineIn (area, font, button->getButtonText());
        shown.ink.setCentre (area.getCentre()); // centred
        return shown;
    }
    if (auto* toggle = dynamic_cast<juce::ToggleButton*> (&c))
    {
        // As the framework's look draws a toggle: its text right of the tick box.
        const float size = juce::jmin (15.0f, (float) toggle->getHeight() * 0.75f);
        return lineIn (toggle->getLocalBounds().withTrimmedLeft (juce::roundToInt (size * 1.1f) + 10).withTrimmedRight (2).toFloat(),
                       juce::Font (size), toggle->getButtonText());
    }
    if (auto* control = dynamic_cast<ParameterControl*> (&c))
    {
        if (control->label.isEmpty())
            return {};
        // The caption is drawn bold 11 in what the dial leaves: a column at the left, or a row on top.
        const juce::Font font (11.0f, juce::Font::bold);
        const auto area = (control->horizontal ? control->getLocalBounds().withWidth (control->dial.getX())
                                               : control->getLocalBounds().withHeight (control->dial.getY())).toFloat();
        auto shown = lineIn (area, font, control->label);
        if (! control->horizontal)
            shown.ink.setCentre (area.getCentre());
        return shown;
    }
    return {};
}

struct Finding
{
    std::vector<juce::String> cut, covered;
    int measured = 0;
};

void measure (juce::Component& c, Finding& found)
{
    for (auto* child : c.getChildren())
    {
        if (! child->isVisible())
            continue;
        const auto shown = shownText (*child);
        if (shown && shown->text.trim().isNotEmpty())
        {
            ++found.measured;
            if (! shown->whole)
                found.cut.push_back (describe (*child) + " \"" + shown->text + "\" needs " + juce::String (shown->needed, 1)
                                     + " of " + juce::String (shown->room, 1));
            // Its glyphs, in the parent's coordinates, against every other visible control beside it; a sibling
            // that holds the whole control is a layer above or below it (the wire layer, a panel), not a neighbour.
            const auto ink = shown->ink + child->getPosition().toFloat();
            for (auto* other : c.getChildren())
                if (other != child && other->isVisible() && ! other->getBounds().contains (child->getBounds())
                    && ! child->getBounds().contains (other->getBounds()) && other->getBounds().toFloat().intersects (ink))
                    found.covered.push_back (describe (*child) + " \"" + shown->text + "\" runs under " + describe (*other));
        }
        if (dynamic_cast<juce::ComboBox*> (child) == nullptr)
            measure (*child, found);
    }
}

struct TextFit : testing::Test
{
    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    std::unique_ptr<TeskEditor> editor = std::make_unique<TeskEditor> (*processor, juce::File(), juce::File());

    void set (int parameter, float value)
    {
        auto* object = processor->parameterObjects[(size_t) parameter];
        object->setValueNotifyingHost (object->convertTo0to1 (value));
    }

    void expectAllFit (const char* screen, juce::Component& root)
    {
        SCOPED_TRACE (screen);
        Finding found;
        measure (root, found);
        EXPECT_GE (found.measured, 3) << "the walk found the texts";
        for (const auto& line : found.cut)
            ADD_FAILURE() << "cut: " << line;
        for (const auto& line : found.covered)
            ADD_FAILURE() << "covered: " << line;
    }
};
} // namespace

TEST_F (TextFit, TheMainWindowAndItsPanelsShowEveryTextWhole)
{
    ASSERT_EQ (editor->getWidth(), 1380);
    expectAllFit ("main window", editor->canvas);

    editor->showFilterFxPanel();
    expectAllFit ("filter and effects panel", *editor->filterFxPanel);
    editor->filterFxPanel->setVisible (false);

    editor->showReesePanel();
    expectAllFit ("unison panel", *editor->reesePanel);
    editor->reesePanel->setVisible (false);

    editor->showUserSave();
    ASSERT_NE (editor->savePanel, nullptr);
    expectAllFit ("save panel", *editor->savePanel);
    editor->savePanel->setVisible (false);

    const int p = tesk::slotParams[0];
    set (p + 2, 0.5f);
    set (p, 1.0f);
    editor->showRouteAmount (0);
    ASSERT_NE (editor->routeAmountPanel, nullptr);
    expectAllFit ("route amount panel", *editor->routeAmountPanel);
}

TEST_F (TextFit, TheOverlaysShowEveryTextWhole)
{
    editor->toggleSettings();
    expectAllFit ("settings", *editor->settingsOverlay);
    editor->toggleSettings();

    editor->expandDrawing (editor->waveA);
    expectAllFit ("drawing overlay", *editor->drawingOverlay);
    editor->closeOverlays();

    editor->showMorph (editor->waveA);
    expectAllFit ("morph panel", *editor->morphPanel);
    editor->closeOverlays();

    const char* sources[] { "workshop: LFO 1", "workshop: LFO 2", "workshop: LFO 3", "workshop: sequencer",
                            "workshop: envelope 1", "workshop: envelope 2", "workshop: amplitude envelope" };
    for (int source = 0; source < 7; ++source)
    {
        editor->showModulationWorkshop (source);
        expectAllFit (sources[source], *editor->workshop);
    }
}
