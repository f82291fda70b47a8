/*
 * Defines the tag box items and the test of whether a preset row carries a tag. The test
 * lower-cases category, name and notes together and splits them into tokens. Broad tags 2-8 match
 * any of their listed words, and the other tags match their own name.
 */
#include "editor/PresetTags.h"

#include <initializer_list>

namespace tesk
{
// A tag id is its index plus one, so presetTags[0] is id 1.
const std::array<const char*, numPresetTags> presetTags {
    "All tags", "Bass", "Lead", "Pad", "Pluck", "Rhythmic", "Keys", "Texture", "Heavy", "Sub", "808", "Reese",
    "Growl", "Vowel", "Talking", "Motion", "Metallic", "Digital", "FM", "Ring", "Fold", "Sync", "Glide", "Noise",
    "Unison", "Dark", "Bright", "Wide", "Mono", "Atmospheric", "Drone", "Evolving", "Percussive", "Sequence", "Gate",
    "Pitch", "Odd Rhythm", "Bell", "Morph", "Experimental", "Aggressive", "Distorted", "Filtered", "Phaser",
    "Flanger", "Chorus", "Delay", "Reverb",
};

namespace
{
// Ids 2 to 8 index broadTagWords from 0 after subtracting firstBroadTag.
constexpr int firstBroadTag = 2;
constexpr int lastBroadTag = 8;

// The words of the broad tags, ids 2-8 in order: any one of them as a token carries the tag.
const std::initializer_list<const char*> broadTagWords[] {
    { "bass", "808", "reese" },
    { "lead", "leads" },
    { "pad", "pads", "drone", "drones" },
    { "pluck", "plucks", "plucked" },
    { "rhythmic", "rhythm", "sequence", "sequences", "sequenced", "gate", "pulse", "arp", "arpeggio" },
    { "keys", "key", "bell", "bells" },
    { "texture", "textures", "noise", "experimental", "drone", "drones" },
};

// Quotes are not among them: a quoted word stays one token with its quotes.
const char* const tokenBreaks = " /-_.,:;()[]\r\n\t";
} // namespace

bool matchesPresetTag (const juce::String& category, const juce::String& name, const juce::String& notes, int tagId)
{
    // Id 1, "All tags", and anything below it pass every row.
    if (tagId < firstBroadTag)
        return true;
    // Id 48 is still valid, and 49 and above match nothing.
    if (tagId > numPresetTags)
        return false;

    // The fields are joined with spaces, so the last word of one field and the first word of the
    // next stay separate tokens.
    const auto text = (category + " " + name + " " + notes).toLowerCase();
    juce::StringArray tokens;
    // The empty quote set means no character groups a phrase into one token.
    tokens.addTokens (text, tokenBreaks, {});

    if (tagId <= lastBroadTag)
    {
        for (const char* word : broadTagWords[tagId - firstBroadTag])
            if (tokens.contains (word))
                return true;
        return false;
    }
    // For example, id 11 reads presetTags[10], "808", and needs that whole token. Id 37 "odd
    // rhythm" contains a space, so it is searched as a substring and also matches "odd rhythms".
    const auto tag = juce::String (presetTags[(size_t) tagId - 1]).toLowerCase();
    return tag.containsChar (' ') ? text.contains (tag) : tokens.contains (tag);
}
} // namespace tesk
