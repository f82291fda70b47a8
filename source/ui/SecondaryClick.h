#pragma once

// What counts as a secondary click on this program's controls (dials, boxes, cable jacks, wires): the right
// button, or the left button with ctrl held. (The framework's isPopupMenu ignores ctrl except on macOS.)
//
// Threads: message thread (mouse handlers).

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
inline bool isSecondaryClick (const juce::MouseEvent& e) noexcept
{
    return e.mods.isRightButtonDown() || (e.mods.isLeftButtonDown() && e.mods.isCtrlDown());
}
} // namespace ui
