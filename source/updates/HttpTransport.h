#pragma once

// The update manifest over HTTP(S), through the framework's web stream (libcurl here, which checks
// certificates against the system's authorities). Any URL is fetched as given: only trusted https links
// reach it (the configuration is checked before the manager starts). No redirect is followed; the body is
// limited to 32,768 bytes; a watchdog cancels a request that outlasts its budget, since the framework rounds
// curl's timeouts up to whole seconds and bounds no transfer as a whole.
//
// Threads: get on one thread at a time (the manager's worker); cancel from any thread. The lock is never
// held while the stream works; each get runs one short-lived watchdog thread.

#include "updates/Transport.h"

#include <memory>
#include <mutex>

namespace tesk::updates
{
class HttpTransport : public Transport
{
public:
    static constexpr int largestBody = 32768;

    /** timeoutMs is the connection timeout and the budget of the whole request. */
    explicit HttpTransport (int timeoutMs);

    Response get (const juce::String& url) override;
    void cancel() override;

private:
    const int timeoutMs;
    std::mutex lock;
    bool cancelled = false;                          // guarded by lock
    std::shared_ptr<juce::WebInputStream> active;    // guarded by lock; the request under way

    Response transfer (juce::WebInputStream& stream);
};
} // namespace tesk::updates
