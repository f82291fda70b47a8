/*
 * Builds the A/B pair's read points for eight lanes and runs both table reads, modulator first,
 * because each carrier point takes the modulator's output just read. One path works lane by lane
 * and the other does the same arithmetic in AVX2 vectors; the two readChosen versions let the
 * loader pick one by the machine's features. readPairInLanes goes through that choice, while
 * readPairInLanesOneByOne always takes the lane-by-lane path. Both write the points into
 * modulator.q and carrier.q, and readInLanes leaves the outputs in each ReadLanes' output array.
 */
#include "engine/lanes/PairReadLanes.h"

#include <immintrin.h>

namespace tesk::detail
{
namespace
{
// The wide path is written for exactly eight lanes: two halves of four doubles and one vector of
// eight floats.
static_assert (readLanes == 8);

void readOneByOne (const Bank& modulatorBank, ReadLanes& modulator, HeldRows& modulatorRows, const Bank& carrierBank,
                   ReadLanes& carrier, HeldRows& carrierRows, const PairReadPoints& points) noexcept
{
    for (int i = 0; i < readLanes; ++i)
        modulator.q[i] = (double) points.modulatorPm[i] + points.modulatorPhase[i];
    readInLanes (modulatorBank, modulator, modulatorRows);
    // The carrier's points must wait for this read, since they take modulator.output. The product
    // and pm sum stay in float and only then widen to double, the same order the wide path keeps.
    for (int i = 0; i < readLanes; ++i)
        carrier.q[i] = (double) (points.phaseModulation * modulator.output[i] + points.carrierPm[i])
                       + points.carrierPhase[i];
    readInLanes (carrierBank, carrier, carrierRows);
}

__attribute__ ((target ("avx2"))) void readWide (const Bank& modulatorBank, ReadLanes& modulator,
                                                 HeldRows& modulatorRows, const Bank& carrierBank, ReadLanes& carrier,
                                                 HeldRows& carrierRows, const PairReadPoints& points) noexcept
{
    // Two passes, h = 0 and 4, each widening four floats to doubles and adding four phases. The
    // aligned store needs modulator.q on a 32-byte boundary, while the point arrays are loaded
    // unaligned and may sit anywhere.
    for (int h = 0; h < readLanes; h += 4)
        _mm256_store_pd (modulator.q + h, _mm256_add_pd (_mm256_cvtps_pd (_mm_loadu_ps (points.modulatorPm + h)),
                                                         _mm256_loadu_pd (points.modulatorPhase + h)));
    readInLanes (modulatorBank, modulator, modulatorRows);
    // All eight carrier moves form in one float vector as depth * output + pm before any widening.
    // The aligned load needs modulator.output on a 32-byte boundary.
    const __m256 moved = _mm256_add_ps (_mm256_mul_ps (_mm256_set1_ps (points.phaseModulation),
                                                       _mm256_load_ps (modulator.output)),
                                        _mm256_loadu_ps (points.carrierPm));
    // The low four floats widen and add to the first four carrier phases; the high four go to
    // carrier.q + 4.
    _mm256_store_pd (carrier.q, _mm256_add_pd (_mm256_cvtps_pd (_mm256_castps256_ps128 (moved)),
                                               _mm256_loadu_pd (points.carrierPhase)));
    _mm256_store_pd (carrier.q + 4, _mm256_add_pd (_mm256_cvtps_pd (_mm256_extractf128_ps (moved, 1)),
                                                   _mm256_loadu_pd (points.carrierPhase + 4)));
    readInLanes (carrierBank, carrier, carrierRows);
}

// Two versions, chosen once when the program loads.
__attribute__ ((target ("default"))) void readChosen (const Bank& modulatorBank, ReadLanes& modulator,
                                                     HeldRows& modulatorRows, const Bank& carrierBank,
                                                     ReadLanes& carrier, HeldRows& carrierRows,
                                                     const PairReadPoints& points) noexcept
{
    readOneByOne (modulatorBank, modulator, modulatorRows, carrierBank, carrier, carrierRows, points);
}

__attribute__ ((target ("avx2"))) void readChosen (const Bank& modulatorBank, ReadLanes& modulator,
                                                  HeldRows& modulatorRows, const Bank& carrierBank, ReadLanes& carrier,
                                                  HeldRows& carrierRows, const PairReadPoints& points) noexcept
{
    readWide (modulatorBank, modulator, modulatorRows, carrierBank, carrier, carrierRows, points);
}
} // namespace

void readPairInLanes (const Bank& modulatorBank, ReadLanes& modulator, HeldRows& modulatorRows,
                      const Bank& carrierBank, ReadLanes& carrier, HeldRows& carrierRows,
                      const PairReadPoints& points) noexcept
{
    readChosen (modulatorBank, modulator, modulatorRows, carrierBank, carrier, carrierRows, points);
}

// Never takes the AVX2 path, so its bits can be held against readPairInLanes.
void readPairInLanesOneByOne (const Bank& modulatorBank, ReadLanes& modulator, HeldRows& modulatorRows,
                              const Bank& carrierBank, ReadLanes& carrier, HeldRows& carrierRows,
                              const PairReadPoints& points) noexcept
{
    readOneByOne (modulatorBank, modulator, modulatorRows, carrierBank, carrier, carrierRows, points);
}
} // namespace tesk::detail
