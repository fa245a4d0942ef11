// The committed level files of Pack01 and Pack02, read as they are in the
// source tree: the rules every level of the packs keeps, and levelcheck's
// verdict on each in both variants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <pugixml.hpp>

#include "tests/common/temp_folder.h"

namespace
{
// A level file: its pack's number and its own.
struct LevelOf
{
    int pack;
    int number;
};

std::string levelPath (LevelOf level)
{
    char name[32];
    std::snprintf (name, sizeof name, "/Pack%02d/level_%02d.xml", level.pack, level.number);
    return std::string (ZC_RESOURCES_SOURCE) + name;
}

std::vector<LevelOf> levelsOf (int pack, int count)
{
    std::vector<LevelOf> levels;
    for (int number = 1; number <= count; ++number)
        levels.push_back ({pack, number});
    return levels;
}

// The passes through the stock: Pack02's levels are the frames of a bowling
// game, a pass a ball: two, three in the tenth frame.
int stockPasses (LevelOf level)
{
    return level.pack == 2 && level.number != 10 ? 2 : 3;
}

struct Card
{
    int id = 0;
    int z = 0;
    double x = 0;
    double y = 0;
    double angle = 0;
    bool special = false;
    bool hasValue = false;
    int value = 0;
    std::set<int> under;
    std::set<int> over;
};

std::vector<Card> readCards (const pugi::xml_node& level)
{
    std::vector<Card> cards;
    for (pugi::xml_node e = level.child ("card"); e; e = e.next_sibling ("card"))
    {
        Card c;
        c.id = e.attribute ("id").as_int (0);
        c.z = e.attribute ("zLayer").as_int (0);
        c.x = e.attribute ("x").as_double (0);
        c.y = e.attribute ("y").as_double (0);
        c.angle = e.attribute ("angle").as_double (0);
        c.special = e.attribute ("isSpecial").as_bool (false);
        c.hasValue = bool (e.attribute ("assignedValue"));
        c.value = e.attribute ("assignedValue").as_int (0);
        for (pugi::xml_node u = e.child ("under"); u; u = u.next_sibling ("under"))
            c.under.insert (u.text ().as_int (0));
        for (pugi::xml_node o = e.child ("over"); o; o = o.next_sibling ("over"))
            c.over.insert (o.text ().as_int (0));
        cards.push_back (c);
    }
    return cards;
}

// Two unrotated 80 x 112 cards overlap with positive area; touching edges
// do not count.
bool overlaps (const Card& a, const Card& b)
{
    return std::abs (a.x - b.x) < 80 && std::abs (a.y - b.y) < 112;
}

bool pairsMatch (int a, int b)
{
    return a % 13 == b % 13;
}

bool chainMatch (int a, int b)
{
    const int d = std::abs (a - b) % 13;
    return d == 1 || d == 12;
}

// The four values split into two pairs that each match by the rule.
bool twoPairs (const std::vector<int>& v, bool (*match) (int, int))
{
    return (match (v[0], v[1]) && match (v[2], v[3])) || (match (v[0], v[2]) && match (v[1], v[3]))
           || (match (v[0], v[3]) && match (v[1], v[2]));
}

class PackLevel : public ::testing::TestWithParam<LevelOf>
{
};

TEST_P (PackLevel, KeepsTheRulesOfThePack)
{
    const LevelOf of = GetParam ();
    const int number = of.number;
    // Only Pack01 sets card values or the stock's order.
    const bool first = of.pack == 1;
    pugi::xml_document doc;
    ASSERT_TRUE (doc.load_file (levelPath (of).c_str ())) << levelPath (of);
    const pugi::xml_node level = doc.child ("level");
    ASSERT_TRUE (level);
    EXPECT_EQ (level.attribute ("levelNumber").as_int (0), number);
    EXPECT_EQ (level.attribute ("numberOfReservePiles").as_int (0), stockPasses (of));
    const int bonus = level.attribute ("numberOfBonusCards").as_int (0);
    EXPECT_GE (bonus, 2);
    EXPECT_LE (bonus, 3);
    const int stock = level.attribute ("numberOfCardsInStockPile").as_int (0);
    EXPECT_GE (stock, 12);
    EXPECT_LE (stock, 24);

    const std::vector<Card> cards = readCards (level);
    const int n = int (cards.size ());
    EXPECT_GE (n, 24);
    EXPECT_LE (n, 40);
    // Every rank is dealt an even number of times only when the whole deck
    // of the level is a multiple of four.
    EXPECT_EQ ((n + stock) % 4, 0) << n << " board cards, " << stock << " in the stock";

    std::map<int, const Card*> byId;
    std::set<int> layers;
    int specials = 0;
    std::vector<int> assigned;
    for (const Card& c : cards)
    {
        EXPECT_TRUE (byId.emplace (c.id, &c).second) << "duplicate id " << c.id;
        layers.insert (c.z);
        specials += c.special ? 1 : 0;
        EXPECT_TRUE (c.hasValue) << "card " << c.id << " has no assignedValue";
        EXPECT_GE (c.value, -1) << "card " << c.id;
        EXPECT_LE (c.value, 51) << "card " << c.id;
        if (c.value != -1)
            assigned.push_back (c.value);
        EXPECT_EQ (c.angle, 0.0) << "card " << c.id << ": the links below assume unrotated cards";
        EXPECT_TRUE (c.x >= 40 && c.x <= 984 && c.y >= 56 && c.y <= 570)
            << "card " << c.id << " at " << c.x << " " << c.y;
    }
    EXPECT_GE (layers.size (), 2u);
    EXPECT_EQ (specials, 10);
    EXPECT_LE (bonus, n - specials);

    // The links are exactly the geometry: a card lies under every higher
    // card it overlaps, and two cards of one layer never overlap.
    for (const Card& a : cards)
    {
        std::set<int> under;
        std::set<int> over;
        for (const Card& b : cards)
        {
            if (&a == &b || !overlaps (a, b))
                continue;
            EXPECT_NE (a.z, b.z) << "cards " << a.id << " and " << b.id << " overlap in one layer";
            (a.z > b.z ? under : over).insert (b.id);
        }
        EXPECT_EQ (a.under, under) << "under of card " << a.id;
        EXPECT_EQ (a.over, over) << "over of card " << a.id;
    }

    if (first && number == 12)
    {
        ASSERT_EQ (assigned.size (), 4u);
        EXPECT_TRUE (twoPairs (assigned, pairsMatch));
        EXPECT_TRUE (twoPairs (assigned, chainMatch));
    }
    else
        EXPECT_TRUE (assigned.empty ()) << assigned.size () << " cards with a set value";

    const std::string deck = level.attribute ("deck").value ();
    if (first && number == 11)
    {
        std::istringstream in (deck);
        int v = 0;
        int set = 0;
        int unset = 0;
        int count = 0;
        while (in >> v)
        {
            ++count;
            EXPECT_GE (v, -1);
            EXPECT_LE (v, 51);
            (v == -1 ? unset : set) += 1;
        }
        EXPECT_TRUE (in.eof ()) << "deck \"" << deck << "\"";
        EXPECT_GT (set, 0);
        EXPECT_GT (unset, 0);
        EXPECT_LE (count, stock);
    }
    else
        EXPECT_EQ (deck, "");
}

// levelcheck lays the level out as the game does and warns about any data
// the game would misread; every level must pass it in both variants.
TEST_P (PackLevel, PassesLevelcheckInBothVariants)
{
    const LevelOf of = GetParam ();
    const std::string settings = std::string (ZC_RESOURCES_SOURCE) + "/data/share/main/other/gameplay_settings.xml";
    const testsupport::TemporaryFolder folder;
    const std::string err = folder / "levelcheck.err";
    for (const char* variant : {"", " --chain"})
    {
        const std::string command = std::string ("'") + ZC_LEVELCHECK + "'" + variant + " --settings '" + settings
                                    + "' '" + levelPath (of) + "' >/dev/null 2>'" + err + "'";
        const int status = std::system (command.c_str ());
        std::ifstream in (err);
        const std::string warnings ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char> ());
        EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << command;
        EXPECT_EQ (warnings, "") << levelPath (of) << variant;
    }
    std::filesystem::remove (err);
}

std::string levelName (const ::testing::TestParamInfo<LevelOf>& info)
{
    char name[16];
    std::snprintf (name, sizeof name, "level_%02d", info.param.number);
    return std::string (name);
}

INSTANTIATE_TEST_SUITE_P (Pack01, PackLevel, ::testing::ValuesIn (levelsOf (1, 12)), levelName);
INSTANTIATE_TEST_SUITE_P (Pack02, PackLevel, ::testing::ValuesIn (levelsOf (2, 10)), levelName);

// The tutorial names the cards of the first level by id.
TEST (PackLevelOne, NumbersItsTwentyFourCardsInOrder)
{
    pugi::xml_document doc;
    ASSERT_TRUE (doc.load_file (levelPath ({1, 1}).c_str ()));
    int expected = 0;
    for (pugi::xml_node e = doc.child ("level").child ("card"); e; e = e.next_sibling ("card"))
        EXPECT_EQ (e.attribute ("id").as_int (0), ++expected);
    EXPECT_EQ (expected, 24);
}
}
