/*
 * Fetches one URL through the framework's web stream under a deadline for the whole request. get
 * registers its stream so that cancel can reach it, runs a watchdog thread that cancels the stream
 * once the budget runs out, and lets transfer read a bounded body. Once cancel has run, cancelled
 * stays set, so every later get returns at once.
 */
#include "updates/HttpTransport.h"

#include "updates/BoundedJson.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

namespace tesk::updates
{
namespace
{
const juce::String couldNotCheck ("Could not check for updates. Please try again later.");
const juce::String timedOutText ("Update check timed out. Please try again later.");
const juce::String cancelledText ("Cancelled");

// Cancels the stream when the request outlasts its budget; stopped and joined on every way out of get.
class Watchdog
{
public:
    Watchdog (int budgetMs, std::shared_ptr<juce::WebInputStream> watched)
        : stream (std::move (watched)),
          thread ([this, budgetMs] { watch (budgetMs); })
    {
    }

    // done is set under the mutex so the waiting thread cannot miss the notify; the join means the
    // stream is never cancelled after get has left.
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> guard (mutex);
            done = true;
        }
        wake.notify_all();
        thread.join();
    }

    bool timedOut() const { return expired.load(); }

private:
    std::shared_ptr<juce::WebInputStream> stream;
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::atomic<bool> expired { false };
    std::thread thread; // last: starts once everything it reads exists

    void watch (int budgetMs)
    {
        std::unique_lock<std::mutex> guard (mutex);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (budgetMs);
        // The predicate returns true when done was set before the deadline. expired is set before
        // the cancel, so get, which reads it after transfer returns, reports a timeout rather than
        // a plain failure.
        if (wake.wait_until (guard, deadline, [this] { return done; }))
            return;
        expired = true;
        guard.unlock();
        stream->cancel();
    }
};
} // namespace

HttpTransport::HttpTransport (int timeout) : timeoutMs (timeout) {}

Response HttpTransport::get (const juce::String& url)
{
    // A GET request, not a POST.
    auto stream = std::make_shared<juce::WebInputStream> (juce::URL (url), false);
    stream->withConnectionTimeout (timeoutMs)
        .withNumRedirectsToFollow (0)
        .withExtraHeaders ("Accept: application/json\r\n");

    {
        std::lock_guard<std::mutex> guard (lock);
        // Checking cancelled and registering active under one lock leaves no gap: a concurrent
        // cancel either finds the stream or is seen here.
        if (cancelled)
            return { 0, {}, cancelledText };
        active = stream;
    }

    // Clears active on every way out once it is registered, exceptions included.
    struct ActiveReset
    {
        HttpTransport& owner;
        ~ActiveReset()
        {
            std::lock_guard<std::mutex> guard (owner.lock);
            owner.active.reset();
        }
    } reset { *this };

    Response response;
    {
        Watchdog watchdog (timeoutMs, stream); // destroyed (joined) before active is reset
        response = transfer (*stream);
        // A timeout replaces whatever transfer made of the cut-short stream.
        if (watchdog.timedOut())
            response = { 0, {}, timedOutText };
    }
    return response;
}

Response HttpTransport::transfer (juce::WebInputStream& stream)
{
    const Response failure { 0, {}, couldNotCheck };
    if (! stream.connect (nullptr))
        return failure;

    juce::MemoryOutputStream body (256);
    char buffer[2048];
    while (! stream.isExhausted())
    {
        // The size check comes before each read, so the body can overshoot largestBody by up to
        // one buffer and is then rejected below; a body of exactly 32,768 bytes passes only if the
        // stream ends there.
        if (stream.isError() || body.getDataSize() > (size_t) largestBody)
            break;
        const int got = stream.read (buffer, (int) sizeof (buffer));
        if (got <= 0)
            break;
        body.write (buffer, (size_t) got);
    }

    // A status of 0 means no HTTP response was received.
    const int status = stream.getStatusCode();
    if (stream.isError() || body.getDataSize() > (size_t) largestBody || status == 0)
        return failure;

    // The transfer itself completed: bytes that are not text are the server's fault, and as an empty body
    // they fail as an invalid manifest, or as the status says.
    return { status, decodeUtf8 (body.getData(), body.getDataSize()).value_or (juce::String()), {} };
}

void HttpTransport::cancel()
{
    // The stream is copied out under the lock and cancelled outside it.
    std::shared_ptr<juce::WebInputStream> running;
    {
        std::lock_guard<std::mutex> guard (lock);
        cancelled = true;
        running = active;
    }
    if (running != nullptr)
        running->cancel();
}
} // namespace tesk::updates
