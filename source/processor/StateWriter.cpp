/*
 * Turns the parameter tree and a SoundDescription into the saved tree and binary block, clamping
 * values to the ranges StateReader accepts. makeStateTree limits parameter values and writes
 * settings only when they differ from their defaults. It then replaces the MIDI mappings, contours
 * and banks with freshly encoded children and sets the shape properties. writeState serialises the
 * result through writeBinaryXml. regeneratedBytesBound gives the reader an upper bound on what
 * this regeneration adds, and removeChildren is shared by both sides.
 */
#include "processor/StateWriter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "processor/BinaryXml.h"
#include "processor/BreakpointsXml.h"
#include "processor/StateBase64.h"
#include "processor/StateIds.h"
#include "processor/StateNumbers.h"

namespace tesk
{
namespace
{
namespace ids = stateIds;

/** A float limited to what the reader accepts: non-finite becomes 0, then |v| <= limit. */
float limited (float v, float limit) noexcept
{
    // NaN or infinity becomes 0 before clamping, because std::clamp given a NaN returns the NaN
    // unchanged.
    return std::isfinite (v) ? std::clamp (v, -limit, limit) : 0.0f;
}

void appendLittleEndian (std::vector<uint8_t>& bytes, float v)
{
    uint32_t bits = 0;
    std::memcpy (&bits, &v, sizeof (bits));
    // Lowest byte first, the order floatFromLittleEndian reads back.
    for (int i = 0; i < 4; ++i)
        bytes.push_back ((uint8_t) (bits >> (8 * i)));
}

juce::String shapeText (const MotionShape& shape)
{
    std::vector<uint8_t> bytes;
    bytes.reserve (shapeBytes);
    for (float v : shape)
        appendLittleEndian (bytes, limited (v, 1.0f));
    return encodeBase64 (bytes.data(), bytes.size());
}

juce::ValueTree bankElement (int slot, const Bank* bank)
{
    std::vector<uint8_t> bytes;
    bytes.reserve (bankSampleBytes);
    for (int f = 0; f < Bank::maxFrames; ++f)
        for (int s = 0; s < Bank::frameSize; ++s)
            appendLittleEndian (bytes, bank != nullptr ? limited (bank->samples[f][s], 1.01f) : 0.0f);

    juce::ValueTree element (ids::bank);
    element.setProperty (ids::index, slot, nullptr);
    // Frames are clamped to 1..maxFrames to match the reader's frame check; a null bank saves one
    // frame over an all-zero buffer.
    element.setProperty (ids::frames, bank != nullptr ? std::clamp (bank->frames, 1, Bank::maxFrames) : 1, nullptr);
    element.setProperty (ids::samples, encodeBase64 (bytes.data(), bytes.size()), nullptr);
    return element;
}

double propertyAsNumber (const juce::var& v)
{
    // Values stored as numbers convert directly; text goes through leadingNumber so the process
    // locale cannot change the result.
    if (v.isDouble() || v.isInt() || v.isInt64() || v.isBool())
        return (double) v;
    return leadingNumber (v.toString());
}

// A parameter tree holds what its parameters hold, but a host can push a non-finite value into a parameter;
// the saved value follows the audio thread's rule (non-finite: default; else limited to the range).
void limitParameterValues (juce::ValueTree& tree)
{
    for (auto child : tree)
    {
        if (! child.hasType (ids::param))
            continue;
        const Param p = ids::parameterIndex (child.getProperty (ids::id).toString());
        // A PARAM with an unknown id is left as it is rather than removed.
        if (p < 0)
            continue;
        const auto& spec = specs[(size_t) p];
        const double current = propertyAsNumber (child.getProperty (ids::value));
        const double wanted = std::isfinite (current) ? std::clamp (current, (double) spec.min, (double) spec.max)
                                                      : (double) spec.defaultValue;
        // Written back only when it changed or was missing; the negated equality also rewrites a
        // NaN, which never equals itself.
        if (! (wanted == current) || ! child.hasProperty (ids::value))
            child.setProperty (ids::value, wanted, nullptr);
    }
}

bool validMidiKey (int key) noexcept
{
    // For example, key 263 gives channel 2 and controller 7; -1 (no mapping) fails key >= 0.
    const int channel = key / 128, controller = key % 128;
    return key >= 0 && channel >= 1 && channel <= 16 && controller <= 119;
}
} // namespace

juce::ValueTree makeStateTree (juce::ValueTree tree, const SoundDescription& sound)
{
    limitParameterValues (tree);

    const auto& settings = sound.settings;
    tree.removeProperty (ids::maxPolyphony, nullptr);
    tree.removeProperty (ids::pitchBendRange, nullptr);
    // Defaults (8 voices, bend 2, scale 100) are left out, matching the reader's defaults for
    // absent properties. An unsupported polyphony is dropped rather than clamped, so it reads back
    // as 8.
    if (settings.maxPolyphony != 8 && (settings.maxPolyphony == 1 || settings.maxPolyphony == 2 || settings.maxPolyphony == 4))
        tree.setProperty (ids::maxPolyphony, settings.maxPolyphony, nullptr);
    if (const int bend = std::clamp (settings.pitchBendRange, 1, 24); bend != 2)
        tree.setProperty (ids::pitchBendRange, bend, nullptr);
    tree.removeProperty (ids::uiScale, nullptr);
    if (const int scale = std::clamp (settings.uiScale, 70, 125); scale != 100)
        tree.setProperty (ids::uiScale, scale, nullptr);

    removeChildren (tree, ids::midiMapping);
    for (int p = 0; p < numParams; ++p)
    {
        const int key = sound.midiMap[(size_t) p];
        if (! validMidiKey (key))
            continue;
        juce::ValueTree mapping (ids::midiMapping);
        mapping.setProperty (ids::parameter, specs[(size_t) p].id, nullptr);
        mapping.setProperty (ids::cc, key % 128, nullptr);
        mapping.setProperty (ids::channel, key / 128, nullptr);
        tree.appendChild (mapping, nullptr);
    }

    // Always the current format, so on reading every contour, bank and shape slot written below is
    // required.
    tree.setProperty (ids::version, stateFormatVersion, nullptr);

    // The loaded tree never keeps these, but a stale one would make the next load refuse a repeated index.
    removeChildren (tree, ids::breakpoints);
    removeChildren (tree, ids::bank);

    for (int k = 0; k < numStateContours; ++k)
    {
        const auto& contour = sound.contours[(size_t) k];
        // An invalid contour is saved as a default Breakpoints instead.
        auto element = encodeBreakpoints (contour.valid() ? contour : Breakpoints {});
        element.setProperty (ids::index, k, nullptr);
        tree.appendChild (element, nullptr);
    }

    for (int k = 0; k < numStateBanks; ++k)
        tree.appendChild (bankElement (k, sound.banks[(size_t) k].get()), nullptr);

    for (int k = 0; k < numStateShapes; ++k)
        tree.setProperty (ids::shape (k), shapeText (sound.shapes[(size_t) k]), nullptr);

    return tree;
}

void writeState (juce::ValueTree parameterState, const SoundDescription& sound, juce::MemoryBlock& destData)
{
    // When createXml gives nothing, destData is left as it was.
    if (auto xml = makeStateTree (std::move (parameterState), sound).createXml())
        writeBinaryXml (*xml, destData);
}

void reduceToPresetInformation (juce::MemoryBlock& block)
{
    // A block that does not parse is left unchanged.
    auto xml = readBinaryXml (block.getData(), (int) block.getSize());
    if (xml == nullptr)
        return;
    reduceToPresetInformation (*xml);
    writeBinaryXml (*xml, block);
}

void reduceToPresetInformation (juce::XmlElement& sound)
{
    // Strips the instance settings and the MIDI mappings; parameters, contours, banks and shapes
    // stay.
    for (const auto* name : { "uiScale", "maxPolyphony", "pitchBendRange" })
        sound.removeAttribute (name);
    // Walks backward so that removing a child never shifts one not yet visited.
    for (int i = sound.getNumChildElements(); --i >= 0;)
        if (auto* child = sound.getChildElement (i); child->hasTagName ("MidiMapping"))
            sound.removeChildElement (child, true);
}

size_t regeneratedBytesBound()
{
    // Generous per item: a number the framework writes for a double never exceeds 25 characters.
    constexpr size_t number = 32, item = 64;
    // (8n+5)/6 is 8n bits in 6-bit characters, rounded up. For 128 shape bytes: 3 digits + 1 +
    // 1029/6 = 171, which gives 175 characters.
    const size_t shapeText = std::to_string (shapeBytes).size() + 1 + (shapeBytes * 8 + 5) / 6;
    const size_t bankText = std::to_string (bankSampleBytes).size() + 1 + (bankSampleBytes * 8 + 5) / 6;

    size_t total = 2 * item;                            // declaration, root tag opened and closed
    total += 4 * item + numStateShapes * (item + shapeText); // version, settings, shapes
    for (const auto& spec : specs)
        total += 2 * (std::strlen (spec.id) + number + item); // "PARAM" and "MidiMapping"
    total += numStateContours * (item + Breakpoints::maxPoints * (item + 3 * number));
    total += numStateBanks * (item + bankText);
    return total;
}

void removeChildren (juce::ValueTree& tree, const juce::Identifier& type)
{
    // Backward for the same reason as above: a removal never shifts an unvisited index.
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild (i).hasType (type))
            tree.removeChild (i, nullptr);
}

} // namespace tesk
