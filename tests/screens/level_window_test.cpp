// The level window: the pack's level cells opened by the player's progress,
// the clicks that start a level, the score sheet, and who owns the grids.
#include <string>
#include <vector>

#include "engine/io/repository.h"
#include "game/cards/pack_progress.h"
#include "game/screens/level_pages.h"
#include "game/screens/level_window.h"
#include "tests/screens/level_windows_fixture.h"

using namespace levelwindows;

namespace
{
// Length of the packs built here; the open lists in the first test have one entry for each of
// these levels.
constexpr int kLevels = 5;

std::string textOf (ZCPagesItem* item, int id)
{
    // Cell, gui and label may each be missing; any of them gives "(no label)", which cannot be
    // mistaken for a label that is there but empty.
    auto* label = item && item->gui ? dynamic_cast<ZEK::ZC_GUI_WLABEL*> (item->gui->findById (id)) : nullptr;
    return label ? pugi::as_utf8 (label->getText ()) : "(no label)";
}

// One level's cell: its picture, label 2 the number, label 3 the score.
std::string levelCell (const std::string& file, const std::string& texture)
{
    return "<level file=\"" + file + "\" size=\"160 110\" spaces=\"/\"><GUI><IMAGE ID=\"1\" TEXTURE=\"" + texture +
           "\"/>" + label (2, "") + label (3, "") + "</GUI></level>";
}

// Level numbers in the sheet count from one, while the grid's items count from zero: getItem (0)
// is the cell for level 1.
std::string scoreSheet ()
{
    std::string xml = "<pages cols=\"6\" rows=\"2\" pos=\"512 680\">";
    for (int n = 1; n <= 3; ++n)
        xml += "<cell level=\"" + std::to_string (n) + "\" spaces=\"/\" size=\"130 72\"><GUI>" + label (1, "") +
               label (2, "") + label (3, "") + "</GUI></cell>";
    return xml + "</pages>";
}
}

// Holds a game world with the level window and its confirmation loaded. A test adds a pack, sets
// the player's progress in it and then shows the window. That order matters, as the cells are
// filled from the progress when the window is shown.
class LevelWindow : public LevelWindowsFixture
{
protected:
    gameplaytest::World* world = nullptr;
    KT_WINDOW_LEVEL* levels = nullptr;

    void SetUp () override
    {
        LevelWindowsFixture::SetUp ();
        gameplaytest::Options options;
        options.simpleLevels = false;
        world = &make (options);
        // The score sheet is written before the window loads, because the window's gPagesScore
        // entry names this file.
        addText (std::string (kFolder) + "/score.xml", scoreSheet ());
        const std::string gui = button (1) + label (2, "") + label (4, "");
        levels = load<KT_WINDOW_LEVEL> (world->windows, "levels.xml",
                                        "<window _type=\"KT_WINDOW_LEVEL\" _name=\"levels\" _typePos=\"POS_IN_PIX\" "
                                        "_position=\"0 0\" _typeOpen=\"SH_NONE\" _typeClose=\"SH_NONE\"><gPagesScore "
                                        "file=\"" + resource ("score.xml") + "\"/><GUI>" + gui + "</GUI></window>");
        ASSERT_NE (levels, nullptr);
        ASSERT_NE (load (world->windows, "confirm.xml", confirmXml ("levels_confirm_from_begin")), nullptr);
    }

    // A pack of kLevels levels in a folder of its own, its cells and its
    // background drawn with that picture; the player's progress in it is
    // left as it is.
    gcPack* addPack (const std::string& name, const std::string& picture, bool showNumber = true)
    {
        std::map<std::string, std::string> files;
        std::string cells;
        for (int i = 0; i < kLevels; ++i)
        {
            const std::string file = "level_" + std::to_string (i) + ".xml";
            // Two special cards in a level, the "/2" that the cells show behind the score.
            files[file] = gameplaytest::cardsLevel (4, {1, 2});
        }
        const std::string folder = addFolder (files);
        addPicture (folder + "/" + picture, 160, 110);
        // The folder is loaded once its level files and picture exist, and before the pack is
        // built, whose cells refer to them.
        g_repository->load (folder.c_str ());
        for (int i = 0; i < kLevels; ++i)
            cells += levelCell ("level_" + std::to_string (i) + ".xml", folder + " " + picture);
        pugi::xml_document d;
        const std::string xml = "<pack name=\"" + name + "\" background=\"" + folder + " " + picture +
                                "\" show_lvl_number=\"" + (showNumber ? "true" : "false") +
                                "\"><levels cols=\"4\" rows=\"3\" pos=\"512 400\">" + cells + "</levels></pack>";
        // EXPECT and not ASSERT: a fatal assertion returns without a value and does not compile in
        // a function that has to return the pack.
        EXPECT_TRUE (d.load_string (xml.c_str ()));
        // The index is the number of packs so far, which is the position the pack takes with the
        // push_back that follows.
        auto* pack = new gcPack (d.document_element (), int (world->catalogue.packs.size ()), folder);
        world->catalogue.packs.push_back (pack);
        return pack;
    }

    // The player's progress in the pack: records for levels 0..records-1
    // (level i scored i + 1), the last played level; none for records < 0.
    gPackProgress* progress (const std::string& pack, int difficulty, int records, int last)
    {
        // The difficulty is set even when no progress is wanted, so the hard mode without progress
        // can be tested. Zero records is another case: the pack is opened and the result is not
        // null, but its list is empty.
        world->player.setDifficulty (difficulty);
        if (records < 0)
            return nullptr;
        world->player.openPack (pack, difficulty);
        gPackProgress* p = world->player.findPackProgress (pack, difficulty);
        p->levels.resize (size_t (records));
        for (int i = 0; i < records; ++i)
            p->levels[size_t (i)].values = {i + 1};
        p->last_level = last;
        return p;
    }

    void show (const std::string& pack)
    {
        // The pack must be current before the window opens, as the window takes its cells from the
        // current pack. The frames after it let the opening finish.
        world->catalogue.setCurrentPackName (pack);
        world->windows.show ("levels", true);
        for (int i = 0; i < 3; ++i)
            world->frame ();
    }
    void hide ()
    {
        world->windows.hide ("levels", true);
        for (int i = 0; i < 3; ++i)
            world->frame ();
    }
};

TEST_F (LevelWindow, CellsOpenByTheProgressAndInHardModeOnlyTheFirstAndTheNext)
{
    struct Case
    {
        const char* name;
        int difficulty, records, last;
        std::vector<bool> open;
    };
    // In hard mode with last level 2 and records 0 to 3, level 0 and level 3, the next one, are
    // open; 1 and 2 stay closed although they have records. With nothing played yet, last is -1
    // and the records alone decide, as in normal mode.
    const Case cases[] = {
        {"normal, records 0-2", 0, 3, -1, {true, true, true, false, false}},
        {"hard, last 2, records 0-3", 1, 4, 2, {true, false, false, true, false}},
        {"hard, fresh", 1, 1, -1, {true, false, false, false, false}},
        {"hard, nothing played, three records", 1, 3, -1, {true, true, true, false, false}},
        {"hard without progress", 1, -1, -1, {false, false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        const std::string name = std::string ("pack_") + c.name;
        gcPack* pack = addPack (name, "cell.png", false);
        progress (name, c.difficulty, c.records, c.last);
        show (name);
        // The window shows the pack's own grid and no copy, so the cells can be read through the
        // pack.
        EXPECT_EQ (levels->levelPages, pack->getLevelPages ());
        for (int i = 0; i < kLevels; ++i)
        {
            SCOPED_TRACE (i);
            ZCPagesItem* cell = pack->getLevelPages ()->getItem (i);
            EXPECT_EQ (cell->gui->root->enabled, c.open[size_t (i)]);
            // The numbers of closed cells are hidden by the pack.
            EXPECT_EQ (textOf (cell, 2), c.open[size_t (i)] ? std::to_string (i + 1) : "");
            // Level i scored i + 1 of its 2 special cards.
            EXPECT_EQ (textOf (cell, 3), i < c.records ? std::to_string (i + 1) + "/2" : "");
        }
        // Hides before the next case makes another pack current, so each show starts from a closed
        // window.
        hide ();
    }
}

TEST_F (LevelWindow, AClickStartsARecordedLevelInHardModesOrderAndTheFirstAgainAfterYes)
{
    struct Case
    {
        const char* name;
        int difficulty, records, last, clicked;
        int answer;   // the confirmation's button; 0: none is asked
        int started;  // the level started, -1 none
        size_t recordsAfter;
    };
    // "Out of order" has last level 0, so level 1 is due and the click on 2 starts nothing despite
    // its record. Going back to the first level in hard mode asks first: button 3 restarts and
    // cuts the four records to one, button 4 leaves all as it was.
    const Case cases[] = {
        {"no record", 0, 1, -1, 2, 0, -1, 1},
        {"normal, a record", 0, 3, -1, 2, 0, 2, 3},
        {"hard, out of order", 1, 3, 0, 2, 0, -1, 3},
        {"hard, the next", 1, 4, 2, 3, 0, 3, 4},
        {"hard, nothing played: any record", 1, 3, -1, 2, 0, 2, 3},
        {"hard, fresh: the first at once", 1, 1, -1, 0, 0, 0, 1},
        {"hard, the first again: yes", 1, 4, 2, 0, 3, 0, 1},
        {"hard, the first again: no", 1, 4, 2, 0, 4, -1, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        const std::string name = std::string ("pack_") + c.name;
        gcPack* pack = addPack (name, "cell.png");
        gPackProgress* p = progress (name, c.difficulty, c.records, c.last);
        show (name);
        // No level is -1, so a start shows as a changed index, also when level 0 is the one
        // started.
        world->catalogue.setCurrentLevelIndex (-1);
        gPages_Level* grid = pack->getLevelPages ();
        grid->onItemClicked (grid->getItem (c.clicked));
        // The grid remembers the clicked cell even where the click starts nothing.
        EXPECT_EQ (grid->clickedItem, grid->getItem (c.clicked));
        auto* confirm = dynamic_cast<ZCWindow_Confirm*> (world->windows.findOpenWindow ("levels_confirm_from_begin"));
        // Checks both directions: a question where none is due fails just as a missing one does.
        // It is an ASSERT because the button press below needs the window.
        ASSERT_EQ (confirm != nullptr, c.answer != 0);
        if (confirm)
        {
            EXPECT_EQ (world->catalogue.getCurrentLevelIndex (), -1) << "nothing starts before the answer";
            confirm->onButton (c.answer);
        }
        EXPECT_EQ (world->catalogue.getCurrentLevelIndex (), c.started);
        EXPECT_EQ (p->levels.size (), c.recordsAfter);
        for (int i = 0; i < 3; ++i)
            world->frame ();
        hide ();
    }
}

TEST_F (LevelWindow, ScoreCellsShowTheRollsApartAndTheSumOrTheBowlingScore)
{
    struct Case
    {
        const char* name;
        bool bowling;
        std::vector<int> rolls;  // level 1's; empty: no record
        const char* shown;
        const char* score;
    };
    // Rolls 7 and 3 make ten, shown as "7 /" for a spare; 3 and 2 are simply summed to 5. Without
    // a record the score is "0" in bowling and "-" otherwise. A null shown is not compared, and a
    // null score is compared with what the progress itself computes.
    const Case cases[] = {
        {"bowling, a spare", true, {7, 3}, "7 /", nullptr},
        {"bowling, no record", true, {}, "", "0"},
        {"no record, not bowling", false, {}, "", "-"},
        {"a sum, not bowling", false, {3, 2}, nullptr, "5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Set before the show, since the cells are written then and take their way of scoring from
        // this property.
        gcServices::getEditionProperties ()->setBool ("bowling", c.bowling);
        const std::string name = std::string ("pack_") + c.name;
        addPack (name, "cell.png");
        // An empty roll list asks for 0 records and not -1, so p is not null and the score and
        // total can be read from it below.
        gPackProgress* p = progress (name, 0, c.rolls.empty () ? 0 : 1, -1);
        if (!c.rolls.empty ())
            p->levels[0].values = c.rolls;
        show (name);
        ZCPagesItem* cell = levels->scorePages.getItem (0);
        EXPECT_EQ (textOf (cell, 1), "1");
        if (c.shown)
        {
            EXPECT_EQ (textOf (cell, 2), c.shown);
        }
        EXPECT_EQ (textOf (cell, 3), c.score ? c.score : std::to_string (p->getScore (0)));
        EXPECT_EQ (gameplaytest::labelText (levels, 2), name);
        EXPECT_EQ (gameplaytest::labelText (levels, 4), std::to_string (p->getTotalScore ()));
        hide ();
    }
}

TEST_F (LevelWindow, EachGridIsFreedByItsOwnerAndAHiddenPacksCellsGiveTheirPicturesBack)
{
    gcPack* a = addPack ("pack_a", "a_cell.png");
    gcPack* b = addPack ("pack_b", "b_cell.png");
    progress ("pack_a", 0, 2, -1);
    progress ("pack_b", 0, 2, -1);
    const std::string aPicture = a->getFolder () + " a_cell.png";
    const std::string bPicture = b->getFolder () + " b_cell.png";
    // Reads the repository's use count for a picture; one it has no entry for counts as 0, the
    // same as one that nobody uses.
    auto refCount = [] (const std::string& name) {
        const ZCResource* entry = g_repository->findEntry (name.c_str ());
        return entry ? entry->refCount : 0;
    };

    show ("pack_a");
    EXPECT_GT (refCount (aPicture), 0);
    hide ();
    show ("pack_b");
    EXPECT_EQ (levels->levelPages, b->getLevelPages ());
    // a's picture was also its background: the replaced sprite went, and
    // a's cells hold none.
    EXPECT_EQ (refCount (aPicture), 0);
    EXPECT_GT (refCount (bPicture), 0);
    // Shut down as the game does, windows first, with b still shown: the
    // window frees neither grid, the packs free theirs.
    world->windows.deleteAllWindows ();
    levels = nullptr;
    world = nullptr;
    // Qualified because this class has its own member called world, a plain pointer that hides the
    // fixture's owning one. Both local pointers are cleared first, as their objects are gone after
    // this.
    GameplayFixture::world.reset ();
}
