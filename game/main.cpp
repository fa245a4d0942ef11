// The card game's executable: registers the game's main function with the
// framework, which calls it from main.
#include "engine/platform/application.h"
#include "game/app/game_callbacks.h"

namespace
{
ZCMainRegistrar registrar (gameMain, "", "");
}
