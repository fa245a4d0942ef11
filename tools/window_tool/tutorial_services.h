// The game's services the tutorial runs on, as the game makes them: the
// services record's init on the mounted repository (the edition of
// game.plist), then the text table, the level-pack catalogue, the main
// window manager's list, the tutorial manager's scenario with the game's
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
    std::string list;
    std::string scenario;
    std::string player;
};

// The services record's objects the tool drives, and the player it made.
// Made after the repository (the record gives its resources back before
// that goes).
struct gTutorialServices
{
    gTutorialServices () = default;
    // The record's shutdown, the player let go first.
    ~gTutorialServices ();
    gTutorialServices (const gTutorialServices&) = delete;
    gTutorialServices& operator= (const gTutorialServices&) = delete;

    // A copy of the template named name (null for none) becomes the current
    // player of the services and of the tutorial; the one before is deleted.
    void makePlayer (const std::wstring* name);

    bool started = false; // the record's init answered true
    ZEK::gNotifier* bus = nullptr;
    gcPackCatalogue* catalogue = nullptr;
    ZCWindowManager* windows = nullptr;
    ZCTutorialManager* tutorial = nullptr;
    gcTutorialObject* tutorialObject = nullptr;
    gPlayer_Solitaire playerTemplate;
    std::unique_ptr<gPlayer_Solitaire> player;
};

// The whole set-up, in the game's order, on the mounted repository, for a
// desktop of 1024 x 768: false, the reason in error, when the record's init,
// a resource or the template fails. table (the tool's, may be null) becomes
// the record's and the window manager's text table.
bool setUpTutorialServices (gTutorialServices& services, const gTutorialResources& names, ZCTextTable* table,
                            std::string& error);
