#include "game/screens/game_mode_window.h"

KT_WINDOW_GAME_MODE::~KT_WINDOW_GAME_MODE () = default;
void KT_WINDOW_GAME_MODE::onButton (int controlId) { (void) controlId; }
