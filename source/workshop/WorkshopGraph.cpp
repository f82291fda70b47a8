// The workshop's drawing area: the component and the plot rectangle. Its picture is painted in
// WorkshopGraphDisplay.cpp, its mouse editing, tools and conversion live in WorkshopGraphEditing.cpp.

#include "processor/Processor.h"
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
