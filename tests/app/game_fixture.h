// The game object on the built data set, for the suites that need a whole
// game: the services' init, then the game's own, on the test's thread, as
// the loader runs it. Each process works on a copy of the data set and an
// application-data folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/notifier.h"
#include "engine/io/file_system.h"
#include "engine/io/repository.h"
#include "engine/media/sound_manager.h"
#include "engine/platform/application.h"
#include "engine/shell/framework_state.h"
#include "engine/shell/input.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/gameplay.h"
#include "game/app/services.h"
#include "game/app/tutorial.h"
#include "game/cards/card_sheet.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/player_list.h"
#include "game/cards/player_solitaire.h"
#include "tests/screens/window_click.h"
#include "tests/io/temp_folder.h"
#include "tools/common/headless/game_files.h"
#include "tools/common/headless/headless_engine.h"

namespace gametest
{
namespace fs = std::filesystem;

inline constexpr char kFaces0[] = "data/share/image/cards cards_0.png";
inline constexpr char kFaces1[] = "data/share/image/cards cards_1.png";

// What the bus carries: the option events and the current player's counter
// changes, in order.
class BusLog : public ZEK::gListener
{
public:
    std::vector<int> options;
    std::vector<std::string> counters;
    int boardClicks = 0;

    BusLog ()
    {
        for (int event : {EV_OPTION_SOUND_VOLUME, EV_OPTION_MUSIC_VOLUME, EV_OPTION_FULLSCREEN, EV_OPTION_GAME_CURSOR,
                          EV_OPTION_CARD_BACK, EV_OPTION_CARD_FACES})
        {
            slots.push_back (std::make_unique<Slot> (Slot {this, event}));
            listen (event, slots.back ().get (), &onOption);
        }
        listen (EV_PROPERTY_CHANGED, this, &onProperty);
        listen (EV_BOARD_CLICKED, this, &onBoardClicked);
        gcServices::getNotifier ()->addListener (this);
    }

    void clear ()
    {
        options.clear ();
        counters.clear ();
        boardClicks = 0;
    }

private:
    struct Slot
    {
        BusLog* log;
        int event;
    };
    std::vector<std::unique_ptr<Slot>> slots;

    static void onOption (void* context)
    {
        const Slot* slot = static_cast<Slot*> (context);
        slot->log->options.push_back (slot->event);
    }
    static void onProperty (void* self, const char* key, const ZEK::gPlist* list)
    {
        const gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
        if (player && list == &player->properties)
            static_cast<BusLog*> (self)->counters.push_back (key);
    }
    static void onBoardClicked (void* self) { ++static_cast<BusLog*> (self)->boardClicks; }
};
}

class GameFixture : public ::testing::Test
{
protected:
    using BusLog = gametest::BusLog;
    static inline bool ownDataHome = false;
    ZCInput input;
    std::unique_ptr<HeadlessEngine> engine;

    static void SetUpTestSuite ()
    {
        // CTest runs every case as a process of its own, at once: each takes
        // an application-data folder of its own (read once a process).
        if (const char* base = std::getenv ("XDG_DATA_HOME"); base && !ownDataHome)
        {
            const std::string own = std::string (base) + "/game-" +
                                    ::testing::UnitTest::GetInstance ()->current_test_suite ()->name () + "-" +
                                    std::to_string (::getpid ());
            setenv ("XDG_DATA_HOME", own.c_str (), 1);
            ownDataHome = true;
        }
        // A copy of the data set in the process's resources folder: other
        // suites of the process write their own files there.
        ZCFileSystem* files = testsupport::startInTemporaryFolder ("zc_sprite");
        std::filesystem::copy (std::filesystem::path (ZC_RUN_DIR) / "Resources", files->getResourcesDir (),
                  std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }

    void SetUp () override
    {
        if (const char* appData = ZCFileSystem::instance ()->getAppDataDir ())
            std::filesystem::remove_all (appData);
        ASSERT_TRUE (startServices ());
    }

    void TearDown () override
    {
        gcGame::setActionObserver (nullptr, nullptr);
        gcGame::setActionHandler (nullptr, nullptr);
        stop ();
    }

    // The engine over the data set and the services' init, as the game's
    // start runs them; the game object made, its init still to come.
    bool startServices ()
    {
        stop ();
        engine = std::make_unique<HeadlessEngine> ();
        std::string why;
        const std::filesystem::path resources = ZCFileSystem::instance ()->getResourcesDir ();
        if (!engine->open (resources.parent_path ().parent_path ().string (), why))
        {
            ADD_FAILURE () << why;
            return false;
        }
        // The file system made earlier works in its resources folder.
        std::filesystem::current_path (resources);
        g_app = ZCApplication::instance ();
        g_app->screenSize = ZS_POINTi (gcServices::designWidth, gcServices::designHeight);
        g_repository->load ("");
        for (const char* group : dataset::kStartGroups)
            g_repository->load (group);
        return gcServices::init (dataset::kSettings) && gcServices::loadResourceList (dataset::kResourceList);
    }

    void stop ()
    {
        if (!engine)
            return;
        gcServices::unmountResources ();
        gcServices::shutdown ();
        g_app = nullptr;
        engine.reset ();
    }

    // The game's init and its resource loads.
    bool startGame ()
    {
        if (!game ()->init ())
            return false;
        game ()->loadMenuResources ();
        game ()->loadGameplayResources ();
        return true;
    }

    static gcGame* game () { return gcServices::getGame (); }
    static ZCPlayerList* players () { return gcServices::getPlayerList (); }
    static gPlayer_Solitaire* current () { return gcServices::getCurrentPlayer (); }
    static std::string currentName () { return current () ? current ()->getNameUtf8 () : std::string ("-"); }
    static int refCount (const char* name)
    {
        const ZCResource* entry = g_repository->findEntry (name);
        return entry ? entry->refCount : 0;
    }

    // n game frames of 1/60 s.
    static void frames (int n)
    {
        g_frameTime = 1.0f / 60.0f;
        for (int i = 0; i < n; ++i)
            game ()->update ();
        g_frameTime = 0.0f;
    }

    // A left click at (x, y) through the main window manager.
    void click (int x, int y) { clickThrough (input, *gcServices::getWindowManager (), x, y); }

    // Frames until the board is idle.
    static void settle ()
    {
        g_frameTime = 1.0f / 60.0f;
        for (int i = 0; i < 600 && game ()->getGameplay ()->getBoard ()->isBusy (); ++i)
            game ()->update ();
        g_frameTime = 0.0f;
        EXPECT_FALSE (game ()->getGameplay ()->getBoard ()->isBusy ());
    }

    // The players' save file: a test removes it to see whether a save follows.
    static std::string saveFile () { return gcServices::getUserDataFolder () + "players.save"; }

    // The main manager's window of that name; one without content of that
    // type, written into the resources, when the data set has none.
    static ZCWindow* ensureWindow (const std::string& type, const std::string& name)
    {
        ZCWindowManager* windows = gcServices::getWindowManager ();
        if (ZCWindow* window = windows->findWindow (name))
            return window;
        const std::filesystem::path folder = std::filesystem::path (ZCFileSystem::instance ()->getResourcesDir ()) / "GameWin";
        std::filesystem::create_directories (folder);
        std::ofstream (folder / (name + ".xml"))
            << "<window _type=\"" << type << "\" _name=\"" << name
            << "\" _typeOpen=\"SH_NONE\" _typeClose=\"SH_NONE\"><GUI/></window>";
        g_repository->load ("GameWin");
        return windows->loadWindow ("GameWin " + name + ".xml");
    }

    // A profile file in the user-data folder with these players, the one
    // at current (-1: none) selected.
    static void saveProfiles (const std::vector<std::wstring>& names, int currentIndex)
    {
        ZCPlayerList list;
        for (const std::wstring& name : names)
        {
            auto* player = new gPlayer_Solitaire;
            player->setName (name);
            ASSERT_TRUE (list.addPlayer (player));
        }
        list.current = currentIndex >= 0 ? list.players[size_t (currentIndex)] : nullptr;
        ASSERT_TRUE (list.save (gcServices::getUserDataFolder ()));
    }
};
