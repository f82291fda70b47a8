// The editor's full-canvas overlays: the drawing overlay, the modulation workshop and the morph panel, at
// most one at a time, each closed through a call posted to the message loop so that an overlay is never
// deleted inside its own button or key handler.

#include "editor/Editor.h"

#include "processor/Processor.h"

// The view goes back where it stood among the canvas's children, so whatever lay above it still does.
void TeskEditor::deleteDrawingOverlay()
{
    if (drawingOverlay == nullptr)
        return;
    auto& view = drawingOverlay->waveView;
    canvas.addChildComponent (view, drawingViewIndex);
    view.setVisible (true);
    drawingOverlay.reset();
    resized();
}

void TeskEditor::closeOverlays()
{
    workshop.reset();
    deleteDrawingOverlay();
    morphPanel.reset();
}

std::function<void()> TeskEditor::postedClose (bool morph)
{
    const juce::WeakReference<TeskEditor> editor (this);
    return [editor, morph]
    {
        juce::MessageManager::callAsync (
            [editor, morph]
            {
                auto* owner = editor.get();
                if (owner == nullptr)
                    return;
                if (morph)
                {
                    owner->morphPanel.reset();
                    return;
                }
                owner->workshop.reset();
                owner->deleteDrawingOverlay();
            });
    };
}

void TeskEditor::showOverlay (juce::Component& overlay)
{
    canvas.addAndMakeVisible (overlay);
    overlay.setBounds (canvas.getLocalBounds());
    overlay.toFront (true);
    if (overlay.isShowing())
        overlay.grabKeyboardFocus();
}

void TeskEditor::expandDrawing (WaveView& view)
{
    if (view.kind < 0)
    {
        showModulationWorkshop (-view.kind - 1);
        return;
    }
    workshop.reset();
    morphPanel.reset();
    if (drawingOverlay != nullptr)
        return;
    drawingViewIndex = canvas.getIndexOfChildComponent (&view);
    drawingOverlay = std::make_unique<DrawingOverlay> (view);
    drawingOverlay->onClose = postedClose (false);
    showOverlay (*drawingOverlay);
}

void TeskEditor::showModulationWorkshop (int source)
{
    closeOverlays();
    hideSettings();
    reesePanel->setVisible (false);
    if (savePanel != nullptr)
        savePanel->setVisible (false);
    if (routeAmountPanel != nullptr)
        routeAmountPanel->setVisible (false);
    workshop = std::make_unique<ModulationWorkshop> (teskProcessor, source);
    workshop->onClose = postedClose (false);
    showOverlay (*workshop);
}

void TeskEditor::showMorph (WaveView& view)
{
    workshop.reset();
    deleteDrawingOverlay();
    hideSettings();
    if (savePanel != nullptr)
        savePanel->setVisible (false);
    morphPanel = std::make_unique<MorphPanel> (view);
    morphPanel->onClose = postedClose (true);
    showOverlay (*morphPanel);
}
