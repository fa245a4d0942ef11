// The game object. Here only its sound call; it grows with the screens.
#pragma once

class gcGame
{
public:
    // The sound of that name in the group "sounds": the sound manager's
    // answer, -1 when there is no sound manager.
    static int playSound (const char* name);
};
