/*
 * Device calls mirror their arguments into public members, and many first append a text line to
 * log, so those show there even when they are then refused. A draw copies the mirrored state and
 * the buffer bytes it covers into a RecordedDraw, which later state changes and buffer writes
 * leave untouched. Buffers and textures are heap objects that delete themselves in release and
 * adjust counters on the device, so the device must outlive them. The factory notes each creation
 * attempt before it decides whether to make a device.
 */
#include "engine/gpu/recording_device.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/gpu/image_decoder.h"

namespace
{
// The enum value is the index into these tables, so entries must stand in enumerator order. The
// asserts below compare lengths only: two swapped names would still compile and would mislabel the
// log.
const char* const kRenderStateNames[] = {
    "ZEnable", "Lighting", "AlphaBlendEnable", "SrcBlend", "DestBlend", "CullMode", "NormalizeNormals",
    "SpecularEnable", "PointSpriteEnable", "PointScaleEnable", "PointSizeMin", "PointScaleA", "PointScaleB",
    "PointScaleC", "MultisampleAntialias", "AntialiasedLineEnable"};
const char* const kStageStateNames[] = {"ColorOp", "ColorArg1", "ColorArg2", "AlphaOp", "AlphaArg1", "AlphaArg2"};
const char* const kSamplerStateNames[] = {"MinFilter", "MagFilter", "MipFilter", "MaxAnisotropy",
                                          "AddressU", "AddressV", "AddressW"};
const char* const kTransformNames[] = {"World", "View", "Projection"};
const char* const kPrimitiveNames[] = {"PointList", "LineList", "TriangleList"};

static_assert (sizeof kRenderStateNames / sizeof *kRenderStateNames == size_t (GpuRenderState::Count));
static_assert (sizeof kStageStateNames / sizeof *kStageStateNames == size_t (GpuStageState::Count));
static_assert (sizeof kSamplerStateNames / sizeof *kSamplerStateNames == size_t (GpuSamplerState::Count));

// Declared apart from its definition to carry the attribute, which lets the compiler check the
// arguments against the format text.
std::string format (const char* fmt, ...) __attribute__ ((format (printf, 1, 2)));
std::string format (const char* fmt, ...)
{
    char text[256];
    va_list args;
    va_start (args, fmt);
    // Output is cut to 255 characters plus the terminator, so a longer line is shortened and never
    // overruns text.
    std::vsnprintf (text, sizeof text, fmt, args);
    va_end (args);
    return text;
}

// Converts a primitive count to the number of vertices or indices read: 4 lines use 8, 4 triangles
// use 12. Strips and fans have no case, as each primitive here has its own vertices.
unsigned verticesOf (GpuPrimitive type, unsigned primitiveCount)
{
    switch (type)
    {
    case GpuPrimitive::PointList: return primitiveCount;
    case GpuPrimitive::LineList: return primitiveCount * 2;
    default: return primitiveCount * 3;
    }
}
}

// Vertex or index memory kept as plain bytes that start at zero. It stands outside the unnamed
// namespace because the device's friend declaration names the global class, and lock needs that
// access for the private takeFailure.
class RecordingBuffer : public GpuBuffer
{
public:
    RecordingBuffer (RecordingDevice* device, unsigned bytes, bool index) : device (device), memory (bytes), index (index)
    {
        ++device->liveBuffers;
        ++device->buffersCreated;
    }

    void* lock (unsigned offset, unsigned size, GpuLock mode) override
    {
        device->log.push_back (format ("lock %s %u %u %s", index ? "index" : "vertex", offset, size,
                                       mode == GpuLock::Discard ? "discard" : "nooverwrite"));
        // The requested failure is used up before the range check, so such a lock is not counted
        // in badBufferLocks even when its range is bad too.
        if (device->takeFailure (index ? device->failNextIndexLock : device->failNextVertexLock))
            return nullptr;
        // Widened to size_t before adding: with a 64-bit size_t, an offset near the top of
        // unsigned cannot wrap round to a small sum and pass.
        if (size_t (offset) + size > memory.size ())
        {
            ++device->badBufferLocks;
            return nullptr;
        }
        // The pointer leads straight into memory, which is never resized here, so it stays valid
        // until release. Writes through it are seen by draws without waiting for unlock.
        return memory.data () + offset;
    }

    void unlock () override { device->log.push_back (index ? "unlock index" : "unlock vertex"); }

    void release () override
    {
        --device->liveBuffers;
        delete this;
    }

    RecordingDevice* device;
    std::vector<uint8_t> memory;
    bool index;
};

class RecordingSurface : public GpuSurface
{
public:
    void release () override { delete this; }
};

// Texture pixels at four bytes each, with optional padding after every row so that code which
// ignores the pitch shows up in tests: width 3 with padding 4 gives a pitch of 16 where 12 bytes
// are used. pitch must stay declared before pixels, because members are initialised in declaration
// order and the size of pixels is computed from it.
class RecordingTexture : public GpuTexture
{
public:
    RecordingTexture (RecordingDevice* device, int width, int height, int padding)
        : device (device), w (width), h (height), pitch (width * 4 + padding),
          pixels (size_t (pitch) * size_t (height), 0)
    {
        ++device->textureCount;
    }

    int width () const override { return w; }
    int height () const override { return h; }

    bool lockRect (int level, GpuLockedRect& out) override
    {
        // Only level 0 exists. A lock of another level is refused before the exchange runs, so it
        // leaves a requested failure armed for the next level 0 lock. The exchange reads and
        // clears the flag in one step, so of several threads just one gets the failure.
        if (level != 0 || device->failNextTextureLock.exchange (false))
            return false;
        out.bits = pixels.data ();
        out.pitch = pitch;
        return true;
    }

    void unlockRect (int) override {}

    void release () override
    {
        --device->textureCount;
        delete this;
    }

    RecordingDevice* device;
    int w, h, pitch;
    std::vector<uint8_t> pixels;
};

RecordingDevice::RecordingDevice (const RecordingOptions& options) : options (options)
{
    // The state arrays have no initialisers in the class, so they hold no usable values until this
    // call.
    restoreDefaults ();
}

RecordingDevice::~RecordingDevice () = default;

// Puts the mirrored state back to GpuDefaults and drops the bindings. The log, the draws, the
// counters and the failure flags are kept. Integer and float render states live in separate
// arrays, so both need filling.
void RecordingDevice::restoreDefaults ()
{
    for (size_t i = 0; i < size_t (GpuRenderState::Count); ++i)
    {
        renderStates[i] = GpuDefaults::renderState (GpuRenderState (i));
        renderStateFloats[i] = GpuDefaults::renderStateFloat (GpuRenderState (i));
    }
    for (size_t i = 0; i < size_t (GpuStageState::Count); ++i)
        stageStates[i] = GpuDefaults::stageState (GpuStageState (i));
    for (size_t i = 0; i < size_t (GpuSamplerState::Count); ++i)
        samplerStates[i] = GpuDefaults::samplerState (GpuSamplerState (i));
    for (GpuMatrix& m : transforms)
        m = GpuMatrix ();
    // The bound objects are only forgotten, not released: the device holds plain pointers and
    // their owners still have to call release.
    boundTexture = nullptr;
    streamSource = nullptr;
    indexSource = nullptr;
    stride = 0;
    vertexFormat = 0;
}

// One-shot switch: returns the flag and clears it, so a request makes one call fail and the next
// one succeed.
bool RecordingDevice::takeFailure (bool& flag)
{
    const bool fail = flag;
    flag = false;
    return fail;
}

bool RecordingDevice::takeTextureCreationFailure ()
{
    int n = failTextureCreations.load ();
    // A failed exchange reloads n, so the loop tests the fresh count. With one failure left and
    // two threads here, one takes it and the other sees 0 and leaves; the count never drops below
    // zero through this loop.
    while (n > 0)
        if (failTextureCreations.compare_exchange_weak (n, n - 1))
            return true;
    return false;
}

// Matches at the start of a line only, so "lock" does not count "unlock" lines, but
// "setRenderState" also counts "setRenderStateFloat" ones; a trailing space in the prefix keeps
// them apart. An empty prefix counts every line.
int RecordingDevice::count (const std::string& prefix) const
{
    int n = 0;
    for (const std::string& line : log)
        n += line.compare (0, prefix.size (), prefix) == 0 ? 1 : 0;
    return n;
}

bool RecordingDevice::reset (const GpuPresentParams& p)
{
    log.push_back (format ("reset %dx%d %s", p.backBufferWidth, p.backBufferHeight, p.windowed ? "windowed" : "fullscreen"));
    // Unlike the failNext flags this one stays set until the test clears it. A failed reset leaves
    // params, states and level as they were.
    if (failReset)
        return false;
    params = p;
    restoreDefaults ();
    level = GpuCooperativeLevel::Ok;
    return true;
}

GpuCooperativeLevel RecordingDevice::testCooperativeLevel ()
{
    log.push_back ("testCooperativeLevel");
    return level;
}

bool RecordingDevice::beginScene ()
{
    log.push_back ("beginScene");
    return !takeFailure (failNextBeginScene);
}

bool RecordingDevice::endScene ()
{
    log.push_back ("endScene");
    return true;
}

bool RecordingDevice::present ()
{
    log.push_back ("present");
    return true;
}

bool RecordingDevice::clear (uint32_t argb, float z, uint32_t stencil)
{
    // An argb of 0xff444444 with z 1 and stencil 0 is logged as "clear ff444444 1 0".
    log.push_back (format ("clear %08x %g %u", argb, double (z), stencil));
    return !takeFailure (failNextClear);
}

void RecordingDevice::setTransform (GpuTransform which, const GpuMatrix& m)
{
    log.push_back (format ("setTransform %s", kTransformNames[int (which)]));
    transforms[int (which)] = m;
}

void RecordingDevice::setRenderState (GpuRenderState state, uint32_t value)
{
    log.push_back (format ("setRenderState %s %u", kRenderStateNames[int (state)], value));
    renderStates[int (state)] = value;
}

void RecordingDevice::setRenderStateFloat (GpuRenderState state, float value)
{
    // Float values go to their own array, which draws do not copy; a test reads them from the
    // device or from the log.
    log.push_back (format ("setRenderStateFloat %s %g", kRenderStateNames[int (state)], double (value)));
    renderStateFloats[int (state)] = value;
}

void RecordingDevice::setTextureStageState (int stage, GpuStageState state, uint32_t value)
{
    log.push_back (format ("setTextureStageState %d %s %u", stage, kStageStateNames[int (state)], value));
    // Only stage 0 is mirrored. Other stages appear in the log alone, so they cannot overwrite
    // what a test reads for stage 0; samplers, textures and streams follow the same rule.
    if (stage == 0)
        stageStates[int (state)] = value;
}

void RecordingDevice::setSamplerState (int sampler, GpuSamplerState state, uint32_t value)
{
    log.push_back (format ("setSamplerState %d %s %u", sampler, kSamplerStateNames[int (state)], value));
    if (sampler == 0)
        samplerStates[int (state)] = value;
}

GpuSurface* RecordingDevice::getRenderTarget (int index)
{
    log.push_back (format ("getRenderTarget %d", index));
    // A new object on each call, owned by the caller, who must release it. Surfaces are not
    // counted anywhere.
    return new RecordingSurface;
}

GpuBuffer* RecordingDevice::createVertexBuffer (unsigned bytes)
{
    log.push_back (format ("createVertexBuffer %u", bytes));
    return new RecordingBuffer (this, bytes, false);
}

GpuBuffer* RecordingDevice::createIndexBuffer (unsigned count16)
{
    log.push_back (format ("createIndexBuffer %u", count16));
    // Takes a count of 16-bit indices but stores bytes: 6 indices make a 12-byte buffer, and lock
    // offsets are in bytes.
    return new RecordingBuffer (this, count16 * 2, true);
}

void RecordingDevice::setTexture (int stage, GpuTexture* texture)
{
    log.push_back (format ("setTexture %d %s", stage, texture ? "texture" : "none"));
    if (stage == 0)
        boundTexture = texture;
}

void RecordingDevice::setStreamSource (int stream, GpuBuffer* vertices, unsigned s)
{
    log.push_back (format ("setStreamSource %d %u", stream, s));
    if (stream == 0)
    {
        streamSource = vertices;
        stride = s;
    }
}

void RecordingDevice::setIndices (GpuBuffer* indices)
{
    log.push_back ("setIndices");
    indexSource = indices;
}

void RecordingDevice::setVertexFormat (uint32_t format)
{
    // Adds no log line, so a test sees the format through the device member or a recorded draw.
    vertexFormat = format;
}

namespace
{
// Copies the state by value, but the texture only as a pointer: it serves for comparison and may
// be stale once the texture is released.
void snapshot (const RecordingDevice& device, RecordedDraw& draw)
{
    draw.texture = device.boundTexture;
    draw.vertexFormat = device.vertexFormat;
    draw.stride = device.stride;
    std::memcpy (draw.renderStates, device.renderStates, sizeof draw.renderStates);
    std::memcpy (draw.samplerStates, device.samplerStates, sizeof draw.samplerStates);
    for (int i = 0; i < 3; ++i)
        draw.transforms[i] = device.transforms[i];
}

// Copies the bytes of vertices first to first + count, cut off at the end of the buffer: stride
// 20, first 4 and count 3 give bytes 80 to 140. With no buffer, a zero stride or a start past the
// end, vertexBytes stays empty.
void copyVertices (const GpuBuffer* source, unsigned stride, size_t first, size_t count, RecordedDraw& draw)
{
    // The cast is unchecked, so a bound buffer must be one this device type created.
    const auto* buffer = static_cast<const RecordingBuffer*> (source);
    if (!buffer || stride == 0)
        return;
    const size_t begin = first * stride;
    const size_t end = std::min (buffer->memory.size (), (first + count) * stride);
    if (begin < end)
        draw.vertexBytes.assign (buffer->memory.begin () + long (begin), buffer->memory.begin () + long (end));
}
}

void RecordingDevice::drawPrimitive (GpuPrimitive type, unsigned startVertex, unsigned primitiveCount)
{
    log.push_back (format ("drawPrimitive %s %u %u", kPrimitiveNames[int (type)], startVertex, primitiveCount));
    RecordedDraw draw;
    draw.primitive = type;
    draw.primitiveCount = primitiveCount;
    draw.startVertex = startVertex;
    snapshot (*this, draw);
    copyVertices (streamSource, stride, startVertex, verticesOf (type, primitiveCount), draw);
    draws.push_back (std::move (draw));
}

void RecordingDevice::drawIndexedPrimitive (GpuPrimitive type, int baseVertex, unsigned minIndex, unsigned count,
                                            unsigned startIndex, unsigned primitiveCount)
{
    log.push_back (format ("drawIndexedPrimitive %s %d %u %u %u %u", kPrimitiveNames[int (type)], baseVertex,
                           minIndex, count, startIndex, primitiveCount));
    RecordedDraw draw;
    draw.primitive = type;
    draw.primitiveCount = primitiveCount;
    draw.indexed = true;
    draw.baseVertex = baseVertex;
    draw.minIndex = minIndex;
    draw.vertexCount = count;
    draw.startIndex = startIndex;
    snapshot (*this, draw);
    // A negative baseVertex works because size_t arithmetic wraps: -2 with minIndex 5 gives 3. The
    // sum itself must not be negative.
    copyVertices (streamSource, stride, size_t (baseVertex) + minIndex, count, draw);
    if (const auto* buffer = static_cast<const RecordingBuffer*> (indexSource))
    {
        const size_t n = verticesOf (type, primitiveCount);
        // Stops at the last whole index in the buffer, so indices can be shorter than the draw
        // asked for. Two bytes join low byte first: 0x34, 0x12 becomes 0x1234.
        for (size_t i = startIndex; i < startIndex + n && i * 2 + 1 < buffer->memory.size (); ++i)
            draw.indices.push_back (uint16_t (buffer->memory[i * 2] | buffer->memory[i * 2 + 1] << 8));
    }
    draws.push_back (std::move (draw));
}

GpuTexture* RecordingDevice::createTexture (int width, int height)
{
    // The size test comes first, so a call with a bad size does not use up a requested failure.
    // The same holds below for a picture that cannot be decoded.
    if (width <= 0 || height <= 0 || width > kGpuMaxTextureSide || height > kGpuMaxTextureSide ||
        takeTextureCreationFailure ())
        return nullptr;
    return new RecordingTexture (this, width, height, options.texturePitchPadding);
}

bool RecordingDevice::imageInfo (const char* path, GpuImageInfo& out)
{
    std::vector<uint8_t> bytes;
    return gpu::readFile (path, bytes) && gpu::decodeImageInfo (bytes.data (), bytes.size (), out);
}

bool RecordingDevice::imageInfo (const void* data, size_t size, GpuImageInfo& out)
{
    return gpu::decodeImageInfo (data, size, out);
}

GpuTexture* RecordingDevice::createTextureFromImage (const char* path)
{
    std::vector<uint8_t> bytes;
    return gpu::readFile (path, bytes) ? createTextureFromImage (bytes.data (), bytes.size ()) : nullptr;
}

GpuTexture* RecordingDevice::createTextureFromImage (const void* data, size_t size)
{
    gpu::DecodedImage image;
    if (!gpu::decodeImage (data, size, image) || takeTextureCreationFailure ())
        return nullptr;
    auto* texture = new RecordingTexture (this, image.width, image.height, options.texturePitchPadding);
    // Copied row by row because the decoded rows are packed while the texture's rows may be
    // padded; the padding stays zero.
    for (int y = 0; y < image.height; ++y)
        std::memcpy (texture->pixels.data () + size_t (y) * size_t (texture->pitch),
                     image.rgba.data () + size_t (y) * size_t (image.width) * 4, size_t (image.width) * 4);
    return texture;
}

bool RecordingDevice::captureFrame (uint32_t*, int, int)
{
    // Nothing is rasterised, so there is no frame to give, and the caller's buffer is left
    // untouched.
    return false;
}

void RecordingDevice::frameSize (int& width, int& height)
{
    width = params.backBufferWidth;
    height = params.backBufferHeight;
}

void RecordingDevice::setPacing (bool on)
{
    pacing = on;
}

GpuDevice* RecordingFactory::createDevice (void*, GpuDeviceType type, GpuVertexProcessing processing,
                                           const GpuPresentParams& params)
{
    attempts.push_back ({type, processing});
    // The attempt is already in the list: with failCreations 2, sizes 1 and 2 return null and the
    // third call succeeds. device keeps its earlier value on a failure.
    if (int (attempts.size ()) <= options.failCreations)
        return nullptr;
    device = new RecordingDevice (options);
    // Set directly and not through reset, so a new device starts with an empty log.
    device->params = params;
    return device;
}

GpuCaps RecordingFactory::caps (GpuDeviceType)
{
    return options.caps;
}
