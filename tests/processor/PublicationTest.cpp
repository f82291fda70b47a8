/*
 * Checks how the processor hands banks, shapes and LFO contours over to the audio side. It covers
 * which publishes are accepted, how stateGeneration counts them, and when replaced objects are
 * freed. A bank or shape publish swaps the shared copy and the raw pointer that audio reads. The
 * replaced object goes onto a retire list and is freed only once blocksInProgress is zero or
 * blockEpoch has moved past it. A contour publish moves that LFO's sequence counter by two, and
 * readBreakpoints reads through it. The last test races a reader thread and an audio thread
 * against a stream of publishes.
 */
#include <gtest/gtest.h>

#include "ProcessorInternals.h"

#include <thread>

namespace
{
// The x values are spread evenly from 0 to 1 by dividing by count - 1, so callers pass at least
// two points. The y values alternate between +peak and -peak.
tesk::Breakpoints contourWith (float peak, int count)
{
    tesk::Breakpoints c;
    c.enabled = true;
    c.count = count;
    for (int i = 0; i < count; ++i)
        c.points[(size_t) i] = { (float) i / (float) (count - 1), (i % 2 == 0 ? peak : -peak), 0.25f };
    return c;
}

// Every entry of the points array is compared, including those past count, so the unused points
// must match too.
bool sameContourPoints (const tesk::Breakpoints& a, const tesk::Breakpoints& b)
{
    if (a.enabled != b.enabled || a.count != b.count)
        return false;
    for (size_t i = 0; i < a.points.size(); ++i)
        if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y || a.points[i].curve != b.points[i].curve)
            return false;
    return true;
}

std::shared_ptr<tesk::Bank> sineBank()
{
    auto bank = tesk::makeEmptyBank();
    bank->frames = 1;
    for (int i = 0; i < tesk::Bank::frameSize; ++i)
        bank->samples[0][i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * i / tesk::Bank::frameSize);
    bank->build (true);
    return bank;
}
} // namespace

TEST (Publication, ContourPublishesOnlyValidContoursToRealSlots)
{
    auto p = std::make_unique<TeskProcessor>();
    auto invalid = contourWith (0.5f, 4);
    invalid.points[2].x = 0.1f; // x goes back in time
    auto tooHigh = contourWith (1.5f, 3);

    struct Case
    {
        int lfo;
        tesk::Breakpoints contour;
        bool accepted;
    };
    // Slots 3, -1 and 100 are out of range. A point moving back in x and a peak of 1.5 are
    // refused. A peak of 1.0 with 65 points is accepted, so both that level and that count are
    // allowed. A default-constructed contour is accepted too.
    const Case cases[] {
        { 3, contourWith (0.5f, 3), false },  { -1, contourWith (0.5f, 3), false }, { 100, contourWith (0.5f, 3), false },
        { 0, invalid, false },                { 1, tooHigh, false },                 { 0, contourWith (0.5f, 3), true },
        { 2, contourWith (1.0f, 65), true },  { 1, tesk::Breakpoints {}, true },
    };
    for (const auto& c : cases)
    {
        // The snapshot is retaken for each case, because an accepted case changes the baseline for
        // the later ones.
        uint32_t sequences[3];
        tesk::Breakpoints before[3];
        for (int k = 0; k < 3; ++k)
        {
            sequences[k] = p->publishedBreakpoints[k].sequence.load();
            before[k] = p->readBreakpoints (k);
        }
        const auto generation = p->stateGeneration.load();

        p->publishBreakpoints (c.lfo, c.contour);

        EXPECT_EQ (p->stateGeneration.load(), generation + (c.accepted ? 1u : 0u)) << c.lfo;
        for (int k = 0; k < 3; ++k)
        {
            // An accepted publish raises the generation by one and moves only its own slot's
            // sequence, by two. A refused one changes no slot at all.
            const bool changed = c.accepted && k == c.lfo;
            EXPECT_EQ (p->publishedBreakpoints[k].sequence.load(), sequences[k] + (changed ? 2u : 0u));
            EXPECT_TRUE (sameContourPoints (p->readBreakpoints (k), changed ? c.contour : before[k])) << c.lfo << " " << k;
        }
    }
}

TEST (Publication, ReplacedBanksAndShapesLiveUntilNoBlockCanReadThem)
{
    auto p = std::make_unique<TeskProcessor>();
    auto& running = ProcessorInternals::blocksInProgress (*p);
    auto& epoch = ProcessorInternals::blockEpoch (*p);

    // No block running: the replaced bank goes within the call.
    std::weak_ptr<const tesk::Bank> first = p->currentBank (2);
    auto replacement = sineBank();
    const auto* raw = replacement.get();
    p->publishBank (2, replacement);
    // Dropping the test's own reference leaves the processor as the only owner of the replacement.
    replacement.reset();
    EXPECT_TRUE (first.expired());
    EXPECT_EQ (ProcessorInternals::audioBank (*p, 2), raw);
    EXPECT_EQ (ProcessorInternals::retiredBanks (*p), 0u);

    // A block is running and may have read the pointer: it stays until that block has ended.
    running = 1;
    std::weak_ptr<const tesk::Bank> second = p->currentBank (2);
    p->publishBank (2, sineBank());
    EXPECT_FALSE (second.expired());
    // A publish to another slot also runs the retire pass, but the epoch has not moved. So both
    // replaced banks stay on the list.
    p->publishBank (5, sineBank()); // epoch not moved: still held
    EXPECT_FALSE (second.expired());
    EXPECT_EQ (ProcessorInternals::retiredBanks (*p), 2u);
    epoch += 1; // that block ended, the next one is running
    // The two banks retired before the epoch moved are freed. The bank this call replaces is
    // retired under the new epoch with a block still running, so it stays.
    p->publishBank (0, sineBank());
    EXPECT_TRUE (second.expired());
    EXPECT_EQ (ProcessorInternals::retiredBanks (*p), 1u) << "the bank replaced during the newer block stays";

    // Shapes retire on their own list, by shape publishes only.
    std::weak_ptr<const tesk::MotionShape> shape = p->currentShape (1);
    // With a block running, the old shape is kept. The shape publish after running drops to zero
    // frees it but leaves the bank list alone.
    p->publishShape (tesk::MotionShape {}, 1);
    EXPECT_FALSE (shape.expired());
    running = 0;
    p->publishShape (tesk::MotionShape {}, 2);
    EXPECT_TRUE (shape.expired());
    EXPECT_EQ (ProcessorInternals::retiredShapes (*p), 0u);
    EXPECT_EQ (ProcessorInternals::retiredBanks (*p), 1u);

    // A view's copy keeps a bank alive past every publish.
    auto held = p->currentBank (4);
    p->publishBank (4, sineBank());
    EXPECT_EQ (held->frames, 4);
}

TEST (Publication, EveryPublishRaisesTheGenerationEvenForEqualValues)
{
    auto p = std::make_unique<TeskProcessor>();
    tesk::MotionShape ramp {};
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (float) i / 31.0f;

    const auto generation = p->stateGeneration.load();
    // Two publishes of equal contents still make two distinct objects. The raw audio pointer
    // follows the newer one.
    p->publishShape (ramp, 3);
    const auto firstShape = p->currentShape (3);
    p->publishShape (ramp, 3);
    const auto secondShape = p->currentShape (3);
    EXPECT_EQ (p->stateGeneration.load(), generation + 2);
    EXPECT_NE (firstShape, secondShape);
    EXPECT_EQ (*firstShape, *secondShape);
    EXPECT_EQ (ProcessorInternals::audioShape (*p, 3), secondShape.get());

    const auto contour = contourWith (0.3f, 5);
    p->publishBreakpoints (0, contour);
    p->publishBreakpoints (0, contour);
    p->publishBank (1, sineBank());
    // The count is two shapes, two contours and one bank: five publishes, five steps.
    EXPECT_EQ (p->stateGeneration.load(), generation + 5);
}

TEST (Publication, ParameterWritesAndRoutingEditsLeaveTheGenerationAlone)
{
    // Views and the routing history tell their own publications from a sound change by this counter: a plain
    // parameter write or a routing edit must not look like one.
    auto p = std::make_unique<TeskProcessor>();
    const auto generation = p->stateGeneration.load();

    // Host-style gestures on several parameters must leave stateGeneration where it was.
    for (const auto* id : { "aScan", "gain", "filter1Cutoff", "src1", "depth1" })
    {
        auto* parameter = p->parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (0.7f);
        parameter->endChangeGesture();
    }

    // Connecting, editing, muting through a routing edit, undoing, redoing, changing an amount and
    // disconnecting all go through the routing side. setRouteAmount and disconnectModulation are
    // passed the current generation and still succeed.
    const auto slot = p->connectModulation (1, 0);
    ASSERT_GE (slot, 0);
    p->editRoutingParameter (tesk::slotParams[(size_t) slot] + 2, 0.5f);
    p->beginRoutingEdit (-1);
    p->writeRoutingValue (tesk::slotMute (slot + 1), 1.0f);
    p->endRoutingEdit();
    EXPECT_TRUE (p->undoRouting());
    EXPECT_TRUE (p->redoRouting());
    EXPECT_TRUE (p->setRouteAmount (slot, -0.25f, 1, 0, (int) p->stateGeneration.load()));
    EXPECT_TRUE (p->disconnectModulation (slot, 1, 0, (int) p->stateGeneration.load()));

    EXPECT_EQ (p->stateGeneration.load(), generation);
}

TEST (Publication, BadSlotsAndNullBanksChangeNothing)
{
    auto p = std::make_unique<TeskProcessor>();
    const auto generation = p->stateGeneration.load();
    const tesk::Bank* bankPointers[6];
    const tesk::MotionShape* shapePointers[4];
    for (int s = 0; s < 6; ++s)
        bankPointers[s] = ProcessorInternals::audioBank (*p, s);
    for (int s = 0; s < 4; ++s)
        shapePointers[s] = ProcessorInternals::audioShape (*p, s);

    // Bank slots run from 0 to 5 and shape slots from 0 to 3. Anything outside is ignored, as is a
    // null bank.
    for (int slot : { -1, 6, 7, 1000, std::numeric_limits<int>::min() })
        p->publishBank (slot, sineBank());
    for (int slot : { -1, 4, 5, 1000, std::numeric_limits<int>::min() })
        p->publishShape (tesk::MotionShape {}, slot);
    p->publishBank (0, nullptr);

    EXPECT_EQ (p->stateGeneration.load(), generation);
    for (int s = 0; s < 6; ++s)
    {
        EXPECT_EQ (ProcessorInternals::audioBank (*p, s), bankPointers[s]);
        EXPECT_EQ (p->currentBank (s).get(), bankPointers[s]);
    }
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ (ProcessorInternals::audioShape (*p, s), shapePointers[s]);
    // Out-of-range reads return null rather than a bank or shape.
    EXPECT_EQ (p->currentBank (6), nullptr);
    EXPECT_EQ (p->currentShape (-1), nullptr);
}

// Run under the sanitizer tree too: a torn contour or a freed bank read shows up there.
TEST (Publication, ReadersNeverSeeAHalfWrittenContourOrAFreedObject)
{
    auto p = std::make_unique<TeskProcessor>();
    // prepareToPlay is called first so processBlock runs with a valid sample rate while the
    // publishes happen.
    p->prepareToPlay (48000.0, 64);
    // The two contours differ in count (65 and 7) and in peak, so any mix of their points fails
    // both comparisons and is counted as torn.
    const auto a = contourWith (0.25f, 65);
    const auto b = contourWith (-0.75f, 7);
    p->publishBreakpoints (1, a);

    std::atomic<bool> stop { false };
    std::atomic<int> torn { 0 }, reads { 0 }, blocks { 0 };
    // This reader counts every contour read that matches neither published contour.
    std::thread reader ([&] {
        while (! stop.load())
        {
            const auto c = p->readBreakpoints (1);
            if (! sameContourPoints (c, a) && ! sameContourPoints (c, b))
                torn.fetch_add (1);
            reads.fetch_add (1);
        }
    });
    // The audio thread keeps reading the published objects while they are replaced. The MIDI
    // buffer's storage is reserved once before the loop.
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 32);
        juce::MidiBuffer midi;
        midi.ensureSize (256);
        while (! stop.load())
        {
            p->processBlock (buffer, midi);
            blocks.fetch_add (1);
        }
    });

    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 400.0;
    int publishes = 0;
    // Time alone is not enough on a busy machine (a bank build is slow under the sanitizers): also wait for
    // enough of each side's work to have overlapped.
    while (juce::Time::getMillisecondCounterHiRes() < deadline || reads.load() < 100 || blocks.load() < 100 || publishes < 20)
    {
        // Every pass replaces one contour, one bank and one shape, cycling through all the slots.
        p->publishBreakpoints (1, (publishes % 2) == 0 ? b : a);
        p->publishBank (publishes % 6, sineBank());
        tesk::MotionShape shape {};
        shape.fill ((float) (publishes % 3) / 3.0f);
        p->publishShape (shape, publishes % 4);
        ++publishes;
    }
    stop = true;
    reader.join();
    audio.join();
    // Only torn contour reads are counted here. A read of a freed bank or shape surfaces through
    // the sanitizer build instead.
    EXPECT_EQ (torn.load(), 0) << "of " << reads.load() << " reads over " << publishes << " publishes";
}
