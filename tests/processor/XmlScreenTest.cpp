#include <gtest/gtest.h>

#include <string>

#include "processor/XmlScreen.h"

#include <juce_core/juce_core.h>

namespace
{
bool plain (const std::string& text, int maxDepth = tesk::maxXmlDepth)
{
    return tesk::isPlainXml (text.data(), text.size(), maxDepth);
}

std::string nested (int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}
} // namespace

TEST (XmlScreen, PassesWhatTheFrameworkWritesWhateverTheAttributeText)
{
    juce::XmlElement root ("Vintrel");
    root.setAttribute ("notes", juce::String::fromUTF8 ("a<b>&c\"d'e\r\nf\tg \xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb9"));
    root.setAttribute ("empty", juce::String());
    auto* child = root.createNewChildElement ("Breakpoints");
    child->setAttribute ("enabled", 1);
    child->createNewChildElement ("Point")->setAttribute ("x", 0.25);
    root.createNewChildElement ("Empty");

    for (const auto& format : { juce::XmlElement::TextFormat().singleLine(), juce::XmlElement::TextFormat() })
    {
        const auto text = root.toString (format).toStdString();
        EXPECT_TRUE (plain (text)) << text;
        // ... and the framework reads back what was written.
        auto parsed = juce::parseXML (juce::String (text));
        ASSERT_NE (parsed, nullptr);
        EXPECT_TRUE (parsed->isEquivalentTo (&root, false));
    }
}

TEST (XmlScreen, RefusesAnythingOutsideThePlainForm)
{
    struct Case
    {
        const char* text;
        bool passes;
    } cases[] {
        { "<V/>", true },
        { "  <?xml version=\"1.0\"?> <V a=\"1\" b=\"&amp;&lt;&gt;&quot;&apos;&#233;&#x1F3B9;\"><P/></V> trailing junk", true },
        { "<V><!-- note --></V>", false },                  // comments
        { "<!DOCTYPE V [<!ENTITY e \"<a><a>\">]><V>&e;</V>", false }, // document types
        { "<V>text</V>", false },                           // text content
        { "<V><![CDATA[x]]></V>", false },
        { "<V a='1'/>", false },                            // single quotes
        { "<V a=\"&e;\"/>", false },                        // entity outside the standard five
        { "<V a=\"&amp\"/>", false },
        { "<V a=\"&#;\"/>", false },
        { "<V a=\"&#0;\"/>", false },
        { "<V a=\"&#1114112;\"/>", false },
        { "<V a=\"&#12345678;\"/>", false },
        { "<V a=\"1\"", false },                            // cut short
        { "<V><P></V>", false },
        { "<V a=1/>", false },
        { "< V/>", false },
        { "<V/ >", false },
        { "</V>", false },
        { "", false },
        { "<V\xc3\xa9/>", false },                          // names are plain ASCII here
    };
    for (const auto& c : cases)
        EXPECT_EQ (plain (c.text), c.passes) << c.text;
}

// A quote or reference the scan misread could hide a close tag from it; none of these may pass at depth 2.
TEST (XmlScreen, CountsNestingTheWayTheParserNestsItsElements)
{
    EXPECT_TRUE (plain (nested (32)));
    EXPECT_FALSE (plain (nested (33)));
    EXPECT_TRUE (plain ("<a><b><c/></b></a>", 2));
    EXPECT_FALSE (plain ("<a><b><c></c></b></a>", 2));
    EXPECT_FALSE (plain ("<a x=\"</a>\"><b x=\"</b>\"><c></c></b></a>", 2));
    EXPECT_FALSE (plain ("<a x=\"&amp;</a>;\"><b><c></c></b></a>", 2));

    // What would overflow the stack in the framework's recursive parser is refused in one flat pass.
    EXPECT_FALSE (plain (nested (1000000)));
}
