// window_tool game: the game object started on the data set as the game
// starts it (on the main thread), driven by a script: the main manager's
// lines, level starts, actions, idling, taking from the stock and presses
// on the windows of both managers; the managers' scripts and every action
// text printed. --seed N (0..4294967295) fixes the game's seed: the
// generators are seeded before `ready` and at each level start, so that two
// runs of one script with one seed print the same lines.
#include "tools/window_tool/game_verb.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <istream>
#include <string>

#include "engine/data/property_map.h"
#include "engine/platform/application.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/game_callbacks.h"
#include "game/app/gameplay.h"
#include "game/app/services.h"
#include "tools/common/headless/game_files.h"
#include "tools/common/headless/game_lines.h"
#include "tools/common/tool_cli.h"
#include "tools/common/headless/script.h"
#include "tools/window_tool/session.h"
#include "tools/window_tool/tutorial_services.h"

namespace
{
constexpr const char* kTool = "window_tool game";

const char kUsage[] = "usage: window_tool game DIR SCRIPT [--level PATH] [--seed N] [--gl]\n";

struct Arguments
{
    WindowToolOptions options;
    std::string script;
    std::string level; // empty: the main menu
    std::string seedText; // empty: no fixed seed
    uint32_t seed = 0;
};

bool parseArguments (int argc, char** argv, Arguments& args)
{
    if (!scanGameRunArguments (argc, argv, {{"--level", &args.level}, {"--seed", &args.seedText}}, args.options,
                               args.script))
        return false;
    return args.seedText.empty () || ZEK::readSeed (args.seedText.c_str (), args.seed);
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
        unwatchGame ();
    }
};

int run (const Arguments& args)
{
    ScriptSession scripted;
    if (const int opened = scripted.open (kTool, args.script, args.options))
        return opened;
    WindowToolSession& session = scripted.session;
    if (session.editionName ().empty ())
        return ZEK::toolFail (kTool, args.options.dir, "no game.plist: not the game's folder");
    const ToolErrorReport errors (kTool);

    // The command line the windows read: only "level".
    ZCPropertyMap commandLine;
    if (!args.level.empty ())
        commandLine.setString ("level", args.level.c_str ());
    ServicesRun services;
    g_commandLine = &commandLine;
    if (!args.seedText.empty ())
        gcServices::setFixedSeed (args.seed);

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

    watchGame (*game);

    if (!gameShowFirstScreen (nullptr))
        return failed ("startLevelFromFile (\"" + args.level + "\")");
    gameSelectPlayer ();
    // Where the game switches from loading to running.
    gcServices::applyFixedSeed ();
    std::printf ("ready\n");

    GameLines target (*game, session);
    return runScript (kTool, session, target, *scripted.script);
}
}

int runGame (int argc, char** argv)
{
    return runParsedVerb<Arguments> (argc, argv, kTool, kUsage, parseArguments, run);
}
