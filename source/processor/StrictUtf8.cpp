#include "processor/StrictUtf8.h"

#include <cstdint>

namespace tesk
{
namespace
{
struct Utf8Lead
{
    std::size_t extra;      // continuation bytes that follow
    std::uint32_t bits;     // the lead's own bits of the code point
    std::uint32_t smallest; // below this the form is overlong
};

/** What a lead byte announces; extra is 4 (never valid) for a byte that leads nothing. */
Utf8Lead leadOf (unsigned lead) noexcept
{
    if ((lead & 0xe0) == 0xc0)
        return { 1, lead & 0x1f, 0x80 };
    if ((lead & 0xf0) == 0xe0)
        return { 2, lead & 0x0f, 0x800 };
    if ((lead & 0xf8) == 0xf0)
        return { 3, lead & 0x07, 0x10000 };
    return { 4, 0, 0 };
}
} // namespace

bool isStrictUtf8 (const void* data, std::size_t numBytes) noexcept
{
    const auto* p = static_cast<const unsigned char*> (data);
    for (std::size_t i = 0; i < numBytes;)
    {
        const unsigned lead = p[i];
        if (lead == 0)
            return false;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        const auto form = leadOf (lead);
        if (form.extra > 3 || numBytes - i - 1 < form.extra)
            return false;
        auto code = form.bits;
        for (std::size_t k = 1; k <= form.extra; ++k)
        {
            if ((p[i + k] & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (p[i + k] & 0x3f);
        }
        if (code < form.smallest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += 1 + form.extra;
    }
    return true;
}
} // namespace tesk
