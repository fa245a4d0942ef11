#include "game/screens/title_window.h"

KT_WINDOW_TITLE::~KT_WINDOW_TITLE () = default;
void KT_WINDOW_TITLE::onButton (int controlId) { (void) controlId; }
KT_WINDOW_TITLE_TOP::~KT_WINDOW_TITLE_TOP () = default;
void KT_WINDOW_TITLE_TOP::onButton (int controlId) { (void) controlId; }
