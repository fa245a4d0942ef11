// The main window manager's factory: the window types of the game's
// descriptions that the creator registry does not make.
#pragma once

#include <pugixml.hpp>

class ZCWindow;

// The game's screens, the engine's edit box and simple window, the in-level
// windows (whole texts, case-sensitive; see kRows), loaded with the
// document's root; null for a root without "_type" or "_name", and for any
// other type.
ZCWindow* gameCreateWindow (pugi::xml_document* description);
