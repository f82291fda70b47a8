/*
 * Builds a default parameter tree and a default sound, and converts between a state block and the
 * ValueTree a test edits. blockOf and treeOf wrap the binary XML form, validBlock writes the
 * default state, and read hands a block to readState. StateGlueTest takes treeOf of a block,
 * changes a property and writes it back with blockOf.
 */
#pragma once

// A valid sound to start from (table defaults, factory banks, sine drawings, empty sequence, default
// contours) and the conversions between a state block and the tree a test changes.

#include "processor/BinaryXml.h"
#include "processor/StateReader.h"
#include "processor/StateWriter.h"

namespace statefixture
{
inline juce::ValueTree defaultParameterTree()
{
    juce::ValueTree tree ("Vintrel");
    for (const auto& spec : tesk::specs)
    {
        juce::ValueTree param ("PARAM");
        param.setProperty ("id", spec.id, nullptr);
        param.setProperty ("value", (double) spec.defaultValue, nullptr);
        tree.appendChild (param, nullptr);
    }
    return tree;
}

inline tesk::SoundDescription defaultSound()
{
    tesk::SoundDescription sound;
    for (auto& bank : sound.banks)
        bank = tesk::Bank::factory();
    // Only shapes 0 to 2 are set; any later shape keeps the value SoundDescription gives it.
    sound.shapes[0] = sound.shapes[1] = sound.shapes[2] = tesk::defaultSineShape();
    return sound;
}

inline juce::MemoryBlock blockOf (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    tesk::writeBinaryXml (*tree.createXml(), block);
    return block;
}

inline juce::ValueTree treeOf (const juce::MemoryBlock& block)
{
    auto xml = tesk::readBinaryXml (block.getData(), (int) block.getSize());
    // An unreadable block gives an invalid tree rather than dereferencing a null pointer.
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}

inline juce::MemoryBlock validBlock()
{
    juce::MemoryBlock block;
    tesk::writeState (defaultParameterTree(), defaultSound(), block);
    return block;
}

inline tesk::StateReading read (const juce::MemoryBlock& block)
{
    return tesk::readState (block.getData(), (int) block.getSize());
}

inline juce::ValueTree childOf (const juce::ValueTree& tree, const char* type, const char* key, const juce::var& value)
{
    for (const auto& child : tree)
        if (child.hasType (type) && child.getProperty (key).toString() == value.toString())
            return child;
    return {};
}

inline juce::ValueTree paramChild (const juce::ValueTree& tree, const char* id)
{
    return childOf (tree, "PARAM", "id", id);
}
} // namespace statefixture
