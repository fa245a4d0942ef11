// Particle effects: birth from the seeded generator, emission rate and life,
// death in the preallocated array, motion, reading descriptions, the guarded
// edge cases, and drawing on the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/media/particle_fixture.h"

using ZEK::ZC_APARTICLE_SYSTEM;
using ZEK::ZS_PARTICLE;

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRad = kPi / 180.0f;

// The generator worked out by hand: state x 1664525 + 1013904223, then the
// top 16 bits over 65535 scaled to [lo, hi].
struct HandRandom
{
    // Unsigned 32-bit arithmetic wraps modulo 2^32, which the generator depends on. The top bits
    // run from 0 to 65535 inclusive, so both lo and hi can come out.
    uint32_t state;
    float next (float lo, float hi)
    {
        state = state * 1664525u + 1013904223u;
        return float (state >> 16) / 65535.0f * (hi - lo) + lo;
    }
};

// A looping system of count_max n that emits one particle a frame.
std::string steady (int n, const std::string& extra = "")
{
    // The extra attributes are pasted in unchanged, so they must be well-formed XML and must not
    // repeat loop or count_max.
    return "loop=\"1\" count_max=\"" + std::to_string (n) + "\" " + extra;
}

std::string emission (const std::string& perSecond, const std::string& particle)
{
    // There is no direction or spread here, and both then read 0. Particles with a speed fly along
    // positive x, which keeps expected positions easy to work out.
    return "<emission><per_second value=\"" + perSecond + "\"/></emission><particle>" + particle + "</particle>";
}

const std::string kFontLook = "<font xml=\"particle_font.xml\" image=\"particle_font.png\"/>";
}

class Particles : public ParticleFixture
{
};

// Each range is different, so a value drawn out of turn misses its expected number. The calls to
// r.next below must stay in the order in which the system draws: direction, life, speed, radial,
// tangential, gravitation, angle, spin, size, colour.
TEST_F (Particles, SpawnDrawsTheValuesInOrder)
{
    auto p = make (effect (steady (1, "position=\"5 7\""),
                           "<emission><direction value=\"30\"/><spread value=\"10\"/><per_second value=\"10\"/></emission>"
                           "<particle><life_time min=\"1\" max=\"2\"/><speed min=\"10\" max=\"20\"/>"
                           "<acceleration min=\"30\" max=\"40\"/><acceleration_tangential min=\"50\" max=\"60\"/>"
                           "<gravitation min=\"70\" max=\"80\"/><angle min=\"90\" max=\"100\"/><spin min=\"110\" max=\"120\"/>"
                           "<size start_x=\"32\" start_y=\"16\" end_x=\"0\" end_y=\"0\" random=\"0.5\"/>"
                           "<color start=\"FF000000\" end=\"FFFFFFFF\" random=\"0.5\"/></particle>"));
    ASSERT_TRUE (p);
    ASSERT_EQ (p->start (), 1);
    // The first birth does not wait for 1 / per_second: at 10 a second it still happens in the
    // first update of 1/60 s.
    p->update ();
    ASSERT_EQ (sys (*p).liveCount, 1);
    const ZS_PARTICLE& q = particle (*p, 0);

    // Starts from the seed that SetUp gave the system, so nothing may draw a number between SetUp
    // and this birth.
    HandRandom r {kSeed};
    const float a = (30.0f + r.next (-10, 10)) * kRad;
    EXPECT_FLOAT_EQ (q.life, r.next (1, 2));
    const float speed = r.next (10, 20);
    EXPECT_NEAR (q.velocity.x, speed * std::cos (a), 1e-4);
    // The y axis points down the screen, so an upward direction gives a negative y velocity.
    EXPECT_NEAR (q.velocity.y, -speed * std::sin (a), 1e-4);
    EXPECT_FLOAT_EQ (q.radial, r.next (30, 40));
    EXPECT_NEAR (q.tangential, r.next (50 * kRad, 60 * kRad), 1e-6);
    EXPECT_EQ (q.gravity.x, 0.0f);
    EXPECT_FLOAT_EQ (q.gravity.y, r.next (70, 80));
    EXPECT_NEAR (q.angle, r.next (90, 100) * kRad, 1e-6);
    EXPECT_NEAR (q.spin, r.next (110, 120) * kRad, 1e-6);
    // Size and colour random shift the start values only.
    const float sizeShift = r.next (0, 0.5f);
    // The shift moves the start value towards the end value. A draw of 0.25 would give 32 - 32 x
    // 0.25 = 24.
    EXPECT_FLOAT_EQ (q.startSize.x, 32.0f - 32.0f * sizeShift);
    EXPECT_FLOAT_EQ (q.startSize.y, 16.0f - 16.0f * sizeShift);
    const float colorShift = r.next (0, 0.5f);
    // Red runs from 0 to 1, so the shifted value equals the draw itself. Alpha is FF at both ends
    // and cannot move.
    EXPECT_FLOAT_EQ (q.startColor.r, colorShift);
    EXPECT_FLOAT_EQ (q.startColor.a, 1.0f);
    // At birth the current size and colour still hold the unshifted start values.
    EXPECT_EQ (q.size.x, 32.0f);
    EXPECT_EQ (q.size.y, 16.0f);
    EXPECT_EQ (q.color.r, 0.0f);
    EXPECT_EQ (q.position.x, 5.0f);
    EXPECT_EQ (q.position.y, 7.0f);
    EXPECT_EQ (q.age, 0.0f);
    EXPECT_EQ (q.frameCount, 0); // "frame_count" missing reads 0

    // The first update moves the current size onto the shifted track.
    p->update ();
    // q still refers to the same particle: its life is at least 1 s, and the array has one slot.
    const float t = q.age / q.life;
    // The end size is 0, so the general start + (end - start) x t shrinks to this.
    EXPECT_FLOAT_EQ (q.size.x, q.startSize.x - q.startSize.x * t);
}

TEST_F (Particles, SpawnEdgeCases)
{
    struct Case
    {
        const char* what;
        std::string emitter;
        // The values expected right after birth. tangential is in radians, although the
        // description gives degrees.
        float vx, vy, tangential, life;
    } cases[] = {
        {"straight up",
         "<emission><direction value=\"90\"/><spread value=\"0\"/><per_second value=\"1\"/></emission>"
         "<particle><life_time min=\"1\" max=\"1\"/><speed min=\"5\" max=\"5\"/></particle>",
         0.0f, -5.0f, 0.0f, 1.0f},
        {"tangential 90", emission ("1", "<life_time min=\"1\" max=\"1\"/><acceleration_tangential min=\"90\" max=\"90\"/>"),
         0.0f, 0.0f, kPi / 2.0f, 1.0f},
        {"life floor", emission ("1", "<life_time min=\"0\" max=\"0.0005\"/>"), 0.0f, 0.0f, 0.0f, 0.001f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto p = make (effect (steady (1), c.emitter));
        ASSERT_TRUE (p);
        p->start ();
        p->update ();
        ASSERT_EQ (sys (*p).liveCount, 1);
        const ZS_PARTICLE& q = particle (*p, 0);
        // Compared with a tolerance because the cosine of 90 degrees in float is a tiny number and
        // not exactly 0.
        EXPECT_NEAR (q.velocity.x, c.vx, 1e-5);
        EXPECT_FLOAT_EQ (q.velocity.y, c.vy);
        EXPECT_FLOAT_EQ (q.tangential, c.tangential);
        EXPECT_FLOAT_EQ (q.life, c.life);
    }
}

TEST_F (Particles, RateAndDelay)
{
    struct Case
    {
        std::string system;
        std::vector<int> live; // after each update
    } cases[] = {
        {steady (3), {1, 2, 3, 3, 3}},
        // 0.04 s of delay at 1/60 s: the third update is the first past it.
        {steady (3, "emission_delay=\"0.04\""), {0, 0, 1, 2, 3, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.system);
        // 1000 a second is far above the frame rate, yet each update gives birth to one particle
        // at most. The counts therefore rise by one until count_max.
        auto p = make (effect (c.system, emission ("1000", "<life_time min=\"10\" max=\"10\"/>")));
        ASSERT_TRUE (p);
        ASSERT_EQ (p->start (), 1);
        EXPECT_EQ (p->start (), 0) << "starting a running system does nothing";
        std::vector<int> live;
        for (size_t i = 0; i < c.live.size (); ++i)
        {
            p->update ();
            live.push_back (sys (*p).liveCount);
        }
        EXPECT_EQ (live, c.live);
    }
}

TEST_F (Particles, EmissionTimeEndsAndParticlesLiveOut)
{
    g_frameTime = 0.25f;
    auto p = make (effect ("emission_time=\"2\" count_max=\"10\"",
                           emission ("1000", "<life_time min=\"1\" max=\"1\"/><speed min=\"4\" max=\"4\"/>")));
    ASSERT_TRUE (p);
    p->start ();
    // A particle born in update k dies in update k + 5 (age 1.25 > 1).
    const int live[] = {1, 2, 3, 4, 5, 5, 5, 5, 4, 3, 2, 1, 0};
    // The state drops to 0 in the ninth update and not the eighth: at exactly 2 s the emission
    // time is not yet exceeded.
    const int running[] = {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
    for (int k = 0; k < 13; ++k)
    {
        SCOPED_TRACE (k + 1);
        p->update ();
        EXPECT_EQ (sys (*p).liveCount, live[k]);
        EXPECT_EQ (sys (*p).state, running[k]);
        // 4 units a second from x = 0: also after the stop, every particle
        // has moved as far as its age says.
        for (int i = 0; i < sys (*p).liveCount; ++i)
            EXPECT_FLOAT_EQ (particle (*p, i).position.x, 4.0f * particle (*p, i).age);
    }
    // The system has already stopped by itself, so there is nothing left to stop.
    EXPECT_EQ (p->stop (), 0);
}

// Deaths leave no gap in the array: live particles always fill the indices below liveCount. The
// record moved into a freed slot has not been aged yet, so the update has to look at that slot
// again. Skipping it would leave the age at 0 and not 0.2, and ageing it twice would give 0.4.
TEST_F (Particles, DeathMovesTheLastRecordIntoTheSlot)
{
    g_frameTime = 0.2f;
    auto p = make (effect (steady (3), emission ("1000", "<life_time min=\"0.5\" max=\"0.5\"/>")));
    ASSERT_TRUE (p);
    p->start ();
    // Three births 0.2 s apart leave the ages 0.4, 0.2 and 0 at indices 0, 1 and 2.
    run (*p, 3);
    ASSERT_EQ (sys (*p).liveCount, 3);
    EXPECT_FLOAT_EQ (particle (*p, 0).age, 0.4f);
    EXPECT_FLOAT_EQ (particle (*p, 2).age, 0.0f);
    p->update (); // index 0 reaches 0.6 and dies; index 2 takes its slot
    ASSERT_EQ (sys (*p).liveCount, 3);
    EXPECT_FLOAT_EQ (particle (*p, 0).age, 0.2f) << "the moved record is aged once";
    EXPECT_FLOAT_EQ (particle (*p, 1).age, 0.4f);
    EXPECT_FLOAT_EQ (particle (*p, 2).age, 0.0f) << "a new birth";
}

// Random lives between 0.05 and 1 s make deaths fall at arbitrary indices over 10000 frames. The
// fixed seed makes a failure repeatable at the same frame and index.
TEST_F (Particles, SoakKeepsTheArrayConsistent)
{
    auto p = make (effect (steady (20), emission ("50", "<life_time min=\"0.05\" max=\"1\"/><speed min=\"0\" max=\"50\"/>")));
    ASSERT_TRUE (p);
    p->start ();
    int births = 0;
    for (int frame = 0; frame < 10000; ++frame)
    {
        const int before = sys (*p).liveCount;
        p->update ();
        const int live = sys (*p).liveCount;
        ASSERT_LE (live, 20);
        // Counts the frames in which the number of particles grew. A birth in the same update as a
        // death does not show, so this is a lower bound.
        births += live > before;
        for (int i = 0; i < live; ++i)
        {
            const ZS_PARTICLE& q = particle (*p, i);
            // A particle past its life has to be gone by the end of the same update, so no live
            // record may show a greater age.
            ASSERT_LE (q.age, q.life) << "frame " << frame << " index " << i;
            ASSERT_GE (q.age, 0.0f);
        }
    }
    EXPECT_GT (births, 100);
}

TEST_F (Particles, ShrinkingTheArrayKeepsTheFirstParticles)
{
    auto p = make (effect (steady (5), emission ("1000", "<life_time min=\"10\" max=\"10\"/>")));
    ASSERT_TRUE (p);
    p->start ();
    run (*p, 5);
    ASSERT_EQ (sys (*p).liveCount, 5);
    // The ages are copied out before the array is replaced; a reference into the old one would not
    // survive that.
    const float ages[] = {particle (*p, 0).age, particle (*p, 1).age, particle (*p, 2).age};
    sys (*p).setMaxCount (3);
    ASSERT_EQ (sys (*p).liveCount, 3);
    EXPECT_EQ (sys (*p).maxCount, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (particle (*p, i).age, ages[i]);
    p->update (); // full: no birth, no write past the new array
    EXPECT_EQ (sys (*p).liveCount, 3);
}

// A zero-length vector has no direction, and dividing by its length would give NaN. Both the
// particle at rest and the one lying on the magnet must come out with a velocity of 0.
TEST_F (Particles, AtRestAndMagnet)
{
    struct Case
    {
        const char* what;
        std::string extra;
        float vx;
    } cases[] = {
        {"at rest: no radial or tangential push", "", 0.0f},
        // 60 units/s^2 for 1/60 s towards (100, 0).
        {"magnet pulls", "<impact type=\"1\" attraction=\"60\" position=\"100 0\"/>", 1.0f},
        {"on the magnet: no pull", "<impact type=\"1\" attraction=\"60\" position=\"0 0\"/>", 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Written out in full because the impact element belongs beside the emitter, where the
        // effect helper has no place for it.
        auto p = make ("<e><system type=\"sprite\" " + steady (1) + "/><emitter>" +
                       emission ("1", "<life_time min=\"10\" max=\"10\"/><acceleration min=\"100\" max=\"100\"/>"
                                      "<acceleration_tangential min=\"90\" max=\"90\"/>") +
                       "</emitter>" + c.extra + "<texture/></e>");
        ASSERT_TRUE (p);
        p->start ();
        // The first update is the birth and the second is the first step of motion, so the magnet
        // acts once: 60 x 1/60 = 1.
        run (*p, 2);
        const ZS_PARTICLE& q = particle (*p, 0);
        EXPECT_FLOAT_EQ (q.velocity.x, c.vx);
        EXPECT_FLOAT_EQ (q.velocity.y, 0.0f);
        // The position is still 0 although the velocity may already be 1: a step moves the
        // particle by its old velocity before the new one takes effect.
        EXPECT_EQ (q.position.x, 0.0f);
    }
}

TEST_F (Particles, SizeColourAndFrameOverLife)
{
    g_frameTime = 0.1f;
    auto p = make (effect (steady (1, "frame_count=\"3\" frame_per_second=\"4\" row=\"1\" col=\"3\""),
                           emission ("1", "<life_time min=\"1\" max=\"1\"/>"
                                          "<size start_x=\"32\" start_y=\"32\" end_x=\"0\" end_y=\"0\"/>"
                                          "<color start=\"FF000000\" end=\"FFFFFFFF\"/>")));
    ASSERT_TRUE (p);
    p->start ();
    p->update (); // birth
    const ZS_PARTICLE& q = particle (*p, 0);
    EXPECT_FLOAT_EQ (q.frameDuration, 0.25f);
    // Frame duration 0.25 s: the frame moves on in the third update past it, and wraps at 3.
    const int frames[] = {0, 0, 1, 1, 1, 2, 2, 2, 0};
    // Nine updates end at age 0.9, just short of the life of 1 s, so q stays valid throughout.
    for (int k = 1; k <= 9; ++k)
    {
        SCOPED_TRACE (k);
        p->update ();
        const float t = q.age;
        // With a life of 1 s the age is also the fraction of life used: at 0.3 the size is 32 x
        // 0.7 = 22.4 and red is 0.3.
        EXPECT_NEAR (q.size.x, 32.0f * (1.0f - t), 1e-4);
        EXPECT_NEAR (q.size.y, 32.0f * (1.0f - t), 1e-4);
        EXPECT_NEAR (q.color.r, t, 1e-5);
        EXPECT_NEAR (q.color.b, t, 1e-5);
        EXPECT_FLOAT_EQ (q.color.a, 1.0f);
        EXPECT_EQ (q.frame, frames[k - 1]);
        EXPECT_NEAR (t, 0.1f * float (k), 1e-5);
    }
}

TEST_F (Particles, ReadingTheEmitter)
{
    // A default-built emitter to compare with, so the test does not repeat the default rate.
    const ZEK::ZS_PARTICLE_EMITTER defaults;
    {
        auto p = make (effect ("", "<particle><life_time min=\"3\" max=\"4\"/></particle>"));
        ASSERT_TRUE (p);
        const ZEK::ZS_PARTICLE_EMITTER& e = sys (*p).emitter;
        EXPECT_EQ (e.name, "em");
        EXPECT_EQ (e.perSecond, defaults.perSecond) << "no emission: the whole emitter keeps its defaults";
        // The description does give a maximum life of 4, but without an emission element the
        // particle element is not read at all.
        EXPECT_EQ (e.lifeMax, 0.0f);
        EXPECT_EQ (e.startSize.x, 32.0f);
        EXPECT_EQ (e.endColor.toARGB (), 0xFFFFFFFFu);
    }
    {
        auto p = make (effect ("", "<emission/><particle><life_time max=\"4\"/></particle>"));
        ASSERT_TRUE (p);
        const ZEK::ZS_PARTICLE_EMITTER& e = sys (*p).emitter;
        EXPECT_EQ (e.perSecond, 0.0f) << "emission present: a missing value reads 0";
        EXPECT_EQ (e.lifeMax, 4.0f);
        // The default start size is 32. Once the emitter is read, a missing size element replaces
        // that with 0.
        EXPECT_EQ (e.startSize.x, 0.0f);
        EXPECT_EQ (e.endSize.y, 0.0f);
    }

    struct Colour
    {
        std::string attributes;
        // Written as AARRGGBB. A missing start reads as opaque white, and a missing end takes the
        // start colour, so a lone start gives a constant colour.
        uint32_t start, end;
    } colours[] = {
        {"", 0xFFFFFFFFu, 0xFFFFFFFFu},
        {"start=\"80102030\"", 0x80102030u, 0x80102030u},
        {"end=\"40FF0000\"", 0xFFFFFFFFu, 0x40FF0000u},
        {"start=\"FF000000\" end=\"00FFFFFF\"", 0xFF000000u, 0x00FFFFFFu},
    };
    for (const Colour& c : colours)
    {
        SCOPED_TRACE (c.attributes);
        auto p = make (effect ("", "<emission/><particle><color " + c.attributes + "/></particle>"));
        ASSERT_TRUE (p);
        EXPECT_EQ (sys (*p).emitter.startColor.toARGB (), c.start);
        EXPECT_EQ (sys (*p).emitter.endColor.toARGB (), c.end);
    }
    // No "color" element at all: opaque white both ends.
    auto p = make (effect ("", "<emission/><particle/>"));
    ASSERT_TRUE (p);
    EXPECT_EQ (sys (*p).emitter.startColor.toARGB (), 0xFFFFFFFFu);
    EXPECT_EQ (sys (*p).emitter.endColor.toARGB (), 0xFFFFFFFFu);
}

TEST_F (Particles, ReadingTheSystemAndFailures)
{
    // The loop value "yes" counts as true, because pugixml judges a boolean by its first
    // character.
    auto p = make (effect ("name=\"n\" loop=\"yes\" position=\"3 4\" emission_time=\"1.5\" emission_delay=\"0.5\" "
                           "count_max=\"7\" frame_count=\"4\" row=\"2\" col=\"3\" frame_per_second=\"12\"",
                           "") );
    ASSERT_TRUE (p);
    const ZC_APARTICLE_SYSTEM& s = sys (*p);
    EXPECT_TRUE (s.loop);
    EXPECT_EQ (s.position.x, 3.0f);
    EXPECT_EQ (s.position.y, 4.0f);
    EXPECT_EQ (s.emissionTime, 1.5f);
    EXPECT_EQ (s.emissionDelay, 0.5f);
    EXPECT_EQ (s.maxCount, 7);
    EXPECT_EQ (s.frameCount, 4);
    EXPECT_EQ (s.rows, 2);
    EXPECT_EQ (s.columns, 3);
    EXPECT_EQ (s.framesPerSecond, 12);
    EXPECT_EQ (s.name, "n");
    // Without an impact element the effect has no impact object, so code that uses the pointer
    // must allow for null.
    EXPECT_EQ (p->impact, nullptr);

    // In order: no system, no emitter, no texture for a sprite, no font element for a text effect,
    // and a font document that does not exist.
    const std::string failing[] = {
        "<e><emitter/><texture/></e>",
        "<e><system type=\"sprite\"/><texture/></e>",
        "<e><system type=\"sprite\"/><emitter/></e>",
        "<e><system type=\"font\"/><emitter/></e>",
        "<e><system type=\"font\"/><emitter/><font xml=\"no_such_font.xml\"/></e>",
    };
    for (const std::string& description : failing)
    {
        SCOPED_TRACE (description);
        pugi::xml_document document;
        ASSERT_TRUE (document.load_string (description.c_str ()));
        // The make helper is not used here because it returns null for a failed creation as well
        // as a failed load. Creating the effect directly shows that load itself refuses; the first
        // description does not even name a type.
        std::unique_ptr<ZCParticles> q (ZCParticleLibrary::createParticles (
            description.find ("font") != std::string::npos ? "font" : "sprite"));
        ASSERT_TRUE (q);
        EXPECT_FALSE (q->load (document.document_element ()));
    }
    EXPECT_TRUE (make ("<e><system type=\"font\"/><emitter/>" + kFontLook + "</e>"));
    EXPECT_EQ (refCount ("particle_font.xml"), 0) << "the font document goes back to the repository";
}

TEST_F (Particles, TextureRegion)
{
    auto p = make (effect ("", emission ("1", "<size start_x=\"10\" start_y=\"20\"/>"),
                           "<texture image=\"particle_dot.png\" texX1=\"0.25\" texY1=\"0.5\" texX2=\"0.75\" texY2=\"1\" "
                           "tex_rotate=\"1\"/>"));
    ASSERT_TRUE (p);
    auto& sprite = static_cast<ZCParticlesSprite&> (*p);
    EXPECT_EQ (sprite.image, "particle_dot.png");
    // The four texture coordinates are fractions of the picture and are stored as the two corners
    // of the region.
    EXPECT_FLOAT_EQ (sprite.quad.regionMin.x, 0.25f);
    EXPECT_FLOAT_EQ (sprite.quad.regionMin.y, 0.5f);
    EXPECT_FLOAT_EQ (sprite.quad.regionMax.x, 0.75f);
    EXPECT_FLOAT_EQ (sprite.quad.regionMax.y, 1.0f);
    EXPECT_TRUE (sprite.quad.rotated);
    EXPECT_EQ (sprite.quad.renderState.filter, 3u);
    // Loading only notes the picture's name. The quad keeps the default texture until
    // restoreTexture fetches the real one.
    EXPECT_EQ (sprite.quad.texture, renderer->getDefaultTexture ());
    EXPECT_EQ (sprite.quad.renderState.additive, 0u);

    auto whole = make (effect ("", "", "<texture image=\"particle_dot.png\"/>"));
    ASSERT_TRUE (whole);
    // A missing texX2 reads as 1 and not 0, so a texture element with just an image shows the
    // whole picture.
    EXPECT_EQ (static_cast<ZCParticlesSprite&> (*whole).quad.regionMax.x, 1.0f);
    EXPECT_FALSE (static_cast<ZCParticlesSprite&> (*whole).quad.rotated);
}

TEST_F (Particles, ZeroGridZeroFpsNegativeCount)
{
    // No "row" or "col" with three frames: the grid is 1 x 1, no division by zero.
    auto grid = make (effect (steady (2, "frame_count=\"3\" frame_per_second=\"30\""), emission ("1000", "<life_time min=\"5\" max=\"5\"/>")));
    ASSERT_TRUE (grid);
    EXPECT_EQ (sys (*grid).rows, 1);
    EXPECT_EQ (sys (*grid).columns, 1);
    grid->start ();
    // At 30 frames a second the first change is due just after 1/30 s, well within the ten
    // updates. Drawing in each of them also covers frame numbers that lie outside the 1 x 1 grid.
    bool animated = false;
    for (int i = 0; i < 10; ++i)
    {
        grid->update ();
        grid->draw ();
        animated = animated || particle (*grid, 0).frame != 0;
    }
    EXPECT_TRUE (animated);
    renderer->flush ();

    // A negative maximum count: no array, no particle.
    auto negative = make (effect (steady (-5), emission ("1000", "<life_time min=\"5\" max=\"5\"/>")));
    ASSERT_TRUE (negative);
    EXPECT_EQ (sys (*negative).maxCount, 0);
    negative->start ();
    run (*negative, 10);
    EXPECT_EQ (sys (*negative).liveCount, 0);
    // Drawing with no array and no particles must do nothing and not fail.
    negative->draw ();
    // A huge one: the system's limit, not an allocation that fails.
    auto huge = make (effect (steady (2000000000), emission ("1000", "<life_time min=\"5\" max=\"5\"/>")));
    ASSERT_TRUE (huge);
    // The count is cut down while the description is read, before any memory is asked for.
    EXPECT_EQ (sys (*huge).maxCount, ZEK::ZC_APARTICLE_SYSTEM::kMaxCountLimit);

    // Frames per second in float: 2 fps lasts 0.5 s; 0 fps never moves on.
    g_frameTime = 0.125f;
    struct Case
    {
        int fps;
        int updates;  // after the birth
        int frame;
    } cases[] = {{2, 4, 0}, {2, 5, 1}, {0, 100, 0}, {-3, 100, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE (testing::Message () << c.fps << " fps, " << c.updates << " updates");
        auto p = make (effect (steady (1, "frame_count=\"3\" frame_per_second=\"" + std::to_string (c.fps) + "\""),
                               emission ("1", "<life_time min=\"100\" max=\"100\"/>")));
        ASSERT_TRUE (p);
        p->start ();
        // The extra update is the birth, which does not advance the frame timer.
        run (*p, 1 + c.updates);
        EXPECT_EQ (particle (*p, 0).frame, c.frame);
    }
}

TEST_F (Particles, TextIsPrintedLiterally)
{
    auto p = make ("<e><system type=\"font\" " + steady (1) + "/><emitter>" +
                   emission ("1", "<life_time min=\"5\" max=\"5\"/>") + "</emitter>" + kFontLook + "</e>");
    ASSERT_TRUE (p);
    // Used as a printf format, this text would change its length or write through a missing
    // argument. The test font has a glyph for each of its characters, so literal printing draws
    // them all.
    static_cast<ZCParticlesFont&> (*p).setText ("%s%n%d");
    p->start ();
    p->update ();
    // The log is cleared right before drawing, so the vertices counted below come from this one
    // call.
    device ().clearLog ();
    p->draw ();
    EXPECT_EQ (drawnVertices ().size (), 24u) << "six characters, four vertices each";
}

TEST_F (Particles, SpritesDrawAsOneCall)
{
    struct Case
    {
        // The attribute is spelled this way in the descriptions, and the loader looks for exactly
        // this name. A true value selects additive blending; a missing or false one selects
        // ordinary alpha blending.
        std::string multyply;
        bool additive;
    } cases[] = {{"", false}, {"multyply=\"true\"", true}, {"multyply=\"0\"", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.multyply);
        // Start and end size are equal, and the end colour follows the start colour. Neither
        // changes with age, so the checks below can use fixed numbers for particles of different
        // ages.
        auto p = make (effect (steady (3), emission ("1000", "<life_time min=\"5\" max=\"5\"/><speed min=\"10\" max=\"90\"/>"
                                                            "<size start_x=\"8\" start_y=\"4\" end_x=\"8\" end_y=\"4\"/>"
                                                            "<color start=\"80FF0000\"/>"),
                               "<texture image=\"particle_dot.png\" " + c.multyply + "/>"));
        ASSERT_TRUE (p);
        p->start ();
        run (*p, 5);
        ASSERT_EQ (sys (*p).liveCount, 3);
        device ().clearLog ();
        p->draw ();
        const std::vector<ZS_VERTEX> v = drawnVertices ();
        // Three particles share one draw call of 3 x 4 = 12 vertices.
        ASSERT_EQ (draws ().size (), 1u);
        ASSERT_EQ (v.size (), 12u);
        EXPECT_EQ (draws ()[0].renderStates[size_t (GpuRenderState::DestBlend)],
                   uint32_t (c.additive ? GpuBlend::One : GpuBlend::InvSrcAlpha));
        // From the last particle down, each centred on its position.
        for (int k = 0; k < 3; ++k)
        {
            // Vertices 4k and 4k + 2 are opposite corners of quad k, half of the 8 x 4 size away
            // from the centre. Quad 0 belongs to particle 2, quad 2 to particle 0.
            const ZS_PARTICLE& q = particle (*p, 2 - k);
            EXPECT_NEAR (v[size_t (4 * k)].x, q.position.x - 4.0f, 1e-3);
            EXPECT_NEAR (v[size_t (4 * k)].y, q.position.y - 2.0f, 1e-3);
            EXPECT_NEAR (v[size_t (4 * k + 2)].x, q.position.x + 4.0f, 1e-3);
            EXPECT_NEAR (v[size_t (4 * k + 2)].y, q.position.y + 2.0f, 1e-3);
            EXPECT_EQ (v[size_t (4 * k)].color, 0x80FF0000u);
        }
    }
}

TEST_F (Particles, GridCellOfTheFirstParticle)
{
    // The first particle drawn shows its own cell, not the whole sheet.
    auto p = make (effect (steady (1, "frame_count=\"4\" frame_per_second=\"1\" row=\"2\" col=\"2\""),
                           emission ("1", "<life_time min=\"5\" max=\"5\"/>")));
    ASSERT_TRUE (p);
    p->start ();
    p->update ();
    device ().clearLog ();
    p->draw ();
    const std::vector<ZS_VERTEX> v = drawnVertices ();
    ASSERT_EQ (v.size (), 4u);
    // Cell 0 of a 2 x 2 sheet covers 0 to 0.5 both ways, so its lower right corner lies at (0.5,
    // 0.5). A quad still holding the whole sheet would show 1 here.
    EXPECT_FLOAT_EQ (v[2].u, 0.5f);
    EXPECT_FLOAT_EQ (v[2].v, 0.5f);
}

// The text belongs to the effect and not to the single particle. Changing it while particles are
// alive changes what each of them shows at the next draw.
TEST_F (Particles, TextParticlesShareOneText)
{
    auto p = make ("<e><system type=\"font\" " + steady (3) + "/><emitter>" +
                   emission ("1000", "<life_time min=\"5\" max=\"5\"/><speed min=\"10\" max=\"90\"/>") + "</emitter>" +
                   kFontLook + "</e>");
    ASSERT_TRUE (p);
    auto& text = static_cast<ZCParticlesFont&> (*p);
    text.setText ("1");
    p->start ();
    // Two particles are born under the old text and the third after the change, so the draw mixes
    // both.
    run (*p, 2);
    text.setText ("+25"); // the pop-up still alive shows the next score
    p->update ();
    ASSERT_EQ (sys (*p).liveCount, 3);
    device ().clearLog ();
    p->draw ();
    const std::vector<ZS_VERTEX> v = drawnVertices ();
    // Three particles, three characters, four vertices. Had the older two kept "1", there would be
    // only 20 vertices.
    ASSERT_EQ (v.size (), 3u * 3u * 4u);
    // From index 0 up, each line centred on its particle (hot spot 4).
    for (int k = 0; k < 3; ++k)
    {
        const ZS_PARTICLE& q = particle (*p, k);
        // Each line has 12 vertices, so 12k is the first corner of line k. The line is 3 x 7 = 21
        // wide and 10 high, which puts that corner 10.5 to the left of the particle and 5 above
        // it.
        EXPECT_NEAR (v[size_t (12 * k)].x, q.position.x - 1.5f * kGlyphAdvance, 1e-3);
        EXPECT_NEAR (v[size_t (12 * k)].y, q.position.y - kLineHeight / 2.0f, 1e-3);
    }
}

// Restoring takes one repository reference per picture and releasing gives it back. A second
// reference taken by a repeated restore would leave the count at 1 after the release.
TEST_F (Particles, RestoreAndReleaseBalanceTheRepository)
{
    auto sprite = make (effect ("", ""));
    auto text = make ("<e><system type=\"font\"/><emitter/>" + kFontLook + "</e>");
    // A picture that does not exist does not stop the effect from loading; it shows up at
    // restoreTexture.
    auto missing = make (effect ("", "", "<texture image=\"no_such_picture.png\"/>"));
    ASSERT_TRUE (sprite && text && missing);

    EXPECT_TRUE (sprite->restoreTexture ());
    EXPECT_TRUE (sprite->restoreTexture ()) << "already real: true, no second reference";
    EXPECT_TRUE (text->restoreTexture ());
    EXPECT_FALSE (text->restoreTexture ()) << "the text look answers false once its texture is real";
    EXPECT_FALSE (missing->restoreTexture ()) << "the repository had only the default texture";
    EXPECT_EQ (static_cast<ZCParticlesSprite&> (*missing).quad.texture, renderer->getDefaultTexture ());
    EXPECT_EQ (refCount ("particle_dot.png"), 1);
    EXPECT_EQ (refCount ("particle_font.png"), 1);
    EXPECT_NE (static_cast<ZCParticlesSprite&> (*sprite).quad.texture, renderer->getDefaultTexture ());

    EXPECT_TRUE (sprite->release ());
    EXPECT_TRUE (text->release ());
    // Releasing an effect that never got its real texture also succeeds and must not lower any
    // count.
    EXPECT_TRUE (missing->release ());
    EXPECT_EQ (refCount ("particle_dot.png"), 0);
    EXPECT_EQ (refCount ("particle_font.png"), 0);
    EXPECT_EQ (refCount ("particle_font.xml"), 0);
    // Both looks point at the default texture again, so neither keeps a pointer to a texture it no
    // longer holds a reference to.
    EXPECT_EQ (static_cast<ZCParticlesSprite&> (*sprite).quad.texture, renderer->getDefaultTexture ());
    EXPECT_EQ (static_cast<ZCParticlesFont&> (*text).font.getTexture (), renderer->getDefaultTexture ());
}
