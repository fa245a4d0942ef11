// Particle effects: one particle system with its emitter and optional impact,
// read from an XML description, drawn either as textured quads (sprite) or
// as a line of text in a bitmap font (font, the score pop-ups). The game sets
// an effect's position (and text), starts it, and the particle library
// updates and draws it every frame.
//
// Description (an element of any name):
//   system   type, name, loop, position "x y", emission_time, emission_delay,
//            count_max, frame_count, row, col, frame_per_second
//   emitter  name; children emission (direction, spread, per_second: "value")
//            and particle (life_time, speed, acceleration,
//            acceleration_tangential, gravitation, angle, spin: "min" "max";
//            size: start_x start_y end_x end_y random; color: start, end as
//            hexadecimal AARRGGBB, random). Without "emission" the emitter
//            keeps its defaults; with it, a missing value reads as 0, except
//            that a missing colour "start" keeps opaque white and a missing
//            "end" takes the start colour.
//   impact   optional: type (1 makes a magnet), name, attraction, position
//   texture  sprite look: image, texX1 texY1 texX2 texY2 (a region, used when
//            texX1 is there), tex_rotate, multyply (additive blending)
//   font     font look: xml (a BMFont document resource), image
// Booleans are true when the text starts with 1, t, T, y or Y; missing
// attributes read as 0, false or empty.
#pragma once

#include <map>
#include <string>

#include "engine/data/math.h"
#include "engine/media/font.h"
#include "engine/media/particle_system.h"
#include "engine/media/quad.h"

namespace pugi
{
class xml_node;
}

class ZCParticles
{
public:
    using Creator = ZCParticles* (*)();

    ZEK::ZC_APARTICLE_SYSTEM* system = nullptr; // owned; deleted by the derived destructors
    ZEK::ZC_APARTICLE_IMPACT* impact = nullptr; // owned

    ZCParticles () = default;
    virtual ~ZCParticles ();
    ZCParticles (const ZCParticles&) = delete;
    ZCParticles& operator= (const ZCParticles&) = delete;

    // "sprite" or "font".
    virtual const std::string& getType () const = 0;
    // The parent of the look's transform.
    virtual void setParentTransform (ZS_TRANSFORM* parent) = 0;
    virtual ZS_TRANSFORM* getTransform () = 0;
    // Reads the look's child of the description; false when it is missing or unusable.
    virtual bool loadLook (const pugi::xml_node& effect) = 0;
    // Takes the look's texture from the repository.
    virtual bool restoreTexture () = 0;
    // Gives it back; the look shows the default texture again.
    virtual bool releaseTexture () = 0;

    // Type name -> creator, filled with "sprite" and "font" before main.
    static std::map<std::string, Creator>& typeRegistry ();

    // False for an empty element, a missing or empty "system" or "emitter",
    // or a look that does not load. The impact's result does not count.
    bool load (const pugi::xml_node& effect);
    bool loadSystem (const pugi::xml_node& node);
    bool loadEmitter (const pugi::xml_node& node);
    // A magnet for type 1, owned by the effect and handed to the system.
    bool loadImpact (const pugi::xml_node& node);

    void update ();
    void draw ();
    int start ();
    int stop ();
    // Later particles are born there; live ones keep their positions.
    void setPosition (float x, float y);
    ZS_VECTOR2f* getPosition ();
    // restoreTexture, then true.
    bool restore ();
    // releaseTexture, then true.
    bool release ();
};

// Every particle is the one quad, moved, sized and coloured for each.
class ZCParticlesSprite : public ZCParticles
{
public:
    ZEK::ZC_QUAD quad;          // on the renderer's default texture until restored
    std::string image;          // texture resource name

    ZCParticlesSprite ();
    ~ZCParticlesSprite () override;

    static ZCParticles* create ();
    static void registerType ();

    const std::string& getType () const override;
    void setParentTransform (ZS_TRANSFORM* parent) override;
    ZS_TRANSFORM* getTransform () override;
    bool loadLook (const pugi::xml_node& effect) override;
    // The child "texture": image, optional region, rotation and blending.
    bool loadTexture (const pugi::xml_node& node);
    // True once the quad shows a real texture; false when the repository
    // has none by the name (the particles then draw with the default one).
    bool restoreTexture () override;
    // The repository's answer for a real texture; true with the default one.
    bool releaseTexture () override;
};

// Every particle prints the same text through the one font.
class ZCParticlesFont : public ZCParticles
{
public:
    std::string image;          // texture resource name of the font's page
    ZCFont font;

    ZCParticlesFont ();
    ~ZCParticlesFont () override;

    static ZCParticles* create ();
    static void registerType ();

    const std::string& getType () const override;
    void setParentTransform (ZS_TRANSFORM* parent) override;
    ZS_TRANSFORM* getTransform () override;
    bool loadLook (const pugi::xml_node& effect) override;
    // The child "font": the BMFont document by "xml" (600 characters) and the page name.
    bool loadFont (const pugi::xml_node& node);
    // True when it took the texture (the font showed the default one), false
    // once the font already shows a real texture.
    bool restoreTexture () override;
    bool releaseTexture () override;

    // The text of every particle, from UTF-8; printed literally.
    void setText (const std::string& utf8);
};
