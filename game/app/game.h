// The game object. Here only its sound call and its action call; it grows
// with the screens.
#pragma once

class gcGame
{
public:
    // Hears an action text; answers whether it was taken.
    using ActionHandler = bool (*) (void* context, const char* action);

    // The sound of that name in the group "sounds": the sound manager's
    // answer, -1 when there is no sound manager.
    static int playSound (const char* name);
    // Hands an action ("level_take_from_add_deck", ...) to the gameplay:
    // until the game object exists, to the handler set below. False without
    // a handler or for a null text.
    static bool doAction (const char* action);
    // The gameplay's stand-in (the test driver); null function for none.
    static void setActionHandler (void* context, ActionHandler function);

private:
    static void* actionContext;
    static ActionHandler actionHandler;
};
