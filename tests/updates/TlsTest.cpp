// HTTPS end to end. The framework sets no TLS option, so libcurl checks the server's certificate against
// the system's authorities (Debian's libcurl reads its compiled-in bundle and ignores the variables that
// would point it elsewhere). A self-signed certificate must therefore be refused; and only in a private
// user, mount and network namespace, with a bundle of that one certificate bound over the system's, may
// the real manager reach the server (on port 443: a trusted link allows no port).

#include "UpdateFixtures.h"

#include "support/HelperProcess.h"
#include "updates/HttpTransport.h"

#include <cstdlib>

using namespace update_fixtures;
using tesk::test::HelperProcess;

namespace
{
// The helper's first line of output (or nothing) and its exit status, with every wait bounded.
struct Outcome
{
    std::optional<std::string> line;
    int status = -1;
    bool ended = false;
};

Outcome run (const std::vector<std::string>& arguments, std::chrono::seconds budget)
{
    HelperProcess process (arguments);
    Outcome outcome;
    if (! process.started())
        return outcome;
    outcome.line = process.readLine (budget);
    outcome.ended = process.waitForExit (budget, &outcome.status);
    return outcome;
}

bool onPath (const char* program)
{
    return run ({ "sh", "-c", std::string ("command -v ") + program + " >/dev/null && echo found" }, std::chrono::seconds (5)).line
           == std::optional<std::string> ("found");
}

class Tls : public testing::Test
{
protected:
    TemporaryFolder temporary;
    std::string folder = temporary.folder.getFullPathName().toStdString();

    void SetUp() override
    {
        for (const char* name : { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY" })
            unsetenv (name);
        if (! onPath ("openssl"))
            GTEST_SKIP() << "openssl is not installed (scripts/deps.sh installs it)";

        // A certificate for 127.0.0.1 made now, and a manifest offering an update from that host.
        const auto made = run ({ "sh", "-c",
                                 "cd \"$1\" && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
                                 "-keyout key.pem -out cert.pem -days 2 -subj /CN=127.0.0.1 "
                                 "-addext subjectAltName=IP:127.0.0.1 >/dev/null 2>&1 && echo made",
                                 "sh", folder },
                               std::chrono::seconds (20));
        ASSERT_EQ (made.line, std::optional<std::string> ("made"));
        const auto manifest = manifestOffering ("0.20.0").replace ("updates.example.com", "127.0.0.1");
        ASSERT_TRUE (temporary.folder.getChildFile ("manifest.json").replaceWithText (manifest));
    }
};

int freeLoopbackPort()
{
    juce::StreamingSocket probe;
    return probe.createListener (0, "127.0.0.1") ? probe.getBoundPort() : 0;
}

bool accepts (int port)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);
    while (std::chrono::steady_clock::now() < deadline)
    {
        juce::StreamingSocket socket;
        if (socket.connect ("127.0.0.1", port, 200))
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
    return false;
}
} // namespace

TEST_F (Tls, ASelfSignedServerIsRefused)
{
    const int port = freeLoopbackPort();
    ASSERT_GT (port, 0);
    HelperProcess server ({ "sh", "-c", "cd \"$1\" && exec openssl s_server -accept \"127.0.0.1:$2\" -cert cert.pem -key key.pem -WWW -quiet",
                            "sh", folder, std::to_string (port) });
    ASSERT_TRUE (server.started());
    ASSERT_TRUE (accepts (port)) << "the TLS server never accepted connections";

    tesk::updates::HttpTransport transport (8000);
    const auto r = transport.get ("https://127.0.0.1:" + juce::String (port) + "/manifest.json");
    EXPECT_EQ (r.error, "Could not check for updates. Please try again later.");
    EXPECT_EQ (r.statusCode, 0);
    EXPECT_TRUE (r.body.isEmpty());
    server.terminate();
}

TEST_F (Tls, TheManagerReachesATrustedServerEndToEnd)
{
    if (! onPath ("unshare") || ! onPath ("ip"))
        GTEST_SKIP() << "unshare or ip is missing (util-linux, iproute2)";

    // A new PID namespace too: when its first process ends, so does the server started inside it.
    const std::vector<std::string> inNamespaces { "unshare", "-rmnp", "--fork", "--kill-child", "sh", "-c" };
    const std::string prepare = "mount --bind \"$1/cert.pem\" /etc/ssl/certs/ca-certificates.crt 2>&1 && ip link set lo up 2>&1";

    // Its first line of output is "ready", or the reason (unshare's, mount's or ip's own message).
    std::vector<std::string> trial { "sh", "-c", "\"$@\" 2>&1", "sh" };
    trial.insert (trial.end(), inNamespaces.begin(), inNamespaces.end());
    trial.insert (trial.end(), { prepare + " && echo ready", "sh", folder });
    const auto tried = run (trial, std::chrono::seconds (10));
    if (tried.line != std::optional<std::string> ("ready"))
        GTEST_SKIP() << "private namespaces are refused here: " << tried.line.value_or ("no answer from unshare");

    auto full = inNamespaces;
    full.insert (full.end(), { prepare + " >/dev/null && cd \"$1\" && "
                                         "{ openssl s_server -accept 443 -cert cert.pem -key key.pem -WWW -quiet "
                                         "</dev/null >/dev/null 2>&1 & } && "
                                         "exec \"$2\" \"$1/cache\" https://127.0.0.1/manifest.json 127.0.0.1 443",
                               "sh", folder, VINTREL_UPDATE_TLS_PROBE_PATH });
    const auto outcome = run (full, std::chrono::seconds (30));
    EXPECT_TRUE (outcome.ended);
    EXPECT_EQ (outcome.line, std::optional<std::string> ("state 3 Vintrel 0.20.0 is available."));
    EXPECT_EQ (outcome.status, 0);
}
