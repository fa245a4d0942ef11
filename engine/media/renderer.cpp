/*
 * Holds the graphics device, the frame cycle, the cameras and the records of live textures. init
 * creates the device through resetDevice, which also serves mode changes and lost devices and
 * rebuilds what a reset discards: buffers, fixed states, matrices. beginFrame and endFrame
 * alternate by way of frameReady, and endFrame draws what is left in the batch. Texture records
 * are registered under textureLock because loads can come from another thread, and the repository
 * reaches them through functions placed in g_resourceMedia. Without a device, frame calls return
 * -1 and loads answer with a stand-by record.
 */
#include "engine/media/renderer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "engine/io/resource_media.h"
#include "engine/gpu/gpu_matrix.h"
#include "engine/os/message_box.h"
#include "engine/os/video.h"
#include "engine/shell/framework_state.h"
#include "engine/shell/native_window.h"

ZCRenderer* ZCRenderer::s_instance = nullptr;

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;

// Handed out by loads before init, since callers assume a record.
ZS_TEXTURE g_fallbackTexture {nullptr, 16, 16};

// The repository's view of the live renderer (engine/io/resource_media.h).
bool rendererLive ()
{
    return ZCRenderer::s_instance != nullptr;
}

ZS_TEXTURE* repositoryDefaultTexture ()
{
    ZCRenderer* renderer = ZCRenderer::s_instance;
    if (!renderer)
        return nullptr;
    if (ZS_TEXTURE* texture = renderer->getDefaultTexture ())
        return texture;
    // Before init there is no default texture. A load without data then ends in loadFailed, which
    // gives the static fallback record, so a live renderer does not answer null here.
    return renderer->loadTextureFromMemory (nullptr, 0, "unnamed");
}

ZS_TEXTURE* repositoryDecodeTexture (const void* bytes, uint32_t size)
{
    ZCRenderer* renderer = ZCRenderer::s_instance;
    if (!renderer)
        return nullptr;
    ZS_TEXTURE* texture = renderer->loadTextureFromMemory (bytes, size, "unnamed");
    // A failed load comes back as the default texture or, before init, as the fallback record,
    // whose texture is null. Both become null here, so the repository can tell a failure from a
    // picture.
    if (!texture || texture == renderer->getDefaultTexture () || !texture->texture)
        return nullptr;
    return texture;
}

bool repositoryIsDefaultTexture (const ZS_TEXTURE* texture)
{
    return ZCRenderer::s_instance && texture == ZCRenderer::s_instance->getDefaultTexture ();
}

void repositoryReleaseTexture (ZS_TEXTURE* texture)
{
    if (ZCRenderer::s_instance)
        ZCRenderer::s_instance->releaseTexture (texture);
}
}

void ZS_TEXTURE::upload (const void* argbPixels)
{
    GpuLockedRect rect;
    // The lock is tried last, so an early return never leaves the texture locked.
    if (!texture || !argbPixels || !texture->lockRect (0, rect))
        return;
    const auto* source = static_cast<const uint8_t*> (argbPixels);
    auto* target = static_cast<uint8_t*> (rect.bits);
    // Four bytes per pixel. Rows are copied one by one because the locked rows may be further
    // apart than the source rows: 100 pixels are 400 bytes, while the pitch may be 512.
    const size_t rowBytes = size_t (width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy (target + size_t (y) * size_t (rect.pitch), source + size_t (y) * rowBytes, rowBytes);
    texture->unlockRect (0);
}

ZCRenderer::ZCRenderer ()
{
    state = ZS_RENDER_STATE ();
    s_instance = this;
    // These functions look at s_instance on each call, so they can stay installed after the
    // renderer is gone and then answer false or null, or do nothing.
    g_resourceMedia.hasRenderer = &rendererLive;
    g_resourceMedia.defaultTexture = &repositoryDefaultTexture;
    g_resourceMedia.decodeTexture = &repositoryDecodeTexture;
    g_resourceMedia.isDefaultTexture = &repositoryIsDefaultTexture;
    g_resourceMedia.releaseTexture = &repositoryReleaseTexture;
}

ZCRenderer::~ZCRenderer ()
{
    // Through destroyTexture, because releaseTexture refuses the default texture. If init never
    // made one, the null is simply turned down.
    destroyTexture (defaultTexture);
    defaultTexture = nullptr;
    delete camera1;
    delete camera0;
    camera = camera0 = camera1 = nullptr;
    // Records still registered go with the device that holds their textures.
    {
        std::lock_guard<std::mutex> guard (textureLock);
        // Deleted here directly: destroyTexture would lock the same non-recursive mutex again and
        // erase from the set during the loop.
        for (ZS_TEXTURE* record : liveTextures)
        {
            if (record->texture)
                record->texture->release ();
            delete record;
        }
        liveTextures.clear ();
    }
    releaseBuffers ();
    // After the textures and buffers made from it, and before the factory that made it.
    delete device;
    delete factory;
    // A renderer constructed later has taken over s_instance and must stay reachable.
    if (s_instance == this)
        s_instance = nullptr;
}

bool ZCRenderer::ready (const char* what)
{
    if (device)
        return true;
    // exchange lets just one caller see false, so the message appears once even when several
    // threads arrive together.
    if (!reportedUnready.exchange (true))
        std::fprintf (stderr, "renderer: %s without a graphics device; nothing is drawn\n", what);
    return false;
}

int ZCRenderer::init (void* windowHandle, float nearValue, float farValue)
{
    window = windowHandle;
    nearPlane = nearValue;
    farPlane = farValue;
    // With a device already there, a further call only stores the new values; the far plane takes
    // effect at the next updateProjection.
    if (device)
        return 1;
    if (!window)
    {
        std::fprintf (stderr, "renderer: no window to draw to\n");
        return -1;
    }
    if (!factory)
        factory = GpuFactory::create ();
    if (!factory)
    {
        std::fprintf (stderr, "renderer: no graphics system\n");
        return -1;
    }
    presentParams = GpuPresentParams ();
    presentParams.windowed = true;
    presentParams.depthStencil = true;
    presentParams.waitForRetrace = true;
    if (!(logicalWidth == 1024 && logicalHeight == 768 && !fullscreen && !useDesktopResolution))
    {
        fullscreen = false;
        useDesktopResolution = false;
        presentParams.backBufferWidth = logicalWidth = actualWidth = 1024;
        presentParams.backBufferHeight = logicalHeight = actualHeight = 768;
        presentParams.backBufferFormat = GpuBackBufferFormat::Desktop;
        resetDevice ();
    }
    // resetDevice returns nothing, so a device that is still null is the sign of failure.
    if (!device)
    {
        std::fprintf (stderr, "renderer: no graphics device could be created\n");
        // The reason has just been printed; this keeps ready from adding its own message.
        reportedUnready = true;
        return -1;
    }
    defaultTexture = createTexture (16, 16);
    if (!defaultTexture)
    {
        // Without it every load would hand out a texture the renderer cannot
        // stand behind: the renderer stays inert instead.
        std::fprintf (stderr, "renderer: the default texture cannot be made\n");
        // The buffers go before the device they came from. With device null again, ready and the
        // loads treat the renderer as one that was never started.
        releaseBuffers ();
        delete device;
        device = nullptr;
        reportedUnready = true;
        return -1;
    }
    flush ();
    camera = camera1;
    device->setTransform (GpuTransform::Projection, projection);
    return 1;
}

bool ZCRenderer::createDevice ()
{
    // In this order until one works. Textures are made from the loader
    // thread too: every backend accepts that (the device's multithreading).
    static const struct
    {
        GpuDeviceType type;
        GpuVertexProcessing processing;
    } kAttempts[] = {
        {GpuDeviceType::Hal, GpuVertexProcessing::Hardware}, {GpuDeviceType::Ref, GpuVertexProcessing::Hardware},
        {GpuDeviceType::Hal, GpuVertexProcessing::Mixed},    {GpuDeviceType::Ref, GpuVertexProcessing::Mixed},
        {GpuDeviceType::Hal, GpuVertexProcessing::Software}, {GpuDeviceType::Ref, GpuVertexProcessing::Software},
    };
    if (!factory)
        return false;
    for (const auto& attempt : kAttempts)
    {
        device = factory->createDevice (window, attempt.type, attempt.processing, presentParams);
        if (device)
        {
            deviceType = attempt.type;
            vertexProcessing = attempt.processing;
            // Kept for applyFixedStates, which takes the highest anisotropy from it. The device
            // type that worked is asked, not the first one tried.
            caps = factory->caps (deviceType);
            return true;
        }
    }
    return false;
}

void ZCRenderer::releaseBuffers ()
{
    if (vertexBuffer)
        vertexBuffer->release ();
    if (indexBuffer)
        indexBuffer->release ();
    if (backBuffer)
        backBuffer->release ();
    vertexBuffer = nullptr;
    indexBuffer = nullptr;
    backBuffer = nullptr;
    // Vertices still waiting in the batch are lost with the buffers, so the counts must not go on
    // describing them.
    batchVertexCount = batchIndexCount = 0;
}

void ZCRenderer::applyFixedStates ()
{
    // A reset returns every state to its default, so all of these are made
    // again after each one, not only after the first creation.
    device->setSamplerState (0, GpuSamplerState::MaxAnisotropy, uint32_t (caps.maxAnisotropy));
    device->setSamplerState (0, GpuSamplerState::MipFilter, uint32_t (GpuFilter::None));
    device->setRenderStateFloat (GpuRenderState::PointSizeMin, 1.0f);
    device->setRenderStateFloat (GpuRenderState::PointScaleA, 0.0f);
    device->setRenderStateFloat (GpuRenderState::PointScaleB, 0.0f);
    device->setRenderStateFloat (GpuRenderState::PointScaleC, 1.0f);
    device->setRenderState (GpuRenderState::PointScaleEnable, 0);

    // With the depth test off, what is drawn later lies on top.
    device->setRenderState (GpuRenderState::ZEnable, 0);
    device->setRenderState (GpuRenderState::Lighting, 0);
    device->setRenderState (GpuRenderState::AlphaBlendEnable, 1);
    // The usual transparency: source alpha 0.25 gives a quarter of the new colour and three
    // quarters of what is already there.
    device->setRenderState (GpuRenderState::SrcBlend, uint32_t (GpuBlend::SrcAlpha));
    device->setRenderState (GpuRenderState::DestBlend, uint32_t (GpuBlend::InvSrcAlpha));
    // Texture and vertex colour are multiplied, so a white quad shows its picture unchanged and
    // the vertex alpha fades it. A texture value of 200 with a vertex value of 128 gives about 200
    // * 128 / 255 = 100.
    device->setTextureStageState (0, GpuStageState::ColorOp, uint32_t (GpuTextureOp::Modulate));
    device->setTextureStageState (0, GpuStageState::ColorArg1, uint32_t (GpuTextureArg::Texture));
    device->setTextureStageState (0, GpuStageState::ColorArg2, uint32_t (GpuTextureArg::Diffuse));
    device->setTextureStageState (0, GpuStageState::AlphaOp, uint32_t (GpuTextureOp::Modulate));
    device->setTextureStageState (0, GpuStageState::AlphaArg1, uint32_t (GpuTextureArg::Texture));
    device->setTextureStageState (0, GpuStageState::AlphaArg2, uint32_t (GpuTextureArg::Diffuse));
    device->setRenderState (GpuRenderState::CullMode, uint32_t (GpuCull::None));
    // These members record what the device holds now and must agree with it. Blending was switched
    // on above; the two filters are not set here and stand at the point filter that a reset
    // leaves.
    deviceBlend = true;
    deviceMinFilter = deviceMagFilter = GpuFilter::Point;
}

void ZCRenderer::resetDevice ()
{
    // Before the reset, since the buffers and the back buffer are fetched anew below. If the reset
    // fails they stay null, and beginFrame tries again while the device still reports NotReset.
    releaseBuffers ();
    if (device)
    {
        if (!device->reset (presentParams))
            return;
    }
    else if (!createDevice ())
    {
        return;
    }
    vertexBuffer = device->createVertexBuffer (unsigned (vertexCapacity) * kGpuVertexStride);
    indexBuffer = device->createIndexBuffer (unsigned (kIndexCapacity));
    if (!vertexBuffer || !indexBuffer)
        std::fprintf (stderr, "renderer: the batch buffers cannot be made; nothing is drawn\n");
    batchVertexCount = batchIndexCount = 0;
    state = ZS_RENDER_STATE (kResetStateWord);
    // The device has no texture bound any more.
    currentTexture = nullptr;
    applyFixedStates ();
    // Half turns about y and z together keep x and negate the other two: (x, y, z) goes to (-x, y,
    // -z) and then to (x, -y, -z). That makes y grow downwards on the screen.
    gpu::rotationYawPitchRoll (viewTransform, kPi, 0.0f, kPi);
    device->setTransform (GpuTransform::View, viewTransform);
    backBuffer = device->getRenderTarget (0);
    // Before updateProjection, which multiplies this matrix into the projection.
    updateAspectMatrix ();
    updateProjection ();
    // The word says camera 1.
    camera = camera1;
    // Last, so that whoever is told finds the buffers, states and cameras in place.
    callDirect (g_onDeviceRestored);
}

void ZCRenderer::updateAspectMatrix ()
{
    aspect.identity ();
    if (!fullscreen || logicalWidth <= 0 || logicalHeight <= 0)
        return;
    if (actualWidth == logicalWidth && actualHeight == logicalHeight)
        return;
    // For a logical 1024 by 768 on a 1920 by 1080 desktop, rx is 1.875 and ry 1.40625, so x is
    // scaled by 0.75. The picture fills 1440 of the 1920 columns and leaves a bar of 240 on either
    // side.
    const float rx = float (actualWidth) / float (logicalWidth);
    const float ry = float (actualHeight) / float (logicalHeight);
    if (rx > ry)
        aspect.m[0][0] = ry / rx;
    else if (ry > rx)
        aspect.m[1][1] = rx / ry;
}

void ZCRenderer::updateProjection ()
{
    const float w = float (logicalWidth);
    const float h = float (logicalHeight);
    const float ratio = (w + 1.0f) / (h + 1.0f);
    // 0 asks for a computed far plane: twice the distance at which the 45 degree view is h + 1
    // units high. For h = 768 that is 384.5 / 0.41421, about 928.3, doubled to about 1856.5.
    if (farPlane == 0.0f)
        farPlane = (((h + 1.0f) / 2.0f) / std::tan (kPi / 8.0f)) * 2.0f;
    ZS_MATRIXf perspective;
    gpu::perspectiveFovLH (perspective, kPi / 4.0f, ratio, 0.1f, farPlane);
    static_cast<GpuMatrix&> (projection) = gpu::multiply (aspect, perspective);
    // Existing cameras are reset in place and not made anew, so pointers to them, camera among
    // them, stay valid over a mode change.
    if (camera1)
        camera1->reset (w, h);
    else
        camera1 = new ZCCamera (w, h);
    if (camera0)
        camera0->reset (w, h);
    else
        camera0 = new ZCCamera (w, h);
    if (device)
        device->setTransform (GpuTransform::Projection, projection);
}

void ZCRenderer::setDisplayMode (int width, int height, bool full, bool desktop)
{
    if (os::offMainThread ("ZCRenderer::setDisplayMode"))
        return;
    // Asking for the present mode again costs no device reset.
    if (width == logicalWidth && height == logicalHeight && full == fullscreen && desktop == useDesktopResolution)
        return;
    fullscreen = full;
    useDesktopResolution = desktop;
    // In full screen the back buffer size is overwritten below with the desktop's, while the
    // logical size stays as asked. The difference between the two is what updateAspectMatrix
    // letterboxes.
    presentParams.backBufferWidth = logicalWidth = width;
    presentParams.backBufferHeight = logicalHeight = height;
    presentParams.windowed = !full;
    if (full)
    {
        // The window layer never switches the display mode: full screen
        // always covers the desktop, so with or without the desktop
        // resolution the logical screen is letterboxed into it.
        int dw = 0, dh = 0;
        if (g_window && g_window->desktopWidth > 0 && g_window->desktopHeight > 0)
        {
            dw = g_window->desktopWidth;
            dh = g_window->desktopHeight;
        }
        else if (!os::desktopSize (dw, dh))
        {
            // If neither the window nor the system knows the desktop size, the requested size
            // stands in, and with equal sizes there is no letterbox.
            dw = width;
            dh = height;
        }
        presentParams.backBufferWidth = actualWidth = dw;
        presentParams.backBufferHeight = actualHeight = dh;
        presentParams.backBufferFormat = GpuBackBufferFormat::X8R8G8B8;
        presentParams.refreshRate = 0;
    }
    else
    {
        actualWidth = width;
        actualHeight = height;
        presentParams.backBufferFormat = GpuBackBufferFormat::Desktop;
    }
    // Without a device (before init, or none could be made) only the mode is kept.
    if (device)
        resetDevice ();
}

int ZCRenderer::beginFrame ()
{
    // frameReady is 1 between frames and 0 while one is open, so a second begin without an end in
    // between is refused.
    if (!ready ("beginFrame") || frameReady != 1)
        return -1;
    switch (device->testCooperativeLevel ())
    {
    case GpuCooperativeLevel::Lost:
        // A lost device cannot be reset yet; the caller skips this frame and asks again on the
        // next.
        return -1;
    case GpuCooperativeLevel::NotReset:
        resetDevice ();
        // This frame is skipped even when the reset worked; the next call can open a scene.
        return -110;
    default:
        break;
    }
    if (!device->beginScene ())
        return 0;
    if (!clear ())
    {
        // An open scene would make every later begin fail.
        device->endScene ();
        return -1;
    }
    // Set only once the scene is open and cleared, which is what allows endFrame to close it.
    frameReady = 0;
    return 1;
}

int ZCRenderer::endFrame ()
{
    if (!ready ("endFrame") || frameReady != 0)
        return -1;
    if (batchVertexCount)
        flush ();
    device->endScene ();
    device->present ();
    frameReady = 1;
    return 0;
}

void ZCRenderer::setClearColor (uint32_t argb)
{
    clearColor = argb;
}

bool ZCRenderer::clear ()
{
    // Depth 1 is the farthest value; the stencil is cleared to 0.
    return ready ("clear") && device->clear (clearColor, 1.0f, 0);
}

ZS_TEXTURE* ZCRenderer::registerTexture (GpuTexture* texture, int width, int height)
{
    auto* record = new ZS_TEXTURE {texture, width, height};
    // The record is complete before the lock is taken, so the lock covers just the insertion. Only
    // records in this set can later be destroyed.
    std::lock_guard<std::mutex> guard (textureLock);
    liveTextures.insert (record);
    return record;
}

ZS_TEXTURE* ZCRenderer::createTexture (int width, int height)
{
    if (!ready ("createTexture"))
        return nullptr;
    GpuTexture* texture = device->createTexture (width, height);
    // Null on failure, unlike the loads, which answer with the default texture. init depends on
    // this to notice that the default texture itself could not be made.
    return texture ? registerTexture (texture, width, height) : nullptr;
}

ZS_TEXTURE* ZCRenderer::loadFailed ()
{
    if (defaultTexture)
        return defaultTexture;
    // The box is shown for the first such failure only, even if two threads fail at once.
    if (!reportedNoDefault.exchange (true))
        os::showMessage ("error", "defaultTexture not exist!!!", false);
    // A static record that is not in liveTextures, so a caller may release it like any other and
    // destroyTexture will leave it alone.
    return &g_fallbackTexture;
}

ZS_TEXTURE* ZCRenderer::loadTexture (const char* path)
{
    if (!path || !*path || !device)
        return loadFailed ();
    GpuImageInfo info;
    if (!device->imageInfo (path, info))
        return loadFailed ();
    GpuTexture* texture = device->createTextureFromImage (path);
    // The record gets the size read from the image header, which is why imageInfo comes first.
    return texture ? registerTexture (texture, info.width, info.height) : loadFailed ();
}

ZS_TEXTURE* ZCRenderer::loadTextureFromMemory (const void* data, unsigned size, const char*)
{
    if (!data || size == 0 || !device)
        return loadFailed ();
    GpuImageInfo info;
    // The header is read before any texture is made, so data that is no image stops here with
    // nothing to clean up.
    if (!device->imageInfo (data, size, info))
        return loadFailed ();
    GpuTexture* texture = device->createTextureFromImage (data, size);
    return texture ? registerTexture (texture, info.width, info.height) : loadFailed ();
}

int ZCRenderer::releaseTexture (ZS_TEXTURE* texture)
{
    // The default texture is shared by everyone whose load failed, so one holder must not be able
    // to free it.
    if (!texture || texture == defaultTexture)
        return -1;
    return destroyTexture (texture) ? 1 : -1;
}

bool ZCRenderer::destroyTexture (ZS_TEXTURE* texture)
{
    if (!texture)
        return false;
    {
        std::lock_guard<std::mutex> guard (textureLock);
        // Looked up first: a record released twice, or never made here, is not touched.
        if (liveTextures.erase (texture) == 0)
            return false;
    }
    // The batch may still hold vertices of this texture (the device keeps its
    // texture until they are drawn), but the record's address may come back
    // for a new record, which must then be bound anew.
    ZS_TEXTURE* expected = texture;
    // Clears currentTexture only if it is this record. A failed exchange writes the current value
    // into its first argument, which is why a copy is passed and not texture itself.
    currentTexture.compare_exchange_strong (expected, nullptr);
    // Reached by one thread at most for a record: of two releasing it together, only one finds it
    // in the set. The lock is therefore no longer needed.
    if (texture->texture)
        texture->texture->release ();
    delete texture;
    return true;
}

int ZCRenderer::getLiveTextureCount ()
{
    std::lock_guard<std::mutex> guard (textureLock);
    // The default texture counts too: right after a successful init, before any load, the answer
    // is 1.
    return int (liveTextures.size ());
}
