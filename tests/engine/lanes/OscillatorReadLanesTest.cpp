// The read and fold of several jobs side by side against readStage run on one job at a time: every output
// must have the same bits, whatever point, scan, level, frame count and fold the jobs bring, and whichever
// lane a job lands in. The banks hold samples beyond +-1, tiny ones and zeros, so the folder's pass-through
// test meets both outcomes at fold 0.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <stdexcept>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "engine/blocks/OscillatorCore.h"
#include "engine/support/Numbers.h"

namespace
{
using tesk::testing::rate4;
using tesk::testing::inf;
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const float notANumberF = std::numeric_limits<float>::quiet_NaN();

void fillWithAwkwardSamples (tesk::Bank& bank, int frames, uint32_t seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> wide (-1.6f, 1.6f);
    const float special[] { 0.0f, -0.0f, 1.0f, -1.0f, 0x1p-29f, -0x1p-30f, 1e-12f, 1.0000001f, -3.5f };
    bank.frames = frames;
    for (auto& frame : bank.mips)
        for (auto& row : frame)
            for (float& sample : row)
                sample = random() % 8 == 0 ? special[random() % std::size (special)] : wide (random);
}

std::shared_ptr<tesk::Bank> awkwardBank (int frames, uint32_t seed)
{
    auto bank = tesk::makeEmptyBank();
    fillWithAwkwardSamples (*bank, frames, seed);
    return bank;
}

/** A bank whose last sample ends where an unmapped page begins, so that a read past its end crashes rather
    than reading whatever lies beyond. */
class BankBeforeAGuardPage
{
public:
    explicit BankBeforeAGuardPage (int frames)
    {
        // The guard spans more than a frame's rows, so that a read a whole frame past the end meets it too.
        const auto page = (size_t) sysconf (_SC_PAGESIZE);
        const size_t guardBytes = (sizeof (tesk::Bank::mips[0]) * 2 + page - 1) / page * page;
        mappedBytes = (sizeof (tesk::Bank) + page - 1) / page * page + guardBytes;
        mapped = mmap (nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::runtime_error ("no memory for the guarded bank");
        auto* guard = static_cast<char*> (mapped) + mappedBytes - guardBytes;
        mprotect (guard, guardBytes, PROT_NONE);
        static_assert (sizeof (tesk::Bank) % alignof (tesk::Bank) == 0);
        bank = new (guard - sizeof (tesk::Bank)) tesk::Bank;
        fillWithAwkwardSamples (*bank, frames, 41);
    }

    ~BankBeforeAGuardPage() { munmap (mapped, mappedBytes); }
    BankBeforeAGuardPage (const BankBeforeAGuardPage&) = delete;
    BankBeforeAGuardPage& operator= (const BankBeforeAGuardPage&) = delete;

    tesk::Bank* bank = nullptr;

private:
    void* mapped = nullptr;
    size_t mappedBytes = 0;
};

struct OscillatorReadCase
{
    const tesk::Bank* bank;
    double q;
    double frequency; // sets the band-limited level
    float shaping[6]; // only the scan and the fold matter to the read
};

struct ReadOscillator
{
    tesk::OscillatorCache cache;
    tesk::TableRead read;
    tesk::BendExponent bend;
};

tesk::OscillatorJob readJobFor (const OscillatorReadCase& c, ReadOscillator& o)
{
    return { c.bank, 0.0, c.shaping, c.frequency, 0.0f, &o.cache, &o.bend, &o.read, c.q, 1.0f, -7.0f };
}

/** Runs the cases in batches of eight that overlap by three (the last one short), through readStages, through
    the one-lane-at-a-time read and through readStage alone, twice each, so the second pass reads through
    held levels (and, alone, held rows). */
void expectLanesMatchAlone (const std::vector<OscillatorReadCase>& cases)
{
    constexpr int batch = tesk::detail::readLanes;
    for (size_t first = 0; first < cases.size(); first += batch - 3)
    {
        const int count = (int) std::min<size_t> (batch, cases.size() - first);
        ReadOscillator lanes[batch], alone[batch];
        for (int pass = 0; pass < 2; ++pass)
        {
            tesk::OscillatorJob together[batch], single[batch];
            for (int i = 0; i < count; ++i)
            {
                together[i] = readJobFor (cases[first + (size_t) i], lanes[i]);
                single[i] = readJobFor (cases[first + (size_t) i], alone[i]);
            }
            tesk::detail::readStages (together, count, rate4);

            // The way a machine without AVX2 takes, at the levels the batch has just chosen.
            tesk::detail::ReadLanes staged;
            for (int i = 0; i < batch; ++i)
            {
                if (i < count)
                    staged.stage (i, together[i].q, together[i].shaping[0], together[i].cache->mipLevel,
                                  together[i].shaping[4]);
                else
                    staged.idle (i);
            }
            const tesk::Bank& bank = *together[0].bank;
            tesk::detail::readLanesOneByOne (bank, staged);

            for (int i = 0; i < count; ++i)
            {
                tesk::detail::readStage (single[i], rate4);
                const OscillatorReadCase& c = cases[first + (size_t) i];
                const auto expected = std::bit_cast<uint32_t> (single[i].output);
                ASSERT_EQ (std::bit_cast<uint32_t> (together[i].output), expected)
                    << "q " << c.q << ", frequency " << c.frequency << ", scan " << c.shaping[0] << ", fold "
                    << c.shaping[4] << ", frames " << c.bank->frames << ", lane " << i << ": " << together[i].output
                    << " against " << single[i].output;
                if (together[i].bank == &bank)
                {
                    ASSERT_EQ (std::bit_cast<uint32_t> (staged.output[i]), expected) << "one by one, lane " << i;
                }
            }
        }
    }
}
} // namespace

TEST (OscillatorReadLanes, EdgeCasesMatchTheOneJobRead)
{
    const auto oneFrame = awkwardBank (1, 1);
    const auto fourFrames = awkwardBank (4, 2);
    const auto sixteenFrames = awkwardBank (16, 3);

    const double belowOne = std::nextafter (1.0, 0.0);
    const std::vector<double> points { 0.0, -0.0, 0.5, belowOne, 1.0, 1.5, -1e-17, -0.25, 1023.5 / 1024.0,
                                       1023.0 / 1024.0, 1e-300, 3.5e15, -7e18, 1e300, inf, -inf, notANumber };
    // Levels 0 (at or below one table step a sample), whole (v = 0), fractional, 9 and beyond.
    const std::vector<double> frequencies { 20.0, 187.5, 750.0, 1000.0, 96000.0, 300000.0, 1e12 };
    const std::vector<float> scans { 0.0f, 1.0f, 0.37f, 0.999f, -0.5f, 7.0f, notANumberF };
    const std::vector<float> folds { 0.0f, 0.35f, 4.0f, -0.0f, notANumberF };

    std::vector<OscillatorReadCase> cases;
    for (const tesk::Bank* bank : { oneFrame.get(), fourFrames.get(), sixteenFrames.get() })
        for (double q : points)
            for (double frequency : frequencies)
                for (float scan : scans)
                    for (float fold : folds)
                        cases.push_back ({ bank, q, frequency, { scan, 0.0f, 0.0f, 1.0f, fold, 0.0f } });
    expectLanesMatchAlone (cases);
}

TEST (OscillatorReadLanes, RandomJobsMatchTheOneJobRead)
{
    std::vector<std::shared_ptr<tesk::Bank>> banks;
    for (int frames : { 1, 2, 5, 16 })
        banks.push_back (awkwardBank (frames, (uint32_t) frames * 11u));

    std::mt19937 random (20261214);
    std::uniform_real_distribution<double> point (-0.1, 1.1), octave (-2.0, 20.0);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f), fold (0.0f, 3.0f);
    std::vector<OscillatorReadCase> cases;
    for (int n = 0; n < 40000; ++n)
    {
        const float scan = random() % 4 == 0 ? 0.0f : unit (random);
        const float folding = random() % 2 == 0 ? 0.0f : fold (random);
        // Runs of one bank, so that most batches read in lanes and a few straddle two banks.
        const tesk::Bank* bank = banks[(size_t) n / 64 % banks.size()].get();
        cases.push_back ({ bank, point (random), 10.0 * std::exp2 (octave (random)),
                           { scan, 0.0f, 0.0f, 1.0f, folding, 0.0f } });
    }
    expectLanesMatchAlone (cases);
}

TEST (OscillatorReadLanes, JobsOverTwoBanksReadAlike)
{
    // Lanes share one base, so a group whose jobs read different banks takes the one-job read.
    const auto first = awkwardBank (3, 9);
    const auto second = awkwardBank (2, 10);
    std::mt19937 random (7);
    std::uniform_real_distribution<double> point (0.0, 1.0);
    std::vector<OscillatorReadCase> cases;
    for (int n = 0; n < 400; ++n)
        cases.push_back ({ n % 3 == 0 ? first.get() : second.get(), point (random), 900.0 + n,
                           { 0.4f, 0.0f, 0.0f, 1.0f, n % 5 == 0 ? 1.5f : 0.0f, 0.0f } });
    expectLanesMatchAlone (cases);
}

TEST (OscillatorReadLanes, HeldRowsFollowEveryMoveOfTheirInputs)
{
    // One HeldRows carried through reads whose inputs move one at a time, cumulatively: each read must give
    // the bits of the one-lane-at-a-time read, which works its rows out afresh. A hold that misses the frame
    // count, one lane's scan or level, an idle lane or a one-ulp move reads stale rows somewhere here.
    const auto four = awkwardBank (4, 21);
    const auto otherFour = awkwardBank (4, 22);
    const auto sixteen = awkwardBank (16, 23);
    const auto one = awkwardBank (1, 24);
    constexpr int all = -1;
    struct Move
    {
        const char* name;
        const tesk::Bank* bank;
        int lane;    // all: every lane
        float scan;  // NaN: leave it
        float level;
        bool idle = false;
    };
    const float leave = notANumberF;
    const Move moves[] {
        { "nothing moves", four.get(), all, leave, leave },
        { "another bank of as many frames", otherFour.get(), all, leave, leave },
        { "lane 3's scan", otherFour.get(), 3, 0.8f, leave },
        { "lane 0's level", otherFour.get(), 0, leave, 5.5f },
        { "lane 0's scan right after its level", otherFour.get(), 0, 0.05f, leave },
        { "every lane's scan, the levels held", otherFour.get(), all, 0.55f, leave },
        { "lane 5's level by one ulp", otherFour.get(), 5, leave, std::nextafter (8.5f, 9.0f) },
        { "lane 7 falls idle", otherFour.get(), 7, leave, leave, true },
        { "four frames to sixteen", sixteen.get(), all, leave, leave },
        { "every scan to the last of sixteen frames, out of step", sixteen.get(), all, 1.0f, leave },
        { "lane 4's scan back into step", sixteen.get(), 4, 0.2f, leave },
        { "one frame and a new scan at once", one.get(), all, 0.35f, leave },
        { "sixteen frames and a new scan at once", sixteen.get(), all, 0.7f, leave },
        { "sixteen frames to one", one.get(), all, leave, leave },
        { "back to four frames", four.get(), all, leave, leave },
        { "every lane on the last frame", four.get(), all, 1.0f, leave },
        { "every lane on a whole level", four.get(), all, leave, 3.0f },
        { "lane 2 between levels again", four.get(), 2, leave, 3.5f },
        { "lane 6 between frames again", four.get(), 6, 0.45f, leave },
        { "nothing moves, twice", four.get(), all, leave, leave },
    };

    tesk::detail::ReadLanes lanes;
    const float levels[] { 0.0f, 1.5f, 2.0f, 3.25f, 8.5f, 8.5f, 4.75f, 0.5f };
    for (int i = 0; i < tesk::detail::readLanes; ++i)
        lanes.stage (i, 0.0, 0.3f, levels[i], i % 3 == 0 ? 0.7f : 0.0f);
    tesk::detail::HeldRows held;
    std::mt19937 random (99);
    std::uniform_real_distribution<double> point (0.0, 1.0);
    for (const auto& move : moves)
    {
        for (int i = 0; i < tesk::detail::readLanes; ++i)
        {
            if (move.lane != all && move.lane != i)
                continue;
            if (move.idle)
                lanes.idle (i);
            if (! std::isnan (move.scan))
                lanes.scan[i] = move.scan;
            if (! std::isnan (move.level))
                lanes.level[i] = move.level;
        }
        // Two reads per move: the first may work the rows out, the second must take them held.
        for (int pass = 0; pass < 2; ++pass)
        {
            for (int i = 0; i < tesk::detail::readLanes; ++i)
                if (lanes.level[i] != 0.0f || lanes.q[i] != 0.5)
                    lanes.q[i] = point (random);
            auto afresh = lanes;
            tesk::detail::readLanesOneByOne (*move.bank, afresh);
            tesk::detail::readInLanes (*move.bank, lanes, held);
            for (int i = 0; i < tesk::detail::readLanes; ++i)
                ASSERT_EQ (std::bit_cast<uint32_t> (lanes.output[i]), std::bit_cast<uint32_t> (afresh.output[i]))
                    << move.name << ", pass " << pass << ", lane " << i;
        }
    }
}

TEST (OscillatorReadLanes, LanesAtTheBanksLastRowsReadAlike)
{
    // The read takes a lane's other rows at fixed distances from its first only while every lane's rows lie in
    // the bank: the lane sets below sit just inside and just outside that, at frame and level weights of 0 and
    // 1 and between, beside idle and folding lanes, and each is read afresh, then through held rows,
    // at points across the row (its last sample included), with the scans moving away and back once. Every read must give the one-lane-at-a-time bits;
    // a lane read past the bank's end meets the unmapped page after it.
    const BankBeforeAGuardPage guarded (16);
    const tesk::Bank* sixteen = guarded.bank;
    const auto four = awkwardBank (4, 32);
    const float lastButOne = 14.0f / 15.0f, belowLast = std::nextafter (1.0f, 0.0f);
    const float levelAbove8 = std::nextafter (8.0f, 9.0f), belowNine = std::nextafter (9.0f, 0.0f);
    struct LaneSet
    {
        const char* name;
        const tesk::Bank* bank;
        float scan[tesk::detail::readLanes];
        float level[tesk::detail::readLanes];
    };
    const LaneSet sets[] {
        { "last frame but one, level 8 and a bit", sixteen,
          { lastButOne, lastButOne, belowLast, 0.5f, lastButOne, 0.0f, lastButOne, belowLast },
          { 8.5f, levelAbove8, 8.5f, 8.0f, belowNine, 0.0f, 8.75f, 8.25f } },
        { "one lane on the last frame", sixteen,
          { lastButOne, 1.0f, lastButOne, 0.5f, lastButOne, 0.0f, lastButOne, belowLast },
          { 8.5f, 8.5f, 8.5f, 8.0f, 3.5f, 0.0f, 8.75f, 8.25f } },
        { "one lane at level 9", sixteen,
          { lastButOne, lastButOne, belowLast, 0.5f, lastButOne, 0.0f, lastButOne, belowLast },
          { 8.5f, 8.5f, 9.0f, 8.0f, 8.5f, 0.0f, 8.75f, 8.25f } },
        { "last frame at level 9 everywhere", sixteen,
          { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f }, { 9.0f, 9.0f, 9.0f, 9.0f, 12.0f, 9.0f, 9.0f, 9.0f } },
        { "last frame of four, between levels", four.get(),
          { 1.0f, belowLast, 1.0f, 0.5f, 1.0f, 1.0f, 0.0f, 1.0f }, { 8.5f, 8.5f, 9.0f, 8.0f, 0.5f, 8.9f, 8.75f, 4.0f } },
    };

    std::mt19937 random (5);
    std::uniform_real_distribution<double> point (0.0, 1.0);
    const double atRowEnd[] { 1023.5 / 1024.0, 1022.5 / 1024.0, 0.0, 0.5 / 1024.0 };
    for (const auto& set : sets)
    {
        for (int idle = -1; idle < tesk::detail::readLanes; idle += 4) // no idle lane, then lane 3, then lane 7
        {
            tesk::detail::ReadLanes lanes;
            for (int i = 0; i < tesk::detail::readLanes; ++i)
                lanes.stage (i, 0.0, set.scan[i], set.level[i], i % 3 == 1 ? 2.5f : 0.0f);
            if (idle >= 0)
                lanes.idle (idle);
            tesk::detail::HeldRows held;
            for (int read = 0; read < 12; ++read)
            {
                // Reads 4 and 5 move only the even lanes' scans, to the last frame, whose rows lie out of step
                // at the upper levels, and read 6 moves them back: the held levels meet frames in step and out
                // of it, beside lanes between two frames.
                const bool lastFrame = read == 4 || read == 5;
                for (int i = 0; i < tesk::detail::readLanes; ++i)
                    if (i != idle)
                    {
                        lanes.q[i] = read < 4 ? atRowEnd[(read + i) % 4] : point (random);
                        lanes.scan[i] = lastFrame && i % 2 == 0 ? 1.0f : set.scan[i];
                    }
                auto afresh = lanes, unheld = lanes;
                tesk::detail::readLanesOneByOne (*set.bank, afresh);
                tesk::detail::readInLanes (*set.bank, unheld);
                tesk::detail::readInLanes (*set.bank, lanes, held);
                for (int i = 0; i < tesk::detail::readLanes; ++i)
                {
                    const auto expected = std::bit_cast<uint32_t> (afresh.output[i]);
                    ASSERT_EQ (std::bit_cast<uint32_t> (unheld.output[i]), expected)
                        << set.name << ", idle lane " << idle << ", read " << read << ", lane " << i;
                    ASSERT_EQ (std::bit_cast<uint32_t> (lanes.output[i]), expected)
                        << set.name << " through held rows, idle lane " << idle << ", read " << read << ", lane " << i;
                }
            }
        }
    }
}

TEST (OscillatorReadLanes, AnyPointReadsAlikeThroughHeldRows)
{
    // The common read takes every lane's point at once and turns to the careful one when any lane's point lies
    // outside [0, 1) or at its row's last sample. Each point below sits in one lane at a time, the others at
    // ordinary points, over rows in step, rows out of step (the sixteen-frame bank's last rows) and a one-frame
    // bank; each set is read afresh, then twice through its held rows, and must give the one-lane-at-a-time
    // bits in every lane.
    const BankBeforeAGuardPage guarded (16);
    const auto four = awkwardBank (4, 51);
    const auto one = awkwardBank (1, 52);
    const double belowOne = std::nextafter (1.0, 0.0);
    const double lastPlace = 1023.0 / 1024.0;
    const double points[] { 0.0, -0.0, belowOne, 1.0, 1.5, 2.0, -1e-17, -0.25, -1.0, -1.5, lastPlace,
                            std::nextafter (lastPlace, 0.0), std::nextafter (lastPlace, 1.0), 1022.5 / 1024.0,
                            1023.5 / 1024.0, 1.0 + 1023.25 / 1024.0, -0.5 / 1024.0, -1.0 / 1024.0, 4.9e-324, 1e300,
                            -7e18, inf, -inf, notANumber };
    struct RowSet
    {
        const char* name;
        const tesk::Bank* bank;
        float scan, level;
    };
    const RowSet rowSets[] { { "rows in step", four.get(), 0.4f, 2.5f },
                             { "rows out of step", guarded.bank, 1.0f, 8.5f },
                             { "one frame", one.get(), 0.7f, 0.0f } };
    std::mt19937 random (17);
    std::uniform_real_distribution<double> ordinary (0.0, 0.99);
    for (const auto& set : rowSets)
        for (double q : points)
            for (int lane = 0; lane < tesk::detail::readLanes; ++lane)
            {
                tesk::detail::ReadLanes lanes;
                for (int i = 0; i < tesk::detail::readLanes; ++i)
                    lanes.stage (i, i == lane ? q : ordinary (random), set.scan, set.level + 0.125f * (float) (i % 3),
                                 i % 4 == 1 ? 1.5f : 0.0f);
                auto afresh = lanes, unheld = lanes;
                tesk::detail::readLanesOneByOne (*set.bank, afresh);
                tesk::detail::readInLanes (*set.bank, unheld);
                tesk::detail::HeldRows held;
                for (int read = 0; read < 3; ++read)
                {
                    tesk::detail::readInLanes (*set.bank, lanes, held);
                    for (int i = 0; i < tesk::detail::readLanes; ++i)
                    {
                        const auto expected = std::bit_cast<uint32_t> (afresh.output[i]);
                        ASSERT_EQ (std::bit_cast<uint32_t> (unheld.output[i]), expected)
                            << set.name << ", q " << q << " in lane " << lane << ", lane " << i;
                        ASSERT_EQ (std::bit_cast<uint32_t> (lanes.output[i]), expected)
                            << set.name << " through held rows, read " << read << ", q " << q << " in lane " << lane
                            << ", lane " << i;
                    }
                }
            }
}

TEST (OscillatorReadLanes, WrappedPointsHaveTheBitsOfUnitFraction)
{
    // The lanes' wraps against the one-value wrap, on points from every branch of it and past them: negative
    // ones pulled back by phase modulation, whole cycles, signed zeros, the tiniest and the non-finite; then
    // phases moved by a modulator's outputs at several depths, the product rounded to a float first.
    const double points[] { 0.25, 0.0, -0.0, 1.0, 1.75, 2.0, 2.5, -0.25, -1e-300, -1.0, -1.5, -7.25, 0x1p-1074,
                            std::nextafter (1.0, 0.0), std::nextafter (2.0, 0.0), -std::nextafter (1.0, 0.0),
                            1e17, -1e17, 4503599627370497.5, inf, -inf, notANumber, 3.0e9 + 0.125, -0x1p-60 };
    constexpr int lanes = tesk::detail::readLanes;
    for (size_t first = 0; first < std::size (points); first += lanes)
    {
        alignas (32) double q[lanes];
        for (int i = 0; i < lanes; ++i)
            q[i] = points[(first + (size_t) i) % std::size (points)];
        alignas (32) double wrapped[lanes];
        std::copy (q, q + lanes, wrapped);
        tesk::detail::wrapPoints (wrapped);
        for (int i = 0; i < lanes; ++i)
            EXPECT_EQ (std::bit_cast<uint64_t> (wrapped[i]), std::bit_cast<uint64_t> (tesk::detail::unitFraction (q[i])))
                << "point " << q[i] << ": " << wrapped[i];
    }

    std::mt19937 random (12);
    std::uniform_real_distribution<double> phase (0.0, 1.0);
    std::uniform_real_distribution<float> output (-1.3f, 1.3f);
    const float awkwardOutputs[] { 0.0f, -0.0f, 1.0f, -1.0f, 0x1p-140f, 3.0e38f, notANumberF };
    for (const float depth : { 0.4f, 0.0f, -2.5f, 7.0f, 0x1p-20f })
        for (int round = 0; round < 40; ++round)
        {
            alignas (32) double phases[lanes], moved[lanes], resting[lanes];
            alignas (32) float outputs[lanes];
            for (int i = 0; i < lanes; ++i)
            {
                phases[i] = round == 0 ? points[(size_t) i * 3 % std::size (points)] : phase (random);
                outputs[i] = round == 1 ? awkwardOutputs[(size_t) i % std::size (awkwardOutputs)] : output (random);
            }
            tesk::detail::movedPoints (outputs, depth, phases, moved);
            tesk::detail::restingPoints (phases, resting);
            for (int i = 0; i < lanes; ++i)
            {
                const double expected = tesk::detail::unitFraction ((double) (depth * outputs[i] + 0.0f) + phases[i]);
                ASSERT_EQ (std::bit_cast<uint64_t> (moved[i]), std::bit_cast<uint64_t> (expected))
                    << "depth " << depth << ", output " << outputs[i] << ", phase " << phases[i];
                ASSERT_EQ (std::bit_cast<uint64_t> (resting[i]),
                           std::bit_cast<uint64_t> (tesk::detail::unitFraction ((double) 0.0f + phases[i])))
                    << "phase " << phases[i];
            }
        }
}
