#pragma once

// Small pieces the store tests share: a temporary folder with HOME pointed elsewhere, preset files built
// from a few attributes, and a second process that holds a named lock.

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <chrono>
#include <memory>

#include "processor/BinaryXml.h"
#include "processor/StateBase64.h"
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

/** What a preset file holds: a small sound with the identity properties on its root. */
inline juce::XmlElement presetXml (const PresetText& t)
{
    juce::XmlElement root (t.root);
    root.setAttribute ("version", 11);
    const float shape[] { 0.25f, -0.5f, 1.0f };
    root.setAttribute ("base64:shape0", tesk::encodeBase64 (shape, sizeof (shape)));
    root.setAttribute ("factoryIndex", -1);
    root.setAttribute ("userPresetId", t.id);
    root.setAttribute ("userPresetName", t.name);
    root.setAttribute ("userPresetCategory", t.category);
    root.setAttribute ("userPresetNotes", t.notes);
    auto* param = root.createNewChildElement ("PARAM");
    param->setAttribute ("id", "aScan");
    param->setAttribute ("value", 0.5);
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
