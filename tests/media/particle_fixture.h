// For the particle tests: a started recording renderer, a repository over a
// resources folder that holds a small bitmap font and two pictures, a seeded
// particle generator and a fixed frame time. Effects are made from inline
// descriptions through the library's type registry.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "engine/media/particle_library.h"
#include "engine/media/particles.h"
#include "tests/media/sprite_fixture.h"

class ParticleFixture : public SpriteFixture
{
protected:
    static constexpr uint32_t kSeed = 12345;
    static constexpr int kGlyphAdvance = 7;
    static constexpr int kLineHeight = 10;

    void SetUp () override
    {
        SpriteFixture::SetUp ();
        ZEK::ZC_APARTICLE_SYSTEM::setRandomSeed (kSeed);
        g_frameTime = 1.0f / 60.0f;
        addText ("particle_font.xml", fontDocument ());
        addPicture ("particle_font.png", 64, 64);
        addPicture ("particle_dot.png", 8, 8);
        mountMain ();
    }

    void TearDown () override
    {
        g_frameTime = 0.0f;
        SpriteFixture::TearDown ();
    }

    // A BMFont document with the digits, '+', '%', 's', 'n' and 'd', each
    // glyph 6 x 8 pixels advancing 7, on a 64 x 64 page.
    static std::string fontDocument ()
    {
        std::string chars;
        const std::string codes = "0123456789+%snd";
        int x = 0;
        for (char c : codes)
        {
            chars += "<char id=\"" + std::to_string (int (c)) + "\" x=\"" + std::to_string (x % 64) + "\" y=\"" +
                     std::to_string (x / 64 * 8) + "\" width=\"6\" height=\"8\" xoffset=\"0\" yoffset=\"0\" xadvance=\"" +
                     std::to_string (kGlyphAdvance) + "\"/>";
            x += 8;
        }
        return "<font><info face=\"test\"/><common lineHeight=\"" + std::to_string (kLineHeight) +
               "\" base=\"8\" scaleW=\"64\" scaleH=\"64\"/><chars>" + chars + "</chars></font>";
    }

    // The effect of the description's document element, made by its
    // system's type and loaded; null when either fails.
    static std::unique_ptr<ZCParticles> make (const std::string& description)
    {
        pugi::xml_document document;
        if (!document.load_string (description.c_str ()))
        {
            ADD_FAILURE () << "fixture does not parse: " << description;
            return nullptr;
        }
        const pugi::xml_node effect = document.document_element ();
        std::unique_ptr<ZCParticles> particles (
            ZCParticleLibrary::createParticles (effect.child ("system").attribute ("type").as_string ()));
        if (!particles || !particles->load (effect))
            return nullptr;
        return particles;
    }

    // A sprite effect element with the given system attributes, emitter body and look.
    static std::string effect (const std::string& system, const std::string& emitter,
                               const std::string& look = "<texture image=\"particle_dot.png\"/>")
    {
        return "<e><system type=\"sprite\" " + system + "/><emitter name=\"em\">" + emitter + "</emitter>" + look +
               "</e>";
    }

    static ZEK::ZC_APARTICLE_SYSTEM& sys (ZCParticles& p) { return *p.system; }
    static const ZEK::ZS_PARTICLE& particle (ZCParticles& p, int i) { return p.system->particles[size_t (i)]; }

    static void run (ZCParticles& p, int frames)
    {
        for (int i = 0; i < frames; ++i)
            p.update ();
    }
};
