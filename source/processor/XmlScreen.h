#pragma once

// A strict look at XML text before the framework's recursive parser sees it. Only the plain form that the
// framework's own writer produces passes: an optional declaration, one root element, elements with
// double-quoted attributes and the standard character references, whitespace between tags, and nesting no
// deeper than a limit. Comments, document types (whose entities could hide elements), text content and
// anything unusual are refused, so the parser can never recurse deeper than the limit.
//
// Threads: a pure function; any thread. It neither allocates nor recurses.

#include <cstddef>

namespace tesk
{
inline constexpr int maxXmlDepth = 32;

/** True when `text` (UTF-8, `length` bytes) is plain XML whose elements nest at most `maxDepth` deep.
    Everything after the root element closes is ignored, as the framework's parser ignores it. */
bool isPlainXml (const char* text, size_t length, int maxDepth = maxXmlDepth) noexcept;
} // namespace tesk
