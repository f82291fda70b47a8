/*
 * Checks the state text codec against the framework's MemoryBlock Base64 form, where the text
 * opens with the byte count and a full stop, as in "65536.", before the encoded body. Encoding
 * must give the framework's text and decoding its bytes, including texts with stray characters.
 * Decoding refuses any count other than the expected one and leaves its output untouched when it
 * does.
 */
#include <gtest/gtest.h>

#include <random>

#include "processor/StateBase64.h"

namespace
{
std::vector<uint8_t> randomBytes (size_t n, unsigned seed)
{
    // A fixed seed per size gives the same bytes on every run; each 32-bit draw is cut to its low
    // 8 bits.
    std::mt19937 rng (seed);
    std::vector<uint8_t> bytes (n);
    for (auto& b : bytes)
        b = (uint8_t) rng();
    return bytes;
}
} // namespace

// Saved projects hold the framework's own form: our texts must be the framework's, both ways.
TEST (StateBase64, MatchesTheFrameworksEncodingBothWays)
{
    // Sizes 0 to 5 cover every remainder modulo 3, and 127, 128 and 65536 add larger blocks.
    for (size_t n : { 0u, 1u, 2u, 3u, 4u, 5u, 127u, 128u, 65536u })
    {
        const auto bytes = randomBytes (n, (unsigned) n + 1);
        const juce::MemoryBlock block (bytes.data(), bytes.size());
        const auto ours = tesk::encodeBase64 (bytes.data(), bytes.size());
        EXPECT_EQ (ours, block.toBase64Encoding()) << n;

        std::vector<uint8_t> decoded;
        ASSERT_TRUE (tesk::decodeBase64 (block.toBase64Encoding(), n, decoded)) << n;
        EXPECT_EQ (decoded, bytes) << n;
    }
    // 65536 bytes are 524288 bits, or 87381.3 six-bit characters, rounded up to 87382 after the
    // 6-character prefix "65536.". 128 bytes are 1024 bits, or 171 characters after "128.".
    EXPECT_EQ (tesk::encodeBase64 (randomBytes (65536, 9).data(), 65536).length(), 6 + 87382);
    EXPECT_EQ (tesk::encodeBase64 (randomBytes (128, 9).data(), 128).length(), 4 + 171);
}

TEST (StateBase64, ReadsStrayCharactersAsTheFrameworkDoes)
{
    // Characters outside the alphabet: some count as zero, others are skipped.
    for (const char* text : { "4.Ab,d-e/f", "4.A b\nc!d~e", "4.", "4.zzzzzzzzzzzzzzzzzz" })
    {
        juce::MemoryBlock theirs;
        ASSERT_TRUE (theirs.fromBase64Encoding (text));
        std::vector<uint8_t> ours;
        ASSERT_TRUE (tesk::decodeBase64 (text, 4, ours)) << text;
        EXPECT_EQ (0, std::memcmp (ours.data(), theirs.getData(), 4)) << text;
    }
}

TEST (StateBase64, RefusesAnyCountButTheExpectedOneBeforeSizingAnything)
{
    const std::vector<uint8_t> untouched { 1, 2, 3 };
    for (const char* text : { "-1.", "2000000000.", "65535.", "065536.", " 65536.", "+65536.", "65536", "", "x." })
    {
        auto out = untouched;
        EXPECT_FALSE (tesk::decodeBase64 (text, 65536, out)) << '"' << text << '"';
        EXPECT_EQ (out, untouched) << text;
    }

    // An exact count with no body is accepted and yields that many zero bytes.
    std::vector<uint8_t> silent;
    ASSERT_TRUE (tesk::decodeBase64 ("65536.", 65536, silent));
    ASSERT_EQ (silent.size(), 65536u);
    EXPECT_TRUE (std::all_of (silent.begin(), silent.end(), [] (uint8_t b) { return b == 0; }));
}

TEST (StateBase64, CountIsCarriedOnlyByEnoughCharacters)
{
    struct Case
    {
        const char* text;
        bool carried;
    } cases[] {
        { "3.AAAA", true },   { "4.AAAAAA", true },  { "4.AAAAA", false }, { "0.", true },   { "no full stop", true },
        { "-1.", false },     { "2000000000.AAAA", false },          { "1.", false },    { " 1.AA", false },
        { "1234567890.", false },
    };
    // A count is carried when the body has at least ceil (8n / 6) characters: 3 bytes need 4, 4
    // bytes need 6, so "4.AAAAA" falls short. Text with no full stop passes, while a leading
    // space, a negative or an oversized count fails.
    for (const auto& c : cases)
        EXPECT_EQ (tesk::base64CountIsCarried (c.text), c.carried) << '"' << c.text << '"';

    const auto bytes = randomBytes (1000, 3);
    EXPECT_TRUE (tesk::base64CountIsCarried (juce::MemoryBlock (bytes.data(), bytes.size()).toBase64Encoding()));
}
