// A seeded pass of damaged patch files through "Open patch": bit flips, cuts, spans doubled or taken out,
// XML's own characters dropped in. None may crash or hang (the sanitizer tree runs it); a refused file keeps
// the sound and what the window says about it, and a taken one is reported and named.

#include "BrowserFixture.h"

#include <random>

namespace
{
using PatchFileDamage = browsertest::BrowserFixture;

juce::MemoryBlock damaged (const juce::MemoryBlock& good, std::mt19937& rng)
{
    auto b = good;
    const auto pick = [&rng] (size_t n) { return n == 0 ? (size_t) 0 : (size_t) (rng() % n); };
    for (int n = 1 + (int) pick (3); --n >= 0;)
    {
        switch (pick (5))
        {
            case 0:
                for (int k = 1 + (int) pick (8); b.getSize() > 0 && --k >= 0;)
                    b[pick (b.getSize())] ^= (char) (1 << pick (8));
                break;
            case 1:
                b.setSize (pick (b.getSize()));
                break;
            case 2:
            {
                const char xml[] = "<>&\"'=/ \n\r\0";
                b.insert (&xml[pick (sizeof (xml) - 1)], 1, pick (b.getSize() + 1));
                break;
            }
            case 3:
            {
                const auto from = pick (b.getSize()), length = pick (std::min<size_t> (64, b.getSize() - from + 1));
                b.removeSection (from, length);
                break;
            }
            default:
            {
                const auto from = pick (b.getSize()), length = pick (std::min<size_t> (64, b.getSize() - from + 1));
                juce::MemoryBlock span (b.begin() + from, length);
                b.insert (span.getData(), span.getSize(), from);
                break;
            }
        }
    }
    return b;
}
} // namespace

TEST_F (PatchFileDamage, ADamagedPatchIsRefusedWholeOrOpened)
{
    editor->loadFactory (40); // a library sound: banks, drawings and contours to damage
    const auto file = space.folder.getChildFile ("Damaged.tesk");
    editor->patchFileChosen (true, file, {});
    juce::MemoryBlock good;
    ASSERT_TRUE (file.loadFileAsData (good));

    std::mt19937 rng (41);
    constexpr int rounds = 160;
    int opened = 0;
    editor->loadFactory (7);
    for (int i = 0; i < rounds; ++i)
    {
        const auto bytes = damaged (good, rng);
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        // The whole sound is compared every eighth round (it is long to encode); the counters every round.
        const bool compareAll = i % 8 == 0;
        const auto before = compareAll ? presetInformation() : juce::MemoryBlock();
        const auto shownTitle = title();
        const auto generation = processor->presetGeneration.load();
        const auto stateGeneration = processor->stateGeneration.load();
        editor->patchFileChosen (false, file, {});
        if (processor->presetGeneration.load() == generation)
        {
            ASSERT_TRUE (status() == "Invalid or incompatible patch."
                         || status() == "Could not read patch file (missing, unreadable, or over 2 MiB).") << i;
            ASSERT_EQ (processor->stateGeneration.load(), stateGeneration) << i;
            if (compareAll)
            {
                ASSERT_EQ (presetInformation(), before) << i;
            }
            ASSERT_EQ (title(), shownTitle) << i;
        }
        else
        {
            ++opened;
            ASSERT_EQ (status(), "Patch loaded.") << i;
            ASSERT_TRUE (title().isNotEmpty()) << i;
            editor->loadFactory (7);
        }
    }
    EXPECT_LT (opened, rounds); // the damage reached the reader
}
