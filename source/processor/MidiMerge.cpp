/*
 * Merges the checked host walk and the keyboard's placed events into one sample-ordered stream,
 * taking one event per call of next.
 */
#include "processor/MidiMerge.h"

namespace tesk
{
MidiMerge::MidiMerge (HostMidiWalk hostEvents, std::span<const ShortMidiEvent> keyboardEvents) noexcept
    : host (hostEvents), keyboard (keyboardEvents)
{
}

bool MidiMerge::next (int sample, bool everything, MidiEvent& out) noexcept
{
    const bool hostLeft = ! host.atEnd();
    const bool keyboardLeft = keyboardTaken < keyboard.size();
    if (! hostLeft && ! keyboardLeft)
        return false;

    const bool fromHost = hostLeft
                          && (! keyboardLeft || host.current().samplePosition <= keyboard[keyboardTaken].samplePosition);
    const MidiEvent event = fromHost ? host.current() : keyboard[keyboardTaken].view();
    // Only the earlier head is tested; when it is not yet due, nothing is consumed, so a later
    // call with a larger sample takes it.
    if (! everything && event.samplePosition > sample)
        return false;

    if (fromHost)
        host.next();
    else
        ++keyboardTaken;
    out = event;
    return true;
}
} // namespace tesk
