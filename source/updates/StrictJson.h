#pragma once

// JSON that comes from outside (the fetched manifest, the cache file) is parsed by a strict RFC 8259 parser
// with a UTF-8 check, surrogates included, and only then becomes the var the update checker reads. The
// framework's own JSON parser takes text that is not JSON and overflows on long numbers, so it never sees
// outside text.
//
// Threads: pure function; any thread.

#include <juce_core/juce_core.h>

#include <optional>
#include <string_view>

namespace tesk::updates
{
/** Arrays and objects nest at most this deep in any JSON the update checker reads. */
inline constexpr int deepestJsonNesting = 16;

/** The value of the bytes when they are exactly one JSON text in UTF-8 (white space around it allowed, a
    leading byte-order mark ignored as the standard permits) nested at most deepestJsonNesting deep, and
    the var can hold all of it: no zero byte, no string or member name holding U+0000, no empty member name.
    Nothing otherwise. Objects keep their member order (a repeated name keeps its first place and its last
    value); an integer becomes an int when it fits one, else an int64 when it fits one, else a double, like
    every other number; a number beyond a double's range is refused. Never throws for any input. */
std::optional<juce::var> parseStrictJson (std::string_view utf8);
} // namespace tesk::updates
