// A program of its own, linked with the static libraries like the game: the
// confirm window's registration must have run before main, although nothing
// here names the class.
#include "engine/ui/window_manager.h"
#include "engine/ui/window_registry.h"

int main ()
{
    const bool registered = ZCWindowCreatorRegistry::find ("G_WINDOW_CONFIRM") != nullptr;
    // A program that uses a window manager links the confirm window with it.
    ZCWindowManager manager (nullptr, nullptr);
    return registered && manager.getWindows ().empty () ? 0 : 1;
}
