#include "workshop/ModulationPresetFile.h"

#include <cstring>

#include "processor/OutsideFile.h"
#include "processor/PlainXml.h"
#include "processor/StateBase64.h"
#include "workshop/ModulationPreset.h"

namespace tesk
{
namespace
{
// The reader's own check: the tree's type names the kind, and one source of that kind stands for all of
// them (the LFOs share their ranges, and so do the two modulation envelopes).
bool loadsBack (const juce::ValueTree& tree)
{
    const int source = modulationSourceOfType (tree["type"].toString());
    ModulationPreset unused;
    return source >= 0 && ModulationPreset::decode (tree, source, unused);
}

bool writeVerified (const juce::File& target, const juce::String& text)
{
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    const auto* bytes = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk() || ! out.write (bytes, size))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    const auto back = readOutsideFile (temporary.getFile(), size);
    if (! back.wasRead() || back.bytes.getSize() != size || std::memcmp (back.bytes.getData(), bytes, size) != 0)
        return false;
    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace

juce::File modulationPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Vintrel/Modulation Presets");
}

juce::String modulationLockName (const juce::File& folder)
{
    return "VintrelModulation-" + juce::String (folder.getFullPathName().hashCode64());
}

juce::String saveModulationFile (const juce::File& file, const juce::ValueTree& tree)
{
    juce::InterProcessLock lock (modulationLockName (file.getParentDirectory()));
    if (! lock.enter (1000))
        return presetMessages::busy;
    const struct Release
    {
        juce::InterProcessLock& held;
        ~Release() { held.exit(); }
    } release { lock }; // every path below leaves the lock

    if (file.exists())
        return presetMessages::exists;
    const auto xml = tree.createXml();
    if (xml == nullptr || ! loadsBack (tree))
        return presetMessages::notEncoded;
    if (! writeVerified (file, xml->toString()))
        return presetMessages::notSaved;
    return {};
}

ModulationFileRead readModulationFile (const juce::File& file)
{
    // One read of a regular file decides both the size rule and the text, so a file that grows meanwhile
    // cannot slip past the limit, and a pipe or a device is never opened.
    const auto read = readOutsideFile (file, (std::size_t) largestModulationPreset);
    if (read.status == OutsideFile::Status::tooLarge)
        return { {}, presetMessages::tooLarge };
    if (! read.wasRead())
        return { {}, presetMessages::invalid };
    const auto xml = readPlainXml (static_cast<const char*> (read.bytes.getData()), read.bytes.getSize());
    // The tree conversion sizes memory from every "base64:" attribute's count before decoding it.
    if (xml == nullptr || base64AttributeRefusal (*xml) != nullptr)
        return { {}, presetMessages::invalid };
    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return { {}, presetMessages::invalid };
    return { tree, {} };
}
} // namespace tesk
