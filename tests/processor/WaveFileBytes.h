#pragma once

// Small WAV and AIFF files written byte by byte, so a test can state exactly which field is wrong: a chunk is
// an id, a body and (unless a test overrides it) the body's true length; a file is its container around
// chunks, with the container's size true unless overridden.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

namespace wavebytes
{
using Bytes = std::vector<uint8_t>;

inline void put (Bytes& b, uint64_t v, int width, bool bigEndian)
{
    for (int i = 0; i < width; ++i)
        b.push_back ((uint8_t) (v >> (8 * (bigEndian ? width - 1 - i : i))));
}
inline void putId (Bytes& b, const char* id) { b.insert (b.end(), id, id + 4); }
inline void append (Bytes& b, const Bytes& more) { b.insert (b.end(), more.begin(), more.end()); }

struct Chunk
{
    std::string id;
    Bytes body;
    std::optional<uint32_t> declaredLength {}; // the length field when it lies
};

inline Bytes chunkBytes (const Chunk& c, bool bigEndian)
{
    Bytes b;
    putId (b, c.id.c_str());
    put (b, c.declaredLength.value_or ((uint32_t) c.body.size()), 4, bigEndian);
    append (b, c.body);
    if (c.body.size() % 2 != 0)
        b.push_back (0);
    return b;
}

inline Bytes container (const char* outer, const char* form, const std::vector<Chunk>& chunks, bool bigEndian,
                        std::optional<uint32_t> declaredSize = {})
{
    Bytes inner;
    for (const auto& c : chunks)
        append (inner, chunkBytes (c, bigEndian));
    Bytes b;
    putId (b, outer);
    put (b, declaredSize.value_or ((uint32_t) (4 + inner.size())), 4, bigEndian);
    putId (b, form);
    append (b, inner);
    return b;
}

inline Bytes riff (const std::vector<Chunk>& chunks, std::optional<uint32_t> declaredSize = {})
{
    return container ("RIFF", "WAVE", chunks, false, declaredSize);
}

inline Bytes form (const std::vector<Chunk>& chunks, const char* formType = "AIFF",
                   std::optional<uint32_t> declaredSize = {})
{
    return container ("FORM", formType, chunks, true, declaredSize);
}

/** A "fmt " body: format 1 is integer PCM, 3 is float. */
inline Bytes fmtBody (uint16_t format, uint16_t channels, uint32_t sampleRate, uint16_t bits)
{
    Bytes b;
    const uint32_t blockAlign = (uint32_t) channels * bits / 8;
    put (b, format, 2, false);
    put (b, channels, 2, false);
    put (b, sampleRate, 4, false);
    put (b, sampleRate * blockAlign, 4, false);
    put (b, blockAlign, 2, false);
    put (b, bits, 2, false);
    return b;
}

/** An IEEE 80-bit extended number as AIFF stores sample rates; 0 gives ten zero bytes. */
inline Bytes extended80 (double value)
{
    Bytes b;
    if (value <= 0.0)
        return Bytes (10, 0);
    int exponent = 0;
    const double mantissa = std::frexp (value, &exponent); // value = mantissa * 2^exponent, mantissa in [0.5, 1)
    put (b, (uint64_t) (16383 + exponent - 1), 2, true);
    put (b, (uint64_t) std::ldexp (mantissa, 64), 8, true);
    return b;
}

/** A "COMM" body; a compression id makes it the longer AIFC form. */
inline Bytes commBody (uint16_t channels, uint32_t frames, uint16_t bits, double sampleRate,
                       const char* compression = nullptr)
{
    Bytes b;
    put (b, channels, 2, true);
    put (b, frames, 4, true);
    put (b, bits, 2, true);
    append (b, extended80 (sampleRate));
    if (compression != nullptr)
    {
        putId (b, compression);
        b.push_back (0); // an empty name, padded to even
        b.push_back (0);
    }
    return b;
}

/** An "SSND" body: offset and block size 0, then the sample bytes. */
inline Bytes ssndBody (const Bytes& samples)
{
    Bytes b (8, 0);
    append (b, samples);
    return b;
}

/** `count` samples of a quiet saw in 16-bit integers, in either byte order. */
inline Bytes saw16 (int count, bool bigEndian, int channels = 1)
{
    Bytes b;
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < channels; ++c)
            put (b, (uint16_t) (int16_t) ((i % 32) * 800 - 12800), 2, bigEndian);
    return b;
}

inline Bytes floats (const std::vector<float>& samples)
{
    Bytes b;
    for (float f : samples)
    {
        uint32_t bits = 0;
        std::memcpy (&bits, &f, 4);
        put (b, bits, 4, false);
    }
    return b;
}

/** The usual good files: 64 samples of 16-bit mono, two frames of 32. */
inline Bytes goodWav() { return riff ({ { "fmt ", fmtBody (1, 1, 48000, 16) }, { "data", saw16 (64, false) } }); }
inline Bytes goodAiff() { return form ({ { "COMM", commBody (1, 64, 16, 44100.0) }, { "SSND", ssndBody (saw16 (64, true)) } }); }

/** The name a file of these bytes would carry: the framework picks its reader by the extension. */
inline juce::String extensionFor (const Bytes& b)
{
    return b.size() >= 4 && std::memcmp (b.data(), "FORM", 4) == 0 ? ".aiff" : ".wav";
}

inline juce::File writeFile (const juce::File& file, const Bytes& bytes)
{
    file.deleteFile();
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}
} // namespace wavebytes
