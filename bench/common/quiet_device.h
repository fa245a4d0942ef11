// The recording device for benchmarks: buffers in plain memory and draws
// counted, not recorded, so that a frame's cost is the engine's and not the
// test device's bookkeeping.
#pragma once

#include <memory>

#include "engine/gpu/recording_device.h"

class QuietBuffer : public GpuBuffer
{
public:
    explicit QuietBuffer (unsigned bytes) : bytes (new unsigned char[bytes]), size (bytes) {}
    void* lock (unsigned offset, unsigned length, GpuLock) override
    {
        return offset + length <= size ? bytes.get () + offset : nullptr;
    }
    void unlock () override {}
    void release () override { delete this; }

private:
    ~QuietBuffer () override = default;
    std::unique_ptr<unsigned char[]> bytes;
    unsigned size;
};

// The recording device with quiet buffers; draws are counted, not recorded.
class QuietDevice : public RecordingDevice
{
public:
    using RecordingDevice::RecordingDevice;
    long drawnVertices = 0;

    GpuBuffer* createVertexBuffer (unsigned bytes) override { return new QuietBuffer (bytes); }
    GpuBuffer* createIndexBuffer (unsigned count16) override { return new QuietBuffer (count16 * 2); }
    void drawIndexedPrimitive (GpuPrimitive, int, unsigned, unsigned vertexCount, unsigned, unsigned) override
    {
        drawnVertices += vertexCount;
    }
    void drawPrimitive (GpuPrimitive, unsigned, unsigned count) override { drawnVertices += count; }
};

class QuietFactory : public RecordingFactory
{
public:
    using RecordingFactory::RecordingFactory;
    GpuDevice* createDevice (void*, GpuDeviceType, GpuVertexProcessing, const GpuPresentParams& params) override
    {
        auto* made = new QuietDevice (options);
        made->params = params;
        device = made;
        return made;
    }
};
