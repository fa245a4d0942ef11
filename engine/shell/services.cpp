#include "engine/shell/services.h"

#include "engine/os/clock.h"
#include "engine/os/open.h"

namespace ZEK
{
int getTimeSeconds ()
{
    return static_cast<int> (os::wallSeconds ());
}

std::string getSystemLocaleName ()
{
    return "no locale";
}

bool openUrl (const char* target)
{
    if (!target)
        return false;
    // A target that begins with "-" would reach the opener as an option.
    if (target[0] == '-')
        return os::openTarget ((std::string ("./") + target).c_str ());
    return os::openTarget (target);
}

void sleepMs (uint32_t milliseconds)
{
    os::sleepMs (milliseconds);
}
}
