#pragma once

// Runs one import on a worker thread and gives up waiting after a generous time, so a reader that loops for
// ever fails its test instead of stalling the whole run. A worker that never returns is left running
// detached; the work owns (by value or shared pointer) everything it touches, so nothing it uses is freed
// under it.

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace importwatchdog
{
inline constexpr std::chrono::seconds generousTime { 20 };

template <typename Work>
auto runWithin (std::chrono::milliseconds limit, Work work) -> std::optional<decltype (work())>
{
    using Result = decltype (work());
    auto task = std::make_shared<std::packaged_task<Result()>> (std::move (work));
    auto done = task->get_future();
    std::thread ([task] { (*task)(); }).detach();
    if (done.wait_for (limit) != std::future_status::ready)
        return std::nullopt;
    return done.get();
}
} // namespace importwatchdog
