#include "game/screens/players_window.h"

#include "game/app/services.h"
#include "game/cards/player_list.h"

KT_WINDOW_PLAYERS::~KT_WINDOW_PLAYERS () = default;
void KT_WINDOW_PLAYERS::onButton (int controlId) { (void) controlId; }

bool KT_WINDOW_PLAYERS::isNameValid (void* context, std::wstring name)
{
    (void) context;
    ZCPlayerList* players = gcServices::getPlayerList ();
    return !players || !players->findPlayer (name);
}
