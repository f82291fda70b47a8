#include "engine/blocks/NoiseJump.h"

#include <array>
#include <cstddef>

namespace tesk::detail
{
namespace
{
/** A 32x32 bit matrix by its columns: column b is the image of bit b. */
using BitMatrix = std::array<uint32_t, 32>;

constexpr uint32_t xorshift (uint32_t x) noexcept
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

constexpr uint32_t apply (const BitMatrix& m, uint32_t x) noexcept
{
    uint32_t y = 0;
    for (int b = 0; b < 32; ++b)
        y ^= m[(std::size_t) b] & (0u - ((x >> b) & 1u));
    return y;
}

/** The matrices of 2^i steps, i = 0 to 63: each the square of the one before. */
constexpr std::array<BitMatrix, 64> makePowers() noexcept
{
    std::array<BitMatrix, 64> powers {};
    for (int b = 0; b < 32; ++b)
        powers[0][(std::size_t) b] = xorshift (1u << b);
    for (std::size_t i = 1; i < powers.size(); ++i)
        for (std::size_t b = 0; b < 32; ++b)
            powers[i][b] = apply (powers[i - 1], powers[i - 1][b]);
    return powers;
}

constexpr std::array<BitMatrix, 64> powers = makePowers();

// Below this many draws stepping one by one is cheaper than a matrix product (32 masked xors).
constexpr uint64_t steppedDraws = 16;

static_assert (apply (powers[0], 0x9e3779b9u) == xorshift (0x9e3779b9u));
static_assert (apply (powers[2], 1u) == xorshift (xorshift (xorshift (xorshift (1u)))));
} // namespace

uint32_t jumpNoise (uint32_t state, uint64_t draws) noexcept
{
    if (draws < steppedDraws)
    {
        for (uint64_t k = 0; k < draws; ++k)
            state = xorshift (state);
        return state;
    }
    for (int i = 0; draws != 0; ++i, draws >>= 1)
        if ((draws & 1u) != 0)
            state = apply (powers[(std::size_t) i], state);
    return state;
}

void NoiseChain::settle() noexcept
{
    state = jumpNoise (state, owed);
    owed = 0;
}
} // namespace tesk::detail
