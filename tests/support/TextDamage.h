#pragma once

// Seeded damage to the bytes of a text file, for the passes that feed thousands of damaged inputs to a
// reader of outside files: bits flipped, a cut, characters with a meaning to the format put in or put over
// others, pieces the reader or the framework under it is touchy about put in, spans taken out or doubled.

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tesk::test
{
class TextDamage
{
public:
    /** `characters` and `pieces` are what gets put in; either may be empty. */
    TextDamage (std::uint32_t seed, std::string characters, std::vector<std::string> pieces = {})
        : rng (seed), meaningful (std::move (characters)), touchy (std::move (pieces))
    {
    }

    /** One to three damages of one kind or another. */
    std::string apply (std::string text)
    {
        for (int n = 1 + (int) pick (3); --n >= 0;)
            once (text);
        return text;
    }

    /** A number below n (0 when n is 0), from the same seeded sequence. */
    size_t pick (size_t n) { return n == 0 ? 0 : (size_t) (rng() % n); }

private:
    std::mt19937 rng;
    std::string meaningful;
    std::vector<std::string> touchy;

    void once (std::string& text)
    {
        switch (pick (7))
        {
            case 0:
                for (int k = 1 + (int) pick (4); ! text.empty() && --k >= 0;)
                    text[pick (text.size())] ^= (char) (1 << pick (8));
                break;
            case 1: text.resize (pick (text.size() + 1)); break;
            case 2:
                if (! meaningful.empty())
                    text.insert (pick (text.size() + 1), 1, meaningful[pick (meaningful.size())]);
                break;
            case 3:
                if (! meaningful.empty() && ! text.empty())
                    text[pick (text.size())] = meaningful[pick (meaningful.size())];
                break;
            case 4:
                if (! touchy.empty())
                    text.insert (pick (text.size() + 1), touchy[pick (touchy.size())]);
                break;
            case 5: text.erase (pick (text.size() + 1), 1 + pick (32)); break;
            default:
            {
                const auto span = text.substr (pick (text.size() + 1), 1 + pick (64));
                text.insert (pick (text.size() + 1), span);
                break;
            }
        }
    }
};

/** The characters of a string literal, its zero bytes included (not the one that ends it). */
template <size_t n>
std::string charactersOf (const char (&literal)[n])
{
    return std::string (literal, n - 1);
}
} // namespace tesk::test
