/*
 * Drives the state reader through many small edits of one valid saved block and checks which edits
 * it accepts. runCases copies the tree of validBlock for each case, applies the case's change,
 * serialises it with blockOf and reads it back. Each edit is therefore judged alone against an
 * otherwise valid state. The cases cover per-instance settings, the version number and the parts
 * each version requires, banks, contours, motion shapes, parameters, MIDI mappings, size and
 * nesting limits, and text the framework would assert on. One further test checks what a
 * successful read puts in its state and tree.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "StateFixture.h"
#include "processor/StateBase64.h"

using namespace statefixture;

namespace
{
using Change = std::function<void (juce::ValueTree&)>;

// change edits the tree in place; accepted says whether the reader must return a state for the
// edited block.
struct ReaderCase
{
    const char* name;
    Change change;
    bool accepted;
};

// Walks backwards so that removing a child never shifts the index of a child still to be visited.
void removeAll (juce::ValueTree& t, const char* type)
{
    for (int i = t.getNumChildren(); --i >= 0;)
        if (t.getChild (i).hasType (type))
            t.removeChild (i, nullptr);
}

// Removes every parameter from index first to numParams - 1 in spec-table order, so cases can
// model blocks of versions that require fewer parameters.
void removeParamsFrom (juce::ValueTree& t, int first)
{
    for (int p = first; p < tesk::numParams; ++p)
        t.removeChild (paramChild (t, tesk::specs[(size_t) p].id), nullptr);
}

// Finds a Bank or Breakpoints child by its index property.
juce::ValueTree bankChild (const juce::ValueTree& t, int index) { return childOf (t, "Bank", "index", index); }
juce::ValueTree contourChild (const juce::ValueTree& t, int index) { return childOf (t, "Breakpoints", "index", index); }

// Values are given as text so that cases can feed malformed numbers such as 7.0, a blank-prefixed
// value or an empty one.
juce::ValueTree mapping (const char* parameter, const char* cc, const char* channel)
{
    juce::ValueTree m ("MidiMapping");
    m.setProperty ("parameter", parameter, nullptr);
    m.setProperty ("cc", cc, nullptr);
    m.setProperty ("channel", channel, nullptr);
    return m;
}

// 16384 floats take 65536 bytes; a single sample at index 5000 carries the value under test, so
// the sample range check decides the case.
juce::String samplesWith (float value)
{
    std::vector<float> samples (16384, 0.0f);
    samples[5000] = value;
    return tesk::encodeBase64 (samples.data(), samples.size() * 4);
}

void runCases (const std::vector<ReaderCase>& cases)
{
    // The valid block is parsed once and copied per case, so one change never leaks into the next.
    const auto base = treeOf (validBlock());
    for (const auto& c : cases)
    {
        auto tree = base.createCopy();
        c.change (tree);
        // The edit goes through blockOf and read, so the serialised text, not the in-memory tree,
        // is judged.
        const auto reading = read (blockOf (tree));
        // On a mismatch the message names the reader's refusal, or none, to show why it decided as
        // it did.
        EXPECT_EQ (reading.state.has_value(), c.accepted)
            << c.name << " (refusal: " << (reading.refusal ? reading.refusal : "none") << ")";
    }
}
} // namespace

TEST (StateReader, PerInstanceSettingsAndVersion)
{
    // set returns a Change that stores the text exactly as given, so forms like 100.5 or nan reach
    // the reader unchanged.
    const auto set = [] (const char* key, const char* text) { return [=] (juce::ValueTree& t) { t.setProperty (key, text, nullptr); }; };
    // Boundaries tested: uiScale 69 and 100.5 are refused while 70.0 and 125 pass; maxPolyphony 3
    // fails and 4 passes; pitchBendRange must lie from 1 to 24; version must be present and within
    // 1 to 11. 4294967307 is 2^32 + 11 and must not wrap to the valid 11.
    runCases ({
        { "valid", [] (juce::ValueTree&) {}, true },
        { "uiScale 100.5", set ("uiScale", "100.5"), false },
        { "uiScale 69", set ("uiScale", "69"), false },
        { "uiScale 125", set ("uiScale", "125"), true },
        { "uiScale 70.0", set ("uiScale", "70.0"), true },
        { "uiScale nan", set ("uiScale", "nan"), false },
        { "maxPolyphony 3", set ("maxPolyphony", "3"), false },
        { "maxPolyphony 4", set ("maxPolyphony", "4"), true },
        { "pitchBendRange 0", set ("pitchBendRange", "0"), false },
        { "pitchBendRange 25", set ("pitchBendRange", "25"), false },
        { "pitchBendRange 24", set ("pitchBendRange", "24"), true },
        { "no version", [] (juce::ValueTree& t) { t.removeProperty ("version", nullptr); }, false },
        { "version 0", set ("version", "0"), false },
        { "version 12", set ("version", "12"), false },
        { "version wrapping round to 11", set ("version", "4294967307"), false },
        { "root tag in other letter case",
          [] (juce::ValueTree& t)
          {
              // The root tag is compared without regard to letter case, so this copy still loads,
              // while the differently named tag below is refused.
              juce::ValueTree other ("vINTREL");
              other.copyPropertiesAndChildrenFrom (t, nullptr);
              t = other;
          },
          true },
        { "root tag of another name",
          [] (juce::ValueTree& t)
          {
              juce::ValueTree other ("Vintrel2");
              other.copyPropertiesAndChildrenFrom (t, nullptr);
              t = other;
          },
          false },
    });
}

TEST (StateReader, ContoursBanksAndShapes)
{
    // Banks 2 to 5 may be absent up to version 4 but are required from version 5, and bank 1 is
    // required even in version 1. Bank indices must be unique and in range without 32-bit wrap.
    // Frames run from 1 to 16. Samples must be finite and at most 1.01 in size.
    runCases ({
        { "version 4 with banks 0 and 1 only",
          [] (juce::ValueTree& t)
          {
              // Setting the version as a number still gets serialised as text, as the reader sees
              // it from a real block.
              t.setProperty ("version", 4, nullptr);
              for (int k = 2; k < 6; ++k)
                  t.removeChild (bankChild (t, k), nullptr);
          },
          true },
        { "version 5 with banks 0 and 1 only",
          [] (juce::ValueTree& t)
          {
              t.setProperty ("version", 5, nullptr);
              for (int k = 2; k < 6; ++k)
                  t.removeChild (bankChild (t, k), nullptr);
          },
          false },
        { "bank 1 missing in version 1", [] (juce::ValueTree& t) { t.setProperty ("version", 1, nullptr); t.removeChild (bankChild (t, 1), nullptr); }, false },
        { "two banks of one index", [] (juce::ValueTree& t) { bankChild (t, 3).setProperty ("index", 2, nullptr); }, false },
        { "bank index 6", [] (juce::ValueTree& t) { bankChild (t, 5).setProperty ("index", 6, nullptr); }, false },
        { "bank index wrapping round to 0", [] (juce::ValueTree& t) { bankChild (t, 0).setProperty ("index", "4294967296", nullptr); }, false },
        { "frames 0", [] (juce::ValueTree& t) { bankChild (t, 0).setProperty ("frames", 0, nullptr); }, false },
        { "frames 17", [] (juce::ValueTree& t) { bankChild (t, 0).setProperty ("frames", 17, nullptr); }, false },
        { "frames 16", [] (juce::ValueTree& t) { bankChild (t, 0).setProperty ("frames", 16, nullptr); }, true },
        { "frames wrapping round to 1", [] (juce::ValueTree& t) { bankChild (t, 0).setProperty ("frames", "4294967297", nullptr); }, false },
        { "sample of 1.02", [] (juce::ValueTree& t) { bankChild (t, 2).setProperty ("samples", samplesWith (1.02f), nullptr); }, false },
        { "sample of 1.01", [] (juce::ValueTree& t) { bankChild (t, 2).setProperty ("samples", samplesWith (1.01f), nullptr); }, true },
        { "sample not finite", [] (juce::ValueTree& t) { bankChild (t, 2).setProperty ("samples", samplesWith (NAN), nullptr); }, false },
        { "samples: count prefix alone", [] (juce::ValueTree& t) { bankChild (t, 4).setProperty ("samples", "65536.", nullptr); }, true },
        { "samples: count -1", [] (juce::ValueTree& t) { bankChild (t, 4).setProperty ("samples", "-1.", nullptr); }, false },
        { "samples: count 2000000000", [] (juce::ValueTree& t) { bankChild (t, 4).setProperty ("samples", "2000000000.", nullptr); }, false },
        { "samples: 65535 bytes",
          [] (juce::ValueTree& t)
          {
              // 65535 bytes is one short of the 65536 that 16384 samples take, so the length does
              // not match and the bank is refused.
              std::vector<uint8_t> bytes (65535, 0);
              bankChild (t, 4).setProperty ("samples", tesk::encodeBase64 (bytes.data(), bytes.size()), nullptr);
          },
          false },
        { "samples missing", [] (juce::ValueTree& t) { bankChild (t, 4).removeProperty ("samples", nullptr); }, false },
        { "version 9 with a malformed contour",
          [] (juce::ValueTree& t)
          {
              // Models a version 9 block by dropping parameters from 282 on. Contours are optional
              // in version 9, as the case after next shows, yet a contour that is present is still
              // checked and an enabled value of 2 fails.
              t.setProperty ("version", 9, nullptr);
              removeParamsFrom (t, 282);
              contourChild (t, 1).setProperty ("enabled", "2", nullptr);
          },
          false },
        { "version 10 without contour 2", [] (juce::ValueTree& t) { t.setProperty ("version", 10, nullptr); t.removeChild (contourChild (t, 2), nullptr); }, false },
        { "version 9 without contours", [] (juce::ValueTree& t) { t.setProperty ("version", 9, nullptr); removeAll (t, "Breakpoints"); }, true },
        { "two contours of one index", [] (juce::ValueTree& t) { contourChild (t, 0).setProperty ("index", 1, nullptr); }, false },
        { "contour index missing", [] (juce::ValueTree& t) { contourChild (t, 0).removeProperty ("index", nullptr); }, false },
        { "lfo missing", [] (juce::ValueTree& t) { t.removeProperty ("lfo", nullptr); }, false },
        { "lfo of 31 values",
          [] (juce::ValueTree& t)
          {
              // 31 floats fill 124 bytes; a shape holds 32 floats, the 128 bytes written for lfo2
              // below.
              std::vector<float> v (31, 0.0f);
              t.setProperty ("lfo", tesk::encodeBase64 (v.data(), 124), nullptr);
          },
          false },
        { "lfo2 above 1",
          [] (juce::ValueTree& t)
          {
              std::vector<float> v (32, 0.0f);
              v[7] = 1.0001f;
              t.setProperty ("lfo2", tesk::encodeBase64 (v.data(), 128), nullptr);
          },
          false },
        { "lfo4 missing in version 3", [] (juce::ValueTree& t) { t.setProperty ("version", 3, nullptr); t.removeProperty ("lfo4", nullptr); }, false },
        { "lfo4 missing in version 2", [] (juce::ValueTree& t) { t.setProperty ("version", 2, nullptr); t.removeProperty ("lfo4", nullptr); }, true },
        { "lfo2 broken in version 1 is not read", [] (juce::ValueTree& t) { t.setProperty ("version", 1, nullptr); t.setProperty ("lfo2", "junk", nullptr); }, true },
    });
}

TEST (StateReader, ParametersAndMidiMap)
{
    const double max = (double) tesk::specs[43].max; // "gain", 0 dB
    // Nine decimals keep the tiny offsets visible in the text. Half the tolerance (0.000005) is
    // accepted and twice it (0.00002) refused, placing the tolerance at 0.00001 beyond either end
    // of the range; gain's minimum is -36.
    const auto gain = [] (double v) { return [=] (juce::ValueTree& t) { paramChild (t, "gain").setProperty ("value", juce::String (v, 9), nullptr); }; };
    // Value text must be a whole number with nothing trailing, hex included. Ids must match the
    // table exactly, letter case included, and appear once each. Version 11 needs every parameter,
    // while version 10 needs them only up to index 287.
    runCases ({
        { "value above the maximum by half the tolerance", gain (max + 0.000005), true },
        { "value above the maximum by twice the tolerance", gain (max + 0.00002), false },
        { "value below the minimum by twice the tolerance", gain (-36.0 - 0.00002), false },
        { "value as hexadecimal text", [] (juce::ValueTree& t) { paramChild (t, "aScan").setProperty ("value", "0x1", nullptr); }, true },
        { "value with a trailing blank", [] (juce::ValueTree& t) { paramChild (t, "aScan").setProperty ("value", "1 ", nullptr); }, false },
        { "value in decimal-comma form", [] (juce::ValueTree& t) { paramChild (t, "aScan").setProperty ("value", "0,5", nullptr); }, false },
        { "value missing", [] (juce::ValueTree& t) { paramChild (t, "aScan").removeProperty ("value", nullptr); }, false },
        { "id not in the table", [] (juce::ValueTree& t) { paramChild (t, "aScan").setProperty ("id", "aScanner", nullptr); }, false },
        { "id in other letter case", [] (juce::ValueTree& t) { paramChild (t, "aScan").setProperty ("id", "ascan", nullptr); }, false },
        { "second PARAM of one id", [] (juce::ValueTree& t) { t.appendChild (paramChild (t, "gain").createCopy(), nullptr); }, false },
        { "version 11 missing the last parameter", [] (juce::ValueTree& t) { removeParamsFrom (t, 342); }, false },
        { "version 11 missing the first parameter", [] (juce::ValueTree& t) { t.removeChild (paramChild (t, "aScan"), nullptr); }, false },
        { "version 10 missing parameters 288 on", [] (juce::ValueTree& t) { t.setProperty ("version", 10, nullptr); removeParamsFrom (t, 288); }, true },
        { "version 10 missing parameter 287", [] (juce::ValueTree& t) { t.setProperty ("version", 10, nullptr); removeParamsFrom (t, 287); }, false },
        { "another element carrying a parameter id",
          [] (juce::ValueTree& t)
          {
              // Param differs from PARAM only in letter case; such an element naming a real
              // parameter is refused, whereas the next case's element naming no parameter is
              // accepted.
              juce::ValueTree sneaky ("Param");
              sneaky.setProperty ("id", "gain", nullptr);
              sneaky.setProperty ("value", "0", nullptr);
              t.addChild (sneaky, 0, nullptr);
          },
          false },
        { "another element carrying an id that is no parameter",
          [] (juce::ValueTree& t)
          {
              juce::ValueTree other ("Extra");
              other.setProperty ("id", "notAParameter", nullptr);
              t.appendChild (other, nullptr);
          },
          true },
        { "cc 7 channel 1", [] (juce::ValueTree& t) { t.appendChild (mapping ("gain", "7", "1"), nullptr); }, true },
        { "cc 7.0", [] (juce::ValueTree& t) { t.appendChild (mapping ("gain", "7.0", "1"), nullptr); }, false },
        { "cc with a leading blank", [] (juce::ValueTree& t) { t.appendChild (mapping ("gain", " 7", "1"), nullptr); }, false },
        { "cc empty", [] (juce::ValueTree& t) { t.appendChild (mapping ("gain", "", "1"), nullptr); }, false },
        { "cc missing", [] (juce::ValueTree& t) { auto m = mapping ("gain", "7", "1"); m.removeProperty ("cc", nullptr); t.appendChild (m, nullptr); }, false },
        { "cc 120", [] (juce::ValueTree& t) { t.appendChild (mapping ("gain", "120", "1"), nullptr); }, false },
        { "channel 0", [] (juce::ValueTree& t) { t.appendChild (mapping ("gain", "7", "0"), nullptr); }, false },
        { "channel 17", [] (juce::ValueTree& t) { t.appendChild (mapping ("gain", "7", "17"), nullptr); }, false },
        { "channel of many digits", [] (juce::ValueTree& t) { t.appendChild (mapping ("gain", "7", "4294967297"), nullptr); }, false },
        { "mapping of an unknown parameter", [] (juce::ValueTree& t) { t.appendChild (mapping ("volume", "7", "1"), nullptr); }, false },
        { "two mappings of one parameter",
          [] (juce::ValueTree& t)
          {
              // Each parameter may have only one mapping, though one controller may drive several
              // parameters, as the next case accepts.
              t.appendChild (mapping ("gain", "7", "1"), nullptr);
              t.appendChild (mapping ("gain", "8", "1"), nullptr);
          },
          false },
        { "two parameters on one controller",
          [] (juce::ValueTree& t)
          {
              t.appendChild (mapping ("gain", "7", "1"), nullptr);
              t.appendChild (mapping ("aScan", "7", "1"), nullptr);
          },
          true },
    });
}

TEST (StateReader, SizesAndHostileText)
{
    const auto valid = validBlock();
    // A zero size or null data is refused outright.
    EXPECT_FALSE (tesk::readState (valid.getData(), 0).state);
    EXPECT_FALSE (tesk::readState (nullptr, 100).state);

    // Bytes after the text are not read: pad a valid block to the largest size allowed, then one more.
    auto padded = valid;
    // 2097152 bytes is the largest block accepted. setSize with true zero-fills the new bytes, so
    // only the size changes.
    padded.setSize (2097152, true);
    EXPECT_TRUE (read (padded).state);
    padded.setSize (2097153, true);
    EXPECT_FALSE (read (padded).state);

    // room is the space left for other content once the writer's largest regenerated output and 32
    // bytes are set aside. The assertion keeps the room + 200 case within maxStateBytes, so its
    // refusal comes from the resave check rather than the raw size limit.
    const int room = tesk::maxStateBytes - (int) tesk::regeneratedBytesBound() - 32;
    ASSERT_LT (room + 200 + (int) valid.getSize(), tesk::maxStateBytes);

    // Attributes prefixed base64: are ones the framework would decode into binary properties from
    // a count.data form. Negative or huge counts and a bare prefix are refused, but a binary
    // property the framework itself wrote is accepted.
    runCases ({
        { "an attribute the tree would decode from an unchecked count",
          [] (juce::ValueTree& t) { t.getChild (0).setProperty ("base64:blob", "-1.", nullptr); },
          false },
        { "an attribute asking for 2 GB", [] (juce::ValueTree& t) { t.setProperty ("base64:blob", "2000000000.AAAA", nullptr); }, false },
        // The tree would hold a property without a name, and every later save would write it out again.
        { "an attribute named by the base-64 prefix alone", [] (juce::ValueTree& t) { t.setProperty ("base64:", "3.AAAA", nullptr); }, false },
        { "a child's attribute named by the base-64 prefix alone",
          [] (juce::ValueTree& t) { t.getChild (0).setProperty ("base64:", "0.", nullptr); },
          false },
        { "a binary attribute the framework wrote", [] (juce::ValueTree& t) { t.setProperty ("blob", juce::MemoryBlock ("abc", 3), nullptr); }, true },
        { "32 elements open at once",
          [] (juce::ValueTree& t)
          {
              // Starting from one Deep and wrapping it 31 times gives 32 nested elements below the
              // root, which is accepted; the next case builds 33.
              juce::ValueTree inner ("Deep");
              for (int i = 0; i < 31; ++i)
              {
                  juce::ValueTree outer ("Deep");
                  outer.appendChild (inner, nullptr);
                  inner = outer;
              }
              t.appendChild (inner, nullptr);
          },
          true },
        { "33 elements open at once",
          [] (juce::ValueTree& t)
          {
              juce::ValueTree inner ("Deep");
              for (int i = 0; i < 32; ++i)
              {
                  juce::ValueTree outer ("Deep");
                  outer.appendChild (inner, nullptr);
                  inner = outer;
              }
              t.appendChild (inner, nullptr);
          },
          false },
        // The block itself fits, but the writer could not save this content again within the limit.
        { "other content without room to be saved again",
          [room] (juce::ValueTree& t) { t.setProperty ("notes", juce::String::repeatedString ("n", room + 200), nullptr); },
          false },
        { "other content with room to be saved again",
          [room] (juce::ValueTree& t) { t.setProperty ("notes", juce::String::repeatedString ("n", room - 5000), nullptr); },
          true },
    });
}

TEST (StateReader, TheLoadedStateHoldsWhatTheBlockSaid)
{
    auto tree = treeOf (validBlock());
    // Version 4 lets banks 2 to 5 and later parameters be absent and ignores contours, so the
    // state must fill those from defaults.
    tree.setProperty ("version", 4, nullptr);
    tree.setProperty ("uiScale", "125", nullptr);
    tree.setProperty ("pitchBendRange", "12", nullptr);
    tree.setProperty ("factoryIndex", "17", nullptr);
    for (int k = 2; k < 6; ++k)
        tree.removeChild (bankChild (tree, k), nullptr);
    // A count prefix with no data is accepted, and bank 1 then reads zeros, as the check of
    // samples[2][100] shows.
    bankChild (tree, 1).setProperty ("samples", "65536.", nullptr);
    contourChild (tree, 0).getChild (0).setProperty ("y", "0.5", nullptr); // ignored below version 10
    paramChild (tree, "aScan").setProperty ("value", "0x1", nullptr);
    removeParamsFrom (tree, 97);
    // Channel 3, controller 7 is stored as 3 * 128 + 7 = 391 at gain's slot 43; every other slot
    // holds -1.
    tree.appendChild (mapping ("gain", "7", "3"), nullptr);
    juce::ValueTree unknown ("FutureThing");
    unknown.setProperty ("what", "kept", nullptr);
    tree.appendChild (unknown, nullptr);

    const auto reading = read (blockOf (tree));
    ASSERT_TRUE (reading.state) << reading.refusal;
    const auto& s = *reading.state;

    // maxPolyphony was never given and reads as 8.
    EXPECT_EQ (s.settings, (tesk::InstanceSettings { 125, 8, 12 }));
    EXPECT_EQ (s.midiMap[43], 3 * 128 + 7);
    EXPECT_EQ (std::count (s.midiMap.begin(), s.midiMap.end(), -1), tesk::numParams - 1);

    // Below version 10 each contour comes back as two points at y 0, disabled, whatever the block
    // held.
    for (const auto& contour : s.contours)
    {
        EXPECT_EQ (contour.count, 2);
        EXPECT_EQ (contour.points[0].y, 0.0f);
        EXPECT_FALSE (contour.enabled);
    }

    EXPECT_EQ (s.banks[1]->frames, 4);
    EXPECT_EQ (s.banks[1]->samples[2][100], 0.0f);
    // Banks missing from a version 4 block receive the factory bank's samples byte for byte.
    const auto factory = tesk::Bank::factory();
    for (int k = 2; k < 6; ++k)
        EXPECT_EQ (0, std::memcmp (s.banks[(size_t) k]->samples, factory->samples, sizeof (factory->samples))) << k;
    EXPECT_EQ (s.shapes[1], tesk::defaultSineShape());
    EXPECT_EQ (s.shapes[3], tesk::MotionShape {});

    // The tree: checked numbers installed, defaults added, the rest carried, settings and arrays taken out.
    EXPECT_EQ ((double) paramChild (s.tree, "aScan").getProperty ("value"), 1.0);
    // The tree holds checked numbers, so the hex text 0x1 reads back as 1.0.
    EXPECT_EQ ((double) paramChild (s.tree, "fEnabled").getProperty ("value"), 0.0);
    EXPECT_EQ ((double) paramChild (s.tree, "gain").getProperty ("value"), -12.0);
    // After defaults are added, each parameter appears once. Bank, Breakpoints and MidiMapping
    // children are gone because their content lives in the state's own fields.
    int params = 0;
    for (const auto& child : s.tree)
    {
        params += child.hasType ("PARAM") ? 1 : 0;
        EXPECT_FALSE (child.hasType ("Bank") || child.hasType ("Breakpoints") || child.hasType ("MidiMapping"));
    }
    EXPECT_EQ (params, tesk::numParams);
    EXPECT_TRUE (childOf (s.tree, "FutureThing", "what", "kept").isValid());
    // Other root properties such as factoryIndex and version are carried over, while the settings
    // properties are taken out.
    EXPECT_EQ (s.tree["factoryIndex"].toString(), "17");
    EXPECT_EQ (s.tree["version"].toString(), "4");
    EXPECT_FALSE (s.tree.hasProperty ("uiScale") || s.tree.hasProperty ("pitchBendRange"));
}

// Text the framework would build strings from only after asserting (in debug builds) is refused before it
// gets that far: bytes that are not UTF-8, and an attribute that would become a property without a name.
TEST (StateReader, RefusesTextBeforeTheFrameworkAssertsOnIt)
{
    auto tree = treeOf (validBlock());
    tree.setProperty ("notes", "a note", nullptr);
    auto notUtf8 = blockOf (tree);
    const std::string_view bytes (static_cast<const char*> (notUtf8.getData()), notUtf8.getSize());
    // Finding the note in the serialised text places the corrupting byte inside an attribute
    // value.
    const auto at = bytes.find ("a note");
    ASSERT_NE (at, std::string_view::npos);
    notUtf8[at + 1] = (char) 0xff; // a byte that begins no UTF-8 sequence

    auto unnamed = treeOf (validBlock());
    unnamed.setProperty ("base64:", "3.AAAA", nullptr);

    for (const auto& block : { notUtf8, blockOf (unnamed) })
    {
        // Capturing stderr shows whether a JUCE assertion message was printed while reading.
        testing::internal::CaptureStderr();
        const auto reading = read (block);
        const auto log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE (reading.state.has_value());
        EXPECT_EQ (log.find ("JUCE Assertion failure"), std::string::npos) << log;
    }
}
