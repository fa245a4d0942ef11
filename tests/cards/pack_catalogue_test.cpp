/*
 * Runs the pack catalogue end to end on real files: the fixture writes PackNN folders and zips
 * into the resources folder, then load() mounts and parses them through the global repository, and
 * the tests look at packs, mounted groups and reference counts. Edition properties, the current
 * player and the text table are global services that the catalogue reads when asked, so the
 * fixture resets them around the tests. Scores come from two sides: the descriptions and level
 * files give thresholds and maximums, while the player's progress records give what was earned.
 * Files must be in place before load(), and clear() has to undo whatever load() mounted.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <climits>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/text_table.h"
#include "engine/io/archive_password.h"
#include "engine/io/repository.h"
#include "engine/os/message_box.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/label.h"
#include "game/screens/level_pages.h"
#include "game/app/services.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/pack_progress.h"
#include "game/cards/player_solitaire.h"
#include "tests/media/sprite_fixture.h"
#include "tools/common/zip_writer.h"

namespace fs = std::filesystem;

namespace
{
// A level file with special and plain cards.
std::string levelXml (int special, int plain = 1)
{
    // Plain cards carry no isSpecial attribute, so levelXml (4) writes five cards of which four
    // count towards the pack's maximum score.
    std::string text = "<level>";
    for (int i = 0; i < special; ++i)
        text += "<card isSpecial=\"1\"/>";
    for (int i = 0; i < plain; ++i)
        text += "<card/>";
    return text + "</level>";
}

// A cell with the level-number and score labels.
const char* const kCellGui =
    "<GUI><WLABEL ID=\"2\" FONT=\"f.xml\" FONT_TEXTURE=\"f.png\" TEXT=\"x\"/>"
    "<WLABEL ID=\"3\" FONT=\"f.xml\" FONT_TEXTURE=\"f.png\" TEXT=\"x\"/></GUI>";

// The files of one pack: "Description.xml" and the levels, by entry name.
using Files = std::map<std::string, std::string>;

// A description whose levels hold the given special-card counts.
std::string description (const std::string& attributes, const std::vector<int>& specials,
                         const std::string& extra = "")
{
    // The extra text goes in front of the pack element, as its sibling, which is where a
    // resource_list belongs.
    std::string text = "<description>" + extra + "<pack " + attributes + "><levels cols=\"4\" rows=\"3\">";
    for (size_t i = 0; i < specials.size (); ++i)
        text += "<level file=\"l" + std::to_string (i) + ".xml\" size=\"160 110\" spaces=\"/\">" + kCellGui + "</level>";
    return text + "</levels></pack></description>";
}

// Ties the description to its levels by the shared index: {4, 6, 10} gives Description.xml naming
// l0.xml, l1.xml and l2.xml, and those three files with 4, 6 and 10 special cards. Both loops must
// build the same names, or load() would look for a level that was not written.
Files packFiles (const std::string& attributes, const std::vector<int>& specials, const std::string& extra = "")
{
    Files files {{"Description.xml", description (attributes, specials, extra)}};
    for (size_t i = 0; i < specials.size (); ++i)
        files["l" + std::to_string (i) + ".xml"] = levelXml (specials[i]);
    return files;
}

// Gives "(none)" for a null gui, an unknown id and an element that is not a label alike, so that a
// label that was emptied, which gives "", can be told from one that is not there.
std::wstring labelText (ZEK::ZC_GUI_CONTAINER* gui, int id)
{
    auto* label = gui ? dynamic_cast<ZEK::ZC_GUI_WLABEL*> (gui->findById (id)) : nullptr;
    return label ? label->getText () : L"(none)";
}

// Builds a record with one open level that holds all the values. A pack's score is their sum, so
// progress ("a", {10, 7}) stands for 17 points.
gPackProgress progress (const std::string& name, const std::vector<int>& values)
{
    gPackProgress record;
    record.name = name;
    gLevelInfo level;
    level.is_open = 1;
    level.values = values;
    record.levels.push_back (level);
    return record;
}
}

// Packs in the test process's resources folder, the repository over it with
// the engine's archive password; everything made is removed afterwards.
class PackCatalogue : public SpriteFixture
{
protected:
    // The base fixture goes first. The three services outlive a single test, so they are put back
    // to a known state here as well as in TearDown.
    void SetUp () override
    {
        SpriteFixture::SetUp ();
        g_repository = new ZCResourceRepository;
        // addZip encrypts its entries with this same password; the two must agree for zipped packs
        // to be readable.
        g_repository->archivePassword = ZEK::kDefaultArchivePassword;
        gcServices::getEditionProperties ()->dict.clear ();
        gcServices::setCurrentPlayer (nullptr);
        gcServices::setTextTable (nullptr);
    }

    void TearDown () override
    {
        // The packs go first, while the repository they are mounted in and the folders on disk are
        // still there. The catalogue is a member, so its destructor would run only after TearDown.
        catalogue.clear ();
        gcServices::getEditionProperties ()->dict.clear ();
        // Tests hand in the addresses of local players and tables, which are already destroyed
        // when TearDown runs, so the pointers must not reach the next test.
        gcServices::setCurrentPlayer (nullptr);
        gcServices::setTextTable (nullptr);
        for (const std::string& name : made)
        {
            // The overload taking an error code does not throw on a failed removal, so one
            // stubborn name does not keep the others, or the base teardown, from being handled.
            std::error_code error;
            fs::remove_all (resourcesDir () + name, error);
        }
        SpriteFixture::TearDown ();
    }

    // The name is noted before anything is created, so that a folder left half written by a
    // failure is still removed. Entry names are relative to the folder.
    void addFolder (const std::string& name, const Files& files)
    {
        made.push_back (name);
        fs::create_directories (resourcesDir () + name);
        for (const auto& [entry, text] : files)
            addText (name + "/" + entry, text);
    }

    // The archive gets the bare pack name, with no extension, so it stands exactly where a folder
    // of that name would. A failing ASSERT here returns from this helper only; the calling test
    // goes on.
    void addZip (const std::string& name, const Files& files)
    {
        made.push_back (name);
        ZipWriter writer;
        ASSERT_TRUE (writer.open (resourcesDir () + name));
        for (const auto& [entry, text] : files)
            ASSERT_TRUE (writer.add (entry, text.data (), text.size (), true, ZEK::kDefaultArchivePassword));
        ASSERT_TRUE (writer.close ());
    }

    // Every group's name, in mount order.
    static std::vector<std::string> groups ()
    {
        // The order matters to the callers: it shows that a pack's extra resource folders are
        // mounted right after the pack and before the next one.
        std::vector<std::string> names;
        for (const ZCResourceGroup* group : g_repository->groups)
            names.push_back (group->name);
        return names;
    }

    // The entries that still hold a reference, over all groups.
    static int referenced ()
    {
        // Counts entries, not references: the comparison adds 1 for an entry however many holders
        // it has.
        int count = 0;
        for (const ZCResourceGroup* group : g_repository->groups)
            for (const auto& [name, entry] : group->entries)
                count += entry->refCount > 0;
        return count;
    }

    gcPackCatalogue catalogue;
    // Names relative to the resources folder, for folders and zips alike; TearDown removes them.
    std::vector<std::string> made;
};

TEST_F (PackCatalogue, FolderAndZipPacksLoadUpToTheFirstGap)
{
    // The resource list holds an XML comment besides its item, and only the item may turn up in
    // resourceFolders. The two winning scores differ, so the 15 expected below shows that the
    // desktop value was picked.
    addFolder ("Pack01", packFiles ("name=\"first\" score_2_win=\"15\" score_2_win_mobile=\"12\" background=\"Pack01 bg.png\""
                                    " size=\"280 180.5\" show_lvl_number=\"true\"",
                                    {4, 6, 10}, "<resource_list><!-- art --><item value=\"Extra\"/></resource_list>"));
    addZip ("Pack02", packFiles ("name=\"second\"", {1, 2}));
    // With no Pack03 the search ends after Pack02, so this pack must be neither loaded nor
    // mounted.
    addFolder ("Pack04", packFiles ("name=\"never\"", {1}));
    addFolder ("Extra", {{"pic.xml", "<x/>"}});

    // Taken before load() because the fixture's device may already hold textures; only the
    // difference counts.
    const int textures = device ().liveTextures ();
    ASSERT_TRUE (catalogue.load ());
    EXPECT_EQ (device ().liveTextures (), textures) << "loading makes no texture";
    EXPECT_TRUE (draws ().empty ());

    ASSERT_EQ (catalogue.packs.size (), 2u) << "Pack04 lies past the gap";
    EXPECT_EQ (catalogue.findPack ("never"), nullptr);
    EXPECT_EQ (catalogue.resourceFolders, std::vector<std::string> {"Extra"});
    EXPECT_EQ (groups (), (std::vector<std::string> {"Pack01", "Extra", "Pack02"}));

    gcPack& first = *catalogue.getPack (0);
    EXPECT_EQ (first.getName (), "first");
    EXPECT_EQ (first.getFolder (), "Pack01");
    EXPECT_EQ (first.getIndex (), 0);
    EXPECT_EQ (first.getBackground (), "Pack01 bg.png");
    EXPECT_FLOAT_EQ (first.getSize ().x, 280.0f);
    EXPECT_FLOAT_EQ (first.getSize ().y, 180.5f);
    EXPECT_TRUE (first.getShowLevelNumber ());
    EXPECT_EQ (first.getLevelCount (), 3);
    EXPECT_EQ (first.getLevel (1)->file, "l1.xml");
    // The maximum is the number of special cards over all levels, 4 + 6 + 10 = 20. Plain cards add
    // nothing.
    EXPECT_EQ (first.getMaxScore (), 20);
    EXPECT_EQ (first.getScoreToWin (), 15);

    gcPack& second = *catalogue.getPack (1);
    EXPECT_EQ (second.getFolder (), "Pack02");
    EXPECT_EQ (second.getIndex (), 1);
    EXPECT_EQ (second.getMaxScore (), 3) << "the zip's levels are read with the archive password";
    EXPECT_FALSE (second.getShowLevelNumber ());

    // The grid: one cell per level under the cell's root, numbered from 1.
    gPages_Level* grid = first.getLevelPages ();
    EXPECT_EQ (grid->pack, &first);
    EXPECT_EQ (grid->clickedItem, nullptr);
    EXPECT_EQ (grid->container.parent, first.gui.root->transform);
    EXPECT_EQ (grid->cols, 4);
    ASSERT_EQ (grid->getItems ().size (), 3u);
    for (int i = 0; i < 3; ++i)
    {
        auto* cell = dynamic_cast<gLevel_Item*> (grid->getItem (i));
        ASSERT_NE (cell, nullptr);
        EXPECT_EQ (cell->id, uint32_t (i));
        EXPECT_TRUE (cell->showNumber);
        EXPECT_EQ (cell->separator, L"/");
        EXPECT_EQ (cell->numberText, std::to_wstring (i + 1));
        EXPECT_EQ (labelText (cell->gui, 2), std::to_wstring (i + 1));
        // The score label starts as "x" in the cell's GUI, so an empty text proves that building
        // the grid cleared it.
        EXPECT_EQ (labelText (cell->gui, 3), L"");
        EXPECT_EQ (cell->size.x, 160);
    }
    EXPECT_FALSE (dynamic_cast<gLevel_Item*> (second.getLevelPages ()->getItem (0))->showNumber);
}

// A gap at the very first number ends the search at once, and that is no failure: load() still
// returns true. With no pack left to check, "all won" holds trivially, even without a current
// player.
TEST_F (PackCatalogue, NoFirstPackIsAnEmptyCatalogueThatIsWon)
{
    addFolder ("Pack02", packFiles ("name=\"b\"", {1}));
    EXPECT_TRUE (catalogue.load ());
    EXPECT_TRUE (catalogue.packs.empty ());
    EXPECT_TRUE (catalogue.areAllPacksWon (0));
    EXPECT_TRUE (groups ().empty ());
}

// The number is padded to two digits but not cut to two: index 8 is Pack09, index 9 is Pack10 and
// index 99 is Pack100. Indices start at 0 and folder numbers at 1.
TEST_F (PackCatalogue, FolderNamesKeepTwoDigitsAtLeast)
{
    for (int i = 1; i <= 100; ++i)
    {
        char folder[16];
        std::snprintf (folder, sizeof folder, "Pack%02d", i);
        // These packs have no levels element, which is allowed, and the root element is called d
        // here and description elsewhere, so its name does not matter.
        addFolder (folder, {{"Description.xml", "<d><pack name=\"p" + std::to_string (i) + "\"/></d>"}});
    }
    ASSERT_TRUE (catalogue.load ());
    ASSERT_EQ (catalogue.packs.size (), 100u);
    for (auto [index, folder] : {std::pair {8, "Pack09"}, std::pair {9, "Pack10"}, std::pair {99, "Pack100"}})
    {
        EXPECT_EQ (catalogue.getPack (unsigned (index))->getFolder (), folder);
        EXPECT_EQ (catalogue.getPack (unsigned (index))->getIndex (), index);
    }
}

TEST_F (PackCatalogue, AbsentAttributesAndSpecialFlags)
{
    // Only "card" elements whose flag reads true count; only element children
    // of "levels" are levels.
    const std::string cards = "<level><card isSpecial=\"yes\"/><card isSpecial=\"True\"/><card isSpecial=\"0\"/>"
                              "<card/><card isSpecial=\"false\"/><other isSpecial=\"1\"/></level>";
    // The levels element has four child nodes, a comment, a text and two elements, and only the
    // two elements become levels.
    addFolder ("Pack01", {{"Description.xml", "<d><pack><levels><!-- one -->text<level file=\"a.xml\"/><level/>"
                                              "</levels></pack></d>"},
                          {"a.xml", cards}});
    // A description without a pack element still counts as found, so the pack takes up index 1 and
    // does not end the search.
    addFolder ("Pack02", {{"Description.xml", "<d/>"}});
    ASSERT_TRUE (catalogue.load ());
    ASSERT_EQ (catalogue.packs.size (), 2u);

    gcPack& pack = *catalogue.getPack (0);
    EXPECT_EQ (pack.getName (), "");
    EXPECT_EQ (pack.scoreToWin, 0);
    EXPECT_EQ (pack.scoreToWinMobile, 0);
    EXPECT_EQ (pack.getBackground (), "");
    EXPECT_EQ (pack.getSize ().x, 0.0f);
    EXPECT_EQ (pack.getSize ().y, 0.0f);
    EXPECT_FALSE (pack.getShowLevelNumber ());
    ASSERT_EQ (pack.getLevelCount (), 2);
    // "yes" and "True" count. "0", "false" and a card without the flag do not, nor does the
    // flagged element that is not a card.
    EXPECT_EQ (pack.getLevel (0)->specialCards, 2);
    EXPECT_EQ (pack.getLevel (1)->file, "") << "a level without file reads nothing";
    EXPECT_EQ (pack.getLevel (1)->specialCards, 0);
    // Index 2 equals the level count, the first one out of range; it and negative indices give
    // null.
    EXPECT_EQ (pack.getLevel (2), nullptr);
    EXPECT_EQ (pack.getLevel (-1), nullptr);
    // A cell without GUI is still a cell; it has no labels to fill.
    ASSERT_EQ (pack.getLevelPages ()->getItems ().size (), 2u);
    EXPECT_EQ (pack.getLevelPages ()->getItem (0)->gui, nullptr);

    // A description without "pack" gives a pack with only its place.
    gcPack& bare = *catalogue.getPack (1);
    EXPECT_EQ (bare.getFolder (), "Pack02");
    EXPECT_EQ (bare.getIndex (), 1);
    EXPECT_EQ (bare.getLevelCount (), 0);
    EXPECT_TRUE (bare.gui.root->children.empty ());
}

TEST_F (PackCatalogue, CellLabelsAreSkippedWhenMissingAndOnlyThePackCellIsLocalised)
{
    // The one row maps the key "title" to "Title". The two differ only in case, enough to tell a
    // localised label from one left alone.
    pugi::xml_document rows;
    ASSERT_TRUE (rows.load_string ("<Table><Row><Cell><Data>title</Data></Cell><Cell><Data>Title</Data></Cell></Row></Table>"));
    ZCTextTable table;
    table.readRows (rows.child ("Table").child ("Row"));
    gcServices::setTextTable (&table);

    pugi::xml_document document;
    ASSERT_TRUE (document.load_string (
        "<pack name=\"p\"><GUI><WLABEL ID=\"2\" FONT=\"f.xml\" FONT_TEXTURE=\"f.png\" TEXT=\"title\"/></GUI><levels>"
        "<level><GUI><WLABEL ID=\"3\" FONT=\"f.xml\" FONT_TEXTURE=\"f.png\" TEXT=\"title\"/></GUI></level>"
        "<level><GUI><IMAGE ID=\"2\" TEXTURE=\"t.png\"/><WLABEL ID=\"4\" FONT=\"f.xml\" FONT_TEXTURE=\"f.png\" TEXT=\"title\"/></GUI></level>"
        "</levels></pack>"));
    // Built straight from the XML node, without catalogue or files. The levels name no file, so no
    // level file has to exist.
    gcPack pack (document.child ("pack"), 3, "PackX");
    EXPECT_EQ (labelText (&pack.gui, 2), L"Title");
    ZCPagesItem* onlyScore = pack.getLevelPages ()->getItem (0);
    EXPECT_EQ (labelText (onlyScore->gui, 3), L"") << "label 3 emptied, label 2 absent";
    ZCPagesItem* imageTwo = pack.getLevelPages ()->getItem (1);
    // Id 2 is an image here, so finding the element is not enough: the number may be written only
    // after checking that it is a label.
    EXPECT_NE (imageTwo->gui->findById (2), nullptr) << "an element 2 that is no label is left alone";
    EXPECT_EQ (labelText (imageTwo->gui, 4), L"title") << "the grid is not localised";

    // The same XML gives the raw key once the table is gone, so the table is looked up anew for
    // each pack that is built. Resetting it also drops the pointer to the local table.
    gcServices::setTextTable (nullptr);
    gcPack plain (document.child ("pack"), 0, "PackY");
    EXPECT_EQ (labelText (&plain.gui, 2), L"title") << "no table, no localisation";
}

// The mobile threshold applies only if "inapp" is a non-empty text. A bool or an int under that
// key leaves the desktop threshold in force, even when true or 1. The same pack object serves all
// cases, so the choice is made on each call and not when the pack is built.
TEST_F (PackCatalogue, ScoreToWinFollowsTheInappText)
{
    pugi::xml_document document;
    ASSERT_TRUE (document.load_string ("<pack score_2_win=\"15\" score_2_win_mobile=\"12\"/>"));
    gcPack pack (document.child ("pack"), 0, "Pack01");
    struct Case
    {
        const char* what;
        void (*set) (ZEK::gPlist*);
        int expected;
    };
    const Case cases[] = {
        {"absent", [] (ZEK::gPlist*) {}, 15},
        {"text", [] (ZEK::gPlist* p) { p->setString ("inapp", "yes"); }, 12},
        {"empty text", [] (ZEK::gPlist* p) { p->setString ("inapp", ""); }, 15},
        {"bool", [] (ZEK::gPlist* p) { p->setBool ("inapp", true); }, 15},
        {"int", [] (ZEK::gPlist* p) { p->setInt ("inapp", 1); }, 15},
    };
    for (const Case& c : cases)
    {
        // The properties are shared by the whole process, so a value set by the previous case has
        // to go before the next is set.
        gcServices::getEditionProperties ()->dict.clear ();
        c.set (gcServices::getEditionProperties ());
        // The expected score doubles as the expected flag: 12 is the mobile value, so it may
        // appear only when the in-app setting is present.
        EXPECT_EQ (gcServices::hasInappConfig (), c.expected == 12) << c.what;
        EXPECT_EQ (pack.getScoreToWin (), c.expected) << c.what;
    }
}

TEST_F (PackCatalogue, MissingScoreAndWonPacksAgainstTheProgress)
{
    addFolder ("Pack01", packFiles ("name=\"a\" score_2_win=\"15\"", {20}));
    // The largest int as threshold lets the cases below reach the edge of the subtraction, and the
    // small mobile value is used at the end of the test.
    addFolder ("Pack02", packFiles ("name=\"b\" score_2_win=\"2147483647\" score_2_win_mobile=\"5\"", {1}));
    ASSERT_TRUE (catalogue.load ());

    // No player: no progress, nothing missing, nothing won.
    EXPECT_EQ (catalogue.getPackProgress ("a", 0), nullptr);
    EXPECT_EQ (catalogue.getMissingScore ("a", 0), 0);
    // Nothing missing is not the same as won: a pack without a progress record reports 0 missing
    // points, yet keeps areAllPacksWon from being true.
    EXPECT_FALSE (catalogue.areAllPacksWon (0));

    gPlayer_Solitaire player;
    gcServices::setCurrentPlayer (&player);
    EXPECT_EQ (catalogue.getMissingScore ("a", 0), 0) << "no progress for the pack";

    struct Case
    {
        std::vector<int> a, b;
        int missingA, missingB;
        bool won;
    };
    // Missing is the threshold minus the sum of the values, never below 0: 15 - 13 = 2, while 10 +
    // 7 = 17 gives 0. For pack b with -5 the true difference, INT_MAX + 5, does not fit an int, so
    // INT_MAX is expected in its place.
    const Case cases[] = {
        {{13}, {INT_MAX}, 2, 0, false},
        {{10, 7}, {INT_MAX}, 0, 0, true},
        {{15}, {INT_MAX}, 0, 0, true}, // exactly the threshold
        {{15}, {INT_MAX - 1}, 0, 1, false},
        {{15}, {-5}, 0, INT_MAX, false}, // the difference is wider than i32
    };
    for (const Case& c : cases)
    {
        player.packs_easy = {progress ("a", c.a), progress ("b", c.b)};
        EXPECT_EQ (catalogue.getMissingScore ("a", 0), c.missingA);
        EXPECT_EQ (catalogue.getMissingScore ("b", 0), c.missingB);
        EXPECT_EQ (catalogue.areAllPacksWon (0), c.won);
    }
    EXPECT_EQ (catalogue.getMissingScore ("nowhere", 0), 0);

    // The hard list is its own; any other difficulty is the current list.
    player.packs_easy = {progress ("a", {15}), progress ("b", {INT_MAX})};
    player.packs_hard = {progress ("a", {15})};
    EXPECT_FALSE (catalogue.areAllPacksWon (1)) << "no hard progress for b";
    EXPECT_EQ (catalogue.getMissingScore ("a", 1), 0);
    player.packs_hard.push_back (progress ("b", {INT_MAX}));
    EXPECT_TRUE (catalogue.areAllPacksWon (1));
    // Only the hard list now falls short, 15 - 14 = 1, while the easy list is still fully won. So
    // an answer of 1 for difficulty 2 can come only from the current, hard list.
    player.packs_hard[0] = progress ("a", {14});
    player.setDifficulty (1);
    EXPECT_EQ (catalogue.getMissingScore ("a", 2), 1);
    EXPECT_FALSE (catalogue.areAllPacksWon (2));
    EXPECT_TRUE (catalogue.areAllPacksWon (0));

    // The mobile score to win counts in an in-app edition.
    gcServices::getEditionProperties ()->setString ("inapp", "yes");
    // Pack b now needs its mobile score of 5, and 3 points leave 2 missing; against the desktop
    // threshold the gap would be far larger.
    player.packs_easy[1] = progress ("b", {3});
    EXPECT_EQ (catalogue.getMissingScore ("b", 0), 2);
}

TEST_F (PackCatalogue, CurrentPackAndLevel)
{
    addFolder ("Pack01", packFiles ("", {1, 2}));                  // nameless
    addFolder ("Pack02", packFiles ("name=\"two\"", {3, 4, 5}));
    addFolder ("Pack03", packFiles ("name=\"three\"", {6}));
    ASSERT_TRUE (catalogue.load ());
    gPlayer_Solitaire player;
    gcServices::setCurrentPlayer (&player);
    // The nameless pack has a progress record too, so the null results below come from having no
    // current pack, not from missing progress.
    player.packs_easy = {progress ("", {1}), progress ("two", {3})};

    // Nothing chosen: the nameless pack is not current, though findPack ("") finds it.
    EXPECT_EQ (catalogue.getCurrentPackName (), "");
    EXPECT_EQ (catalogue.getCurrentLevelIndex (), -1);
    EXPECT_EQ (catalogue.findPack (""), catalogue.getPack (0));
    // A level index alone selects nothing: without a current pack there is no current level,
    // although index 0 exists in all three packs.
    catalogue.setCurrentLevelIndex (0);
    EXPECT_EQ (catalogue.getCurrentPack (), nullptr);
    EXPECT_EQ (catalogue.getCurrentPackIndex (), -1);
    EXPECT_EQ (catalogue.getCurrentLevel (), nullptr);
    EXPECT_EQ (catalogue.getCurrentPackProgress (), nullptr);
    EXPECT_EQ (catalogue.getCurrentLevelInfo (), nullptr);
    catalogue.setCurrentPackByIndex (0);
    EXPECT_EQ (catalogue.getCurrentPack (), nullptr) << "choosing the nameless pack chooses none";

    catalogue.setCurrentPackByIndex (1);
    EXPECT_EQ (catalogue.getCurrentPackName (), "two");
    // Three packs make 3 the first index out of range. An outside pack index is ignored and the
    // earlier choice stays.
    for (int outside : {5, -1, 3})
    {
        catalogue.setCurrentPackByIndex (outside);
        EXPECT_EQ (catalogue.getCurrentPackName (), "two") << outside;
    }
    EXPECT_EQ (catalogue.getCurrentPack (), catalogue.getPack (1));
    EXPECT_EQ (catalogue.getCurrentPackIndex (), 1);
    catalogue.setCurrentLevelIndex (2);
    EXPECT_EQ (catalogue.getCurrentLevel ()->specialCards, 5);
    // Compares addresses: the catalogue returns a pointer into the player's own list, not a copy.
    // It is therefore fetched again after the list is replaced further down.
    EXPECT_EQ (catalogue.getCurrentPackProgress (), &player.packs_easy[1]);
    EXPECT_EQ (catalogue.getCurrentLevelInfo (), nullptr) << "the progress holds one level";
    catalogue.setCurrentLevelIndex (0);
    EXPECT_EQ (catalogue.getCurrentLevelInfo (), &player.packs_easy[1].levels[0]);
    // Unlike a pack index, a level index out of range does replace the earlier choice, and the
    // lookups then give null.
    for (int outside : {3, -1, INT_MAX})
    {
        catalogue.setCurrentLevelIndex (outside);
        EXPECT_EQ (catalogue.getCurrentLevel (), nullptr) << outside;
        EXPECT_EQ (catalogue.getCurrentLevelInfo (), nullptr) << outside;
    }

    // The current difficulty picks the list.
    catalogue.setCurrentLevelIndex (0);
    player.setDifficulty (1);
    EXPECT_EQ (catalogue.getCurrentPackProgress (), nullptr);
    player.packs_hard = {progress ("two", {9})};
    EXPECT_EQ (catalogue.getCurrentPackProgress (), &player.packs_hard[0]);

    // Setting a name does not check it: the earlier pack is dropped even though no pack is called
    // "gone".
    catalogue.setCurrentPackName ("gone");
    EXPECT_EQ (catalogue.getCurrentPack (), nullptr);
    EXPECT_EQ (catalogue.getCurrentPackIndex (), -1);
    gcServices::setCurrentPlayer (nullptr);
    catalogue.setCurrentPackName ("two");
    EXPECT_EQ (catalogue.getCurrentPackProgress (), nullptr) << "no player";
}

TEST_F (PackCatalogue, ClearLeavesNothingMountedAndLoadsAgainAlike)
{
    // Pack01's cells show a picture of the pack's own.
    addFolder ("Pack01", {{"Description.xml", "<d><resource_list><item value=\"Art\"/><item value=\"\"/></resource_list>"
                                              "<pack name=\"a\"><levels><level file=\"l.xml\"><GUI>"
                                              "<IMAGE ID=\"1\" TEXTURE=\"Pack01 cell.png\"/></GUI></level></levels></pack></d>"},
                          {"l.xml", levelXml (2)}});
    // On disk the picture is cell.png inside Pack01; as a resource its name is the group and the
    // file joined by a space, "Pack01 cell.png".
    addPicture ("Pack01/cell.png", 4, 4);
    addZip ("Pack02", packFiles ("name=\"b\"", {1}, "<resource_list><item value=\"Art\"/></resource_list>"));
    addFolder ("Art", {{"x.xml", "<x/>"}});
    ASSERT_EQ (g_repository->load (""), 1);
    // Taken after the main repository is loaded and before the first pack is mounted, so the check
    // in the loop shows that clear() removes only what the catalogue added.
    const size_t mainEntries = g_repository->entries.size ();

    // The second round repeats all checks after a clear(), which would reveal a leftover group,
    // reference or current pack.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE (catalogue.load ());
        ASSERT_EQ (catalogue.packs.size (), 2u);
        EXPECT_EQ (catalogue.getPack (0)->getMaxScore (), 2);
        EXPECT_EQ (catalogue.resourceFolders, (std::vector<std::string> {"Art", "Art"})) << "the empty value is skipped";
        // Both packs ask for Art and resourceFolders lists it twice, but it is mounted once, at
        // the place of its first request. clear() must cope with the second listing, whose group
        // is already gone.
        EXPECT_EQ (groups (), (std::vector<std::string> {"Pack01", "Art", "Pack02"}));
        EXPECT_EQ (referenced (), 0) << "descriptions and levels are given back";
        // A current pack is chosen only so that clear() has something to reset.
        catalogue.setCurrentPackByIndex (1);

        // A grid that is shown holds its pictures until its pack goes.
        catalogue.getPack (0)->getLevelPages ()->activate ();
        EXPECT_EQ (refCount ("Pack01 cell.png"), 1);
        catalogue.clear ();
        EXPECT_TRUE (catalogue.packs.empty ());
        EXPECT_TRUE (catalogue.resourceFolders.empty ());
        EXPECT_EQ (catalogue.getCurrentPackName (), "");
        EXPECT_TRUE (groups ().empty ());
        EXPECT_EQ (g_repository->entries.size (), mainEntries) << "the main repository stays";
        // Clearing an already empty catalogue must do no harm, as happens when TearDown calls it
        // once more.
        catalogue.clear ();
        EXPECT_TRUE (groups ().empty ());
    }
}

TEST_F (PackCatalogue, MissingDescriptionOrLevelEndsTheProcessNamingIt)
{
    // In this style the death test runs in a freshly started process, which goes through the test
    // body again up to the statement, instead of in a bare fork.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    addFolder ("Pack01", packFiles ("name=\"a\"", {1}));
    addFolder ("Pack02", {{"Other.xml", "<d/>"}});
    // The extra parentheses keep the comma expression one macro argument. Both calls run in the
    // child process, so taking away the message sink does not affect this one, and the matcher
    // looks at what the child wrote to stderr.
    EXPECT_EXIT ((os::setMessageSink (nullptr), catalogue.load ()), testing::ExitedWithCode (255),
                 testing::HasSubstr ("Pack02 Description.xml"));

    // Without Pack02 the missing description is no longer an error but the end of the search.
    // Pack01 still lists l0.xml, so removing that file leaves the level as the only thing missing.
    fs::remove_all (resourcesDir () + "Pack02");
    fs::remove (resourcesDir () + "Pack01/l0.xml");
    EXPECT_EXIT ((os::setMessageSink (nullptr), catalogue.load ()), testing::ExitedWithCode (255),
                 testing::HasSubstr ("Pack01 l0.xml"));
}
