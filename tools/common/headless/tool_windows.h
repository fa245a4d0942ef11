// The window factory of the tools that load the game's window lists: the
// game's own factory, so that the tools make the windows the game makes.
#pragma once

#include <pugixml.hpp>

class ZCWindow;

// gameCreateWindow (game/app/window_factory.h).
ZCWindow* toolCreateWindow (pugi::xml_document* description);
