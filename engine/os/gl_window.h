// What the OpenGL device needs from the window layer: the framebuffer it asks
// for before the window is made, and the SDL window behind a handle.
#pragma once

struct SDL_Window;

namespace os
{
// Asks for a double-buffered framebuffer with 24-bit depth and 8-bit stencil
// and an OpenGL 3.3 core context. The framebuffer is fixed when the window is
// created, so this runs after startVideo and before createWindow (…, true).
void requestGlFramebuffer ();

// The SDL window behind a handle made for OpenGL; null for a null handle or
// one without OpenGL.
SDL_Window* glWindow (void* window);
}
