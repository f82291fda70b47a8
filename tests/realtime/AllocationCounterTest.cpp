// The harness is only worth its zeros if it sees the calls it claims to see: every form of heap call and a
// mutex lock, on the armed thread and span only.

#include <gtest/gtest.h>

#include "realtime/AllocationCounter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>

namespace
{
// Keeps the optimiser from proving an allocation unused and removing it.
void escape (void* pointer)
{
    // The empty asm takes the pointer as an input operand and clobbers memory, so the compiler
    // must assume the pointer is read and any memory may have changed. It therefore cannot drop
    // the allocation or the writes made through it.
    asm volatile ("" : : "g"(pointer) : "memory");
}

// With 64 above alignof (std::max_align_t), new of this type goes through the std::align_val_t
// overloads, which allocateOrThrow hands to __libc_memalign rather than __libc_malloc.
struct alignas (64) OverAligned
{
    float values[16];
};

struct HeapCase
{
    const char* name;
    long expectedHeapCalls; // allocation plus free; a realloc counts once more
    // This is a plain function pointer, so every case below must be a captureless lambda, which
    // converts to it implicitly.
    void (*action)();
};

// Each row runs alone in an armed span. For example, "malloc, realloc and free" expects 1 + 1 + 1
// = 3, while the two null-pointer rows expect 0 because release returns before counting. Inside
// these void lambdas, ASSERT_EQ returns from the lambda on failure.
const HeapCase heapCases[] = {
    { "nothing", 0, [] { escape (nullptr); } },
    { "new and sized delete", 2, [] { auto* p = new int (3); escape (p); delete p; } },
    { "new[] and delete[]", 2, [] { auto* p = new int[7]; escape (p); delete[] p; } },
    { "over-aligned new and delete", 2, [] { auto* p = new OverAligned; escape (p); delete p; } },
    { "over-aligned new[] and delete[]", 2, [] { auto* p = new OverAligned[3]; escape (p); delete[] p; } },
    { "nothrow new", 2, [] { auto* p = new (std::nothrow) int (3); escape (p); delete p; } },
    { "nothrow new[]", 2, [] { auto* p = new (std::nothrow) int[5]; escape (p); delete[] p; } },
    { "nothrow over-aligned new", 2, [] { auto* p = new (std::nothrow) OverAligned; escape (p); delete p; } },
    { "nothrow over-aligned new[]", 2, [] { auto* p = new (std::nothrow) OverAligned[2]; escape (p); delete[] p; } },
    { "operator new, unsized delete", 2, [] { void* p = ::operator new (24); escape (p); ::operator delete (p); } },
    { "operator new[], sized delete[]", 2, [] { void* p = ::operator new[] (24); escape (p); ::operator delete[] (p, 24); } },
    { "nothrow delete", 2, [] { void* p = ::operator new (8, std::nothrow); escape (p); ::operator delete (p, std::nothrow); } },
    { "nothrow delete[]", 2, [] { void* p = ::operator new[] (8, std::nothrow); escape (p); ::operator delete[] (p, std::nothrow); } },
    { "aligned operator new, sized aligned delete", 2, [] {
          // The alignment of 128 takes the memalign path. Every delete form, sized or aligned,
          // ends in release, which ignores both the size and the alignment, so each row still
          // counts exactly 2.
          void* p = ::operator new (64, std::align_val_t (128)); escape (p); ::operator delete (p, 64, std::align_val_t (128)); } },
    { "aligned operator new[], unsized aligned delete[]", 2, [] {
          void* p = ::operator new[] (64, std::align_val_t (128)); escape (p); ::operator delete[] (p, std::align_val_t (128)); } },
    { "aligned operator new[], sized aligned delete[]", 2, [] {
          void* p = ::operator new[] (64, std::align_val_t (128)); escape (p); ::operator delete[] (p, 64, std::align_val_t (128)); } },
    { "aligned nothrow delete", 2, [] {
          void* p = ::operator new (64, std::align_val_t (128), std::nothrow); escape (p); ::operator delete (p, std::align_val_t (128), std::nothrow); } },
    { "aligned nothrow delete[]", 2, [] {
          void* p = ::operator new[] (64, std::align_val_t (128), std::nothrow); escape (p); ::operator delete[] (p, std::align_val_t (128), std::nothrow); } },
    { "delete of a null pointer", 0, [] { int* p = nullptr; escape (&p); delete p; } },
    { "malloc and free", 2, [] { void* p = std::malloc (40); escape (p); std::free (p); } },
    { "calloc and free", 2, [] { void* p = std::calloc (4, 10); escape (p); std::free (p); } },
    { "malloc, realloc and free", 3, [] { void* p = std::malloc (40); escape (p); p = std::realloc (p, 4000); escape (p); std::free (p); } },
    { "aligned_alloc", 2, [] { void* p = std::aligned_alloc (64, 256); escape (p); std::free (p); } },
    { "posix_memalign", 2, [] { void* p = nullptr; ASSERT_EQ (posix_memalign (&p, 64, 256), 0); escape (p); std::free (p); } },
    { "memalign", 2, [] { void* p = memalign (64, 256); escape (p); std::free (p); } },
    { "free of a null pointer", 0, [] { void* p = nullptr; escape (&p); std::free (p); } },
};

struct LockCase
{
    const char* name;
    long expectedLocks;
    void (*action)();
};

// These objects are shared between the lock table and CountsOnlyTheArmedThreadAndSpan, where both
// the test thread and a second thread take standardMutex.
std::mutex standardMutex;
juce::CriticalSection juceCriticalSection;
juce::SpinLock juceSpinLock;
std::atomic<int> atomicCounter { 0 };

// Only pthread_mutex_lock is replaced, so a successful try_lock counts 0. The SpinLock and the
// atomic rows check that lock-free code leaves the lock count at 0.
const LockCase lockCases[] = {
    { "std::mutex", 1, [] { standardMutex.lock(); standardMutex.unlock(); } },
    { "std::scoped_lock twice", 2, [] { for (int i = 0; i < 2; ++i) { std::scoped_lock lock (standardMutex); } } },
    { "juce::CriticalSection", 1, [] { const juce::ScopedLock lock (juceCriticalSection); } },
    { "try-lock that succeeds", 0, [] { if (standardMutex.try_lock()) standardMutex.unlock(); } },
    { "juce::SpinLock (no mutex)", 0, [] { const juce::SpinLock::ScopedLockType lock (juceSpinLock); } },
    { "atomic read-modify-write", 0, [] { atomicCounter.fetch_add (1); } },
};
} // namespace

// Each case also expects zero locks, so none of the allocation paths may register a
// pthread_mutex_lock on the armed thread.
TEST (AllocationCounterHarness, SeesEveryFormOfHeapCall)
{
    for (const auto& testCase : heapCases)
    {
        SCOPED_TRACE (testCase.name);
        // testCase.action is passed as a function-pointer lvalue, so Fn deduces to a reference to
        // that pointer and countCalls calls it through that reference.
        const auto calls = tesk::test::countCalls (testCase.action);
        EXPECT_EQ (calls.heapCalls, testCase.expectedHeapCalls);
        EXPECT_EQ (calls.locks, 0);
    }
}

TEST (AllocationCounterHarness, SeesTheHeapBehindEverydayContainers)
{
    // Exact numbers belong to the library; that they are not zero is what a realtime test relies on.
    const auto vector = tesk::test::countCalls ([] { std::vector<float> v (100); escape (v.data()); });
    // 100 characters is more than std::string's in-object buffer in the common libraries, so this
    // string's storage comes from the heap.
    const auto string = tesk::test::countCalls ([] { std::string s (100, 'x'); escape (s.data()); });
    const auto function = tesk::test::countCalls ([] {
        std::array<double, 8> big {};
        // The capture holds 8 doubles, which is 64 bytes, so the callable is bigger than
        // std::function's in-object storage and gets stored on the heap.
        std::function<double()> f = [big] { return big[0]; };
        escape (&f);
    });
    const auto audioBuffer = tesk::test::countCalls ([] { juce::AudioBuffer<float> b (2, 512); escape (b.getWritePointer (0)); });
    const auto juceArray = tesk::test::countCalls ([] { juce::Array<int> a; a.add (1); escape (a.data()); });

    // Each object is destroyed inside its lambda, so the free falls inside the armed span too,
    // giving at least one allocation plus one free.
    EXPECT_GE (vector.heapCalls, 2);
    EXPECT_GE (string.heapCalls, 2);
    EXPECT_GE (function.heapCalls, 2);
    EXPECT_GE (audioBuffer.heapCalls, 2);
    EXPECT_GE (juceArray.heapCalls, 2);
}

TEST (AllocationCounterHarness, SeesMutexLocksButNotLockFreeCode)
{
    for (const auto& testCase : lockCases)
    {
        SCOPED_TRACE (testCase.name);
        const auto calls = tesk::test::countCalls (testCase.action);
        EXPECT_EQ (calls.locks, testCase.expectedLocks);
        EXPECT_EQ (calls.heapCalls, 0);
    }
}

TEST (AllocationCounterHarness, CountsOnlyTheArmedThreadAndSpan)
{
    const auto allocateOnce = [] { auto* p = new int (1); escape (p); delete p; };

    // Calls before arming and after disarming stay out.
    allocateOnce();
    { const std::scoped_lock lock (standardMutex); }
    // allocateOnce makes 2 heap calls: one new and one delete.
    long outerHeapCalls = 0, innerHeapCalls = 0, outerLocks = 0;
    {
        tesk::test::AllocationCounter outer;
        allocateOnce();
        {
            tesk::test::AllocationCounter inner;
            allocateOnce();
            { const std::scoped_lock lock (standardMutex); }
            innerHeapCalls = inner.count();
        }
        allocateOnce();
        outerHeapCalls = outer.count();
        outerLocks = outer.locks();
    }
    allocateOnce();
    // Inner sees only its own allocateOnce (2). Outer sees three of them (444, 447 and 451),
    // giving 3 × 2 = 6, plus the single lock inside inner. The calls at 439, 440 and 455 run while
    // armedDepth is 0, so they add nothing.
    EXPECT_EQ (innerHeapCalls, 2);
    EXPECT_EQ (outerHeapCalls, 6);
    EXPECT_EQ (outerLocks, 1);

    // Another thread's calls, made while this one is armed, stay out too.
    std::atomic<bool> go { false };
    std::atomic<bool> done { false };
    // threadCounts is thread_local, so this thread starts with armedDepth 0 and is never armed,
    // whatever the main thread does.
    std::thread other ([&] {
        // The thread waits for go, so its 100 allocations and 100 locks all happen while the main
        // thread's counter is armed.
        while (! go.load())
            std::this_thread::yield();
        for (int i = 0; i < 100; ++i)
        {
            allocateOnce();
            const std::scoped_lock lock (standardMutex);
        }
        done.store (true);
    });
    tesk::test::CallCounts whileOtherWorks;
    {
        tesk::test::AllocationCounter counter;
        go.store (true);
        // The wait is an atomic load in a loop, which neither allocates nor locks, so the armed
        // span adds nothing of its own.
        while (! done.load())
            ;
        // The counts are read before the counter is destroyed. The join comes afterwards, outside
        // the span.
        whileOtherWorks = { counter.count(), counter.locks() };
    }
    other.join();
    EXPECT_EQ (whileOtherWorks.heapCalls, 0);
    EXPECT_EQ (whileOtherWorks.locks, 0);
}
