/*
 * Brings up the game's services without the game's own start-up, so that a tool can play the
 * tutorial. GameRun::start opens the script and session, then has the set-up function initialise
 * the services, resolve resource names through the edition, load windows and tutorial, and make a
 * player from the template. The TutorialServices record keeps plain pointers to objects the
 * services own and itself owns just the player. Its destructor undoes the set-up, including one
 * that stopped half-way.
 */
#include "tools/window_tool/tutorial_services.h"

#include <cstdio>
#include <vector>

#include "engine/platform/application.h"
#include "engine/shell/framework_state.h"
#include "game/app/game.h"
#include "game/app/services.h"
#include "tools/common/headless/game_files.h"
#include "tools/common/headless/game_resources.h"
#include "tools/common/headless/tool_windows.h"
#include "tools/common/headless/xml_resource.h"
#include "tools/common/tool_cli.h"
#include "tools/common/headless/script.h"

TutorialServices::~TutorialServices ()
{
    // When init failed, the set-up has already shut the services down, so there is nothing left to
    // undo.
    if (!started)
        return;
    gcServices::setCurrentPlayer (nullptr);
    player.reset ();
    // These pointers are still null when the set-up stopped at the edition or at a resource name,
    // hence the tests. Resources go before the shutdown, while the managers still exist.
    if (windows)
        windows->unloadAllResources (true);
    if (tutorial)
        tutorial->unloadResources ();
    gcServices::shutdown ();
    g_app = nullptr;
}

void TutorialServices::makePlayer (const std::wstring* name)
{
    std::unique_ptr<gPlayer_Solitaire> made;
    // Without a name the pointer stays null, and the services are left with no current player.
    if (name)
    {
        made = std::make_unique<gPlayer_Solitaire> (playerTemplate);
        made->setName (*name);
    }
    // The record hands it to the tutorial too; both let go of the old
    // player before it is deleted.
    gcServices::setCurrentPlayer (made.get ());
    player = std::move (made);
}

bool setUpTutorialServices (TutorialServices& services, const TutorialResources& names, ZCTextTable* table,
                            std::string& error)
{
    // The framework object without its platform objects: the desktop only.
    g_app = ZCApplication::instance ();
    g_app->screenSize = ZS_POINTi (gcServices::designWidth, gcServices::designHeight);
    if (!gcServices::init (dataset::kSettings))
    {
        // The destructor skips its work while started is false, so a failed init is cleaned up
        // here.
        gcServices::shutdown ();
        g_app = nullptr;
        error = std::string ("the services' init (\"") + dataset::kSettings + "\") answered false";
        return false;
    }
    // Set straight after init, so that each later failure can simply return and leave the clean-up
    // to the destructor.
    services.started = true;
    // Must come before the lookups below, since editionText reads from the selected edition.
    if (!names.edition.empty () && !selectEdition (names.edition, error))
        return false;
    const auto resource = [&error] (const std::string& given, const char* key, std::string& name) {
        name = given.empty () ? editionText (key) : given;
        if (name.empty ())
            error = std::string ("the edition names no \"") + key + "\"";
        return !name.empty ();
    };
    std::string list, scenario, player;
    // All three names are settled before anything loads; the chain stops at the first one missing,
    // so the error names that one.
    if (!resource (names.list, "scenes", list) || !resource (names.scenario, "tutorial", scenario)
        || !resource (names.player, "player", player))
        return false;

    services.bus = gcServices::getNotifier ();
    services.catalogue = gcServices::getPackCatalogue ();
    services.windows = gcServices::getWindowManager ();
    services.tutorial = gcServices::getTutorialManager ();
    services.tutorialObject = gcServices::getGame ()->getTutorialObject ();

    gcServices::setTextTable (table);
    services.windows->texts = table;
    services.catalogue->load ();
    if (!services.windows->loadWindowList (list))
    {
        error = list + ": the window list does not load";
        return false;
    }

    {
        // The block limits the parsed XML to the load that reads it.
        XmlResource document (scenario);
        if (!document.document)
        {
            error = scenario + ": missing or not XML";
            return false;
        }
        services.tutorial->load (document.root (), table);
    }
    services.tutorial->setDelegate (services.tutorialObject);
    services.tutorial->loadResources ();

    {
        XmlResource document (player);
        if (!document.document || !services.playerTemplate.loadFromXml (document.root ()))
        {
            error = player + ": missing or not a player";
            return false;
        }
    }
    const std::wstring name = L"player";
    // Comes after the template is loaded, because makePlayer copies it.
    services.makePlayer (&name);
    return true;
}

bool scanGameRunArguments (int argc, char** argv, std::initializer_list<ToolValueOption> values,
                           WindowToolOptions& options, std::string& script)
{
    std::vector<std::string> operands;
    // Exactly two operands are accepted, so "DIR SCRIPT --gl" passes and "DIR" alone does not.
    // Mounts are refused after the scan, as the shared scanner accepts them.
    if (!scanToolArguments (argc, argv, values, options, operands) || operands.size () != 2 || !options.mounts.empty ())
        return false;
    options.dir = operands[0];
    script = operands[1];
    return true;
}

int GameRun::start (const char* tool, const WindowToolOptions& options, const std::string& scriptPath,
                     const TutorialResources& names)
{
    // A nonzero status is passed on as it is, so the 3 for a missing OpenGL context reaches the
    // caller.
    if (const int opened = open (tool, scriptPath, options))
        return opened;
    // The edition comes from game.plist alone, so an empty one stands for a missing file.
    if (session.editionName ().empty ())
        return ZEK::toolFail (tool, options.dir, "no game.plist: not the game's folder");
    // Made before the services are set up and declared before them, so error texts are routed
    // during both their set-up and their shutdown.
    errors.emplace (tool);
    std::string why;
    if (!setUpTutorialServices (services, names, session.textTable (), why))
        return ZEK::toolFail (tool, options.dir, why);
    return ZEK::kToolSuccess;
}
