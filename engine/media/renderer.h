// The engine's one renderer: it owns the graphics device, opens and closes
// frames, keeps the fixed pipeline states, the camera and projection that map
// logical pixels to the screen (letterboxed in full screen with the desktop
// resolution), the clear colour, the registry of textures and the one batch
// every drawable hands its vertices to.
//
// Threads: textures may be created, loaded, filled and released from any
// thread; everything else is the main thread's.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_set>

#include "engine/data/math.h"
#include "engine/media/batch.h"
#include "engine/gpu/gpu_device.h"

// A texture record, made and owned by the renderer; valid until releaseTexture.
struct ZS_TEXTURE
{
    GpuTexture* texture = nullptr; // null only for the fallback record of loads before init
    int width = 0;
    int height = 0;

    // Writes width x height pixels 0xAARRGGBB, rows packed, into the texture,
    // one source row a texture row whatever the row pitch. Nothing when the
    // texture cannot be locked.
    void upload (const void* argbPixels);
};

class ZCRenderer
{
public:
    static constexpr int kVertexCapacity = 8192;
    static constexpr int kIndexCapacity = (kVertexCapacity - 2) * 3; // 24,570
    static constexpr uint32_t kResetStateWord = 0x20002;             // blend and camera 1

    static ZCRenderer* s_instance; // the last one constructed; cleared by its destructor

    ZCRenderer ();
    // Releases the default texture, the cameras, every record still registered
    // and the device.
    ~ZCRenderer ();

    // Creates the device for the window: 1, or -1 when there is no graphics
    // system, no device, or the default texture cannot be made (the renderer is
    // then inert: every call returns its failure value). The framework passes
    // 0.1 and 0; a far plane of 0 is computed from the logical height.
    int init (void* windowHandle, float nearPlane, float farPlane);
    // Changes the mode and resets the device; nothing when all four equal the current values.
    void setDisplayMode (int width, int height, bool fullscreen, bool useDesktopResolution);
    // 1: frame open, draw now. -1: no frame (one is open, the device is lost,
    // clearing failed, or there is no device). -110: the device was just
    // reset, no frame this time. 0: the scene did not begin.
    int beginFrame ();
    // -1 without an open frame; else flushes, ends the scene, presents: 0.
    int endFrame ();
    void setClearColor (uint32_t argb);
    // The whole back buffer to the clear colour, depth to 1.0; false when it fails.
    bool clear ();

    // An empty A8R8G8B8 texture of one level; null on failure.
    ZS_TEXTURE* createTexture (int width, int height);
    // A texture from a picture file; the default texture for an empty path or
    // a picture that does not load.
    ZS_TEXTURE* loadTexture (const char* path);
    // The same from a picture file in memory; name is not used.
    ZS_TEXTURE* loadTextureFromMemory (const void* data, unsigned size, const char* name);
    // 1 when the record was registered and is now gone; -1 for null, the
    // default texture (which stays) and a record not registered (untouched).
    int releaseTexture (ZS_TEXTURE* texture);
    // Releases and deletes a registered record: true. False for null and for a
    // record not registered (nothing touched).
    bool destroyTexture (ZS_TEXTURE* texture);
    ZS_TEXTURE* getDefaultTexture () const { return defaultTexture; }

    // --- the batch ---
    // Appends one mesh; indices are relative to its own first vertex. Nothing
    // for a null state, and for a mesh larger than the buffers.
    void addPrimitives (const ZS_VERTEX* vertices, ZS_TEXTURE* texture, const ZS_RENDER_STATE* state,
                        int vertexCount, const unsigned short* indices, int indexCount);
    // Model matrix := fromTransform of transform; applies to vertices added from now on.
    void setModelTransform (const ZS_TRANSFORM* transform);
    // Draws and empties the batch.
    void flush ();
    // Brings the device to the word; false when it equals the current word.
    bool applyState (const ZS_RENDER_STATE* state);

    // --- read access ---
    GpuDevice* getDevice () const { return device; } // null without a device
    const ZS_RENDER_STATE& getState () const { return state; }
    const ZS_MATRIXf& getProjection () const { return projection; }
    const ZS_MATRIXf& getViewTransform () const { return viewTransform; }
    const ZS_MATRIXf& getAspect () const { return aspect; }
    ZCCamera* getCamera () const { return camera; }
    ZCCamera* getCamera (int index) const { return index ? camera1 : camera0; }
    float getFarPlane () const { return farPlane; }
    int getBatchVertexCount () const { return batchVertexCount; }
    int getBatchIndexCount () const { return batchIndexCount; }
    // Vertices handed to the device by every flush so far (tools count what
    // a drawable sent, whatever flushes its state changes caused).
    uint64_t getFlushedVertexCount () const { return flushedVertexCount; }
    // Draw calls made by every flush so far.
    uint64_t getFlushedDrawCount () const { return flushedDrawCount; }
    int getLiveTextureCount ();

private:
    void resetDevice ();
    bool createDevice ();
    void applyFixedStates ();
    void updateAspectMatrix ();
    void updateProjection ();
    void releaseBuffers ();
    void setFilters (uint32_t filter);
    ZS_TEXTURE* registerTexture (GpuTexture* texture, int width, int height);
    ZS_TEXTURE* loadFailed ();
    bool ready (const char* what);

    ZS_RENDER_STATE state;                  // the word the device is in
    // Of the open batch; null untextured. Atomic: a release on another thread
    // clears it, so that a new record at the same address is bound anew.
    std::atomic<ZS_TEXTURE*> currentTexture {nullptr};
    int vertexCapacity = kVertexCapacity;
    ZS_TEXTURE* defaultTexture = nullptr;   // 16 x 16, all zero (transparent)
    int frameReady = 1;                     // 1: ready for beginFrame; 0: a frame is open
    void* window = nullptr;
    uint32_t clearColor = 0xFF444444u;
    std::mutex textureLock;                 // guards liveTextures
    std::unordered_set<ZS_TEXTURE*> liveTextures; // every record made, the default one included
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
    ZS_MATRIXf model;
    ZS_MATRIXf projection;
    ZS_MATRIXf aspect;
    ZS_MATRIXf viewTransform;               // the device's view: keeps x, negates y and z
    ZCCamera* camera = nullptr;
    ZCCamera* camera0 = nullptr;
    ZCCamera* camera1 = nullptr;
    int batchVertexCount = 0;
    int batchIndexCount = 0;
    uint64_t flushedVertexCount = 0;
    uint64_t flushedDrawCount = 0;

    GpuFactory* factory = nullptr;
    GpuDevice* device = nullptr;
    GpuSurface* backBuffer = nullptr;
    GpuBuffer* vertexBuffer = nullptr;
    GpuBuffer* indexBuffer = nullptr;
    GpuCaps caps;
    GpuPresentParams presentParams;
    GpuDeviceType deviceType = GpuDeviceType::Hal;
    GpuVertexProcessing vertexProcessing = GpuVertexProcessing::Hardware;

    // What the device really has, where the word cannot tell: opaque switches
    // blending off behind the blend bit's back, and filters 4-15 leave the
    // filters as they are.
    bool deviceBlend = true;
    GpuFilter deviceMinFilter = GpuFilter::Point;
    GpuFilter deviceMagFilter = GpuFilter::Point;

    bool fullscreen = false;
    bool useDesktopResolution = false;
    int logicalWidth = 0, logicalHeight = 0;
    int actualWidth = 0, actualHeight = 0;

    std::atomic<bool> reportedUnready {false};
    std::atomic<bool> reportedNoDefault {false}; // the load-before-init message is shown once
};
