#pragma once

// Parameter arrays that remember being written, so an engine can tell "nothing changed" from a flag instead
// of comparing some 1.4 KB every sample.
//
// `WrittenTargets` is open to every writer (the processor's hand-off, the unison layers, tests): any
// non-const access counts as a write, so no writer can forget to say so. Readers that only look must go
// through a const view (`read()`, or a const object), or they mark the array written and merely cost the
// comparison the flag spares. `GuardedValues` is the engine's own smoothed copy: it offers no writable
// element at all, and every write goes through `set()` or whole assignment, which raise the flag.
//
// Threads: plain values owned by an Engine; they follow the engine's rules (audio thread after
// construction). Nothing here allocates, locks or waits.

#include <array>
#include <cstddef>

#include "processor/ParameterTable.h"

namespace tesk
{
using WatchedArray = std::array<float, numParams>;

/** What both arrays share: the const view and the flag. `takeWritten()` reports whether anything may have
    changed since the last call and clears the flag. */
class WatchedArrayBase
{
public:
    const float& operator[] (size_t i) const noexcept { return array[i]; }
    const float* data() const noexcept { return array.data(); }
    const float* begin() const noexcept { return array.data(); }
    const float* end() const noexcept { return array.data() + numParams; }
    static constexpr size_t size() noexcept { return (size_t) numParams; }

    const WatchedArray& read() const noexcept { return array; }
    operator const WatchedArray&() const noexcept { return array; }

    bool takeWritten() noexcept
    {
        const bool was = written;
        written = false;
        return was;
    }
    bool writtenSinceTaken() const noexcept { return written; }

    friend bool operator== (const WatchedArrayBase& a, const WatchedArrayBase& b) noexcept { return a.array == b.array; }
    friend bool operator== (const WatchedArrayBase& a, const WatchedArray& b) noexcept { return a.array == b; }

protected:
    WatchedArrayBase() noexcept = default;
    explicit WatchedArrayBase (const WatchedArray& initial) noexcept : array (initial) {}

    void assign (const WatchedArray& next) noexcept
    {
        array = next;
        written = true;
    }

    WatchedArray array {};
    bool written = true;
};

/** The targets outside code sets. */
class WrittenTargets : public WatchedArrayBase
{
public:
    WrittenTargets() noexcept = default;
    WrittenTargets (const WatchedArray& initial) noexcept : WatchedArrayBase (initial) {}

    WrittenTargets& operator= (const WatchedArray& next) noexcept
    {
        assign (next);
        return *this;
    }

    using WatchedArrayBase::operator[];
    using WatchedArrayBase::data;
    using WatchedArrayBase::begin;
    using WatchedArrayBase::end;

    float& operator[] (size_t i) noexcept
    {
        written = true;
        return array[i];
    }
    float* data() noexcept
    {
        written = true;
        return array.data();
    }
    float* begin() noexcept { return data(); }
    float* end() noexcept { return data() + numParams; }
    void fill (float value) noexcept
    {
        array.fill (value);
        written = true;
    }
};

/** The engine's smoothed values: readable like an array, written only through `set()` or assignment. */
class GuardedValues : public WatchedArrayBase
{
public:
    GuardedValues() noexcept = default;

    GuardedValues& operator= (const WatchedArray& next) noexcept
    {
        assign (next);
        return *this;
    }

    void set (size_t i, float value) noexcept
    {
        array[i] = value;
        written = true;
    }
};
} // namespace tesk
