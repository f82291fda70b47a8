#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LibraryTestSupport.h"
#include "library/WorkshopTable.h"

namespace
{
using namespace librarytest;
using tesk::Bank;

// Anchor shapes of each sound's A table (frames 0, 2, 4, 6), one four-digit word per sound.
const char* const anchorRows =
    "0169 0954 1636 0452 6910 3209 "
    "0179 6043 9710 2517 9641 0358 "
    "1906 8701 0859 6490 4126 7681 "
    "0818 7809 9086 1867 8670 6089 "
    "1542 9160 2473 7869 6039 5341 "
    "0196 6891 8071 9416 1628 7960 "
    "0738 4530 9164 7821 6038 2409 "
    "7058 8792 3847 2917 6975 8570";

const float contourRows[6][8] {
    { 0.0f, 0.7f, -0.2f, 0.9f, 0.0f, -0.8f, 0.3f, -0.6f },
    { -0.8f, -0.4f, 0.9f, 0.2f, -0.1f, 0.6f, -0.7f, 0.0f },
    { 0.0f, 0.9f, 0.9f, -0.6f, 0.1f, 0.1f, -0.9f, -0.2f },
    { 0.5f, -0.8f, 0.2f, 0.8f, -0.4f, 0.7f, -0.1f, -0.6f },
    { 0.0f, 0.2f, 0.9f, 0.3f, -0.7f, -0.2f, -0.9f, 0.4f },
    { -0.3f, 0.8f, -0.6f, 0.4f, 0.9f, -0.8f, 0.1f, -0.2f },
};

int anchorOf (int k, int f)
{
    return anchorRows[k * 5 + f] - '0';
}

/** The shape of anchor f (0-3) of table `row`: B tables read the row backwards, shifted by the slot. */
int expectedAnchor (int row, int f)
{
    const int k = row / 2, j = k % 6;
    return row % 2 == 0 ? anchorOf (k, f) : (anchorOf (k, 3 - f) + j + 1) % 10;
}

/** A frame shape written independently of the library, in double precision. */
double shapeValue (int shape, double p)
{
    const double x = twoPi * p;
    switch (shape)
    {
        case 0: return std::sin (x);
        case 1: return 1.0 - 4.0 * std::abs (p - 0.5);
        case 2: return 2.0 * p - 1.0;
        case 3: return p < 0.5 ? 1.0 : -1.0;
        case 4: return p < 0.25 ? 1.0 : -1.0;
        case 5: return p < 0.125 ? 1.0 : -1.0;
        case 6: return (std::sin (x) + 0.5 * std::sin (2 * x) + 0.3 * std::sin (4 * x)) / 1.8;
        case 7: return (std::sin (x) + 0.7 * std::sin (7 * x) + 0.5 * std::sin (13 * x)) / 2.2;
        case 8: return (std::sin (x) + 0.6 * std::sin (3 * x) + 0.3 * std::sin (8 * x)) / 1.9;
        default: return (std::sin (x) + 0.6 * std::sin (3 * x) + 0.35 * std::sin (5 * x)) / 1.95;
    }
}

std::array<double, 1024> normalisedShape (int shape)
{
    std::array<double, 1024> frame {};
    for (int i = 0; i < 1024; ++i)
        frame[(size_t) i] = shapeValue (shape, i / 1024.0);
    return normalised (frame);
}

/** Which of the ten normalised shapes the frame is, by least error; -1 if none fits within 1e-5. */
int identify (const float* frame)
{
    for (int s = 0; s < 10; ++s)
    {
        const auto expected = normalisedShape (s);
        double worst = 0.0;
        for (int i = 0; i < 1024; ++i)
            worst = std::max (worst, std::abs (frame[i] - expected[(size_t) i]));
        if (worst < 1e-5)
            return s;
    }
    return -1;
}

// Frames pass through single-precision arithmetic and the bank's float mean removal; 2e-6 is a few float
// steps at full scale.
constexpr double frameTolerance = 2e-6;
} // namespace

TEST (WorkshopTable, AnchorFramesAreTheNormalisedShapesOfTheAnchorRow)
{
    for (int row : sweptWorkshopRows())
    {
        const auto& bank = cachedWorkshopTable (row);
        ASSERT_EQ (bank.frames, 7) << row;
        for (int f = 0; f < 4; ++f)
        {
            const auto expected = normalisedShape (expectedAnchor (row, f));
            for (int i = 0; i < 1024; ++i)
                ASSERT_NEAR (bank.samples[2 * f][i], expected[(size_t) i], frameTolerance) << "table " << 100 + row << " frame " << 2 * f << " sample " << i;
        }
    }

    // Named tables, identified from their frames alone.
    struct Case
    {
        int table;
        std::array<int, 4> shapes;
    };
    const Case cases[] {
        { 100, { 0, 1, 6, 9 } }, { 101, { 0, 7, 2, 1 } }, { 104, { 1, 6, 3, 6 } }, { 105, { 9, 6, 9, 4 } },
        { 106, { 0, 4, 5, 2 } }, { 107, { 6, 9, 8, 4 } }, { 194, { 8, 5, 7, 0 } }, { 195, { 6, 3, 1, 4 } },
    };
    for (const auto& c : cases)
        for (int f = 0; f < 4; ++f)
            EXPECT_EQ (identify (cachedWorkshopTable (c.table - 100).samples[2 * f]), c.shapes[(size_t) f]) << c.table << " frame " << 2 * f;
}

TEST (WorkshopTable, MixedFramesBlendTheirNeighboursWithTheSlotContour)
{
    for (int row : sweptWorkshopRows())
    {
        const auto& bank = cachedWorkshopTable (row);
        const int j = (row / 2) % 6;
        const double offset = row % 2 == 0 ? 0.0 : 0.125; // B runs one contour segment ahead
        for (int m = 1; m <= 5; m += 2)
        {
            const auto before = normalisedShape (expectedAnchor (row, m / 2));
            const auto after = normalisedShape (expectedAnchor (row, m / 2 + 1));
            std::array<double, 1024> mixed {};
            for (int i = 0; i < 1024; ++i)
            {
                const double u = std::fmod (i / 1024.0 + offset, 1.0) * 8.0;
                const int a = (int) u;
                const double c = contourRows[j][a] + (contourRows[j][(a + 1) % 8] - contourRows[j][a]) * (u - a);
                mixed[(size_t) i] = 0.72 * 0.5 * (before[(size_t) i] + after[(size_t) i]) + 0.28 * c;
            }
            const auto expected = normalised (mixed);
            for (int i = 0; i < 1024; ++i)
                ASSERT_NEAR (bank.samples[m][i], expected[(size_t) i], 1e-5) << "table " << 100 + row << " frame " << m << " sample " << i;
        }
    }

    // Before the final build: table 101's first mixed sample uses contour row 0 one segment on (0.7), table
    // 100's the start of the same row (0).
    for (auto [row, c] : { std::pair { 0, 0.0f }, std::pair { 1, 0.7f } })
    {
        const auto frames = tesk::workshopFrames (row);
        EXPECT_NEAR (frames->samples[1][0], 0.72f * (0.5f * (frames->samples[0][0] + frames->samples[2][0])) + 0.28f * c, 1e-7f) << row;
    }
}

TEST (WorkshopTable, AnchorsEnterTheMixAsTheBankPlaysThem)
{
    // Table 106 (sound 3, A): frame 2 is the 25 % pulse, frame 4 the 12.5 % pulse, frame 0 a sine.
    const auto frames = tesk::workshopFrames (6);
    EXPECT_NEAR (frames->samples[2][0], 1.0f, 1e-6f);
    EXPECT_NEAR (frames->samples[2][600], -1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR (frames->samples[4][0], 1.0f, 1e-6f);
    EXPECT_NEAR (frames->samples[4][600], -1.0f / 7.0f, 1e-6f);
    // A square has no mean and a peak of 1: it enters unchanged.
    const auto squares = tesk::workshopFrames (4); // table 104: frame 4 is the square
    EXPECT_EQ (squares->samples[4][100], 1.0f);
    EXPECT_EQ (squares->samples[4][700], -1.0f);
}

TEST (WorkshopTable, EveryTableIsSevenPlayableFramesAndSilenceAfter)
{
    for (int row : sweptWorkshopRows())
    {
        const auto& bank = cachedWorkshopTable (row);
        for (int f = 0; f < 7; ++f)
        {
            double mean = 0.0;
            for (int i = 0; i < 1024; ++i)
                mean += bank.samples[f][i] / 1024.0;
            // The bank removes the mean with a float sum of 1024 samples: a residue of a few 1e-6 remains.
            EXPECT_NEAR (mean, 0.0, 1e-5) << row << " " << f;
            EXPECT_LE (peakOf (bank.samples[f]), 1.0f) << row << " " << f;
            EXPECT_GT (peakOf (bank.mips[f][0]), 0.1f) << "band-limited copy missing: " << row << " " << f;
        }
        for (int f = 7; f < Bank::maxFrames; ++f)
        {
            EXPECT_EQ (peakOf (bank.samples[f]), 0.0f) << row << " " << f;
            for (int level = 0; level < Bank::levels; ++level)
                EXPECT_EQ (peakOf (bank.mips[f][level]), 0.0f) << row << " " << f;
        }
    }
}

TEST (WorkshopTable, AdditiveAnchorsHoldExactlyTheirPartials)
{
    struct Case
    {
        int table, frame;
        std::vector<std::pair<int, double>> partials; // harmonic, amplitude relative to the fundamental
    };
    const Case cases[] {
        { 100, 4, { { 1, 1.0 }, { 2, 0.5 }, { 4, 0.3 } } },        // organ
        { 100, 6, { { 1, 1.0 }, { 3, 0.6 }, { 5, 0.35 } } },       // hollow
        { 101, 2, { { 1, 1.0 }, { 7, 0.7 }, { 13, 0.5 } } },       // metallic
        { 107, 4, { { 1, 1.0 }, { 3, 0.6 }, { 8, 0.3 } } },        // bell
    };
    for (const auto& c : cases)
    {
        const auto spectrum = spectrumOf (cachedWorkshopTable (c.table - 100).samples[c.frame]);
        const double fundamental = std::abs (spectrum[1]);
        for (int h = 1; h <= 512; ++h)
        {
            double expected = 0.0;
            for (const auto& [harmonic, amplitude] : c.partials)
                if (harmonic == h)
                    expected = amplitude;
            EXPECT_NEAR (std::abs (spectrum[(size_t) h]) / fundamental, expected, 1e-5) << c.table << " frame " << c.frame << " harmonic " << h;
        }
    }
}

TEST (WorkshopTable, RowsOutsideTheFamilyGiveTheNearestSoundsTables)
{
    const std::pair<int, int> sameAs[] { { 96, 94 }, { 97, 95 }, { 300, 94 }, { -2, 0 }, { -1, 1 }, { -40, 0 } };
    for (const auto& [row, nearest] : sameAs)
    {
        const auto bank = tesk::workshopTable (row);
        const auto& reference = cachedWorkshopTable (nearest);
        ASSERT_EQ (bank->frames, 7);
        for (int f = 0; f < 7; ++f)
            for (int i = 0; i < 1024; i += 7)
                ASSERT_EQ (bank->samples[f][i], reference.samples[f][i]) << row << " frame " << f;
    }
}
