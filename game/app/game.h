// The game object. Made by the services' init; here it hears the game
// center's login and keeps the sound and action calls the cards use. It
// grows with the screens.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/services/game_center.h"

class gcTutorialObject;

class gcGame : public ZCGameCenter_Delegate
{
public:
    // Hears an action text; answers whether it was taken.
    using ActionHandler = bool (*) (void* context, const char* action);

    // Made after the services' bus, window manager and tutorial manager: its
    // tutorial object joins the bus and hears the window manager's scripts.
    gcGame ();
    ~gcGame () override;
    gcGame (const gcGame&) = delete;
    gcGame& operator= (const gcGame&) = delete;

    // The login finished, either way.
    void onAuthenticated () override { gameCenterDone = 1; }
    void onAuthenticationFailed () override { gameCenterDone = 1; }

    // The sound of that name in the group "sounds": the sound manager's
    // answer, -1 when there is no sound manager.
    static int playSound (const char* name);
    // Hands an action ("level_take_from_add_deck", ...) to the gameplay:
    // until the game object routes it, to the handler set below. False
    // without a handler or for a null text.
    static bool doAction (const char* action);
    // The gameplay's stand-in (the test driver); null function for none.
    static void setActionHandler (void* context, ActionHandler function);

    // Turns the game's events and the windows' scripts into tutorial triggers.
    gcTutorialObject* getTutorialObject () const { return tutorialObject.get (); }

    uint8_t gameCenterDone = 0;

private:
    std::unique_ptr<gcTutorialObject> tutorialObject;

    static void* actionContext;
    static ActionHandler actionHandler;
};
