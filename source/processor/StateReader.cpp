/*
 * Validates a whole binary state block before anything leaves it. The Reader parses the container,
 * then runs its checks in a fixed order over its own ValueTree copy and records results in the
 * LoadedState it was given. It stops at the first refusal and returns it as a short reason text.
 * Several checks strip what they consumed, so the accepted tree has no settings and no Bank,
 * MidiMapping or Breakpoints children, and every parameter has a child. readState keeps the
 * LoadedState only when the block is accepted. Both checkState overloads run the same Reader
 * without making banks and return only the refusal.
 */
#include "processor/StateReader.h"

#include <cstring>
#include <vector>

#include "processor/BinaryXml.h"
#include "processor/BreakpointsXml.h"
#include "processor/StateBase64.h"
#include "processor/StateIds.h"
#include "processor/StateNumbers.h"
#include "processor/StateWriter.h"

namespace tesk
{
namespace
{
namespace ids = stateIds;

// A value up to 0.00001 outside a spec's min or max is still accepted, and it is installed as
// read, without clamping.
constexpr double parameterTolerance = 0.00001;

float floatFromLittleEndian (const uint8_t* bytes) noexcept
{
    // Assembles the bits byte by byte, so the saved byte order is little-endian on any machine;
    // memcpy then reinterprets the bits as a float.
    const uint32_t bits = (uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16)
                          | ((uint32_t) bytes[3] << 24);
    float v = 0.0f;
    std::memcpy (&v, &bits, sizeof (v));
    return v;
}

bool isWhole (double v) noexcept { return std::isfinite (v) && v == std::floor (v); }

bool onlyDigits (const juce::String& text)
{
    // Bare digits only, with no sign or blanks; this is stricter than leadingInteger, which would
    // read "5x" as 5.
    return text.isNotEmpty() && text.containsOnly ("0123456789");
}

/** Bytes of the content the writer carries over unchanged: the tree less everything it rewrites. */
size_t carriedContentBytes (const juce::ValueTree& tree)
{
    // Works on a copy so the tree about to be accepted is untouched. It strips exactly what
    // makeStateTree regenerates (version, settings, shape properties, the three child types, and
    // PARAM ids and values), then measures the rest as single-line UTF-8.
    auto carried = tree.createCopy();
    for (const auto& name : { ids::version, ids::uiScale, ids::maxPolyphony, ids::pitchBendRange })
        carried.removeProperty (name, nullptr);
    for (int k = 0; k < numStateShapes; ++k)
        carried.removeProperty (ids::shape (k), nullptr);
    removeChildren (carried, ids::midiMapping);
    removeChildren (carried, ids::breakpoints);
    removeChildren (carried, ids::bank);
    for (auto child : carried)
        if (child.hasType (ids::param))
        {
            child.removeProperty (ids::id, nullptr);
            child.removeProperty (ids::value, nullptr);
        }

    if (auto xml = carried.createXml())
        return xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).getNumBytesAsUTF8();
    return 0;
}

class Reader
{
public:
    /** With makeSound false the block is only checked: no bank is made or built. */
    Reader (LoadedState& s, bool makeSound) : state (s), making (makeSound) {}

    const char* read (const void* data, int sizeInBytes)
    {
        // Bounds the input before any parsing: null, empty, or more than maxStateBytes (2097152)
        // is refused at once.
        if (data == nullptr || sizeInBytes < 1 || sizeInBytes > maxStateBytes)
            return "size";

        const auto xml = readBinaryXml (data, sizeInBytes);
        if (xml == nullptr)
            return "container or XML";
        return read (*xml);
    }

    const char* read (const juce::XmlElement& xml)
    {
        // The root tag is compared ignoring case.
        if (! xml.getTagName().equalsIgnoreCase ("Vintrel"))
            return "root tag";
        if (const char* refusal = base64AttributeRefusal (xml))
            return refusal;
        tree = juce::ValueTree::fromXml (xml);

        // Order matters. settings runs first and strips its properties. version sets
        // formatVersion, which contours, banks, shapes and missingParameters branch on. parameters
        // fills seenParameter before missingParameters reads it.
        for (auto step : { &Reader::settings, &Reader::version, &Reader::contours, &Reader::banks, &Reader::shapes,
                           &Reader::parameters, &Reader::missingParameters, &Reader::midiMap })
            if (const char* refusal = (this->*step)())
                return refusal;

        removeChildren (tree, ids::bank);
        removeChildren (tree, ids::midiMapping);
        removeChildren (tree, ids::breakpoints);

        // Refuses a block whose carried content, plus the most the writer could regenerate, would
        // exceed maxStateBytes, so a loaded state stays within the size the reader accepts when it
        // is saved again.
        if (carriedContentBytes (tree) + regeneratedBytesBound() > (size_t) maxStateBytes)
            return "too much content to save again";

        // Built only once the whole block is known good: a refused block costs no transforms.
        for (size_t k = 0; k < unbuilt.size(); ++k)
            if (unbuilt[k] && making)
                state.banks[k]->build (false);

        // The tree is written only on acceptance. The other fields of state may already hold
        // partial results of a refused block, which is why readState then discards the whole
        // LoadedState.
        state.tree = tree;
        return nullptr;
    }

private:
    const char* settings()
    {
        // Absent settings default to 100, 8 and 2, so older states pass. numberProperty reads only
        // the numeric prefix, so "90abc" counts as 90, while nan fails isWhole.
        const double scale = numberProperty (tree, ids::uiScale, 100.0);
        if (! isWhole (scale) || scale < 70.0 || scale > 125.0)
            return "uiScale";
        const double voices = numberProperty (tree, ids::maxPolyphony, 8.0);
        // An exact match against the four allowed counts; a NaN fails every comparison and is
        // refused.
        if (voices != 1.0 && voices != 2.0 && voices != 4.0 && voices != 8.0)
            return "maxPolyphony";
        const double bend = numberProperty (tree, ids::pitchBendRange, 2.0);
        if (! isWhole (bend) || bend < 1.0 || bend > 24.0)
            return "pitchBendRange";

        // The settings leave the tree here, so the tree handed to the parameters never carries
        // them.
        state.settings = { (int) scale, (int) voices, (int) bend };
        for (const auto& name : { ids::uiScale, ids::maxPolyphony, ids::pitchBendRange })
            tree.removeProperty (name, nullptr);
        return nullptr;
    }

    const char* version()
    {
        // An absent version reads as 0 and is refused; digits beyond the int range give nullopt
        // and are refused too.
        const auto v = integerProperty (tree, ids::version, 0);
        if (! v || *v < 1 || *v > stateFormatVersion)
            return "version";
        formatVersion = *v;
        return nullptr;
    }

    const char* contours()
    {
        bool seen[numStateContours] {};
        for (const auto& child : tree)
        {
            if (! child.hasType (ids::breakpoints))
                continue;
            const auto index = integerProperty (child, ids::index, -1);
            // The index must be present (the default -1 fails), within 0 to 2 and not yet seen; a
            // duplicate would otherwise overwrite an already decoded contour.
            if (! index || *index < 0 || *index >= numStateContours || seen[*index])
                return "contour index";
            if (! decodeBreakpoints (child, state.contours[(size_t) *index]))
                return "contour";
            seen[*index] = true;
        }

        // Before version 10, any decoded contours are discarded and all three are reset to default
        // Breakpoints; from version 10 on, each index must appear.
        if (formatVersion < 10)
            state.contours.fill (Breakpoints {});
        else if (! (seen[0] && seen[1] && seen[2]))
            return "contour missing";
        return nullptr;
    }

    const char* banks()
    {
        std::vector<uint8_t> bytes;
        for (const auto& child : tree)
        {
            if (! child.hasType (ids::bank))
                continue;
            // Unlike a contour, a bank without an index falls to slot 0; a missing frames count
            // reads as 0 and is refused.
            const auto index = integerProperty (child, ids::index, 0);
            const auto frames = integerProperty (child, ids::frames, 0);
            if (! index || *index < 0 || *index >= numStateBanks || seenBank[(size_t) *index])
                return "bank index";
            if (! frames || *frames < 1 || *frames > Bank::maxFrames)
                return "bank frames";
            if (! decodeBase64 (child.getProperty (ids::samples).toString(), bankSampleBytes, bytes))
                return "bank samples";

            auto bank = making ? makeEmptyBank() : nullptr;
            const uint8_t* samples = bytes.data();
            // Every frame up to maxFrames is checked, not only the first `frames`, because
            // bankElement always writes the full buffer. The 1.01 limit matches the writer's
            // clamp.
            for (int f = 0; f < Bank::maxFrames; ++f)
                for (int s = 0; s < Bank::frameSize; ++s)
                {
                    const float v = floatFromLittleEndian (samples + (size_t) (f * Bank::frameSize + s) * 4);
                    if (! std::isfinite (v) || std::abs (v) > 1.01f)
                        return "bank sample value";
                    if (bank != nullptr)
                        bank->samples[f][s] = v;
                }
            if (bank != nullptr)
                bank->frames = *frames;
            // In check mode bank is null, so the slot stays empty but is still marked seen and
            // unbuilt.
            state.banks[(size_t) *index] = std::move (bank);
            seenBank[(size_t) *index] = unbuilt[(size_t) *index] = true;
        }

        // Slots 0 and 1 are required in every version. Slots 2 to 5 are required only from version
        // 5; older states get factory banks there, which are not flagged unbuilt.
        if (! seenBank[0] || ! seenBank[1])
            return "bank missing";
        for (int k = 2; k < numStateBanks; ++k)
            if (! seenBank[(size_t) k])
            {
                if (formatVersion >= 5)
                    return "bank missing";
                if (making)
                    state.banks[(size_t) k] = Bank::factory();
            }
        return nullptr;
    }

    bool readShape (int slot)
    {
        std::vector<uint8_t> bytes;
        if (! decodeBase64 (tree.getProperty (ids::shape (slot)).toString(), shapeBytes, bytes))
            return false;
        MotionShape shape {};
        for (size_t i = 0; i < shape.size(); ++i)
        {
            shape[i] = floatFromLittleEndian (&bytes[i * 4]);
            // Shape values must satisfy |v| <= 1, tighter than the 1.01 allowed for bank samples,
            // matching the writer's limit for shapes.
            if (! std::isfinite (shape[i]) || std::abs (shape[i]) > 1.0f)
                return false;
        }
        state.shapes[(size_t) slot] = shape;
        return true;
    }

    const char* shapes()
    {
        // Defaults for the slots an older version lacks: slots 1 and 2 get a sine and slot 3 gets
        // zeros. Slot 0 is read in every version.
        state.shapes[1] = state.shapes[2] = defaultSineShape();
        state.shapes[3] = {};
        // Version 1 reads slot 0, version 2 reads slots 0 to 2, and version 3 and later read all
        // four; any unreadable slot among these refuses the block.
        const int slots = formatVersion >= 3 ? 4 : formatVersion == 2 ? 3 : 1;
        for (int k = 0; k < slots; ++k)
            if (! readShape (k))
                return "shape";
        return nullptr;
    }

    const char* parameters()
    {
        for (auto child : tree)
        {
            // Looked up before the type test because children of other types also need their id
            // checked.
            const int p = ids::parameterIndex (child.getProperty (ids::id).toString());
            if (! child.hasType (ids::param))
            {
                // The parameter tree binds any child with a parameter's id, whatever its type.
                if (child.hasProperty (ids::id) && p >= 0)
                    return "parameter id outside PARAM";
                continue;
            }
            if (p < 0)
                return "parameter id";
            if (seenParameter[(size_t) p])
                return "parameter repeated";

            double v = 0.0;
            // numeric demands that the whole text be a finite number, unlike the prefix reading
            // used for the settings.
            if (! numeric (child, "value", v))
                return "parameter value";
            const auto& spec = specs[(size_t) p];
            if (v < (double) spec.min - parameterTolerance || v > (double) spec.max + parameterTolerance)
                return "parameter range";

            // Install the number that was checked: the tree's own conversion reads some texts differently.
            child.setProperty (ids::value, v, nullptr);
            // A repeated PARAM for the same parameter is refused on its second occurrence.
            seenParameter[(size_t) p] = true;
        }
        return nullptr;
    }

    const char* missingParameters()
    {
        // For example, version 1 requires indices 0 to 43. Any later parameter missing from such a
        // state is appended with its default value.
        const int required = requiredParameterCount (formatVersion);
        for (int p = 0; p < numParams; ++p)
        {
            if (seenParameter[(size_t) p])
                continue;
            if (p < required)
                return "parameter missing";
            juce::ValueTree child (ids::param);
            child.setProperty (ids::id, specs[(size_t) p].id, nullptr);
            child.setProperty (ids::value, (double) specs[(size_t) p].defaultValue, nullptr);
            tree.appendChild (child, nullptr);
        }
        return nullptr;
    }

    const char* midiMap()
    {
        for (const auto& child : tree)
        {
            if (! child.hasType (ids::midiMapping))
                continue;
            const int p = ids::parameterIndex (child.getProperty (ids::parameter).toString());
            if (p < 0)
                return "mapping parameter";
            const auto ccText = child.getProperty (ids::cc).toString();
            const auto channelText = child.getProperty (ids::channel).toString();
            // Both texts must be bare digits, so leadingInteger only has to catch overflow here.
            if (! child.hasProperty (ids::cc) || ! child.hasProperty (ids::channel) || ! onlyDigits (ccText)
                || ! onlyDigits (channelText))
                return "mapping text";
            const auto cc = leadingInteger (ccText);
            const auto channel = leadingInteger (channelText);
            // Accepts cc 0 to 119 and channel 1 to 16; for example, channel 2 with cc 7 is stored
            // as 2*128+7 = 263.
            if (! cc || ! channel || *cc > 119 || *channel < 1 || *channel > 16)
                return "mapping range";
            // midiMap starts at -1 for every parameter, so a stored value of 0 or more means a
            // second mapping for the same parameter.
            if (state.midiMap[(size_t) p] >= 0)
                return "mapping repeated";
            state.midiMap[(size_t) p] = *channel * 128 + *cc;
        }
        return nullptr;
    }

    LoadedState& state;
    juce::ValueTree tree;
    int formatVersion = 0;
    // Marks parameters already read, for the repeat check and for missingParameters.
    std::array<bool, numParams> seenParameter {};
    std::array<bool, numStateBanks> seenBank {};
    // Slots that received a bank from the block and so must be built once the block is accepted.
    std::array<bool, numStateBanks> unbuilt {};
    const bool making;
};
} // namespace

StateReading readState (const void* data, int sizeInBytes)
{
    StateReading reading;
    LoadedState state;
    // Banks are made and built here; state moves into the result only when there is no refusal.
    reading.refusal = Reader (state, true).read (data, sizeInBytes);
    if (reading.refusal == nullptr)
        reading.state = std::move (state);
    return reading;
}

const char* checkState (const void* data, int sizeInBytes, juce::ValueTree* checkedTree)
{
    LoadedState state;
    // Passes false, so no bank is made and state's banks stay null; only the tree is passed on.
    const char* refusal = Reader (state, false).read (data, sizeInBytes);
    if (refusal == nullptr && checkedTree != nullptr)
        *checkedTree = state.tree;
    return refusal;
}

const char* checkState (const juce::XmlElement& sound)
{
    LoadedState state;
    return Reader (state, false).read (sound);
}
} // namespace tesk
