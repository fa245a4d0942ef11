// The simulation under every particle effect: the particle record, the
// emitter that describes how particles are born, the system that births,
// moves, ages and kills them in one preallocated array, the impacts that
// push live particles around, and the two looks that draw them (one quad for
// every particle, or one line of text a particle).
//
// Particles live in one array of maximum-count records, the live ones first:
// birth appends, death copies the last live record into the hole, so nothing
// is allocated or shifted while an effect plays. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/data/math.h"

class ZCFont;
class ZCRandom;

namespace ZEK
{
class ZC_QUAD;

// One live particle; a plain record, copied by value. A new record is all
// zero except frame count 1.
struct ZS_PARTICLE
{
    float life = 0.0f;          // seconds it lives
    float age = 0.0f;           // seconds it has lived
    ZS_VECTOR2f position;
    ZS_VECTOR2f velocity;       // units per second
    float radial = 0.0f;        // acceleration along the direction of motion
    float tangential = 0.0f;    // acceleration across the direction of motion
    ZS_VECTOR2f gravity;        // (0, g)
    ZS_VECTOR2f size;
    ZS_VECTOR2f startSize;
    ZS_VECTOR2f endSize;
    float angle = 0.0f;         // radians
    float spin = 0.0f;          // radians per second
    ZS_COLORf color;
    ZS_COLORf startColor;
    ZS_COLORf endColor;
    int frameCount = 1;
    int frame = 0;
    float frameDuration = 0.0f; // seconds a frame shows
    float frameTime = 0.0f;     // seconds the current frame has shown
};

// How particles are born. Angles in degrees; a min / max pair gives a range
// each particle draws its value from.
struct ZS_PARTICLE_EMITTER
{
    std::string name;
    float direction = 0.0f;     // 0 points right, 90 up the screen
    float spread = 0.0f;        // the direction varies by up to this much either way
    float perSecond = 1.0f;     // particles emitted per second
    float lifeMin = 0.0f, lifeMax = 0.0f;         // seconds
    float speedMin = 0.0f, speedMax = 0.0f;
    float accelerationMin = 0.0f, accelerationMax = 0.0f;
    float tangentialMin = 0.0f, tangentialMax = 0.0f;
    float gravityMin = 0.0f, gravityMax = 0.0f;
    ZS_VECTOR2f startSize {32.0f, 32.0f};
    ZS_VECTOR2f endSize {32.0f, 32.0f};
    float sizeRandom = 0.0f;    // 0..1: how far a start size may shift towards the end size
    float angleMin = 0.0f, angleMax = 0.0f;
    float spinMin = 0.0f, spinMax = 0.0f;         // degrees per second
    ZS_COLORf startColor {0xFFFFFFFFu};
    ZS_COLORf endColor {0xFFFFFFFFu};
    float colorRandom = 0.0f;   // 0..1: how far a start colour may shift towards the end colour
};

// Something that acts on every live particle after it has moved.
class ZC_APARTICLE_IMPACT
{
public:
    int type = 0;
    std::string name;

    virtual ~ZC_APARTICLE_IMPACT () = default;
    virtual void apply (ZS_PARTICLE& particle) = 0;
};

// Pulls particles towards a point (type 1).
class ZC_APARTICLE_IMPACT_MAGNET : public ZC_APARTICLE_IMPACT
{
public:
    ZS_VECTOR2f position;
    float attraction = 100.0f;  // units per second squared

    ZC_APARTICLE_IMPACT_MAGNET () { type = 1; }

    int setAttraction (float attraction);
    int setPosition (float x, float y);
    // velocity += direction to the magnet x attraction x frame time; a
    // particle exactly on the magnet is not pulled.
    void apply (ZS_PARTICLE& particle) override;
};

class ZC_APARTICLE_SYSTEM
{
public:
    bool loop = false;          // emission never ends
    ZS_VECTOR2f position;       // where particles are born
    float emissionTime = 0.0f;  // seconds of emission after a start
    float emissionDelay = 0.0f; // seconds before the first particle after a start
    int maxCount = 0;           // size of the particle array
    int frameCount = 1;         // the animation grid of the particles
    int framesPerSecond = 1;
    int rows = 1;
    int columns = 1;
    int state = 0;              // 0 stopped, 1 running
    ZS_PARTICLE_EMITTER emitter;
    ZC_APARTICLE_IMPACT* impact = nullptr; // not owned
    std::unique_ptr<ZS_PARTICLE[]> particles; // maxCount records, the first liveCount alive
    float elapsed = 0.0f;       // seconds since the start
    float spawnTimer = 0.0f;    // seconds until the next birth
    int liveCount = 0;
    std::string name;           // read from the description, not used

    ZC_APARTICLE_SYSTEM () = default;
    virtual ~ZC_APARTICLE_SYSTEM () = default;
    ZC_APARTICLE_SYSTEM (const ZC_APARTICLE_SYSTEM&) = delete;
    ZC_APARTICLE_SYSTEM& operator= (const ZC_APARTICLE_SYSTEM&) = delete;

    // Draws the live particles: 1, or -1 without a look to draw with.
    virtual int draw () = 0;

    // The generator every system shares is seeded from the millisecond clock
    // at the first birth of the program, unless this was called before: then
    // it starts from seed (tests, tools).
    static void setRandomSeed (uint32_t seed);
    // The shared generator (main thread only).
    static ZCRandom& random ();

    // Stopped: elapsed := 0, spawn timer := emission delay, running: 1. Running: 0.
    int start ();
    // Running: stopped, 1 (live particles live out their lives). Stopped: 0.
    int stop ();
    // Once a frame with g_frameTime: moves the live particles, then, while
    // running, ends the emission or births at most one particle. 0 when
    // stopped, else 1.
    int update ();
    // Births one particle at the system position (the array must have room).
    void spawn ();
    // Ages, kills and moves every live particle (also when stopped).
    void updateParticles ();

    int setLoop (bool loop);
    int setPosition (float x, float y);
    int setPosition (const ZS_VECTOR2f& position);
    int setEmissionTime (float seconds);
    int setEmissionDelay (float seconds);
    // The most particles one system holds: a count from data is clamped to it,
    // so a damaged effect cannot ask for gigabytes.
    static constexpr int kMaxCountLimit = 10000;
    // A new array of n records (below 0: 0, and the system never emits; above
    // kMaxCountLimit: that many); the first live particles that fit are kept.
    // Nothing when n is the size already.
    int setMaxCount (int n);
    int setFrameCount (int count);
    // 0 or less: particles show frame 0 for good.
    int setFramesPerSecond (int fps);
    // Grid counts below 1 are taken as 1.
    int setRows (int rows);
    int setColumns (int columns);
    int setEmitter (const ZS_PARTICLE_EMITTER& emitter); // copies
    int setImpact (ZC_APARTICLE_IMPACT* impact);         // not owned

    ZS_PARTICLE_EMITTER& getEmitter (ZS_PARTICLE_EMITTER& out) const;
    ZS_VECTOR2f* getPosition () { return &position; }
};

// Draws every particle with one quad, moved, turned, sized and coloured for
// each, from the last live particle down.
class ZC_APARTICLE_SYSTEM_S : public ZC_APARTICLE_SYSTEM
{
public:
    ZC_QUAD* quad = nullptr;    // the effect's quad; not owned
    // The grid cell last put on the quad; -1 before any, so that the first
    // particle drawn always puts its own cell (not the whole sheet).
    int lastFrame = -1;

    int draw () override;
};

// Draws every particle as the same line of text, from index 0 up.
class ZC_APARTICLE_SYSTEM_FONT : public ZC_APARTICLE_SYSTEM
{
public:
    ZCFont* font = nullptr;     // the effect's font; not owned
    std::wstring text;          // printed literally, shared by every particle

    int draw () override;
    void setText (const std::wstring& text);
};
}
