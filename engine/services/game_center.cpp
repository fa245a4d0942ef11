/*
 * Keeps one shared service whose login simply sets a flag.
 */
#include "engine/services/game_center.h"

ZCGameCenter& ZCGameCenter::instance ()
{
    static ZCGameCenter center;
    return center;
}

bool ZCGameCenter::authenticate ()
{
    authenticated = true;
    return true;
}
