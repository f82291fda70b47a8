#pragma once

// Shared by the update checker's tests: a configuration with a link of the test's own (so no two tests
// share a cache key or process lock), manifests, a scripted transport and a bounded wait for the worker.

#include "updates/Manager.h"
#include "updates/Transport.h"
#include "updates/UpdateCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace update_fixtures
{
/** An hour in milliseconds, the unit of the cache's times. */
inline constexpr juce::int64 hour = 3'600'000;

inline tesk::updates::Config configFor (const juce::String& name)
{
    const auto path = name.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-");
    return { "1.4.0", "stable", "", "https://updates.example.com/" + path + "/" + juce::Uuid().toString() + ".json",
             "updates.example.com", "", "linux", "0123abcd" };
}

inline juce::String manifestOffering (const juce::String& version, const juce::String& padding = {})
{
    return "{\"schemaVersion\": 1, \"releases\": [{\"version\": \"" + version
           + "\", \"channel\": \"stable\", \"platform\": \"linux\", "
             "\"updateUrl\": \"https://updates.example.com/get/" + version + "\", "
             "\"releaseNotesUrl\": \"https://updates.example.com/notes/" + version + "\", "
             "\"message\": \"Release " + version + " notes.\"}]" + padding + "}";
}

// The test's side of a scripted transport, shared by the transports of every manager a test makes: what
// it answers, what it was asked, and whether it holds a request until that transport is cancelled or the
// test releases it (ten seconds at most, so a fault cannot hang the run).
struct FakeServer
{
    std::mutex mutex;
    std::condition_variable wake;
    std::function<tesk::updates::Response()> respond;
    std::vector<juce::String> requests;
    bool holdUntilCancelled = false;
    bool holdUntilReleased = false;
    bool released = false;

    void release()
    {
        {
            std::lock_guard<std::mutex> guard (mutex);
            released = true;
        }
        wake.notify_all();
    }

    int requestCount()
    {
        std::lock_guard<std::mutex> guard (mutex);
        return (int) requests.size();
    }
};

class FakeTransport : public tesk::updates::Transport
{
public:
    explicit FakeTransport (std::shared_ptr<FakeServer> s) : server (std::move (s)) {}

    tesk::updates::Response get (const juce::String& url) override
    {
        std::unique_lock<std::mutex> guard (server->mutex);
        server->requests.push_back (url);
        server->wake.notify_all();
        if (server->holdUntilCancelled)
            server->wake.wait_for (guard, std::chrono::seconds (10), [this] { return cancelled; });
        if (server->holdUntilReleased)
            server->wake.wait_for (guard, std::chrono::seconds (10), [this] { return cancelled || server->released; });
        if (cancelled)
            return { 0, {}, "Cancelled" };
        const auto respond = server->respond;
        guard.unlock();
        return respond ? respond() : tesk::updates::Response { 0, {}, "no answer scripted" };
    }

    void cancel() override
    {
        std::lock_guard<std::mutex> guard (server->mutex);
        cancelled = true;
        server->wake.notify_all();
    }

private:
    std::shared_ptr<FakeServer> server;
    bool cancelled = false; // guarded by the server's mutex
};

/** Polls until the manager has no check under way; fails the test after five seconds. */
inline tesk::updates::Snapshot settled (const tesk::updates::Manager& manager)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);
    auto s = manager.snapshot();
    while (s.checking && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
        s = manager.snapshot();
    }
    EXPECT_FALSE (s.checking) << "the check did not end within five seconds";
    return s;
}

/** A folder of the test's own, removed with the fixture. */
struct TemporaryFolder
{
    juce::File folder = juce::File::createTempFile ("updates");
    TemporaryFolder() { folder.createDirectory(); }
    ~TemporaryFolder() { folder.deleteRecursively(); }
};
} // namespace update_fixtures
