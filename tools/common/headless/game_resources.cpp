#include "tools/common/headless/game_resources.h"

#include <exception>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/variant.h"
#include "engine/io/config.h"
#include "engine/io/repository.h"
#include "engine/io/resource.h"
#include "engine/shell/framework_state.h"
#include "game/app/game_callbacks.h"
#include "game/app/services.h"
#include "tools/common/headless/game_files.h"
#include "tools/common/headless/xml_resource.h"

namespace
{
// A text value of a list; empty when absent or of another kind.
std::string textOf (const ZEK::gPlist& list, const char* key)
{
    const ZEK::gAny* value = list.get (key);
    if (value == nullptr)
        return std::string ();
    const std::string* held = boost::any_cast<std::string> (static_cast<const boost::any*> (value));
    return held ? *held : std::string ();
}

// 1 (newly mounted) and -110 (already mounted) both leave the group usable.
bool mounted (int result)
{
    return result == 1 || result == -110;
}

// game.plist of the main repository: its "lang" and "edition".
bool readGameSettings (StartupSettings& settings, std::string& error)
{
    unsigned size = 0;
    const char* bytes = static_cast<const char*> (g_repository->acquireData (dataset::kSettings, &size));
    if (bytes == nullptr)
    {
        error = std::string (dataset::kSettings) + ": missing";
        return false;
    }
    ZEK::gPlist list;
    bool parsed = false;
    try
    {
        parsed = list.loadFromBuffer (bytes, size);
    }
    catch (const std::exception&)
    {
        // A damaged list is reported like an unreadable one.
    }
    g_repository->releaseByName (dataset::kSettings);
    if (!parsed)
    {
        error = std::string (dataset::kSettings) + ": not a property list";
        return false;
    }
    settings.lang = textOf (list, "lang");
    settings.edition = textOf (list, "edition");
    if (settings.lang.empty () || settings.edition.empty ())
    {
        error = std::string (dataset::kSettings) + ": no \"lang\" or \"edition\" text";
        return false;
    }
    return true;
}

const char kNothingToMount[] = "Resources: nothing to mount";

// The main repository mounts only when Resources/ holds files of its own.
bool mountMain ()
{
    return mounted (g_repository->load (""));
}

// What the game mounts after the main repository, game.plist's settings first.
bool mountAfterMain (StartupSettings& settings, std::string& error)
{
    if (!readGameSettings (settings, error))
        return false;
    if (!g_repository->findEntry (dataset::kResourceList))
    {
        error = std::string (dataset::kResourceList) + ": missing";
        return false;
    }
    // The language folder decides the texts; the game does not start without it.
    const std::string languageFolder = "data/" + settings.lang;
    // One folder name: a "lang" with a slash would mount some other folder.
    if (settings.lang.find ('/') != std::string::npos)
    {
        error = languageFolder + ": the language folder does not mount";
        return false;
    }
    gcServices::getSettings ()->setString ("lang", settings.lang.c_str ());
    if (!gcServices::loadResourceList (dataset::kResourceList))
    {
        error = languageFolder + ": the language folder does not mount";
        return false;
    }
    return true;
}
}

bool mountStartupResources (StartupSettings& settings, std::string& error)
{
    // The game's own start-up mounts. A start-up group without files of its
    // own (data/ holds only folders) mounts nothing; what is missing shows
    // when its resources are read.
    if (!mountStartupGroups ())
    {
        error = kNothingToMount;
        return false;
    }
    return mountAfterMain (settings, error);
}

bool mountToolResources (const std::vector<std::string>& groups, StartupSettings& settings, std::string& error)
{
    const bool mainMounted = mountMain ();
    if (mainMounted && g_repository->findEntry (dataset::kSettings))
    {
        mountStartupGroups ();
        if (!mountAfterMain (settings, error))
            return false;
    }
    // Every group is tried before one is blamed: when none mounts and the
    // main repository did not either, the folder itself is what is wrong.
    bool any = mainMounted;
    std::string missing;
    for (const std::string& group : groups)
        if (mounted (g_repository->load (group.c_str ())))
            any = true;
        else if (missing.empty ())
            missing = group;
    if (!any)
        error = kNothingToMount;
    else if (!missing.empty ())
        error = missing + ": the group does not mount";
    return any && missing.empty ();
}

bool selectEdition (const std::string& name, std::string& error)
{
    ZCConfig editions;
    if (!editions.load (dataset::kEditions, nullptr))
    {
        error = std::string (dataset::kEditions) + ": missing or not a property list";
        return false;
    }
    if (!editions.selectSection (name.c_str ()))
    {
        error = std::string (dataset::kEditions) + ": no edition \"" + name + "\"";
        return false;
    }
    *gcServices::getEditionProperties () = editions.section;
    gcServices::setChainVariant (gcServices::editionFlag ("chain") ? 1 : 0);
    return true;
}

bool loadCardFaces (std::string& error)
{
    if (!gcServices::loadCardFaces ())
    {
        error = std::string (dataset::kCardFaces) + ": missing";
        return false;
    }
    return true;
}

bool mountPack (const std::string& folder, std::string& background, std::string& error)
{
    if (folder.empty () || !mounted (g_repository->load (folder.c_str ())))
    {
        error = folder + ": the pack does not mount";
        return false;
    }
    const std::string name = folder + " Description.xml";
    XmlResource description (name);
    if (!description.document)
    {
        error = name + ": missing";
        return false;
    }
    for (pugi::xml_node item = description.root ().child ("resource_list").first_child (); item;
         item = item.next_sibling ())
        if (pugi::xml_attribute value = item.attribute ("value"))
            g_repository->load (value.value ());
    background = description.root ().child ("pack").attribute ("background").value ();
    return true;
}

std::string editionText (const char* key)
{
    return gcServices::editionText (key);
}
