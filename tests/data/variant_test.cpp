/*
 * Checks the dynamically typed value and the string-keyed dictionary built on it. A value carries
 * its contents together with an optional function that renders them as text, and a dictionary
 * reads them back by kind, throwing when the kind differs. The cases follow values from the typed
 * setters through lookup, rendering, copying and nesting, and watch the change listener through a
 * recorder that looks the key up again during each report.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <locale>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/variant.h"

using ZEK::gAny;
using ZEK::gPlist;

namespace
{
// Records every report and what the dictionary held for the key at that moment.
struct Heard
{
    std::vector<std::string> keys;
    std::vector<int> values;
    std::vector<const gPlist*> sources;

    // Static, so that it can be stored as a plain function pointer; the recorder itself travels in
    // context. The kind is tested before getInt, which would throw on a bool, float or string, and
    // -1 stands for those.
    static void record (void* context, const char* key, const gPlist* plist)
    {
        Heard* heard = static_cast<Heard*> (context);
        heard->keys.push_back (key);
        heard->sources.push_back (plist);
        const gAny* value = plist->get (key);
        heard->values.push_back (value != nullptr && value->type () == typeid (int) ? plist->getInt (key) : -1);
    }
};

// Numbers as a user locale may write them: "4.000.000.000" and "0,5".
struct CommaNumbers : std::numpunct<char>
{
    char do_decimal_point () const override { return ','; }
    char do_thousands_sep () const override { return '.'; }
    // The string holds one character of value 3, meaning groups of three digits.
    std::string do_grouping () const override { return "\3"; }
};

// Runs one access and expects the library's bad-cast exception with exactly this text. An access
// that returns normally is reported as a failure under its label, and an exception of another type
// is not caught here.
void expectBadCast (const std::function<void ()>& access, const std::string& label)
{
    try
    {
        access ();
        ADD_FAILURE () << label << ": no exception";
    }
    catch (const boost::bad_any_cast& error)
    {
        EXPECT_STREQ (error.what (), "bad cast") << label;
    }
}
}

TEST (Plist, AbsentKeysGiveDefaultsWithoutInserting)
{
    // Being const, the dictionary can only be asked through const getters; the last check confirms
    // that it is still empty after all the lookups.
    const gPlist plist;
    EXPECT_FALSE (plist.has ("k"));
    EXPECT_FALSE (plist.getBool ("k"));
    EXPECT_EQ (plist.getInt ("k"), 0);
    EXPECT_EQ (plist.getFloat ("k"), 0.0f);
    EXPECT_EQ (plist.getString ("k"), "");
    EXPECT_EQ (plist.get ("k"), nullptr);
    EXPECT_TRUE (plist.getDict ("k").dict.empty ());
    EXPECT_TRUE (plist.dict.empty ());
}

TEST (Plist, KindMismatchesThrowBadCast)
{
    gPlist plist;
    plist.setString ("k", "a");
    // Setting a key again may change its kind: the string gives way to the int.
    plist.setInt ("k", 5);
    EXPECT_EQ (plist.getInt ("k"), 5);
    plist.dict["unsigned"] = gAny (7u, ZEK::gAnyUIntToText);
    // The literal is a double and is stored as one, so the float getter refuses it instead of
    // converting.
    plist.dict["real"] = gAny (0.5);
    plist.dict["empty"] = gAny ();

    const std::vector<std::pair<std::string, std::function<void ()>>> cases = {
        {"string of an int", [&] { plist.getString ("k"); }},
        {"int of an unsigned", [&] { plist.getInt ("unsigned"); }},
        {"float of a double", [&] { plist.getFloat ("real"); }},
        {"bool of an int", [&] { plist.getBool ("k"); }},
        {"dict of an int", [&] { plist.getDict ("k"); }},
        {"int of an empty value", [&] { plist.getInt ("empty"); }},
        {"to-text of another kind", [&] { ZEK::gAnyIntToText (gAny (1.0f)); }},
    };
    for (const auto& c : cases)
        expectBadCast (c.second, c.first);
    EXPECT_EQ (plist.getInt ("k"), 5) << "a failed read changes nothing";
}

TEST (Plist, ToStringRendersByTheAttachedFunction)
{
    gPlist plist;
    plist.setInt ("negative", -12);
    plist.setInt ("min", INT_MIN);
    plist.setBool ("bool", true);
    plist.setFloat ("half", 0.5f);
    plist.setFloat ("small", 1e-7f);
    plist.setFloat ("large", 1234567.0f);
    plist.setFloat ("hundred", 100.0f);
    plist.setString ("text", "hello");
    // No text function is attached here, so the value renders as empty text although it holds a
    // string.
    plist.dict["read string"] = gAny (std::string ("from a file"));
    plist.dict["unsigned"] = gAny (4000000000u, ZEK::gAnyUIntToText);
    plist.dict["double"] = gAny (0.25);
    // The function can also be attached after construction; the stored double stays as it is.
    plist.dict["double"].toText = ZEK::gAnyDoubleToText;

    // Floats show six significant digits, as a stream prints them by default: 1234567 becomes
    // 1.23457e+06.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"negative", "-12"}, {"min", "-2147483648"},  {"bool", "1"},
        {"half", "0.5"},     {"small", "1e-07"},      {"large", "1.23457e+06"},
        {"hundred", "100"},  {"text", "hello"},       {"read string", ""},
        {"unsigned", "4000000000"}, {"double", "0.25"},
    };
    for (const auto& c : cases)
    {
        const gAny* value = plist.get (c.first);
        ASSERT_NE (value, nullptr) << c.first;
        EXPECT_EQ (value->toString (), c.second) << c.first;
    }

    // A user locale with a decimal comma and digit grouping must not reach
    // the text, also on a thread whose stream is made under that locale.
    const std::locale previous = std::locale::global (std::locale (std::locale::classic (), new CommaNumbers));
    std::string half, large;
    // The thread is joined before the old locale returns, so both texts are made entirely under
    // the comma locale.
    std::thread ([&] {
        half = plist.get ("half")->toString ();
        large = plist.get ("unsigned")->toString ();
    }).join ();
    // The global locale belongs to the whole process; left in place, it would affect the tests
    // that run later.
    std::locale::global (previous);
    EXPECT_EQ (half, "0.5");
    EXPECT_EQ (large, "4000000000");
}

TEST (Plist, ListenerHearsEverySetAfterTheStore)
{
    gPlist plist;
    Heard heard;
    plist.changeListener = {&heard, &Heard::record};

    plist.setInt ("score", 3);
    // Storing an equal value is reported as well, which is why 3 is heard twice.
    plist.setInt ("score", 3);
    plist.setInt ("score", 4);
    plist.setBool ("flag", true);
    plist.setFloat ("rate", 1.0f);
    plist.setString ("name", "x");

    EXPECT_EQ (heard.keys, (std::vector<std::string> {"score", "score", "score", "flag", "rate", "name"}));
    // The value is read back from the dictionary during the report, so 3, 3, 4 shows that the
    // store comes before the call. The three -1 entries are the bool, the float and the string.
    EXPECT_EQ (heard.values, (std::vector<int> {3, 3, 4, -1, -1, -1}));
    for (const gPlist* source : heard.sources)
        EXPECT_EQ (source, &plist);
}

TEST (Plist, CopiesAreDeepAndKeepTheirOwnListener)
{
    gPlist source;
    Heard sourceHeard;
    source.changeListener = {&sourceHeard, &Heard::record};
    source.setString ("Name", "upper");
    source.setString ("name", "lower");
    gPlist nested;
    nested.setInt ("level", 2);
    source.dict["nested"] = gAny (nested.dict);
    // The setters above were heard too, so the record is emptied before the copies are tested.
    sourceHeard.keys.clear ();

    EXPECT_EQ (source.getString ("Name"), "upper");
    EXPECT_EQ (source.getString ("name"), "lower");

    // A copy constructed from a dictionary starts without a listener, so changing the copy reports
    // nothing to the source's recorder.
    gPlist copy (source);
    EXPECT_EQ (copy.changeListener.function, nullptr);
    copy.setString ("name", "changed");
    EXPECT_EQ (source.getString ("name"), "lower");
    EXPECT_TRUE (sourceHeard.keys.empty ());

    // A nested dictionary is cloned, not shared, and comes without listener.
    gPlist inner = copy.getDict ("nested");
    EXPECT_EQ (inner.getInt ("level"), 2);
    EXPECT_EQ (inner.changeListener.function, nullptr);
    // The cast gives access to the stored dictionary itself, so this writes into the copy's nested
    // level. The source still reads 2, which shows that nothing is shared.
    ZEK::gAnyCast<gPlist::Dictionary> (*copy.get ("nested"))["level"] = gAny (9, ZEK::gAnyIntToText);
    EXPECT_EQ (source.getDict ("nested").getInt ("level"), 2);

    // Assignment takes the values and keeps the destination's listener.
    gPlist player;
    Heard playerHeard;
    player.changeListener = {&playerHeard, &Heard::record};
    // Assigning is silent: the recorder later holds "score" alone, from the setter after it.
    player = source;
    EXPECT_EQ (player.changeListener.context, &playerHeard);
    EXPECT_EQ (player.getString ("name"), "lower");
    player.setInt ("score", 1);
    EXPECT_EQ (playerHeard.keys, (std::vector<std::string> {"score"}));
    EXPECT_TRUE (sourceHeard.keys.empty ());
}

TEST (Any, KindsAreDistinctAndCopiesClone)
{
    const gAny values[] = {gAny (1), gAny (1u), gAny (1.0f), gAny (1.0), gAny (true),
                           gAny (std::string ("1")), gAny (std::vector<char> {'1'}),
                           gAny (std::vector<gAny> {gAny (1)}), gAny (gPlist::Dictionary {}),
                           gAny (ZEK::PlistDate {})};
    // Every pair is compared, and only a value with itself may have the same type; 1, 1u, 1.0f,
    // 1.0 and true are therefore five kinds.
    for (std::size_t i = 0; i < std::size (values); ++i)
        for (std::size_t j = 0; j < std::size (values); ++j)
            EXPECT_EQ (values[i].type () == values[j].type (), i == j) << i << " " << j;

    // A literal is text, not a bool.
    EXPECT_EQ (ZEK::gAnyStringValue (gAny ("abc")), "abc");

    gAny array (std::vector<gAny> {gAny (1, ZEK::gAnyIntToText)});
    gAny copy (array);
    // Replaces the element in the copied array; the original still renders 1, so elements are
    // cloned along with their array.
    ZEK::gAnyCast<std::vector<gAny>> (copy)[0] = gAny (2, ZEK::gAnyIntToText);
    EXPECT_EQ (ZEK::gAnyCast<std::vector<gAny>> (array)[0].toString (), "1");

    gAny assigned (5);
    // The text function moves with the value: the int had none, and after the assignment the
    // string renders as "x".
    assigned = gAny (std::string ("x"), ZEK::gAnyStringToText);
    EXPECT_EQ (assigned.toString (), "x");
}
