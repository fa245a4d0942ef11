/*
 * Keeps a card player's counters, difficulty, pack progress and faces texture, and stores all but
 * the texture after the base profile in both save forms. The counters live in a property list that
 * can hold values of other kinds, so loading checks them against the default table. setDifficulty
 * ties currentList to one of the two pack lists, which is why copying and loading go through it.
 * The XML reader works on a copy and commits at the end, while the stream reader fills the player
 * directly.
 */
#include "game/cards/player_solitaire.h"

#include <cstring>
#include <exception>
#include <utility>

#include <pugixml.hpp>

#include "engine/data/binary_file.h"
#include "engine/data/math.h"
#include "engine/io/repository.h"
#include "engine/media/renderer.h"
#include "engine/shell/framework_state.h"
#include "game/app/services.h"

namespace
{
struct Counter
{
    const char* key;
    int value;
};

// The table serves both setDefaultProperties and countersAreInts, so a counter added here gets its
// default and its type check at load.
constexpr Counter kDefaults[] = {
    {"player_back_id", 0},          {"player_faces_id", 0},        {"player_money", 0},
    {"player_money_counter", 0},    {"player_slots_amount", 2},    {"player_shuffle_amount", 0},
    {"player_shuffle_counter", 0},  {"player_joker_amount", 0},    {"player_joker_counter", 0},
    {"player_strike_counter", 0},   {"player_strike_counter_max", 0}, {"player_undo_amount", 0},
    {"player_undo_counter", 0},     {"player_undo_bought", 0},
};
}

gPlayer_Solitaire::gPlayer_Solitaire ()
{
    setDefaultProperties ();
}

void gPlayer_Solitaire::setDefaultProperties ()
{
    for (const Counter& counter : kDefaults)
        properties.setInt (counter.key, counter.value);
}

int gPlayer_Solitaire::getProperty (const char* key) const
{
    // The counters come from the save file: a value of another kind reads as 0.
    const ZEK::gAny* value = properties.get (key);
    if (value == nullptr)
        return 0;
    // The pointer form of any_cast gives null for another type, where the value form would throw.
    const int* held = boost::any_cast<int> (static_cast<const boost::any*> (value));
    return held ? *held : 0;
}

void gPlayer_Solitaire::addProperty (const char* key, int delta)
{
    // Raised before the money itself, so a listener told of "player_money" already finds the new
    // total. With money 50, counter 200 and delta 30, the counter becomes 230, then the money 80;
    // subtractProperty leaves the counter alone.
    if (std::strcmp (key, "player_money") == 0)
        properties.setInt ("player_money_counter",
                           ZEK::clampToI32 (int64_t (getProperty ("player_money_counter")) + delta));
    // Summed in 64 bits, so 2147483647 + 1 is clamped to 2147483647 instead of overflowing the
    // int.
    properties.setInt (key, ZEK::clampToI32 (int64_t (getProperty (key)) + delta));
}

void gPlayer_Solitaire::subtractProperty (const char* key, int amount)
{
    const int value = getProperty (key);
    // From 100, amount 30 leaves 70 and amount 150 leaves 0. A negative amount adds, which is why
    // this difference is also 64-bit and clamped.
    properties.setInt (key, amount <= value ? ZEK::clampToI32 (int64_t (value) - amount) : 0);
}

void gPlayer_Solitaire::setProperty (const char* key, int value)
{
    properties.setInt (key, value);
}

// --- the profile ---

ZS_TEXTURE* gPlayer_Solitaire::defaultFacesTexture ()
{
    return ZCRenderer::s_instance ? ZCRenderer::s_instance->getDefaultTexture () : nullptr;
}

bool gPlayer_Solitaire::countersAreInts (const ZEK::gPlist& list)
{
    // A counter of another kind would raise the bad cast at its first typed
    // read in play: such a list is damage.
    for (const Counter& counter : kDefaults)
    {
        // An absent counter passes, since getProperty reads it as 0.
        const ZEK::gAny* value = list.get (counter.key);
        if (value && !boost::any_cast<int> (static_cast<const boost::any*> (value)))
            return false;
    }
    return true;
}

gPlayer_Solitaire::gPlayer_Solitaire (const gPlayer_Solitaire& other)
    : ZCPlayer (other), properties (other.properties), packs_easy (other.packs_easy), packs_hard (other.packs_hard)
{
    // currentList is set anew rather than copied, as the other player's pointer leads into that
    // player's own vectors.
    setDifficulty (other.difficulty);
}

gPlayer_Solitaire::~gPlayer_Solitaire ()
{
    releaseFacesTexture ();
}

void gPlayer_Solitaire::setPropertyChangedCallback (void* context,
                                                    void (*function) (void* context, const char* key, const ZEK::gPlist* list))
{
    properties.changeListener.context = context;
    properties.changeListener.function = function;
}

void gPlayer_Solitaire::setDifficulty (int d)
{
    difficulty = d;
    currentList = d != 0 ? &packs_hard : &packs_easy;
}

void gPlayer_Solitaire::releaseFacesTexture ()
{
    ZS_TEXTURE* held = facesTexture;
    // The field is reset before the release, so it does not keep a pointer to a texture already
    // given back.
    facesTexture = defaultFacesTexture ();
    // Null (no renderer) counts as the default texture: nothing to give back.
    if (held && held != facesTexture && g_repository)
        g_repository->releaseTexture (held);
}

void gPlayer_Solitaire::loadFacesTexture ()
{
    releaseFacesTexture ();
    // With no file name or no repository, the default set by releaseFacesTexture stays.
    const std::string file = gcServices::getCardFacesFile (getProperty ("player_faces_id"));
    if (!file.empty () && g_repository)
        facesTexture = g_repository->acquireTexture (file.c_str ());
}

bool gPlayer_Solitaire::readFromStream (ZCBinaryFile& file)
{
    if (!ZCPlayer::readFromStream (file))
        return false;
    // The list layer raises its errors; a damaged counters list is a damaged
    // record like any other.
    try
    {
        if (!properties.readFromStream (file))
            return false;
    }
    catch (const std::exception&)
    {
        return false;
    }
    if (!countersAreInts (properties))
        return false;
    int32_t d = 0;
    file.read32 (&d);
    setDifficulty (d);
    // Easy first, then hard, each list led by its own u32 count, as writeToStream lays them out.
    // Records are appended, so the player should start with empty lists, as the fresh one in
    // ZCPlayerList::load does.
    for (std::vector<gPackProgress>* list : {&packs_easy, &packs_hard})
    {
        uint32_t count = 0;
        file.read32 (&count);
        // Record by record: the count is not trusted, the end of the file stops it.
        for (uint32_t i = 0; i < count && !file.failed (); ++i)
        {
            gPackProgress pack;
            if (!pack.readFromStream (file))
                return false;
            list->push_back (std::move (pack));
        }
    }
    return !file.failed ();
}

bool gPlayer_Solitaire::writeToStream (ZCBinaryFile& file) const
{
    ZCPlayer::writeToStream (file);
    properties.writeToStream (file);
    file.write32 (&difficulty);
    for (const std::vector<gPackProgress>* list : {&packs_easy, &packs_hard})
    {
        uint32_t count = static_cast<uint32_t> (list->size ());
        file.write32 (&count);
        for (const gPackProgress& pack : *list)
            pack.writeToStream (file);
    }
    return true;
}

bool gPlayer_Solitaire::loadFromXml (pugi::xml_node node)
{
    if (!node)
        return false;
    // Read into a copy and take it over only when all of it loaded.
    gPlayer_Solitaire loaded (*this);
    // The qualified call picks the base reader; an unqualified one would dispatch back to this
    // method and recurse without end.
    if (!loaded.ZCPlayer::loadFromXml (node))
        return false;
    loaded.setDifficulty (node.attribute ("difficulty").as_int ());
    if (pugi::xml_node plist = node.child ("plist"))
    {
        ZEK::gPlist counters;
        try
        {
            if (!counters.loadFromXml (plist))
                return false;
        }
        catch (const std::exception&)
        {
            return false;
        }
        if (!countersAreInts (counters))
            return false;
        loaded.properties.dict = std::move (counters.dict);
    }
    // A missing "packs" or list node is an empty handle, so the loops below then have nothing to
    // visit.
    pugi::xml_node packs = node.child ("packs");
    const std::pair<const char*, std::vector<gPackProgress>*> lists[] = {{"packs_easy", &loaded.packs_easy},
                                                                         {"packs_hard", &loaded.packs_hard}};
    for (const auto& [listName, list] : lists)
        for (pugi::xml_node child = packs.child (listName).first_child (); child; child = child.next_sibling ())
        {
            if (child.type () != pugi::node_element)
                continue;
            gPackProgress pack;
            if (!pack.loadFromXml (child))
                return false;
            list->push_back (std::move (pack));
        }

    // No check that can refuse the data remains, so the copy is taken over. The class's own
    // assignment is deleted, hence the parts go one by one, and only dict is moved so that this
    // player's listener stays. setDifficulty comes last and points currentList at this player's
    // vectors, not at those of loaded. The held faces texture is not touched.
    ZCPlayer::operator= (loaded);
    properties.dict = std::move (loaded.properties.dict);
    packs_easy = std::move (loaded.packs_easy);
    packs_hard = std::move (loaded.packs_hard);
    setDifficulty (loaded.difficulty);
    return true;
}

bool gPlayer_Solitaire::saveToXml (pugi::xml_node node) const
{
    ZCPlayer::saveToXml (node);
    node.append_attribute ("difficulty") = difficulty;
    properties.saveToXml (node.append_child ("plist"));
    pugi::xml_node packs = node.append_child ("packs");
    for (const auto& [listName, list] : {std::pair {"packs_easy", &packs_easy}, std::pair {"packs_hard", &packs_hard}})
    {
        pugi::xml_node parent = packs.append_child (listName);
        for (const gPackProgress& pack : *list)
            pack.saveToXml (parent.append_child ("pack"));
    }
    return true;
}
