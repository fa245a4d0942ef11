#include "game/screens/level_window.h"

KT_WINDOW_LEVEL::~KT_WINDOW_LEVEL () = default;
void KT_WINDOW_LEVEL::onButton (int controlId) { (void) controlId; }
