#include "tools/dataset_tool/services_verbs.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/property_map.h"
#include "engine/data/strings.h"
#include "engine/io/repository.h"
#include "engine/services/ad_manager.h"
#include "engine/services/game_center.h"
#include "engine/services/leaderboards.h"
#include "engine/services/store_items.h"
#include "engine/services/text_flag.h"
#include "engine/services/trophies.h"
#include "engine/shell/framework_state.h"
#include "tools/common/headless/game_resources.h"
#include "tools/common/headless/headless_engine.h"
#include "tools/common/headless/xml_resource.h"
#include "tools/common/tool_cli.h"

namespace
{
constexpr const char kShopItems[] = "data/share/main/other shop_items.xml";

const char kTrophiesUsage[] =
    "usage: dataset_tool trophies DIR [TROPHY=TYPE:VALUE[:NAME]|reset]... [--password TEXT] [--edition NAME]\n"
    "       TYPE: bool, float, int or uint\n";
const char kStoreUsage[] =
    "usage: dataset_tool store DIR [NAME:COUNT|store.ITEM.PROPERTY]... [--password TEXT] [--edition NAME]\n";
const char kServicesUsage[] =
    "usage: dataset_tool services DIR [--ads RESOURCE] [NAME]... [--password TEXT] [--edition NAME]\n";

// The command line every verb shares, plus --ads for services.
struct VerbArgs
{
    std::string dir;
    bool passwordGiven = false;
    std::string password;
    std::string edition; // empty: game.plist's
    bool adsGiven = false;
    std::string ads;
    std::vector<std::string> operands; // after DIR, in order
};

// False for an unknown or repeated option, one without its value, or no DIR.
bool parseVerbArgs (int argc, char** argv, bool acceptAds, VerbArgs& args)
{
    bool editionGiven = false;
    bool dirGiven = false;
    for (int i = 0; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--password")
        {
            if (args.passwordGiven || !hasValue)
                return false;
            args.passwordGiven = true;
            args.password = argv[++i];
        }
        else if (arg == "--edition")
        {
            if (editionGiven || !hasValue || argv[i + 1][0] == '\0')
                return false;
            editionGiven = true;
            args.edition = argv[++i];
        }
        else if (acceptAds && arg == "--ads")
        {
            if (args.adsGiven || !hasValue || argv[i + 1][0] == '\0')
                return false;
            args.adsGiven = true;
            args.ads = argv[++i];
        }
        else if (arg.size () > 1 && arg[0] == '-')
            return false;
        else if (!dirGiven)
        {
            dirGiven = true;
            args.dir = arg;
        }
        else
            args.operands.push_back (arg);
    }
    return dirGiven && !args.dir.empty ();
}

// The engine without a display, the folder mounted as the game mounts it at
// start-up and the edition selected into the services record.
struct VerbSetup
{
    ZCHeadlessEngine engine;
    std::string edition;

    // False after a report on stderr.
    bool open (const char* tool, const VerbArgs& args)
    {
        std::string why;
        if (!engine.open (args.dir, why))
            return failed (tool, args.dir, why);
        if (args.passwordGiven)
            engine.repository->archivePassword = args.password;
        gStartupSettings settings;
        if (!mountStartupResources (settings, why))
            return failed (tool, args.dir, why);
        edition = args.edition.empty () ? settings.edition : args.edition;
        return selectEdition (edition, why) || failed (tool, args.dir, why);
    }

private:
    static bool failed (const char* tool, const std::string& dir, const std::string& why)
    {
        ZEK::toolFail (tool, dir, why);
        return false;
    }
};

// The description's document (held by xml), or null after a report naming it.
pugi::xml_document* readDescription (const char* tool, const std::string& name, const XmlResource& xml)
{
    if (xml.document)
        return xml.document;
    const bool present = g_repository->findEntry (name.c_str ()) != nullptr;
    ZEK::toolFail (tool, name, present ? "cannot be read or is not XML" : "missing");
    return nullptr;
}

// The edition's text naming a description; empty after a report.
std::string editionDescription (const char* tool, const VerbSetup& setup, const char* key)
{
    const std::string name = editionText (key);
    if (name.empty ())
        ZEK::toolFail (tool, "edition \"" + setup.edition + "\"", std::string ("no \"") + key + "\" text");
    return name;
}

std::string real (double value)
{
    char text[40];
    std::snprintf (text, sizeof text, "%.9g", value);
    return text;
}

const char* flag (bool value)
{
    return value ? "1" : "0";
}

// Runs body, turning what a reader raises on damaged data into a failure.
template <class Body>
int guarded (const char* tool, const std::string& dir, Body body)
{
    try
    {
        return body ();
    }
    catch (const std::exception& e)
    {
        return ZEK::toolFail (tool, dir, std::string ("damaged data: ") + e.what ());
    }
}

// ---- trophies --------------------------------------------------------------

constexpr const char* kTrophiesTool = "dataset_tool trophies";

struct TrophyAction
{
    bool reset = false;
    std::string trophy;
    ZEK::G_TROPHY_CONDITION event;
};

// TROPHY=TYPE:VALUE[:NAME]; the value is read as a condition's value of that
// type, the event's other fields stay 0.
bool parseTrophyEvent (const std::string& text, TrophyAction& action)
{
    const size_t equals = text.find ('=');
    if (equals == std::string::npos)
        return false;
    action.trophy = text.substr (0, equals);
    const size_t typeEnd = text.find (':', equals + 1);
    if (typeEnd == std::string::npos)
        return false;
    const std::string type = text.substr (equals + 1, typeEnd - equals - 1);
    const size_t valueEnd = text.find (':', typeEnd + 1);
    const std::string value =
        text.substr (typeEnd + 1, valueEnd == std::string::npos ? std::string::npos : valueEnd - typeEnd - 1);
    if (valueEnd != std::string::npos)
        action.event.name = text.substr (valueEnd + 1);
    if (type == "bool")
        action.event.boolValue = ZEK::textFlag (value.c_str ());
    else if (type == "float")
        action.event.floatValue = ZEK::stringToFloat (value);
    else if (type == "int")
        action.event.intValue = ZEK::stringToInt (value);
    else if (type == "uint")
        action.event.uintValue = ZEK::stringToUint (value);
    else
        return false;
    return true;
}

std::string conditionValue (const ZEK::G_TROPHY_CONDITION& condition)
{
    switch (condition.valueType)
    {
    case ZEK::TVT_FLOAT:
        return real (condition.floatValue);
    case ZEK::TVT_INT:
        return std::to_string (condition.intValue);
    case ZEK::TVT_UINT:
        return std::to_string (condition.uintValue);
    default:
        return flag (condition.boolValue);
    }
}

int trophies (const VerbArgs& args, const std::vector<TrophyAction>& actions)
{
    VerbSetup setup;
    if (!setup.open (kTrophiesTool, args))
        return ZEK::kToolFailure;
    const std::string name = editionDescription (kTrophiesTool, setup, "trophies");
    if (name.empty ())
        return ZEK::kToolFailure;
    const XmlResource xml (name);
    if (!readDescription (kTrophiesTool, name, xml))
        return ZEK::kToolFailure;
    ZCTrophyList list;
    if (!list.load (xml.root ()))
        return ZEK::toolFail (kTrophiesTool, name, "no root element");

    for (size_t index = 0; index < list.trophies.size (); ++index)
    {
        const ZEK::G_TROPHY& trophy = *list.trophies[index];
        std::printf ("trophy\tindex=%zu\tname=%s\tgc_id=%s\tdesc=%s\tbonus=%d\tconditions=%zu\topen=%s\tclosed=%s\n",
                     index, trophy.name.c_str (), trophy.gcId.c_str (), trophy.desc.c_str (), int (trophy.bonus),
                     trophy.conditions.size (), trophy.openImage.textureName.c_str (),
                     trophy.closedImage.textureName.c_str ());
    }
    for (size_t index = 0; index < list.trophies.size (); ++index)
        for (const ZEK::G_TROPHY_CONDITION& condition : list.trophies[index]->conditions)
            std::printf ("condition\ttrophy=%zu\tname=%s\ttype=%d\top=%d\tvalue=%s\n", index, condition.name.c_str (),
                         condition.valueType, condition.op, conditionValue (condition).c_str ());

    for (const TrophyAction& action : actions)
    {
        if (action.reset)
        {
            list.resetAll ();
            std::printf ("reset\n");
            continue;
        }
        const ZEK::G_TROPHY* trophy = list.find (action.trophy);
        const std::string ratio = trophy && !trophy->conditions.empty ()
            ? real (ZEK::G_TROPHY::evaluateCondition (trophy->conditions[0], action.event))
            : std::string ("-");
        const bool result = list.update (action.trophy, action.event);
        std::printf ("update\ttrophy=%s\tratio=%s\tresult=%s\tgot=%s\n", action.trophy.c_str (), ratio.c_str (),
                     flag (result), flag (trophy && trophy->isGot ()));
    }
    return ZEK::kToolSuccess;
}

// ---- store -----------------------------------------------------------------

constexpr const char* kStoreTool = "dataset_tool store";

struct StoreQuery
{
    bool link = false;
    std::string text;  // the link, or the item name
    int count = 0;
};

// Whole decimal text (an optional minus); false for anything else.
bool parseCount (const std::string& text, int& count)
{
    const size_t digits = !text.empty () && text[0] == '-' ? 1 : 0;
    if (text.size () == digits || text.size () > digits + 10 ||
        !std::all_of (text.begin () + long (digits), text.end (), [] (char c) { return c >= '0' && c <= '9'; }))
        return false;
    const long long value = std::stoll (text);
    if (value < -2147483648LL || value > 2147483647LL)
        return false;
    count = int (value);
    return true;
}

bool parseStoreQuery (const std::string& text, StoreQuery& query)
{
    if (text == "store" || text.rfind ("store.", 0) == 0)
    {
        query.link = true;
        query.text = text;
        return true;
    }
    const size_t colon = text.rfind (':');
    if (colon == std::string::npos)
        return false;
    query.text = text.substr (0, colon);
    return parseCount (text.substr (colon + 1), query.count);
}

// Each item and its depth (1 for the top level), in pre-order. The tree is as
// deep as the catalogue reads, so the recursion is bounded.
void preOrder (ZCStoreItem* item, int depth, std::vector<std::pair<ZCStoreItem*, int>>& out)
{
    out.emplace_back (item, depth);
    for (ZCStoreItem* sub : item->subItems)
        preOrder (sub, depth + 1, out);
}

int store (const VerbArgs& args, const std::vector<StoreQuery>& queries)
{
    VerbSetup setup;
    if (!setup.open (kStoreTool, args))
        return ZEK::kToolFailure;
    const XmlResource xml (kShopItems);
    if (!readDescription (kStoreTool, kShopItems, xml))
        return ZEK::kToolFailure;
    ZCStoreItemList list;
    if (!list.load (xml.root ()))
        return ZEK::toolFail (kStoreTool, kShopItems, "no root element");

    std::vector<std::pair<ZCStoreItem*, int>> all;
    for (ZCStoreItem* item : list.items)
        preOrder (item, 1, all);
    for (size_t at = 0; at < all.size (); ++at)
    {
        const ZCStoreItem& item = *all[at].first;
        std::printf ("item\tat=%zu\tdepth=%d\tname=%s\tprice=%d\tvalue=%d\tendless=%s\tannotation=%s\timage=%s\n", at,
                     all[at].second, item.getName ().c_str (), item.getPrice (), item.getValue (),
                     flag (item.lookup ("endless").asBool ()), item.getAnnotation ().c_str (),
                     item.getImage ().c_str ());
    }

    for (const StoreQuery& query : queries)
    {
        if (query.link)
        {
            std::deque<std::string> path = ZEK::splitString (query.text, '.', true);
            path.pop_front (); // "store"
            std::string shown;
            for (size_t i = 0; i < path.size (); ++i)
                shown += (i == 0 ? "" : ".") + path[i];
            const ZCPropertyValue* value = list.getProperty (path);
            std::printf ("link\tpath=%s\tfound=%s\ttext=%s\n", shown.c_str (), flag (value != nullptr),
                         value ? value->asString ().c_str () : "");
            continue;
        }
        const ZCStoreItem* found = list.find (query.text, query.count);
        std::string at = "-";
        for (size_t i = 0; found && i < all.size (); ++i)
            if (all[i].first == found)
                at = std::to_string (i);
        std::printf ("find\tname=%s\tcount=%d\tat=%s\n", query.text.c_str (), query.count, at.c_str ());
    }
    return ZEK::kToolSuccess;
}

// ---- services --------------------------------------------------------------

constexpr const char* kServicesTool = "dataset_tool services";

int services (const VerbArgs& args)
{
    VerbSetup setup;
    if (!setup.open (kServicesTool, args))
        return ZEK::kToolFailure;

    ZCLeaderboards leaderboards;
    const std::string boardsName = editionText ("leaderboard");
    if (!boardsName.empty ())
    {
        // The table's reader ends the program on a missing file: it is looked
        // at first.
        const XmlResource xml (boardsName);
        if (!readDescription (kServicesTool, boardsName, xml))
            return ZEK::kToolFailure;
        leaderboards.load (boardsName);
        for (const auto& [name, id] : leaderboards.ids)
            std::printf ("leaderboard\tname=%s\tid=%s\n", name.c_str (), id.c_str ());
    }
    for (const std::string& name : args.operands)
        std::printf ("id\tname=%s\tid=%s\n", name.c_str (), leaderboards.getId (name).c_str ());

    ZCAdManager& ads = ZCAdManager::instance ();
    if (args.adsGiven)
    {
        const XmlResource xml (args.ads);
        if (!readDescription (kServicesTool, args.ads, xml))
            return ZEK::kToolFailure;
        const pugi::xml_node root = xml.root ();
        // Only "name" is shown: the other settings may be provider keys.
        int index = 0;
        for (pugi::xml_node child = root.first_child (); child; child = child.next_sibling (), ++index)
        {
            ZCPropertyMap settings;
            settings.loadFromXml (child);
            const std::string name = settings.has ("name") ? settings.lookup ("name").asString () : std::string ();
            std::printf ("network\tindex=%d\tname=%s\tid=%d\n", index, name.c_str (),
                         ZCAdManager::networkIdByName (name));
        }
        ads.load (root);
    }
    int registered = 0;
    for (int network = AD_NETWORK_IAD; network <= AD_NETWORK_TAPJOY; ++network)
        registered += ads.hasNetwork (network) ? 1 : 0;
    const bool requested = ads.requestAd (AD_NETWORK_ADMOB, 0, "");
    std::printf ("ads\tregistered=%d\trequest=%s\n", registered, flag (requested));

    ZCGameCenter& center = ZCGameCenter::instance ();
    center.authenticate ();
    std::printf ("gamecenter\tauthenticated=%s\n", flag (center.isAuthenticated ()));
    return ZEK::kToolSuccess;
}
}

int runTrophies (int argc, char** argv)
{
    VerbArgs args;
    if (!parseVerbArgs (argc, argv, false, args))
        return ZEK::toolUsage (kTrophiesUsage);
    std::vector<TrophyAction> actions;
    for (const std::string& operand : args.operands)
    {
        TrophyAction action;
        if (operand == "reset")
            action.reset = true;
        else if (!parseTrophyEvent (operand, action))
            return ZEK::toolUsage (kTrophiesUsage);
        actions.push_back (action);
    }
    return guarded (kTrophiesTool, args.dir, [&] { return trophies (args, actions); });
}

int runStore (int argc, char** argv)
{
    VerbArgs args;
    if (!parseVerbArgs (argc, argv, false, args))
        return ZEK::toolUsage (kStoreUsage);
    std::vector<StoreQuery> queries;
    for (const std::string& operand : args.operands)
    {
        StoreQuery query;
        if (!parseStoreQuery (operand, query))
            return ZEK::toolUsage (kStoreUsage);
        queries.push_back (query);
    }
    return guarded (kStoreTool, args.dir, [&] { return store (args, queries); });
}

int runServices (int argc, char** argv)
{
    VerbArgs args;
    if (!parseVerbArgs (argc, argv, true, args))
        return ZEK::toolUsage (kServicesUsage);
    return guarded (kServicesTool, args.dir, [&] { return services (args); });
}
