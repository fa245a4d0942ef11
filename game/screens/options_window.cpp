#include "game/screens/options_window.h"

KT_WINDOW_OPTIONS::~KT_WINDOW_OPTIONS () = default;
void KT_WINDOW_OPTIONS::onButton (int controlId) { (void) controlId; }
