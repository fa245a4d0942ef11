#include "game/app/game.h"

#include "engine/media/sound_manager.h"
#include "game/app/services.h"
#include "game/app/tutorial_object.h"

void* gcGame::actionContext = nullptr;
gcGame::ActionHandler gcGame::actionHandler = nullptr;

gcGame::gcGame ()
    : tutorialObject (std::make_unique<gcTutorialObject> (gcServices::getTutorialManager (), gcServices::getWindowManager ()))
{
}

gcGame::~gcGame () = default;

int gcGame::playSound (const char* name)
{
    ZCSoundManager* manager = gcServices::getSoundManager ();
    return manager != nullptr ? manager->play ("sounds", name) : -1;
}

bool gcGame::doAction (const char* action)
{
    if (action == nullptr || actionHandler == nullptr)
        return false;
    return actionHandler (actionContext, action);
}

void gcGame::setActionHandler (void* context, ActionHandler function)
{
    actionContext = context;
    actionHandler = function;
}
