// The editions' HUD lists ("gameplay_windows"), each loaded through a HUD
// window manager as the gameplay loads it:
//   - every entry makes a window, named "HUD_..." (the prefix by which the
//     tutorial's steps name HUD windows), and no two of a list share a name;
//   - every description passes the window kind's rules (resources, click
//     sounds, label keys), reported under this kind;
//   - the ids of its element records are ids of its GUI; a "link" targets a
//     label and names a level property the gameplay keeps, a counter of the
//     player template or a store path that resolves; an "action" begins
//     "level_" or "buy" (the texts gcGame::doAction routes), and a "level_"
//     one is an action of the level action table, with its word when the
//     action takes one and without otherwise;
//   - by "_type": a counter (HUD_COUNTER, HUD_MULTIPLER) has the label 4 and
//     the six effect settings, its effect text taking one int; the bowling
//     pins (KT_HUD_LEVEL_PROGRESS_BOWLING, image 1) have 11 frames or more,
//     one for every count of ten pins; a streak bar (HUD_LEVEL_PROGRESS_BONUS)
//     has the labels 0 and 1, the progress bar 2, a save_point below its
//     max_point and a particle_win that fx.xml holds;
//   - no picture (image, button, bar) and no label's anchor meets a card of
//     any level or the stock row with five slots, laid out by the editions'
//     gameplay settings.
// A list or description that is missing or does not read is reported here,
// never given to the manager, which would end the program.
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/notifier.h"
#include "engine/data/strings.h"
#include "engine/data/text_table.h"
#include "engine/media/animation.h"
#include "engine/media/renderer.h"
#include "engine/services/store_items.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/window.h"
#include "game/app/level_actions.h"
#include "game/app/services.h"
#include "game/cards/deck_area.h"
#include "game/cards/player_solitaire.h"
#include "game/hud/hud_manager.h"
#include "game/testing/gameplay_driver.h"
#include "tools/common/headless/game_files.h"
#include "tools/dataset_tool/check_shapes.h"
#include "tools/dataset_tool/check_state.h"

namespace
{
const char kKind[] = "hud";
const char kStringTable[] = "strings.xml";
const char kShopItems[] = "data/share/main/other shop_items.xml";
const char kEffects[] = "data/share/fx fx.xml";
const char kWindowPrefix[] = "HUD_";
// The size of a card on the table, pixels.
constexpr float kCardWidth = 80.0f;
constexpr float kCardHeight = 112.0f;
// The most reserve slots a player can buy: the widest stock row.
constexpr int kStockRowSlots = 5;
// One frame for every count of the ten pins, none to all.
constexpr int kPinFrames = 11;
const char* const kCounterSettings[] = {"effect_link",      "effect_time",  "effect_color_start",
                                        "effect_color_end", "effect_shift", "effect_text"};

Box cardAt (float x, float y, const std::string& what)
{
    return Box {x - kCardWidth / 2.0f, y - kCardHeight / 2.0f, x + kCardWidth / 2.0f, y + kCardHeight / 2.0f, what};
}

// What the descriptions are checked against.
struct References
{
    WindowReferences window;
    ZCTextTable texts;                  // strings.xml; empty when it does not read
    bool haveTexts = false;
    std::set<std::string> levelProperties;
    std::set<std::string> counters;     // of the editions' player templates
    mutable ZCStoreItemList store;      // its lookups are not const
    bool haveStore = false;
    std::set<std::string> effects;      // the effect names of fx.xml
    bool haveEffects = false;
    std::vector<Box> keepOut;           // the cards of every level, the stock rows
};

// The numbers of a text, blank-separated; as many as can be read.
std::vector<float> numbers (const std::string& text)
{
    std::vector<float> out;
    for (const std::string& piece : ZEK::splitString (text, ' ', true))
        if (!piece.empty ())
            out.push_back (ZEK::stringToFloat (piece));
    return out;
}

// The player template of every edition that names a readable one.
std::vector<std::unique_ptr<gPlayer_Solitaire>> readTemplates (CheckEngine& engine, const CheckState& state)
{
    std::vector<std::unique_ptr<gPlayer_Solitaire>> templates;
    std::set<std::string> files;
    for (const CheckEdition& edition : state.editions)
        if (!edition.player.empty () && files.insert (edition.player).second)
            if (pugi::xml_document* document = engine.holdXml (edition.player))
            {
                auto player = std::make_unique<gPlayer_Solitaire> ();
                if (player->loadFromXml (document->first_child ()))
                    templates.push_back (std::move (player));
            }
    return templates;
}

// The level properties the gameplay keeps: those a level start of the first
// pack's first level leaves, the gameplay made without a HUD or settings of
// its own (only the names matter here).
std::set<std::string> readLevelProperties (const CheckState& state, const gPlayer_Solitaire* playerTemplate)
{
    std::set<std::string> names;
    if (state.packs.empty () || state.packs[0].levels.empty ())
        return names;
    ZEK::gPlist& edition = *gcServices::getEditionProperties ();
    std::map<std::string, ZEK::gAny> kept;
    for (const char* key : {"gameplay_windows", "gameplay_settings"})
        if (auto found = edition.dict.find (key); found != edition.dict.end ())
        {
            kept.emplace (key, found->second);
            edition.dict.erase (found);
        }
    {
        gcGameplayDriver driver (false, false);
        if (playerTemplate)
        {
            auto player = std::make_unique<gPlayer_Solitaire> ();
            player->properties.dict = playerTemplate->properties.dict;
            driver.setPlayer (std::move (player));
        }
        driver.start (state.packs[0].folder + " " + state.packs[0].levels[0]);
        for (const auto& [key, value] : driver.gameplay->getLevelProperties ()->dict)
            names.insert (key);
    }
    for (auto& [key, value] : kept)
        edition.dict[key] = value;
    return names;
}

// The cards of every level and the stock row with five slots, laid out by
// each gameplay settings file the editions name.
std::vector<Box> readKeepOut (CheckEngine& engine, const CheckState& state)
{
    std::vector<Box> boxes;
    std::set<std::string> files;
    for (const CheckEdition& edition : state.editions)
    {
        if (edition.gameplaySettings.empty () || !files.insert (edition.gameplaySettings).second)
            continue;
        pugi::xml_document* settings = engine.holdXml (edition.gameplaySettings);
        if (!settings)
            continue;
        const pugi::xml_node root = settings->document_element ();
        const std::vector<float> transform = numbers (root.child ("gameprocess").child ("transform").text ().as_string ());
        const float dx = transform.size () > 1 ? transform[0] : 0.0f, dy = transform.size () > 1 ? transform[1] : 0.0f;
        for (const CheckPack& pack : state.packs)
            for (const std::string& file : pack.levels)
            {
                const std::string name = pack.folder + " " + file;
                pugi::xml_document* level = engine.holdXml (name);
                if (!level)
                    continue;
                for (pugi::xml_node card = level->document_element ().child ("card"); card;
                     card = card.next_sibling ("card"))
                    boxes.push_back (cardAt (card.attribute ("x").as_float () + dx, card.attribute ("y").as_float () + dy,
                                             "card " + std::string (card.attribute ("id").as_string ()) + " of " + name));
            }
        // The row as the deck area lays it out: the stock and the slots,
        // each with the cards it fans out, and the stock's label.
        gcDeckArea area (nullptr);
        area.loadSettings (root);
        for (int i = 0; i < kStockRowSlots; ++i)
            area.slots.push_back (std::make_unique<gcPile> (area.slotTemplate));
        area.layout ();
        Box row = cardAt (area.stock.getPosition ().x, area.stock.getPosition ().y,
                          "the stock row with " + std::to_string (kStockRowSlots) + " slots");
        std::vector<gcPile*> piles {&area.stock};
        for (auto& slot : area.slots)
            piles.push_back (slot.get ());
        for (gcPile* pile : piles)
            for (int i = 0; i < std::max (pile->maxDrawCards (), 1); ++i)
                row.take (cardAt (pile->positionAt (i).x, pile->positionAt (i).y, ""));
        if (area.stockLabel)
        {
            ZS_TRANSFORM world;
            area.stockLabel->transform->compose (world);
            row.take (Box {world.position.x, world.position.y, world.position.x, world.position.y, ""});
        }
        boxes.push_back (row);
    }
    return boxes;
}

void readReferences (CheckEngine& engine, const CheckState& state, References& references)
{
    references.window = readWindowReferences (engine);
    if (pugi::xml_document* strings = engine.holdXml (kStringTable))
    {
        references.texts.load (*strings, 1, 2);
        references.haveTexts = true;
    }
    const std::vector<std::unique_ptr<gPlayer_Solitaire>> templates = readTemplates (engine, state);
    for (const auto& player : templates)
        for (const auto& [key, value] : player->properties.dict)
            references.counters.insert (key);
    references.levelProperties = readLevelProperties (state, templates.empty () ? nullptr : templates.front ().get ());
    if (pugi::xml_document* shop = engine.holdXml (kShopItems))
        references.haveStore = references.store.load (shop->document_element ());
    if (pugi::xml_document* effects = engine.holdXml (kEffects))
    {
        references.haveEffects = true;
        for (pugi::xml_node effect : effects->document_element ().children ())
            if (effect.type () == pugi::node_element)
                references.effects.insert (effect.attribute ("name").as_string ());
    }
    references.keepOut = readKeepOut (engine, state);
}

template <class T>
T* element (PlainWindow& window, int id)
{
    return dynamic_cast<T*> (window.getGui ()->findById (id));
}

std::string id (int value)
{
    return std::to_string (value);
}

// The links and actions of the element records.
void checkRecords (CheckState& state, const References& references, const std::string& name, PlainWindow& window,
                   const pugi::xml_node& settings)
{
    for (pugi::xml_node record : settings.child ("elements").children ())
    {
        if (record.type () != pugi::node_element)
            continue;
        const int elementId = record.attribute ("id").as_int (0);
        const std::string what = "element record " + id (elementId) + ": ";
        ZEK::ZC_GUI_OBJECT* object = window.getGui ()->findById (elementId);
        if (!object)
            state.report.bad (kKind, name, what + "no element " + id (elementId) + " in the GUI");
        for (pugi::xml_node rule : record.children ())
        {
            const std::string key = rule.attribute ("key").as_string ();
            const std::string value = rule.attribute ("value").as_string ();
            std::string argument;
            if (key == "action" && value.rfind ("level_", 0) == 0)
            {
                if (!parseLevelAction (value, argument))
                    state.report.bad (kKind, name, what + "the action \"" + value + "\" is no level action the gameplay runs");
            }
            else if (key == "action" && value.rfind ("buy", 0) != 0)
                state.report.bad (kKind, name, what + "the action \"" + value + "\" begins with neither level_ nor buy");
            if (key != "link")
                continue;
            if (object && !dynamic_cast<ZEK::ZC_GUI_WLABEL*> (object))
                state.report.bad (kKind, name, what + "the link \"" + value + "\" targets no label");
            std::deque<std::string> path = ZEK::splitString (value, '.', true);
            if (!path.empty () && path.front () == "store")
            {
                path.pop_front ();
                if (references.haveStore && !references.store.getProperty (path))
                    state.report.bad (kKind, name, what + "the store link \"" + value + "\" finds nothing in " + kShopItems);
            }
            else if (!references.levelProperties.count (value) && !references.counters.count (value))
                state.report.bad (kKind, name,
                                  what + "the link \"" + value
                                      + "\" names no level property, no counter of the player template and no store path");
        }
    }
}

void checkCounter (CheckState& state, const References& references, const std::string& name, PlainWindow& window,
                   const pugi::xml_node& settings)
{
    if (!element<ZEK::ZC_GUI_WLABEL> (window, 4))
        state.report.bad (kKind, name, "a counter without the label 4 its effect moves");
    std::map<std::string, std::string> properties;
    for (pugi::xml_node property : settings.child ("properties").children ())
        if (property.attribute ("key"))
            properties[property.attribute ("key").as_string ()] = property.attribute ("value").as_string ();
    for (const char* key : kCounterSettings)
        if (!properties.count (key))
            state.report.bad (kKind, name, std::string ("a counter without the setting \"") + key + "\"");
    const auto text = properties.find ("effect_text");
    if (text != properties.end () && references.haveTexts
        && !ZEK::formatMatches (references.texts.getWideText (text->second).c_str (), "d"))
        state.report.bad (kKind, name, "the effect text \"" + text->second + "\" is no text of " + kStringTable
                                           + " with one %d");
}

void checkPins (CheckState& state, const std::string& name, PlainWindow& window)
{
    ZEK::ZC_GUI_IMAGE* pins = element<ZEK::ZC_GUI_IMAGE> (window, 1);
    const int frames = pins ? pins->getAnimation ()->frameCount : 0;
    if (frames < kPinFrames)
        state.report.bad (kKind, name, "the pins (image 1) have " + std::to_string (frames) + " frames, not "
                                           + std::to_string (kPinFrames) + " or more");
}

void checkStreakBar (CheckState& state, const References& references, const std::string& name,
                     PlainWindow& window, const pugi::xml_node& settings)
{
    for (int label : {0, 1})
        if (!element<ZEK::ZC_GUI_WLABEL> (window, label))
            state.report.bad (kKind, name, "a streak bar without the label " + id (label));
    if (!element<ZEK::ZC_GUI_PROGRESS_BAR> (window, 2))
        state.report.bad (kKind, name, "a streak bar without the progress bar 2");
    std::map<std::string, std::string> values;
    for (pugi::xml_node setting : settings.children ())
        if (setting.attribute ("key"))
            values[setting.attribute ("key").as_string ()] = setting.attribute ("value").as_string ();
    const unsigned maxPoint = ZEK::stringToUint (values["max_point"]);
    const unsigned savePoint = ZEK::stringToUint (values["save_point"]);
    if (savePoint >= maxPoint)
        state.report.bad (kKind, name, "save_point " + std::to_string (savePoint) + " is not below max_point "
                                           + std::to_string (maxPoint));
    const std::string effect = values["particle_win"];
    if (references.haveEffects && !references.effects.count (effect))
        state.report.bad (kKind, name, "particle_win \"" + effect + "\" is no effect of " + kEffects);
}

// Where an element shows: a picture's rectangle (a cell of its texture,
// placed by its hot spot), or a point for a label and a picture without a
// texture. False for an element that shows neither, or whose texture cannot
// be had.
bool placeOf (CheckEngine& engine, CheckState& state, const std::string& name, ZEK::ZC_GUI_OBJECT* object, Box& box)
{
    std::string texture;
    int columns = 1, hotSpot = ZEK::HS_MID;
    auto* image = dynamic_cast<ZEK::ZC_GUI_IMAGE*> (object);
    if (image)
        texture = image->getTextureName (), hotSpot = image->getAnimation ()->hotSpot;
    else if (auto* button = dynamic_cast<ZEK::ZC_GUI_BUTTON5*> (object))
        texture = button->textureName, columns = 5;
    else if (auto* bar = dynamic_cast<ZEK::ZC_GUI_PROGRESS_BAR*> (object))
        texture = bar->background.textureName, columns = 2;
    else if (!dynamic_cast<ZEK::ZC_GUI_WLABEL*> (object))
        return false;
    ZS_TRANSFORM world;
    object->transform->compose (world);
    const float x = world.position.x, y = world.position.y;
    if (texture.empty ())
    {
        box = Box {x, y, x, y, ""};
        return true;
    }
    // A missing texture is the window rules' to report.
    state.report.touch (texture);
    if (!engine.exists (texture))
        return false;
    float width = 0.0f, height = 0.0f;
    if (image)
    {
        // The image sizes itself to its grid's cell (or its SIZE) once it
        // holds the texture.
        image->restoreResources ();
        const ZEK::G_ANIMATION* animation = image->getAnimation ();
        const bool loaded = animation->isLoaded ();
        width = animation->getWidth (), height = animation->getHeight ();
        image->releaseResources ();
        if (!loaded)
            return false;
    }
    else
    {
        const ZS_TEXTURE* picture = engine.acquireTexture (state.report, kKind, texture, name);
        if (!picture || engine.isDefaultTexture (picture))
            return false;
        width = float (picture->width / columns), height = float (picture->height);
    }
    width *= world.scale.x, height *= world.scale.y;
    const float left = x - float (hotSpot % 3) * width / 2.0f, top = y - float (hotSpot / 3) * height / 2.0f;
    box = Box {left, top, left + width, top + height, ""};
    return true;
}

void checkPlaces (CheckEngine& engine, CheckState& state, const References& references, const std::string& name,
                  ZEK::ZC_GUI_OBJECT* parent)
{
    for (ZEK::ZC_GUI_OBJECT* object : parent->children)
    {
        Box box;
        if (placeOf (engine, state, name, object, box))
        {
            const bool point = box.x0 == box.x1 && box.y0 == box.y1;
            for (const Box& out : references.keepOut)
                if (point ? out.holds (box.x0, box.y0) : box.overlaps (out))
                {
                    state.report.bad (kKind, name,
                                      "element " + id (object->getId ()) + (point ? "'s anchor" : "") + " meets "
                                          + out.what);
                    break;
                }
        }
        checkPlaces (engine, state, references, name, object);
    }
}

// Everything the description itself must hold, checked once.
void checkDescription (CheckEngine& engine, CheckState& state, const References& references,
                       const std::string& name, const pugi::xml_node& root)
{
    checkWindowDescription (engine, state, references.window, kKind, name, root);
    PlainWindow window;
    window.load (root);
    *window.windowTransform = window.normal;
    pugi::xml_node settings = root.child ("settings");
    if (!settings)
        settings = root.child ("SETTINGS");
    const std::string type = root.attribute ("_type").as_string ();
    // The level progress and the streak bar read no element records.
    if (type != "KT_HUD_LEVEL_PROGRESS" && type != "HUD_LEVEL_PROGRESS_BONUS")
        checkRecords (state, references, name, window, settings);
    if (type == "HUD_COUNTER" || type == "HUD_MULTIPLER")
        checkCounter (state, references, name, window, settings);
    else if (type == "KT_HUD_LEVEL_PROGRESS_BOWLING")
        checkPins (state, name, window);
    else if (type == "HUD_LEVEL_PROGRESS_BONUS")
        checkStreakBar (state, references, name, window, settings);
    checkPlaces (engine, state, references, name, window.getGui ()->root);
}

// One edition's list through a HUD manager of its own, as the gameplay has.
void checkList (CheckEngine& engine, CheckState& state, References& references, const std::string& listName,
                std::set<std::string>& described, std::set<std::string>& unmade, std::set<std::string>& made)
{
    state.report.touch (listName);
    pugi::xml_document* list = engine.acquireXml (state.report, kKind, listName, dataset::kEditions);
    if (!list)
        return;
    // The particle library stays the one in place.
    CheckWindowServices services (references.haveTexts ? &references.texts : nullptr, &state.fonts,
                                    gcServices::getParticleLibrary ());
    gcHUDManager manager (nullptr);
    std::set<std::string> names;
    for (pugi::xml_node entry : list->document_element ().children ())
    {
        const pugi::xml_attribute file = entry.attribute ("file");
        if (entry.type () != pugi::node_element || !file)
            continue;
        const std::string name = file.value ();
        state.report.touch (name);
        pugi::xml_document* description = engine.acquireXml (state.report, kKind, name, listName);
        if (!description)
            continue;
        const pugi::xml_node root = description->document_element ();
        if (described.insert (name).second)
            checkDescription (engine, state, references, name, root);
        ZCWindow* window = manager.loadWindow (name);
        if (!window)
        {
            // Once, whichever list names it.
            if (!unmade.insert (name).second)
                continue;
            state.report.bad (kKind, name,
                              "no HUD window of type \"" + std::string (root.attribute ("_type").as_string ())
                                  + "\" is made of it");
            continue;
        }
        const std::string& windowName = window->getName ();
        if (windowName.rfind (kWindowPrefix, 0) != 0)
            state.report.bad (kKind, name, "the window is named \"" + windowName + "\", without \"" + kWindowPrefix + "\"");
        else if (!names.insert (windowName).second)
            state.report.bad (kKind, listName, "two windows are named \"" + windowName + "\"");
        else if (made.insert (windowName).second)
            state.report.count (kKind);
    }
}
}

void checkHud (CheckEngine& engine, CheckState& state)
{
    References references;
    readReferences (engine, state, references);
    std::set<std::string> lists, described, unmade, made;
    for (const CheckEdition& edition : state.editions)
    {
        if (edition.hudList.empty ())
            state.report.bad (kKind, dataset::kEditions,
                              "edition \"" + edition.name + "\" names no HUD list (\"gameplay_windows\")");
        else if (lists.insert (edition.hudList).second)
            checkList (engine, state, references, edition.hudList, described, unmade, made);
    }
}
