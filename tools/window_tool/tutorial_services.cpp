#include "tools/window_tool/tutorial_services.h"

#include "game/app/services.h"
#include "tools/common/headless/game_resources.h"
#include "tools/common/headless/tool_windows.h"
#include "tools/common/headless/xml_resource.h"

gTutorialServices::~gTutorialServices ()
{
    gcServices::setCurrentPlayer (nullptr);
    tutorial.setPlayer (nullptr);
    tutorial.setDelegate (nullptr);
    tutorial.unloadResources ();
    if (windows)
    {
        windows->setScriptCallback (nullptr, nullptr);
        windows->unloadAllResources (true);
    }
    gcServices::setPackCatalogue (nullptr);
    gcServices::setNotifier (nullptr);
    gcServices::setTextTable (nullptr);
}

void gTutorialServices::makePlayer (const std::wstring* name)
{
    std::unique_ptr<gPlayer_Solitaire> made;
    if (name)
    {
        made = std::make_unique<gPlayer_Solitaire> (playerTemplate);
        made->setName (*name);
    }
    // Both let go of the old player before it is deleted.
    gcServices::setCurrentPlayer (made.get ());
    tutorial.setPlayer (made.get ());
    player = std::move (made);
}

bool setUpTutorialServices (gTutorialServices& services, const gTutorialResources& names, ZCTextTable* table,
                            std::string& error)
{
    if (!selectEdition (names.edition, error))
        return false;
    const auto resource = [&error] (const std::string& given, const char* key, std::string& name) {
        name = given.empty () ? editionText (key) : given;
        if (name.empty ())
            error = std::string ("the edition names no \"") + key + "\"";
        return !name.empty ();
    };
    std::string list, scenario, player;
    if (!resource (names.list, "scenes", list) || !resource (names.scenario, "tutorial", scenario)
        || !resource (names.player, "player", player))
        return false;

    gcServices::setTextTable (table);
    gcServices::setNotifier (&services.bus);
    gcServices::setPackCatalogue (&services.catalogue);
    services.catalogue.load ();

    services.windows = std::make_unique<ZCWindowManager> (&toolCreateWindow, table);
    if (!services.windows->loadWindowList (list))
    {
        error = list + ": the window list does not load";
        return false;
    }

    {
        XmlResource document (scenario);
        if (!document.document)
        {
            error = scenario + ": missing or not XML";
            return false;
        }
        services.tutorial.load (document.root (), table);
    }
    services.tutorialObject = std::make_unique<gcTutorialObject> (&services.tutorial, services.windows.get ());
    services.tutorial.setDelegate (services.tutorialObject.get ());
    services.tutorial.loadResources ();

    {
        XmlResource document (player);
        if (!document.document || !services.playerTemplate.loadFromXml (document.root ()))
        {
            error = player + ": missing or not a player";
            return false;
        }
    }
    const std::wstring name = L"player";
    services.makePlayer (&name);
    return true;
}
