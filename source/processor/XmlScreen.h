#pragma once

// A strict look at XML text before the framework's recursive parser sees it. Only the plain form that the
// framework's own writer produces passes: well-formed UTF-8 throughout, an optional declaration, one root
// element, elements with double-quoted attributes and the standard character references, whitespace
// between tags, and nesting no deeper than a limit. Comments, document types (whose entities could hide
// elements), text content and anything unusual are refused, so the parser can never recurse deeper than
// the limit, and nothing that passes makes the framework's parser or string class assert in a debug build
// (bytes that are not UTF-8, a name starting with a digit, a reference to a surrogate or to zero).
//
// Threads: a pure function; any thread. It neither allocates nor recurses.

#include <cstddef>

namespace tesk
{
inline constexpr int maxXmlDepth = 32;

/** True when `text` (`length` bytes) is strict UTF-8 and plain XML whose elements nest at most `maxDepth`
    deep. Everything after the root element closes must be UTF-8 too but is otherwise ignored, as the
    framework's parser ignores it. */
bool isPlainXml (const char* text, size_t length, int maxDepth = maxXmlDepth) noexcept;
} // namespace tesk
