/*
 * Tests Manager, which checks for updates on a worker and publishes Snapshots, wired to a
 * FakeTransport that records requests in, and takes answers from, a shared FakeServer, with a
 * temporary folder holding its cache file. Each test's Config comes from configFor and the running
 * test's name, and the cache file is named by config.cacheKey(), so table-driven tests give each
 * case its own config and server. A test typically seeds the cache with writeCache, builds a
 * Manager, waits with settled, then checks the snapshot, the server's requests and what the cache
 * holds. A second Manager over the same folder plays another process sharing the cache.
 */
#include "UpdateFixtures.h"

#include "support/HelperProcess.h"
#include "support/OutsideFiles.h"

#include <functional>

using namespace update_fixtures;
using tesk::updates::CacheContent;
using tesk::updates::Config;
using tesk::updates::Manager;
using tesk::updates::Response;
using tesk::updates::Snapshot;

namespace
{
// Milliseconds, the unit of every timestamp in the cache and in snapshots.
constexpr juce::int64 minute = 60'000;

// Reported when a manual check comes too soon after the last attempt: the throttle table has 30
// seconds refused and 61 seconds fetching.
const juce::String checkedRecently ("Checked recently. Please wait a minute before retrying.");
// Shown when an automatic check is throttled and no valid cached manifest is left to show.
const juce::String lastAttemptFailed ("The last update attempt did not complete successfully. You can retry manually.");
// Expected for every answer that is not a 200, such as 404, 302 and 503.
const juce::String unavailable ("Update server unavailable. Please try again later.");

// Wall-clock time, the same clock as the cache timestamps, so tests can bracket lastSuccess
// between readings taken before and after.
juce::int64 now() { return juce::Time::currentTimeMillis(); }

class UpdateManager : public testing::Test
{
protected:
    TemporaryFolder temporary;
    // Shared so the test and the transport of each later Manager see one server; tests that
    // reassign it before makeManager hand only the new managers the new server.
    std::shared_ptr<FakeServer> server = std::make_shared<FakeServer>();
    Config config = configFor (testing::UnitTest::GetInstance()->current_test_info()->name());

    // The cache lives at <cacheKey>.json in the folder; a config change can change the key and so
    // the file, as the allowedHosts case shows.
    juce::File cacheFile() const { return temporary.folder.getChildFile (config.cacheKey() + ".json"); }
    void writeCache (const CacheContent& content) const { tesk::updates::writeCache (cacheFile(), content); }
    CacheContent readCache() const { return tesk::updates::readCache (cacheFile()); }

    // Every request after this gets a copy of response; the server's mutex is taken because a
    // worker may be running.
    void answer (Response response)
    {
        std::lock_guard<std::mutex> guard (server->mutex);
        server->respond = [response] { return response; };
    }

    // Each call builds a new Manager over the same folder and server, which is how tests play a
    // second process that reads the same cache.
    std::unique_ptr<Manager> makeManager()
    {
        return std::make_unique<Manager> (config, temporary.folder, std::make_unique<FakeTransport> (server));
    }
};
} // namespace

TEST (UpdateManagerOfThisBuild, IsNotConfiguredAndNeverChecks)
{
    // A default-built Manager has no configuration: it reports notConfigured, and a manual check
    // must not even mark itself as checking.
    Manager manager;
    auto s = manager.snapshot();
    EXPECT_EQ (s.state, Snapshot::notConfigured);
    EXPECT_EQ (s.message, "Update checks are not configured for this build.");
    EXPECT_FALSE (s.checking);

    manager.check (true);
    s = manager.snapshot();
    EXPECT_FALSE (s.checking) << "a check was queued without a worker";
    EXPECT_EQ (s.state, Snapshot::notConfigured);
}

TEST_F (UpdateManager, AnInvalidConfigurationNeverFetches)
{
    // Narrowing the trusted hosts to one other host makes the configuration invalid, so the
    // manager must report notConfigured.
    config.allowedHosts = "cdn.example.com";
    answer ({ 200, manifestOffering ("1.5.0"), {} });
    {
        auto manager = makeManager();
        manager->check (true);
        EXPECT_EQ (manager->snapshot().state, Snapshot::notConfigured);
    }
    // Checked after the manager is destroyed, so no worker can still be running: nothing was
    // fetched and no cache file was written.
    EXPECT_EQ (server->requestCount(), 0);
    EXPECT_FALSE (cacheFile().exists());
}

TEST_F (UpdateManager, FetchesAtOnceCachesTheManifestAndPublishesTheResult)
{
    const auto body = manifestOffering ("1.5.0");
    answer ({ 200, body, {} });
    const auto before = now();
    // No check call is made: a configured manager starts an automatic check on construction, and
    // settled waits for it.
    auto manager = makeManager();
    const auto s = settled (*manager);
    const auto after = now();

    EXPECT_EQ (s.state, Snapshot::updateAvailable);
    EXPECT_EQ (s.message, "Vintrel 1.5.0 is available.");
    EXPECT_EQ (s.release.updateUrl, "https://updates.example.com/get/1.5.0");
    EXPECT_GE (s.lastSuccess, before);
    EXPECT_LE (s.lastSuccess, after);
    ASSERT_EQ (server->requestCount(), 1);
    EXPECT_EQ (server->requests[0], config.manifestUrl);

    const auto cache = readCache();
    // lastAttempt lies between before and lastSuccess, so the attempt is recorded no later than
    // the success it led to.
    EXPECT_GE (cache.lastAttempt, before);
    EXPECT_LE (cache.lastAttempt, s.lastSuccess);
    EXPECT_EQ (cache.lastSuccess, s.lastSuccess);
    EXPECT_EQ (cache.manifest, body);
}

// Finds the throttle edges: an automatic check waits between two hours and a day and a minute
// after the last attempt, a manual one between 30 and 61 seconds, and an attempt time in the
// future never throttles. A throttled check shows a cached result when there is one, and a refused
// manual check keeps the shown state but reports checkedRecently.
TEST_F (UpdateManager, ThrottlesByTheLastAttemptOfAnyProcess)
{
    const auto valid = manifestOffering ("1.5.0");
    const struct
    {
        const char* what;
        // now() - attemptAgo becomes the cache's lastAttempt, so -hour puts it one hour ahead.
        juce::int64 attemptAgo;    // from now; negative lies in the future
        bool cachedManifest;       // a valid manifest fetched three hours ago
        // After the automatic check settles, a manual check(true) is made and its outcome is the
        // one compared.
        bool manualAfterwards;
        // Whether exactly one request reaches the server over the whole case.
        bool fetches;
        int state;
        juce::String message;
    } cases[] = {
        { "automatic, two hours after a failed attempt", 2 * hour, false, false, false, Snapshot::failed, lastAttemptFailed },
        { "automatic, two hours after, with a cached result", 2 * hour, true, false, false, Snapshot::updateAvailable, "Vintrel 1.5.0 is available." },
        { "automatic, a day and a minute after", 24 * hour + minute, false, false, true, Snapshot::updateAvailable, "Vintrel 1.5.0 is available." },
        { "automatic, last attempt in the future", -hour, false, false, true, Snapshot::updateAvailable, "Vintrel 1.5.0 is available." },
        { "manual, 30 seconds after", 30'000, false, true, false, Snapshot::failed, checkedRecently },
        { "manual, 30 seconds after, with a cached result", 30'000, true, true, false, Snapshot::updateAvailable, checkedRecently },
        { "manual, 61 seconds after", 61'000, false, true, true, Snapshot::updateAvailable, "Vintrel 1.5.0 is available." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new name per case gives a new cache file, and the new server starts its count at zero.
        config = configFor (juce::String ("throttle-") + c.what);
        server = std::make_shared<FakeServer>();
        answer ({ 200, valid, {} });
        const auto cachedSuccess = now() - 3 * hour;
        // CacheContent is lastAttempt, lastSuccess, manifest; without a cached manifest,
        // lastSuccess is 0 and the manifest is empty.
        writeCache ({ now() - c.attemptAgo, c.cachedManifest ? cachedSuccess : 0, c.cachedManifest ? valid : juce::String() });

        auto manager = makeManager();
        auto s = settled (*manager);
        if (c.manualAfterwards)
        {
            // Shows the automatic check was throttled, so any fetch in the case came from the
            // manual one.
            EXPECT_EQ (server->requestCount(), 0) << "the automatic check fetched";
            manager->check (true);
            s = settled (*manager);
        }
        EXPECT_EQ (server->requestCount(), c.fetches ? 1 : 0);
        EXPECT_EQ (s.state, c.state);
        EXPECT_EQ (s.message, c.message);
        // When nothing was fetched, the cached success time and release must come through
        // unchanged.
        if (c.cachedManifest && ! c.fetches)
        {
            EXPECT_EQ (s.lastSuccess, cachedSuccess);
            EXPECT_EQ (s.release.version, "1.5.0");
        }
    }
}

TEST_F (UpdateManager, AManualCheckRightAfterAFetchIsRefusedAndKeepsTheResult)
{
    answer ({ 200, manifestOffering ("1.4.0"), {} });
    auto manager = makeManager();
    const auto first = settled (*manager);
    ASSERT_EQ (first.state, Snapshot::upToDate);

    // The cache says the attempt was two minutes ago, but this process attempted just now.
    auto cache = readCache();
    // Rewinding the cache to two minutes ago would let a manual check through on the cache alone;
    // the refusal below shows the manager also keeps its own time for the attempt it just made.
    cache.lastAttempt = now() - 2 * minute;
    writeCache (cache);

    manager->check (true);
    const auto s = settled (*manager);
    // Still the one fetch from construction, and the earlier up-to-date result is kept.
    EXPECT_EQ (server->requestCount(), 1);
    EXPECT_EQ (s.state, Snapshot::upToDate);
    EXPECT_EQ (s.message, checkedRecently);
    EXPECT_EQ (s.lastSuccess, first.lastSuccess);
}

// Each kind of failure must publish its own message: as the state when nothing was shown before,
// or added to a cached update that stays on show. A throwing transport reports a generic failure,
// and its message carries no suffix even while the update stays.
TEST_F (UpdateManager, FailuresPublishTheirReasonAndKeepTheCachedManifest)
{
    const auto valid = manifestOffering ("1.5.0");
    // Appended to the failure message when a cached update stays on show.
    const juce::String kept (" Showing the last successful result.");
    const struct { const char* what; std::function<Response()> respond; juce::String message, messageWithUpdate; } cases[] = {
        { "transport error", [] { return Response { 0, {}, "Update check timed out. Please try again later." }; },
          "Update check timed out. Please try again later.", "Update check timed out. Please try again later." + kept },
        { "not found", [] { return Response { 404, "{}", {} }; }, unavailable, unavailable + kept },
        { "redirect", [] { return Response { 302, {}, {} }; }, unavailable, unavailable + kept },
        { "invalid manifest", [] { return Response { 200, "{\"schemaVersion\": 2, \"releases\": []}", {} }; },
          "Invalid update manifest.", "Invalid update manifest." + kept },
        // A fault inside the check itself: reported, and an update on show still stays.
        { "transport throws", []() -> Response { throw std::runtime_error ("boom"); },
          "Update check failed. Please try again later.", "Update check failed. Please try again later." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        config = configFor (juce::String ("failure-") + c.what);
        server = std::make_shared<FakeServer>();
        // Set without answer's lock, which is fine only because no Manager, and so no worker,
        // exists yet.
        server->respond = c.respond;

        // Nothing on show: the failure is the state.
        {
            auto manager = makeManager();
            const auto s = settled (*manager);
            EXPECT_EQ (s.state, Snapshot::failed);
            EXPECT_EQ (s.message, c.message);
            // No success yet, so lastSuccess stays 0 and no update link is offered.
            EXPECT_EQ (s.lastSuccess, 0);
            EXPECT_TRUE (s.release.updateUrl.isEmpty());
        }

        // An update on show (cached, the last attempt a day ago): it stays, with the reason added.
        const auto cachedSuccess = now() - 25 * hour;
        // An attempt 25 hours ago is past the one-day throttle, so the automatic check fetches and
        // meets the failure.
        writeCache ({ now() - 25 * hour, cachedSuccess, valid });
        auto manager = makeManager();
        const auto s = settled (*manager);
        EXPECT_EQ (s.state, Snapshot::updateAvailable);
        EXPECT_EQ (s.message, c.messageWithUpdate);
        EXPECT_EQ (s.release.version, "1.5.0");
        EXPECT_EQ (s.release.releaseNotesUrl, "https://updates.example.com/notes/1.5.0");
        EXPECT_EQ (s.lastSuccess, cachedSuccess);

        const auto cache = readCache();
        EXPECT_EQ (cache.manifest, valid);
        EXPECT_EQ (cache.lastSuccess, cachedSuccess);
        // The failed attempt is recorded, while the manifest and lastSuccess of the earlier
        // success stay as they were.
        EXPECT_GT (cache.lastAttempt, now() - minute) << "the attempt was not recorded";
    }
}

TEST_F (UpdateManager, ACachedManifestNoLongerValidIsForgotten)
{
    // Fetched when the links' host was trusted; this build trusts another host now.
    auto old = config;
    old.allowedHosts = "updates.example.com";
    const auto manifestForOtherHost = manifestOffering ("1.5.0").replace ("updates.example.com", "old.example.com");
    // The cached manifest's links point to a host missing from this list, so it no longer passes
    // evaluation under this config.
    config.allowedHosts = "updates.example.com,cdn.example.com"; // a new key, a new cache file
    writeCache ({ now() - 2 * hour, now() - 3 * hour, manifestForOtherHost });

    auto manager = makeManager();
    auto s = settled (*manager);
    // The attempt two hours ago throttles the automatic check and nothing valid is cached, so the
    // result is lastAttemptFailed with no success time.
    EXPECT_EQ (s.state, Snapshot::failed);
    EXPECT_EQ (s.message, lastAttemptFailed);
    EXPECT_EQ (s.lastSuccess, 0);

    // The manual retry after a minute fetches, fails, and no longer reports the forgotten success.
    auto cache = readCache();
    // The invalid manifest is ignored in memory but still in the file.
    EXPECT_EQ (cache.manifest, manifestForOtherHost); // forgetting is not rewriting
    answer ({ 503, {}, {} });
    // Moving the attempt to two minutes ago lets a manual check past its one-minute throttle,
    // while the automatic check of the new manager stays throttled.
    writeCache ({ now() - 2 * minute, cache.lastSuccess, cache.manifest });
    // The old manager is destroyed first, so only one manager works on the cache file at a time.
    manager.reset();
    manager = makeManager();
    settled (*manager);
    manager->check (true);
    s = settled (*manager);
    EXPECT_EQ (server->requestCount(), 1);
    EXPECT_EQ (s.state, Snapshot::failed);
    EXPECT_EQ (s.message, unavailable);
    EXPECT_EQ (s.lastSuccess, 0);
    cache = readCache();
    // After a fetch fails, the invalid manifest and its success time are cleared from the cache as
    // well.
    EXPECT_TRUE (cache.manifest.isEmpty());
    EXPECT_EQ (cache.lastSuccess, 0);
}

// A manifest at the 32,768-byte limit grows to more than 65,536 bytes in the cache, and a second
// manager must still read it back rather than treat it as too large.
TEST_F (UpdateManager, ACacheOfTheLargestEscapedManifestReadsBack)
{
    // 32,768 bytes of manifest, most of them DEL characters: JSON lets a string hold them as they are, and
    // the cache writes each as six.
    const auto head = manifestOffering ("1.5.0", ", \"pad\": \"\"");
    // The pad length is 32,768 minus the byte size of head, which already holds the empty pad
    // string, so filling the pad makes the body exactly 32,768 bytes.
    const auto body = head.replace ("\"pad\": \"\"", "\"pad\": \"" + juce::String::repeatedString ("\x7f", 32768 - (int) head.getNumBytesAsUTF8()) + "\"");
    ASSERT_EQ (body.getNumBytesAsUTF8(), 32768u);
    answer ({ 200, body, {} });
    const auto fetched = settled (*makeManager());
    ASSERT_EQ (fetched.state, Snapshot::updateAvailable);
    // More than twice the manifest's size, showing the characters were written escaped.
    EXPECT_GT (cacheFile().getSize(), 65536);

    // Another process a moment later: throttled, so it can only show what the cache holds.
    auto later = makeManager();
    const auto s = settled (*later);
    // The second manager was throttled by the first one's attempt, so the update it shows came
    // from the cache.
    EXPECT_EQ (server->requestCount(), 1);
    EXPECT_EQ (s.state, Snapshot::updateAvailable);
    EXPECT_EQ (s.lastSuccess, fetched.lastSuccess);
}

// Every unreadable cache must count as empty: no throttling, so each manager fetches once and
// shows the update.
TEST_F (UpdateManager, ADamagedCacheFileCountsAsEmpty)
{
    // Among these: an empty file, text that is not JSON, numbers too large for their fields, text
    // after the object, a non-object root, a leading zero and trailing comma, and a timestamp
    // given as text beside an unknown escape.
    const char* damaged[] = {
        "",
        "not json",
        "{\"lastAttempt\": 18446744073709551617, \"lastSuccess\": 0, \"manifest\": \"\"}",
        "{\"lastAttempt\": 1e400, \"lastSuccess\": -1e400, \"manifest\": \"\"}",
        "{\"lastAttempt\": 1, \"lastSuccess\": 0, \"manifest\": \"\"} trailing",
        "\xff\xfe{}",
        "[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]",
        "{\"lastAttempt\": 01, \"lastSuccess\": 0, \"manifest\": \"\",}",
        "{\"lastAttempt\": \"-9223372036854775808\", \"lastSuccess\": 0, \"manifest\": \"\\q\"}",
    };
    answer ({ 200, manifestOffering ("1.5.0"), {} });
    int expectedRequests = 0;
    for (const auto* text : damaged)
    {
        SCOPED_TRACE (text);
        // Writes exactly strlen bytes, so the file holds the text without a terminating zero.
        ASSERT_TRUE (cacheFile().replaceWithData (text, std::strlen (text)));
        auto manager = makeManager();
        const auto s = settled (*manager);
        // The count must rise by one per damaged file, showing none of them throttled the check.
        EXPECT_EQ (server->requestCount(), ++expectedRequests) << "a damaged cache throttled the check";
        EXPECT_EQ (s.state, Snapshot::updateAvailable);
    }

    // Files a worker must not open or read on: it would wait for a writer, or read without end.
    for (const auto oddity : { tesk::test::Oddity::namedPipe, tesk::test::Oddity::linkToDevZero })
    {
        cacheFile().deleteFile();
        tesk::test::makeOddity (oddity, cacheFile(), 0);
        // Stops the test if makeOddity could not create the special file.
        ASSERT_FALSE (HasFatalFailure());
        const auto s = settled (*makeManager());
        EXPECT_EQ (server->requestCount(), ++expectedRequests);
        EXPECT_EQ (s.state, Snapshot::updateAvailable);
    }

    // Too large to read at all, even though well formed.
    const auto big = "{\"lastAttempt\": " + juce::String (now()) + ", \"lastSuccess\": 0, \"manifest\": \""
                     + juce::String::repeatedString ("a", (int) tesk::updates::largestCacheBytes) + "\"}";
    // A well-formed cache of more than largestCacheBytes with lastAttempt set to now would
    // throttle if read; the extra fetch shows it was refused unread.
    ASSERT_TRUE (cacheFile().replaceWithText (big));
    const auto s = settled (*makeManager());
    EXPECT_EQ (server->requestCount(), ++expectedRequests);
    EXPECT_EQ (s.state, Snapshot::updateAvailable);
}

TEST_F (UpdateManager, TextBeyondTheBasicPlaneShowsTheSameFromTheCache)
{
    // The body carries surrogate-pair escapes, and message holds the same characters written out
    // directly.
    const auto body = manifestOffering ("1.5.0").replace ("Release 1.5.0 notes.", "New \\ud83c\\udfb9 keys, \\ud834\\udd1e");
    const auto message = juce::String::fromUTF8 ("New \xf0\x9f\x8e\xb9 keys, \xf0\x9d\x84\x9e");
    answer ({ 200, body, {} });
    const auto fetched = settled (*makeManager());
    ASSERT_EQ (fetched.state, Snapshot::updateAvailable);
    EXPECT_EQ (fetched.release.message, message);

    // Another process a moment later is throttled and shows what the cache holds.
    const auto cached = settled (*makeManager());
    EXPECT_EQ (server->requestCount(), 1);
    ASSERT_EQ (cached.state, Snapshot::updateAvailable);
    EXPECT_EQ (cached.release.message, message);
    // The cache keeps the fetched body as written, escapes included, and reading it back yields
    // the same message.
    EXPECT_EQ (readCache().manifest, body);
}

TEST_F (UpdateManager, DestructionDuringATransferCancelsItPromptly)
{
    // The server holds the first request until the transfer is cancelled.
    server->holdUntilCancelled = true;
    auto manager = makeManager();
    {
        std::unique_lock<std::mutex> guard (server->mutex);
        // Waits up to five seconds until the worker's request has reached the server, so
        // destruction happens mid-transfer.
        ASSERT_TRUE (server->wake.wait_for (guard, std::chrono::seconds (5), [this] { return ! server->requests.empty(); }));
    }

    manager->check (true); // ignored: a check is under way
    EXPECT_TRUE (manager->snapshot().checking);

    const auto start = std::chrono::steady_clock::now();
    // Destroying the manager must cancel the held transfer and return within a second, without a
    // second request.
    manager.reset();
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (1));
    EXPECT_EQ (server->requestCount(), 1);
}

TEST_F (UpdateManager, AnotherProcessHoldingTheLockLeavesTheStateAlone)
{
    answer ({ 200, manifestOffering ("1.5.0"), {} });
    auto manager = makeManager();
    const auto first = settled (*manager);
    ASSERT_EQ (first.state, Snapshot::updateAvailable);

    // The helper takes the cross-process lock named from the cache key and prints "locked" once it
    // holds it.
    tesk::test::HelperProcess holder ({ VINTREL_LOCK_HOLDER_PATH, ("VintrelUpdates-" + config.cacheKey()).toStdString() });
    ASSERT_TRUE (holder.started());
    ASSERT_EQ (holder.readLine (std::chrono::seconds (5)), std::optional<std::string> ("locked"));

    manager->check (true);
    auto s = settled (*manager);
    // With the lock held elsewhere the check does not fetch and leaves the earlier update, its
    // version and its success time on show.
    EXPECT_EQ (s.message, "Another instance is checking for updates.");
    EXPECT_EQ (s.state, Snapshot::updateAvailable);
    EXPECT_EQ (s.release.version, "1.5.0");
    EXPECT_EQ (s.lastSuccess, first.lastSuccess);
    EXPECT_EQ (server->requestCount(), 1);

    // Released: the next check gets past the lock (and this process's own attempt a moment ago throttles it).
    holder.closeInput();
    int status = -1;
    ASSERT_TRUE (holder.waitForExit (std::chrono::seconds (5), &status));
    EXPECT_EQ (status, 0);
    manager->check (true);
    s = settled (*manager);
    EXPECT_EQ (s.message, checkedRecently);
    EXPECT_EQ (s.state, Snapshot::updateAvailable);
}
