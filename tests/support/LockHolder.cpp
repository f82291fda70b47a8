// Holds a named inter-process lock for tests that need another process to own it.
//
//   lock_holder <lock name>
//
// Takes the lock (waiting at most five seconds), prints "locked" on its own line and holds the lock until
// its standard input closes; prints "busy" and exits with 1 when the lock stays taken.

#include <juce_core/juce_core.h>

#include <cstdio>
#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: lock_holder <lock name>\n");
        return 2;
    }

    juce::InterProcessLock lock (juce::String::fromUTF8 (argv[1]));
    if (! lock.enter (5000))
    {
        std::printf ("busy\n");
        return 1;
    }
    std::printf ("locked\n");
    std::fflush (stdout);

    char buffer[256];
    while (std::fread (buffer, 1, sizeof (buffer), stdin) > 0)
    {
    }

    lock.exit();
    return 0;
}
