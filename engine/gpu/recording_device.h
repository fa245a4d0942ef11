// A device without a GPU for tests: it records every call (states in force,
// transforms, binds, draws with the bytes they cover), keeps texture pixels in
// memory, decodes pictures with the real decoder, and fails on request.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "engine/gpu/gpu_device.h"

struct RecordingOptions
{
    int failCreations = 0;               // the first n createDevice calls fail
    GpuCaps caps {16.0f, true, true};    // what caps reports
    int texturePitchPadding = 0;         // extra bytes at the end of every texture row
};

// One draw call with what was in force.
struct RecordedDraw
{
    GpuPrimitive primitive = GpuPrimitive::PointList;
    unsigned primitiveCount = 0;
    bool indexed = false;
    int baseVertex = 0;
    unsigned startVertex = 0;            // without indices
    unsigned minIndex = 0, vertexCount = 0, startIndex = 0; // with indices
    std::vector<uint8_t> vertexBytes;    // the vertices the draw covers
    std::vector<uint16_t> indices;       // the indices the draw covers
    GpuTexture* texture = nullptr;
    uint32_t vertexFormat = 0;
    unsigned stride = 0;
    uint32_t renderStates[size_t (GpuRenderState::Count)] {};
    uint32_t samplerStates[size_t (GpuSamplerState::Count)] {};
    GpuMatrix transforms[3];
};

class RecordingTexture;

class RecordingDevice : public GpuDevice
{
public:
    explicit RecordingDevice (const RecordingOptions& options);
    ~RecordingDevice () override;

    // --- what was recorded (main thread) ---
    std::vector<std::string> log;        // one line a call: "clear ff444444", "setRenderState Lighting 0", ...
    std::vector<RecordedDraw> draws;
    uint32_t renderStates[size_t (GpuRenderState::Count)];
    float renderStateFloats[size_t (GpuRenderState::Count)];
    uint32_t stageStates[size_t (GpuStageState::Count)];
    uint32_t samplerStates[size_t (GpuSamplerState::Count)];
    GpuMatrix transforms[3];
    GpuTexture* boundTexture = nullptr;
    GpuBuffer* streamSource = nullptr;
    GpuBuffer* indexSource = nullptr;
    unsigned stride = 0;
    uint32_t vertexFormat = 0;
    int buffersCreated = 0;
    int liveBuffers = 0;
    int badBufferLocks = 0;              // locks past a buffer's end (refused)
    bool pacing = true;

    // Lines of log that start with prefix.
    int count (const std::string& prefix) const;
    void clearLog () { log.clear (); draws.clear (); }
    int liveTextures () const { return textureCount.load (); }

    // --- failures on request ---
    GpuCooperativeLevel level = GpuCooperativeLevel::Ok; // back to Ok after a reset
    bool failReset = false;
    bool failNextClear = false;
    bool failNextBeginScene = false;
    bool failNextVertexLock = false;
    bool failNextIndexLock = false;
    std::atomic<bool> failNextTextureLock {false};
    std::atomic<int> failTextureCreations {0};     // the next n texture creations fail

    // --- GpuDevice ---
    bool reset (const GpuPresentParams& params) override;
    GpuCooperativeLevel testCooperativeLevel () override;
    bool beginScene () override;
    bool endScene () override;
    bool present () override;
    bool clear (uint32_t argb, float z, uint32_t stencil) override;
    void setTransform (GpuTransform which, const GpuMatrix& m) override;
    void setRenderState (GpuRenderState state, uint32_t value) override;
    void setRenderStateFloat (GpuRenderState state, float value) override;
    void setTextureStageState (int stage, GpuStageState state, uint32_t value) override;
    void setSamplerState (int sampler, GpuSamplerState state, uint32_t value) override;
    GpuSurface* getRenderTarget (int index) override;
    GpuBuffer* createVertexBuffer (unsigned bytes) override;
    GpuBuffer* createIndexBuffer (unsigned count16) override;
    void setTexture (int stage, GpuTexture* texture) override;
    void setStreamSource (int stream, GpuBuffer* vertices, unsigned stride) override;
    void setIndices (GpuBuffer* indices) override;
    void setVertexFormat (uint32_t format) override;
    void drawPrimitive (GpuPrimitive type, unsigned startVertex, unsigned primitiveCount) override;
    void drawIndexedPrimitive (GpuPrimitive type, int baseVertex, unsigned minIndex, unsigned vertexCount,
                               unsigned startIndex, unsigned primitiveCount) override;
    GpuTexture* createTexture (int width, int height) override;
    bool imageInfo (const char* path, GpuImageInfo& out) override;
    bool imageInfo (const void* data, size_t size, GpuImageInfo& out) override;
    GpuTexture* createTextureFromImage (const char* path) override;
    GpuTexture* createTextureFromImage (const void* data, size_t size) override;
    bool captureFrame (uint32_t* argb, int width, int height) override;
    void frameSize (int& width, int& height) override;
    void setPacing (bool on) override;

    GpuPresentParams params;
    const RecordingOptions options;

private:
    friend class RecordingTexture;
    friend class RecordingBuffer;
    void restoreDefaults ();
    bool takeFailure (bool& flag);
    bool takeTextureCreationFailure ();
    std::atomic<int> textureCount {0};
};

// Makes RecordingDevices; remembers the attempts and the last device made.
class RecordingFactory : public GpuFactory
{
public:
    explicit RecordingFactory (const RecordingOptions& options) : options (options) {}

    struct Attempt
    {
        GpuDeviceType type;
        GpuVertexProcessing processing;
    };
    std::vector<Attempt> attempts;
    RecordingDevice* device = nullptr;   // the last one made (owned by whoever took it)
    RecordingOptions options;

    GpuDevice* createDevice (void* window, GpuDeviceType type, GpuVertexProcessing processing,
                             const GpuPresentParams& params) override;
    GpuCaps caps (GpuDeviceType type) override;
};
