/*
 * Checks a value that keeps one setting as integer, unsigned, float, text and point at the same
 * time, and a map that stores such values by key and reports changes to a listener. The tests
 * attach a recorder to a map, change entries through its setters and compare the recorded keys and
 * value addresses with what the map holds. Setting a key already present is reported while
 * inserting one is silent, so the tests insert first and count calls afterwards. XML loading and
 * the handover of values and listener by copy or move are covered as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/property_map.h"

namespace
{
// Records every (key, value) the listener hears.
struct Heard
{
    // Holds the addresses of the values, not copies, so a test can tell whether a report came from
    // the map's own entry. An address is not to be followed once its map is gone.
    std::vector<std::pair<std::string, ZCPropertyValue*>> calls;

    static void record (void* context, const std::string* key, ZCPropertyValue* value)
    {
        static_cast<Heard*> (context)->calls.emplace_back (*key, value);
    }
    void listenTo (ZCPropertyMap& map)
    {
        map.listener = {this, &Heard::record};
    }
};

struct Expected
{
    int asInt;
    uint32_t asUInt;
    float asFloat;
    std::string asString;
    float x, y;
};

void expectForms (const ZCPropertyValue& v, const Expected& e, const std::string& label)
{
    EXPECT_EQ (v.asInt (), e.asInt) << label;
    EXPECT_EQ (v.asUInt (), e.asUInt) << label;
    EXPECT_FLOAT_EQ (v.asFloat (), e.asFloat) << label;
    EXPECT_EQ (v.asString (), e.asString) << label;
    EXPECT_FLOAT_EQ (v.asPoint ().x, e.x) << label;
    EXPECT_FLOAT_EQ (v.asPoint ().y, e.y) << label;
    EXPECT_EQ (v.asBool (), e.asInt != 0) << label;
}
}

TEST (PropertyValue, EverySetterFillsEveryForm)
{
    struct Case
    {
        std::string label;
        void (*set) (ZCPropertyValue&);
        Expected expected;
    };
    // The forms need not agree with one another. setUInt (4294967295u) gives the float 4294967296
    // after rounding, yet its text is the signed -1; setPoint writes three decimals and leaves the
    // numeric forms at 0 though its text starts with 1.500. Text with a single piece gives the
    // point 0, 0. -7 as unsigned is 4294967296 - 7 = 4294967289.
    const std::vector<Case> cases = {
        {"12.5", [] (ZCPropertyValue& v) { v.setString ("12.5"); }, {12, 12, 12.5f, "12.5", 0, 0}},
        {"3 4", [] (ZCPropertyValue& v) { v.setString ("3 4"); }, {3, 3, 3.0f, "3 4", 3, 4}},
        // The point reads pieces between single blanks: the second is empty.
        {"3  4", [] (ZCPropertyValue& v) { v.setString ("3  4"); }, {3, 3, 3.0f, "3  4", 3, 0}},
        {"abc", [] (ZCPropertyValue& v) { v.setString ("abc"); }, {0, 0, 0.0f, "abc", 0, 0}},
        {"-7", [] (ZCPropertyValue& v) { v.setString ("-7"); }, {-7, 4294967289u, -7.0f, "-7", 0, 0}},
        {"null text", [] (ZCPropertyValue& v) { v.setString (nullptr); }, {0, 0, 0.0f, "", 0, 0}},
        {"uint max", [] (ZCPropertyValue& v) { v.setUInt (4294967295u); },
         {-1, 4294967295u, 4294967296.0f, "-1", 0, 0}},
        {"point", [] (ZCPropertyValue& v) { v.setPoint (ZS_VECTOR2f (1.5f, -2.0f)); },
         {0, 0, 0.0f, "1.500 -2.000", 1.5f, -2.0f}},
        {"true", [] (ZCPropertyValue& v) { v.setBool (true); }, {1, 1, 1.0f, "1", 0, 0}},
        {"false", [] (ZCPropertyValue& v) { v.setBool (false); }, {0, 0, 0.0f, "0", 0, 0}},
    };
    for (const Case& c : cases)
    {
        // Start from a value whose every form is non-zero, so a setter that
        // forgets a form shows.
        ZCPropertyValue v ("9 9");
        c.set (v);
        expectForms (v, c.expected, c.label);
    }
}

TEST (PropertyMap, SetOnPresentKeyChangesTheStoredValueAndReportsIt)
{
    ZCPropertyMap map;
    Heard heard;
    heard.listenTo (map);

    map.setString ("name", "abc");
    map.setBool ("flag", true);
    map.setPoint ("pos", ZS_VECTOR2f (1.0f, 2.0f));
    map.setUInt ("count", 3);
    EXPECT_TRUE (heard.calls.empty ()) << "inserting reports nothing";

    // Keeps the address to show that a later set changes the entry in place instead of replacing
    // it.
    ZCPropertyValue* stored = &map.get ("name");
    map.setUInt ("name", 7);
    EXPECT_EQ (&map.get ("name"), stored);
    expectForms (*stored, {7, 7, 7.0f, "7", 0, 0}, "name after setUInt");
    ASSERT_EQ (heard.calls.size (), 1u);
    EXPECT_EQ (heard.calls[0].first, "name");
    EXPECT_EQ (heard.calls[0].second, stored);

    // Every setter of a present key reports, setBool included.
    map.setBool ("flag", false);
    // The setter need not match the one the entry was made with. The count of 4 below includes the
    // report from setUInt above.
    map.setString ("pos", "1 1");
    map.setPoint ("count", ZS_VECTOR2f ());
    ASSERT_EQ (heard.calls.size (), 4u);
    EXPECT_EQ (heard.calls[1].first, "flag");
    EXPECT_EQ (heard.calls[2].first, "pos");
    EXPECT_EQ (heard.calls[3].first, "count");
}

TEST (PropertyMap, GetOfAbsentKeyInsertsAnEmptyBoundValue)
{
    ZCPropertyMap map;
    Heard heard;
    heard.listenTo (map);

    EXPECT_FALSE (map.has ("missing"));
    ZCPropertyValue& value = map.get ("missing");
    EXPECT_TRUE (map.has ("missing"));
    expectForms (value, {0, 0, 0.0f, "", 0, 0}, "inserted");
    EXPECT_TRUE (heard.calls.empty ());

    map.setString ("missing", "x");
    ASSERT_EQ (heard.calls.size (), 1u);
    EXPECT_EQ (heard.calls[0].first, "missing");

    map.clear ();
    // Asks with has, since get would insert the key again.
    EXPECT_FALSE (map.has ("missing"));
}

TEST (PropertyMap, LoadsChildrenFromXml)
{
    pugi::xml_document document;
    // The default parse drops comments; the extra flag keeps them, so the loader meets a comment
    // node as well as a text node.
    ASSERT_TRUE (document.load_string (
        "<settings>"
        "  <item key='on' value='true'/>"
        "  <item key='off' value='false'/>"
        "  <item key='capital' value='True'/>"
        "  <item value='no key'/>"
        "  <entry key='size' value='3 4'/>"
        "  text between"
        "  <!-- a comment -->"
        "  <item key='twice' value='first'/>"
        "  <item key='twice' value='second'/>"
        "  <item key='empty'/>"
        "</settings>",
        pugi::parse_default | pugi::parse_comments));

    ZCPropertyMap map;
    map.loadFromXml (document.child ("settings"));

    // Eight elements give seven entries, as the key twice appears two times. The size is taken
    // before the get calls, which would insert an absent key and hide the loss.
    EXPECT_EQ (map.values.size (), 7u);
    EXPECT_EQ (map.get ("on").asString (), "1");
    EXPECT_TRUE (map.get ("on").asBool ());
    EXPECT_EQ (map.get ("off").asString (), "0");
    // true and false in small letters are stored as 1 and 0; True stays text, whose integer form
    // is 0, so it reads as false.
    EXPECT_EQ (map.get ("capital").asString (), "True");
    EXPECT_FALSE (map.get ("capital").asBool ());
    EXPECT_EQ (map.get ("").asString (), "no key");
    EXPECT_FLOAT_EQ (map.get ("size").asPoint ().y, 4.0f);
    EXPECT_EQ (map.get ("twice").asString (), "second");
    EXPECT_EQ (map.get ("empty").asString (), "");
}

TEST (PropertyMap, CopiesAndMovesReportToTheDestinationOnly)
{
    enum class Kind { CopyConstruct, MoveConstruct, CopyAssign, MoveAssign };
    for (Kind kind : {Kind::CopyConstruct, Kind::MoveConstruct, Kind::CopyAssign, Kind::MoveAssign})
    {
        const std::string label = "kind " + std::to_string (static_cast<int> (kind));
        Heard sourceHeard, destinationHeard;
        auto source = std::make_unique<ZCPropertyMap> ();
        source->setString ("a", "1");
        source->setString ("b", "2");
        sourceHeard.listenTo (*source);

        std::unique_ptr<ZCPropertyMap> destination;
        switch (kind)
        {
        case Kind::CopyConstruct: destination = std::make_unique<ZCPropertyMap> (*source); break;
        case Kind::MoveConstruct: destination = std::make_unique<ZCPropertyMap> (std::move (*source)); break;
        case Kind::CopyAssign:
            destination = std::make_unique<ZCPropertyMap> ();
            // An entry the source lacks, to show that assignment replaces the contents rather than
            // merging them.
            destination->setString ("old", "x");
            *destination = *source;
            break;
        case Kind::MoveAssign:
            destination = std::make_unique<ZCPropertyMap> ();
            destination->setString ("old", "x");
            *destination = std::move (*source);
            break;
        }
        // The listener travels with the values.
        EXPECT_EQ (destination->listener.context, &sourceHeard) << label;
        EXPECT_FALSE (destination->has ("old")) << label;
        // The source goes before the destination is changed, so a destination value still tied to
        // the source's map or listener would show up in the checks below.
        source.reset ();

        destinationHeard.listenTo (*destination);
        destination->setUInt ("a", 5);
        destination->setString ("b", "6");
        EXPECT_TRUE (sourceHeard.calls.empty ()) << label;
        ASSERT_EQ (destinationHeard.calls.size (), 2u) << label;
        EXPECT_EQ (destinationHeard.calls[0].first, "a") << label;
        EXPECT_EQ (destinationHeard.calls[0].second, &destination->get ("a")) << label;
        EXPECT_EQ (destination->get ("b").asInt (), 6) << label;
    }
}

TEST (PropertyMap, CopiedSourceStillReportsToItself)
{
    ZCPropertyMap source;
    source.setString ("a", "1");
    Heard sourceHeard;
    sourceHeard.listenTo (source);
    {
        ZCPropertyMap copy (source);
        // The copy carries the listener along, so this is the first of the two recorded calls. Its
        // value dies with the copy, so just the second address can be compared.
        copy.setString ("a", "2");
    }
    source.setString ("a", "3");
    ASSERT_EQ (sourceHeard.calls.size (), 2u);
    EXPECT_EQ (sourceHeard.calls[1].second, &source.get ("a"));
    EXPECT_EQ (source.get ("a").asInt (), 3);
}
