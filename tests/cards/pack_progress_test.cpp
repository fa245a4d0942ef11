/*
 * Checks how a pack record adds up, looks up and stores its levels, and how a player's easy and
 * hard lists use such records. Cases are plain data that packOf and make turn into objects; the
 * stream test compares real files with bytes laid out by Composer. The scoring rule and the pack
 * catalogue are shared through gcServices, so a test that sets one takes it out again before it
 * ends.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/data/binary_file.h"
#include "game/app/services.h"
#include "game/cards/pack_catalogue.h"
#include "tests/cards/player_fixture.h"

using namespace players;

namespace
{
// The edition's "bowling" for the life of the object.
struct Bowling
{
    explicit Bowling (bool on)
    {
        if (on)
            gcServices::getEditionProperties ()->setBool ("bowling", true);
    }
    // Erases the key even if the constructor did not set it, so one case's rule cannot reach the
    // next. A value set earlier is not put back.
    ~Bowling () { gcServices::getEditionProperties ()->dict.erase ("bowling"); }
};

// A level record that is not open. Its values count in a plain sum; under bowling they add nothing
// themselves but still serve as bonus rolls for an earlier strike or spare.
Level closed (std::vector<int32_t> values)
{
    return Level {0, std::move (values)};
}
}

TEST (PackScore, PlainAndBowling)
{
    struct Case
    {
        const char* what;
        bool bowling;
        std::vector<Level> levels;
        // Index of the last level to add, itself included; -1 or an index past the end takes the
        // whole pack.
        int lastLevel;
        int expected;
    };
    // Under bowling a single 10 is a strike and adds the next two rolls; two values making 10 are
    // a spare and add the next one. So {10}, {10}, {4} gives (10 + 10 + 4) + (10 + 4) + 4 = 42.
    // Rolls missing at the end add nothing. An empty record passes for one roll of 0: {10}, {},
    // {6, 1} gives (10 + 0 + 6) + 7 = 23. With lastLevel 0 the bonus still looks past that level,
    // so {10}, {3, 4} gives 17.
    const Case cases[] = {
        {"plain sum", false, {{1, {3}}, {1, {2, 4}}, {1, {}}}, -1, 9},
        {"plain up to level 0", false, {{1, {3}}, {1, {2, 4}}, {1, {}}}, 0, 3},
        {"plain past the end is all", false, {{1, {3}}, {1, {2, 4}}}, 7, 9},
        {"plain counts closed levels", false, {closed ({5}), {1, {3}}}, -1, 8},
        {"no levels", true, {}, -1, 0},
        {"plain clamps high", false, {{1, {INT_MAX}}, {1, {INT_MAX, 1}}}, -1, INT_MAX},
        {"plain clamps low", false, {{1, {INT_MIN}}, {1, {-1}}}, -1, INT_MIN},
        {"strike then open frame", true, {{1, {10}}, {1, {3, 4}}}, -1, 24},
        {"spare then one roll", true, {{1, {7, 3}}, {1, {5}}}, -1, 20},
        {"two strikes then four", true, {{1, {10}}, {1, {10}}, {1, {4}}}, -1, 42},
        {"strike in the last record", true, {{1, {3}}, {1, {10}}}, -1, 13},
        {"spare in the last record", true, {{1, {4, 6}}}, -1, 10},
        {"closed frame lends its rolls", true, {{1, {10}}, closed ({3, 4})}, -1, 17},
        {"closed frame lends to a spare", true, {{1, {7, 3}}, closed ({5})}, -1, 15},
        {"zero frame lends its rolls", true, {{1, {10}}, {1, {0}}, {1, {4}}}, -1, 18},
        {"strike, one roll, nothing after", true, {{1, {10}}, {1, {4}}}, -1, 18},
        {"strike onto an empty record", true, {{1, {10}}, {1, {}}, {1, {6, 1}}}, -1, 23},
        {"bonus from after lastLevel", true, {{1, {10}}, {1, {3, 4}}}, 0, 17},
        {"strike bonus two records ahead", true, {{1, {10}}, {1, {10}}, {1, {4}}}, 0, 24},
        {"(10, 0) is a spare", true, {{1, {10, 0}}, {1, {5}}}, -1, 20},
        {"three values: no bonus", true, {{1, {5, 3, 2}}, {1, {5}}}, -1, 15},
        {"bowling clamps", true, {{1, {INT_MAX}}, {1, {INT_MAX}}}, -1, INT_MAX},
    };
    for (const Case& c : cases)
    {
        Bowling bowling (c.bowling);
        gPackProgress pack = packOf ({"P", -1, c.levels});
        EXPECT_EQ (pack.getScore (c.lastLevel), c.expected) << c.what;
        if (c.lastLevel < 0)
        {
            EXPECT_EQ (pack.getTotalScore (), c.expected) << c.what;
        }
    }
}

TEST (PackProgress, LevelsAndValues)
{
    gPackProgress pack = packOf ({"P", -1, {{1, {3, 4}}, closed ({})}});
    EXPECT_EQ (pack.getLevel (-1), nullptr);
    EXPECT_EQ (pack.getLevel (2), nullptr);
    ASSERT_NE (pack.getLevel (1), nullptr);
    EXPECT_EQ (pack.getLevel (0)->getValue (1), 4);
    // Level 0 holds two values; reading past them gives 0, not an error.
    EXPECT_EQ (pack.getLevel (0)->getValue (2), 0);
    EXPECT_TRUE (pack.hasOpenLevel ());
    pack.levels[0].is_open = 0;
    EXPECT_FALSE (pack.hasOpenLevel ());
    pack.reset ();
    ASSERT_EQ (pack.levels.size (), 1u);
    EXPECT_EQ (pack.levels[0].is_open, 1);
    EXPECT_TRUE (pack.levels[0].values.empty ());
}

TEST (PackProgress, StreamRecords)
{
    TempFolder dir;
    const std::string path = dir.file ("pack");

    // A record written and read back; a new record keeps last_level -1.
    const gPackProgress written = packOf ({"Pack01", -1, {{1, {3, -4}}, closed ({})}});
    {
        ZCBinaryFile file;
        ASSERT_TRUE (file.open (path.c_str ()));
        written.writeToStream (file);
    }
    Composer expected;
    expected.pack ({"Pack01", -1, {{1, {3, -4}}, closed ({})}});
    const std::string bytes = readBytes (path);
    ASSERT_EQ (bytes, expected.bytes);
    {
        ZCBinaryFile file;
        ASSERT_TRUE (file.openRead (path.c_str ()));
        gPackProgress read;
        ASSERT_TRUE (read.readFromStream (file));
        expectPack (read, {"Pack01", -1, {{1, {3, -4}}, closed ({})}});
    }
    // Every cut is a short read.
    for (size_t cut = 0; cut < bytes.size (); ++cut)
    {
        // The record is 36 bytes: 4 + 6 for the name, 4 for last_level, 4 for the level count, 1 +
        // 4 + 8 for the first level and 1 + 4 for the second. Cuts run from 0 to 35, so even one
        // lost byte must be reported.
        writeBytes (path, bytes.substr (0, cut));
        ZCBinaryFile file;
        ASSERT_TRUE (file.openRead (path.c_str ()));
        gPackProgress read;
        EXPECT_FALSE (read.readFromStream (file)) << cut;
    }
    // A count of 0 or less, read as signed, reads no records.
    for (int32_t count : {0, -1, INT_MIN})
    {
        Composer c;
        c.text ("P");
        c.i32 (5);
        c.i32 (count); // levels
        // Four bytes, while the shortest level takes five (open byte and value count). A reader
        // that took -1 for a huge unsigned count would start on them, run short and return false.
        c.bytes += "tail";
        writeBytes (path, c.bytes);
        ZCBinaryFile file;
        ASSERT_TRUE (file.openRead (path.c_str ()));
        gPackProgress read;
        EXPECT_TRUE (read.readFromStream (file)) << count;
        EXPECT_TRUE (read.levels.empty ()) << count;
        EXPECT_EQ (read.last_level, 5);

        Composer level;
        level.u8 (1);
        level.i32 (count); // values
        writeBytes (path, level.bytes);
        ZCBinaryFile levelFile;
        ASSERT_TRUE (levelFile.openRead (path.c_str ()));
        gLevelInfo info;
        EXPECT_TRUE (info.readFromStream (levelFile)) << count;
        EXPECT_TRUE (info.values.empty ()) << count;
    }
}

TEST (PlayerPacks, OpenResetAndLastLevel)
{
    // The last argument picks the list, 0 for easy and 1 for hard. Opening a pack twice must leave
    // one record, which starts with one open, empty level.
    gPlayer_Solitaire player;
    player.openPack ("Pack01", 0);
    player.openPack ("Pack01", 0);
    ASSERT_EQ (player.packs_easy.size (), 1u);
    expectPack (player.packs_easy[0], {"Pack01", -1, {{1, {}}}});
    EXPECT_TRUE (player.packs_hard.empty ());

    player.openNextLevel ("Pack01", 0);
    player.openNextLevel ("Missing", 0);
    EXPECT_EQ (player.packs_easy[0].levels.size (), 2u);
    ASSERT_NE (player.getLevelInfo ("Pack01", 1, 0), nullptr);
    EXPECT_EQ (player.getLevelInfo ("Pack01", 2, 0), nullptr);
    EXPECT_EQ (player.getLevelInfo ("Pack01", 0, 1), nullptr);
    EXPECT_EQ (player.findPackProgress ("pack01", 0), nullptr);
    player.findPackProgress ("Pack01", 0)->reset ();
    expectPack (player.packs_easy[0], {"Pack01", -1, {{1, {}}}});

    // Difficulty 5 is the current list, which follows the difficulty.
    player.setDifficulty (1);
    player.openPack ("Pack01", 5);
    ASSERT_EQ (player.packs_hard.size (), 1u);
    EXPECT_EQ (player.findPackProgress ("Pack01", 5), &player.packs_hard[0]);

    // setLastLevel takes no difficulty and writes to the current list, now the hard one, so the
    // easy record stays at -1. An unknown name makes no record.
    player.setLastLevel ("Pack01", 3);
    player.setLastLevel ("Missing", 4);
    EXPECT_EQ (player.packs_hard[0].last_level, 3);
    EXPECT_EQ (player.packs_easy[0].last_level, -1);
    EXPECT_EQ (player.packs_hard.size (), 1u);
}

// What unlocks hard mode in these cases is an open level in the second easy record; having two
// records is not enough.
TEST (PlayerPacks, HardModeUnlock)
{
    struct Case
    {
        const char* what;
        std::vector<Pack> easy;
        bool unlocked;
    };
    const Case cases[] = {
        {"one record", {{"A", -1, {{1, {}}}}}, false},
        {"two records, second open", {{"A", -1, {closed ({})}}, {"B", -1, {closed ({}), {1, {}}}}}, true},
        {"two records, second closed", {{"A", -1, {{1, {}}}}, {"B", -1, {closed ({1})}}}, false},
        {"two records, second without levels", {{"A", -1, {{1, {}}}}, {"B", -1, {}}}, false},
    };
    for (const Case& c : cases)
    {
        Player data;
        data.easy = c.easy;
        // This list would meet the rule by itself, so a check that looked here instead of at easy
        // would turn the false cases true.
        data.hard = {{"Z", -1, {{1, {}}}}, {"Y", -1, {{1, {}}}}};
        std::unique_ptr<gPlayer_Solitaire> player (make (data));
        EXPECT_EQ (player->isHardModeUnlocked (), c.unlocked) << c.what;
    }
}

TEST (PlayerPacks, CountsAndTotals)
{
    Player data;
    // The totals are 4 + 6 = 10, 3 and 0, hence 13 below. The hard sum would be INT_MAX + 1, so it
    // clamps.
    data.easy = {{"A", -1, {{1, {4}}, {1, {6}}}}, {"B", -1, {{1, {3}}}}, {"Gone", -1, {{1, {0}}}}};
    data.hard = {{"A", 2, {{1, {INT_MAX}}}}, {"B", 0, {{1, {1}}}}};
    std::unique_ptr<gPlayer_Solitaire> player (make (data));

    EXPECT_EQ (player->getTotalScoreEasy (), 13);
    EXPECT_EQ (player->getTotalScoreHard (), INT_MAX);
    // The threshold is inclusive: 3 counts the totals 10 and 3, and 0 also counts the pack whose
    // total is 0.
    EXPECT_EQ (player->countPacksWithScore (3, 0), 2);
    EXPECT_EQ (player->countPacksWithScore (0, 0), 3);
    EXPECT_EQ (player->countPacksWithScore (2, 1), 1);

    // Without a catalogue no pack counts.
    gcServices::setPackCatalogue (nullptr);
    EXPECT_EQ (player->countPerfectPacks (0), 0);

    gcPackCatalogue catalogue;
    pugi::xml_document empty;
    const pugi::xml_node element = empty.append_child ("pack");
    for (const auto& [name, cards] : std::vector<std::pair<std::string, std::vector<int>>> {{"A", {4, 6}}, {"B", {2, 2}}})
    {
        auto* pack = new gcPack (element, int (catalogue.packs.size ()), "");
        pack->name = name;
        for (int n : cards)
            pack->levels.push_back ({"level.xml", n});
        catalogue.packs.push_back (pack);
    }
    EXPECT_EQ (catalogue.findPack ("A")->getMaxScore (), 10);
    EXPECT_EQ (catalogue.getPack (1)->getLevel (1)->specialCards, 2);
    EXPECT_EQ (catalogue.getPack (2), nullptr);
    EXPECT_EQ (catalogue.getPack (0)->getLevel (2), nullptr);
    gcServices::setPackCatalogue (&catalogue);
    // "A" is perfect; "B" is not; "Gone" (total 0) is not in the catalogue.
    EXPECT_EQ (player->countPerfectPacks (0), 1);
    // Hard "A" totals INT_MAX against a maximum of 10 and does not count, so a total over the
    // maximum is not perfect.
    EXPECT_EQ (player->countPerfectPacks (1), 0);
    // The service was given the address of a local object, so it is cleared before catalogue goes
    // out of scope.
    gcServices::setPackCatalogue (nullptr);
}
