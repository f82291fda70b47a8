// Every modulation preset the product wrote still reads the same: files of each kind kept byte for byte
// from the writer, and what the writer writes now for every source and starter, read back through the
// strict reader into the same preset.

#include <gtest/gtest.h>

#include <cstring>

#include "WrittenPresets.h"
#include "support/TemporaryFolder.h"
#include "workshop/ModulationPreset.h"
#include "workshop/ModulationPresetFile.h"
#include "workshop/ModulationStarters.h"
#include "workshop/WorkshopEdits.h"

namespace
{
// Compares only the values, drawing and breakpoints of two presets, through snapshot equality.
// Each comma chains one assignment after the next.
bool sameWrittenPreset (const tesk::ModulationPreset& a, const tesk::ModulationPreset& b)
{
    WorkshopSnapshot x, y;
    x.values = a.values, x.drawing = a.drawing, x.breakpoints = a.breakpoints;
    y.values = b.values, y.drawing = b.drawing, y.breakpoints = b.breakpoints;
    return x == y;
}

// A unique temporary folder, created on construction and deleted with its contents on destruction,
// so an early ASSERT return still cleans up.
struct WrittenFolder
{
    juce::File root = tesk::test::uniqueTemporaryFolder ("vintrel-written-presets");
    WrittenFolder() { root.createDirectory(); }
    ~WrittenFolder() { root.deleteRecursively(); }
};
} // namespace

TEST (WrittenPresets, FilesKeptFromTheWriterReadAsTheSamePreset)
{
    struct Case
    {
        const char* text;
        int source;
    } cases[] {
        { writtenpresets::lfoPreset, 0 },
        { writtenpresets::sequencePreset, 3 },
        { writtenpresets::envelopePreset, 4 },
        { writtenpresets::amplitudePreset, 6 },
    };
    WrittenFolder folder;
    for (const auto& c : cases)
    {
        // Each kept text is written under its source's extension, read with the file reader, where
        // an empty message means success, decoded for that source, and compared with the source's
        // starter 2.
        const auto file = folder.root.getChildFile (juce::String ("kept") + tesk::modulationExtension (c.source));
        // std::strlen leaves out the terminating NUL, so the file holds just the text.
        ASSERT_TRUE (file.replaceWithData (c.text, std::strlen (c.text)));
        const auto read = tesk::readModulationFile (file);
        ASSERT_EQ (read.message, "") << c.source;
        tesk::ModulationPreset preset;
        ASSERT_TRUE (tesk::ModulationPreset::decode (read.tree, c.source, preset)) << c.source;
        EXPECT_TRUE (sameWrittenPreset (preset, *tesk::starterPreset (c.source, 2))) << c.source;
    }
}

TEST (WrittenPresets, WhatTheWriterWritesNowReadsBackAsTheSamePreset)
{
    WrittenFolder folder;
    // All 21 pairs of source 0..6 and starter 1..3 go through encode, save, read and decode.
    // Saving and reading must both return an empty message, and the decoded preset must match the
    // one written.
    for (int source = 0; source <= 6; ++source)
        for (int starter = 1; starter <= 3; ++starter)
        {
            const auto written = *tesk::starterPreset (source, starter);
            const auto file = folder.root.getChildFile ("p" + juce::String (source) + "-" + juce::String (starter)
                                                        + tesk::modulationExtension (source));
            ASSERT_EQ (tesk::saveModulationFile (file, written.encode (source)), "") << source << "/" << starter;
            const auto read = tesk::readModulationFile (file);
            ASSERT_EQ (read.message, "") << source << "/" << starter;
            tesk::ModulationPreset preset;
            ASSERT_TRUE (tesk::ModulationPreset::decode (read.tree, source, preset)) << source << "/" << starter;
            EXPECT_TRUE (sameWrittenPreset (preset, written)) << source << "/" << starter;
        }
}
