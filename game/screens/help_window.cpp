#include "game/screens/help_window.h"

KT_WINDOW_HELP::~KT_WINDOW_HELP () = default;
void KT_WINDOW_HELP::onButton (int controlId) { (void) controlId; }
