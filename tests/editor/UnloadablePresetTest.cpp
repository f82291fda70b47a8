// The browser offers only user presets that load: a file that carries a preset's identity but a sound the
// processor refuses is not listed, so the user never picks one to hear "Invalid user preset.".

#include "BrowserFixture.h"

#include <functional>

namespace
{
using UnloadablePresets = browsertest::BrowserFixture;

void removeAll (juce::XmlElement& xml, const char* tag)
{
    for (auto* child = xml.getChildByName (tag); child != nullptr; child = xml.getChildByName (tag))
        xml.removeChildElement (child, true);
}
} // namespace

TEST_F (UnloadablePresets, AreNotListedBesideTheOnesThatLoad)
{
    editor->loadFactory (40); // a library sound: every bank, drawing and contour is there
    const auto good = savePreset ("Good");
    juce::MemoryBlock goodBytes;
    ASSERT_TRUE (good.file.loadFileAsData (goodBytes));

    struct Case
    {
        const char* name;
        std::function<void (juce::XmlElement&)> damage;
        bool loads;
    } cases[] {
        { "Unchanged", [] (juce::XmlElement&) {}, true },
        { "Identity and no sound", [] (juce::XmlElement& xml)
          {
              xml.deleteAllChildElements();
              for (int i = xml.getNumAttributes(); --i >= 0;)
                  if (! xml.getAttributeName (i).startsWith ("userPreset") && xml.getAttributeName (i) != "factoryIndex")
                      xml.removeAttribute (xml.getAttributeName (i));
          }, false },
        { "Parameter value nan", [] (juce::XmlElement& xml) { xml.getChildByAttribute ("id", "aScan")->setAttribute ("value", "nan"); }, false },
        { "Without a bank", [] (juce::XmlElement& xml)
          {
              for (auto* bank : xml.getChildWithTagNameIterator ("Bank"))
                  if (bank->getIntAttribute ("index") == 3)
                  {
                      xml.removeChildElement (bank, true);
                      break;
                  }
          }, false },
        { "Without the breakpoints", [] (juce::XmlElement& xml) { removeAll (xml, "Breakpoints"); }, false },
        { "Without the parameters", [] (juce::XmlElement& xml) { removeAll (xml, "PARAM"); }, false },
    };

    int n = 0;
    for (const auto& c : cases)
    {
        auto xml = tesk::readBinaryXml (goodBytes.getData(), (int) goodBytes.getSize());
        ASSERT_NE (xml, nullptr);
        c.damage (*xml);
        const auto id = storetest::idFor (0xbad0 + ++n);
        xml->setAttribute ("userPresetId", id);
        xml->setAttribute ("userPresetName", c.name);
        const auto bytes = storetest::bytesOf (*xml);
        storetest::writeFile (presetFolder.getChildFile (id + ".tesk"), bytes);

        // What the scan decides is what a load would: the processor itself takes the good ones only.
        TeskProcessor fresh;
        const auto generation = fresh.presetGeneration.load();
        fresh.setPresetInformation (bytes.getData(), (int) bytes.getSize());
        EXPECT_EQ (fresh.presetGeneration.load() != generation, c.loads) << c.name;
    }

    reopen();
    EXPECT_NE (rowNamed ("Good"), -1);
    for (const auto& c : cases)
        EXPECT_EQ (rowNamed (c.name) != -1, c.loads) << c.name;

    // Every listed preset loads when chosen.
    for (const auto& c : cases)
        if (c.loads)
        {
            editor->loadFactory (rowNamed (c.name));
            EXPECT_EQ (title(), juce::String (c.name));
            EXPECT_EQ (identity ("userPresetName").toString(), juce::String (c.name));
        }
}
