#include "game/screens/credits_window.h"

KT_WINDOW_CREDITS::~KT_WINDOW_CREDITS () = default;
void KT_WINDOW_CREDITS::onButton (int controlId) { (void) controlId; }
