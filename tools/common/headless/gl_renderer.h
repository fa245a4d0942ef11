// The OpenGL window and the renderer on it, for a tool that draws real frames.
#pragma once

#include <memory>

#include "engine/media/renderer.h"

// The window's client area and the frame the renderer draws, in pixels.
inline constexpr int kFrameWidth = 1024;
inline constexpr int kFrameHeight = 768;

// Starts video, makes the shown kFrameWidth x kFrameHeight window titled name
// (os::currentWindow afterwards) and the renderer on its OpenGL device,
// unpaced and clearing to opaque black. Null, with "name: reason" on stderr,
// when no OpenGL context (or no frame of that size) can be had.
std::unique_ptr<ZCRenderer> startRenderer (const char* name);
