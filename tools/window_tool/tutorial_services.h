// The game's services the tutorial runs on, as the game makes them: the
// services record's init on the mounted repository (the edition of
// game.plist), then the text table, the level-pack catalogue, the main
// window manager's list, the tutorial manager's scenario with the game's
// tutorial object as delegate, and a current player copied from the template.
#pragma once

#include <fstream>
#include <initializer_list>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/notifier.h"
#include "engine/ui/window_manager.h"
#include "game/app/tutorial.h"
#include "game/app/tutorial_object.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/player_solitaire.h"
#include "tools/common/headless/game_lines.h"
#include "tools/window_tool/description.h"
#include "tools/common/headless/manager_lines.h"
#include "tools/window_tool/session.h"

class ZCTextTable;

// Resource names; an empty one is the edition's property of that name
// ("scenes", "tutorial", "player"). The edition is game.plist's unless one
// is named.
struct TutorialResources
{
    std::string list;
    std::string scenario;
    std::string player;
    std::string edition;
};

// The services record's objects the tool drives, and the player it made.
// Made after the repository (the record gives its resources back before
// that goes).
struct TutorialServices
{
    TutorialServices () = default;
    // The record's shutdown, the player let go first.
    ~TutorialServices ();
    TutorialServices (const TutorialServices&) = delete;
    TutorialServices& operator= (const TutorialServices&) = delete;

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
// the edition, a resource or the template fails. table (the tool's, may be
// null) becomes the record's and the window manager's text table.
bool setUpTutorialServices (TutorialServices& services, const TutorialResources& names, ZCTextTable* table,
                            std::string& error);

// The command line of a verb on the game's folder: DIR SCRIPT, the value
// options named, --gl; false for anything else (--mount among it).
bool scanGameRunArguments (int argc, char** argv, std::initializer_list<ToolValueOption> values,
                           WindowToolOptions& options, std::string& script);

// A run of a verb on the game's folder, its parts in the order they must
// come and go: the script, the session, the engine's error texts on stderr,
// the services.
struct GameRun : ScriptSession
{
    std::optional<ToolErrorReport> errors;
    TutorialServices services;

    // The script opened, the session started on options.dir (which must hold
    // a game.plist), the error texts routed, then setUpTutorialServices: 0,
    // or the status to end with (the reason on stderr).
    int start (const char* tool, const WindowToolOptions& options, const std::string& scriptPath,
               const TutorialResources& names);
};
