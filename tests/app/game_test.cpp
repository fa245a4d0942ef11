// The game object on the built data set: the services' init, then the game's
// own, on the test's thread, as the loader runs it.
#include "tests/app/game_fixture.h"

namespace
{
namespace fs = std::filesystem;
using namespace gametest;
}

// Adds nothing to the fixture, but its name becomes part of the application-data folder's name
// that SetUpTestSuite builds when XDG_DATA_HOME is set.
class Game : public GameFixture
{
};

// Each row is a complete start in the same process: the old application data goes, the services
// restart, the row's conditions are laid down, and only then does the game's init choose a player.
TEST_F (Game, InitSelectsTheDefaultPlayerASavedOneOrNone)
{
    struct Case
    {
        const char* name;
        bool defaultPlayer;
        std::vector<std::wstring> saved;
        // Index into saved, or -1 for a file that names no current player.
        int savedCurrent;
        // The expected currentName (), which gives "-" when no player is selected.
        const char* selected;
        int count;
    };
    // The third row also allows a default player, yet the count stays 2: with saved players
    // present, none is added.
    const Case cases[] = {
        {"first start", true, {}, -1, "player", 1},
        {"without the default player", false, {}, -1, "-", 0},
        {"the saved current player", true, {L"ann", L"bob"}, 1, "bob", 2},
        {"saved, none current: the first", false, {L"ann", L"bob"}, -1, "ann", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Without this, a profile saved by the row before would be found and "first start" would
        // not be one.
        if (const char* appData = ZCFileSystem::instance ()->getAppDataDir ())
            fs::remove_all (appData);
        ASSERT_TRUE (startServices ());
        // Has to stand between the two inits: the services must be up to hold the property, and
        // the game's init acts on it.
        gcServices::getEditionProperties ()->setBool ("default_player", c.defaultPlayer);
        if (!c.saved.empty ())
            saveProfiles (c.saved, c.savedCurrent);
        ASSERT_TRUE (startGame ());
        EXPECT_EQ (currentName (), c.selected);
        EXPECT_EQ (players ()->getCount (), c.count);
        // Holds for the row without a player too, where both sides are null.
        EXPECT_EQ (gcServices::getTutorialManager ()->getPlayer (), current ());
        ASSERT_NE (game ()->getGameplay (), nullptr);
        if (c.saved.empty () && c.defaultPlayer)
        {
            // A copy of the template, saved at once.
            EXPECT_EQ (current ()->getProperty ("player_money"),
                       game ()->getPlayerTemplate ()->getProperty ("player_money"));
            EXPECT_TRUE (fs::exists (gcServices::getUserDataFolder () + "players.save"));
        }
    }
}

// Every case runs in a child process, so a changed property or a damaged file does not carry over
// from one child's memory to the next and each description is tested alone.
TEST_F (Game, AMissingDescriptionEndsTheProcessWith255)
{
    // In this style the child starts the test binary again and runs the fixture's set-up itself
    // instead of continuing from a fork, which matters once the process may hold threads.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    for (const char* key : {"trophies", "player", "tutorial"})
    {
        SCOPED_TRACE (key);
        // The empty pattern accepts whatever is written to stderr, so only the exit code counts
        // here. An init that returned would fail the case, as the statement must not reach its
        // end.
        EXPECT_EXIT (
            {
                gcServices::getEditionProperties ()->setString (key, "data/share/main/other no_such.xml");
                game ()->init ();
            },
            ::testing::ExitedWithCode (255), "");
    }
    // The pointer's description is one of them, removed or cut short.
    const fs::path cursor = fs::path (ZCFileSystem::instance ()->getResourcesDir ()) / "data/share/main/other/gCursor.xml";
    // The cast gives both list elements one type; a bare nullptr beside a string literal would not
    // let the loop deduce its list. Null stands for removing the file.
    for (const char* content : {static_cast<const char*> (nullptr), "<?xml version=\"1.0\"?>\n<cursor>\n  <fi"})
    {
        SCOPED_TRACE (content ? "cut" : "removed");
        // The file is changed first and the services are started again after it, so the engine
        // opens on the damaged data. Should startServices fail, the child does not exit and the
        // case fails. The message must name the file as well.
        EXPECT_EXIT (
            {
                if (content)
                    std::ofstream (cursor, std::ios::binary | std::ios::trunc) << content;
                else
                    fs::remove (cursor);
                if (startServices ())
                    game ()->init ();
            },
            ::testing::ExitedWithCode (255), "gCursor.xml");
    }
}

TEST_F (Game, LevelsStartFromTheCatalogueOrAFileAndAFailureChangesNothing)
{
    ASSERT_TRUE (startGame ());
    gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    gcGameplay* gameplay = game ()->getGameplay ();
    ZCWindowManager* windows = gcServices::getWindowManager ();
    // Puts the menu background up, so that its absence after the level start proves the start hid
    // it.
    game ()->showMainMenu (false);
    ASSERT_NE (windows->findOpenWindow ("window_background"), nullptr);

    ASSERT_TRUE (game ()->startLevel (0, "pack_01"));
    EXPECT_EQ (gameplay->levelLoaded, 1);
    EXPECT_EQ (catalogue->getCurrentPackName (), "pack_01");
    EXPECT_EQ (gameplay->background.textureName, catalogue->getCurrentPack ()->getBackground ());
    // 120 frames of 1/60 s are two seconds, time for the menu windows to finish closing.
    frames (120);
    EXPECT_EQ (windows->findOpenWindow ("window_background"), nullptr) << "the menus were hidden";

    struct Failure
    {
        const char* name;
        int level;
        const char* pack;
    };
    // Each row spoils one thing: 99 is refused in a pack that exists, level 0 in a pack that does
    // not, and -1 even with the empty name that otherwise keeps the pack. After each, pack_01 and
    // level 0 from the first start must still stand.
    for (const Failure& f : {Failure {"no such level", 99, "pack_01"}, Failure {"no such pack", 0, "no_pack"},
                             Failure {"a negative index", -1, ""}})
    {
        SCOPED_TRACE (f.name);
        EXPECT_FALSE (game ()->startLevel (f.level, f.pack));
        EXPECT_EQ (catalogue->getCurrentPackName (), "pack_01");
        EXPECT_EQ (catalogue->getCurrentLevelIndex (), 0);
    }
    // An empty pack name keeps the pack.
    ASSERT_TRUE (game ()->startLevel (1, ""));
    EXPECT_EQ (catalogue->getCurrentPackName (), "pack_01");
    EXPECT_EQ (catalogue->getCurrentLevelIndex (), 1);

    // The slashes of a path are the resource's blank.
    ASSERT_TRUE (game ()->startLevelFromFile ("Pack01/level_03.xml"));
    EXPECT_EQ (gameplay->levelLoaded, 1);
    EXPECT_EQ (gameplay->background.textureName, "");
    EXPECT_FALSE (game ()->startLevelFromFile ("Pack01/no_such.xml"));

    // Without a gameplay neither starts.
    game ()->setGameplay (nullptr);
    // The same arguments started a level at the top of the test, so the refusal comes from the
    // missing gameplay.
    EXPECT_FALSE (game ()->startLevel (0, "pack_01"));
    EXPECT_FALSE (game ()->startLevelFromFile ("Pack01/level_01.xml"));
}

TEST_F (Game, AStartedLevelGivesATutorialPlayerOneUndoAndAnnouncesTheBoosters)
{
    ASSERT_TRUE (startGame ());
    ASSERT_NE (current (), nullptr);
    BusLog log;
    struct Case
    {
        bool passed;
        int undo, expected;
        std::vector<std::string> announced;
    };
    const std::vector<std::string> four = {"player_joker_amount", "player_shuffle_amount", "player_undo_amount",
                                           "player_money"};
    // The gift is itself a counter change, so the undo amount is announced once before the usual
    // four.
    std::vector<std::string> giftThenFour = four;
    giftThenFour.insert (giftThenFour.begin (), "player_undo_amount");
    // An unpassed tutorial with 0 undos is raised to 1, with 2 it stays at 2, and a passed one
    // keeps its 0: the gift fills an empty counter and adds nothing to a stocked one.
    for (const Case& c : {Case {false, 0, 1, giftThenFour}, Case {false, 2, 2, four}, Case {true, 0, 0, four}})
    {
        SCOPED_TRACE (std::to_string (c.passed) + " " + std::to_string (c.undo));
        current ()->passed_tutorial = c.passed ? 1 : 0;
        current ()->setProperty ("player_undo_amount", c.undo);
        // Comes after the setProperty above, whose own announcement would otherwise be logged.
        log.clear ();
        ASSERT_TRUE (game ()->startLevel (0, "pack_01"));
        EXPECT_EQ (current ()->getProperty ("player_undo_amount"), c.expected);
        // The gameplay's level start announces its own first.
        ASSERT_GE (log.counters.size (), c.announced.size ());
        // Compares only the tail, as long as the expected list. The size check before it must be
        // fatal, or the iterator could fall before the beginning.
        EXPECT_EQ (std::vector<std::string> (log.counters.end () - std::ptrdiff_t (c.announced.size ()),
                                             log.counters.end ()),
                   c.announced);
        settle ();
    }

    // No player at all (none saved, no default one): the level starts with
    // nothing given or announced, and the resources go back without faces.
    const ZS_TEXTURE* faces = current ()->getFacesTexture ();
    // Confirms that the sheet draws this player's faces, so the comparison after the deselection
    // means something.
    ASSERT_EQ (game ()->getCardSheet ()->texture, faces);
    game ()->selectPlayer (nullptr);
    EXPECT_NE (game ()->getCardSheet ()->texture, faces) << "the faces given back are not drawn";
    EXPECT_EQ (players ()->current, nullptr) << "the list, and so the save, names no player";
    EXPECT_NE (game ()->getCardSheet ()->texture, nullptr);
    log.clear ();
    ASSERT_TRUE (game ()->startLevel (0, "pack_01"));
    EXPECT_TRUE (log.counters.empty ());
    settle ();
    game ()->releaseGameplay ();
    game ()->releaseResources ();
}

// Both refusals return null and leave the list at the one default player; an accepted name joins
// the list without becoming current.
TEST_F (Game, CreatePlayerRefusesAnEmptyOrTakenName)
{
    ASSERT_TRUE (startGame ());
    ASSERT_EQ (players ()->getCount (), 1);
    EXPECT_EQ (game ()->createPlayer (L""), nullptr);
    EXPECT_EQ (game ()->createPlayer (L"player"), nullptr);
    EXPECT_EQ (players ()->getCount (), 1);
    gPlayer_Solitaire* ann = game ()->createPlayer (L"ann");
    ASSERT_NE (ann, nullptr);
    EXPECT_EQ (players ()->getCount (), 2);
    EXPECT_EQ (players ()->findPlayer (L"ann"), ann);
    EXPECT_EQ (currentName (), "player") << "made, not selected";
}

TEST_F (Game, SelectPlayerAppliesTheOptionsInOrderBalancesTheFacesAndSaves)
{
    ASSERT_TRUE (startGame ());
    gPlayer_Solitaire* first = current ();
    ASSERT_NE (first, nullptr);
    gPlayer_Solitaire* ann = game ()->createPlayer (L"ann");
    ASSERT_NE (ann, nullptr);
    // These values differ from what the first player shows and lie unapplied until the selection,
    // so each check below sees the work of selectPlayer.
    ann->setProperty ("player_faces_id", 1);
    ann->setProperty ("player_back_id", 5);
    ann->setSoundVolume (0.25f);
    ann->setMusicVolume (0.5f);
    ann->game_cursor = 0;
    BusLog log;

    const std::string folder = gcServices::getUserDataFolder ();
    // Earlier steps may have written both files; with them gone, finding them again proves that
    // the selection saved.
    fs::remove (folder + "players.save");
    fs::remove (folder + "game.plist");
    game ()->selectPlayer (ann);
    // The numbers are the event values in order of arrival. Six different ones mean each option is
    // announced once per selection.
    EXPECT_EQ (log.options, (std::vector<int> {0, 1, 4, 5, 2, 3}));
    EXPECT_EQ (current (), ann);
    EXPECT_EQ (gcServices::getTutorialManager ()->getPlayer (), ann);
    EXPECT_EQ (game ()->getCardSheet ()->texture, ann->getFacesTexture ());
    EXPECT_EQ (game ()->getCardSheet ()->backStyle, 5);
    EXPECT_FALSE (game ()->getCursorImage ()->visible);
    ZCSoundManager* sounds = gcServices::getSoundManager ();
    EXPECT_FLOAT_EQ (sounds->findGroup ("sounds")->volume, 0.25f);
    EXPECT_FLOAT_EQ (sounds->findGroup ("music")->volume, 0.5f);
    ASSERT_TRUE (fs::exists (folder + "game.plist"));
    ZCPlayerList saved;
    // Reads the file into a fresh list, so the name comes from the disk and not from the live
    // players.
    ASSERT_TRUE (saved.load (folder, ""));
    ASSERT_NE (saved.current, nullptr);
    EXPECT_EQ (saved.current->getNameUtf8 (), "ann");

    // The new player's changes are announced at once; the old one's no more.
    log.clear ();
    ann->setProperty ("player_money", 7);
    first->setProperty ("player_money", 8);
    // BusLog keeps a change only when it belongs to the current player's property list: the 7 on
    // ann is logged, the 8 on first is not.
    EXPECT_EQ (log.counters, (std::vector<std::string> {"player_money"}));

    // Selections hold one reference to the current player's faces, and
    // none to the ones before.
    game ()->selectPlayer (first);
    // The baseline is taken with first selected, so its faces are counted in held0.
    const int held0 = refCount (kFaces0), held1 = refCount (kFaces1);
    // The repeated ann is the edge case: selecting the current player again must not take a second
    // reference. The run ends on ann, so faces 1 stand one above the baseline and faces 0 one
    // below.
    for (gPlayer_Solitaire* player : {ann, first, ann, ann})
        game ()->selectPlayer (player);
    EXPECT_EQ (refCount (kFaces1), held1 + 1);
    EXPECT_EQ (refCount (kFaces0), held0 - 1);
    EXPECT_FALSE (game ()->getCursorImage ()->visible);
    game ()->selectPlayer (first);
    EXPECT_EQ (refCount (kFaces1), held1);
    EXPECT_EQ (refCount (kFaces0), held0);
    EXPECT_TRUE (game ()->getCursorImage ()->visible);
}

TEST_F (Game, InputGoesToATutorialStepThenAModalWindowThenTheGameplay)
{
    ASSERT_TRUE (startGame ());
    ASSERT_TRUE (game ()->startLevel (0, "pack_01"));
    settle ();
    BusLog log;
    ZCTutorialManager* tutorial = gcServices::getTutorialManager ();
    ZCWindowManager* windows = gcServices::getWindowManager ();
    // Hides the fixture's click, which goes straight to the window manager; this one calls the
    // game's own handlers, whose routing is under test. The key state is set before each handler
    // and aged after it. The handlers must return 1 whoever takes the click.
    const auto click = [&] (int x, int y) {
        input.mousePosition = ZS_POINTi (x, y);
        EXPECT_EQ (game ()->onMouseMove (), 1);
        EXPECT_EQ (game ()->onMouseMove (), 1);
        input.keyState[1] = 1;
        EXPECT_EQ (game ()->onKeyDown (1), 1);
        input.ageKeys ();
        input.keyState[1] = 255;
        EXPECT_EQ (game ()->onKeyUp (1), 1);
        input.ageKeys ();
    };

    // The skip button of the first step's overlay (the player's tutorial is not passed).
    tutorial->startStep (0);
    ASSERT_NE (tutorial->getCurrentStep (), nullptr);
    click (984, 64);
    EXPECT_EQ (log.boardClicks, 0) << "the tutorial took it";
    EXPECT_NE (windows->findOpenWindow ("tutorial_skip"), nullptr) << "its skip control asks";
    // The question, the paused tutorial and its step must all be cleared, or one of them would
    // take the clicks that follow.
    windows->hide ("tutorial_skip", true);
    tutorial->resume ();
    tutorial->cancelCurrentStep ();
    frames (60);

    // A modal question takes whatever the pointer is over.
    ASSERT_NE (windows->show ("gameplay_restart_confirm", true), nullptr);
    frames (60);
    // The same point is clicked again once the window is closed, so only the modal window can
    // account for the difference.
    click (5, 700);
    EXPECT_EQ (log.boardClicks, 0) << "the modal window took it";
    windows->hide ("gameplay_restart_confirm", true);
    frames (60);
    ASSERT_EQ (windows->findOpenWindow ("gameplay_restart_confirm"), nullptr);

    click (5, 700);
    // The log is not cleared in between: 1 is the total of all three clicks.
    EXPECT_EQ (log.boardClicks, 1) << "the board had it";
}

TEST_F (Game, ActionsReachTheGameplayByTheirPrefixAndWithoutAGameTheHandler)
{
    ASSERT_TRUE (startGame ());
    ASSERT_TRUE (game ()->startLevel (0, "pack_01"));
    settle ();
    std::vector<std::string> heard, handled;
    // The observer keeps a pointer to a local vector. TearDown removes it before stop (), so the
    // shutdown cannot write to a vector that is gone.
    gcGame::setActionObserver (&heard, [] (void* context, const char* action) {
        static_cast<std::vector<std::string>*> (context)->push_back (action);
    });
    gcGameplay* gameplay = game ()->getGameplay ();

    struct Case
    {
        const char* action;
        bool taken;
        int pauses;
    };
    // The pause count runs on over the rows: the first action raises it to 1 and the others must
    // leave it there. "lev" is shorter than the prefix it begins, and is refused like any unknown
    // text.
    for (const Case& c : {Case {"level_pause", true, 1}, Case {"lev", false, 1}, Case {"", false, 1},
                          Case {"other", false, 1}, Case {"buy player_joker_amount", true, 1}})
    {
        SCOPED_TRACE (c.action);
        EXPECT_EQ (gcGame::doAction (c.action), c.taken);
        EXPECT_EQ (gameplay->getPauseCount (), c.pauses);
    }
    // A null action is refused before the observer hears it, which is why the list below has five
    // entries, not six. Refused texts are heard all the same, the empty one included.
    EXPECT_FALSE (gcGame::doAction (nullptr));
    EXPECT_EQ (heard, (std::vector<std::string> {"level_pause", "lev", "", "other", "buy player_joker_amount"}));

    // Without a game object every text goes to the handler.
    gcGame::setActionHandler (&handled, [] (void* context, const char* action) {
        static_cast<std::vector<std::string>*> (context)->push_back (action);
        return true;
    });
    // Kept so that the game can be put back: the checks after it and the fixture reach the game
    // through the services.
    gcGame* own = game ();
    gcServices::setGame (nullptr);
    EXPECT_TRUE (gcGame::doAction ("level_resume"));
    gcServices::setGame (own);
    EXPECT_EQ (handled, (std::vector<std::string> {"level_resume"}));
    // Still 1: the resume went to the handler and did not reach the gameplay, although its prefix
    // would have sent it there with a game present.
    EXPECT_EQ (gameplay->getPauseCount (), 1);
    EXPECT_EQ (heard.back (), "level_resume");
}
