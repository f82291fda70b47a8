#include "WorkshopTable.h"

#include <algorithm>
#include <cmath>

#include "BuiltInShapes.h"
#include "WorkshopTableData.h"

namespace tesk
{
std::shared_ptr<Bank> workshopFrames (int row)
{
    const int k = std::clamp (row / 2, 0, (int) workshopAnchors.size() - 1);
    const int j = k % (int) workshopContours.size();
    const bool variantB = row % 2 != 0;
    const auto& anchors = workshopAnchors[(size_t) k];
    const auto& contour = workshopContours[(size_t) j];

    auto bank = makeEmptyBank();
    bank->frames = workshopTableFrames;

    for (int f = 0; f < 4; ++f)
    {
        const int shape = variantB ? (anchors[(size_t) (3 - f)] + j + 1) % numBuiltInShapes : anchors[(size_t) f];
        for (int i = 0; i < Bank::frameSize; ++i)
            bank->samples[2 * f][i] = waveShapes (shape, i / 1024.0);
    }

    // The mixed frames read the anchors as the bank plays them: mean removed and peak-limited.
    bank->build (true);

    // B runs one contour segment ahead of A, so the two tables of a sound never move in step.
    const double offset = variantB ? 0.125 : 0.0;
    for (int m = 1; m < workshopTableFrames; m += 2)
        for (int i = 0; i < Bank::frameSize; ++i)
        {
            const double t = i / 1024.0 + offset;
            const auto u = (float) ((t - std::floor (t)) * 8.0);
            const int a = (int) u;
            const int b = (a + 1) % 8;
            const float w = u - (float) a;
            const float c = contour[(size_t) a] + (contour[(size_t) b] - contour[(size_t) a]) * w;
            bank->samples[m][i] = 0.72f * (0.5f * (bank->samples[m - 1][i] + bank->samples[m + 1][i])) + 0.28f * c;
        }
    return bank;
}

std::shared_ptr<Bank> workshopTable (int row)
{
    auto bank = workshopFrames (row);
    bank->build (true);
    return bank;
}
} // namespace tesk
