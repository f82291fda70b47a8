// Replaces the process's allocation functions and pthread_mutex_lock with counting versions. They pass
// every call on to glibc's own allocator and mutex, and count it only on a thread an AllocationCounter has
// armed. Linked into the realtime test program only: the sanitizers bring allocators of their own.
//
// The counters are plain thread_locals with constant initialisation, so touching them allocates nothing
// and registers no destructor, even inside malloc on a thread that has just started.

#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>

// glibc's allocator under its internal names: the replacements below hand their work to these.
extern "C"
{
void* __libc_malloc (size_t size);
void* __libc_calloc (size_t count, size_t size);
void* __libc_realloc (void* pointer, size_t size);
void* __libc_memalign (size_t alignment, size_t size);
void __libc_free (void* pointer);
}

namespace
{
struct ThreadCounts
{
    int armedDepth;
    long heapCalls;
    long locks;
};

constinit thread_local ThreadCounts threadCounts {};

void countHeapCall() noexcept
{
    if (threadCounts.armedDepth > 0)
        ++threadCounts.heapCalls;
}

void countLock() noexcept
{
    if (threadCounts.armedDepth > 0)
        ++threadCounts.locks;
}

void* allocateOrThrow (std::size_t size, std::size_t alignment)
{
    countHeapCall();
    if (size == 0)
        size = 1;

    for (;;)
    {
        void* pointer = alignment > alignof (std::max_align_t) ? __libc_memalign (alignment, size)
                                                               : __libc_malloc (size);
        if (pointer != nullptr)
            return pointer;
        if (auto handler = std::get_new_handler())
            handler();
        else
            throw std::bad_alloc();
    }
}

void* allocateOrNull (std::size_t size, std::size_t alignment) noexcept
{
    try
    {
        return allocateOrThrow (size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
}

void release (void* pointer) noexcept
{
    if (pointer == nullptr)
        return;
    countHeapCall();
    __libc_free (pointer);
}

constexpr std::size_t plain = alignof (std::max_align_t);

std::size_t toSize (std::align_val_t alignment) noexcept
{
    return static_cast<std::size_t> (alignment);
}

// The next pthread_mutex_lock after this program's own: glibc's. Looked up before main so the first armed
// lock does not pay for the lookup (dlsym may allocate); a lock taken earlier still finds it lazily.
using MutexLock = int (*) (pthread_mutex_t*);
constinit std::atomic<MutexLock> realMutexLock { nullptr };

MutexLock findRealMutexLock() noexcept
{
    auto lock = realMutexLock.load (std::memory_order_acquire);
    if (lock == nullptr)
    {
        lock = reinterpret_cast<MutexLock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        if (lock == nullptr)
            std::abort();
        realMutexLock.store (lock, std::memory_order_release);
    }
    return lock;
}

[[maybe_unused]] const MutexLock mutexLockFoundAtStart = findRealMutexLock();
} // namespace

namespace tesk::test
{
AllocationCounter::AllocationCounter() noexcept
    : heapCallsAtStart (threadCounts.heapCalls),
      locksAtStart (threadCounts.locks)
{
    ++threadCounts.armedDepth;
}

AllocationCounter::~AllocationCounter()
{
    --threadCounts.armedDepth;
}

long AllocationCounter::count() const noexcept
{
    return threadCounts.heapCalls - heapCallsAtStart;
}

long AllocationCounter::locks() const noexcept
{
    return threadCounts.locks - locksAtStart;
}
} // namespace tesk::test

void* operator new (std::size_t size) { return allocateOrThrow (size, plain); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size, plain); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size, plain); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size, plain); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (size, toSize (alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (size, toSize (alignment)); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull (size, toSize (alignment));
}
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull (size, toSize (alignment));
}

void operator delete (void* pointer) noexcept { release (pointer); }
void operator delete[] (void* pointer) noexcept { release (pointer); }
void operator delete (void* pointer, std::size_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::size_t) noexcept { release (pointer); }
void operator delete (void* pointer, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete[] (void* pointer, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete (void* pointer, std::align_val_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::align_val_t) noexcept { release (pointer); }
void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::size_t, std::align_val_t) noexcept { release (pointer); }
void operator delete (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { release (pointer); }

// The C allocators too: JUCE's HeapBlock (AudioBuffer, Array, MidiBuffer, String storage) uses malloc.
extern "C"
{
void* malloc (size_t size) noexcept
{
    countHeapCall();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size) noexcept
{
    countHeapCall();
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, size_t size) noexcept
{
    countHeapCall();
    return __libc_realloc (pointer, size);
}

void free (void* pointer) noexcept
{
    release (pointer);
}

void* memalign (size_t alignment, size_t size) noexcept
{
    countHeapCall();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size) noexcept
{
    countHeapCall();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size) noexcept
{
    if (alignment == 0 || alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    countHeapCall();
    void* pointer = __libc_memalign (alignment, size);
    if (pointer == nullptr)
        return ENOMEM;
    *result = pointer;
    return 0;
}

int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    countLock();
    return findRealMutexLock() (mutex);
}
}
