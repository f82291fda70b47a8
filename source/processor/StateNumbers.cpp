/*
 * Reads numbers from state trees the same way in any locale. cLocaleStrtod runs strtod_l under a
 * "C" locale that is created once. numeric demands that a property's whole text convert.
 * leadingInteger and leadingNumber scan only the numeric prefix of a text by hand. leadingNumber
 * copies the accepted prefix into its own string before converting, so strtod never sees
 * characters the scan rejected; hexadecimal such as "0x1A" therefore reads as 0. The two property
 * helpers return the caller's `absent` value when the element lacks the property.
 */
#include "processor/StateNumbers.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#if defined(__APPLE__)
#include <xlocale.h>
#endif

namespace tesk
{
namespace
{
// strtod follows the process locale, which a host may set to one with a decimal comma; the "C"
// locale reads every project the same way.
locale_t cLocale()
{
    // Created on the first call and kept for the life of the process; every cLocaleStrtod call
    // shares it.
    static const locale_t locale = newlocale (LC_ALL_MASK, "C", (locale_t) nullptr);
    return locale;
}

bool isBlank (char c) noexcept { return c == ' ' || (c >= 9 && c <= 13); }
bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

bool startsWithIgnoringCase (const char* text, const char* word) noexcept
{
    // Compares case-insensitively by setting bit 0x20 of the text, so word must be lower case; a
    // text shorter than word stops at its terminator and returns false.
    for (; *word != 0; ++text, ++word)
        if (*text == 0 || (*text | 0x20) != *word)
            return false;
    return true;
}
} // namespace

double cLocaleStrtod (const char* text, char** end)
{
    return strtod_l (text, end, cLocale());
}

bool numeric (const juce::ValueTree& element, const char* key, double& out)
{
    const juce::Identifier id (key);
    if (! element.hasProperty (id))
        return false;

    const auto text = element.getProperty (id).toString();
    const char* begin = text.toRawUTF8();
    char* end = nullptr;
    out = cLocaleStrtod (begin, &end);
    // Refuses empty text, trailing characters (end stops short of the terminator) and inf or nan,
    // all of which strtod itself would accept or partly read.
    return end != begin && *end == 0 && std::isfinite (out);
}

std::optional<int> leadingInteger (const juce::String& text)
{
    const char* p = text.toRawUTF8();
    while (isBlank (*p))
        ++p;

    const bool negative = *p == '-';
    if (negative)
        ++p;

    // Magnitude limit: INT_MAX, or INT_MAX + 1 for a negative number.
    const long long limit = (long long) std::numeric_limits<int>::max() + (negative ? 1 : 0);
    long long value = 0;
    for (; isDigit (*p); ++p)
    {
        // The limit is checked after every digit, so value never exceeds limit*10+9, far inside
        // long long; "-2147483648" reaches exactly its limit of 2147483648 and is returned
        // negated.
        value = value * 10 + (*p - '0');
        if (value > limit)
            return std::nullopt;
    }
    return (int) (negative ? -value : value);
}

double leadingNumber (const juce::String& text)
{
    const char* p = text.toRawUTF8();
    while (isBlank (*p))
        ++p;

    std::string number;
    if (*p == '-' || *p == '+')
        number += *p++;

    if (startsWithIgnoringCase (p, "nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (startsWithIgnoringCase (p, "inf"))
        return number == "-" ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

    bool digits = false, point = false;
    for (;; ++p)
    {
        if (isDigit (*p))
            digits = true;
        else if (*p == '.' && ! point)
            point = true;
        else
            break;
        number += *p;
    }
    if (! digits)
        return 0.0;

    // An exponent counts only with at least one digit after the letter and its sign.
    if (*p == 'e' || *p == 'E')
    {
        const char* q = p + 1;
        if (*q == '-' || *q == '+')
            ++q;
        if (isDigit (*q))
        {
            number.append (p, (size_t) (q - p));
            for (; isDigit (*q); ++q)
                number += *q;
        }
    }

    return cLocaleStrtod (number.c_str(), nullptr);
}

std::optional<int> integerProperty (const juce::ValueTree& element, const juce::Identifier& key, int absent)
{
    if (! element.hasProperty (key))
        return absent;
    return leadingInteger (element.getProperty (key).toString());
}

double numberProperty (const juce::ValueTree& element, const juce::Identifier& key, double absent)
{
    if (! element.hasProperty (key))
        return absent;
    return leadingNumber (element.getProperty (key).toString());
}
} // namespace tesk
