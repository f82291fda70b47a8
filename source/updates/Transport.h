#pragma once

// How the update manager fetches its manifest: one GET at a time, cancellable from another thread.
//
// Threads: get runs on the manager's worker; cancel may come from any thread while get runs.

#include <juce_core/juce_core.h>

namespace tesk::updates
{
struct Response
{
    int statusCode = 0;  // 0 when there was none
    juce::String body;   // decoded as UTF-8; empty when the bytes are not UTF-8 text
    juce::String error;  // empty when the transfer completed; otherwise the text to show
};

class Transport
{
public:
    virtual ~Transport() = default;

    virtual Response get (const juce::String& url) = 0;

    /** Ends the request under way with a failure and refuses every later one. */
    virtual void cancel() = 0;
};
} // namespace tesk::updates
