#pragma once

// The sound-type tags of the browser's tag box and the rule that decides whether a row carries one.
//
// Threads: any. Constant tables and a pure function; allocates (lower-cased text), so not for the audio
// thread, which has no use for it.

#include <juce_core/juce_core.h>

#include <array>

namespace tesk
{
inline constexpr int numPresetTags = 48;

/** The tag box's items, ids 1-48: "All tags" first, then the seven broad tags, then the exact ones. */
extern const std::array<const char*, numPresetTags> presetTags;

/** Whether a row with this category, name and notes passes tag id tagId of the tag box. Ids below 2 pass
    everything, ids above 48 nothing. The broad tags (2-8) match any of their words as a whole token; the
    others match their own name as a token, or as a phrase anywhere when it has a space. */
bool matchesPresetTag (const juce::String& category, const juce::String& name, const juce::String& notes, int tagId);
} // namespace tesk
