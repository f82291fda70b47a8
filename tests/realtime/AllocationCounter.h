#pragma once

// Counts what the audio thread must never do: heap calls and mutex locks.
//
// The realtime test program replaces the global allocation functions (every form of operator new and
// delete, and malloc, calloc, realloc, free and the aligned C allocators) and pthread_mutex_lock. Each
// replacement counts the call only on a thread that an AllocationCounter has armed, so gtest, other threads
// and the set-up of a test stay out of the count.
//
// Threads: an AllocationCounter arms the thread that constructs it, until it is destroyed; construct, read
// and destroy it on that one thread. It allocates nothing and locks nothing itself. Counters nest: an
// inner one sees only its own span, an outer one sees everything inside it.
//
//     tesk::test::AllocationCounter counter;
//     tap.push (buffer);
//     const auto heapCalls = counter.count(), locks = counter.locks(); // read before gtest reports
//
// or, in one expression: const auto calls = tesk::test::countCalls ([&] { tap.push (buffer); });

namespace tesk::test
{
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    /** Heap calls made on this thread since construction: allocations, reallocations and frees of a
        non-null pointer. */
    long count() const noexcept;

    /** pthread_mutex_lock calls made on this thread since construction (std::mutex, juce::CriticalSection
        and anything else built on a pthread mutex). */
    long locks() const noexcept;

private:
    long heapCallsAtStart;
    long locksAtStart;
};

struct CallCounts
{
    long heapCalls = 0;
    long locks = 0;
};

/** Runs fn on this thread, armed, and returns what it did. */
template <typename Fn>
CallCounts countCalls (Fn&& fn)
{
    CallCounts counts;
    {
        AllocationCounter counter;
        fn();
        counts = { counter.count(), counter.locks() };
    }
    return counts;
}
} // namespace tesk::test
