#pragma once

// Small pieces the store tests share: a temporary folder with HOME pointed elsewhere, preset files built
// from the smallest sound the processor takes, and a second process that holds a named lock.

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <chrono>
#include <memory>
#include <vector>

#include "processor/BinaryXml.h"
#include "processor/StateBase64.h"
#include "processor/StateContent.h"
#include "support/HelperProcess.h"
#include "support/TemporaryHome.h"

namespace storetest
{
/** A fresh empty folder for one test, removed with everything in it afterwards; HOME points elsewhere
    meanwhile, so nothing can reach the developer's own files. */
struct Workspace
{
    tesk::test::TemporaryHome home;
    juce::File folder = tesk::test::uniqueTemporaryFolder ("vintrel-stores");

    Workspace() { folder.createDirectory(); }
    ~Workspace() { folder.deleteRecursively(); }
};

/** A valid identifier made from a number, so tests can name their presets. */
inline juce::String idFor (int n)
{
    return juce::String::toHexString (n).paddedLeft ('0', 32);
}

struct PresetText
{
    juce::String id, name = "Bass", category = "Keys", notes = "Warm.";
    juce::String root = "Vintrel";
};

/** The smallest sound the processor takes: a first-format state with its 44 parameters at their defaults,
    two silent banks and one drawing (about 180 kB, nearly all of it the banks' text). */
inline const juce::XmlElement& smallestSound()
{
    static const juce::XmlElement sound = []
    {
        juce::XmlElement root ("Vintrel");
        root.setAttribute ("version", 1);
        const float drawing[32] {};
        root.setAttribute ("lfo", tesk::encodeBase64 (drawing, sizeof (drawing)));
        for (int p = 0; p < tesk::requiredParameterCount (1); ++p)
        {
            auto* param = root.createNewChildElement ("PARAM");
            param->setAttribute ("id", tesk::specs[(size_t) p].id);
            param->setAttribute ("value", (double) tesk::specs[(size_t) p].defaultValue);
        }
        const std::vector<uint8_t> silence ((size_t) tesk::bankSampleBytes, 0);
        for (int k = 0; k < 2; ++k)
        {
            auto* bank = root.createNewChildElement ("Bank");
            bank->setAttribute ("index", k);
            bank->setAttribute ("frames", 1);
            bank->setAttribute ("samples", tesk::encodeBase64 (silence.data(), silence.size()));
        }
        return root;
    }();
    return sound;
}

/** What a preset file holds: a sound the processor takes with the identity properties on its root (and
    the root named as the text says, to show what the root rule does). */
inline juce::XmlElement presetXml (const PresetText& t)
{
    auto root = smallestSound();
    root.setTagName (t.root);
    root.setAttribute ("factoryIndex", -1);
    root.setAttribute ("userPresetId", t.id);
    root.setAttribute ("userPresetName", t.name);
    root.setAttribute ("userPresetCategory", t.category);
    root.setAttribute ("userPresetNotes", t.notes);
    return root;
}

inline juce::MemoryBlock bytesOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    tesk::writeBinaryXml (xml, block);
    return block;
}

inline juce::MemoryBlock presetBytes (const PresetText& t) { return bytesOf (presetXml (t)); }

inline void writeFile (const juce::File& file, const juce::MemoryBlock& bytes)
{
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize())) << file.getFullPathName();
}

/** Every name in the folder, hidden ones too, sorted. */
inline juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (f.getFileName());
    names.sort (false);
    return names;
}

/** Another process holding the named lock until this object goes. */
class LockHeldElsewhere
{
public:
    explicit LockHeldElsewhere (const juce::String& name)
        : holder (std::make_unique<tesk::test::HelperProcess> (
            std::vector<std::string> { VINTREL_LOCK_HOLDER_PATH, name.toStdString() }))
    {
    }

    /** True once the other process reports that it holds the lock. */
    bool holding() { return holder->started() && holder->readLine (std::chrono::seconds (10)) == "locked"; }

    void release()
    {
        holder->closeInput();
        holder->waitForExit (std::chrono::seconds (5));
    }

private:
    std::unique_ptr<tesk::test::HelperProcess> holder;
};
} // namespace storetest
