/*
 * Passes the description on unchanged and returns what the game's factory returns.
 */
#include "tools/common/headless/tool_windows.h"

#include "game/app/window_factory.h"

ZCWindow* toolCreateWindow (pugi::xml_document* description)
{
    return gameCreateWindow (description);
}
