// The OpenGL backend: an OpenGL 3.3 core context on the os window (made for
// OpenGL), one small shader in place of the fixed pipeline, CPU staging for
// the dynamic buffers, textures whose pixels live in memory and reach the GPU
// from the main thread, and frame pacing to 60 presents a second.
#pragma once

#include "engine/gpu/gpu_device.h"

class GlFactory : public GpuFactory
{
public:
    // Only the hardware device with hardware vertex processing exists; every
    // other combination gives null. Null too (reason on stderr) when the
    // window has no OpenGL or no 3.3 core context can be made.
    GpuDevice* createDevice (void* window, GpuDeviceType type, GpuVertexProcessing processing,
                             const GpuPresentParams& params) override;
    // What the last device made found; defaults before that.
    GpuCaps caps (GpuDeviceType type) override;

private:
    GpuCaps lastCaps;
};
