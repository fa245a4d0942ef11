// A program that only registers its main function and links the engine: the
// framework's main must store the arguments and return the game main's result.
#include "engine/data/property_map.h"
#include "engine/data/strings.h"
#include "engine/platform/application.h"

namespace
{
int programMain (intptr_t)
{
    if (!g_commandLine || !g_commandLine->has ("code"))
        return 3;
    return ZEK::stringToInt (g_commandLine->get ("code").asString ());
}

ZCMainRegistrar registrar (programMain);
}
