/*
 * Runs update checks on one worker thread and publishes each outcome as a Snapshot, which other
 * threads copy under the mutex. The worker wakes on check() or after a minute, then runs perform.
 * perform takes a process lock keyed by the configuration, shows any cached manifest, applies the
 * throttle, records the attempt, fetches, and publishes through publishFetched. Destruction sets
 * stopping, cancels the transport and joins the worker.
 */
#include "updates/Manager.h"

#include "updates/HttpTransport.h"
#include "updates/Manifest.h"
#include "updates/UpdateCache.h"

#include <chrono>
#include <system_error>

namespace tesk::updates
{
namespace
{
constexpr int requestBudgetMs = 8000;
constexpr auto automaticInterval = std::chrono::seconds (60);
// The worker wakes every minute, but after a recorded attempt the throttle lets an automatic fetch
// through only once this interval has passed.
constexpr juce::int64 fetchInterval = 86'400'000; // automatic checks: once a day
constexpr juce::int64 manualInterval = 60'000;    // manual checks: once a minute

const juce::String notConfigured ("Update checks are not configured for this build.");
const juce::String couldNotStart ("Update service could not start.");
const juce::String checkFailed ("Update check failed. Please try again later.");
const juce::String otherInstance ("Another instance is checking for updates.");
const juce::String lastAttemptFailed ("The last update attempt did not complete successfully. You can retry manually.");
const juce::String checkedRecently ("Checked recently. Please wait a minute before retrying.");
const juce::String serverUnavailable ("Update server unavailable. Please try again later.");
const juce::String showingLast (" Showing the last successful result.");

// Tried once without waiting; left on every way out of a check.
class HeldProcessLock
{
public:
    // enter(0) tries once without waiting; held records whether exit is owed.
    explicit HeldProcessLock (const juce::String& name) : lock (name), held (lock.enter (0)) {}
    ~HeldProcessLock()
    {
        if (held)
            lock.exit();
    }
    bool isHeld() const noexcept { return held; }

private:
    juce::InterProcessLock lock;
    const bool held;
};
} // namespace

juce::File Manager::defaultFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Teskworks")
        .getChildFile ("Vintrel")
        .getChildFile ("Updates");
}

Manager::Manager() : Manager (Config::configured(), defaultFolder(), std::make_unique<HttpTransport> (requestBudgetMs)) {}

// An invalid configuration never starts the worker, so check() and the destructor find nothing to
// wake or join.
Manager::Manager (Config configuration, const juce::File& folder, std::unique_ptr<Transport> fetcher)
    : config (std::move (configuration)),
      cacheFile (folder.getChildFile (config.cacheKey() + ".json")),
      transport (std::move (fetcher))
{
    if (! config.valid())
    {
        published.state = Snapshot::notConfigured;
        published.message = notConfigured;
        return;
    }

    // checking stays true until the first pass publishes, so check() is ignored until then; that
    // pass begins when the worker's first minute-long wait ends.
    published.checking = true;
    try
    {
        worker = std::thread ([this] { run(); });
    }
    catch (const std::system_error&)
    {
        // Without a worker the error snapshot is final.
        published = error (couldNotStart);
    }
}

Manager::~Manager()
{
    {
        std::lock_guard<std::mutex> guard (mutex);
        stopping = true;
    }
    // Cancelling the transport ends a fetch under way so that the worker can reach the wait and
    // see stopping; it also makes any later get return at once.
    transport->cancel();
    wakeUp.notify_all();
    if (worker.joinable())
        worker.join();
}

Snapshot Manager::snapshot() const
{
    std::lock_guard<std::mutex> guard (mutex);
    return published;
}

void Manager::check (bool manual)
{
    {
        std::lock_guard<std::mutex> guard (mutex);
        // A request made while one is pending or running is dropped, together with its manual
        // flag.
        if (! worker.joinable() || stopping || published.checking)
            return;
        checkRequested = true;
        manualRequested = manual;
        published.checking = true;
    }
    wakeUp.notify_all();
}

void Manager::run()
{
    for (;;)
    {
        bool manual = false;
        {
            std::unique_lock<std::mutex> guard (mutex);
            // The wait ends on stopping, on a request, or after the interval; in the last case an
            // automatic pass runs.
            wakeUp.wait_until (guard, std::chrono::steady_clock::now() + automaticInterval,
                               [this] { return stopping || checkRequested; });
            if (stopping)
                return;
            manual = manualRequested;
            checkRequested = false;
            manualRequested = false;
            published.checking = true;
        }

        try
        {
            perform (manual);
        }
        catch (...)
        {
            std::lock_guard<std::mutex> guard (mutex);
            // An exception keeps an update on show but marks any other state failed.
            if (published.state != Snapshot::updateAvailable)
                published.state = Snapshot::failed;
            published.message = checkFailed;
            published.checking = false;
        }
    }
}

void Manager::perform (bool manual)
{
    const auto now = juce::Time::currentTimeMillis();

    const HeldProcessLock processLock ("VintrelUpdates-" + config.cacheKey());
    // Another process with the same cache key holds the lock: only the message changes, not the
    // state.
    if (! processLock.isHeld())
    {
        std::lock_guard<std::mutex> guard (mutex);
        published.checking = false;
        published.message = otherInstance;
        return;
    }

    auto cache = readCache (cacheFile);
    // A cached manifest counts only with a success time that is positive and not in the future; it
    // is shown with checking still true, since a fetch may follow.
    if (cache.lastSuccess > 0 && cache.lastSuccess <= now && cache.manifest.isNotEmpty())
    {
        auto cached = evaluate (cache.manifest, config);
        if (cached.state != Snapshot::failed)
        {
            cached.lastSuccess = cache.lastSuccess;
            cached.checking = true;
            std::lock_guard<std::mutex> guard (mutex);
            published = cached;
        }
        else
        {
            // No longer valid for this configuration (the trusted hosts changed, say): as if never fetched.
            cache.manifest.clear();
            cache.lastSuccess = 0;
        }
    }

    if (throttled (now, cache.lastAttempt, manual))
        return;

    // The attempt is also kept in memory, so the throttle holds even when the cache file cannot be
    // written.
    lastAttempt = now;
    cache.lastAttempt = now;
    writeCache (cacheFile, cache); // the attempt is on disk before the transfer starts
    {
        std::lock_guard<std::mutex> guard (mutex);
        published.checking = true;
    }

    const auto response = transport->get (config.manifestUrl);
    Snapshot fetched;
    if (response.error.isNotEmpty())
        fetched = error (response.error);
    else if (response.statusCode != 200)
        fetched = error (serverUnavailable);
    else
        fetched = evaluate (response.body, config);

    // Only results that did not fail are cached, and the success time is taken after the fetch.
    if (fetched.state != Snapshot::failed)
    {
        cache.manifest = response.body;
        cache.lastSuccess = juce::Time::currentTimeMillis();
        writeCache (cacheFile, cache);
    }
    fetched.lastSuccess = cache.lastSuccess;
    publishFetched (fetched);
}

bool Manager::throttled (juce::int64 now, juce::int64 cachedAttempt, bool manual)
{
    // The latest attempt is the later of the file's (ignored when in the future) and this
    // process's. With an attempt 30 s ago, both kinds are throttled; at 90 s a manual check goes
    // through; with no attempt at all nothing is throttled.
    const auto last = juce::jmax (cachedAttempt > now ? 0 : cachedAttempt, lastAttempt);
    const auto since = now - last;
    if (last <= 0 || now < last || since >= fetchInterval || (manual && since >= manualInterval))
        return false;

    std::lock_guard<std::mutex> guard (mutex);
    published.checking = false;
    if (manual)
        published.message = checkedRecently;
    else if (published.state == Snapshot::idle)
    {
        published.state = Snapshot::failed;
        published.message = lastAttemptFailed;
    }
    return true;
}

void Manager::publishFetched (Snapshot fetched)
{
    std::lock_guard<std::mutex> guard (mutex);
    if (fetched.state == Snapshot::failed && published.state == Snapshot::updateAvailable)
    {
        // A failure never replaces an update on show; it only says why the check did not refresh it.
        published.message = fetched.message + showingLast;
        published.checking = false;
        return;
    }
    // Any other result replaces the snapshot whole, its checking flag cleared.
    fetched.checking = false;
    published = fetched;
}
} // namespace tesk::updates
