// The main window manager's factory: the window types of the game's
// descriptions that the creator registry does not make.
#pragma once

#include <span>

#include <pugixml.hpp>

class ZCWindow;

// One window class a factory makes: its "_type" text and its creator.
struct gcWindowType
{
    const char* type;
    ZCWindow* (*create) ();
};

template <class Window>
ZCWindow* makeWindow ()
{
    return new Window;
}

// The window of the description's "_type" among types (the whole text,
// case-sensitive; the first that matches), loaded with the document's root;
// null without a description, for a root without "_type" or "_name", and for
// a type not among them.
ZCWindow* createWindowOfType (pugi::xml_document* description, std::span<const gcWindowType> types);

// The game's screens, the engine's edit box and simple window, the in-level
// windows (whole texts, case-sensitive; see kRows), loaded with the
// document's root; null for a root without "_type" or "_name", and for any
// other type.
ZCWindow* gameCreateWindow (pugi::xml_document* description);
