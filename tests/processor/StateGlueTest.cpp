/*
 * Checks restoreProcessorState and writeProcessorState against a fake processor with the same
 * member names, which logs each install so the order can be checked. A full restore installs
 * contours, the parameter tree, six banks and four shapes in that order. It bumps the preset
 * generation once and replaces instance settings and the MIDI map. A preset restore installs the
 * sound but leaves instance settings alone, and a refused block changes nothing. The last test
 * races a writer thread against readContourBlock.
 */
#include <gtest/gtest.h>

#include <thread>

#include "StateFixture.h"
#include "processor/StateGlue.h"

using namespace statefixture;

namespace
{
// Stands in for the processor: the same member names, and a log of the order things are installed in.
struct FakeProcessor
{
    struct ContourBlock
    {
        std::atomic<uint32_t> sequence { 0 };
        std::atomic<float> enabled { 0.0f };
        std::atomic<float> count { 0.0f };
        std::atomic<float> points[tesk::Breakpoints::maxPoints][3] {};

        void write (const tesk::Breakpoints& c)
        {
            // The count is bumped before and after the fields, so with a single writer it is odd
            // while a write is under way and even once it is done.
            sequence.fetch_add (1);
            enabled = c.enabled ? 1.0f : 0.0f;
            count = (float) c.count;
            for (int i = 0; i < tesk::Breakpoints::maxPoints; ++i)
            {
                points[i][0] = c.points[(size_t) i].x;
                points[i][1] = c.points[(size_t) i].y;
                points[i][2] = c.points[(size_t) i].curve;
            }
            sequence.fetch_add (1);
        }
    };

    struct Parameters
    {
        FakeProcessor& owner;
        juce::ValueTree state = defaultParameterTree();
        void replaceState (const juce::ValueTree& tree)
        {
            // Logged so a test sees where the tree is installed relative to contours and banks.
            owner.log.add ("parameters");
            state = tree;
        }
        juce::ValueTree copyState() const { return state.createCopy(); }
    };

    FakeProcessor()
    {
        // Starts as the instance a restore replaces: every MIDI mapping -1, the default sound's
        // banks and shapes, and empty contours.
        for (auto& key : midiMap)
            key = -1;
        const auto sound = defaultSound();
        for (int k = 0; k < 6; ++k)
            banks[k] = sound.banks[(size_t) k];
        // Four shapes are held, while defaultSound sets only the first three; shapes[3] wraps
        // whatever the sound keeps there.
        for (int k = 0; k < 4; ++k)
            shapes[k] = std::make_shared<const tesk::MotionShape> (sound.shapes[(size_t) k]);
        for (auto& block : publishedBreakpoints)
            block.write ({});
    }

    void publishBreakpoints (int lfo, const tesk::Breakpoints& contour)
    {
        log.add ("contour" + juce::String (lfo));
        publishedBreakpoints[lfo].write (contour);
    }
    void publishBank (int slot, std::shared_ptr<tesk::Bank> bank)
    {
        log.add ("bank" + juce::String (slot));
        banks[slot] = std::move (bank);
    }
    void publishShape (const tesk::MotionShape& values, int slot)
    {
        log.add ("shape" + juce::String (slot));
        shapes[slot] = std::make_shared<const tesk::MotionShape> (values);
    }

    juce::StringArray log;
    // Holds a reference back to this fake to reach log, which is declared earlier and so is built
    // first.
    Parameters parameters { *this };
    std::atomic<int32_t> presetGeneration { 0 };
    std::atomic<std::shared_ptr<const tesk::Bank>> banks[6];
    std::atomic<std::shared_ptr<const tesk::MotionShape>> shapes[4];
    ContourBlock publishedBreakpoints[3];
    std::atomic<int> uiScale { 100 };
    std::atomic<int> maxPolyphony { 8 };
    std::atomic<int> pitchBendRange { 2 };
    std::array<std::atomic<int>, tesk::numParams> midiMap;
    std::atomic<int> midiLearnTarget { -1 };
};

juce::MemoryBlock blockWithInstance()
{
    auto sound = defaultSound();
    // These become uiScale 110, maxPolyphony 4 and pitchBendRange 5 on a full restore. With the
    // MIDI entry, the enabled third contour and the changed fourth shape, every value differs from
    // the fake's starting state.
    sound.settings = { 110, 4, 5 };
    sound.midiMap[7] = 2 * 128 + 74;
    sound.contours[2].enabled = true;
    sound.shapes[3][4] = 0.5f;
    juce::MemoryBlock block;
    tesk::writeState (defaultParameterTree(), sound, block);
    return block;
}

void expectInstanceUntouched (const FakeProcessor& p)
{
    EXPECT_EQ (p.uiScale.load(), 100);
    EXPECT_EQ (p.maxPolyphony.load(), 8);
    EXPECT_EQ (p.pitchBendRange.load(), 2);
    // Each test sets 42 before restoring, so a different value here means the restore touched the
    // learn target.
    EXPECT_EQ (p.midiLearnTarget.load(), 42);
    EXPECT_EQ (p.midiMap[7].load(), -1);
}
} // namespace

TEST (StateGlue, FullRestoreInstallsEverythingInOrderAndCountsOneLoad)
{
    FakeProcessor p;
    p.midiLearnTarget = 42;
    p.midiMap[100] = 1 * 128 + 1;
    const auto block = blockWithInstance();

    ASSERT_TRUE (tesk::restoreProcessorState (p, block.getData(), (int) block.getSize(), true));
    EXPECT_EQ (p.log.joinIntoString (" "),
               "contour0 contour1 contour2 parameters bank0 bank1 bank2 bank3 bank4 bank5 shape0 shape1 shape2 shape3");
    EXPECT_EQ (p.presetGeneration.load(), 1);
    EXPECT_EQ (p.uiScale.load(), 110);
    EXPECT_EQ (p.maxPolyphony.load(), 4);
    EXPECT_EQ (p.pitchBendRange.load(), 5);
    // A full restore clears a pending learn and replaces the whole MIDI map: entry 100, set
    // beforehand, is back to -1.
    EXPECT_EQ (p.midiLearnTarget.load(), -1);
    EXPECT_EQ (p.midiMap[7].load(), 2 * 128 + 74);
    EXPECT_EQ (p.midiMap[100].load(), -1);
    EXPECT_TRUE (tesk::readContourBlock (p.publishedBreakpoints[2]).enabled);
    EXPECT_EQ ((*p.shapes[3].load())[4], 0.5f);
}

TEST (StateGlue, PresetRestoreLeavesTheInstanceAlone)
{
    FakeProcessor p;
    p.midiLearnTarget = 42;
    const auto block = blockWithInstance();
    ASSERT_TRUE (tesk::restoreProcessorState (p, block.getData(), (int) block.getSize(), false));
    EXPECT_EQ (p.presetGeneration.load(), 1);
    // The sound still installs on a preset restore; only the instance settings stay put.
    EXPECT_EQ ((*p.shapes[3].load())[4], 0.5f);
    expectInstanceUntouched (p);
}

TEST (StateGlue, RefusedBlockChangesNothing)
{
    FakeProcessor p;
    p.midiLearnTarget = 42;
    const auto* bankBefore = p.banks[0].load().get();
    const auto treeBefore = p.parameters.state;

    auto tree = treeOf (blockWithInstance());
    // maxPolyphony 3 alone makes the block refused. A zero size is refused too, for both kinds of
    // restore.
    tree.setProperty ("maxPolyphony", 3, nullptr);
    const auto block = blockOf (tree);
    for (bool full : { true, false })
    {
        EXPECT_FALSE (tesk::restoreProcessorState (p, block.getData(), (int) block.getSize(), full));
        EXPECT_FALSE (tesk::restoreProcessorState (p, block.getData(), 0, full));
    }
    EXPECT_TRUE (p.log.isEmpty()) << p.log.joinIntoString (" ");
    EXPECT_EQ (p.presetGeneration.load(), 0);
    // The same bank pointer shows no bank was swapped, not even for an equal copy.
    EXPECT_EQ (p.banks[0].load().get(), bankBefore);
    EXPECT_EQ (p.parameters.state, treeBefore);
    expectInstanceUntouched (p);
}

TEST (StateGlue, SavedProcessorRestoresIntoAnotherOne)
{
    FakeProcessor source;
    const auto block = blockWithInstance();
    ASSERT_TRUE (tesk::restoreProcessorState (source, block.getData(), (int) block.getSize(), true));

    juce::MemoryBlock saved;
    // Saving the restored fake and restoring into a fresh one must reproduce the instance
    // settings, the banks byte for byte, the shapes and the contours.
    tesk::writeProcessorState (source, saved);
    FakeProcessor target;
    ASSERT_TRUE (tesk::restoreProcessorState (target, saved.getData(), (int) saved.getSize(), true));

    EXPECT_EQ (target.uiScale.load(), 110);
    EXPECT_EQ (target.midiMap[7].load(), 2 * 128 + 74);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ (0, std::memcmp (target.banks[k].load().get(), source.banks[k].load().get(), sizeof (tesk::Bank))) << k;
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (*target.shapes[k].load(), *source.shapes[k].load()) << k;
    for (int k = 0; k < 3; ++k)
    {
        const auto a = tesk::readContourBlock (target.publishedBreakpoints[k]);
        const auto b = tesk::readContourBlock (source.publishedBreakpoints[k]);
        EXPECT_EQ (0, std::memcmp (&a, &b, sizeof (a))) << k;
    }
}

// A reader meeting a writer mid-way waits for the finished contour: it never returns a mix of two.
TEST (StateGlue, ContourReaderNeverSeesAHalfWrittenContour)
{
    FakeProcessor::ContourBlock block;
    tesk::Breakpoints a, b;
    b.enabled = true;
    // b differs from a in its enabled flag, its count and 65 points, so a read that takes fields
    // from both matches neither and counts as a mix.
    b.count = 65;
    for (int i = 0; i < 65; ++i)
        b.points[(size_t) i] = { (float) i / 64.0f, 0.5f, 0.25f };
    block.write (a);

    std::atomic<bool> stop { false };
    std::thread writer ([&]
                        {
                            for (int i = 0; ! stop; ++i)
                            {
                                // Alternates b and a, yielding between writes so the reader's
                                // calls interleave with them.
                                block.write (i % 2 ? a : b);
                                std::this_thread::yield();
                            }
                        });
    int mixes = 0;
    for (int i = 0; i < 1000; ++i)
    {
        const auto c = tesk::readContourBlock (block);
        if (std::memcmp (&c, &a, sizeof (c)) != 0 && std::memcmp (&c, &b, sizeof (c)) != 0)
            ++mixes;
    }
    stop = true;
    writer.join();
    EXPECT_EQ (mixes, 0);
}
