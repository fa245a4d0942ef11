// A program of its own, linked with the static libraries like the game: the
// registrations of the window types must have run before main, although
// nothing here names a window class; and none of them hides a type the game's
// factory makes.
#include "engine/ui/window_registry.h"
#include "game/app/services.h"

int main ()
{
    const bool confirm = ZCWindowCreatorRegistry::find ("G_WINDOW_CONFIRM") != nullptr &&
                         ZCWindowCreatorRegistry::find ("KT_WINDOW_PACK") != nullptr &&
                         ZCWindowCreatorRegistry::find ("PX_WINDOW_OFFERWALL") != nullptr &&
                         ZCWindowCreatorRegistry::find ("KT_WINDOW_TROPHY") != nullptr &&
                         ZCWindowCreatorRegistry::find ("KT_WINDOW_TROPHY_GET") != nullptr;
    bool shadowed = false;
    for (const char* type : {"KT_WINDOW_TITLE_TOP", "KT_WINDOW_TITLE", "KT_WINDOW_HELP", "KT_WINDOW_PLAYERS",
                             "G_WINDOW_EDITBOX", "KT_WINDOW_LEVEL", "G_WINDOW_SIMPLE", "KT_WINDOW_CONFIRM_EX",
                             "KT_WINDOW_GAME_MODE", "KT_WINDOW_PAUSE", "KT_WINDOW_CREDITS", "KT_FINISH_PANEL",
                             "KT_WINDOW_LEVEL_SCORE", "KT_WINDOW_OPTIONS", "KT_WINDOW_SHOP", "gcWindow_TrophyGet",
                             "KT_WINDOW_SHOP_FREEZE"})
        shadowed = shadowed || ZCWindowCreatorRegistry::find (type) != nullptr;
    // The services' init is what brings the game's windows into a program.
    bool (*volatile init) (const char*) = &gcServices::init;
    return confirm && !shadowed && init ? 0 : 1;
}
