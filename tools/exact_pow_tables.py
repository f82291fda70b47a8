#!/usr/bin/env python3
"""Writes source/engine/maths/ExactPowTables.h: the constant tables of the exact pow's lanes (ExactPow.cpp).

    python3 tools/exact_pow_tables.py > source/engine/maths/ExactPowTables.h

Every value is worked out with mpmath at 200 bits and rounded to nearest once (the low half of a pair is the
remainder after the high half, rounded). The script also checks the bounds the error analysis in ExactPow.cpp
leans on and stops if one fails."""

import struct
import mpmath

mpmath.mp.prec = 200

INTERVALS = 128          # log table: intervals of the reduced mantissa
SCALE_STEPS = 128        # exp table: steps of 2^(j/128)
ONE_BITS = 0x3FF0000000000000
# The reduced mantissa m covers [OFFSET, 2 OFFSET) as bit patterns; 1.0 sits in the middle of interval 75.
OFFSET = ONE_BITS - (151 << 44)
INTERVAL_BITS = 1 << 45


def from_bits(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def split(value):
    hi = float(value)
    lo = float(value - mpmath.mpf(hi))
    return hi, lo


def rows(*columns):
    return ",\n    ".join("{ " + ", ".join(v.hex() for v in row) + " }" for row in zip(*columns))


inverse, log_hi, log_lo = [], [], []
worst = mpmath.mpf(0)
for j in range(INTERVALS):
    low = from_bits(OFFSET + j * INTERVAL_BITS)
    high = from_bits(OFFSET + (j + 1) * INTERVAL_BITS)  # excluded
    if low <= 1.0 < high:
        inv = 1.0  # r = m - 1 exactly and no table term: the values near 1 stay as exact as their inputs
    else:
        inv = float(2 / (mpmath.mpf(low) + mpmath.mpf(high)))
    r = max(abs(mpmath.mpf(m) * inv - 1) for m in (low, from_bits(OFFSET + (j + 1) * INTERVAL_BITS - 1)))
    worst = max(worst, r)
    inverse.append(inv)
    hi, lo = split(-mpmath.log(mpmath.mpf(inv)))
    # With e = 0 the fast two-sums of ln x need |hi| >= |r| and |hi| - |r| >= 2^-16 >= r^2 / 2 (or hi = 0).
    assert hi == 0.0 or abs(hi) - r >= mpmath.mpf(2) ** -16, j
    log_hi.append(hi)
    log_lo.append(lo)
assert worst <= mpmath.mpf(2) ** -8, worst

# ln 2 cut to 42 bits so that e ln2_hi is exact for every exponent |e| < 2^11.
ln2 = mpmath.log(2)
ln2_hi = float(mpmath.floor(ln2 * 2 ** 42) / 2 ** 42)
ln2_lo = float(ln2 - mpmath.mpf(ln2_hi))

step_hi, step_lo = [], []
for j in range(SCALE_STEPS):
    hi, lo = split(mpmath.power(2, mpmath.mpf(j) / SCALE_STEPS))
    step_hi.append(hi)
    step_lo.append(lo)

step = ln2 / SCALE_STEPS
step_hi_c, step_lo_c = split(step)

print(f"""#pragma once

// Constant tables of the exact pow's lanes (ExactPow.cpp), written by tools/exact_pow_tables.py with mpmath
// at 200 bits; do not edit by hand. The reduced mantissa m of a base, as a bit pattern, runs over
// [logOffset, logOffset + 2^52): interval j holds the patterns logOffset + j 2^45 onwards, and its
// logInverse is about 1 / (its centre), so that |m logInverse - 1| <= 2^-8 (the script checks it);
// -ln (logInverse) = logHigh + logLow. For step j, stepHigh + stepLow = 2^(j/128).

#include <cstdint>

namespace tesk::exact::powtables
{{
inline constexpr int intervalShift = 45;
inline constexpr uint64_t logOffset = 0x{OFFSET:016x};
inline constexpr double ln2High = {ln2_hi.hex()}; // 42 bits: e ln2High is exact for |e| < 2^11
inline constexpr double ln2Low = {ln2_lo.hex()};
inline constexpr double stepsPerLn2 = {float(SCALE_STEPS / ln2).hex()}; // 128 / ln 2
inline constexpr double lnStepHigh = {step_hi_c.hex()}; // ln 2 / 128
inline constexpr double lnStepLow = {step_lo_c.hex()};

// One row per interval: logInverse, logHigh, logLow and a pad, so that a lane's row is one aligned load.
alignas (64) inline constexpr double logRows[{INTERVALS}][4] {{
    {rows(inverse, log_hi, log_lo, [0.0] * INTERVALS)} }};

// One row per step: stepHigh, stepLow.
alignas (64) inline constexpr double stepRows[{SCALE_STEPS}][2] {{
    {rows(step_hi, step_lo)} }};
}} // namespace tesk::exact::powtables""")
