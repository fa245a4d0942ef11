/*
 * Holds the particle effects by name and passes start, stop, update, draw and texture calls on to
 * them. load asks the type registry for a new effect, lets it read its own node and keeps it only
 * if that succeeds. The map owns the effects; find lends plain pointers.
 */
#include "engine/media/particle_library.h"

#include <pugixml.hpp>

ZCParticles* ZCParticleLibrary::createParticles (const std::string& type)
{
    // The registry maps a type name to a function that makes the effect; the caller owns the
    // result.
    const auto& types = ZCParticles::typeRegistry ();
    const auto found = types.find (type);
    return found == types.end () ? nullptr : found->second ();
}

bool ZCParticleLibrary::load (const pugi::xml_node& root)
{
    if (root.empty ())
        return false;
    for (const pugi::xml_node& child : root.children ())
    {
        if (child.type () != pugi::node_element)
            continue;
        const std::string name = child.attribute ("name").as_string ();
        // As with fonts, the first effect of a name is the one kept.
        if (has (name))
            continue;
        // Owned from birth, so an effect that fails to load is deleted at the end of this pass.
        std::unique_ptr<ZCParticles> effect (createParticles (child.child ("system").attribute ("type").as_string ()));
        if (effect && effect->load (child))
            effects.emplace (name, std::move (effect));
    }
    return true;
}

bool ZCParticleLibrary::has (const std::string& name) const
{
    return effects.count (name) != 0;
}

ZCParticles* ZCParticleLibrary::find (const std::string& name) const
{
    const auto found = effects.find (name);
    return found == effects.end () ? nullptr : found->second.get ();
}

int ZCParticleLibrary::start (const std::string& name)
{
    ZCParticles* const effect = find (name);
    // A caller cannot tell an unknown name from an effect already running: both give 0.
    return effect ? effect->start () : 0;
}

void ZCParticleLibrary::stop (const std::string& name)
{
    if (ZCParticles* const effect = find (name))
        effect->stop ();
}

void ZCParticleLibrary::updateAll ()
{
    for (auto& entry : effects)
        entry.second->update ();
}

void ZCParticleLibrary::drawAll ()
{
    for (auto& entry : effects)
        entry.second->draw ();
}

bool ZCParticleLibrary::restoreTextures ()
{
    for (auto& entry : effects)
        entry.second->restore ();
    return true;
}

void ZCParticleLibrary::releaseTextures ()
{
    for (auto& entry : effects)
        entry.second->release ();
}
