#include "processor/PlainXml.h"

#include "processor/XmlScreen.h"

namespace tesk
{
std::unique_ptr<juce::XmlElement> readPlainXml (const char* text, size_t length)
{
    if (! isPlainXml (text, length))
        return {};
    // The screen has checked the UTF-8 strictly, so the string is made without the framework's own looser
    // check (which would walk a state's half megabyte a second time in a debug build).
    return juce::parseXML (juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + length)));
}
} // namespace tesk
