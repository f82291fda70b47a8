/*
 * Tests the binary XML container made by writeBinaryXml and read by readBinaryXml against the
 * FrameworkState copyXmlToBinary and getXmlFromBinary pair. The written bytes must equal the
 * framework's bytes, and both readers must agree on each damaged block. The checks fix the layout:
 * a four-byte header, a four-byte little-endian length at offset 4, text from offset 8 and a final
 * zero byte.
 */
#include <gtest/gtest.h>

#include <functional>

#include "FrameworkState.h"
#include "processor/BinaryXml.h"

namespace
{
// The element includes non-ASCII UTF-8 text, an ampersand and quotes, so both writers must escape
// and encode them the same way.
juce::XmlElement sampleElement()
{
    juce::XmlElement root ("Vintrel");
    root.setAttribute ("version", 11);
    root.setAttribute ("notes", juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9 & \"more\""));
    root.createNewChildElement ("PARAM")->setAttribute ("id", "aScan");
    return root;
}

// Writes the length least significant byte first into bytes 4 to 7 of an existing block, which
// must already hold at least eight bytes.
void putLength (juce::MemoryBlock& block, uint32_t length)
{
    for (int i = 0; i < 4; ++i)
        block[4 + i] = (char) (length >> (8 * i));
}
} // namespace

TEST (BinaryXml, WritesTheFrameworksBytesAndReadsTheFrameworksBlocks)
{
    const auto root = sampleElement();
    // ours starts with 17 bytes of other data, so equality with the initially empty theirs shows
    // the write replaces the old contents.
    juce::MemoryBlock ours ("previous contents", 17), theirs;
    tesk::writeBinaryXml (root, ours);
    FrameworkState::copyXmlToBinary (root, theirs);
    EXPECT_EQ (ours, theirs);

    const auto* bytes = static_cast<const uint8_t*> (ours.getData());
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[3], 0x21);
    EXPECT_EQ (bytes[ours.getSize() - 1], 0);
    // The length counts only the text: the size minus eight header bytes and the trailing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), ours.getSize() - 9);

    auto back = tesk::readBinaryXml (theirs.getData(), (int) theirs.getSize());
    ASSERT_NE (back, nullptr);
    // Passing false also requires attribute order to match.
    EXPECT_TRUE (back->isEquivalentTo (&root, false));
}

TEST (BinaryXml, ReadsNothingFromABrokenContainer)
{
    juce::MemoryBlock valid;
    tesk::writeBinaryXml (sampleElement(), valid);

    struct Case
    {
        const char* name;
        std::function<void (juce::MemoryBlock&)> change;
        bool readable;
    } cases[] {
        { "valid", [] (juce::MemoryBlock&) {}, true },
        { "wrong magic", [] (juce::MemoryBlock& b) { b[0] = 0x57; }, false },
        { "length zero", [] (juce::MemoryBlock& b) { putLength (b, 0); }, false },
        { "length negative as int", [] (juce::MemoryBlock& b) { putLength (b, 0x80000000u); }, false },
        { "length beyond the block reads what is there", [] (juce::MemoryBlock& b) { putLength (b, 1u << 30); }, true },
        { "length cuts the text", [] (juce::MemoryBlock& b) { putLength (b, 20); }, false },
        { "eight bytes only", [] (juce::MemoryBlock& b) { b.setSize (8); }, false },
        { "text not XML", [] (juce::MemoryBlock& b) { b[8] = 'x'; }, false },
    };
    for (const auto& c : cases)
    {
        // Each case damages its own copy of the valid block.
        auto block = valid;
        c.change (block);
        const bool ours = tesk::readBinaryXml (block.getData(), (int) block.getSize()) != nullptr;
        EXPECT_EQ (ours, c.readable) << c.name;
        // Where the framework reads a plain document, we agree with it.
        EXPECT_EQ (ours, FrameworkState::getXmlFromBinary (block.getData(), (int) block.getSize()) != nullptr) << c.name;
    }
    // A null pointer with a nonzero size must give no document.
    EXPECT_EQ (tesk::readBinaryXml (nullptr, 100), nullptr);
}

TEST (BinaryXml, RefusesADeeplyNestedDocumentWithoutParsingIt)
{
    juce::MemoryBlock block;
    {
        // The stream lives in its own scope so that it has finished writing into block before
        // putLength patches the length.
        juce::MemoryOutputStream out (block, false);
        // writeInt writes little-endian, so this is the same header the first test checks byte by
        // byte.
        out.writeInt (0x21324356);
        // This length is a placeholder that putLength replaces once the size is known.
        out.writeInt (0);
        for (int i = 0; i < 300000; ++i)
            out << "<a>";
        out.writeByte (0);
    }
    // As in the first test, the length excludes the eight header bytes and the final zero.
    putLength (block, (uint32_t) block.getSize() - 9);
    EXPECT_EQ (tesk::readBinaryXml (block.getData(), (int) block.getSize()), nullptr);
}
