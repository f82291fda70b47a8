#include "processor/XmlScreen.h"

#include "processor/StrictUtf8.h"

#include <cstring>
#include <initializer_list>

namespace tesk
{
namespace
{
class Scanner
{
public:
    Scanner (const char* text, size_t length) noexcept : p (text), end (text + length) {}

    bool atEnd() const noexcept { return p >= end; }
    char peek (size_t ahead = 0) const noexcept { return p + ahead < end ? p[ahead] : 0; }
    void advance (size_t n = 1) noexcept { p += n; }

    bool startsWith (const char* word) const noexcept
    {
        const size_t n = std::strlen (word);
        return (size_t) (end - p) >= n && std::memcmp (p, word, n) == 0;
    }

    void skipBlanks() noexcept
    {
        while (! atEnd() && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
            ++p;
    }

    /** Skips past the next occurrence of `word`; false when there is none. */
    bool skipPast (const char* word) noexcept
    {
        const size_t n = std::strlen (word);
        for (; (size_t) (end - p) >= n; ++p)
            if (std::memcmp (p, word, n) == 0)
            {
                p += n;
                return true;
            }
        return false;
    }

    /** A name of the characters the framework's parser takes for names (ASCII only here), starting as the
        framework's element insists (it asserts on a name that starts with a digit, '-' or '.'). */
    bool name() noexcept
    {
        if (atEnd() || ! isNameStart (*p))
            return false;
        while (! atEnd() && isNameChar (*p))
            ++p;
        return true;
    }

    /** A double-quoted attribute value whose ampersands are all standard references. */
    bool quotedValue() noexcept
    {
        if (peek() != '"')
            return false;
        advance();
        // Values can be long (a bank's samples are 87 kB of text): jump from one quote or ampersand to the next.
        for (;;)
        {
            const auto* quote = static_cast<const char*> (std::memchr (p, '"', (size_t) (end - p)));
            if (quote == nullptr)
                return false;
            const auto* ampersand = static_cast<const char*> (std::memchr (p, '&', (size_t) (quote - p)));
            if (ampersand == nullptr)
            {
                p = quote + 1;
                return true;
            }
            p = ampersand;
            if (! reference())
                return false;
        }
    }

private:
    static bool isNameStart (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }

    static bool isNameChar (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
               || c == ':' || c == '.';
    }

    // The parser reads a reference up to the next semicolon, wherever that is; only references it reads
    // exactly as written are allowed, so it never runs past a quote this scan has seen.
    bool reference() noexcept
    {
        for (const char* named : { "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" })
            if (startsWith (named))
            {
                advance (std::strlen (named));
                return true;
            }

        if (! startsWith ("&#"))
            return false;
        advance (2);
        const bool hex = peek() == 'x';
        if (hex)
            advance();

        long code = 0;
        int digits = 0;
        for (; ! atEnd() && *p != ';'; ++p, ++digits)
        {
            int v = -1;
            if (*p >= '0' && *p <= '9')
                v = *p - '0';
            else if (hex && (*p | 0x20) >= 'a' && (*p | 0x20) <= 'f')
                v = (*p | 0x20) - 'a' + 10;
            if (v < 0 || digits >= 7)
                return false;
            code = code * (hex ? 16 : 10) + v;
        }
        // A surrogate on its own is no character: the text it would make is not UTF-8.
        if (atEnd() || digits == 0 || code < 1 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        advance(); // the semicolon
        return true;
    }

    const char* p;
    const char* end;
};
} // namespace

bool isPlainXml (const char* text, size_t length, int maxDepth) noexcept
{
    // All of it, also what follows the root: the framework builds its string from every byte.
    if (! isStrictUtf8 (text, length))
        return false;

    Scanner s (text, length);
    s.skipBlanks();
    if (s.startsWith ("<?xml") && ! s.skipPast ("?>"))
        return false;
    s.skipBlanks();

    int depth = 0;
    for (;;)
    {
        if (s.peek() != '<')
            return false; // text content, or the end before the root closed

        if (s.peek (1) == '/')
        {
            if (depth == 0)
                return false;
            s.advance (2);
            if (! s.name())
                return false;
            s.skipBlanks();
            if (s.peek() != '>')
                return false;
            s.advance();
            if (--depth == 0)
                return true;
        }
        else
        {
            s.advance();
            if (! s.name())
                return false;

            for (;;)
            {
                s.skipBlanks();
                if (s.peek() == '/' && s.peek (1) == '>')
                {
                    s.advance (2);
                    if (depth == 0)
                        return true;
                    break;
                }
                if (s.peek() == '>')
                {
                    s.advance();
                    if (++depth > maxDepth)
                        return false;
                    break;
                }
                if (! s.name())
                    return false;
                s.skipBlanks();
                if (s.peek() != '=')
                    return false;
                s.advance();
                s.skipBlanks();
                if (! s.quotedValue())
                    return false;
            }
        }
        s.skipBlanks();
    }
}
} // namespace tesk
