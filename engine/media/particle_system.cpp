/*
 * Simulates particles and draws them as quads or text. Each update first moves the live records,
 * then, while the system runs, counts the spawn timer down and may birth one particle from the
 * emitter's ranges. The records below liveCount are the live ones, and spawning, killing, resizing
 * and drawing all rely on that. Time comes from g_frameTime, and the systems share one random
 * generator.
 */
#include "engine/media/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/data/random.h"
#include "engine/media/font.h"
#include "engine/media/quad.h"
#include "engine/os/clock.h"
#include "engine/shell/framework_state.h"

namespace ZEK
{
namespace
{
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
// Keeps the life above zero, since the update divides the age by it.
constexpr float kMinimumLife = 0.001f;
// Taking frame times off infinity leaves infinity, so a timer set to it never runs out.
constexpr float kForever = std::numeric_limits<float>::infinity ();

// Seeded when a test or tool asked for a seed, or at the first birth.
bool s_seeded = false;

// 1 / rate in float; a rate of 0 or less never comes round.
float period (float rate)
{
    return rate > 0.0f ? 1.0f / rate : kForever;
}
}

// --- the magnet ---

int ZC_APARTICLE_IMPACT_MAGNET::setAttraction (float value)
{
    attraction = value;
    return 1;
}

int ZC_APARTICLE_IMPACT_MAGNET::setPosition (float x, float y)
{
    position.set (x, y);
    return 1;
}

void ZC_APARTICLE_IMPACT_MAGNET::apply (ZS_PARTICLE& particle)
{
    // Normalizing makes the pull equally strong at any distance: attraction 100 over a 0.02 s
    // frame adds 2 units per second.
    ZS_VECTOR2f pull = position - particle.position;
    pull.normalize (); // on the magnet: the zero vector, no pull
    particle.velocity += pull * (attraction * g_frameTime);
}

// --- the system ---

ZCRandom& ZC_APARTICLE_SYSTEM::random ()
{
    static ZCRandom generator;
    return generator;
}

void ZC_APARTICLE_SYSTEM::setRandomSeed (uint32_t seed)
{
    random ().setSeed (seed);
    s_seeded = true;
}

int ZC_APARTICLE_SYSTEM::start ()
{
    if (state != 0)
        return 0;
    elapsed = 0.0f;
    // With a delay of 0 the first update that has room already births a particle.
    spawnTimer = emissionDelay;
    state = 1;
    return 1;
}

int ZC_APARTICLE_SYSTEM::stop ()
{
    if (state == 0)
        return 0;
    state = 0;
    return 1;
}

int ZC_APARTICLE_SYSTEM::update ()
{
    // Runs before the birth below, so a new particle is first aged and moved in the next update.
    updateParticles ();
    if (state == 0)
        return 0;
    const float dt = g_frameTime;
    elapsed += dt;
    // elapsed also grows while looping, so switching loop off after emissionTime has passed ends
    // the emission at the next update.
    if (elapsed > emissionTime && !loop)
    {
        stop ();
        return 1;
    }
    // A full array also holds the spawn timer still; it goes on counting once a particle has died.
    if (liveCount >= maxCount)
        return 1;
    spawnTimer -= dt;
    if (spawnTimer > 0.0f)
        return 1;
    spawn ();
    // At 5 particles per second the next birth waits 0.2 s, counted from this frame.
    spawnTimer = period (emitter.perSecond);
    return 1;
}

void ZC_APARTICLE_SYSTEM::spawn ()
{
    if (liveCount >= maxCount)
        return;
    if (!s_seeded)
    {
        random ().setSeed (os::monotonicMs ());
        s_seeded = true;
    }
    ZCRandom& r = random ();
    const ZS_PARTICLE_EMITTER& e = emitter;

    // The values are drawn in this order, whatever the emitter holds.
    const float a = (e.direction + r.nextFloat (-e.spread, e.spread)) * kDegreesToRadians;
    const float life = std::max (r.nextFloat (e.lifeMin, e.lifeMax), kMinimumLife);
    const float speed = r.nextFloat (e.speedMin, e.speedMax);
    const float radial = r.nextFloat (e.accelerationMin, e.accelerationMax);
    const float tangential = r.nextFloat (e.tangentialMin, e.tangentialMax);
    const float g = r.nextFloat (e.gravityMin, e.gravityMax);
    const float angle = r.nextFloat (e.angleMin, e.angleMax) * kDegreesToRadians;
    const float spin = r.nextFloat (e.spinMin, e.spinMax) * kDegreesToRadians;

    ZS_PARTICLE& p = particles[size_t (liveCount)];
    // The slot may still hold a dead particle's values, so it is reset first.
    p = ZS_PARTICLE ();
    p.life = life;
    p.age = 0.0f;
    p.position = position;
    // y grows downwards on the screen: 90 degrees points up.
    p.velocity.set (speed * std::cos (a), -speed * std::sin (a));
    p.radial = radial;
    p.tangential = tangential;
    p.gravity.set (0.0f, g);
    p.size = e.startSize;
    p.startSize = e.startSize;
    p.endSize = e.endSize;
    p.angle = angle;
    p.spin = spin;
    p.color = e.startColor;
    p.startColor = e.startColor;
    p.endColor = e.endColor;
    p.frameCount = frameCount;
    p.frame = 0;
    // 25 frames per second give 0.04 s a frame; with 0 or less the frame never changes.
    p.frameDuration = framesPerSecond > 0 ? 1.0f / float (framesPerSecond) : kForever;
    p.frameTime = 0.0f;
    // Only the start values shift; the current ones follow at the first update.
    if (e.sizeRandom > 0.0f)
        p.startSize += (p.endSize - p.startSize) * r.nextFloat (0.0f, e.sizeRandom);
    // With colorRandom 0.5 the start colour moves at most halfway to the end colour. One factor
    // serves the whole colour. The extra draw happens only above 0, so this setting changes the
    // random sequence that later particles see.
    if (e.colorRandom > 0.0f)
        p.startColor += (e.endColor - e.startColor) * r.nextFloat (0.0f, e.colorRandom);
    ++liveCount;
}

void ZC_APARTICLE_SYSTEM::updateParticles ()
{
    const float dt = g_frameTime;
    int i = 0;
    // i moves on only past a survivor. With three live records and the first one expired, record 2
    // is copied to slot 0, the count drops to 2 and slot 0 is processed again.
    while (i < liveCount)
    {
        ZS_PARTICLE& p = particles[size_t (i)];
        p.age += dt;
        if (p.age > p.life)
        {
            // The last live record takes the slot and is processed in this
            // same pass, so it is aged exactly once.
            if (i != liveCount - 1)
                p = particles[size_t (liveCount - 1)];
            --liveCount;
            continue;
        }

        ZS_VECTOR2f d = p.velocity;
        d.normalize (); // at rest: stays zero, no acceleration
        const ZS_VECTOR2f radial = d * p.radial;
        const ZS_VECTOR2f t = d * p.tangential;
        // A quarter turn of the direction: moving right, (1, 0), with a tangential value of 10
        // gives (0, 10), which is down the screen.
        const ZS_VECTOR2f tangential (-t.y, t.x);
        // The position uses the velocity from before this frame's acceleration, so swapping these
        // two steps would change the paths.
        p.position += p.velocity * dt;
        p.velocity += (p.gravity + radial + tangential) * dt;

        // Runs from 0 to 1, because a particle older than its life was removed above.
        const float progress = p.age / p.life;
        if (p.startSize != p.endSize)
            p.size = p.startSize + (p.endSize - p.startSize) * progress;
        p.angle += p.spin * dt;
        if (p.startColor != p.endColor)
            p.color = p.startColor + (p.endColor - p.startColor) * progress;
        if (p.frameCount > 1)
        {
            p.frameTime += dt;
            if (p.frameTime > p.frameDuration)
            {
                // Wraps round: with four frames, 3 is followed by 0. An update advances by one
                // frame at most, however long it took.
                p.frame = (p.frame + 1) % p.frameCount;
                p.frameTime = 0.0f;
            }
        }
        // Comes after the move, so a changed velocity shows in the position from the next update
        // on.
        if (impact)
            impact->apply (p);
        ++i;
    }
}

int ZC_APARTICLE_SYSTEM::setLoop (bool value)
{
    loop = value;
    return 1;
}

int ZC_APARTICLE_SYSTEM::setPosition (float x, float y)
{
    position.set (x, y);
    return 1;
}

int ZC_APARTICLE_SYSTEM::setPosition (const ZS_VECTOR2f& value)
{
    position = value;
    return 1;
}

int ZC_APARTICLE_SYSTEM::setEmissionTime (float seconds)
{
    emissionTime = seconds;
    return 1;
}

int ZC_APARTICLE_SYSTEM::setEmissionDelay (float seconds)
{
    emissionDelay = seconds;
    return 1;
}

int ZC_APARTICLE_SYSTEM::setMaxCount (int n)
{
    // A count from data: a negative one would ask for a negative array, a
    // huge one for more memory than there is.
    n = std::clamp (n, 0, kMaxCountLimit);
    if (n == maxCount && (particles || n == 0))
        return 1;
    std::unique_ptr<ZS_PARTICLE[]> fresh (new ZS_PARTICLE[size_t (n)]);
    // Live records come first, so shrinking to 5 with 8 alive keeps records 0 to 4. They must be
    // copied before the move below frees the old array.
    const int kept = std::min (liveCount, n);
    std::copy (particles.get (), particles.get () + kept, fresh.get ());
    particles = std::move (fresh);
    liveCount = kept;
    maxCount = n;
    return 1;
}

int ZC_APARTICLE_SYSTEM::setFrameCount (int count)
{
    frameCount = count;
    return 1;
}

int ZC_APARTICLE_SYSTEM::setFramesPerSecond (int fps)
{
    framesPerSecond = fps;
    return 1;
}

int ZC_APARTICLE_SYSTEM::setRows (int value)
{
    // The quad's grid divides by it.
    rows = std::max (value, 1);
    return 1;
}

int ZC_APARTICLE_SYSTEM::setColumns (int value)
{
    columns = std::max (value, 1);
    return 1;
}

int ZC_APARTICLE_SYSTEM::setEmitter (const ZS_PARTICLE_EMITTER& value)
{
    // Affects later births only; live particles carry their own copies of the values.
    emitter = value;
    return 1;
}

int ZC_APARTICLE_SYSTEM::setImpact (ZC_APARTICLE_IMPACT* value)
{
    // The caller must keep the impact alive while it is set here, or set null first.
    impact = value;
    return 1;
}

ZS_PARTICLE_EMITTER& ZC_APARTICLE_SYSTEM::getEmitter (ZS_PARTICLE_EMITTER& out) const
{
    out = emitter;
    return out;
}

// --- the looks ---

int ZC_APARTICLE_SYSTEM_S::draw ()
{
    if (!quad)
        return -1;
    for (int i = liveCount - 1; i >= 0; --i)
    {
        const ZS_PARTICLE& p = particles[size_t (i)];
        quad->setPosition (p.position.x, p.position.y, 0.0f);
        quad->setRotation (p.angle);
        quad->setSize (p.size);
        quad->setColor (p.color.toARGB ());
        // lastFrame persists between draws, so the quad's cell is set again only when the frame
        // differs from the one drawn before.
        if (p.frame != lastFrame)
        {
            lastFrame = p.frame;
            quad->setFrame (columns, rows, p.frame, false);
        }
        quad->setHotSpot (HS_MID, 0.0f, 0.0f);
        // The qualified name calls the mesh's own draw, even if the quad's class declares another.
        quad->ZC_MESH::draw ();
    }
    return 1;
}

int ZC_APARTICLE_SYSTEM_FONT::draw ()
{
    if (!font)
        return -1;
    for (int i = 0; i < liveCount; ++i)
    {
        const ZS_PARTICLE& p = particles[size_t (i)];
        // The font's transform is changed and not restored, so the last particle's angle stays on
        // it after the loop.
        font->transform.setRotationZ (p.angle);
        font->setColor (p.color);
        // The text is never a format: a '%' in it is drawn as it stands.
        font->print (p.position.x, p.position.y, L"%s", text.c_str ());
    }
    return 1;
}

void ZC_APARTICLE_SYSTEM_FONT::setText (const std::wstring& value)
{
    // Particles already alive show the new text at the next draw, as none keeps its own copy.
    text = value;
}
}
