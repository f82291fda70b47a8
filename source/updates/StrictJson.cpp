#include "updates/StrictJson.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <vector>

namespace tesk::updates
{
namespace
{
using Json = nlohmann::json;

// Builds the var while the library reads the text; any false it returns ends the parse as a failure.
class StrictJsonVarBuilder
{
public:
    bool null() { return add ({}); }
    bool boolean (bool value) { return add (value); }
    bool number_integer (Json::number_integer_t value) { return add (integer (value)); }
    bool number_float (Json::number_float_t value, const Json::string_t&) { return add (value); }

    bool number_unsigned (Json::number_unsigned_t value)
    {
        if (value > (Json::number_unsigned_t) std::numeric_limits<std::int64_t>::max())
            return add ((double) value);
        return add (integer ((std::int64_t) value));
    }

    bool string (Json::string_t& value)
    {
        const auto text = holdable (value);
        return text && add (*text);
    }

    bool key (Json::string_t& value)
    {
        // The var names members by identifier, which cannot be empty.
        const auto name = holdable (value);
        if (! name || name->isEmpty())
            return false;
        frames.back().key = *name;
        return true;
    }

    bool start_object (std::size_t) { return open (juce::var (new juce::DynamicObject())); }
    bool start_array (std::size_t) { return open (juce::Array<juce::var>()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool binary (Json::binary_t&) { return false; } // never reported for JSON text
    bool parse_error (std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    juce::var root;

private:
    struct Frame
    {
        juce::var container;
        juce::Identifier key; // of the member whose value comes next, in an object
    };
    std::vector<Frame> frames;

    static juce::var integer (std::int64_t value)
    {
        // As the framework's own reader gives them, so a small integer is an int wherever it came from.
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            return (int) value;
        return (juce::int64) value;
    }

    // The library hands on valid UTF-8 only; U+0000 would silently end the framework's string.
    static std::optional<juce::String> holdable (const Json::string_t& utf8)
    {
        if (utf8.find ('\0') != Json::string_t::npos)
            return std::nullopt;
        return juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
    }

    bool open (juce::var container)
    {
        if ((int) frames.size() == deepestJsonNesting)
            return false;
        frames.push_back ({ std::move (container), {} });
        return true;
    }

    bool close()
    {
        auto finished = std::move (frames.back().container);
        frames.pop_back();
        return add (std::move (finished));
    }

    bool add (juce::var value)
    {
        if (frames.empty())
            root = std::move (value);
        else if (auto* array = frames.back().container.getArray())
            array->add (std::move (value));
        else
            frames.back().container.getDynamicObject()->setProperty (frames.back().key, std::move (value));
        return true;
    }
};
} // namespace

std::optional<juce::var> parseStrictJson (std::string_view utf8)
{
    // The library takes a zero byte outside a string for the end of the text and would ignore what follows.
    if (utf8.find ('\0') != std::string_view::npos)
        return std::nullopt;

    StrictJsonVarBuilder builder;
    try
    {
        // Reports every fault to the builder rather than throwing; only running out of memory could throw.
        if (! Json::sax_parse (utf8.begin(), utf8.end(), &builder))
            return std::nullopt;
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
    return builder.root;
}
} // namespace tesk::updates
