// window_tool game: the game object started on the data set as the game
// starts it (on the main thread), driven by a script: the main manager's
// lines, level starts, actions, idling, taking from the stock and presses
// on the windows of both managers; the managers' scripts and every action
// text printed.
#include "tools/window_tool/game_verb.h"

#include <cstdio>
#include <fstream>
#include <istream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/math.h"
#include "engine/data/property_map.h"
#include "engine/media/sound_manager.h"
#include "engine/os/keys.h"
#include "engine/platform/application.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/game_callbacks.h"
#include "game/app/gameplay.h"
#include "game/app/services.h"
#include "game/cards/board.h"
#include "game/cards/pack_catalogue.h"
#include "game/hud/hud_manager.h"
#include "tools/common/headless/game_files.h"
#include "tools/common/tool_cli.h"
#include "tools/window_tool/manager_lines.h"
#include "tools/window_tool/script.h"
#include "tools/window_tool/session.h"
#include "tools/window_tool/tutorial_services.h"

namespace
{
constexpr const char* kTool = "window_tool game";

const char kUsage[] = "usage: window_tool game DIR SCRIPT [--level PATH] [--gl]\n";

constexpr int kIdleFrames = 600;
constexpr float kFrameTime = 1.0f / 60.0f;

void printAction (void*, const char* action)
{
    std::printf ("action %s\n", action);
}

bool inTransition (const ZCWindowManager* manager)
{
    if (!manager)
        return false;
    for (const ZCWindow* window : manager->getOpenWindows ())
        if (window->inTransition)
            return true;
    return false;
}

bool wholeNumber (const std::string& word, int& value)
{
    std::istringstream in (word);
    std::string rest;
    return in >> value && !(in >> rest);
}

// The game under the script: a frame is the game's update, the sound
// manager's, the game's drawing and the side bars; input goes to the game.
class GameTarget : public ZCManagerLines
{
public:
    GameTarget (gcGame& game, ZCWindowToolSession& session)
        : ZCManagerLines (*gcServices::getWindowManager ()), game (game), session (session)
    {
    }

    void update () override
    {
        game.update ();
        if (ZCSoundManager* sounds = gcServices::getSoundManager ())
            sounds->update ();
    }
    void draw () override
    {
        game.draw ();
        gcServices::drawSideBars ();
    }
    void drawCounted () override { draw (); }
    void keyDown (int key) override { game.onKeyDown (key); }
    void keyUp (int key) override { game.onKeyUp (key); }
    void mouseMove () override { game.onMouseMove (); }

    bool ownLine (const std::string& verb, std::istringstream& in, const std::string& line, bool& ok,
                  std::string& error) override
    {
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back (w);
        auto refuse = [&] (const std::string& why) {
            ok = false;
            error = verb + ": " + why;
            return true;
        };
        if (verb == "start")
        {
            int index = 0;
            if (words.size () != 2 || !wholeNumber (words[0], index))
                return refuse ("a level index and a pack name");
            std::printf ("start %d\n", game.startLevel (index, words[1]) ? 1 : 0);
            return true;
        }
        if (verb == "action")
        {
            const std::string text = restOfLine (line, verb);
            if (text.empty ())
                return refuse ("an action text");
            gcGame::doAction (text.c_str ());
            return true;
        }
        if (verb == "idle")
        {
            int most = kIdleFrames;
            if (words.size () > 1 || (words.size () == 1 && (!wholeNumber (words[0], most) || most < 0)))
                return refuse ("a frame count or nothing");
            const int frames = idle (most);
            if (frames < 0)
                std::printf ("timeout idle\n");
            else
                std::printf ("idle %d\n", frames);
            return true;
        }
        if (verb == "take")
        {
            int count = 0;
            if (words.size () != 1 || !wholeNumber (words[0], count) || count < 0)
                return refuse ("a count");
            int took = 0;
            for (; took < count && levelLoaded () && !manager.findOpenWindow ("gameplay_finish"); ++took)
            {
                gcGame::doAction ("level_take_from_add_deck");
                idle (kIdleFrames);
            }
            std::printf ("took %d\n", took);
            return true;
        }
        if (verb == "press")
        {
            int id = 0;
            if (words.size () != 2 || !wholeNumber (words[1], id))
                return refuse ("a window name and an element id");
            press (words[0], id);
            return true;
        }
        if (verb == "level")
        {
            if (!words.empty ())
                return refuse ("no arguments");
            printLevel ();
            return true;
        }
        if (verb == "element" && !words.empty () && !manager.findWindow (words[0]) && hud () &&
            hud ()->findWindow (words[0]))
        {
            // A HUD window: the same lines, read on the HUD manager.
            ZCManagerLines hudLines (*hud ());
            std::istringstream again (line);
            std::string head;
            again >> head;
            return hudLines.ownLine (verb, again, line, ok, error);
        }
        return managerLine (verb, line, ok, error);
    }

private:
    gcGame& game;
    ZCWindowToolSession& session;

    gcGameplay* gameplay () const { return game.getGameplay (); }
    gcHUDManager* hud () const { return gameplay () ? gameplay ()->getHud () : nullptr; }
    bool levelLoaded () const { return gameplay () && gameplay ()->levelLoaded; }

    void frame ()
    {
        session.frame (kFrameTime, [this] { update (); }, [this] { draw (); });
    }

    bool settled ()
    {
        if (gameplay () && gameplay ()->getBoard ()->isBusy ())
            return false;
        return !inTransition (&manager) && !inTransition (hud ()) && manager.queue.empty ();
    }

    // Frames until settled: their count, -1 when most were not enough.
    int idle (int most)
    {
        for (int frames = 0;; ++frames)
        {
            if (settled ())
                return frames;
            if (frames == most)
                return -1;
            frame ();
        }
    }

    void press (const std::string& name, int id)
    {
        ZEK::ZC_GUI_OBJECT* element = nullptr;
        for (ZCWindowManager* windows : {&manager, static_cast<ZCWindowManager*> (hud ())})
            if (ZCWindow* window = windows ? windows->findWindow (name) : nullptr)
                if ((element = window->getGui ()->findById (id)))
                    break;
        if (!element || !element->transform)
        {
            std::printf ("none %s %d\n", name.c_str (), id);
            return;
        }
        ZS_TRANSFORM world;
        const ZS_VECTOR3f at = element->transform->compose (world).position;
        const int x = static_cast<int> (at.x), y = static_cast<int> (at.y);
        // Twice: the first move may only bring the pointer over the window.
        for (int i = 0; i < 2; ++i)
        {
            session.pointerTo (x, y);
            frame ();
        }
        session.keyDown (os::keyLeftButton);
        frame ();
        session.keyUp (os::keyLeftButton);
        frame ();
        std::printf ("press %s %d %d %d\n", name.c_str (), id, x, y);
    }

    void printLevel ()
    {
        gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
        const std::string pack = catalogue ? catalogue->getCurrentPackName () : std::string ();
        const int index = catalogue ? catalogue->getCurrentLevelIndex () : -1;
        const size_t stock = gameplay () ? gameplay ()->getBoard ()->deckArea.stock.cards.size () : 0;
        std::printf ("level %d %d %d %s %zu\n", levelLoaded () ? 1 : 0,
                     gameplay () ? gameplay ()->getPauseCount () : 0, index, pack.empty () ? "-" : pack.c_str (),
                     stock);
    }
};

struct Arguments
{
    ZS_WINDOW_TOOL_OPTIONS options;
    std::string script;
    std::string level; // empty: the main menu
};

bool parseArguments (int argc, char** argv, Arguments& args)
{
    return scanGameRunArguments (argc, argv, {{"--level", &args.level}}, args.options, args.script);
}

// The services' record while the run lives: its shutdown at the end.
struct ServicesRun
{
    bool started = false;
    ~ServicesRun ()
    {
        if (started)
        {
            if (gcGame* game = gcServices::getGame ())
            {
                game->releaseGameplay ();
                game->releaseResources ();
            }
            gcServices::unmountResources ();
            gcServices::shutdown ();
        }
        g_app = nullptr;
        g_commandLine = nullptr;
        gcGame::setActionObserver (nullptr, nullptr);
    }
};

int run (const Arguments& args)
{
    std::ifstream scriptFile;
    std::istream* script = nullptr;
    if (!openScript (kTool, args.script, scriptFile, script))
        return ZEK::kToolFailure;
    ZCWindowToolSession session;
    if (const int opened = session.open (kTool, args.options))
        return opened;
    if (session.editionName ().empty ())
        return ZEK::toolFail (kTool, args.options.dir, "no game.plist: not the game's folder");
    const ZCToolErrorReport errors (kTool);

    // The command line the windows read: only "level".
    ZCPropertyMap commandLine;
    if (!args.level.empty ())
        commandLine.setString ("level", args.level.c_str ());
    ServicesRun services;
    g_commandLine = &commandLine;

    // The framework object without its platform objects: the desktop only.
    g_app = ZCApplication::instance ();
    g_app->screenSize = ZS_POINTi (gcServices::designWidth, gcServices::designHeight);
    const auto failed = [&args] (const std::string& step) {
        return ZEK::toolFail (kTool, args.options.dir, step + " answered false");
    };
    if (!gcServices::init (dataset::kSettings))
        return failed (std::string ("the services' init (\"") + dataset::kSettings + "\")");
    services.started = true;
    if (!gcServices::loadResourceList (dataset::kResourceList))
        return failed (std::string ("loadResourceList (\"") + dataset::kResourceList + "\")");

    gcGame* game = gcServices::getGame ();
    if (!game)
        return ZEK::toolFail (kTool, args.options.dir, "the services made no game object");
    // The loader's steps, on this one thread.
    if (const char* step = gameLoadResources (nullptr))
        return failed (step);
    ZCWindowManager* windows = gcServices::getWindowManager ();

    // Both managers' scripts are printed on their way to the tutorial.
    gcTutorialObject* tutorialObject = game->getTutorialObject ();
    windows->setScriptCallback (tutorialObject, &printTutorialScript);
    if (game->getGameplay ())
        game->getGameplay ()->getHud ()->setScriptCallback (tutorialObject, &printTutorialScript);
    gcGame::setActionObserver (nullptr, &printAction);

    if (!gameShowFirstScreen (nullptr))
        return failed ("startLevelFromFile (\"" + args.level + "\")");
    gameSelectPlayer ();
    std::printf ("ready\n");

    GameTarget target (*game, session);
    return runScript (kTool, session, target, *script);
}
}

int runGame (int argc, char** argv)
{
    Arguments args;
    if (!parseArguments (argc, argv, args))
        return ZEK::toolUsage (kUsage);
    return runReportingDamage (kTool, [&args] { return run (args); });
}
