#pragma once

// Files as the product's own writers write them, kept byte for byte, so that a later change to a writer
// cannot hide a change to what a reader takes: a user preset (the smallest sound the processor takes, saved
// as a variation; its long runs of base-64 zeros are spelled as counts) and a favourites file.

#include <juce_core/juce_core.h>

#include <string>

namespace writtenfiles
{
inline const juce::String userPresetId ("9bf3df47386f4127a7e1a8c72f93ed5e");

/** The preset file's bytes: the framework's binary XML container around the text. */
inline juce::MemoryBlock userPresetFile()
{
    std::string text;
    text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Vintrel version=\"1\" lfo=\"128";
    text += std::string (172, '.');
    text += "\" factoryIndex=\"-1\" userPresetId=\"9bf3df47386f4127a7e1a8c72f93ed5e\" userPresetName=\"Caf&#233; Bass\" userPresetCategory=\"Keys\" userPresetNotes=\"Warm &amp; &quot;round&quot;.&#10;Two lines.\">";
    text += "<PARAM id=\"aScan\" value=\"0.0\"/><PARAM id=\"aBend\" value=\"0.0\"/><PARAM id=\"aAsym\" value=\"0.0\"/>";
    text += "<PARAM id=\"aSync\" value=\"1.0\"/><PARAM id=\"aFold\" value=\"0.0\"/><PARAM id=\"aPD\" value=\"0.0\"/>";
    text += "<PARAM id=\"aTune\" value=\"0.0\"/><PARAM id=\"aLevel\" value=\"0.800000011920929\"/>";
    text += "<PARAM id=\"bScan\" value=\"0.0\"/><PARAM id=\"bBend\" value=\"0.0\"/><PARAM id=\"bAsym\" value=\"0.0\"/>";
    text += "<PARAM id=\"bSync\" value=\"1.0\"/><PARAM id=\"bFold\" value=\"0.0\"/><PARAM id=\"bPD\" value=\"0.0\"/>";
    text += "<PARAM id=\"bTune\" value=\"0.0\"/><PARAM id=\"bLevel\" value=\"0.0\"/><PARAM id=\"route\" value=\"0.0\"/>";
    text += "<PARAM id=\"pm\" value=\"0.0\"/><PARAM id=\"fm\" value=\"0.0\"/><PARAM id=\"ring\" value=\"0.0\"/>";
    text += "<PARAM id=\"sub\" value=\"0.0\"/><PARAM id=\"noise\" value=\"0.0\"/>";
    text += "<PARAM id=\"attack\" value=\"0.004999999888241291\"/><PARAM id=\"decay\" value=\"0.25\"/>";
    text += "<PARAM id=\"sustain\" value=\"0.800000011920929\"/><PARAM id=\"release\" value=\"0.1500000059604645\"/>";
    text += "<PARAM id=\"modAttack\" value=\"0.004999999888241291\"/>";
    text += "<PARAM id=\"modDecay\" value=\"0.4000000059604645\"/><PARAM id=\"modSustain\" value=\"0.0\"/>";
    text += "<PARAM id=\"modRelease\" value=\"0.2000000029802322\"/><PARAM id=\"lfoRate\" value=\"2.0\"/>";
    text += "<PARAM id=\"src1\" value=\"1.0\"/><PARAM id=\"dst1\" value=\"0.0\"/><PARAM id=\"depth1\" value=\"0.0\"/>";
    text += "<PARAM id=\"src2\" value=\"2.0\"/><PARAM id=\"dst2\" value=\"1.0\"/><PARAM id=\"depth2\" value=\"0.0\"/>";
    text += "<PARAM id=\"src3\" value=\"0.0\"/><PARAM id=\"dst3\" value=\"0.0\"/><PARAM id=\"depth3\" value=\"0.0\"/>";
    text += "<PARAM id=\"src4\" value=\"0.0\"/><PARAM id=\"dst4\" value=\"0.0\"/><PARAM id=\"depth4\" value=\"0.0\"/>";
    text += "<PARAM id=\"gain\" value=\"-12.0\"/><Bank index=\"0\" frames=\"1\" samples=\"65536";
    text += std::string (87383, '.');
    text += "\"/><Bank index=\"1\" frames=\"1\" samples=\"65536";
    text += std::string (87383, '.');
    text += "\"/></Vintrel>";
    const unsigned char header[] { 0x56, 0x43, 0x32, 0x21, 0x87, 0xb2, 0x02, 0x00 };
    juce::MemoryBlock file (header, sizeof (header));
    file.append (text.data(), text.size());
    file.append ("", 1);
    return file;
}

inline constexpr int userPresetTextBytes = 176775;

/** Five stars, one of them a user preset's, one a name with a space at each end. */
inline const char favouritesFile[] = " Trailing space \r\nCaf\xc3\xa9 \xe2\x99\xaa\r\nInit sine\r\nReese Bass\r\nuser:0123456789abcdef0123456789abcdef";
} // namespace writtenfiles
