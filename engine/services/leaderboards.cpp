/*
 * Fills a name-to-id map from an XML resource and answers lookups from it, so getId finds nothing
 * until load has run.
 */
#include "engine/services/leaderboards.h"

#include <pugixml.hpp>

#include "engine/io/repository.h"
#include "engine/shell/framework_state.h"

ZCLeaderboards::~ZCLeaderboards ()
{
    // Without a repository there is nothing to hand the document back to.
    if (document != nullptr && g_repository != nullptr)
        g_repository->release (document);
}

bool ZCLeaderboards::load (const std::string& resourceName)
{
    pugi::xml_document* loaded = g_repository != nullptr ? g_repository->acquireXml (resourceName.c_str ()) : nullptr;
    ZEK::checkXmlLoaded (loaded, resourceName.c_str ());
    // A second load keeps one reference only.
    if (document != nullptr)
        g_repository->release (document);
    document = loaded;
    for (pugi::xml_node child : document->document_element ().children ())
    {
        const pugi::xml_attribute name = child.attribute ("name");
        const pugi::xml_attribute id = child.attribute ("leaderboard_id");
        // emplace leaves an existing key alone, so entries from an earlier load also win over this
        // one.
        if (name && id)
            ids.emplace (name.value (), id.value ());
    }
    return true;
}

std::string ZCLeaderboards::getId (const std::string& name) const
{
    const auto found = ids.find (name);
    return found == ids.end () ? std::string () : found->second;
}
