/*
 * Opens a link in the browser. On Linux and BSD it starts xdg-open directly and returns the
 * process; elsewhere the framework opens the link and nothing is returned.
 */
#include "updates/LinkOpener.h"

namespace tesk::updates
{
std::unique_ptr<juce::ChildProcess> openInBrowser (const juce::String& url)
{
#if JUCE_LINUX || JUCE_BSD
    auto process = std::make_unique<juce::ChildProcess>();
    if (! process->start (juce::StringArray { "xdg-open", url }, 0))
        return nullptr;
    return process;
#else
    juce::URL (url).launchInDefaultBrowser();
    return nullptr;
#endif
}
} // namespace tesk::updates
