#pragma once

// Opens a trusted link in the user's browser. On Linux the framework would hand the link to /bin/sh inside
// plain double quotes, where "$(", a backquote or a double quote in it would be the shell's to act on; here
// xdg-open gets the link as its one argument and no shell sees it.
//
// Threads: message thread.

#include <juce_core/juce_core.h>

#include <memory>

namespace tesk::updates
{
/** Starts the browser on url, which the caller has already checked. Returns the started process, for its
    owner to collect once it ends; null when nothing could be started (as silent as a refused link) or where
    the framework opens the link itself. */
std::unique_ptr<juce::ChildProcess> openInBrowser (const juce::String& url);
} // namespace tesk::updates
