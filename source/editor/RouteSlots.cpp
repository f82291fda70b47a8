/*
 * Reads one route slot (0-11) from the processor's atomic parameter values. A slot's source,
 * destination and depth are slotParams[slot] plus 0, 1 and 2. Its mute and extra destinations come
 * from helpers that take the 1-based slot number. routeTarget combines the four destination values
 * into one parameter.
 */
#include "editor/RouteSlots.h"

#include "processor/Processor.h"

namespace tesk
{
float currentValue (const TeskProcessor& processor, int parameter)
{
    return processor.parameterValues[(size_t) parameter]->load();
}

int slotSource (const TeskProcessor& processor, int slot)
{
    return wholeRouteValue (currentValue (processor, slotParams[(size_t) slot]));
}

Param slotTarget (const TeskProcessor& processor, int slot)
{
    // The slot helpers below are numbered from 1, so slot 0 is number 1.
    const int number = slot + 1;
    return routeTarget (currentValue (processor, slotParams[(size_t) slot] + 1),
                        currentValue (processor, slotExtDestination (number)),
                        currentValue (processor, slotDepthDestination (number)),
                        currentValue (processor, slotFxDestination (number)));
}

float slotDepth (const TeskProcessor& processor, int slot)
{
    return currentValue (processor, slotParams[(size_t) slot] + 2);
}

bool slotMuted (const TeskProcessor& processor, int slot)
{
    // A mute value above 0.5 counts as muted.
    return currentValue (processor, slotMute (slot + 1)) > 0.5f;
}
} // namespace tesk
