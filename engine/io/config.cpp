/*
 * Fetches a resource's bytes from the repository, parses them into a property list and copies out
 * one section. The bytes are held only while parsing.
 */
#include "engine/io/config.h"

#include <exception>

#include "engine/io/repository.h"
#include "engine/io/resource.h"
#include "engine/shell/framework_state.h"

bool ZCConfig::load (const char* resourceName, const char* sectionName)
{
    if (g_repository == nullptr || resourceName == nullptr)
        return false;
    const char* bytes = static_cast<const char*> (g_repository->acquireData (resourceName));
    if (bytes == nullptr)
        return false;
    // The acquired pointer carries no length, so the size comes from the repository entry.
    const ZCResource* entry = g_repository->findEntry (resourceName);
    bool parsed = false;
    try
    {
        parsed = entry != nullptr && all.loadFromBuffer (bytes, entry->size);
    }
    catch (const std::exception&)
    {
        // A damaged list is a missing one: the caller reports it.
    }
    // An exception is swallowed above so that control reaches this release, which balances
    // acquireData.
    g_repository->releaseByName (resourceName);
    if (!parsed)
        return false;
    return sectionName == nullptr || selectSection (sectionName);
}

bool ZCConfig::selectSection (const char* name)
{
    if (name == nullptr || !all.has (name))
        return false;
    const ZEK::gAny* value = all.get (name);
    // The type is checked before getDict, so a plain value under that name leaves section alone.
    if (value->type () != typeid (ZEK::gPlist::Dictionary))
        return false;
    section = all.getDict (name);
    return true;
}
