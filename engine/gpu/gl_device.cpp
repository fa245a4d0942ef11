#include "engine/gpu/gl_device.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/gpu/frame_pacer.h"
#include "engine/gpu/image_decoder.h"
#include "engine/os/gl_window.h"

namespace
{
const char* const kVertexShader = R"(#version 330 core
layout (location = 0) in vec3 aPosition;
layout (location = 2) in vec4 aColor;
layout (location = 3) in vec2 aUv;
uniform mat4 uMatrix;
uniform bool uLighting;
out vec4 vColor;
out vec2 vUv;
void main ()
{
    vec4 p = uMatrix * vec4 (aPosition, 1.0);
    // The projection gives depth 0..w; GL clips -w..w.
    p.z = 2.0 * p.z - p.w;
    gl_Position = p;
    gl_PointSize = 1.0;
    // Lit without lights or material: black, the vertex alpha kept.
    vColor = uLighting ? vec4 (0.0, 0.0, 0.0, aColor.a) : aColor;
    vUv = aUv;
}
)";

// One fragment shader a kind of draw, so that the common one (a textured
// triangle) samples straight from its interpolated coordinates and does no
// other work per pixel: a software rasteriser pays for every operation and
// every input of the shader, the ones a uniform switches off included.
const char* const kFragmentTextured = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main ()
{
    fragColor = texture (uTexture, vUv) * vColor;
}
)";

const char* const kFragmentPointSprite = R"(#version 330 core
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main ()
{
    fragColor = texture (uTexture, gl_PointCoord) * vColor;
}
)";

const char* const kFragmentUntextured = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main ()
{
    fragColor = vColor;
}
)";

GLenum blendFactor (uint32_t value)
{
    switch (GpuBlend (value))
    {
    case GpuBlend::Zero: return GL_ZERO;
    case GpuBlend::One: return GL_ONE;
    case GpuBlend::SrcAlpha: return GL_SRC_ALPHA;
    default: return GL_ONE_MINUS_SRC_ALPHA;
    }
}

GLenum primitiveMode (GpuPrimitive type)
{
    switch (type)
    {
    case GpuPrimitive::PointList: return GL_POINTS;
    case GpuPrimitive::LineList: return GL_LINES;
    default: return GL_TRIANGLES;
    }
}

unsigned verticesOf (GpuPrimitive type, unsigned primitiveCount)
{
    switch (type)
    {
    case GpuPrimitive::PointList: return primitiveCount;
    case GpuPrimitive::LineList: return primitiveCount * 2;
    default: return primitiveCount * 3;
    }
}

GLuint compileShader (GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader (kind);
    glShaderSource (shader, 1, &source, nullptr);
    glCompileShader (shader);
    GLint ok = 0;
    glGetShaderiv (shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char text[1024] = {};
        glGetShaderInfoLog (shader, sizeof text - 1, nullptr, text);
        std::fprintf (stderr, "gl device: shader does not compile: %s\n", text);
        glDeleteShader (shader);
        return 0;
    }
    return shader;
}

// The vertex shader with one fragment shader; 0 (reason on stderr) when it
// does not link.
GLuint linkProgram (GLuint vertexShader, const char* fragmentSource)
{
    const GLuint fs = compileShader (GL_FRAGMENT_SHADER, fragmentSource);
    if (!fs)
        return 0;
    const GLuint program = glCreateProgram ();
    glAttachShader (program, vertexShader);
    glAttachShader (program, fs);
    glLinkProgram (program);
    glDetachShader (program, vertexShader);
    glDeleteShader (fs);
    GLint linked = 0;
    glGetProgramiv (program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        std::fprintf (stderr, "gl device: shader does not link\n");
        glDeleteProgram (program);
        return 0;
    }
    return program;
}

// A linked program, its uniforms and what they were last set to (uniforms
// belong to the program, so each keeps its own).
struct GlProgram
{
    GLuint name = 0;
    GLint uMatrix = -1, uLighting = -1;
    uint64_t matrixVersion = 0; // of the device's combined matrix; 0 never set
    int lighting = -1;
};

enum GlProgramKind
{
    kProgramTextured,
    kProgramPointSprite,
    kProgramUntextured,
    kProgramCount
};

class GlDevice;

// Pixels in memory, the GL object made or refreshed by the main thread.
// Fields below "guarded" are read and written under the device's texture lock.
class GlTexture : public GpuTexture
{
public:
    GlTexture (GlDevice* device, int width, int height, bool bgra)
        : device (device), w (width), h (height), bgra (bgra), pixels (size_t (width) * size_t (height) * 4, 0)
    {
    }

    int width () const override { return w; }
    int height () const override { return h; }
    bool lockRect (int level, GpuLockedRect& out) override;
    void unlockRect (int level) override;
    void release () override;

    GlDevice* const device;
    const int w, h;
    const bool bgra;              // memory order B, G, R, A (else R, G, B, A)
    std::vector<uint8_t> pixels;  // rows top first, pitch w * 4; empty once uploaded

    // guarded
    GLuint name = 0;              // written by the main thread only
    bool locked = false;
    bool pending = false;         // pixels newer than the GL object
    bool released = false;
};

// CPU staging memory; the GL buffer is filled at draw time.
class GlBuffer : public GpuBuffer
{
public:
    explicit GlBuffer (unsigned bytes) : memory (bytes) { glGenBuffers (1, &name); }

    void* lock (unsigned offset, unsigned size, GpuLock) override
    {
        if (size_t (offset) + size > memory.size ())
            return nullptr;
        return memory.data () + offset;
    }
    void unlock () override {}
    void release () override
    {
        glDeleteBuffers (1, &name);
        delete this;
    }

    std::vector<uint8_t> memory;
    GLuint name = 0;
};

class GlSurface : public GpuSurface
{
public:
    void release () override { delete this; }
};

class GlDevice : public GpuDevice
{
public:
    GlDevice (SDL_Window* window, SDL_GLContext context) : window (window), context (context)
    {
    }

    ~GlDevice () override
    {
        SDL_GL_MakeCurrent (window, context);
        {
            std::lock_guard<std::mutex> guard (textureLock);
            for (GlTexture* t : textures)
            {
                if (t->name)
                    glDeleteTextures (1, &t->name);
                delete t;
            }
            textures.clear ();
        }
        if (lastFrameDone)
            glDeleteSync (lastFrameDone);
        for (GlProgram& p : programs)
            if (p.name)
                glDeleteProgram (p.name);
        if (sampler)
            glDeleteSamplers (1, &sampler);
        if (vao)
            glDeleteVertexArrays (1, &vao);
        SDL_GL_MakeCurrent (window, nullptr);
        SDL_GL_DeleteContext (context);
    }

    bool initialise ()
    {
        owner = std::this_thread::get_id ();
        GLint major = 0, minor = 0;
        glGetIntegerv (GL_MAJOR_VERSION, &major);
        glGetIntegerv (GL_MINOR_VERSION, &minor);
        if (major * 10 + minor < 33)
        {
            std::fprintf (stderr, "gl device: OpenGL %d.%d, 3.3 needed\n", major, minor);
            return false;
        }
        const GLuint vs = compileShader (GL_VERTEX_SHADER, kVertexShader);
        if (!vs)
            return false;
        const char* const fragmentSources[kProgramCount] = {kFragmentTextured, kFragmentPointSprite,
                                                            kFragmentUntextured};
        for (int i = 0; i < kProgramCount; ++i)
        {
            GlProgram& p = programs[i];
            p.name = linkProgram (vs, fragmentSources[i]);
            if (!p.name)
            {
                glDeleteShader (vs);
                return false;
            }
            p.uMatrix = glGetUniformLocation (p.name, "uMatrix");
            p.uLighting = glGetUniformLocation (p.name, "uLighting");
            glUseProgram (p.name);
            // Unit 0 for every program (the untextured one has no sampler: -1 is ignored).
            glUniform1i (glGetUniformLocation (p.name, "uTexture"), 0);
        }
        glDeleteShader (vs);
        glUseProgram (0);
        currentProgram = nullptr;

        glGenVertexArrays (1, &vao);
        glBindVertexArray (vao);
        glEnableVertexAttribArray (0);
        glEnableVertexAttribArray (2);
        glEnableVertexAttribArray (3);
        glGenSamplers (1, &sampler);
        glBindSampler (0, sampler);
        glActiveTexture (GL_TEXTURE0);
        glDepthFunc (GL_LEQUAL);
        glEnable (GL_PROGRAM_POINT_SIZE);

        // No anisotropic filtering, even where GL has it: every texture here
        // has a single level and is drawn near its own size, so it would
        // only sample that level many times over (four times a frame's cost
        // on a software rasterizer) for no sharper picture. A request for it
        // gets linear filtering.
        caps = GpuCaps ();
        applyDefaults ();
        return true;
    }

    // --- GpuDevice ---

    bool reset (const GpuPresentParams& p) override
    {
        checkThread ();
        params = p;
        applySwapInterval ();
        applyDefaults ();
        return true;
    }

    GpuCooperativeLevel testCooperativeLevel () override { return GpuCooperativeLevel::Ok; }

    bool beginScene () override
    {
        checkThread ();
        processPending ();
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize (window, &w, &h);
        glViewport (0, 0, w, h);
        return true;
    }

    bool endScene () override
    {
        checkThread ();
        return true;
    }

    bool present () override
    {
        checkThread ();
        SDL_GL_SwapWindow (window);
        // A swap need not send the frame's commands on (a pbuffer's does
        // nothing): without a flush they, and every buffer their draws
        // uploaded, pile up frame after frame. One frame may stay in flight,
        // as behind a real swap chain; the one before it must be done.
        if (lastFrameDone)
        {
            glClientWaitSync (lastFrameDone, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
            glDeleteSync (lastFrameDone);
        }
        lastFrameDone = glFenceSync (GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush ();
        pacer.afterPresent ();
        return true;
    }

    bool clear (uint32_t argb, float z, uint32_t stencil) override
    {
        checkThread ();
        glColorMask (GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable (GL_SCISSOR_TEST);
        glClearColor (float ((argb >> 16) & 0xFF) / 255.0f, float ((argb >> 8) & 0xFF) / 255.0f,
                      float (argb & 0xFF) / 255.0f, float (argb >> 24) / 255.0f);
        glClear (GL_COLOR_BUFFER_BIT);
        // Depth and stencil are only ever read by a draw with the depth test on
        // (the stencil test is never on), which most frames have none of: the
        // clear waits for the first such draw instead of filling a buffer that
        // nothing reads, a cost a software rasteriser pays in full every frame.
        depthClear = {true, z, stencil};
        return true;
    }

    void setTransform (GpuTransform which, const GpuMatrix& m) override
    {
        checkThread ();
        transforms[int (which)] = m;
        matrixDirty = true;
        ++matrixVersion;
    }

    void setRenderState (GpuRenderState state, uint32_t value) override
    {
        checkThread ();
        renderStates[int (state)] = value;
        applyRenderState (state);
    }

    void setRenderStateFloat (GpuRenderState state, float value) override
    {
        checkThread ();
        // Points are always one pixel: the sizes and scales are kept, not used.
        renderStateFloats[int (state)] = value;
    }

    void setTextureStageState (int stage, GpuStageState state, uint32_t value) override
    {
        checkThread ();
        // The shader always modulates texture by diffuse, which is what the renderer sets.
        if (stage == 0)
            stageStates[int (state)] = value;
    }

    void setSamplerState (int index, GpuSamplerState state, uint32_t value) override
    {
        checkThread ();
        if (index != 0)
            return;
        samplerStates[int (state)] = value;
        applySamplerState (state);
    }

    GpuSurface* getRenderTarget (int) override
    {
        checkThread ();
        return new GlSurface;
    }

    GpuBuffer* createVertexBuffer (unsigned bytes) override
    {
        checkThread ();
        return new GlBuffer (bytes);
    }

    GpuBuffer* createIndexBuffer (unsigned count16) override
    {
        checkThread ();
        return new GlBuffer (count16 * 2);
    }

    void setTexture (int stage, GpuTexture* texture) override
    {
        checkThread ();
        if (stage == 0)
            boundTexture = static_cast<GlTexture*> (texture);
    }

    void setStreamSource (int stream, GpuBuffer* vertices, unsigned s) override
    {
        checkThread ();
        if (stream == 0)
        {
            streamSource = static_cast<GlBuffer*> (vertices);
            stride = s;
        }
    }

    void setIndices (GpuBuffer* indices) override
    {
        checkThread ();
        indexSource = static_cast<GlBuffer*> (indices);
    }

    void setVertexFormat (uint32_t format) override
    {
        checkThread ();
        vertexFormat = format;
    }

    void drawPrimitive (GpuPrimitive type, unsigned startVertex, unsigned primitiveCount) override
    {
        checkThread ();
        const unsigned count = verticesOf (type, primitiveCount);
        if (count == 0 || !prepareDraw (type, size_t (startVertex) + count))
            return;
        glDrawArrays (primitiveMode (type), GLint (startVertex), GLsizei (count));
    }

    void drawIndexedPrimitive (GpuPrimitive type, int baseVertex, unsigned minIndex, unsigned vertexCount,
                               unsigned startIndex, unsigned primitiveCount) override
    {
        checkThread ();
        const unsigned count = verticesOf (type, primitiveCount);
        if (count == 0 || !indexSource || baseVertex < 0 ||
            (size_t (startIndex) + count) * 2 > indexSource->memory.size () ||
            !prepareDraw (type, size_t (baseVertex) + minIndex + vertexCount))
            return;
        glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, indexSource->name);
        glBufferData (GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr ((size_t (startIndex) + count) * 2),
                      indexSource->memory.data (), GL_STREAM_DRAW);
        glDrawElementsBaseVertex (primitiveMode (type), GLsizei (count), GL_UNSIGNED_SHORT,
                                  reinterpret_cast<const void*> (uintptr_t (startIndex) * 2), baseVertex);
    }

    GpuTexture* createTexture (int width, int height) override
    {
        if (width <= 0 || height <= 0 || width > kGpuMaxTextureSide || height > kGpuMaxTextureSide)
            return nullptr;
        return adopt (new GlTexture (this, width, height, true));
    }

    bool imageInfo (const char* path, GpuImageInfo& out) override
    {
        std::vector<uint8_t> bytes;
        return gpu::readFile (path, bytes) && gpu::decodeImageInfo (bytes.data (), bytes.size (), out);
    }

    bool imageInfo (const void* data, size_t size, GpuImageInfo& out) override
    {
        return gpu::decodeImageInfo (data, size, out);
    }

    GpuTexture* createTextureFromImage (const char* path) override
    {
        std::vector<uint8_t> bytes;
        return gpu::readFile (path, bytes) ? createTextureFromImage (bytes.data (), bytes.size ()) : nullptr;
    }

    GpuTexture* createTextureFromImage (const void* data, size_t size) override
    {
        gpu::DecodedImage image;
        if (!gpu::decodeImage (data, size, image))
            return nullptr;
        auto* texture = new GlTexture (this, image.width, image.height, false);
        texture->pixels = std::move (image.rgba);
        texture->pending = true;
        return adopt (texture);
    }

    bool captureFrame (uint32_t* argb, int width, int height) override
    {
        checkThread ();
        int w = 0, h = 0;
        frameSize (w, h);
        if (!argb || width != w || height != h || w <= 0 || h <= 0)
            return false;
        glPixelStorei (GL_PACK_ALIGNMENT, 4);
        glReadPixels (0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, argb);
        // GL's rows run bottom up.
        std::vector<uint32_t> row (static_cast<size_t> (w));
        for (int y = 0; y < h / 2; ++y)
        {
            uint32_t* top = argb + size_t (y) * size_t (w);
            uint32_t* bottom = argb + size_t (h - 1 - y) * size_t (w);
            std::memcpy (row.data (), top, size_t (w) * 4);
            std::memcpy (top, bottom, size_t (w) * 4);
            std::memcpy (bottom, row.data (), size_t (w) * 4);
        }
        return true;
    }

    void frameSize (int& width, int& height) override { SDL_GL_GetDrawableSize (window, &width, &height); }

    void setPacing (bool on) override
    {
        checkThread ();
        pacer.setEnabled (on);
        applySwapInterval ();
    }

    // --- textures (any thread) ---

    GlTexture* adopt (GlTexture* texture)
    {
        std::lock_guard<std::mutex> guard (textureLock);
        textures.push_back (texture);
        if (texture->pending)
            pendingTextures.push_back (texture);
        return texture;
    }

    // Called under textureLock.
    void markPending (GlTexture* texture)
    {
        if (!texture->pending)
        {
            texture->pending = true;
            pendingTextures.push_back (texture);
        }
    }

    // Called under textureLock.
    void markReleased (GlTexture* texture)
    {
        texture->released = true;
        releasedTextures.push_back (texture);
    }

    GpuCaps caps;
    std::mutex textureLock;

private:
    void checkThread () const
    {
        assert (std::this_thread::get_id () == owner && "gpu device call off the device's thread");
    }

    void applySwapInterval ()
    {
        // Failure (a driver without vsync control) is fine: the pacer holds the rate.
        SDL_GL_SetSwapInterval (params.waitForRetrace && pacer.isEnabled () ? 1 : 0);
    }

    void applyDefaults ()
    {
        for (size_t i = 0; i < size_t (GpuRenderState::Count); ++i)
        {
            renderStates[i] = GpuDefaults::renderState (GpuRenderState (i));
            renderStateFloats[i] = GpuDefaults::renderStateFloat (GpuRenderState (i));
            applyRenderState (GpuRenderState (i));
        }
        for (size_t i = 0; i < size_t (GpuStageState::Count); ++i)
            stageStates[i] = GpuDefaults::stageState (GpuStageState (i));
        for (size_t i = 0; i < size_t (GpuSamplerState::Count); ++i)
        {
            samplerStates[i] = GpuDefaults::samplerState (GpuSamplerState (i));
            applySamplerState (GpuSamplerState (i));
        }
        for (GpuMatrix& m : transforms)
            m = GpuMatrix ();
        matrixDirty = true;
        ++matrixVersion;
        boundTexture = nullptr;
        streamSource = nullptr;
        indexSource = nullptr;
    }

    void applyRenderState (GpuRenderState state)
    {
        const uint32_t value = renderStates[int (state)];
        switch (state)
        {
        case GpuRenderState::ZEnable:
            value ? glEnable (GL_DEPTH_TEST) : glDisable (GL_DEPTH_TEST);
            break;
        case GpuRenderState::AlphaBlendEnable:
            value ? glEnable (GL_BLEND) : glDisable (GL_BLEND);
            break;
        case GpuRenderState::SrcBlend:
        case GpuRenderState::DestBlend:
            glBlendFunc (blendFactor (renderStates[int (GpuRenderState::SrcBlend)]),
                         blendFactor (renderStates[int (GpuRenderState::DestBlend)]));
            break;
        case GpuRenderState::CullMode:
            if (GpuCull (value) == GpuCull::None)
            {
                glDisable (GL_CULL_FACE);
            }
            else
            {
                // GL measures winding with y up, the device's callers with y down.
                glEnable (GL_CULL_FACE);
                glCullFace (GL_BACK);
                glFrontFace (GpuCull (value) == GpuCull::CounterClockwise ? GL_CCW : GL_CW);
            }
            break;
        case GpuRenderState::Lighting:
        case GpuRenderState::PointSpriteEnable:
            // Read at draw time: which program, and its lighting uniform.
            break;
        case GpuRenderState::AntialiasedLineEnable:
            value ? glEnable (GL_LINE_SMOOTH) : glDisable (GL_LINE_SMOOTH);
            break;
        default:
            // Normalisation, specular, point scaling and multisampling do not
            // change what the engine's unlit, one-pixel-point drawing shows.
            break;
        }
    }

    void applySamplerState (GpuSamplerState state)
    {
        const uint32_t value = samplerStates[int (state)];
        auto wrap = [] (uint32_t v) { return GpuAddress (v) == GpuAddress::Wrap ? GL_REPEAT : GL_CLAMP_TO_EDGE; };
        // Never a mip filter: textures have one level.
        auto filter = [] (uint32_t v) {
            return GpuFilter (v) == GpuFilter::Linear || GpuFilter (v) == GpuFilter::Anisotropic ? GL_LINEAR : GL_NEAREST;
        };
        switch (state)
        {
        case GpuSamplerState::AddressU:
            glSamplerParameteri (sampler, GL_TEXTURE_WRAP_S, wrap (value));
            break;
        case GpuSamplerState::AddressV:
            glSamplerParameteri (sampler, GL_TEXTURE_WRAP_T, wrap (value));
            break;
        case GpuSamplerState::AddressW:
            glSamplerParameteri (sampler, GL_TEXTURE_WRAP_R, wrap (value));
            break;
        case GpuSamplerState::MinFilter:
        case GpuSamplerState::MagFilter:
        case GpuSamplerState::MaxAnisotropy:
        {
            const uint32_t minF = samplerStates[int (GpuSamplerState::MinFilter)];
            const uint32_t magF = samplerStates[int (GpuSamplerState::MagFilter)];
            glSamplerParameteri (sampler, GL_TEXTURE_MIN_FILTER, filter (minF));
            glSamplerParameteri (sampler, GL_TEXTURE_MAG_FILTER, filter (magF));
            break;
        }
        default:
            break;
        }
    }

    // Under textureLock, main thread.
    void upload (GlTexture* t)
    {
        const GLenum format = t->bgra ? GL_BGRA : GL_RGBA;
        glPixelStorei (GL_UNPACK_ALIGNMENT, 4);
        if (!t->name)
        {
            glGenTextures (1, &t->name);
            glBindTexture (GL_TEXTURE_2D, t->name);
            glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA8, t->w, t->h, 0, format, GL_UNSIGNED_BYTE, t->pixels.data ());
        }
        else
        {
            glBindTexture (GL_TEXTURE_2D, t->name);
            glTexSubImage2D (GL_TEXTURE_2D, 0, 0, 0, t->w, t->h, format, GL_UNSIGNED_BYTE, t->pixels.data ());
        }
        t->pending = false;
        glBoundName = t->name;
        // GL holds the pixels now; a second copy would double every texture.
        std::vector<uint8_t> ().swap (t->pixels);
    }

    // Deletes released textures and uploads the pending ones (those not
    // locked right now).
    void processPending ()
    {
        std::lock_guard<std::mutex> guard (textureLock);
        std::vector<GlTexture*> stillPending;
        for (GlTexture* t : pendingTextures)
        {
            if (t->released)
                continue;
            if (t->locked)
                stillPending.push_back (t);
            else if (t->pending)
                upload (t);
        }
        pendingTextures.swap (stillPending);
        for (GlTexture* t : releasedTextures)
        {
            if (t->name)
            {
                if (glBoundName == t->name)
                    glBoundName = 0;
                glDeleteTextures (1, &t->name);
            }
            if (boundTexture == t)
                boundTexture = nullptr;
            textures.erase (std::find (textures.begin (), textures.end (), t));
            delete t;
        }
        releasedTextures.clear ();
    }

    // The depth and stencil clear the last clear left for a draw that tests depth.
    void applyDepthClear ()
    {
        if (!depthClear.pending || !renderStates[int (GpuRenderState::ZEnable)])
            return;
        glDepthMask (GL_TRUE);
        glStencilMask (0xFFFFFFFFu);
        glDisable (GL_SCISSOR_TEST);
        glClearDepth (double (depthClear.z));
        glClearStencil (GLint (depthClear.stencil));
        glClear (GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        depthClear.pending = false;
    }

    // Binds the texture, the program, its uniforms and the buffers; false when nothing can be drawn.
    bool prepareDraw (GpuPrimitive type, size_t vertexEnd)
    {
        if (!streamSource || stride == 0 || vertexFormat != kGpuVertexFormatBatch ||
            vertexEnd * stride > streamSource->memory.size ())
            return false;
        applyDepthClear ();
        GLuint name = 0;
        if (GlTexture* t = boundTexture)
        {
            std::lock_guard<std::mutex> guard (textureLock);
            if (t->pending && !t->locked && !t->released)
                upload (t);
            name = t->name;
        }
        if (name != glBoundName)
        {
            glBindTexture (GL_TEXTURE_2D, name);
            glBoundName = name;
        }
        // Point sprites take their texture coordinates across the point;
        // other primitives have no point coordinate and keep the vertices' own.
        const bool pointSprite = type == GpuPrimitive::PointList && renderStates[int (GpuRenderState::PointSpriteEnable)];
        GlProgram& program = programs[!name ? kProgramUntextured : pointSprite ? kProgramPointSprite : kProgramTextured];
        if (&program != currentProgram)
        {
            glUseProgram (program.name);
            currentProgram = &program;
        }
        if (matrixDirty)
        {
            combined = gpu::multiply (
                gpu::multiply (transforms[int (GpuTransform::World)], transforms[int (GpuTransform::View)]),
                transforms[int (GpuTransform::Projection)]);
            matrixDirty = false;
        }
        if (program.matrixVersion != matrixVersion)
        {
            // Row-major data read as column-major is the transpose, which
            // turns the row-vector product into GL's column-vector one.
            glUniformMatrix4fv (program.uMatrix, 1, GL_FALSE, &combined.m[0][0]);
            program.matrixVersion = matrixVersion;
        }
        const int lighting = renderStates[int (GpuRenderState::Lighting)] ? 1 : 0;
        if (program.lighting != lighting)
        {
            glUniform1i (program.uLighting, lighting);
            program.lighting = lighting;
        }
        glBindBuffer (GL_ARRAY_BUFFER, streamSource->name);
        glBufferData (GL_ARRAY_BUFFER, GLsizeiptr (vertexEnd * stride), streamSource->memory.data (), GL_STREAM_DRAW);
        const auto s = GLsizei (stride);
        glVertexAttribPointer (0, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*> (0));
        glVertexAttribPointer (2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, s, reinterpret_cast<const void*> (24));
        glVertexAttribPointer (3, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*> (28));
        return true;
    }

    SDL_Window* const window;
    const SDL_GLContext context;
    std::thread::id owner;
    GpuPresentParams params;
    gpu::FramePacer pacer;

    GlProgram programs[kProgramCount];
    GlProgram* currentProgram = nullptr;
    GLsync lastFrameDone = nullptr; // the fence after the last presented frame
    static constexpr GLuint64 kFrameWaitNs = 1000000000; // a stuck frame holds the next one at most this long
    GLuint vao = 0, sampler = 0;

    uint32_t renderStates[size_t (GpuRenderState::Count)] {};
    float renderStateFloats[size_t (GpuRenderState::Count)] {};
    uint32_t stageStates[size_t (GpuStageState::Count)] {};
    uint32_t samplerStates[size_t (GpuSamplerState::Count)] {};
    GpuMatrix transforms[3];
    bool matrixDirty = true;     // combined is out of date
    uint64_t matrixVersion = 1;  // counts changes of the transforms
    GpuMatrix combined;          // world x view x projection
    GlTexture* boundTexture = nullptr;
    GLuint glBoundName = 0;
    GlBuffer* streamSource = nullptr;
    GlBuffer* indexSource = nullptr;
    unsigned stride = 0;
    uint32_t vertexFormat = 0;
    struct
    {
        bool pending = false;
        float z = 1.0f;
        uint32_t stencil = 0;
    } depthClear;

    // guarded by textureLock
    std::vector<GlTexture*> textures;          // every texture not yet deleted
    std::vector<GlTexture*> pendingTextures;   // pixels to upload
    std::vector<GlTexture*> releasedTextures;  // GL objects to delete
};

bool GlTexture::lockRect (int level, GpuLockedRect& out)
{
    std::lock_guard<std::mutex> guard (device->textureLock);
    if (level != 0 || locked || released)
        return false;
    // The pixels go once uploaded: a lock after that writes a fresh level.
    if (pixels.empty ())
        pixels.resize (size_t (w) * size_t (h) * 4);
    locked = true;
    out.bits = pixels.data ();
    out.pitch = w * 4;
    return true;
}

void GlTexture::unlockRect (int level)
{
    std::lock_guard<std::mutex> guard (device->textureLock);
    if (level != 0 || !locked)
        return;
    locked = false;
    device->markPending (this);
}

void GlTexture::release ()
{
    std::lock_guard<std::mutex> guard (device->textureLock);
    if (!released)
        device->markReleased (this);
}
}

GpuDevice* GlFactory::createDevice (void* window, GpuDeviceType type, GpuVertexProcessing processing,
                                    const GpuPresentParams& params)
{
    if (type != GpuDeviceType::Hal || processing != GpuVertexProcessing::Hardware)
        return nullptr;
    SDL_Window* sdlWindow = os::glWindow (window);
    if (!sdlWindow)
    {
        std::fprintf (stderr, "gl device: the window was not made for OpenGL\n");
        return nullptr;
    }
    SDL_GL_SetAttribute (SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute (SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute (SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext context = SDL_GL_CreateContext (sdlWindow);
    if (!context)
    {
        std::fprintf (stderr, "gl device: no OpenGL 3.3 core context: %s\n", SDL_GetError ());
        return nullptr;
    }
    auto* device = new GlDevice (sdlWindow, context);
    if (!device->initialise ())
    {
        delete device;
        return nullptr;
    }
    device->reset (params);
    lastCaps = device->caps;
    return device;
}

GpuCaps GlFactory::caps (GpuDeviceType type)
{
    return type == GpuDeviceType::Hal ? lastCaps : GpuCaps ();
}
