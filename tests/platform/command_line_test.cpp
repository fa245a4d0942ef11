/*
 * Feeds argument lists to the application's command-line parser and reads back what lands in the
 * property map. An argument that starts with a dash becomes the pending key, and the next one is
 * its value. If another key or the end of the list comes first, the pending key is stored as "1".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/property_map.h"
#include "engine/platform/application.h"

namespace
{
struct Stored
{
    std::string key;
    std::string text; // as read back through asString ()
};

struct CommandLineCase
{
    std::vector<std::string> arguments;
    std::vector<Stored> expected;
    std::vector<std::string> absent;
};

void parse (const std::vector<std::string>& arguments, ZCPropertyMap& map)
{
    // The parser takes writable char pointers, as main gets them, so the strings are copied and
    // kept alive until it returns. The closing null is not part of the count passed.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& a : copies)
        argv.push_back (a.data ());
    argv.push_back (nullptr);
    ZCApplication::parseCommandLine (static_cast<int> (copies.size ()), argv.data (), map);
}
}

TEST (CommandLine, StoresPairsAndFlags)
{
    // In -a 1 2 the 1 uses up the pending key, so 2 has none and is dropped.
    const std::vector<CommandLineCase> cases = {
        {{"game", "-level", "a.xml"}, {{"level", "a.xml"}}, {}},
        {{"game", "-a", "-b"}, {{"a", "1"}, {"b", "1"}}, {}},
        {{"game", "-a", "1", "-b", "2"}, {{"a", "1"}, {"b", "2"}}, {}},
        {{"game", "-a", "1", "2"}, {{"a", "1"}}, {"2"}},
        {{"game", "-a"}, {{"a", "1"}}, {}},
        // A negative number is taken as a key of its own.
        {{"game", "-a", "-5"}, {{"a", "1"}, {"5", "1"}}, {}},
        // "-" alone makes the empty key pending.
        {{"game", "-"}, {{"", "1"}}, {}},
        {{"game", "5"}, {}, {"5", "game", ""}},
    };
    for (const CommandLineCase& c : cases)
    {
        ZCPropertyMap map;
        parse (c.arguments, map);
        std::string line;
        for (const std::string& a : c.arguments)
            line += a + " ";
        for (const Stored& s : c.expected)
        {
            ASSERT_TRUE (map.has (s.key)) << line << "key " << s.key;
            EXPECT_EQ (map.get (s.key).asString (), s.text) << line << "key " << s.key;
        }
        for (const std::string& k : c.absent)
            EXPECT_FALSE (map.has (k)) << line << "key " << k;
    }
}

TEST (CommandLine, FlagsReadAsTrue)
{
    ZCPropertyMap map;
    parse ({"game", "-windowed"}, map);
    EXPECT_TRUE (map.get ("windowed").asBool ());
}
