// The engine-wide table from window type names to creators. Window classes
// fill it from static initialisers before main runs; window managers look
// types up in it after that, so it needs no lock.
#pragma once

#include <map>
#include <string>

class ZCWindow;

class ZCWindowCreatorRegistry
{
public:
    // A new window of the registered class; the caller loads and owns it.
    using Creator = ZCWindow* (*) ();

    // Built on first use, so that registrations from any static initialiser
    // find it. A second registration of a name replaces the first.
    static std::map<std::string, Creator>& map ();
    // The creator of type, null when none is registered.
    static Creator find (const std::string& type);
};
