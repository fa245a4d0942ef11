#include "engine/os/message_box.h"

#include "engine/os/video.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace os
{
namespace
{
void defaultSink (const char* caption, const char* text, bool hasParent)
{
    std::fprintf (stderr, "%s: %s\n", caption, text);
    std::fflush (stderr);
    // Only a desktop display can show a box; elsewhere (offscreen, no
    // display) stderr is all there is.
    const char* driver = videoDriver ();
    if (std::strcmp (driver, "x11") != 0 && std::strcmp (driver, "wayland") != 0)
        return;
    // A box raised off the main thread must not take the window as parent.
    SDL_Window* parent = hasParent && isMainThread () ? static_cast<SDL_Window*> (currentWindow ()) : nullptr;
    SDL_ShowSimpleMessageBox (SDL_MESSAGEBOX_INFORMATION, caption, text, parent);
}

std::atomic<MessageSink> g_sink {defaultSink};
}

void setMessageSink (MessageSink sink)
{
    g_sink.store (sink ? sink : defaultSink);
}

void showMessage (const char* caption, const char* text, bool hasParent)
{
    g_sink.load () (caption ? caption : "", text ? text : "", hasParent);
}
}
