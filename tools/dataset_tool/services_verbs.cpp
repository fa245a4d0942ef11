/*
 * Runs three verbs that load a service description out of a data folder, print it as lines on
 * stdout, then try the command line's operands on it. Each verb parses its arguments and operands
 * first, so a malformed command line ends in the usage text before any data is opened. It then
 * opens a VerbSession, on which the lookup of edition texts and resources depends, reads the XML
 * through XmlResource and hands the root to a list, board table or ad manager. Failures are
 * reported where they are found, and callers only pass the status on.
 */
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
#include "tools/common/headless/xml_resource.h"
#include "tools/common/tool_cli.h"
#include "tools/dataset_tool/verb_setup.h"

namespace
{
// A resource name, folder and file parted by a blank. It is fixed here, whereas the trophy and
// leaderboard names come from the edition's texts.
constexpr const char kShopItems[] = "data/share/main/other shop_items.xml";

const char kTrophiesUsage[] =
    "usage: dataset_tool trophies DIR [TROPHY=TYPE:VALUE[:NAME]|reset]... [--password TEXT] [--edition NAME]\n"
    "       TYPE: bool, float, int or uint\n";
const char kStoreUsage[] =
    "usage: dataset_tool store DIR [NAME:COUNT|store.ITEM.PROPERTY]... [--password TEXT] [--edition NAME]\n";
const char kServicesUsage[] =
    "usage: dataset_tool services DIR [--ads RESOURCE] [NAME]... [--password TEXT] [--edition NAME]\n";

// The command line of a verb: the shared options, --ads for services, DIR
// and the operands after it.
struct VerbArgs
{
    VerbOptions options;
    // Kept apart from ads so that a second --ads can be refused.
    bool adsGiven = false;
    std::string ads;
    std::vector<std::string> operands; // after DIR, in order
};

// False for an unknown or repeated option, one without its value, or no DIR.
bool parseVerbArgs (int argc, char** argv, bool acceptAds, VerbArgs& args)
{
    std::vector<std::string> rest (argv, argv + argc);
    // Has to run before the loop below, which refuses any dashed option it does not know,
    // --password and --edition included.
    if (!takeVerbOptions (rest, args.options))
        return false;
    bool dirGiven = false;
    // Only texts of two or more characters that start with a dash count as options, so a lone "-"
    // is an operand. A negative count such as "coins:-3" gets through because its dash is not in
    // front.
    for (size_t i = 0; i < rest.size (); ++i)
    {
        const std::string& arg = rest[i];
        if (acceptAds && arg == "--ads")
        {
            // The value is checked for emptiness as well as presence, since an empty resource name
            // could not be read later.
            if (args.adsGiven || i + 1 >= rest.size () || rest[i + 1].empty ())
                return false;
            args.adsGiven = true;
            args.ads = rest[++i];
        }
        else if (arg.size () > 1 && arg[0] == '-')
            return false;
        else if (!dirGiven)
        {
            // A flag rather than a test of dir for emptiness: an empty first operand still takes
            // the place of DIR and is refused at the end, instead of the next operand sliding into
            // its place.
            dirGiven = true;
            args.options.dir = arg;
        }
        else
            args.operands.push_back (arg);
    }
    return dirGiven && !args.options.dir.empty ();
}

// The description's document (held by xml), or null after a report naming it.
pugi::xml_document* readDescription (const char* tool, const std::string& name, const XmlResource& xml)
{
    // The pointer belongs to xml, so a caller that goes on using it must keep xml alive.
    if (xml.document)
        return xml.document;
    // Looked up only to word the report: an entry that exists but gave no document is damaged, not
    // missing. The repository is dereferenced here, so callers open their session first.
    const bool present = g_repository->findEntry (name.c_str ()) != nullptr;
    ZEK::toolFail (tool, name, present ? "cannot be read or is not XML" : "missing");
    return nullptr;
}

// The description list reads: 0, or the failure after a report naming it.
template <class List> int loadDescription (const char* tool, const std::string& name, const XmlResource& xml, List& list)
{
    if (!readDescription (tool, name, xml))
        return ZEK::kToolFailure;
    if (!list.load (xml.root ()))
        return ZEK::toolFail (tool, name, "no root element");
    return ZEK::kToolSuccess;
}

// The edition's text naming a description; empty after a report.
std::string editionDescription (const char* tool, const VerbSession& session, const char* key)
{
    const std::string name = editionText (key);
    if (name.empty ())
        ZEK::toolFail (tool, "edition \"" + session.edition () + "\"", std::string ("no \"") + key + "\" text");
    return name;
}

// Nine significant digits are enough to tell any two floats apart, at the price of showing their
// rounding: 0.5 prints as 0.5, but 0.1 held as a float prints as 0.100000001.
std::string real (double value)
{
    char text[40];
    std::snprintf (text, sizeof text, "%.9g", value);
    return text;
}

const char* flagText (bool value)
{
    return value ? "1" : "0";
}

// Each operand read by read into a T of its own, in order; false at the
// first one it refuses.
template <class T, class Read>
bool readOperands (const std::vector<std::string>& operands, Read read, std::vector<T>& values)
{
    // The new element is filled in place. A refused operand leaves its half-filled element at the
    // end of values, so the caller must drop the whole vector on false.
    for (const std::string& operand : operands)
        if (!read (operand, values.emplace_back ()))
            return false;
    return true;
}

// ---- trophies --------------------------------------------------------------

constexpr const char* kTrophiesTool = "dataset_tool trophies";

struct TrophyAction
{
    // When set, trophy and event are not looked at.
    bool reset = false;
    std::string trophy;
    ZEK::G_TROPHY_CONDITION event;
};

// TROPHY=TYPE:VALUE[:NAME]; the value is read as a condition's value of that
// type, the event's other fields stay 0.
bool parseTrophyEvent (const std::string& text, TrophyAction& action)
{
    // The first equals sign ends the trophy's name, so the name may hold colons but no equals
    // sign. For "Winner=int:5:games" equals is 6, typeEnd 10 and valueEnd 12, which gives type
    // "int", value "5" and event name "games".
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
    // Everything after the third separator is the name, further colons included.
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

// Prints the one field that valueType selects; any type other than float, int or uint is shown as
// a flag.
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
        return flagText (condition.boolValue);
    }
}

// Prints the list as loaded, then applies the actions to that same list in command-line order, so
// each update sees what earlier ones left behind and a reset between them clears it.
int trophies (const VerbArgs& args, const std::vector<TrophyAction>& actions)
{
    VerbSession session;
    if (session.open (kTrophiesTool, args.options) != ZEK::kToolSuccess)
        return ZEK::kToolFailure;
    const std::string name = editionDescription (kTrophiesTool, session, "trophies");
    if (name.empty ())
        return ZEK::kToolFailure;
    const XmlResource xml (name);
    ZCTrophyList list;
    if (const int status = loadDescription (kTrophiesTool, name, xml, list))
        return status;

    for (size_t index = 0; index < list.trophies.size (); ++index)
    {
        const ZEK::G_TROPHY& trophy = *list.trophies[index];
        VerbLine ("trophy")
            .number ("index", index)
            .text ("name", trophy.name)
            .text ("gc_id", trophy.gcId)
            .text ("desc", trophy.desc)
            .number ("bonus", trophy.bonus)
            .number ("conditions", trophy.conditions.size ())
            .text ("open", trophy.openImage.textureName)
            .text ("closed", trophy.closedImage.textureName);
    }
    // A second pass, so that all trophy lines come before the first condition line; the index ties
    // a condition to its trophy.
    for (size_t index = 0; index < list.trophies.size (); ++index)
        for (const ZEK::G_TROPHY_CONDITION& condition : list.trophies[index]->conditions)
            VerbLine ("condition")
                .number ("trophy", index)
                .text ("name", condition.name)
                .number ("type", condition.valueType)
                .number ("op", condition.op)
                .text ("value", conditionValue (condition));

    for (const TrophyAction& action : actions)
    {
        if (action.reset)
        {
            list.resetAll ();
            VerbLine ("reset");
            continue;
        }
        const ZEK::G_TROPHY* trophy = list.find (action.trophy);
        // Taken before the update and from the first condition only, even if the trophy has more.
        // A dash stands for an unknown trophy or one without conditions.
        const std::string ratio = trophy && !trophy->conditions.empty ()
            ? real (ZEK::G_TROPHY::evaluateCondition (trophy->conditions[0], action.event))
            : std::string ("-");
        // Called for an unknown name too, so the line shows the list's own answer; got is read
        // afterwards and shows the new state.
        const bool result = list.update (action.trophy, action.event);
        VerbLine ("update")
            .text ("trophy", action.trophy)
            .text ("ratio", ratio)
            .flag ("result", result)
            .flag ("got", trophy && trophy->isGot ());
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
    // Counts the sign, so "" and "-" both fail the length test below. At most ten digits may
    // follow, which keeps stoll from overflowing: "9999999999" converts and is then refused by the
    // range check. A plus sign is refused as a non-digit.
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

// Links are recognised first, so "store.a:5" is a link, while "store:5" has no dot after the word
// and asks for an item named "store" with count 5.
bool parseStoreQuery (const std::string& text, StoreQuery& query)
{
    if (text == "store" || text.rfind ("store.", 0) == 0)
    {
        query.link = true;
        query.text = text;
        return true;
    }
    // The last colon parts name and count, so "a:b:3" means item "a:b" with count 3.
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
    // The parent goes in before its children: A holding B and C, followed by D, gives positions 0
    // to 3 with depths 1, 2, 2, 1.
    out.emplace_back (item, depth);
    for (ZCStoreItem* sub : item->subItems)
        preOrder (sub, depth + 1, out);
}

int store (const VerbArgs& args, const std::vector<StoreQuery>& queries)
{
    VerbSession session;
    if (session.open (kStoreTool, args.options) != ZEK::kToolSuccess)
        return ZEK::kToolFailure;
    const XmlResource xml (kShopItems);
    ZCStoreItemList list;
    if (const int status = loadDescription (kStoreTool, kShopItems, xml, list))
        return status;

    // Borrowed pointers into list. The positions serve twice, as the at of the item lines and to
    // name what a find query returned.
    std::vector<std::pair<ZCStoreItem*, int>> all;
    for (ZCStoreItem* item : list.items)
        preOrder (item, 1, all);
    for (size_t at = 0; at < all.size (); ++at)
    {
        const ZCStoreItem& item = *all[at].first;
        VerbLine ("item")
            .number ("at", at)
            .number ("depth", all[at].second)
            .text ("name", item.getName ())
            .number ("price", item.getPrice ())
            .number ("value", item.getValue ())
            .flag ("endless", item.lookup ("endless").asBool ())
            .text ("annotation", item.getAnnotation ())
            .text ("image", item.getImage ());
    }

    for (const StoreQuery& query : queries)
    {
        if (query.link)
        {
            // "store.coins.price" becomes the path coins, price once its first part is dropped; a
            // bare "store" leaves an empty path.
            std::deque<std::string> path = ZEK::splitString (query.text, '.', true);
            path.pop_front (); // "store"
            std::string shown;
            for (size_t i = 0; i < path.size (); ++i)
                shown += (i == 0 ? "" : ".") + path[i];
            // Null means no such property; the found flag tells that apart from a property whose
            // text is empty.
            const ZCPropertyValue* value = list.getProperty (path);
            VerbLine ("link")
                .text ("path", shown)
                .flag ("found", value != nullptr)
                .text ("text", value ? value->asString () : std::string ());
            continue;
        }
        // The result is matched by address, not by name, so items sharing a name still get their
        // own position. A null result skips the loop and leaves the dash.
        const ZCStoreItem* found = list.find (query.text, query.count);
        std::string at = "-";
        for (size_t i = 0; found && i < all.size (); ++i)
            if (all[i].first == found)
                at = std::to_string (i);
        VerbLine ("find").text ("name", query.text).number ("count", query.count).text ("at", at);
    }
    return ZEK::kToolSuccess;
}

// ---- services --------------------------------------------------------------

constexpr const char* kServicesTool = "dataset_tool services";

int services (const VerbArgs& args)
{
    VerbSession session;
    if (session.open (kServicesTool, args.options) != ZEK::kToolSuccess)
        return ZEK::kToolFailure;

    // Both descriptions are looked at before anything is printed; the
    // table's reader would end the program on a missing file.
    const std::string boardsName = editionText ("leaderboard");
    // An edition without this text is accepted, unlike in trophies. The temporary XmlResource dies
    // with this condition, so the returned pointer is only tested, never kept.
    if (!boardsName.empty () && !readDescription (kServicesTool, boardsName, XmlResource (boardsName)))
        return ZEK::kToolFailure;
    // Must outlive the network loop and ads.load, since pugixml nodes are mere handles into its
    // document.
    const XmlResource adsXml (args.adsGiven ? args.ads : std::string ());
    if (args.adsGiven && !readDescription (kServicesTool, args.ads, adsXml))
        return ZEK::kToolFailure;

    ZCLeaderboards leaderboards;
    if (!boardsName.empty ())
    {
        leaderboards.load (boardsName);
        for (const auto& [name, id] : leaderboards.ids)
            VerbLine ("leaderboard").text ("name", name).text ("id", id);
    }
    // Asked even when no table was loaded, so each operand gets a line either way.
    for (const std::string& name : args.operands)
        VerbLine ("id").text ("name", name).text ("id", leaderboards.getId (name));

    ZCAdManager& ads = ZCAdManager::instance ();
    if (args.adsGiven)
    {
        const pugi::xml_node root = adsXml.root ();
        // Only "name" is shown: the other settings may be provider keys.
        int index = 0;
        for (pugi::xml_node child = root.first_child (); child; child = child.next_sibling (), ++index)
        {
            // A fresh map for each child, so a network without a name shows an empty one instead
            // of its predecessor's.
            ZCPropertyMap settings;
            settings.loadFromXml (child);
            const std::string name = settings.has ("name") ? settings.lookup ("name").asString () : std::string ();
            VerbLine ("network")
                .number ("index", index)
                .text ("name", name)
                .number ("id", ZCAdManager::networkIdByName (name));
        }
        ads.load (root);
    }
    int registered = 0;
    // Walks the enum by value, so it counts only networks numbered between these two; one added
    // outside that range would be missed.
    for (int network = AD_NETWORK_IAD; network <= AD_NETWORK_TAPJOY; ++network)
        registered += ads.hasNetwork (network) ? 1 : 0;
    // Made with or without --ads. The answer is printed and does not affect the exit status, and
    // the same goes for the sign-in below.
    const bool requested = ads.requestAd (AD_NETWORK_ADMOB, 0, "");
    VerbLine ("ads").number ("registered", registered).flag ("request", requested);

    ZCGameCenter& center = ZCGameCenter::instance ();
    center.authenticate ();
    VerbLine ("gamecenter").flag ("authenticated", center.isAuthenticated ());
    return ZEK::kToolSuccess;
}
}

int runTrophies (int argc, char** argv)
{
    VerbArgs args;
    std::vector<TrophyAction> actions;
    // The assignment is deliberate: it marks the action and yields true. The bare word has no
    // equals sign, so parseTrophyEvent would refuse it; a trophy called "reset" is still reached
    // with "reset=bool:1".
    const auto read = [] (const std::string& operand, TrophyAction& action) {
        return operand == "reset" ? (action.reset = true) : parseTrophyEvent (operand, action);
    };
    if (!parseVerbArgs (argc, argv, false, args) || !readOperands (args.operands, read, actions))
        return ZEK::toolUsage (kTrophiesUsage);
    return ZEK::runGuarded (kTrophiesTool, args.options.dir.c_str (), [&] { return trophies (args, actions); });
}

int runStore (int argc, char** argv)
{
    VerbArgs args;
    std::vector<StoreQuery> queries;
    // With false, --ads is refused like any unknown option.
    if (!parseVerbArgs (argc, argv, false, args) || !readOperands (args.operands, parseStoreQuery, queries))
        return ZEK::toolUsage (kStoreUsage);
    return ZEK::runGuarded (kStoreTool, args.options.dir.c_str (), [&] { return store (args, queries); });
}

int runServices (int argc, char** argv)
{
    VerbArgs args;
    // The operands are plain leaderboard names, so no readOperands step is needed.
    if (!parseVerbArgs (argc, argv, true, args))
        return ZEK::toolUsage (kServicesUsage);
    return ZEK::runGuarded (kServicesTool, args.options.dir.c_str (), [&] { return services (args); });
}
