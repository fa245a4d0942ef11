// The graphics device the renderer drives: a factory that makes devices, the
// device with its frame, state, buffer and draw operations, and textures.
// Backends: GlDevice (OpenGL through SDL's context) and RecordingDevice (no
// GPU, for tests). Nothing above this interface knows which one runs.
//
// Threads: texture creation, decoding, imageInfo and every GpuTexture call
// may come from any thread; everything else belongs to the thread that made
// the device (the main thread).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/gpu/gpu_matrix.h"

enum class GpuDeviceType { Hal, Ref };
enum class GpuVertexProcessing { Hardware, Mixed, Software };
enum class GpuCooperativeLevel { Ok, Lost, NotReset };
enum class GpuTransform { World, View, Projection };
enum class GpuPrimitive { PointList, LineList, TriangleList };

// The back buffer's pixel format: the desktop's own, or 32-bit without alpha.
enum class GpuBackBufferFormat { Desktop, X8R8G8B8 };

// How a buffer lock treats what the buffer held.
enum class GpuLock
{
    Discard,     // the earlier contents may be thrown away
    NoOverwrite, // the caller writes only where nothing queued for drawing lies
};

enum class GpuRenderState
{
    ZEnable,               // depth test (less or equal) and depth writes
    Lighting,              // 1: lit vertices (no lights: black with the vertex alpha)
    AlphaBlendEnable,
    SrcBlend,              // a GpuBlend
    DestBlend,             // a GpuBlend
    CullMode,              // a GpuCull
    NormalizeNormals,
    SpecularEnable,
    PointSpriteEnable,     // points take texture coordinates across themselves
    PointScaleEnable,
    PointSizeMin,          // float
    PointScaleA,           // float
    PointScaleB,           // float
    PointScaleC,           // float
    MultisampleAntialias,
    AntialiasedLineEnable,
    Count
};

enum class GpuBlend : uint32_t { Zero, One, SrcAlpha, InvSrcAlpha };
enum class GpuCull : uint32_t { None, Clockwise, CounterClockwise };

enum class GpuStageState { ColorOp, ColorArg1, ColorArg2, AlphaOp, AlphaArg1, AlphaArg2, Count };
enum class GpuTextureOp : uint32_t { Disable, SelectArg1, SelectArg2, Modulate };
enum class GpuTextureArg : uint32_t { Current, Texture, Diffuse };

enum class GpuSamplerState { MinFilter, MagFilter, MipFilter, MaxAnisotropy, AddressU, AddressV, AddressW, Count };
enum class GpuFilter : uint32_t { None, Point, Linear, Anisotropic };
enum class GpuAddress : uint32_t { Wrap, Clamp };

// The one vertex layout: position, normal, diffuse colour, one 2D texture
// coordinate (36 bytes).
constexpr uint32_t kGpuVertexFormatBatch = 0x152;
constexpr unsigned kGpuVertexStride = 36;

// The largest texture side either backend accepts.
constexpr int kGpuMaxTextureSide = 8192;

// What the device presents to.
struct GpuPresentParams
{
    bool windowed = true;
    int backBufferWidth = 0;
    int backBufferHeight = 0;
    GpuBackBufferFormat backBufferFormat = GpuBackBufferFormat::Desktop;
    int refreshRate = 0;          // 0: the default
    bool depthStencil = true;     // an automatic 24-bit depth, 8-bit stencil buffer
    bool waitForRetrace = true;   // present once per vertical retrace
};

struct GpuCaps
{
    float maxAnisotropy = 1.0f;
    bool anisotropicMin = false;
    bool anisotropicMag = false;
};

struct GpuImageInfo
{
    int width = 0;
    int height = 0;
    int levels = 0;
};

// A locked texture level: bits of the first row and the bytes from one row to the next.
struct GpuLockedRect
{
    void* bits = nullptr;
    int pitch = 0;
};

// A texture of one level; pixels 0xAARRGGBB words in memory order B, G, R, A
// for createTexture, decoded images as R, G, B, A. Released exactly once;
// after release the object is gone.
class GpuTexture
{
public:
    virtual int width () const = 0;
    virtual int height () const = 0;
    // Level 0 only; false (out untouched) for another level or when the lock fails.
    // The bits are for writing the whole level: what a device already
    // uploaded need not be there to read.
    virtual bool lockRect (int level, GpuLockedRect& out) = 0;
    virtual void unlockRect (int level) = 0;
    virtual void release () = 0;

protected:
    virtual ~GpuTexture () = default;
};

// A dynamic, write-only buffer. lock gives null on failure; offsets and sizes in bytes.
class GpuBuffer
{
public:
    virtual void* lock (unsigned offset, unsigned size, GpuLock mode) = 0;
    virtual void unlock () = 0;
    virtual void release () = 0;

protected:
    virtual ~GpuBuffer () = default;
};

// The back buffer as a surface; only kept and released.
class GpuSurface
{
public:
    virtual void release () = 0;

protected:
    virtual ~GpuSurface () = default;
};

class GpuDevice
{
public:
    virtual ~GpuDevice () = default;

    // Applies new presentation parameters; every state returns to its
    // default (GpuDefaults). Buffers and the back-buffer surface must have
    // been released; textures survive.
    virtual bool reset (const GpuPresentParams& params) = 0;
    virtual GpuCooperativeLevel testCooperativeLevel () = 0;

    virtual bool beginScene () = 0;
    virtual bool endScene () = 0;
    // Shows the back buffer on the window; may wait for the next frame slot.
    virtual bool present () = 0;
    // The whole target to argb, the depth buffer to z, the stencil to stencil.
    virtual bool clear (uint32_t argb, float z, uint32_t stencil) = 0;

    virtual void setTransform (GpuTransform which, const GpuMatrix& m) = 0;
    virtual void setRenderState (GpuRenderState state, uint32_t value) = 0;
    virtual void setRenderStateFloat (GpuRenderState state, float value) = 0;
    virtual void setTextureStageState (int stage, GpuStageState state, uint32_t value) = 0;
    virtual void setSamplerState (int sampler, GpuSamplerState state, uint32_t value) = 0;

    // The back buffer; the caller releases it.
    virtual GpuSurface* getRenderTarget (int index) = 0;

    // Null on failure.
    virtual GpuBuffer* createVertexBuffer (unsigned bytes) = 0;
    virtual GpuBuffer* createIndexBuffer (unsigned count16) = 0;

    virtual void setTexture (int stage, GpuTexture* texture) = 0;
    virtual void setStreamSource (int stream, GpuBuffer* vertices, unsigned stride) = 0;
    virtual void setIndices (GpuBuffer* indices) = 0;
    virtual void setVertexFormat (uint32_t format) = 0;
    virtual void drawPrimitive (GpuPrimitive type, unsigned startVertex, unsigned primitiveCount) = 0;
    // Indices are taken from startIndex on and offset by baseVertex; the
    // vertices used lie in minIndex .. minIndex + vertexCount.
    virtual void drawIndexedPrimitive (GpuPrimitive type, int baseVertex, unsigned minIndex, unsigned vertexCount,
                                       unsigned startIndex, unsigned primitiveCount) = 0;

    // Any thread. A zero-filled A8R8G8B8 texture of one level; null on failure.
    virtual GpuTexture* createTexture (int width, int height) = 0;
    // Any thread. The image's size, levels 1; false when it does not decode.
    virtual bool imageInfo (const char* path, GpuImageInfo& out) = 0;
    virtual bool imageInfo (const void* data, size_t size, GpuImageInfo& out) = 0;
    // Any thread. A texture of the image's own size, one level, alpha kept, no colour key.
    virtual GpuTexture* createTextureFromImage (const char* path) = 0;
    virtual GpuTexture* createTextureFromImage (const void* data, size_t size) = 0;

    // The back buffer as it stands, 0xAARRGGBB, top row first; false when unavailable.
    virtual bool captureFrame (uint32_t* argb, int width, int height) = 0;
    // The size captureFrame expects.
    virtual void frameSize (int& width, int& height) = 0;
    // Off: present never sleeps to hold 60 frames per second (benchmarks, tools).
    virtual void setPacing (bool on) = 0;
};

// The states every device starts with and returns to after reset.
namespace GpuDefaults
{
uint32_t renderState (GpuRenderState state);
float renderStateFloat (GpuRenderState state);
uint32_t stageState (GpuStageState state);
uint32_t samplerState (GpuSamplerState state);
}

class GpuFactory
{
public:
    using Hook = std::function<GpuFactory* ()>;

    virtual ~GpuFactory () = default;

    // The graphics system: the hook's factory when one is set, else the
    // OpenGL one. Null when there is no graphics.
    static GpuFactory* create ();
    // Replaces what create makes (tests); an empty hook restores OpenGL.
    static void setHook (Hook hook);

    // A device presenting to the os window, or null.
    virtual GpuDevice* createDevice (void* window, GpuDeviceType type, GpuVertexProcessing processing,
                                     const GpuPresentParams& params) = 0;
    virtual GpuCaps caps (GpuDeviceType type) = 0;
};
