/*
 * Writes and reads the framework's binary XML container: a little-endian magic number, a 32-bit
 * text length, the single-line XML text and a closing zero byte. Reading clamps the stored length
 * to the buffer and hands the text to readPlainXml.
 */
#include "processor/BinaryXml.h"

#include "processor/PlainXml.h"

namespace tesk
{
namespace
{
constexpr uint32_t magicXmlNumber = 0x21324356;
}

void writeBinaryXml (const juce::XmlElement& xml, juce::MemoryBlock& destData)
{
    juce::MemoryBlock block;
    {
        // The inner scope ends the stream before the size is read, so the block holds every byte
        // written.
        juce::MemoryOutputStream out (block, false);
        out.writeInt ((int) magicXmlNumber);
        out.writeInt (0);
        xml.writeTo (out, juce::XmlElement::TextFormat().singleLine());
        out.writeByte (0);
    }
    // The length excludes the 8 header bytes and the closing zero; for example, 100 bytes of XML
    // make a 109-byte block and a stored length of 100.
    const auto length = juce::ByteOrder::swapIfBigEndian ((uint32_t) (block.getSize() - 9));
    block.copyFrom (&length, 4, sizeof (length));
    destData = std::move (block);
}

std::unique_ptr<juce::XmlElement> readBinaryXml (const void* data, int sizeInBytes)
{
    // Needs the full 8-byte header plus at least one byte of text.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return {};

    const auto stringLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (stringLength <= 0)
        return {};

    const auto* textStart = static_cast<const char*> (data) + 8;
    // A stored length larger than the buffer is cut to the bytes actually present.
    int textBytes = juce::jmin (sizeInBytes - 8, stringLength);
    while (textBytes > 0 && textStart[textBytes - 1] == 0)
        --textBytes; // a length that counts the closing zero byte: the framework's text ends there too
    return readPlainXml (textStart, (size_t) textBytes);
}
} // namespace tesk
