// The workshop's drawing area: the plot rectangle and its background. The source's content, the playback
// marker, mouse editing, the tools, the drawing/breakpoint conversion, presets and starters are not built
// yet; their entry points are here so the handlers are wired already.

#include "processor/Processor.h"
#include "ui/Appearance.h"
#include "workshop/ModulationWorkshop.h"

ModulationWorkshop::Graph::Graph (ModulationWorkshop& owner) : workshop (owner)
{
}

ModulationWorkshop::Graph::~Graph() = default;

void ModulationWorkshop::Graph::mouseDown (const juce::MouseEvent& e)
{
    workshop.graphEvent (e, 0);
}

void ModulationWorkshop::Graph::mouseDrag (const juce::MouseEvent& e)
{
    workshop.graphEvent (e, 1);
}

void ModulationWorkshop::Graph::mouseUp (const juce::MouseEvent& e)
{
    workshop.graphEvent (e, 2);
}

void ModulationWorkshop::Graph::paint (juce::Graphics& g)
{
    workshop.paintGraph (g);
}

juce::Rectangle<float> ModulationWorkshop::plot() const
{
    const float w = (float) graph.getWidth(), h = (float) graph.getHeight();
    const float margin = source == 3 ? 60.0f : 18.0f;
    return { margin + 8.0f, 20.0f, std::max (0.0f, std::max (0.0f, w - margin) - 16.0f), std::max (0.0f, h - 40.0f) };
}

void ModulationWorkshop::paintGraph (juce::Graphics& g)
{
    const auto& palette = ui::activePalette;
    g.fillAll (palette.background);
    const auto area = plot();
    g.setColour (palette.outline);
    g.drawRect (area, 1.0f);
    for (const float f : { 0.25f, 0.5f, 0.75f })
        g.drawHorizontalLine ((int) (area.getY() + area.getHeight() * f), area.getX(), area.getRight());
}

void ModulationWorkshop::graphEvent (const juce::MouseEvent&, int)
{
}

void ModulationWorkshop::tool (int)
{
}

void ModulationWorkshop::convertMode()
{
}

void ModulationWorkshop::choosePreset (bool)
{
}

void ModulationWorkshop::starter (int)
{
}
