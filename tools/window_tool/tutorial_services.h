// The game's services the tutorial runs on, made by hand for window_tool:
// the edition, the text table, the event bus, the level-pack catalogue, the
// main window manager with its list, the tutorial manager with the game's
// tutorial object as delegate, and a current player copied from the template.
#pragma once

#include <memory>
#include <string>

#include "engine/core/notifier.h"
#include "engine/ui/window_manager.h"
#include "game/app/tutorial.h"
#include "game/app/tutorial_object.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/player_solitaire.h"

class ZCTextTable;

// Resource names; an empty one is the edition's property of that name
// ("scenes", "tutorial", "player").
struct gTutorialResources
{
    std::string edition; // the section of the edition list
    std::string list;
    std::string scenario;
    std::string player;
};

// What the set-up makes; the services record points into it while it lives.
// Made after the repository (it gives its resources back before that goes).
struct gTutorialServices
{
    gTutorialServices () = default;
    // Clears the services' pointers, then the tutorial's delegate and player,
    // before anything goes.
    ~gTutorialServices ();
    gTutorialServices (const gTutorialServices&) = delete;
    gTutorialServices& operator= (const gTutorialServices&) = delete;

    // A copy of the template named name (null for none) becomes the current
    // player of the services and of the tutorial; the one before is deleted.
    void makePlayer (const std::wstring* name);

    ZEK::gNotifier bus;
    gcPackCatalogue catalogue;
    std::unique_ptr<ZCWindowManager> windows;
    ZCTutorialManager tutorial;
    std::unique_ptr<gcTutorialObject> tutorialObject;
    gPlayer_Solitaire playerTemplate;
    std::unique_ptr<gPlayer_Solitaire> player;
};

// The whole set-up, in the game's order, on the mounted repository: false,
// the reason in error, when the edition, a resource or the template is
// missing or does not load. table may be null.
bool setUpTutorialServices (gTutorialServices& services, const gTutorialResources& names, ZCTextTable* table,
                            std::string& error);
