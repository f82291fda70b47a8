#pragma once

// The one test of whether outside bytes are text the framework can take as they are. Its string class
// builds text from any bytes without checking them (it only asserts in debug builds), turns overlong forms
// and surrogates into other characters, and ends a text at a zero byte; text that passes here reads back
// exactly as it was written.
//
// Threads: a pure function; any thread. It neither allocates nor waits.

#include <cstddef>

namespace tesk
{
/** True when the bytes are well-formed UTF-8 without a zero byte: no overlong forms, no surrogates, no code
    point past U+10FFFF, no sequence cut short. No bytes at all are well-formed. */
bool isStrictUtf8 (const void* data, std::size_t numBytes) noexcept;
} // namespace tesk
