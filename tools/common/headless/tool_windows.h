// The window factory of the tools that load the game's window lists: the
// engine's rows of the game's factory table. Types that only the game knows
// are left to the game.
#pragma once

#include <pugixml.hpp>

class ZCWindow;

// "G_WINDOW_SIMPLE" and "G_WINDOW_EDITBOX", loaded with the document's root;
// null for a root without "_type" or "_name", and for any other type.
ZCWindow* toolCreateWindow (pugi::xml_document* description);
