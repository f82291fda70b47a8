#pragma once

// An editor on a fresh processor for the routing tools' tests: routes set straight through the host
// parameters, mouse events built on the canvas (layer and canvas coordinates agree), and a processor listener
// that counts host change gestures.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "editor/Editor.h"
#include "editor/RouteSlots.h"
#include "processor/Processor.h"
#include "support/MouseEvents.h"

namespace cablefixture
{
// Route sources the routing tests pick, by their number in the source list.
inline constexpr int lfo1 = 1;
inline constexpr int macro1 = 11;

struct GestureCounter : juce::AudioProcessorListener
{
    int begun = 0, ended = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begun; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ended; }
};

struct CableFixture : testing::Test
{
    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    std::unique_ptr<TeskEditor> editor = std::make_unique<TeskEditor> (*processor, juce::File(), juce::File());
    GestureCounter gestures;

    CableFixture()
    {
        for (int s = 0; s < tesk::numRouteSlots; ++s) // no route of the default sound gets in the way
            set (tesk::slotParams[(size_t) s], 0.0f);
        processor->addListener (&gestures);
        // A real popup window needs a window manager the virtual display lacks: menus are recorded instead.
        editor->openMenu = [this] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, std::function<void (int)> done)
        {
            shownMenu = menu;
            menuTarget = options.getTargetComponent();
            menuDone = std::move (done);
        };
    }

    std::optional<juce::PopupMenu> shownMenu;
    juce::Component* menuTarget = nullptr;
    std::function<void (int)> menuDone;
    ~CableFixture() override
    {
        editor.reset();
        processor->removeListener (&gestures);
    }

    void set (int parameter, float value)
    {
        auto* object = processor->parameterObjects[(size_t) parameter];
        object->setValueNotifyingHost (object->convertTo0to1 (value));
    }
    float value (int parameter) const { return processor->parameterValues[(size_t) parameter]->load(); }

    /** Route slot 0-11 from a source to an A/B destination 0-23, at a depth. */
    void route (int slot, int source, int destination, float depth = 0.5f)
    {
        const int p = tesk::slotParams[(size_t) slot];
        set (p + 1, (float) destination);
        set (p + 2, depth);
        set (p, (float) source);
    }

    juce::MouseEvent at (juce::Point<float> p, juce::ModifierKeys mods = tesk::test::leftButton, int clicks = 1)
    {
        return tesk::test::mouseEvent (editor->canvas, p, mods, clicks);
    }

    TeskEditor::WireGeometry geometry (int slot)
    {
        TeskEditor::WireGeometry g;
        EXPECT_TRUE (editor->wireGeometry (slot, g)) << "slot " << slot;
        return g;
    }

    void showWiring()
    {
        editor->showWiring.setToggleState (true, juce::dontSendNotification);
        editor->showWiring.onClick();
    }

    juce::Rectangle<float> canvasBoundsOf (juce::Component& c)
    {
        return editor->canvas.getLocalArea (c.getParentComponent(), c.getBounds()).toFloat();
    }

    juce::Component& control (int p)
    {
        if (auto* box = editor->parameterBoxes[(size_t) p].get())
            return *box;
        return *editor->parameterControls[(size_t) p];
    }
};

/** The texts of a menu's items in order (separators and headers as they are), with their ids and flags. */
struct MenuLine
{
    int id;
    juce::String text;
    bool enabled;
    bool submenu;
};

inline std::vector<MenuLine> lines (const juce::PopupMenu& menu)
{
    std::vector<MenuLine> out;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            out.push_back ({ 0, "---", false, false });
        else
            out.push_back ({ item.itemID, item.text, item.isEnabled, item.subMenu != nullptr });
    }
    return out;
}
} // namespace cablefixture
