/*
 * Sets the OpenGL attributes SDL applies to windows created afterwards, and gives a window's
 * opaque handle back as an SDL_Window only when it was made for OpenGL.
 */
#include "engine/os/gl_window.h"

#include <SDL.h>

#include "engine/os/video.h"

namespace os
{
void requestGlFramebuffer ()
{
    // SDL keeps these attributes in its video device, which exists only once video has started.
    if (!videoStarted ())
        return;
    SDL_GL_SetAttribute (SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute (SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute (SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute (SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute (SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute (SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute (SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute (SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute (SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

SDL_Window* glWindow (void* window)
{
    return windowHasOpenGL (window) ? static_cast<SDL_Window*> (window) : nullptr;
}
}
