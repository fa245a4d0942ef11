// A renderer on a RecordingDevice, for the renderer and batch tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gpu/recording_device.h"
#include "engine/media/renderer.h"
#include "engine/platform/application.h"
#include "engine/os/message_box.h"

// Test base that puts a recording factory behind a real renderer. SetUp installs the message sink,
// the restore callback and the factory hook but creates no device, so a test can still change
// options or the hook before it calls start.
class RecordingRendererTest : public ::testing::Test
{
protected:
    // Any non-null handle: the recording device never looks at it.
    static inline void* const kWindow = reinterpret_cast<void*> (uintptr_t (0x10));

    RecordingOptions options;
    // Null until the hook runs, then the newest factory handed out; the fixture itself does not
    // delete it.
    RecordingFactory* factory = nullptr;
    ZCRenderer* renderer = nullptr;
    int restoredCalls = 0;
    // Static because the sink lambda captures nothing; SetUp clears it so that no test sees
    // another's messages.
    static inline std::vector<std::string> messages;

    void SetUp () override
    {
        messages.clear ();
        os::setMessageSink ([] (const char* caption, const char* text, bool) {
            messages.push_back (std::string (caption) + ": " + text);
        });
        // The lambda cannot capture, so the counter's address travels as the integer context and
        // is cast back on each call.
        g_onDeviceRestored = ZCCallback::create (
            [] (intptr_t context) {
                ++*reinterpret_cast<int*> (context);
                return 1;
            },
            nullptr, reinterpret_cast<intptr_t> (&restoredCalls));
        GpuFactory::setHook ([this] {
            factory = new RecordingFactory (options);
            return factory;
        });
        renderer = new ZCRenderer;
    }

    void TearDown () override
    {
        // The renderer goes first, while the callback and the sink it may still use are in place.
        delete renderer;
        GpuFactory::setHook ({});
        delete g_onDeviceRestored;
        g_onDeviceRestored = nullptr;
        os::setMessageSink (nullptr);
    }

    // init with the framework's values.
    int start () { return renderer->init (kWindow, 0.1f, 0.0f); }
    // Valid only once a factory has made a device, so call it after a successful start.
    RecordingDevice& device () { return *factory->device; }

    // A quad of 4 vertices and 6 indices at (x, y), size s.
    struct Quad
    {
        ZS_VERTEX v[4];
        // Two triangles, 0-1-2 and 0-2-3, sharing the diagonal from corner 0 to corner 2.
        unsigned short i[6] = {0, 1, 2, 0, 2, 3};
        Quad (float x = 0, float y = 0, float s = 16, uint32_t color = 0xFFFFFFFF)
        {
            // Corners run from (x, y) along x, then y: u is 1 at corners 1 and 2, v is 1 at
            // corners 2 and 3.
            const float xy[4][2] = {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
            for (int k = 0; k < 4; ++k)
            {
                v[k].x = xy[k][0];
                v[k].y = xy[k][1];
                v[k].color = color;
                v[k].u = float (k == 1 || k == 2);
                v[k].v = float (k >= 2);
            }
        }
    };

    void add (const Quad& q, ZS_TEXTURE* texture, uint32_t word)
    {
        const ZS_RENDER_STATE state (word);
        renderer->addPrimitives (q.v, texture, &state, 4, q.i, 6);
    }

    // Draws recorded since the last clearLog.
    const std::vector<RecordedDraw>& draws () { return device ().draws; }
};
