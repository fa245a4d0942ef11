// The game's callbacks in-process: the slots gameMain fills, a start-up that
// fails in the game's own init, the focus changes and the exit actions.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/archive_password.h"
#include "engine/io/file_system.h"
#include "engine/io/repository.h"
#include "engine/media/sound_manager.h"
#include "engine/platform/application.h"
#include "engine/shell/framework_state.h"
#include "game/app/game_callbacks.h"
#include "game/app/services.h"
#include "game/cards/player_solitaire.h"
#include "tests/io/temp_folder.h"
#include "tools/common/headless/game_files.h"
#include "tools/common/headless/headless_engine.h"

namespace
{
namespace fs = std::filesystem;

// The order must match the expected functions in the first test, which compares the two by index.
// The run-start slot is left out because the game does not fill it.
ZCCallback** const kGameSlots[] = {&g_onTick,    &g_onFrame,   &g_onInit,     &g_onKeyDown,
                                   &g_onKeyUp,   &g_onMouseMove, &g_onRunEnd, &g_onClose,
                                   &g_onActivate, &g_onDeactivate};

// The slots are process-wide, so each test that fills them frees them; the null keeps a later call
// from deleting twice. An empty slot is fine, as deleting null does nothing.
void freeGameSlots ()
{
    for (ZCCallback** slot : kGameSlots)
    {
        delete *slot;
        *slot = nullptr;
    }
}

TEST (GameCallbacks, MainFillsEverySlotWithTheGamesFunctionAndReplacesTheDefaultClose)
{
    // The close slot is filled beforehand, so the check below proves that installing replaces an
    // existing callback and does not merely fill empty slots.
    g_onClose = ZCCallback::create (&ZCApplication::defaultClose, "default", 0);
    gameInstallCallbacks ();
    // The null entry stands for the tick, whose function is not compared; its slot is only called
    // further down and must answer 1.
    const ZCCallback::Function expected[] = {nullptr,        &gameOnFrame,    &gameOnInit,   &gameOnKeyDown,
                                             &gameOnKeyUp,   &gameOnMouseMove, &gameOnRunEnd, &gameOnClose,
                                             &gameOnActivate, &gameOnDeactivate};
    for (size_t i = 0; i < std::size (kGameSlots); ++i)
    {
        const ZCCallback* slot = *kGameSlots[i];
        ASSERT_NE (slot, nullptr) << "slot " << i;
        EXPECT_TRUE (slot->name.empty ()) << "slot " << i;
        EXPECT_EQ (slot->context, 0) << "slot " << i;
        if (expected[i])
        {
            EXPECT_EQ (slot->function, expected[i]) << "slot " << i;
        }
    }
    // The tick does nothing; the run-start slot stays the driver's.
    EXPECT_EQ (ZCCallback::call (g_onTick, 0), 1);
    EXPECT_EQ (g_onRunStart, nullptr);
    freeGameSlots ();
}

// A start-up whose own init fails (no edition to read in a resources folder
// that holds only the card archive, encrypted with a password of its own)
// ends gameMain with -100500 after the repository got its password: the
// archive opens with the variable set to that password only.
const char kArchivePassword[] = "AnotherPassword";

// The parameter is the value of the password variable; null means that the variable is not set at
// all.
class GameCallbacksStart : public ::testing::TestWithParam<const char*>
{
};

TEST_P (GameCallbacksStart, FailedInitGivesMinus100500AndThePasswordComesFromTheVariable)
{
    const char* variable = GetParam ();
    if (variable)
        setenv ("CARDGAME_ARCHIVE_PASSWORD", variable, 1);
    else
        unsetenv ("CARDGAME_ARCHIVE_PASSWORD");
    ZCFileSystem* files = testsupport::startInTemporaryFolder ("zc_gamemain");
    // In one process with the suites below, the data set may be there already.
    if (fs::exists (fs::path (files->getResourcesDir ()) / dataset::kSettings))
        GTEST_SKIP () << "the resources folder holds a data set";
    const fs::path archive = fs::path (files->getResourcesDir ()) / "data/share/image/cards";
    fs::create_directories (archive.parent_path ());
    // Packing from inside the stage folder stores the picture under its bare name, the one the
    // entry below asks for. The quotes keep paths with blanks whole in the shell.
    const std::string pack = "cd '" ZC_CARDS_STAGE "' && '" ZC_RES_PACK "' zip --encrypt --password " +
                             std::string (kArchivePassword) + " '" + archive.string () + "' cards_0.png";
    ASSERT_EQ (std::system (pack.c_str ()), 0) << pack;

    EXPECT_EQ (gameMain (0), -100500);
    ASSERT_NE (g_repository, nullptr) << "the framework did not reach the game's init";
    // An empty variable counts like a missing one: both fall back to the default password.
    const std::string expected = variable && *variable ? variable : ZEK::kDefaultArchivePassword;
    EXPECT_EQ (g_repository->archivePassword, expected);
    g_repository->load ("data/share/image/cards");
    // A resource is addressed by its group's path, a blank and the name inside the archive.
    const char entry[] = "data/share/image/cards cards_0.png";
    const bool opened = g_repository->acquireData (entry) != nullptr;
    // Only the parameter equal to the archive's own password may open it; for null and the empty
    // string the entry must come back null.
    EXPECT_EQ (opened, expected == kArchivePassword);
    if (opened)
        g_repository->releaseByName (entry);
    EXPECT_EQ (g_loadingScreen, nullptr);
    EXPECT_EQ (g_gameState, 0);

    // gameMain leaves the services, the application and the slots behind when its init fails, so
    // they are taken down here. The variable is removed as well, or later tests in this process
    // would inherit it.
    gcServices::shutdown ();
    g_app->shutdown ();
    freeGameSlots ();
    unsetenv ("CARDGAME_ARCHIVE_PASSWORD");
}

// The three cases are no variable, an empty one and the one that fits the archive.
INSTANTIATE_TEST_SUITE_P (Password, GameCallbacksStart, ::testing::Values (nullptr, "", "AnotherPassword"));

// The services on the built data set, the game object made but not loaded.
class GameCallbacksGame : public ::testing::Test
{
protected:
    std::unique_ptr<HeadlessEngine> engine;

    // The data set is copied once for the whole suite, while the engine and services are made anew
    // for each test. Existing files are overwritten, since an earlier suite in the same process
    // may have left some there.
    static void SetUpTestSuite ()
    {
        ZCFileSystem* files = testsupport::startInTemporaryFolder ("zc_gamecallbacks");
        fs::copy (fs::path (ZC_RUN_DIR) / "Resources", files->getResourcesDir (),
                  fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    void SetUp () override
    {
        engine = std::make_unique<HeadlessEngine> ();
        std::string why;
        const fs::path resources = ZCFileSystem::instance ()->getResourcesDir ();
        // For a path that ends in a slash, the first parent_path drops only the slash:
        // /a/Resources/ becomes /a/Resources, then /a.
        ASSERT_TRUE (engine->open (resources.parent_path ().parent_path ().string (), why)) << why;
        fs::current_path (resources);
        g_app = ZCApplication::instance ();
        mountStartupGroups ();
        ASSERT_TRUE (gcServices::init (dataset::kSettings));
        ASSERT_TRUE (gcServices::loadResourceList (dataset::kResourceList));
        ASSERT_NE (gcServices::getSoundManager (), nullptr);
        // Two empty groups of the names the focus changes.
        pugi::xml_document sounds;
        ASSERT_TRUE (sounds.load_string ("<sound><group name='music'/><group name='sounds'/></sound>"));
        gcServices::getSoundManager ()->load (sounds.child ("sound"));
    }
    // Takes things down in the reverse of their making: resources are unmounted while the services
    // still exist, and the engine goes last. The current player is cleared first because a test
    // may have set one from its own stack, which is gone by now.
    void TearDown () override
    {
        g_gameState = 0;
        gcServices::setCurrentPlayer (nullptr);
        gcServices::unmountResources ();
        gcServices::shutdown ();
        g_app = nullptr;
        engine.reset ();
    }
    static float volume (const char* group)
    {
        const ZCSoundGroup* found = gcServices::getSoundManager ()->findGroup (group);
        // No real volume is negative, so a missing group fails the comparison and does not crash
        // the test.
        return found ? found->volume : -1.0f;
    }
    static void setVolumes (float value)
    {
        gcServices::getSoundManager ()->setGroupVolume ("music", value);
        gcServices::getSoundManager ()->setGroupVolume ("sounds", value);
    }
};

TEST_F (GameCallbacksGame, FocusChangesTheGroupVolumesOnlyInTheGame)
{
    gPlayer_Solitaire player;
    player.setMusicVolume (0.25f);
    player.setSoundVolume (0.5f);
    struct Case
    {
        int state;
        bool withPlayer;
        int (*callback) (intptr_t);
        int result;
        float music, sounds;
    };
    // In state 0 the callbacks answer 1 and leave the volumes alone; in state 1 they answer 0.
    // Losing focus mutes both groups, and regaining it restores the player's volumes, or 0.8 when
    // there is no player.
    const Case cases[] = {
        {0, true, &gameOnDeactivate, 1, 0.6f, 0.6f}, // loading: nothing changes
        {0, true, &gameOnActivate, 1, 0.6f, 0.6f},
        {1, true, &gameOnDeactivate, 0, 0.0f, 0.0f},
        {1, true, &gameOnActivate, 0, 0.25f, 0.5f}, // the player's own
        {1, false, &gameOnActivate, 0, 0.8f, 0.8f}, // no player
    };
    for (const Case& c : cases)
    {
        // Set again for each case, as the one before may have muted the groups. The value 0.6
        // differs from every volume the callbacks set, so an unchanged group can be told from a
        // changed one.
        setVolumes (0.6f);
        g_gameState = c.state;
        gcServices::setCurrentPlayer (c.withPlayer ? &player : nullptr);
        EXPECT_EQ (c.callback (0), c.result) << "state " << c.state;
        EXPECT_FLOAT_EQ (volume ("music"), c.music) << "state " << c.state << ", player " << c.withPlayer;
        EXPECT_FLOAT_EQ (volume ("sounds"), c.sounds) << "state " << c.state << ", player " << c.withPlayer;
    }
}

// Global because the opener is passed as a plain function pointer, which cannot carry a context.
std::vector<std::string> g_opened;

bool recordOpen (const char* target)
{
    g_opened.push_back (target);
    return true;
}

TEST_F (GameCallbacksGame, ExitActionsOpenFilesUnderTheProgramFolderUrlFirst)
{
    const std::string base = ZCFileSystem::instance ()->getBaseDir ();
    struct Case
    {
        const char* url;
        const char* exe;
        std::vector<std::string> opened;
    };
    // Each name is judged by itself. An absolute path or one that climbs out of the program folder
    // is skipped, and the other file still opens: "docs/../../x" goes down one level and up two,
    // so only docs/read.txt is opened in that case.
    const Case cases[] = {
        {"", "", {}},
        {"site.url", "setup.sh", {base + "site.url", base + "setup.sh"}},
        {"", "tools/run me; 'now'.sh", {base + "tools/run me; 'now'.sh"}}, // one argument, as it is
        {"../x", "/abs", {}},
        {"docs/../../x", "docs/read.txt", {base + "docs/read.txt"}},
    };
    ZEK::gPlist* edition = gcServices::getEditionProperties ();
    for (const Case& c : cases)
    {
        // Both keys are written for every case, so nothing carries over from the one before.
        edition->setString ("url_file", c.url);
        edition->setString ("exe_file", c.exe);
        g_opened.clear ();
        gameRunExitActions (&recordOpen);
        EXPECT_EQ (g_opened, c.opened) << "url \"" << c.url << "\", exe \"" << c.exe << "\"";
    }
}
}
