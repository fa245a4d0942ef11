// For the mesh, sprite, animation and cursor tests: a started recording
// renderer, and a resource repository (g_repository) over a resources folder
// of the test process's own (a fresh temporary folder it starts in).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/io/file_system.h"
#include "engine/io/repository.h"
#include "tests/gpu/image_fixtures.h"
#include "tests/io/temp_folder.h"
#include "tests/media/recording_fixture.h"

class SpriteFixture : public RecordingRendererTest
{
protected:
    void SetUp () override
    {
        RecordingRendererTest::SetUp ();
        ASSERT_EQ (start (), 1);
    }

    void TearDown () override
    {
        if (g_repository)
        {
            g_repository->collectGarbage ();
            delete g_repository;
            g_repository = nullptr;
        }
        RecordingRendererTest::TearDown ();
    }

    // The resources folder, made on first use in a temporary folder removed at exit.
    static std::string resourcesDir ()
    {
        return testsupport::startInTemporaryFolder ("zc_sprite")->getResourcesDir ();
    }

    // A w x h picture of one colour in the resources folder.
    static void addPicture (const std::string& name, int width, int height, uint32_t argb = 0xFF336699u)
    {
        ASSERT_TRUE (fixtures::writeFile (resourcesDir () + name,
                                          fixtures::png (width, height, std::vector<uint32_t> (size_t (width * height), argb))));
    }

    static void addText (const std::string& name, const std::string& text)
    {
        ASSERT_TRUE (fixtures::writeFile (resourcesDir () + name, fixtures::Bytes (text.begin (), text.end ())));
    }

    // g_repository over the resources folder as it is now.
    void mountMain ()
    {
        resourcesDir ();
        g_repository = new ZCResourceRepository;
        ASSERT_EQ (g_repository->load (""), 1);
    }

    // References held on the entry name; -1 when there is no such entry.
    static int refCount (const char* name)
    {
        const ZCResource* entry = g_repository->findEntry (name);
        return entry ? entry->refCount : -1;
    }

    // The vertices of every draw since the last clearLog, as the device got them.
    std::vector<ZS_VERTEX> drawnVertices ()
    {
        renderer->flush ();
        std::vector<ZS_VERTEX> out;
        for (const RecordedDraw& d : draws ())
        {
            const size_t n = d.vertexBytes.size () / sizeof (ZS_VERTEX);
            const size_t first = out.size ();
            out.resize (first + n);
            std::memcpy (static_cast<void*> (out.data () + first), d.vertexBytes.data (), n * sizeof (ZS_VERTEX));
        }
        return out;
    }
};
