#pragma once

// Starts a helper program for a test with pipes to its standard input and output, reads its lines with a
// bounded wait and makes sure it has ended when the test is done: its input closed, then, if it is still
// running two seconds later, terminated (and killed when even that does not end it).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tesk::test
{
class HelperProcess
{
public:
    explicit HelperProcess (const std::vector<std::string>& arguments)
    {
        int input[2], output[2];
        if (pipe2 (input, O_CLOEXEC) != 0)
            return;
        if (pipe2 (output, O_CLOEXEC) != 0)
        {
            close (input[0]);
            close (input[1]);
            return;
        }

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2 (&actions, output[1], STDOUT_FILENO);

        std::vector<char*> argv;
        for (const auto& argument : arguments)
            argv.push_back (const_cast<char*> (argument.c_str()));
        argv.push_back (nullptr);

        if (posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy (&actions);

        close (input[0]);
        close (output[1]);
        toChild = input[1];
        fromChild = output[0];
    }

    ~HelperProcess()
    {
        closeInput();
        if (fromChild >= 0)
            close (fromChild);
        if (! waitForExit (std::chrono::seconds (2)))
            terminate();
    }

    /** Asks the helper to end (a server that ignores its input, say), killing it after two seconds. */
    void terminate()
    {
        if (pid <= 0)
            return;
        kill (pid, SIGTERM);
        if (! waitForExit (std::chrono::seconds (2)))
        {
            kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
            pid = -1;
        }
    }

    bool started() const { return pid > 0; }

    /** The next line of the helper's output without its line end; empty when none came in time. */
    std::optional<std::string> readLine (std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;)
        {
            if (const auto end = pending.find ('\n'); end != std::string::npos)
            {
                auto line = pending.substr (0, end);
                pending.erase (0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || fromChild < 0)
                return std::nullopt;
            pollfd request { fromChild, POLLIN, 0 };
            if (poll (&request, 1, (int) left.count()) <= 0)
                continue;
            char buffer[256];
            const auto got = read (fromChild, buffer, sizeof (buffer));
            if (got <= 0)
                return std::nullopt;
            pending.append (buffer, (size_t) got);
        }
    }

    void closeInput()
    {
        if (toChild >= 0)
            close (toChild);
        toChild = -1;
    }

    /** Waits a bounded time for the helper to end; its exit status when it did. */
    bool waitForExit (std::chrono::milliseconds timeout, int* exitStatus = nullptr)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (pid > 0)
        {
            int status = 0;
            const auto done = waitpid (pid, &status, WNOHANG);
            if (done == pid)
            {
                pid = -1;
                if (exitStatus != nullptr)
                    *exitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
                return true;
            }
            if (done < 0 || std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        return true;
    }

private:
    pid_t pid = -1;
    int toChild = -1, fromChild = -1;
    std::string pending;
};
} // namespace tesk::test
