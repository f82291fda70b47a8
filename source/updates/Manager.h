#pragma once

// The one update checker of a process. A worker thread checks the configured endpoint in the background:
// at once, then every minute, fetching at most once a day (a manual check may fetch again after a
// minute); processes share a cache file and take turns through a named process lock, so one of them at a
// time talks to the endpoint and all obey the same throttle. Holders share it through
// juce::SharedResourcePointer<tesk::updates::Manager>; the last one to let go stops the worker.
//
// Threads:
// - Message thread: construction and destruction (which cancels the transfer and joins the worker),
//   snapshot and check. They take the mutex only briefly and never wait for the network.
// - Worker thread: run and perform, the cache file, the evaluation and the transfer. The mutex is never
//   held during file or network access or evaluation; lastAttempt is the worker's alone.
// - A configuration that is not valid starts no thread and reports that checks are not configured.

#include "updates/Config.h"
#include "updates/Snapshot.h"
#include "updates/Transport.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace tesk::updates
{
class Manager
{
public:
    /** This build's configuration, the cache folder "Teskworks/Vintrel/Updates" under the user's
        application-data folder and an HTTPS transport with an 8-second budget. */
    Manager();

    /** The cache file is folder / cache key + ".json". */
    Manager (Config config, const juce::File& folder, std::unique_ptr<Transport> transport);

    ~Manager();

    Snapshot snapshot() const;

    /** Queues a check unless one is pending or under way or no worker runs; a second click is ignored. */
    void check (bool manual);

    const Config& configuration() const noexcept { return config; }

    /** The cache folder of this build's manager. */
    static juce::File defaultFolder();

private:
    const Config config;
    const juce::File cacheFile;
    const std::unique_ptr<Transport> transport;
    mutable std::mutex mutex;
    std::condition_variable wakeUp;
    Snapshot published;           // guarded by mutex
    bool stopping = false;        // guarded by mutex
    bool checkRequested = true;   // guarded by mutex; the first check runs at once
    bool manualRequested = false; // guarded by mutex
    juce::int64 lastAttempt = 0;  // worker only
    std::thread worker;

    void run();
    void perform (bool manual);
    bool throttled (juce::int64 now, juce::int64 cachedAttempt, bool manual);
    void publishFetched (Snapshot fetched);

    JUCE_DECLARE_NON_COPYABLE (Manager)
};
} // namespace tesk::updates
