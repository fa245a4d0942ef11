/*
 * Checks that property-list values turn into XML elements and back, and that the base64 text used
 * for data does the same. Reader tests parse a snippet with pugixml and pass its first element to
 * readXmlValue, then look at the kind and content of the result. Writer tests hand a value to
 * writeXmlValue and either compare the saved text or read the document back. The error test goes
 * through readPlist instead, because that call fills a dictionary the caller already owns. No test
 * leaves state behind for another.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include <pugixml.hpp>

#include "engine/data/plist.h"
#include "engine/data/plist_xml.h"
#include "tests/data/plist_test_support.h"

using namespace plisttest;

namespace
{
// The value of the first element of xml.
gAny readElement (const std::string& xml)
{
    pugi::xml_document document;
    // EXPECT rather than ASSERT: the ASSERT macros return without a value and so do not compile in
    // a function that returns one.
    EXPECT_TRUE (document.load_string (xml.c_str ())) << xml;
    return Plist::readXmlValue (document.first_child ());
}

std::string element (const char* name, const char* text)
{
    return std::string ("<") + name + ">" + text + "</" + name + ">";
}

// The text of the document holding the element that writeXmlValue gives.
std::string written (const gAny& value)
{
    pugi::xml_document document;
    Plist::writeXmlValue (document, value);
    std::ostringstream out;
    // Raw format adds no indentation or line breaks and the declaration is left out, so tests can
    // compare the whole text exactly.
    document.save (out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str ();
}

TEST (PlistXmlReader, IntegerTextReadsAsStrtolClampedTo32Bits)
{
    struct Case { const char* text; int expected; };
    // Leading blanks and a sign are accepted, reading stops at the first other character, and no
    // digits give 0. 99999999999 passes the int range and ends at INT_MAX.
    const Case cases[] = {
        {"7", 7}, {"12abc", 12}, {"", 0}, {" +5", 5}, {"-42", -42},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"-2147483648", INT_MIN},
    };
    for (const Case& c : cases)
    {
        gAny value = readElement (element ("integer", c.text));
        ASSERT_NE (held<int> (value), nullptr) << c.text;
        EXPECT_EQ (*held<int> (value), c.expected) << c.text;
        EXPECT_EQ (value.toString (), std::to_string (c.expected)) << "reads with the int to-text function";
    }
}

TEST (PlistXmlReader, UintegerTextReadsAsStrtoulHeldTo32Bits)
{
    struct Case { const char* text; unsigned expected; };
    // A magnitude that fits 32 bits is negated modulo 2^32: -4294967295 becomes 4294967296 -
    // 4294967295 = 1. A magnitude that does not fit gives 4294967295 whatever its sign, as for
    // -4294967296.
    const Case cases[] = {
        {"-1", 4294967295u}, {"4294967296", 4294967295u}, {"-4294967296", 4294967295u},
        {"4294967295", 4294967295u}, {"-4294967295", 1u}, {"17", 17u},
    };
    for (const Case& c : cases)
    {
        gAny value = readElement (element ("uinteger", c.text));
        ASSERT_NE (held<unsigned> (value), nullptr) << c.text;
        EXPECT_EQ (*held<unsigned> (value), c.expected) << c.text;
        EXPECT_EQ (value.toString (), std::to_string (c.expected));
    }
}

TEST (PlistXmlReader, ScalarsOfEveryOtherKind)
{
    EXPECT_EQ (*held<double> (readElement ("<real>1e3</real>")), 1000.0);
    EXPECT_EQ (*held<double> (readElement ("<real>-2.5junk</real>")), -2.5);
    EXPECT_EQ (*held<double> (readElement ("<real/>")), 0.0);

    struct Bool { const char* xml; bool expected; };
    const Bool bools[] = {
        {"<boolean>yes</boolean>", true}, {"<boolean>no</boolean>", false}, {"<boolean>0</boolean>", false},
        {"<boolean></boolean>", false}, {"<boolean>True</boolean>", true}, {"<boolean>1</boolean>", true},
        {"<true/>", true}, {"<false/>", false},
    };
    for (const Bool& b : bools)
        EXPECT_EQ (*held<bool> (readElement (b.xml)), b.expected) << b.xml;

    EXPECT_EQ (*held<std::string> (readElement ("<string>a &amp; b</string>")), "a & b");
    // pugixml's default parsing drops text nodes made of white space alone, so this element
    // arrives with no text at all.
    EXPECT_EQ (*held<std::string> (readElement ("<string>  </string>")), "") << "white space only is no text";
    EXPECT_EQ (*held<std::string> (readElement ("<string><![CDATA[<x>]]></string>")), "<x>");
    EXPECT_EQ (readElement ("<string>s</string>").toString (), "") << "strings read carry no to-text function";
    EXPECT_NE (held<ZEK::PlistDate> (readElement ("<date>2001-01-01T00:00:00Z</date>")), nullptr);
    EXPECT_EQ (*held<Data> (readElement ("<data>YW Jj\n</data>")), (Data {'a', 'b', 'c'}));
}

TEST (PlistXmlReader, ContainersInDocumentOrder)
{
    gAny value = readElement ("<dict><key>b</key><array><integer>1</integer><string>x</string></array>"
                              "<key>a</key><integer>7</integer><key>a</key><integer>8</integer>"
                              "<key>e</key><dict/></dict>");
    Dictionary expected {
        {"a", gAny (8)}, {"b", gAny (Array {gAny (1), gAny ("x")})}, {"e", gAny (Dictionary {})}};
    EXPECT_TRUE (same (gAny (expected), value)) << "a repeated key keeps the later value";
}

TEST (PlistXmlReader, EveryErrorLeavesTheDictionaryAlone)
{
    struct Case { const char* root; const char* message; };
    // Messages are compared whole, spacing included. Those ending in a blank come from nodes with
    // an empty name: a text node, or the absent child of an empty plist.
    const Case cases[] = {
        {"<dict><key>last</key></dict>", "Plist: XML dictionary value expected for key lastbut not found"},
        {"<dict><key>a</key><key>b</key><integer>1</integer></dict>",
         "Plist: XML dictionary value expected for key abut found another key node"},
        {"<dict><integer>1</integer></dict>", "Plist: XML dictionary key expected but not found"},
        {"<dict><key>s</key><set/></dict>", "Plist: XML unknown node type set"},
        {"<dict><key>a</key><array><integer>1</integer>text</array></dict>", "Plist: XML unknown node type "},
        {"<Dict/>", "Plist: XML unknown node type Dict"},
        {"", "Plist: XML unknown node type "},
    };
    for (const Case& c : cases)
    {
        std::string document = std::string ("<plist version=\"1.0\">") + c.root + "</plist>";
        // Starts with one entry, so that a reader which cleared the dictionary or stored a partial
        // result before throwing would be caught.
        Dictionary dict {{"kept", gAny (1)}};
        EXPECT_EQ (errorOf ([&] { Plist::readPlist (document.data (), document.size (), dict); }), c.message)
            << c.root;
        ASSERT_EQ (dict.size (), 1u);
        EXPECT_EQ (*held<int> (dict.at ("kept")), 1);
    }
}

TEST (PlistXmlReader, NestingDeeperThan512IsRefused)
{
    auto nested = [] (int levels) {
        std::string xml;
        for (int i = 0; i < levels; ++i)
            xml += "<array>";
        for (int i = 0; i < levels; ++i)
            xml += "</array>";
        return xml;
    };
    EXPECT_NO_THROW (readElement (nested (512)));
    EXPECT_EQ (errorOf ([&] { readElement (nested (513)); }), "Plist: nesting too deep");
    // Far deeper than any stack would take: refused, not crashed.
    EXPECT_EQ (errorOf ([&] { readElement (nested (200000)); }), "Plist: nesting too deep");

    gAny deep {Array {}};
    // The first array is one level and the loop wraps it 512 times, giving 513, one more than
    // allowed.
    for (int i = 0; i < 512; ++i)
        deep = gAny (Array {deep});
    EXPECT_EQ (errorOf ([&] { written (deep); }), "Plist: nesting too deep") << "the writer holds the same limit";
}

TEST (PlistXmlWriter, EveryKindRoundTrips)
{
    Dictionary inner {{"i", gAny (-12, ZEK::gAnyIntToText)}, {"u", gAny (4000000000u)}, {"t", gAny (true)}};
    Dictionary tree {
        {"array", gAny (Array {gAny (1), gAny (2.5), gAny (false), gAny ("x"), gAny (Array {})})},
        {"data", gAny (Data {'\0', '\xff', 'z'})},
        {"date", gAny (ZEK::PlistDate ())},
        {"dict", gAny (inner)},
        {"float", gAny (0.25f)},
        {"empty data", gAny (Data {})},
        {"empty text", gAny ("")},
        {"text", gAny ("caf\xc3\xa9 <&> \"q\"")},
        {"", gAny (INT_MIN)},
    };
    pugi::xml_document document;
    Plist::writeXmlValue (document, gAny (tree));
    // Reads from the same in-memory document, with no save and parse between, so this covers
    // elements and their text but not escaping.
    gAny back = Plist::readXmlValue (document.first_child ());
    // tree goes first, because its 0.25f comes back as a double and same accepts that in one
    // direction.
    EXPECT_TRUE (same (gAny (tree), back));
}

TEST (PlistXmlWriter, ElementsAndNumberText)
{
    EXPECT_EQ (written (gAny (Dictionary {{"a", gAny (7)}})), "<dict><key>a</key><integer>7</integer></dict>");
    EXPECT_EQ (written (gAny (0.1)), "<real>0.1</real>");
    // Reals are written with six significant digits, so further ones are lost.
    EXPECT_EQ (written (gAny (3.14159265)), "<real>3.14159</real>");
    EXPECT_EQ (written (gAny (1e20)), "<real>1e+20</real>");
    EXPECT_EQ (written (gAny (0.5f)), "<real>0.5</real>");
    EXPECT_EQ (written (gAny (-3)), "<integer>-3</integer>");
    EXPECT_EQ (written (gAny (4294967295u)), "<uinteger>4294967295</uinteger>");
    EXPECT_EQ (written (gAny (true)), "<true/>");
    EXPECT_EQ (written (gAny (ZEK::PlistDate ())), "<date/>");
    EXPECT_EQ (written (gAny (Data {})), "<data/>") << "empty data gives an empty element";
}

TEST (PlistBase64, EncodesInLinesOf72)
{
    EXPECT_EQ (Plist::base64Encode (Data {'a', 'b', 'c'}), "YWJj");
    EXPECT_EQ (Plist::base64Encode (Data {'a'}), "YQ==");
    EXPECT_EQ (Plist::base64Encode (Data {'a', 'b'}), "YWI=");
    EXPECT_EQ (Plist::base64Encode (Data {}), "");

    // 54 bytes are 18 groups of 3 and give 72 characters, a full line, plus the two of the line
    // break. The 55th byte opens the next line as eA==.
    std::string full = Plist::base64Encode (Data (54, 'x'));
    EXPECT_EQ (full.size (), 74u);
    EXPECT_EQ (full.substr (72), "\r\n") << "also after the last group";
    std::string longer = Plist::base64Encode (Data (55, 'x'));
    EXPECT_EQ (longer.substr (72), "\r\neA==");
}

TEST (PlistBase64, DecodesUpToThePad)
{
    struct Case { const char* text; const char* expected; };
    // The first pad ends the text and releases the whole bytes gathered so far: QQ= holds 12 bits
    // and gives one byte, Q=== holds 6 and gives none. A group left short without a pad is
    // dropped, as in QQ and QUJDRA.
    const Case cases[] = {
        {"QQ==", "A"}, {"QQ", ""}, {"QUI=", "AB"}, {"QUJD", "ABC"}, {"QUJDRA", "ABC"},
        {"QU\r\nJ D\t", "ABC"}, {"QQ==QUJD", "A"}, {"Q===", ""}, {"QQ=", "A"}, {"", ""}, {"*!", ""},
    };
    for (const Case& c : cases)
    {
        Data decoded = Plist::base64Decode (c.text);
        EXPECT_EQ (std::string (decoded.begin (), decoded.end ()), c.expected) << c.text;
    }
    // 256 bytes are 85 groups and one byte over, so the text ends in a pad and also runs over
    // several lines, whose breaks the decoder must skip.
    Data all (256);
    for (int i = 0; i < 256; ++i)
        all[static_cast<size_t> (i)] = static_cast<char> (i);
    EXPECT_EQ (Plist::base64Decode (Plist::base64Encode (all)), all);
}
}
