/*
 * Builds the workshop family of factory patches, one for each index k, in layers where each later
 * layer can override the earlier ones. The layers are parameter defaults, then settings and routes
 * shared by the whole family, then the group's settings chosen by k / 6, then the sound's own
 * voicing and gain from workshopDesigns and workshopGainsDb. The sound's motionShape then draws
 * all three LFO shapes and the step sequence. Each sound plays the two consecutive generated
 * tables numbered from 100 + 2k. appendWorkshop adds the patches to the library in k order.
 */
#include <cmath>

#include "BuiltInShapes.h"
#include "FactoryFamilies.h"
#include "FactoryGainTables.h"
#include "WorkshopDesigns.h"

namespace tesk
{
namespace
{
// Sound k sits in group k / 6 at slot k % 6; for example, k = 27 is group 4 (leads), slot 3.
constexpr int slotsPerGroup = 6;
// Sound k plays table 100 + 2k on A and 101 + 2k on B; for example, k = 5 gives tables 110 and
// 111.
constexpr int firstWorkshopTable = 100;

// The group numbers g = k / 6, in the same order as the groups array below, so the switch in
// buildWorkshopPatch can name them.
enum Group
{
    morphBass, foldBass, plucks, bells, leads, pads, sequences, textures
};

// Per-group settings. The four envelope arrays are read by slot; every other field applies to all
// six sounds. Route 1 takes route1Source into destination 0 with route1Depth, and route 2 takes
// source 2 into route2Destination with route2Depth.
struct WorkshopGroup
{
    const char* category;
    const char* evenDescription; // Macro 2 folds in even slots...
    const char* oddDescription;  // ...and drives phase modulation in odd ones
    float aScan;
    float sub;
    std::array<float, slotsPerGroup> attack;
    std::array<float, slotsPerGroup> decay;
    std::array<float, slotsPerGroup> sustain;
    std::array<float, slotsPerGroup> release;
    float modDecay;
    float route1Source;
    float route1Depth;
    float route2Destination;
    float route2Depth;
};

// The opener says how to play the group; the rest names what the macros and controllers do.
constexpr const char* holdFold = "Hold to hear frame travel. Macro 1: table position; Macro 2: fold. Wheel: phase distortion; pressure: FM.";
constexpr const char* holdPm = "Hold to hear frame travel. Macro 1: table position; Macro 2: phase modulation. Wheel: phase distortion; pressure: FM.";
constexpr const char* ringFold = "Play separate notes; allow the tail to ring. Macro 1: table position; Macro 2: fold. Wheel: phase distortion; pressure: FM.";
constexpr const char* ringPm = "Play separate notes; allow the tail to ring. Macro 1: table position; Macro 2: phase modulation. Wheel: phase distortion; pressure: FM.";
constexpr const char* glideFold = "Hold to hear frame travel. Overlap notes for legato glide. Macro 1: table position; Macro 2: fold. Wheel: phase distortion; pressure: FM.";
constexpr const char* glidePm = "Hold to hear frame travel. Overlap notes for legato glide. Macro 1: table position; Macro 2: phase modulation. Wheel: phase distortion; pressure: FM.";

// Six copies of v, for an envelope stage that is the same in every slot of a group.
template <typename T>
constexpr std::array<T, slotsPerGroup> all (T v) { return { v, v, v, v, v, v }; }

// clang-format off
const std::array<WorkshopGroup, 8> groups {{
    { "Workshop / Morph Bass", holdFold, holdPm, 0.45f, 0.1f,
      all (0.008f), all (0.3f), all (0.72f), all (0.13f), 0.4f, 1.0f, 0.38f, 4.0f, 0.035f },
    { "Workshop / Fold Bass", holdFold, holdPm, 0.45f, 0.07f,
      all (0.004f), all (0.23f), all (0.6f), all (0.1f), 0.4f, 1.0f, 0.38f, 4.0f, 0.035f },
    { "Workshop / Plucks", ringFold, ringPm, 0.05f, 0.0f,
      all (0.002f), { 0.22f, 0.45f, 0.75f, 0.12f, 0.14f, 1.1f }, all (0.0f), all (0.12f), 0.09f, 2.0f, 0.72f, 12.0f, 0.3f },
    { "Workshop / Bells", ringFold, ringPm, 0.1f, 0.0f,
      all (0.003f), { 1.6f, 2.3f, 1.6f, 0.9f, 1.3f, 2.7f }, all (0.0f), all (0.85f), 0.6f, 14.0f, 0.65f, 4.0f, 0.06f },
    { "Workshop / Leads", glideFold, glidePm, 0.45f, 0.0f,
      all (0.025f), all (0.5f), all (0.8f), all (0.25f), 0.4f, 1.0f, 0.38f, 4.0f, 0.035f },
    { "Workshop / Pads", holdFold, holdPm, 0.45f, 0.0f,
      { 1.2f, 0.7f, 1.8f, 1.2f, 1.2f, 1.6f }, all (2.0f), all (0.7f), { 2.4f, 2.4f, 2.4f, 2.4f, 2.4f, 3.6f }, 0.4f, 1.0f, 0.38f, 4.0f, 0.018f },
    { "Workshop / Sequences", holdFold, holdPm, 0.5f, 0.0f,
      all (0.005f), all (0.3f), all (0.8f), all (0.14f), 0.4f, 13.0f, 0.48f, 4.0f, 0.035f },
    { "Workshop / Textures", holdFold, holdPm, 0.45f, 0.0f,
      { 0.35f, 0.35f, 0.35f, 0.35f, 0.35f, 0.02f }, { 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 0.6f },
      { 0.65f, 0.65f, 0.65f, 0.65f, 0.65f, 0.25f }, all (1.5f), 0.4f, 1.0f, 0.38f, 4.0f, 0.11f },
}};

// LFO 1 rate by slot for every group except pads, which derive it from the slot number instead.
constexpr std::array<float, slotsPerGroup> lfoRateBySlot { 0.45f, 0.8f, 1.3f, 2.2f, 0.65f, 3.1f };
// Glide by slot, read only for the leads group.
constexpr std::array<float, slotsPerGroup> leadGlideBySlot { 0.065f, 0.065f, 0.065f, 0.14f, 0.065f, 0.025f };
// Step count by slot, set only for the sequences group; other groups keep the default or voicing
// value, and the sequence drawing below repeats the motion shape that many times.
constexpr std::array<float, slotsPerGroup> seqStepsBySlot { 8, 8, 7, 8, 12, 5 };
// Sequence clock by slot, set only for the sequences group.
constexpr std::array<float, slotsPerGroup> seqClockBySlot { 5, 7, 5, 6, 5, 5 };
// clang-format on

void setRoute (FactoryPatch& patch, int slot, float source, float destination, float depth)
{
    // Route slots count from 1; slotParams gives the index of a route's source parameter, and the
    // destination and depth are taken as the next two parameters.
    const auto first = (size_t) slotParams[(size_t) slot - 1];
    patch.values[first] = source;
    patch.values[first + 1] = destination;
    patch.values[first + 2] = depth;
}

// k must lie in 0 to numWorkshop - 1, because it indexes groups and workshopDesigns directly.
FactoryPatch buildWorkshopPatch (int k)
{
    const int g = k / slotsPerGroup;
    const int j = k % slotsPerGroup;
    const auto& group = groups[(size_t) g];
    const auto& design = workshopDesigns[(size_t) k];
    // Even slots take the fold description and send Macro 2 to destination 4; odd slots take the
    // phase modulation description and destination 12.
    const bool evenSlot = j % 2 == 0;

    // Starting from every parameter's default means anything not set below keeps its default
    // value.
    FactoryPatch patch {};
    for (int i = 0; i < numParams; ++i)
        patch.values[(size_t) i] = specs[(size_t) i].defaultValue;
    patch.category = group.category;
    patch.name = design.name;
    // The description is chosen by slot parity; for example, slot 3 of the bells group gets
    // ringPm.
    patch.description = evenSlot ? group.evenDescription : group.oddDescription;
    patch.waveA = firstWorkshopTable + 2 * k;
    patch.waveB = firstWorkshopTable + 2 * k + 1;

    // Family: B scanned by LFO 2, the table position on Macro 1, performance controls assigned.
    setValue (patch, "aLevel", 0.7f);
    setValue (patch, "bScan", 0.35f);
    // Destination 0 is the A scan target that route 4 also uses, so a group's route 1 and Macro 1
    // both move A's table position.
    setRoute (patch, 1, group.route1Source, 0.0f, group.route1Depth);
    setRoute (patch, 2, 2.0f, group.route2Destination, group.route2Depth);
    setRoute (patch, 3, 5.0f, 6.0f, 0.27f);                      // LFO 2 -> B scan
    setRoute (patch, 4, 11.0f, 0.0f, 0.24f);                     // Macro 1 -> A scan
    setRoute (patch, 5, 12.0f, evenSlot ? 4.0f : 12.0f, 0.14f);  // Macro 2 -> fold or phase modulation
    setRoute (patch, 6, 9.0f, 5.0f, 0.22f);                      // wheel -> A phase distortion
    setRoute (patch, 7, 10.0f, 13.0f, 0.09f);                    // pressure -> FM
    setRoute (patch, 8, 3.0f, 17.0f, 0.08f);                     // velocity -> A level

    const double slot = j;
    // Pads derive a slow LFO 1 rate from the slot; for example, slot 3 gives 0.07 + 0.057 = 0.127.
    setValue (patch, "lfoRate", g == pads ? (float) (0.07 + 0.019 * slot) : lfoRateBySlot[(size_t) j]);
    // Pads use 0.05 + 0.013 per slot, textures 0.11 + 0.23 per slot (slot 5 gives 1.26), and all
    // other groups 0.19 + 0.11 per slot.
    setValue (patch, "lfo2Rate", (float) (g == pads ? 0.05 + 0.013 * slot : g == textures ? 0.11 + 0.23 * slot : 0.19 + 0.11 * slot));
    // Rises from 2.0 at slot 0 to 5.0 at slot 5 in every group.
    setValue (patch, "lfo3Rate", (float) (2.0 + 0.6 * slot));

    // Group: the envelope and the first two routes give each group its gesture.
    setValue (patch, "aScan", group.aScan);
    setValue (patch, "sub", group.sub);
    setValue (patch, "attack", group.attack[(size_t) j]);
    setValue (patch, "decay", group.decay[(size_t) j]);
    setValue (patch, "sustain", group.sustain[(size_t) j]);
    setValue (patch, "release", group.release[(size_t) j]);
    setValue (patch, "modDecay", group.modDecay);
    // Group extras that go beyond the shared fields; routes 9 and 10 are used only by sequences
    // and textures.
    switch (g)
    {
        case bells:
            setValue (patch, "mod2Decay", 1.1f);
            break;
        case leads:
            setValue (patch, "voiceMode", 2.0f);
            setValue (patch, "glide", leadGlideBySlot[(size_t) j]);
            break;
        case pads:
            setValue (patch, "lfo1Mode", 1.0f);
            setValue (patch, "lfo2Mode", 1.0f);
            break;
        case sequences:
            setRoute (patch, 9, 13.0f, 17.0f, 0.35f);   // steps gate A's level...
            setRoute (patch, 10, 13.0f, 15.0f, 0.125f); // ...and move its pitch
            setValue (patch, "seqQuant", 2.0f);
            // The last slot gets smoother step edges than the other five.
            setValue (patch, "seqSmooth", j == 5 ? 0.04f : 0.012f);
            setValue (patch, "seqSteps", seqStepsBySlot[(size_t) j]);
            setValue (patch, "seqClock", seqClockBySlot[(size_t) j]);
            break;
        case textures:
            setRoute (patch, 9, 6.0f, 12.0f, 0.12f); // LFO 3 -> phase modulation
            break;
        default:
            break;
    }

    // Voicing is applied after the family and group layers, so it can override any value set above
    // them; empty slots are skipped.
    for (const auto& setting : design.voicing)
        if (setting.id != nullptr)
            setValue (patch, setting.id, setting.value);
    // Gain is set last, so the gain table wins over any voicing entry for the same id.
    setValue (patch, "gain", workshopGainsDb[(size_t) k]);

    // LFO n draws shape (s + 3n) modulo numBuiltInShapes; for example, s = 2 gives shapes 2, 5 and
    // 8, read at phase i / 32.
    const int s = design.motionShape;
    patch.hasCustomLfo = true;
    for (int lfo = 0; lfo < 3; ++lfo)
        for (int i = 0; i < motionShapePoints; ++i)
            patch.lfoShapes[(size_t) lfo][(size_t) i] = motionShapes ((s + 3 * lfo) % numBuiltInShapes, i / 32.0);

    // Read after the voicing layer, so a voicing override of seqSteps changes the sequence too.
    // The shape repeats every steps points: with 8 steps, point 10 reads phase 2 / 8 = 0.25.
    const int steps = (int) valueOf (patch, "seqSteps");
    patch.hasSequence = true;
    for (int i = 0; i < motionShapePoints; ++i)
        patch.sequence[(size_t) i] = motionShapes (s, (double) (i % steps) / (double) steps);

    return patch;
}
} // namespace

// Patches are appended in k order, so their position in the library follows family order.
void appendWorkshop (FactoryList& library)
{
    for (int k = 0; k < numWorkshop; ++k)
        library.push_back (buildWorkshopPatch (k));
}
} // namespace tesk
