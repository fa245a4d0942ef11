/*
 * Supplies the starting values of device states and picks the factory that makes devices. The
 * state functions are plain switches whose default branch answers for every state not named, so a
 * new enumerator silently gets that value. Creating a factory and replacing the hook share one
 * global behind a mutex.
 */
#include "engine/gpu/gpu_device.h"

#include <mutex>

#include "engine/gpu/gl_device.h"

namespace
{
std::mutex g_hookLock;
GpuFactory::Hook g_hook;
}

namespace GpuDefaults
{
uint32_t renderState (GpuRenderState state)
{
    switch (state)
    {
    case GpuRenderState::ZEnable: return 1;
    case GpuRenderState::Lighting: return 1;
    case GpuRenderState::SrcBlend: return uint32_t (GpuBlend::One);
    case GpuRenderState::DestBlend: return uint32_t (GpuBlend::Zero);
    case GpuRenderState::CullMode: return uint32_t (GpuCull::CounterClockwise);
    case GpuRenderState::MultisampleAntialias: return 1;
    default: return 0;
    }
}

// Float states must be asked for here: renderState would give 0 for PointSizeMin, not 1.0f.
float renderStateFloat (GpuRenderState state)
{
    switch (state)
    {
    case GpuRenderState::PointSizeMin: return 1.0f;
    case GpuRenderState::PointScaleA: return 1.0f;
    default: return 0.0f;
    }
}

uint32_t stageState (GpuStageState state)
{
    switch (state)
    {
    case GpuStageState::ColorOp: return uint32_t (GpuTextureOp::Modulate);
    case GpuStageState::AlphaOp: return uint32_t (GpuTextureOp::SelectArg1);
    case GpuStageState::ColorArg1:
    case GpuStageState::AlphaArg1: return uint32_t (GpuTextureArg::Texture);
    // ColorArg2 and AlphaArg2 land here, so colour starts as texture times current, alpha as the
    // texture's alone.
    default: return uint32_t (GpuTextureArg::Current);
    }
}

uint32_t samplerState (GpuSamplerState state)
{
    switch (state)
    {
    case GpuSamplerState::MinFilter:
    case GpuSamplerState::MagFilter: return uint32_t (GpuFilter::Point);
    case GpuSamplerState::MipFilter: return uint32_t (GpuFilter::None);
    case GpuSamplerState::MaxAnisotropy: return 1;
    default: return uint32_t (GpuAddress::Wrap);
    }
}
}

GpuFactory* GpuFactory::create ()
{
    // Copied under the lock but called after its release, so a hook may itself call setHook
    // without deadlocking.
    Hook hook;
    {
        std::lock_guard<std::mutex> guard (g_hookLock);
        hook = g_hook;
    }
    if (hook)
        return hook ();
    return new GlFactory;
}

void GpuFactory::setHook (Hook hook)
{
    std::lock_guard<std::mutex> guard (g_hookLock);
    g_hook = std::move (hook);
}
