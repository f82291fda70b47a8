/*
 * Tests HttpTransport::get against a plain-HTTP server on the loopback address, run on its own
 * thread: status and body pass-through, the body size cap, bodies that are not UTF-8 text, a time
 * budget, cancellation and a refused connection. The Transport fixture clears proxy variables and
 * builds a fresh LoopbackServer for each test. Tests read the server's request count before and
 * after a get to show that exactly one request went out, or none after a cancel. The server
 * answers with 406 to any request lacking the JSON Accept header, and no case expects 406, so
 * every passing case also shows the transport sent that header.
 */
#include "updates/HttpTransport.h"
#include "updates/Manifest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

using tesk::updates::HttpTransport;
using tesk::updates::Response;

namespace
{
// The one failure text expected from get for an oversized body, for a transfer cancelled while
// under way and for a refused connection.
const juce::String couldNotCheck ("Could not check for updates. Please try again later.");

// A plain-HTTP server on 127.0.0.1 with a few fixed answers. It answers only requests that ask for JSON,
// counts the requests it sees and leaves "/stall" unanswered until it stops.
class LoopbackServer
{
public:
    LoopbackServer()
    {
        // Port 0 lets the system pick a free port, which url reads back through getBoundPort; the
        // serving thread starts only when the bind worked, so a failed bind leaves nothing to join
        // and SetUp fails on isListening.
        listening = listener.createListener (0, "127.0.0.1");
        if (listening)
            thread = std::thread ([this] { serve(); });
    }

    ~LoopbackServer()
    {
        // Setting stopping before close means that once the blocked wait for a connection ends,
        // serve leaves its loop instead of handling one more client.
        stopping = true;
        listener.close();
        if (thread.joinable())
            thread.join();
    }

    bool isListening() const { return listening; }
    // The path must begin with "/", since it is appended straight after the port.
    juce::String url (const juce::String& path) const { return "http://127.0.0.1:" + juce::String (listener.getBoundPort()) + path; }
    // Counts every request whose head was read, including stalled ones and those answered 406; the
    // count rises only after readRequest returns.
    int requestCount() const { return requests.load(); }

private:
    juce::StreamingSocket listener;
    bool listening = false;
    std::atomic<bool> stopping { false };
    std::atomic<int> requests { 0 };
    // Keeps "/stall" clients open and unanswered so the transport under test has to wait; only the
    // serving thread touches it, and the sockets close when the server is destroyed after the
    // join.
    std::vector<std::unique_ptr<juce::StreamingSocket>> stalled;
    std::thread thread;

    void serve()
    {
        while (! stopping)
        {
            // The unique_ptr owns the accepted socket, so any client not moved into stalled is
            // closed at the end of the iteration, which, with Connection: close, ends the
            // response.
            std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
            if (client == nullptr || stopping)
                break;
            const auto request = readRequest (*client);
            ++requests;
            // For a request line such as "GET /missing HTTP/1.1" this takes the text after the
            // first "GET " up to the next space, here "/missing"; without "GET " the path comes
            // out empty and reply falls through to 500.
            const auto path = request.fromFirstOccurrenceOf ("GET ", false, false).upToFirstOccurrenceOf (" ", false, false);
            if (path == "/stall")
            {
                // The request has already been counted, so the cancel test can see it arrived even
                // though no answer is ever sent.
                stalled.push_back (std::move (client));
                continue;
            }
            reply (*client, request, path);
        }
    }

    // Collects bytes until the blank line that ends the headers appears, a read returns nothing,
    // or two seconds pass without data; a GET has no body, so the head is the whole request, and
    // whatever arrived is returned even if partial.
    static juce::String readRequest (juce::StreamingSocket& client)
    {
        juce::MemoryOutputStream received;
        char buffer[1024];
        // The 2000 ms wait bounds a client that connects but never finishes its head; the whole
        // buffer is scanned again on each pass, which is cheap for a request head.
        while (! received.toString().contains ("\r\n\r\n") && client.waitUntilReady (true, 2000) == 1)
        {
            const int got = client.read (buffer, (int) sizeof (buffer), false);
            if (got <= 0)
                break;
            received.write (buffer, (size_t) got);
        }
        return received.toString();
    }

    static void reply (juce::StreamingSocket& client, const juce::String& request, const juce::String& path)
    {
        int status = 200;
        // "/exact" holds 32,768 bytes and "/oversized" one byte more, bracketing the size cap the
        // first test expects; "/zero-byte" uses the length constructor so its embedded zero byte
        // is kept.
        std::string body;
        juce::String extraHeaders;
        if (! request.containsIgnoreCase ("\r\nAccept: application/json\r\n"))
            status = 406;
        else if (path == "/manifest.json")
            body = "{\"schemaVersion\": 1, \"releases\": []}";
        else if (path == "/missing")
            status = 404, body = "not here";
        else if (path == "/moved")
            status = 302, extraHeaders = "Location: /manifest.json\r\n";
        else if (path == "/exact")
            body = std::string (32768, 'x');
        else if (path == "/oversized")
            body = std::string (32769, 'x');
        else if (path == "/not-utf8")
            body = "{\"a\": \"\xff\"}";
        else if (path == "/zero-byte")
            body = std::string ("{}\0{}", 5);
        else if (path == "/surrogate")
            body = "{\"a\": \"\xed\xa0\x80\"}";
        else if (path == "/missing-not-utf8")
            status = 404, body = "\xff";
        else
            status = 500;

        // Content-Length is the byte count of body, so "/zero-byte" declares 5 including its zero
        // byte; every answer claims JSON, whatever its body holds.
        const auto head = "HTTP/1.1 " + juce::String (status) + " Answer\r\nContent-Length: " + juce::String ((int) body.size())
                          + "\r\nContent-Type: application/json\r\nConnection: close\r\n" + extraHeaders + "\r\n";
        client.write (head.toRawUTF8(), (int) head.getNumBytesAsUTF8());
        // Bodies left empty (406, 302 and 500) send only the head.
        if (! body.empty())
            client.write (body.data(), (int) body.size());
    }
};

class Transport : public testing::Test
{
protected:
    // Each test gets its own server, so request counts start at zero.
    void SetUp() override
    {
        // libcurl takes proxies from the environment; these requests go nowhere but to the loopback server.
        for (const char* name : { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY" })
            unsetenv (name);
        // ASSERT in SetUp ends the test when the server could not bind, before any get is
        // attempted.
        ASSERT_TRUE (server.isListening());
    }

    LoopbackServer server;
};
} // namespace

// Traces each path through one get with an 8000 ms budget: 302 comes back with its status and no
// body, the 32,769-byte body gives status 0 and the generic error, and the three bodies that are
// not text keep their status but arrive empty.
TEST_F (Transport, ReturnsStatusAndBodyAndRefusesWhatIsTooLargeOrNotText)
{
    // A body that is not UTF-8 text arrives as none, which no manifest is.
    const struct { const char* path; int status; std::string body; juce::String error; } cases[] = {
        { "/manifest.json", 200, "{\"schemaVersion\": 1, \"releases\": []}", {} },
        { "/missing", 404, "not here", {} },
        { "/moved", 302, "", {} }, // the redirect is not followed
        { "/exact", 200, std::string (32768, 'x'), {} },
        { "/oversized", 0, "", couldNotCheck },
        { "/not-utf8", 200, "", {} },
        { "/zero-byte", 200, "", {} },
        { "/surrogate", 200, "", {} },
        { "/missing-not-utf8", 404, "", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        // A new transport per case, so a state left by one case cannot reach the next.
        HttpTransport transport (8000);
        const auto before = server.requestCount();
        const auto r = transport.get (server.url (c.path));
        EXPECT_EQ (r.statusCode, c.status);
        EXPECT_EQ (r.body, juce::String (c.body));
        EXPECT_EQ (r.error, c.error);
        // One request per get; for "/moved" this shows the Location header was not followed with a
        // second request.
        EXPECT_EQ (server.requestCount(), before + 1);
        // Only the non-text cases have status 200 with an empty body; evaluate must refuse that
        // empty text, so such a response can never pass as a manifest.
        if (c.status == 200 && c.body.empty())
        {
            EXPECT_EQ (tesk::updates::evaluate (r.body, { "1.4.0", "stable", "", "", "", "", "linux", "" }).message,
                       "Invalid update manifest.");
        }
    }
}

TEST_F (Transport, AStalledRequestEndsWithinItsBudget)
{
    // A 300 ms budget against a server that never answers: get must end on its own with the
    // timeout message and status 0.
    HttpTransport transport (300);
    const auto start = std::chrono::steady_clock::now();
    const auto r = transport.get (server.url ("/stall"));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ (r.error, "Update check timed out. Please try again later.");
    EXPECT_EQ (r.statusCode, 0);
    // The lower bound, 10 ms under the budget, allows for clock granularity; the upper bound shows
    // get did not wait for anything much longer than its budget.
    EXPECT_GE (elapsed, std::chrono::milliseconds (290));
    EXPECT_LT (elapsed, std::chrono::milliseconds (2500));
}

TEST_F (Transport, CancelEndsTheRequestUnderWayAndRefusesLaterOnes)
{
    HttpTransport transport (8000);
    Response r;
    // get runs on its own thread; r is written there and read only after join.
    std::thread request ([&] { r = transport.get (server.url ("/stall")); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);
    // Polls for up to five seconds until the server has counted the request, so cancel lands while
    // the transfer is under way rather than before it started.
    while (server.requestCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    ASSERT_EQ (server.requestCount(), 1);

    const auto start = std::chrono::steady_clock::now();
    // Called from the test thread while get blocks on the other; it must end that get with the
    // generic error well inside the 8000 ms budget.
    transport.cancel();
    request.join();
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::milliseconds (2500));
    EXPECT_EQ (r.error, couldNotCheck);

    // After cancel the transport refuses further work with "Cancelled" and status 0, and the
    // unchanged count shows nothing was sent.
    const auto later = transport.get (server.url ("/manifest.json"));
    EXPECT_EQ (later.error, "Cancelled");
    EXPECT_EQ (later.statusCode, 0);
    EXPECT_EQ (server.requestCount(), 1);
}

TEST_F (Transport, ARefusedConnectionIsAFailure)
{
    // A port is found by binding a listener and letting it close at the end of the scope, so
    // nothing listens there when get connects.
    int freePort = 0;
    {
        juce::StreamingSocket probe;
        ASSERT_TRUE (probe.createListener (0, "127.0.0.1"));
        freePort = probe.getBoundPort();
    }
    HttpTransport transport (8000);
    const auto r = transport.get ("http://127.0.0.1:" + juce::String (freePort) + "/manifest.json");
    EXPECT_EQ (r.error, couldNotCheck);
    EXPECT_EQ (r.statusCode, 0);
}
