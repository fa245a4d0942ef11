/*
 * Builds particle effects from XML and passes their running on to the particle library. A derived
 * constructor makes the system that the base class methods work on and points it at the quad or
 * font held in the same object. load then fills it in a fixed order: system, emitter, optional
 * impact, and the look last. Textures come separately: a newly loaded look shows the renderer's
 * default texture, and comparing with that texture is how restoreTexture and releaseTexture tell
 * whether a real one is held.
 */
#include "engine/media/particles.h"

#include <cmath>
#include <numbers>
#include <pugixml.hpp>
#include <utility>

#include "engine/io/repository.h"
#include "engine/media/renderer.h"
#include "engine/shell/framework_state.h"

namespace
{
// 90 degrees becomes 90 * 0.0174533 = 1.5708.
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
constexpr unsigned kFontChars = 600; // the longest pop-up text
constexpr uint32_t kAnisotropic = 3;

// Null while no renderer exists, and also while the renderer has no default texture yet, so
// callers check before reading its size or passing it to a quad.
ZS_TEXTURE* defaultTexture ()
{
    return ZCRenderer::s_instance ? ZCRenderer::s_instance->getDefaultTexture () : nullptr;
}

// pugixml answers a missing child or attribute with an empty handle that reads as 0, so a caller
// may pass a child that is not in the description.
float minOf (const pugi::xml_node& node)
{
    return node.attribute ("min").as_float ();
}

float maxOf (const pugi::xml_node& node)
{
    return node.attribute ("max").as_float ();
}

// A colour attribute as AARRGGBB hexadecimal text; fallback when it is missing.
ZEK::ZS_COLORf readColor (const pugi::xml_attribute& attribute, const ZEK::ZS_COLORf& fallback)
{
    // Only a missing attribute selects the fallback; one that is present but empty still goes to
    // the parser.
    if (!attribute)
        return fallback;
    return ZEK::ZS_COLORf (ZEK::parseHexColor (attribute.as_string ()).toARGB ());
}

// The registry lives in this file together with the objects that fill it:
// whatever looks a type up links this file, and with it the registrations.
struct TypeRegistration
{
    // Runs the function during static initialisation; the object itself holds nothing.
    explicit TypeRegistration (void (*registerType) ()) { registerType (); }
};

const TypeRegistration s_spriteType (&ZCParticlesSprite::registerType);
const TypeRegistration s_fontType (&ZCParticlesFont::registerType);
}

// --- ZCParticles ---

ZCParticles::~ZCParticles ()
{
    // The derived destructor has already run and deleted the system, so no system is left pointing
    // at this impact when it goes.
    delete impact;
}

std::map<std::string, ZCParticles::Creator>& ZCParticles::typeRegistry ()
{
    // Made on the first call, so the registration objects can fill it during static initialisation
    // whatever order the globals are built in.
    static std::map<std::string, Creator> types;
    return types;
}

// Stops at the first required part that fails and does not undo the parts already read, so after
// false the effect may be half filled.
bool ZCParticles::load (const pugi::xml_node& effect)
{
    if (effect.empty ())
        return false;
    if (!loadSystem (effect.child ("system")))
        return false;
    if (!loadEmitter (effect.child ("emitter")))
        return false;
    loadImpact (effect.child ("impact"));
    // Last, because the sprite's loadTexture sizes its quad from the emitter's start size.
    return loadLook (effect);
}

bool ZCParticles::loadSystem (const pugi::xml_node& node)
{
    if (node.empty () || !system)
        return false;
    system->name = node.attribute ("name").as_string ();
    system->setLoop (node.attribute ("loop").as_bool ());
    // as_string gives an empty string, not null, for a missing attribute, so the std::string can
    // be built from it in either case.
    system->setPosition (ZS_VECTOR2f (std::string (node.attribute ("position").as_string ())));
    system->setEmissionTime (node.attribute ("emission_time").as_float ());
    system->setEmissionDelay (node.attribute ("emission_delay").as_float ());
    system->setMaxCount (node.attribute ("count_max").as_int ());
    system->setFrameCount (node.attribute ("frame_count").as_int ());
    system->setRows (node.attribute ("row").as_int ());
    system->setColumns (node.attribute ("col").as_int ());
    system->setFramesPerSecond (node.attribute ("frame_per_second").as_int ());
    return true;
}

bool ZCParticles::loadEmitter (const pugi::xml_node& node)
{
    if (node.empty () || !system)
        return false;
    ZEK::ZS_PARTICLE_EMITTER e;
    e.name = node.attribute ("name").as_string ();
    const pugi::xml_node emission = node.child ("emission");
    // The particle child is read inside this branch too: an emitter with particle but no emission
    // keeps the defaults for both.
    if (emission)
    {
        e.direction = emission.child ("direction").attribute ("value").as_float ();
        e.spread = emission.child ("spread").attribute ("value").as_float ();
        e.perSecond = emission.child ("per_second").attribute ("value").as_float ();

        const pugi::xml_node particle = node.child ("particle");
        const pugi::xml_node life = particle.child ("life_time");
        e.lifeMin = minOf (life);
        e.lifeMax = maxOf (life);
        const pugi::xml_node speed = particle.child ("speed");
        e.speedMin = minOf (speed);
        e.speedMax = maxOf (speed);
        const pugi::xml_node acceleration = particle.child ("acceleration");
        e.accelerationMin = minOf (acceleration);
        e.accelerationMax = maxOf (acceleration);
        // Data give the tangential acceleration in degrees.
        const pugi::xml_node tangential = particle.child ("acceleration_tangential");
        // Only this pair is converted; direction, spread, angle and spin are passed on as written.
        // A min of 90 is stored as about 1.571.
        e.tangentialMin = minOf (tangential) * kDegreesToRadians;
        e.tangentialMax = maxOf (tangential) * kDegreesToRadians;
        const pugi::xml_node gravity = particle.child ("gravitation");
        e.gravityMin = minOf (gravity);
        e.gravityMax = maxOf (gravity);
        const pugi::xml_node size = particle.child ("size");
        e.startSize.set (size.attribute ("start_x").as_float (), size.attribute ("start_y").as_float ());
        e.endSize.set (size.attribute ("end_x").as_float (), size.attribute ("end_y").as_float ());
        e.sizeRandom = size.attribute ("random").as_float ();
        const pugi::xml_node angle = particle.child ("angle");
        e.angleMin = minOf (angle);
        e.angleMax = maxOf (angle);
        const pugi::xml_node spin = particle.child ("spin");
        e.spinMin = minOf (spin);
        e.spinMax = maxOf (spin);
        const pugi::xml_node color = particle.child ("color");
        e.startColor = readColor (color.attribute ("start"), e.startColor);
        // Must follow the start colour: the fallback is the value just read, not the default
        // white. With only start="FF00FF00" both ends are opaque green.
        e.endColor = readColor (color.attribute ("end"), e.startColor);
        e.colorRandom = color.attribute ("random").as_float ();
    }
    system->setEmitter (e);
    return true;
}

bool ZCParticles::loadImpact (const pugi::xml_node& node)
{
    // Any other type, or a missing one, which reads as 0, leaves the present impact in place.
    if (node.empty () || !system || node.attribute ("type").as_int () != 1)
        return false;
    auto* magnet = new ZEK::ZC_APARTICLE_IMPACT_MAGNET;
    magnet->name = node.attribute ("name").as_string ();
    magnet->setAttraction (node.attribute ("attraction").as_float ());
    const ZS_VECTOR2f at (std::string (node.attribute ("position").as_string ()));
    magnet->setPosition (at.x, at.y);
    // The system can still hold the old pointer at this moment, so setImpact has to follow before
    // the system is updated again. On a first load the pointer is null and delete does nothing.
    delete impact;
    impact = magnet;
    system->setImpact (impact);
    return true;
}

void ZCParticles::update ()
{
    // system is null until a derived constructor sets it, hence this test in each of the
    // forwarding methods.
    if (system)
        system->update ();
}

void ZCParticles::draw ()
{
    if (system)
        system->draw ();
}

int ZCParticles::start ()
{
    return system ? system->start () : 0;
}

int ZCParticles::stop ()
{
    return system ? system->stop () : 0;
}

void ZCParticles::setPosition (float x, float y)
{
    if (system)
        system->setPosition (x, y);
}

ZS_VECTOR2f* ZCParticles::getPosition ()
{
    return system ? system->getPosition () : nullptr;
}

bool ZCParticles::restore ()
{
    // The result is dropped; a caller that must know whether the real texture was found calls
    // restoreTexture itself.
    restoreTexture ();
    return true;
}

bool ZCParticles::release ()
{
    releaseTexture ();
    return true;
}

// --- ZCParticlesSprite ---

ZCParticlesSprite::ZCParticlesSprite ()
{
    // The null transform makes the quad create and own one. Without a default texture init is
    // skipped, the quad has no transform yet, and setParentTransform has no effect until a later
    // load makes one.
    if (ZS_TEXTURE* const texture = defaultTexture ())
        quad.init (texture, nullptr);
    auto* look = new ZEK::ZC_APARTICLE_SYSTEM_S;
    look->quad = &quad;
    system = look;
}

ZCParticlesSprite::~ZCParticlesSprite ()
{
    // The system points at the member quad. Members are destroyed after this body, so deleting the
    // system here means it goes first.
    delete system;
    system = nullptr;
}

ZCParticles* ZCParticlesSprite::create ()
{
    return new ZCParticlesSprite;
}

void ZCParticlesSprite::registerType ()
{
    // Assigning through the index means a repeated registration just writes the same creator
    // again.
    typeRegistry ()["sprite"] = &ZCParticlesSprite::create;
}

const std::string& ZCParticlesSprite::getType () const
{
    // Static, since the caller gets a reference that must outlive the call.
    static const std::string type = "sprite";
    return type;
}

void ZCParticlesSprite::setParentTransform (ZS_TRANSFORM* parent)
{
    if (quad.transform)
        quad.transform->parent = parent;
}

ZS_TRANSFORM* ZCParticlesSprite::getTransform ()
{
    return quad.transform;
}

bool ZCParticlesSprite::loadLook (const pugi::xml_node& effect)
{
    return loadTexture (effect.child ("texture"));
}

bool ZCParticlesSprite::loadTexture (const pugi::xml_node& node)
{
    if (node.empty ())
        return false;
    image = node.attribute ("image").as_string ();
    ZS_TEXTURE* const texture = defaultTexture ();
    // texX1 alone decides whether a region is used; other coordinates that are missing then read
    // as 0.
    if (node.attribute ("texX1"))
    {
        const float x1 = node.attribute ("texX1").as_float ();
        const float y1 = node.attribute ("texY1").as_float ();
        const float x2 = node.attribute ("texX2").as_float ();
        const float y2 = node.attribute ("texY2").as_float ();
        ZEK::ZS_TEXTURE_REGION region;
        region.texture = texture;
        region.rotated = node.attribute ("tex_rotate").as_bool ();
        const float w = texture ? float (texture->width) : 0.0f;
        const float h = texture ? float (texture->height) : 0.0f;
        // With the 16 by 16 default texture, texX1 0.25 and texX2 0.75 give 0.5 * 16 = 8 pixels.
        // fabs keeps the size positive when the edges are given in reverse, while the region keeps
        // their order and so shows the picture mirrored.
        region.width = std::fabs (x2 - x1) * w;
        region.height = std::fabs (y2 - y1) * h;
        if (region.rotated)
            std::swap (region.width, region.height);
        region.top = y1;
        region.right = x2;
        region.left = x1;
        region.bottom = y2;
        // Passing the quad's own transform makes initRegion keep it, and with it the parent set
        // earlier; null would replace it with a new one.
        quad.initRegion (&region, quad.transform);
        // Overrides the pixel size initRegion has just set, which came from the default texture
        // and not from the named image.
        quad.setSize (system->emitter.startSize);
    }
    else if (texture)
        quad.init (texture, quad.transform);
    // A missing attribute leaves the quad's present blending as it is.
    if (node.attribute ("multyply"))
        quad.setAdditive (node.attribute ("multyply").as_bool ());
    quad.renderState.filter = kAnisotropic;
    // After the sizing, because the anchor is worked out from the quad's present size and setSize
    // does not move it.
    quad.setHotSpot (ZEK::HS_MID, 0.0f, 0.0f);
    return true;
}

bool ZCParticlesSprite::restoreTexture ()
{
    if (quad.texture != defaultTexture ())
        return true;
    if (!g_repository)
        return false;
    ZS_TEXTURE* const texture = g_repository->acquireTexture (image.c_str ());
    // The repository answers a missing picture with the default texture.
    if (!texture || texture == defaultTexture ())
        return false;
    // Only the texture is exchanged; init would also reset the size, the colour and the texture
    // coordinates.
    quad.setTexture (texture);
    return true;
}

bool ZCParticlesSprite::releaseTexture ()
{
    ZS_TEXTURE* const fallback = defaultTexture ();
    if (quad.texture == fallback)
        return true;
    // The quad goes back to the default texture whatever the repository answers, so it does not
    // keep pointing at a texture it has given up.
    const bool released = g_repository && g_repository->releaseTexture (quad.texture);
    quad.setTexture (fallback);
    return released;
}

// --- ZCParticlesFont ---

ZCParticlesFont::ZCParticlesFont ()
{
    auto* look = new ZEK::ZC_APARTICLE_SYSTEM_FONT;
    look->font = &font;
    system = look;
}

ZCParticlesFont::~ZCParticlesFont ()
{
    // As with the sprite, the system points at a member, here the font, and has to go before it.
    delete system;
    system = nullptr;
}

ZCParticles* ZCParticlesFont::create ()
{
    return new ZCParticlesFont;
}

void ZCParticlesFont::registerType ()
{
    typeRegistry ()["font"] = &ZCParticlesFont::create;
}

const std::string& ZCParticlesFont::getType () const
{
    static const std::string type = "font";
    return type;
}

void ZCParticlesFont::setParentTransform (ZS_TRANSFORM* parent)
{
    font.setParentTransform (parent);
}

ZS_TRANSFORM* ZCParticlesFont::getTransform ()
{
    // Not null even before loading, unlike the sprite's, because the font holds its transform by
    // value.
    return &font.transform;
}

bool ZCParticlesFont::loadLook (const pugi::xml_node& effect)
{
    return loadFont (effect.child ("font"));
}

bool ZCParticlesFont::loadFont (const pugi::xml_node& node)
{
    if (node.empty () || !g_repository)
        return false;
    pugi::xml_document* const document = g_repository->acquireXml (node.attribute ("xml").as_string ());
    if (!document)
        return false;
    image = node.attribute ("image").as_string ();
    // Glyphs are laid out on the default texture for now; image is only remembered until
    // restoreTexture asks for it.
    font.load (document, defaultTexture (), kFontChars);
    // Given back at once, so the font must take everything it needs from the document during load.
    g_repository->release (document);
    return true;
}

bool ZCParticlesFont::restoreTexture ()
{
    // Once a real texture is shown, a further call stops here and takes nothing more from the
    // repository.
    if (font.getTexture () != defaultTexture () || !g_repository)
        return false;
    font.setTexture (g_repository->acquireTexture (image.c_str ()));
    return true;
}

bool ZCParticlesFont::releaseTexture ()
{
    if (g_repository)
        g_repository->releaseTexture (font.getTexture ());
    font.setTexture (defaultTexture ());
    return true;
}

void ZCParticlesFont::setText (const std::string& utf8)
{
    // The cast holds because this class's constructor makes exactly that type of system. The text
    // is turned into wchar_t units, whose width depends on the platform.
    static_cast<ZEK::ZC_APARTICLE_SYSTEM_FONT*> (system)->setText (pugi::as_wide (utf8));
}
