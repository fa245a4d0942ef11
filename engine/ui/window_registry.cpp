/*
 * Lookup goes through the same accessor as registration, so both see one table.
 */
#include "engine/ui/window_registry.h"

std::map<std::string, ZCWindowCreatorRegistry::Creator>& ZCWindowCreatorRegistry::map ()
{
    static std::map<std::string, Creator> creators;
    return creators;
}

ZCWindowCreatorRegistry::Creator ZCWindowCreatorRegistry::find (const std::string& type)
{
    const auto& creators = map ();
    // Unlike operator[], this adds no null entry for an unknown name.
    const auto found = creators.find (type);
    return found != creators.end () ? found->second : nullptr;
}
