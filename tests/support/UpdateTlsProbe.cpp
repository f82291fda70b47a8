// Runs the real update manager and HTTPS transport against one manifest link and prints the state it
// reaches: "state <code> <message>". Used inside a private network namespace whose only server is the test's.
//
//   update_tls_probe <cache folder> <manifest link> <trusted host> <port to wait for>
//
// Waits up to five seconds for the port to accept connections, then up to fifteen for the check to end.

#include "updates/HttpTransport.h"
#include "updates/Manager.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace
{
bool portAccepts (int port)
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

int main (int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf (stderr, "usage: update_tls_probe <cache folder> <manifest link> <trusted host> <port>\n");
        return 2;
    }
    if (! portAccepts (juce::String (argv[4]).getIntValue()))
    {
        std::printf ("server never accepted\n");
        return 1;
    }

    tesk::updates::Config config { "0.19.1", "stable", {}, argv[2], argv[3], {}, "linux", "probe" };
    tesk::updates::Manager manager (config, juce::File (juce::String::fromUTF8 (argv[1])),
                                    std::make_unique<tesk::updates::HttpTransport> (8000));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (15);
    auto snapshot = manager.snapshot();
    while (snapshot.checking && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        snapshot = manager.snapshot();
    }
    std::printf ("state %d %s\n", snapshot.state, snapshot.message.toRawUTF8());
    return snapshot.checking ? 1 : 0;
}
