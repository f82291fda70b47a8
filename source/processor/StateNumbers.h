#pragma once

// Number reading for saved states and preset files: the same result in every locale, and no
// conversion that wraps around or overflows on hostile text.
//
// Threads: message thread (the callers); the functions are pure apart from reading the tree and are
// safe on any thread, but allocate, so never on the audio thread.

#include <optional>

#include <juce_data_structures/juce_data_structures.h>

namespace tesk
{
/** strtod as it reads in the "C" locale, whatever locale the process (or its host) has set: a decimal point,
    never a comma. */
double cLocaleStrtod (const char* text, char** end);

/** The property's text read as one whole number: true only when the text (leading blanks allowed)
    is entirely a finite number in C-library syntax (decimal, exponent or hexadecimal). False without
    the property, leaving out untouched; otherwise out receives whatever was converted. */
bool numeric (const juce::ValueTree& element, const char* key, double& out);

/** The whole number at the start of a text, read the way juce::var reads an int (blanks, an optional
    minus, digits; 0 without digits), except that digits beyond the int range give nothing instead of
    wrapping around. */
std::optional<int> leadingInteger (const juce::String& text);

/** The number at the start of a text, read the way juce::var reads a double (blanks, sign, digits with
    one decimal point, exponent, or nan / inf; 0 without a number), independent of the locale. */
double leadingNumber (const juce::String& text);

/** A property as an int by the rule above; `absent` when the element does not have it. */
std::optional<int> integerProperty (const juce::ValueTree& element, const juce::Identifier& key, int absent);

/** A property as a double by the rule above; `absent` when the element does not have it. */
double numberProperty (const juce::ValueTree& element, const juce::Identifier& key, double absent);
} // namespace tesk
