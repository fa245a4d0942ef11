// The main window manager's factory: the window types of the game's
// descriptions that the creator registry does not make.
#pragma once

#include <pugixml.hpp>

class ZCWindow;

// "G_WINDOW_EDITBOX", "G_WINDOW_SIMPLE", "KT_WINDOW_PAUSE", "KT_FINISH_PANEL"
// and "KT_WINDOW_LEVEL_SCORE" (whole texts, case-sensitive), loaded with the
// document's root; null for a root without "_type" or "_name", and for any
// other type.
ZCWindow* gameCreateWindow (pugi::xml_document* description);
