// The Settings button and the settings overlay it opens: made on first use, then only hidden and shown.

#include "editor/Editor.h"

#include "processor/Processor.h"

void TeskEditor::hideSettings()
{
    if (settingsOverlay == nullptr)
        return;
    settingsOverlay->setVisible (false);
    settingsButton.setToggleState (false, juce::dontSendNotification);
}

void TeskEditor::toggleSettings()
{
    reesePanel->setVisible (false);
    morphPanel.reset();
    if (settingsOverlay != nullptr && settingsOverlay->isVisible())
    {
        hideSettings();
        if (settingsButton.isShowing())
            settingsButton.grabKeyboardFocus();
        return;
    }
    workshop.reset();
    deleteDrawingOverlay();
    if (settingsOverlay == nullptr)
    {
        settingsOverlay = std::make_unique<SettingsOverlay> (teskProcessor);
        settingsOverlay->onClose = [this] { toggleSettings(); };
        settingsOverlay->onScale = [this] (int percent)
        { setSize (designWidth * percent / 100, designHeight * percent / 100); };
        canvas.addAndMakeVisible (*settingsOverlay);
    }
    // The button stays usable through the veil: it closes the overlay and shows "Update!".
    settingsOverlay->passThrough = settingsButton.getBounds();
    settingsOverlay->refresh();
    settingsOverlay->setBounds (0, 0, designWidth, designHeight);
    settingsOverlay->setVisible (true);
    settingsOverlay->toFront (true);
    settingsButton.setToggleState (true, juce::dontSendNotification);
    if (settingsOverlay->isShowing())
        settingsOverlay->grabKeyboardFocus();
}
