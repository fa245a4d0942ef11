// Every named particle effect of the game, read once from the effects
// description: each name has exactly one live effect, which the game moves,
// re-texts and starts by name, and which the library updates and draws every
// frame in name order (a stopped effect still moves and draws what is left
// of its particles).
//
// Description: the document element holds one child per effect (its element
// name does not matter): attribute "name" the effect's name, child "system"
// with attribute "type" the registered type ("sprite", "font"); the rest is
// the effect's own description (particles.h).
//
// Filled on the loader thread, used afterwards on the main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/media/particles.h"

namespace pugi
{
class xml_node;
}

class ZCParticleLibrary
{
public:
    std::map<std::string, std::unique_ptr<ZCParticles>> effects; // by name, in byte order

    ZCParticleLibrary () = default;
    ~ZCParticleLibrary () = default;
    ZCParticleLibrary (const ZCParticleLibrary&) = delete;
    ZCParticleLibrary& operator= (const ZCParticleLibrary&) = delete;

    // A new effect of the registered type (exact name); null for an unknown type.
    static ZCParticles* createParticles (const std::string& type);

    // Every child of root becomes an effect; a child of an unknown type, one
    // that does not load, and one whose name is held already (the first
    // stays) are left out. False only for an empty node.
    bool load (const pugi::xml_node& root);
    bool has (const std::string& name) const;
    // Null for a name the library does not hold.
    ZCParticles* find (const std::string& name) const;
    // 1 started, 0 already running or not held.
    int start (const std::string& name);
    // Nothing for a name not held.
    void stop (const std::string& name);
    void updateAll ();
    void drawAll ();
    // restore of every effect: true.
    bool restoreTextures ();
    void releaseTextures ();
};
