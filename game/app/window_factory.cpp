/*
 * Builds a window from its XML description by looking up the root's "_type" text in a table of
 * creation functions. gameCreateWindow supplies the game's own table, while createWindowOfType
 * does the work for whatever table it is given. Separately, a static object registers a few
 * classes with the creator registry under names that this table does not contain.
 */
#include "game/app/window_factory.h"

#include <cstring>

#include "engine/ui/editbox_window.h"
#include "engine/ui/simple_window.h"
#include "game/screens/confirm_ex_window.h"
#include "game/screens/credits_window.h"
#include "game/screens/finish_panel.h"
#include "game/screens/game_mode_window.h"
#include "game/screens/help_window.h"
#include "game/screens/level_window.h"
#include "game/screens/options_window.h"
#include "game/screens/pack_window.h"
#include "game/screens/pause_window.h"
#include "game/screens/players_window.h"
#include "game/screens/shop_window.h"
#include "game/screens/title_window.h"
#include "game/screens/trophy_windows.h"

namespace
{
// The game's classes that the creator registry makes register here, beside
// the factory that gcServices::init references: every program that links
// the services links their registrations too, whatever else it names.
struct Registrar
{
    Registrar ()
    {
        gcWindow_Pack::registerType ("KT_WINDOW_PACK");
        gcWindow_Offerwall::registerType ("PX_WINDOW_OFFERWALL");
        gcWindow_Trophy::registerType ("KT_WINDOW_TROPHY");
        gcWindow_TrophyGet::registerType ("KT_WINDOW_TROPHY_GET");
    }
};
// Its constructor does the registering during static initialisation; nothing else here uses the
// object.
const Registrar registrar;

// The text on the left is what a description must carry, and it need not be the class name:
// "G_WINDOW_EDITBOX" makes a ZCWindow_Editbox.
const gcWindowType kRows[] = {
    {"KT_WINDOW_TITLE_TOP", &makeWindow<KT_WINDOW_TITLE_TOP>},
    {"KT_WINDOW_TITLE", &makeWindow<KT_WINDOW_TITLE>},
    {"KT_WINDOW_OPTIONS", &makeWindow<KT_WINDOW_OPTIONS>},
    {"KT_WINDOW_HELP", &makeWindow<KT_WINDOW_HELP>},
    {"KT_WINDOW_PLAYERS", &makeWindow<KT_WINDOW_PLAYERS>},
    {"G_WINDOW_EDITBOX", &makeWindow<ZCWindow_Editbox>},
    {"KT_WINDOW_LEVEL", &makeWindow<KT_WINDOW_LEVEL>},
    {"G_WINDOW_SIMPLE", &makeWindow<ZCWindow_Simple>},
    {"KT_WINDOW_CONFIRM_EX", &makeWindow<KT_WINDOW_CONFIRM_EX>},
    {"KT_WINDOW_GAME_MODE", &makeWindow<KT_WINDOW_GAME_MODE>},
    {"KT_WINDOW_PAUSE", &makeWindow<KT_WINDOW_PAUSE>},
    {"KT_WINDOW_CREDITS", &makeWindow<KT_WINDOW_CREDITS>},
    {"KT_FINISH_PANEL", &makeWindow<KT_FINISH_PANEL>},
    {"KT_WINDOW_LEVEL_SCORE", &makeWindow<KT_WINDOW_LEVEL_SCORE>},
    {"KT_WINDOW_SHOP", &makeWindow<KT_WINDOW_SHOP>},
    {"gcWindow_TrophyGet", &makeWindow<gcWindow_TrophyGet>},
    {"KT_WINDOW_SHOP_FREEZE", &makeWindow<KT_WINDOW_SHOP_FREEZE>},
};
}

ZCWindow* createWindowOfType (pugi::xml_document* description, std::span<const gcWindowType> types)
{
    if (!description)
        return nullptr;
    const pugi::xml_node root = description->document_element ();
    const pugi::xml_attribute type = root.attribute ("_type");
    // An empty document gives a null root, whose attributes are null too, so it is turned away
    // here. "_name" only has to be present; its value is not checked.
    if (!type || !root.attribute ("_name"))
        return nullptr;
    // The comparison is case-sensitive and the first matching row wins. A type without a row gives
    // null.
    for (const gcWindowType& row : types)
        if (std::strcmp (type.value (), row.type) == 0)
        {
            ZCWindow* window = row.create ();
            window->load (root);
            return window;
        }
    return nullptr;
}

ZCWindow* gameCreateWindow (pugi::xml_document* description)
{
    return createWindowOfType (description, kRows);
}
