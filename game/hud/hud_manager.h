// The HUD of a level: a window manager of its own, apart from the menu
// windows, whose factory makes the HUD window classes. The gameplay owns it,
// loads its window list, passes it input, updates and draws it.
#pragma once

#include "engine/ui/window_manager.h"

class gcGameplay;

class gcHUDManager : public ZCWindowManager
{
public:
    // The services' text table and click sound; the owner loads the list.
    explicit gcHUDManager (gcGameplay* owner);
    // Every window hidden and its resources let go before the windows go.
    ~gcHUDManager ();
    gcHUDManager (const gcHUDManager&) = delete;
    gcHUDManager& operator= (const gcHUDManager&) = delete;

    // The HUD window of the description's "_type" (exact), loaded; null
    // without "_type" or "_name" or for a type it does not make. The window
    // manager asks the engine's registry before this.
    static ZCWindow* createWindow (pugi::xml_document* description);

    // With a name, the loaded window of that name (none: nothing); with a
    // null name, every open HUD window.
    void setInputLocked (bool locked, const char* windowName);
    // Every loaded window's resources, in load order.
    void loadAllResources ();
    // Every loaded window shown, in load order.
    void showAll ();

    gcGameplay* getOwner () const { return owner; }

private:
    gcGameplay* owner;
};
