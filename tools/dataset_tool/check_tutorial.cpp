// The editions' tutorial scenarios, each step's GUI loaded and localised as
// the tutorial manager will:
//   - every step's GUI has the skip control, a BUTTON5 with id 3 (the
//     manager takes a click on id 3 alone as "skip");
//   - every label text is a key of strings.xml;
//   - the textures and fonts the GUI names exist;
//   - every "card_N" of a step's enabled elements names a card of the first
//     pack's first level (N = -1 stands for the card just dealt), and the
//     step's first one a face-up card: a covered card cannot be clicked,
//     and the step would never end;
//   - from step 3 on (the steps inside the level, where no window opens in
//     between) each step's "compleat" is the next step's "open", so one
//     trigger ends a step and starts the next.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/text_table.h"
#include "engine/ui/gui_loader.h"
#include "engine/ui/gui_object.h"
#include "game/cards/card_info.h"
#include "tools/dataset_tool/check_state.h"

namespace
{
const char kStringTable[] = "strings.xml";
const char kCardPrefix[] = "card_";
constexpr int kSkipControl = 3;
constexpr int kDealtCard = -1;
// The first step played inside the level.
constexpr int kFirstLevelStep = 3;

// The cards of the first pack's first level: id to face up.
struct FirstLevel
{
    std::string name;
    std::map<int, bool> faceUp;
    bool have = false; // the pack and level kinds report it otherwise
};

FirstLevel readFirstLevel (CheckEngine& engine, const CheckState& state)
{
    FirstLevel level;
    if (state.packs.empty () || state.packs[0].levels.empty ())
        return level;
    level.name = state.packs[0].folder + " " + state.packs[0].levels[0];
    pugi::xml_document* document = engine.holdXml (level.name);
    if (!document)
        return level;
    level.have = true;
    for (pugi::xml_node card = document->document_element ().child ("card"); card; card = card.next_sibling ("card"))
    {
        gCardInfo info;
        info.load (card);
        level.faceUp[info.id] = info.faceUp;
    }
    return level;
}

// The number after "card_"; false when the rest is not a whole decimal int.
bool cardId (const std::string& name, int& id)
{
    const char* first = name.c_str () + std::strlen (kCardPrefix);
    const char* last = name.c_str () + name.size ();
    const auto [end, error] = std::from_chars (first, last, id);
    return first != last && error == std::errc () && end == last;
}

bool namesResource (const char* attribute)
{
    return std::strcmp (attribute, "TEXTURE") == 0 || std::strcmp (attribute, "FONT") == 0
           || std::strcmp (attribute, "FONT_TEXTURE") == 0;
}

// The labels and resources of an element of a step's GUI and of everything
// under it.
void checkElement (CheckEngine& engine, CheckState& state, const std::set<std::string>* keys,
                   const std::string& file, const std::string& what, const pugi::xml_node& element)
{
    const std::string id = element.attribute ("ID").value ();
    for (pugi::xml_attribute attribute : element.attributes ())
        if (namesResource (attribute.name ()) && !engine.exists (attribute.value ()))
            state.report.bad ("tutorial", file,
                              what + "element " + id + ": " + attribute.name () + " \"" + attribute.value ()
                                  + "\" does not exist");
    if (keys && std::strcmp (element.name (), "WLABEL") == 0)
    {
        const std::string text = element.attribute ("TEXT").value ();
        if (!keys->count (text))
            state.report.bad ("tutorial", file,
                              what + "label " + id + ": \"" + text + "\" is no key of " + kStringTable);
    }
    for (pugi::xml_node child : element.children ())
        if (child.type () == pugi::node_element)
            checkElement (engine, state, keys, file, what, child);
}

void checkCards (CheckState& state, const FirstLevel& level, const std::string& file, const std::string& what,
                 const pugi::xml_node& step)
{
    bool first = true;
    for (pugi::xml_node element : step.child ("enabled_elements").children ())
    {
        const std::string name = element.attribute ("name").value ();
        if (element.type () != pugi::node_element || name.rfind (kCardPrefix, 0) != 0)
            continue;
        const bool isFirst = first;
        first = false;
        int id = 0;
        if (!cardId (name, id))
        {
            state.report.bad ("tutorial", file, what + "\"" + name + "\" names no card id");
            continue;
        }
        if (!level.have)
            continue;
        const auto card = level.faceUp.find (id);
        if (isFirst && (card == level.faceUp.end () || !card->second))
            state.report.bad ("tutorial", file,
                              what + "\"" + name + "\", the step's first card, is no face-up card of " + level.name);
        else if (!isFirst && id != kDealtCard && card == level.faceUp.end ())
            state.report.bad ("tutorial", file, what + "\"" + name + "\" is no card of " + level.name);
    }
}

void checkScenario (CheckEngine& engine, CheckState& state, const ZCTextTable& table,
                    const std::set<std::string>* keys, const FirstLevel& level, const std::string& file)
{
    pugi::xml_document* document = engine.acquireXml (state.report, "tutorial", file);
    if (!document)
        return;
    std::vector<pugi::xml_node> steps;
    for (pugi::xml_node step : document->document_element ().children ())
        if (step.type () == pugi::node_element)
            steps.push_back (step);
    if (steps.empty ())
        state.report.bad ("tutorial", file, "no steps");
    for (size_t i = 0; i < steps.size (); ++i)
    {
        state.report.count ("tutorial");
        const std::string what = "step " + std::to_string (i) + ": ";
        const pugi::xml_node gui = steps[i].child ("GUI");
        ZEK::ZC_GUI_CONTAINER container;
        ZEK::loadGui (&container, gui, nullptr);
        ZEK::localizeGui (container.root, &table);
        const ZEK::ZC_GUI_OBJECT* skip = container.findById (kSkipControl);
        if (!skip || skip->type != ZEK::GUI_TYPE_BUTTON5)
            state.report.bad ("tutorial", file,
                              what + "no BUTTON5 " + std::to_string (kSkipControl) + ": the tutorial cannot be skipped");
        for (pugi::xml_node element : gui.children ())
            if (element.type () == pugi::node_element)
                checkElement (engine, state, keys, file, what, element);
        checkCards (state, level, file, what, steps[i]);
        if (int (i) >= kFirstLevelStep && i + 1 < steps.size ())
        {
            const std::string compleat = steps[i].attribute ("compleat").value ();
            const std::string open = steps[i + 1].attribute ("open").value ();
            if (compleat != open)
                state.report.bad ("tutorial", file,
                                  what + "\"compleat\" is \"" + compleat + "\", not step " + std::to_string (i + 1)
                                      + "'s \"open\" \"" + open + "\"");
        }
    }
}
}

void checkTutorials (CheckEngine& engine, CheckState& state)
{
    // Without strings.xml (the string kind reports that) labels keep their keys.
    ZCTextTable table;
    std::set<std::string> keys;
    pugi::xml_document* strings = engine.holdXml (kStringTable);
    if (strings)
        table.load (*strings, 1, 2);
    for (const ZS_TEXT_ROW* row : table.rows)
        keys.insert (row->key);
    const FirstLevel level = readFirstLevel (engine, state);

    std::vector<std::string> files;
    for (const CheckEdition& edition : state.editions)
        if (!edition.tutorial.empty () && std::find (files.begin (), files.end (), edition.tutorial) == files.end ())
            files.push_back (edition.tutorial);
    for (const std::string& file : files)
        checkScenario (engine, state, table, strings ? &keys : nullptr, level, file);
}
