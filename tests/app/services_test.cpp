/*
 * Tests the static gcServices layer: settings, editions, mounted folders, card faces, display
 * mode, black-screen transitions, shutdown, text lookup and property announcements. The Services
 * fixture writes a small valid set of resource files; a test replaces what it needs and then calls
 * start, which builds a new repository over those files and runs init. Since gcServices and
 * globals such as g_repository, g_app and g_frameTime are shared by the whole process, start and
 * TearDown take the previous state down first. The last two tests need no files and only swap one
 * service pointer, putting the old one back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/notifier.h"
#include "engine/data/text_table.h"
#include "engine/data/variant.h"
#include "engine/io/file_system.h"
#include "engine/io/repository.h"
#include "engine/media/sprite.h"
#include "engine/platform/application.h"
#include "engine/services/trophies.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/window.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/services.h"
#include "game/app/tutorial.h"
#include "game/app/tutorial_object.h"
#include "game/cards/player_list.h"
#include "game/cards/player_solitaire.h"
#include "tests/common/capped_save.h"
#include "tests/media/sprite_fixture.h"

namespace
{
namespace fs = std::filesystem;

// This is the form for paths on disk, with a trailing slash. The repository addresses the same
// files as folder, blank, file name, as in "data/share/main/other resource_list.xml".
const char kOther[] = "data/share/main/other/";

// The body goes into the one top-level dict unescaped, so callers pass finished key and value
// elements.
std::string plist (const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>" + body + "</dict>\n</plist>\n";
}

std::string text (const char* key, const std::string& value)
{
    return std::string ("<key>") + key + "</key><string>" + value + "</string>";
}

// Fullscreen is off here, so a test that finds it on knows the value came from a saved file or
// from the display mode.
std::string defaults (const std::string& edition = "test", const std::string& lang = "en")
{
    return plist (text ("edition", edition) + "<key>fullscreen</key><false/>" + text ("lang", lang));
}

// The edition "test" with the extra keys given.
std::string editions (const std::string& extra = "", const std::string& company = text ("company", "Tamsel"))
{
    // The second edition has another company and product, so picking the wrong edition shows up as
    // a different user-data folder.
    return plist ("<key>test</key><dict>" + company + text ("product", "ServicesTest") + extra +
                  "</dict><key>other</key><dict>" + text ("company", "Else") + text ("product", "Else") + "</dict>");
}

// Saved settings sit under a root element, unlike the defaults and editions, which sit under
// plist.
std::string saved (const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<root version=\"1.0\"><dict>" + body + "</dict></root>\n";
}

// Binary mode keeps the BOM and line ends, so comparisons are byte for byte. A file that cannot be
// opened reads as an empty string.
std::string readAll (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    return std::string (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char> ());
}
}

// Gives each test a resource folder with valid defaults, two editions and small packs. Nothing is
// initialised until the test calls start, so files can still be changed before that.
class Services : public SpriteFixture
{
protected:
    // Static, so that its address can be handed to the black-screen callback as the void* context;
    // SetUp sets it back to zero.
    static inline int blackScreenCalls = 0;
    static inline bool ownDataHome = false;

    void SetUp () override
    {
        // CTest runs every case as a process of its own, at once: each takes
        // an application-data folder of its own (the folder is read once a
        // process).
        if (const char* base = std::getenv ("XDG_DATA_HOME"); base && !ownDataHome)
        {
            // The test's name makes the folder unique, for example
            // ".../services-DisplayModeAndSideBars". The ownDataHome flag stops a second test in
            // the same process from appending another suffix to the changed variable.
            const std::string own = std::string (base) + "/services-" +
                                    ::testing::UnitTest::GetInstance ()->current_test_info ()->name ();
            fs::create_directories (own);
            setenv ("XDG_DATA_HOME", own.c_str (), 1);
            ownDataHome = true;
        }
        SpriteFixture::SetUp ();
        write ("game.plist", defaults ());
        write (std::string (kOther) + "editions.plist", editions ());
        write (std::string (kOther) + "ears.xml",
               "<ears><ear_tile><FILE>data/share/main/other ear_tile.png</FILE></ear_tile>"
               "<ear_line><FILE>data/share/main/other ear_line.png</FILE></ear_line></ears>");
        picture (std::string (kOther) + "ear_tile.png", 16, 16);
        picture (std::string (kOther) + "ear_line.png", 8, 4);
        // Covers two special entries: id 2 occurs twice, and one face has no id, which is expected
        // to count as id 0.
        write (std::string (kOther) + "cards_faces.xml",
               "<faces><face id=\"2\" file=\"two\"/><face file=\"zero\"/><face id=\"2\" file=\"later\"/>"
               "<face id=\"5\" file=\"five\"/></faces>");
        // Only pack_a can be mounted: not_there has no folder, and the third item lacks the value
        // attribute, although the pack_b folder does exist.
        write (std::string (kOther) + "resource_list.xml",
               "<list><item value=\"pack_a\"/><item value=\"not_there\"/><item other=\"pack_b\"/></list>");
        write ("pack_a/a.txt", "a");
        write ("pack_b/b.txt", "b");
        write ("data/en/strings.txt", "en");
        // Both windows fade with a _timeShow of 0.1. The tests step by 0.05, so twenty updates add
        // up to 1.0 and leave ample time for one fade out and another in.
        write ("black.xml", R"(<window _type="G_WINDOW_SIMPLE" _name="window_black_screen" _typeOpen="SH_FADE" _typeClose="SH_FADE" _timeShow="0.1"/>)");
        write ("menu.xml", R"(<window _type="G_WINDOW_SIMPLE" _name="menu" _typeOpen="SH_FADE" _typeClose="SH_FADE" _timeShow="0.1"/>)");
        g_app = ZCApplication::instance ();
        // This is the 4:3 design size, so a test starts without side bars unless it sets another
        // screen size.
        g_app->screenSize = ZS_POINTi (1024, 768);
        blackScreenCalls = 0;
    }

    void TearDown () override
    {
        // The folders are unmounted while the repository still exists; start keeps the same order
        // before deleting it.
        gcServices::unmountResources ();
        gcServices::shutdown ();
        g_app = nullptr;
        SpriteFixture::TearDown ();
    }

    static void write (const std::string& name, const std::string& content)
    {
        // The name is relative to the resource folder. Missing parent folders are created and an
        // existing file is replaced, which is how tests override the files from SetUp.
        const fs::path path = fs::path (resourcesDir ()) / name;
        fs::create_directories (path.parent_path ());
        std::ofstream (path, std::ios::binary) << content;
    }

    static void picture (const std::string& name, int width, int height)
    {
        fs::create_directories ((fs::path (resourcesDir ()) / name).parent_path ());
        addPicture (name, width, height);
    }

    // The user-data folder of the edition "test"; empty without an
    // application-data folder.
    static std::string userFolder ()
    {
        // Built from the company and product that editions writes by default, independently of
        // gcServices, so it can serve as the expected value. The null check matters because a
        // std::string must not be made from a null pointer.
        const char* appData = ZCFileSystem::instance ()->getAppDataDir ();
        return appData ? std::string (appData) + "/Tamsel/ServicesTest/" : std::string ();
    }

    // The repository over the files as they are now, a fresh user-data
    // folder holding savedFile (none when absent), then init.
    bool start (const std::optional<std::string>& savedFile = std::nullopt)
    {
        // A test may call start once per row, so the services of the previous row are taken down
        // before the repository beneath them is deleted.
        if (g_repository)
        {
            gcServices::unmountResources ();
            gcServices::shutdown ();
            delete g_repository;
        }
        g_repository = new ZCResourceRepository;
        // Each of the two folders must load with the answer 1; files written after this point are
        // not part of this load.
        EXPECT_EQ (g_repository->load (""), 1);
        EXPECT_EQ (g_repository->load ("data/share/main/other"), 1);
        const std::string folder = userFolder ();
        if (!folder.empty ())
        {
            // Anything saved by an earlier start is wiped first. No savedFile leaves the folder
            // absent, while an empty string creates an empty game.plist, and the settings test
            // tells these two apart.
            fs::remove_all (folder);
            if (savedFile)
            {
                fs::create_directories (folder);
                std::ofstream (folder + "game.plist", std::ios::binary) << *savedFile;
            }
        }
        // Cleared after the repository has loaded, so the messages a test compares come from init
        // and later calls only.
        messages.clear ();
        return gcServices::init ("game.plist");
    }
};

TEST_F (Services, SavedSettingsTakeOnlyFullscreenAndHashAndDamageCountsAsMissing)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> file;
        bool firstRun, fullscreen;
        const char* hash;
    };
    // A file with a readable dict ends the first-run state even when its values have the wrong
    // type: integer 1 is not taken as fullscreen true, and integer 7 gives an empty hash. Without
    // such a dict the start counts as a first run and the defaults apply.
    const Case cases[] = {
        {"none", std::nullopt, true, false, ""},
        {"valid", saved ("<key>fullscreen</key><true/>" + text ("player_hash", "abc") + text ("lang", "de") +
                         text ("edition", "other")),
         false, true, "abc"},
        {"no fullscreen", saved (text ("player_hash", "abc")), false, false, "abc"},
        {"integer fullscreen", saved ("<key>fullscreen</key><integer>1</integer>"), false, false, ""},
        {"integer hash", saved ("<key>fullscreen</key><true/><key>player_hash</key><integer>7</integer>"), false,
         true, ""},
        {"not XML", std::string ("not xml <"), true, false, ""},
        {"root alone", std::string ("<root/>"), true, false, ""},
        {"root with an array", std::string ("<root><array/></root>"), true, false, ""},
        {"empty", std::string (), true, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (start (c.file));
        EXPECT_EQ (gcServices::isFirstRun (), c.firstRun);
        EXPECT_EQ (gcServices::isFullscreen (), c.fullscreen);
        EXPECT_EQ (gcServices::getPlayerHash (), c.hash);
        // Language and edition come from the defaults only.
        EXPECT_EQ (gcServices::getDefaultLanguage (), "en");
        EXPECT_EQ (gcServices::getSettings ()->getString ("lang"), "en");
        EXPECT_EQ (gcServices::getUserDataFolder (), userFolder ());
    }

    // init wrote the settings at once: BOM, one tab per level, root and dict.
    const std::string written = readAll (userFolder () + "game.plist");
    // The last row started from an empty file, so this text can only have been written by init.
    // With position 0, rfind can match only at the very beginning, which makes this a test for a
    // prefix.
    EXPECT_EQ (written.rfind ("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << written;
    EXPECT_NE (written.find ("\n<root version=\"1.0\">\n\t<dict>\n\t\t<key>edition</key>"), std::string::npos)
        << written;
    EXPECT_FALSE (fs::exists (userFolder () + "game.plist.tmp"));
    gcServices::setFullscreen (true);
    gcServices::setPlayerHash ("h2");
    ASSERT_TRUE (gcServices::saveSettings ());
    // The values in memory are changed after saving, so the checks below pass only if loadSettings
    // really reads them back from the file.
    gcServices::setFullscreen (false);
    gcServices::setPlayerHash ("");
    ASSERT_TRUE (gcServices::loadSettings ("game.plist"));
    EXPECT_TRUE (gcServices::isFullscreen ());
    EXPECT_EQ (gcServices::getPlayerHash (), "h2");
}

// A save that runs out of room answers false and leaves the saved settings
// byte for byte: the new text fits the stream's buffer, so only its flush
// meets the cap, and the cap lies between the old file's size and the new's.
TEST_F (Services, ASettingsSaveThatRunsOutOfRoomKeepsTheOldFile)
{
    // Forked, not run anew: the child must save into this very folder.
    GTEST_FLAG_SET (death_test_style, "fast");
    ASSERT_TRUE (start ());
    const std::string path = userFolder () + "game.plist";
    const std::string before = readAll (path);
    // The two size conditions are what give the test its meaning: the old file must be smaller
    // than 1024 bytes, and the new one exceeds it through a hash of 2 * 1024 = 2048 characters.
    constexpr size_t kCap = 1024;
    ASSERT_FALSE (before.empty ());
    ASSERT_LT (before.size (), kCap);
    // Set in the parent before the fork, so the child inherits the long hash and only has to save.
    gcServices::setPlayerHash (std::string (2 * kCap, 'h'));
    // The exit code carries the answer of saveSettings out of the child. The parent then inspects
    // the same folder, which the child left on disk.
    EXPECT_EXIT (exitWithCappedSave (kCap, [] { return gcServices::saveSettings (); }),
                 ::testing::ExitedWithCode (kSaveAnsweredFalse), "");
    EXPECT_EQ (readAll (path), before);
    EXPECT_FALSE (fs::exists (path + ".tmp"));
}

TEST_F (Services, InitFailsWithoutReadableDefaultsOrWithAnUnknownEdition)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> defaultFile;
        std::vector<std::string> messages;
    };
    // The second file breaks off in the middle of a closing tag and is reported just like a
    // missing one. The third is readable but names an edition that editions.plist does not hold.
    const Case cases[] = {
        {"missing", std::nullopt, {"Error: Settings file \"game.plist\" not found or unreadable"}},
        {"not a list", std::string ("<plist><dict><key>a</key></plist"),
         {"Error: Settings file \"game.plist\" not found or unreadable"}},
        {"unknown edition", defaults ("nope"), {"Error: EDITION with name \"nope\" not found"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // SetUp or the previous row left a file here; without removing it the "missing" row would
        // find valid defaults.
        fs::remove (fs::path (resourcesDir ()) / "game.plist");
        if (c.defaultFile)
            write ("game.plist", *c.defaultFile);
        EXPECT_FALSE (start ());
        // The whole list is compared, so any further message would fail the row too.
        EXPECT_EQ (messages, c.messages);
    }
}

TEST_F (Services, EditionGivesTheVariantAndTheUserFolder)
{
    struct Case
    {
        const char* name;
        std::string edition;
        int chain;
        std::string folderTail; // after the application-data folder
    };
    // Only a boolean true switches the chain on; integer 1 gives variant 0, the same as an absent
    // key. A company that is not a string contributes an empty name, which leaves the two slashes
    // of "//ServicesTest/" next to each other.
    const Case cases[] = {
        {"chain true", editions ("<key>chain</key><true/>"), 1, "/Tamsel/ServicesTest/"},
        {"chain absent", editions (), 0, "/Tamsel/ServicesTest/"},
        {"chain integer", editions ("<key>chain</key><integer>1</integer>"), 0, "/Tamsel/ServicesTest/"},
        {"company integer", editions ("", "<key>company</key><integer>3</integer>"), 0, "//ServicesTest/"},
    };
    const char* appData = ZCFileSystem::instance ()->getAppDataDir ();
    // Must stop the test on null, because the expected folder is built below by adding a string to
    // this pointer.
    ASSERT_NE (appData, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        write (std::string (kOther) + "editions.plist", c.edition);
        ASSERT_TRUE (start ());
        EXPECT_EQ (gcServices::getChainVariant (), c.chain);
        EXPECT_EQ (gcServices::editionFlag ("chain"), c.chain == 1);
        EXPECT_EQ (gcServices::getUserDataFolder (), appData + c.folderTail);
    }
}

TEST_F (Services, ResourceListMountsWhatItCanAndTheLanguageFolder)
{
    ASSERT_TRUE (start ());
    ASSERT_TRUE (gcServices::loadResourceList ("data/share/main/other resource_list.xml"));
    // The call succeeded although not_there could not be mounted: an item without a folder is
    // skipped, not treated as a failure.
    EXPECT_EQ (gcServices::getMountedFolders (), std::vector<std::string> {"pack_a"});
    EXPECT_EQ (gcServices::getLanguageFolder (), "data/en");
    EXPECT_NE (g_repository->findEntry ("pack_a a.txt"), nullptr);
    EXPECT_EQ (g_repository->findGroup ("pack_b"), nullptr);
    EXPECT_NE (g_repository->findEntry ("data/en strings.txt"), nullptr);

    // One call releases the packs and the language folder alike, as the two group lookups below
    // confirm.
    gcServices::unmountResources ();
    EXPECT_TRUE (gcServices::getMountedFolders ().empty ());
    EXPECT_EQ (g_repository->findGroup ("pack_a"), nullptr);
    EXPECT_EQ (g_repository->findGroup ("data/en"), nullptr);

    EXPECT_FALSE (gcServices::loadResourceList ("data/share/main/other no_list.xml"));
    // The language is read from the settings at the time of the call, so changing it here
    // redirects the lookup to data/xx. The call then fails, yet pack_a stays mounted from the
    // list.
    gcServices::getSettings ()->setString ("lang", "xx");
    EXPECT_FALSE (gcServices::loadResourceList ("data/share/main/other resource_list.xml"));
    EXPECT_EQ (gcServices::getMountedFolders (), std::vector<std::string> {"pack_a"});
    // Two messages for three calls: the skipped not_there item, met twice, leaves no entry.
    const std::vector<std::string> said {
        "Error: Resource list \"data/share/main/other no_list.xml\" not found or unreadable",
        "Error: Language folder \"data/xx\" not found"};
    EXPECT_EQ (messages, said);
}

TEST_F (Services, CardFacesKeepTheFirstEntryOfAnId)
{
    ASSERT_TRUE (start ());
    const std::map<int, std::string> expected {{0, "zero"}, {2, "two"}, {5, "five"}};
    EXPECT_EQ (gcServices::getCardFaces (), expected);
    // Id 3 is not in the list, and asking for its file gives an empty string.
    EXPECT_EQ (gcServices::getCardFacesFile (3), "");

    fs::remove (fs::path (resourcesDir ()) / kOther / "cards_faces.xml");
    // Init succeeds without the faces file and leaves the map empty; only the direct loadCardFaces
    // call reports the lack.
    ASSERT_TRUE (start ());
    EXPECT_TRUE (gcServices::getCardFaces ().empty ());
    EXPECT_FALSE (gcServices::loadCardFaces ());
}

// The layout bytes keep their values on a desktop of the design ratio, so
// the rows run in order from a 4:3 start-up.
TEST_F (Services, DisplayModeAndSideBars)
{
    ASSERT_TRUE (start ());
    ZEK::G_SPRITE* tile = gcServices::getEarTile ();
    ZEK::G_SPRITE* line = gcServices::getEarLine ();
    ASSERT_NE (tile, nullptr);
    ASSERT_NE (line, nullptr);
    EXPECT_EQ (tile->renderState.addressing, 3u);
    EXPECT_EQ (line->renderState.addressing, 2u);

    using Draw = gcServices::SideBarDraw;
    struct Case
    {
        int width, height;
        bool saved, fullscreen, leftRight, topBottom;
        std::vector<Draw> draws;
    };
    // A desktop below the design size forces fullscreen: 1280 x 720 is too low for a 768 window,
    // while 1920 x 1080 keeps the saved choice. In a window the bar flag can be true with nothing
    // to draw. The band heights can be checked by hand: 1280 x 1024 gives (1024 - 768) / 2 = 128,
    // and 800 x 700 is scaled by 800 / 1024 = 0.78125, so 700 becomes 896 and (896 - 768) / 2 =
    // 64.
    const std::vector<Case> cases = {
        {1024, 768, false, false, false, false, {}},
        {1024, 768, true, true, false, false, {}},
        {1600, 1200, true, true, false, false, {}},
        {1280, 720, false, true, true, false,
         {{tile, 510, 768, ZEK::HS_UL, 1024, 0}, {tile, 510, 768, ZEK::HS_UR, 0, 0},
          {line, 8, 768, ZEK::HS_UL, 1024, 0}, {line, 8, 768, ZEK::HS_UR, 0, 0}}},
        {1920, 1080, true, true, true, false,
         {{tile, 510, 768, ZEK::HS_UL, 1024, 0}, {tile, 510, 768, ZEK::HS_UR, 0, 0},
          {line, 8, 768, ZEK::HS_UL, 1024, 0}, {line, 8, 768, ZEK::HS_UR, 0, 0}}},
        {1920, 1080, false, false, true, false, {}},
        {1280, 1024, true, true, false, true,
         {{tile, 1024, 128, ZEK::HS_UL, 0, 768}, {tile, 1024, 128, ZEK::HS_DL, 0, 0},
          {line, 1280, 4, ZEK::HS_UL, 0, 768}, {line, 1280, 4, ZEK::HS_DL, 0, 0}}},
        // Below the design size: the scaled-down screen's bands.
        {800, 700, false, true, false, true,
         {{tile, 1024, 64, ZEK::HS_UL, 0, 768}, {tile, 1024, 64, ZEK::HS_DL, 0, 0},
          {line, 1024, 4, ZEK::HS_UL, 0, 768}, {line, 1024, 4, ZEK::HS_DL, 0, 0}}},
        {800, 900, false, true, false, true,
         {{tile, 1024, 192, ZEK::HS_UL, 0, 768}, {tile, 1024, 192, ZEK::HS_DL, 0, 0},
          {line, 1024, 4, ZEK::HS_UL, 0, 768}, {line, 1024, 4, ZEK::HS_DL, 0, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.width) + " x " + std::to_string (c.height) + (c.saved ? " full" : " window"));
        g_app->screenSize = ZS_POINTi (c.width, c.height);
        // This is the wish as saved; applyDisplayMode may override it, and isFullscreen then gives
        // the mode in force.
        gcServices::setFullscreen (c.saved);
        gcServices::applyDisplayMode ();
        EXPECT_EQ (gcServices::isFullscreen (), c.fullscreen);
        EXPECT_EQ (g_app->fullscreen, c.fullscreen);
        EXPECT_TRUE (g_app->useDesktopResolution);
        EXPECT_EQ (g_app->windowSize.x, 1024);
        EXPECT_EQ (g_app->windowSize.y, 768);
        EXPECT_EQ (gcServices::hasSideBarsLeftRight (), c.leftRight);
        EXPECT_EQ (gcServices::hasSideBarsTopBottom (), c.topBottom);
        const std::vector<Draw> draws = gcServices::sideBarDraws ();
        // The sizes must agree before the loop, which indexes both vectors by the same i.
        ASSERT_EQ (draws.size (), c.draws.size ());
        for (size_t i = 0; i < draws.size (); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (draws[i].sprite, c.draws[i].sprite);
            EXPECT_EQ (draws[i].width, c.draws[i].width);
            EXPECT_EQ (draws[i].height, c.draws[i].height);
            EXPECT_EQ (draws[i].hotSpot, c.draws[i].hotSpot);
            EXPECT_EQ (draws[i].x, c.draws[i].x);
            EXPECT_EQ (draws[i].y, c.draws[i].y);
        }
        // Nothing is compared here; the call only has to get through for each layout, including
        // those with an empty list.
        gcServices::drawSideBars ();
    }
    g_app->screenSize = ZS_POINTi (1024, 768);
    gcServices::applyDisplayMode ();
}

TEST_F (Services, ShutdownDeletesWhatInitMadeAndForgetsTheRest)
{
    ASSERT_TRUE (start ());
    ASSERT_NE (gcServices::getGame (), nullptr);
    gcServices::getGame ()->onAuthenticated ();
    EXPECT_EQ (gcServices::getGame ()->gameCenterDone, 1);
    auto* player = new gPlayer_Solitaire;
    player->name = L"p";
    ASSERT_TRUE (gcServices::getPlayerList ()->addPlayer (player));
    // The tutorial hears every change of the current player, null included.
    ZCTutorialManager* tutorial = gcServices::getTutorialManager ();
    ASSERT_NE (tutorial, nullptr);
    gcServices::setCurrentPlayer (player);
    EXPECT_EQ (tutorial->getPlayer (), player);
    gcServices::setCurrentPlayer (nullptr);
    EXPECT_EQ (tutorial->getPlayer (), nullptr);
    // Made current again so that shutdown has a player to forget; after the null above, the later
    // check would prove nothing.
    gcServices::setCurrentPlayer (player);
    // A step current at shutdown, reported to the game's tutorial object.
    pugi::xml_document scenario;
    ASSERT_TRUE (scenario.load_string (R"(<tutorial><step open="go" compleat="done"/><step open="done"/></tutorial>)"));
    ASSERT_TRUE (tutorial->load (scenario.document_element (), gcServices::getTextTable ()));
    // The delegate is set before startStep, so the tutorial object learns of step 0 and both
    // report the same current step.
    tutorial->setDelegate (gcServices::getGame ()->getTutorialObject ());
    tutorial->startStep (0);
    ASSERT_NE (tutorial->getCurrentStep (), nullptr);
    EXPECT_EQ (gcServices::getGame ()->getTutorialObject ()->getCurrentStep (), tutorial->getCurrentStep ());
    // Given through its setter: stays the giver's.
    ZCTrophyList given;
    // This list lives on the stack, so shutdown must drop the pointer without deleting it. It is
    // gone by the time TearDown calls shutdown again, which is why the pointer has to be null by
    // then.
    gcServices::setTrophyList (&given);

    gcServices::shutdown ();
    EXPECT_EQ (gcServices::getTutorialManager (), nullptr);
    EXPECT_EQ (gcServices::getCurrentPlayer (), nullptr);
    EXPECT_EQ (gcServices::getPlayerList (), nullptr);
    EXPECT_EQ (gcServices::getTrophyList (), nullptr);
    EXPECT_EQ (gcServices::getSoundManager (), nullptr);
    EXPECT_EQ (gcServices::getTextTable (), nullptr);
    EXPECT_EQ (gcServices::getWindowManager (), nullptr);
    EXPECT_EQ (gcServices::getPackCatalogue (), nullptr);
    EXPECT_EQ (gcServices::getFontLibrary (), nullptr);
    EXPECT_EQ (gcServices::getGame (), nullptr);
    EXPECT_EQ (gcServices::getNotifier (), nullptr);
    EXPECT_EQ (gcServices::getParticleLibrary (), nullptr);
    EXPECT_EQ (gcServices::getLeaderboards (), nullptr);
    EXPECT_EQ (gcServices::getEarTile (), nullptr);
    // The edition and the settings stay.
    EXPECT_EQ (gcServices::getSettings ()->getString ("edition"), "test");
    EXPECT_EQ (gcServices::getEditionProperties ()->getString ("company"), "Tamsel");
    // With no trophy list left, this must do nothing. The repeated shutdown must also find
    // everything gone already, as it will once more in TearDown.
    gcServices::updateTrophy ("any", ZEK::G_TROPHY_CONDITION ());
    gcServices::shutdown ();
}

TEST_F (Services, HideThroughBlackScreenCallsBackOnce)
{
    ASSERT_TRUE (start ());
    ZCWindowManager* manager = gcServices::getWindowManager ();
    ASSERT_NE (manager->loadWindow ("black.xml"), nullptr);
    ASSERT_NE (manager->loadWindow ("menu.xml"), nullptr);
    ASSERT_NE (manager->show ("menu", true), nullptr);
    // The lambda captures nothing, so it fits a plain function pointer, and the counter travels
    // through the void* argument.
    gcServices::hideThroughBlackScreen ("menu", &blackScreenCalls, [] (void* count) { ++*static_cast<int*> (count); });
    // The callback waits until the black screen is shown, which takes updates; no update has run
    // yet.
    EXPECT_EQ (blackScreenCalls, 0);
    g_frameTime = 0.05f;
    for (int i = 0; i < 20; ++i)
        manager->update ();
    EXPECT_EQ (blackScreenCalls, 1);
    EXPECT_EQ (manager->findOpenWindow ("menu"), nullptr);
    // The black screen stays open after the callback; hiding it is left to the caller.
    ASSERT_NE (manager->findOpenWindow ("window_black_screen"), nullptr);

    // Shown again, the black screen no longer calls back.
    manager->hide ("window_black_screen", true);
    for (int i = 0; i < 5; ++i)
        manager->update ();
    // Showing the window a second time proves that the callback was dropped after its first use,
    // as the count stays at 1.
    manager->show ("window_black_screen", false);
    for (int i = 0; i < 20; ++i)
        manager->update ();
    EXPECT_EQ (blackScreenCalls, 1);
    // The frame time is a global, so the value is put back for whatever test runs next in this
    // process.
    g_frameTime = 0.0f;
}

// Without a black screen to show, or with one shown already, no shown
// callback will come: the caller's next window must not wait for it.
TEST_F (Services, HideThroughBlackScreenCallsBackAtOnceWithoutAShowToWaitFor)
{
    // The two passes cover both situations in which no show is to be awaited. The second start
    // takes down the windows of the first pass.
    for (bool blackLoaded : {false, true})
    {
        SCOPED_TRACE (blackLoaded ? "the black screen shown already" : "no black screen");
        ASSERT_TRUE (start ());
        ZCWindowManager* manager = gcServices::getWindowManager ();
        ASSERT_NE (manager->loadWindow ("menu.xml"), nullptr);
        if (blackLoaded)
        {
            ASSERT_NE (manager->loadWindow ("black.xml"), nullptr);
            ASSERT_NE (manager->show ("window_black_screen", true), nullptr);
        }
        g_frameTime = 0.05f;
        manager->update ();
        ASSERT_NE (manager->show ("menu", true), nullptr);
        blackScreenCalls = 0;
        gcServices::hideThroughBlackScreen ("menu", &blackScreenCalls,
                                            [] (void* count) { ++*static_cast<int*> (count); });
        // Checked before any update: the callback ran inside the call itself. The check after
        // twenty updates makes sure that it does not run a second time.
        EXPECT_EQ (blackScreenCalls, 1);
        for (int i = 0; i < 20; ++i)
            manager->update ();
        EXPECT_EQ (blackScreenCalls, 1);
        EXPECT_EQ (manager->findOpenWindow ("menu"), nullptr) << "the caller's window hid all the same";
        g_frameTime = 0.0f;
    }
}

// Without $XDG_DATA_HOME and $HOME nothing is read or written and every
// start is a first one. The folder is worked out once per process, hence
// the child.
TEST_F (Services, NoApplicationDataFolderSavesNothing)
{
    // In this style the child runs the program anew, so its application-data folder has not been
    // worked out before both variables are removed.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // The conditions are joined into one exit code, and the message about the unsaved settings is
    // matched on the child's error output. The child leaves through std::exit without reaching
    // TearDown, hence its own shutdown.
    EXPECT_EXIT (
        {
            unsetenv ("XDG_DATA_HOME");
            unsetenv ("HOME");
            const bool ok = start () && gcServices::getUserDataFolder ().empty () && gcServices::isFirstRun () &&
                            !gcServices::saveSettings () && !gcServices::loadSettings ("game.plist");
            gcServices::shutdown ();
            std::exit (ok ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "No application-data folder.*not saved");
}

// Every screen looks its texts up here: the table's text, widened from UTF-8;
// a key the table lacks, and any key without a table, stands for itself.
TEST (ServicesTexts, LocalisedGivesTheTablesTextOrTheKeyItself)
{
    ZCTextTable texts;
    pugi::xml_document sheet;
    pugi::xml_node table = sheet.append_child ("Workbook").append_child ("Worksheet").append_child ("Table");
    // Each pair becomes one row, with the key in the first cell and the text in the second.
    for (const auto& [key, text] : {std::pair {"menu_play", "Play"}, std::pair {"greeting", "Gr\u00fc\u00dfe"}})
    {
        pugi::xml_node row = table.append_child ("Row");
        row.append_child ("Cell").append_child ("Data").text ().set (key);
        row.append_child ("Cell").append_child ("Data").text ().set (text);
    }
    texts.load (sheet, 0, 0);

    struct Case
    {
        bool withTable;
        const char* key;
        std::wstring expected;
    };
    // The last row has no table and a key outside ASCII, so the key too must be widened from UTF-8
    // and not byte by byte.
    const Case cases[] = {
        {true, "menu_play", L"Play"},
        {true, "greeting", L"Gr\u00fc\u00dfe"},
        {true, "not_in_table", L"not_in_table"},
        {false, "menu_play", L"menu_play"},
        {false, "na\u00efve", L"na\u00efve"},
    };
    // The table pointer is shared by the process and texts is local to this test, so the former
    // table is put back before texts goes away.
    ZCTextTable* before = gcServices::getTextTable ();
    for (const Case& c : cases)
    {
        gcServices::setTextTable (c.withTable ? &texts : nullptr);
        EXPECT_EQ (gcServices::localised (c.key), c.expected) << c.key << (c.withTable ? " with" : " without") << " a table";
    }
    gcServices::setTextTable (before);
}

// The announcement carries exactly the types the property listeners take (a
// listener of another closure type would never hear it); without a bus it
// is dropped.
TEST (ServicesBus, AnnouncePropertyReachesThePropertyListeners)
{
    struct Heard
    {
        std::vector<std::string> keys;
        const ZEK::gPlist* list = nullptr;
    } heard;
    ZEK::gNotifier bus;
    ZEK::gListener listener;
    // The unary plus turns the lambda into a plain function pointer, giving the listener exactly
    // the type the announcement looks for. The received data goes into heard through the context
    // pointer.
    listener.listen (EV_PROPERTY_CHANGED, &heard, +[] (void* context, const char* key, const ZEK::gPlist* list) {
        auto* into = static_cast<Heard*> (context);
        into->keys.push_back (key);
        into->list = list;
    });
    bus.addListener (&listener);
    ZEK::gPlist properties;

    ZEK::gNotifier* before = gcServices::getNotifier ();
    // The first announcement is made with no bus and the second with one. They use different keys,
    // so the single key heard shows that the first was dropped and not delivered later.
    gcServices::setNotifier (nullptr);
    gcServices::announceProperty ("player_money", &properties);
    gcServices::setNotifier (&bus);
    gcServices::announceProperty ("player_undo_amount", &properties);
    // Both bus and listener are local, so the former notifier returns before they are destroyed.
    gcServices::setNotifier (before);

    EXPECT_EQ (heard.keys, std::vector<std::string> {"player_undo_amount"});
    // Compares addresses: the listener receives the announcer's own list.
    EXPECT_EQ (heard.list, &properties);
}
