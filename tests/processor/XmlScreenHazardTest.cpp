// What the screen must refuse because the framework's XML parser, string class or tree conversion would
// assert on it in a debug build (where this file's checks of the framework itself run), and a seeded pass of
// damaged texts: whatever the screen lets through, the framework reads without a single assertion.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <juce_data_structures/juce_data_structures.h>

#include "processor/PlainXml.h"
#include "processor/StateBase64.h"
#include "processor/XmlScreen.h"
#include "support/TextDamage.h"

namespace
{
bool screened (const std::string& text)
{
    return tesk::isPlainXml (text.data(), text.size());
}

/** What the framework prints on stderr while the work runs. */
template <typename Work>
std::string complaintsDuring (Work&& work)
{
    testing::internal::CaptureStderr();
    work();
    return testing::internal::GetCapturedStderr();
}

/** The tree conversion the readers run on what they parsed: only with no "base64:" attribute it refuses. */
void toTree (const std::unique_ptr<juce::XmlElement>& xml)
{
    if (xml != nullptr && tesk::base64AttributeRefusal (*xml) == nullptr)
        juce::ValueTree::fromXml (*xml);
}

/** The framework on its own: the string built from the bytes, parsed and turned into a tree. */
std::string frameworkComplaints (const std::string& text)
{
    return complaintsDuring ([&] { toTree (juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()))); });
}

/** The readers' own road: the screen, then the framework on what passed. */
std::string readerComplaints (const std::string& text)
{
    return complaintsDuring ([&] { toTree (tesk::readPlainXml (text.data(), text.size())); });
}

bool asserts (const std::string& log)
{
    return log.find ("JUCE Assertion failure") != std::string::npos;
}
} // namespace

TEST (XmlScreenHazards, RefusesWhatTheFrameworkAssertsOnAndTextThatWouldNotReadBackAsWritten)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool frameworkAsserts; // in a debug build; the screen refuses every case either way
    } cases[] {
        { "byte 0xff in an attribute value", "<V a=\"1\xff\"/>", true },
        { "a sequence cut short by the quote", "<V a=\"\xc3\"/>", true },
        { "a code point past U+10FFFF", "<V a=\"\xf4\x90\x80\x80\"/>", true },
        { "bytes that are not UTF-8 after the root", std::string ("<V/>\xfe"), true },
        { "element name starting with a digit", "<1V/>", true },
        { "child name starting with a digit", "<V><2P/></V>", true },
        { "attribute name starting with a digit", "<V 3a=\"1\"/>", true },
        { "element name starting with a hyphen", "<-V/>", true },
        { "attribute name starting with a full stop", "<V .a=\"1\"/>", true },
        { "an overlong space", "<V a=\"1\xc0\xa0" "2\"/>", false },
        { "an encoded surrogate", "<V a=\"\xed\xa0\x80\"/>", false },
        { "a reference to a surrogate", "<V a=\"&#xD800;\"/>", false },
        { "a reference to a low surrogate", "<V a=\"&#57343;\"/>", false },
        { "a zero byte in a value", std::string ("<V a=\"1\0" "2\"/>", 12), false },
        { "a zero byte after the root", std::string ("<V/>\0", 5), false },
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE (screened (c.text)) << c.what;
        EXPECT_EQ (tesk::readPlainXml (c.text.data(), c.text.size()), nullptr) << c.what;
#if JUCE_DEBUG
        EXPECT_EQ (asserts (frameworkComplaints (c.text)), c.frameworkAsserts) << c.what;
#endif
    }

    // Beside them, what the screen takes: the same texts made well.
    for (const char* fine : { "<V a=\"1\xc3\xa9\"/>", "<V a=\"&#xD7FF;&#xE000;&#x10FFFF;\"/>", "<V_1 a-b=\"1\" _c=\"2\" :d=\"3\"/>",
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<V/>\r\n",
                              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><V/>" })
    {
        EXPECT_TRUE (screened (fine)) << fine;
        EXPECT_NE (tesk::readPlainXml (fine, std::strlen (fine)), nullptr) << fine;
        EXPECT_FALSE (asserts (readerComplaints (fine))) << fine;
    }
}

// Texts the framework's writer makes, damaged thousands of ways: bit flips, cuts, spans doubled or taken
// out, characters with a meaning to XML or to UTF-8 dropped in, and pieces the framework is touchy about.
TEST (XmlScreenMutation, WhatPassesTheScreenNeverMakesTheFrameworkAssert)
{
    juce::XmlElement root ("Vintrel");
    root.setAttribute ("userPresetName", juce::String::fromUTF8 ("Caf\xc3\xa9 <\"&'> \xf0\x9f\x8e\xb9"));
    root.setAttribute ("userPresetNotes", "Two\r\nlines\tand a tab");
    root.setAttribute ("version", 11);
    const uint8_t data[] { 1, 2, 3, 4, 5 };
    root.setAttribute ("base64:extra", tesk::encodeBase64 (data, sizeof (data)));
    auto* contour = root.createNewChildElement ("Breakpoints");
    contour->setAttribute ("enabled", 1);
    for (int i = 0; i < 3; ++i)
    {
        auto* point = contour->createNewChildElement ("Point");
        point->setAttribute ("x", i * 0.5);
        point->setAttribute ("y", -0.25);
    }
    const std::string seeds[] {
        root.toString().toStdString(),
        root.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString(),
    };

    tesk::test::TextDamage damage (5031, tesk::test::charactersOf ("<>\"'&;#=/!?:._-0123456789xX \t\r\n\0\x80\xbf\xc0\xc3\xed\xef\xf4\xf8\xff"),
                                   { "&#xD800;", "&#0;", "&#1114112;", "&#x10FFFF;", "<!--", "-->",
                                     "<?xml version=\"1.0\" encoding=\"latin1\"?>", "base64:", "base64:=\"5.AAAA\" ", " 1a=\"x\"",
                                     "<1/>", "\xc0\xa0", "\xed\xa0\x80", "\xef\xbb\xbf", "<!DOCTYPE V [<!ENTITY e \"<a/>\">]>", "&e;",
                                     "<![CDATA[x]]>", "</Vintrel>", "<Point/>" });

    int passed = 0;
    for (int i = 0; i < 4000; ++i)
    {
        const auto text = damage.apply (seeds[damage.pick (std::size (seeds))]);
        if (! screened (text))
            continue;
        ++passed;
        const auto log = readerComplaints (text);
        ASSERT_FALSE (asserts (log)) << "case " << i << ": " << text << "\n" << log;
    }
    EXPECT_GT (passed, 200) << "enough damage leaves plain XML for the framework to be tried on it";
    EXPECT_LT (passed, 3800) << "most damage is refused";
}
