// The windows of the editions' window lists ("scenes"), each made as the
// game's main window manager makes them (the creator registry, then the
// game's factory) and localised by strings.xml:
//   - a description whose "_type" neither makes is reported;
//   - the pause window (KT_WINDOW_PAUSE) has the buttons 1 to 5;
//   - the finish panel (KT_FINISH_PANEL) has the buttons 1 to 3 and the
//     labels 4 to 8, the localised texts of 5 to 8 taking one int, one
//     string, one string and one int;
//   - the level score (KT_WINDOW_LEVEL_SCORE) has the label 1, its four
//     sound settings name sounds of sound.xml's group "sounds", and its
//     "particles", when given, an effect of fx.xml;
//   - both name their three words ("word_strike", "word_spare",
//     "word_other") by keys of strings.xml, the "word_other" text taking one
//     int;
//   - every window a HUD action "level_open NAME" of an edition opens is a
//     window made of that edition's list.
// N of `ok gamewindow N` is the distinct descriptions made. A list or
// description that is missing or does not read is reported here, never
// given to the manager, which would end the program.
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <pugixml.hpp>

#include "engine/core/notifier.h"
#include "engine/data/strings.h"
#include "engine/data/text_table.h"
#include "engine/media/particle_library.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/window_manager.h"
#include "game/app/services.h"
#include "game/app/window_factory.h"
#include "tools/common/headless/game_files.h"
#include "tools/dataset_tool/check_state.h"

namespace
{
const char kKind[] = "gamewindow";
const char kStringTable[] = "strings.xml";
const char kSoundList[] = "data/share/main/other sound.xml";
const char kEffects[] = "data/share/fx fx.xml";
const char kOpenAction[] = "level_open";
const char* const kWordKeys[] = {"word_strike", "word_spare", "word_other"};
const char* const kScoreSounds[] = {"sound_strike", "sound_spare", "sound_other", "sound_bonus"};

// What the windows are checked against.
struct References
{
    WindowReferences window; // the group "sounds" and the keys of strings.xml
    ZCTextTable texts;
    bool haveTexts = false;
    ZCParticleLibrary effects;   // fx.xml, which the level score's effect comes from
    bool haveEffects = false;
};

void readReferences (CheckEngine& engine, References& references)
{
    references.window = readWindowReferences (engine);
    if (pugi::xml_document* strings = engine.holdXml (kStringTable))
    {
        references.texts.load (*strings, 1, 2);
        references.haveTexts = true;
    }
    if (pugi::xml_document* effects = engine.holdXml (kEffects))
    {
        references.effects.load (effects->first_child ());
        references.haveEffects = true;
    }
}

// The description's settings as the windows read them: each child's "key"
// and "value", the first of equal keys kept.
std::map<std::string, std::string> readSettings (const pugi::xml_node& root)
{
    std::map<std::string, std::string> settings;
    for (pugi::xml_node setting : root.child ("settings").children ())
        if (setting.type () == pugi::node_element && setting.attribute ("key"))
            settings.insert ({setting.attribute ("key").as_string (), setting.attribute ("value").as_string ()});
    return settings;
}

std::string valueOf (const std::map<std::string, std::string>& settings, const std::string& key)
{
    const auto found = settings.find (key);
    return found == settings.end () ? std::string () : found->second;
}

template <class T>
T* element (ZCWindow& window, int id)
{
    return dynamic_cast<T*> (window.getGui ()->findById (id));
}

// The elements a type needs, by kind; appended to lacks.
void need (std::string& lacks, bool present, const std::string& what)
{
    if (!present)
        lacks += (lacks.empty () ? "" : ", ") + what;
}

void needButtons (std::string& lacks, ZCWindow& window, int first, int last)
{
    for (int id = first; id <= last; ++id)
        need (lacks, element<ZEK::ZC_GUI_BUTTON5> (window, id) != nullptr, "button " + std::to_string (id));
}

void checkWords (CheckState& state, const References& references, const std::string& name,
                 const std::map<std::string, std::string>& settings)
{
    for (const char* key : kWordKeys)
    {
        const std::string value = valueOf (settings, key);
        if (references.window.haveKeys && !references.window.keys.count (value))
            state.report.bad (kKind, name,
                              std::string ("the setting \"") + key + "\" (\"" + value + "\") is no key of "
                                  + kStringTable);
    }
    const std::string other = valueOf (settings, "word_other");
    if (references.haveTexts && references.window.keys.count (other)
        && !ZEK::formatMatches (references.texts.getWideText (other).c_str (), "d"))
        state.report.bad (kKind, name, "the text of \"word_other\" (\"" + other + "\") does not take one %d");
}

void checkFinishPanel (CheckState& state, const std::string& name, ZCWindow& window)
{
    std::string lacks;
    needButtons (lacks, window, 1, 3);
    for (int id = 4; id <= 8; ++id)
        need (lacks, element<ZEK::ZC_GUI_WLABEL> (window, id) != nullptr, "label " + std::to_string (id));
    if (!lacks.empty ())
        state.report.bad (kKind, name, "a KT_FINISH_PANEL without " + lacks);
    // The level number, the two result texts, the missing points.
    const struct
    {
        int id;
        const char* kinds;
        const char* takes;
    } formats[] = {{5, "d", "one %d"}, {6, "s", "one %s"}, {7, "s", "one %s"}, {8, "d", "one %d"}};
    for (const auto& format : formats)
        if (ZEK::ZC_GUI_WLABEL* label = element<ZEK::ZC_GUI_WLABEL> (window, format.id))
            if (!ZEK::formatMatches (label->getText ().c_str (), format.kinds))
                state.report.bad (kKind, name,
                                  "the text of label " + std::to_string (format.id) + " does not take " + format.takes);
}

void checkLevelScore (CheckState& state, const References& references, const std::string& name, ZCWindow& window,
                      const std::map<std::string, std::string>& settings)
{
    if (!element<ZEK::ZC_GUI_WLABEL> (window, 1))
        state.report.bad (kKind, name, "a KT_WINDOW_LEVEL_SCORE without label 1");
    if (references.window.haveSounds)
        for (const char* key : kScoreSounds)
        {
            const std::string sound = valueOf (settings, key);
            if (!references.window.sounds.count (sound))
                state.report.bad (kKind, name,
                                  std::string ("the setting \"") + key + "\" (\"" + sound
                                      + "\") is not in the group \"sounds\" of " + kSoundList);
        }
    // The effect is optional; one that is named must be there.
    const std::string particles = valueOf (settings, "particles");
    if (references.haveEffects && !particles.empty () && !references.effects.find (particles))
        state.report.bad (kKind, name, "the particles \"" + particles + "\" are no effect of " + kEffects);
}

// What one description gave: the window's name when it was made.
struct Made
{
    bool made = false;
    std::string windowName;
};

// The windows of one list, made by the manager; each description is
// checked once over all lists.
void checkList (CheckEngine& engine, CheckState& state, References& references, ZCWindowManager& manager,
                ScreenCheck& screens, ShopCheck& shops, const std::string& listName, std::map<std::string, Made>& described,
                std::set<std::string>& names)
{
    state.report.touch (listName);
    pugi::xml_document* list = engine.acquireXml (state.report, kKind, listName, dataset::kEditions);
    if (!list)
        return;
    for (pugi::xml_node item : list->document_element ().children ())
    {
        const pugi::xml_attribute file = item.attribute ("file");
        if (item.type () != pugi::node_element || !file)
            continue;
        const std::string name = file.value ();
        if (auto known = described.find (name); known != described.end ())
        {
            if (known->second.made)
                names.insert (known->second.windowName);
            continue;
        }
        Made& result = described[name];
        state.report.touch (name);
        pugi::xml_document* description = engine.acquireXml (state.report, kKind, name, listName);
        if (!description)
            continue;
        const pugi::xml_node root = description->document_element ();
        const std::string type = root.attribute ("_type").as_string ();
        if (!screens.canLoad (engine, name, root) || !canLoadOptions (engine, state, name, root))
            continue;
        ZCWindow* window = manager.loadWindow (name);
        if (!window)
        {
            state.report.bad (kKind, name, "no window of type \"" + type + "\" is made of it");
            continue;
        }
        result = {true, window->getName ()};
        names.insert (result.windowName);
        state.report.count (kKind);
        screens.check (name, root, *window);
        shops.check (name, *window);
        checkOptions (state, name, *window);
        const std::map<std::string, std::string> settings = readSettings (root);
        if (type == "KT_WINDOW_PAUSE")
        {
            std::string lacks;
            needButtons (lacks, *window, 1, 5);
            if (!lacks.empty ())
                state.report.bad (kKind, name, "a KT_WINDOW_PAUSE without " + lacks);
        }
        else if (type == "KT_FINISH_PANEL")
        {
            checkFinishPanel (state, name, *window);
            checkWords (state, references, name, settings);
        }
        else if (type == "KT_WINDOW_LEVEL_SCORE")
        {
            checkLevelScore (state, references, name, *window, settings);
            checkWords (state, references, name, settings);
        }
    }
}

// The windows the HUD descriptions of a list open: (description, target).
std::multimap<std::string, std::string> openedWindows (CheckEngine& engine, const std::string& hudList)
{
    std::multimap<std::string, std::string> opened;
    pugi::xml_document* list = engine.holdXml (hudList);
    if (!list)
        return opened; // the hud kind reports it
    for (pugi::xml_node entry : list->document_element ().children ())
    {
        const pugi::xml_attribute file = entry.attribute ("file");
        pugi::xml_document* description = file ? engine.holdXml (file.value ()) : nullptr;
        if (entry.type () != pugi::node_element || !description)
            continue;
        const pugi::xml_node root = description->document_element ();
        pugi::xml_node settings = root.child ("settings");
        if (!settings)
            settings = root.child ("SETTINGS");
        for (pugi::xml_node record : settings.child ("elements").children ())
            for (pugi::xml_node rule : record.children ())
            {
                const std::string value = rule.attribute ("value").as_string ();
                if (std::string (rule.attribute ("key").as_string ()) != "action" || value.rfind (kOpenAction, 0) != 0)
                    continue;
                // As the gameplay splits it: the verb, then one window name.
                const std::deque<std::string> words = ZEK::splitString (value, ' ', true);
                if (words.front () != kOpenAction)
                    continue;
                std::string target;
                for (size_t i = 1; i < words.size (); ++i)
                    target += (i > 1 ? " " : "") + words[i];
                opened.insert ({file.value (), target});
            }
    }
    return opened;
}
}

void checkGameWindows (CheckEngine& engine, CheckState& state)
{
    References references;
    readReferences (engine, references);
    CheckWindowServices services (references.haveTexts ? &references.texts : nullptr, &state.fonts,
                                    references.haveEffects ? &references.effects : nullptr);
    ZCWindowManager manager (&gameCreateWindow, references.haveTexts ? &references.texts : nullptr);
    ScreenCheck screens (state, references.haveTexts ? &references.texts : nullptr);
    ShopCheck shops (engine, state);
    std::map<std::string, Made> described;
    std::map<std::string, std::set<std::string>> listWindows;
    for (const CheckEdition& edition : state.editions)
        if (!edition.scenes.empty () && !listWindows.count (edition.scenes))
            checkList (engine, state, references, manager, screens, shops, edition.scenes, described,
                       listWindows[edition.scenes]);
    screens.finish ();
    shops.finish ();
    std::set<std::pair<std::string, std::string>> pairs; // (HUD list, scenes) looked at
    for (const CheckEdition& edition : state.editions)
    {
        if (edition.hudList.empty () || !pairs.insert ({edition.hudList, edition.scenes}).second)
            continue;
        const std::set<std::string>& windows = listWindows[edition.scenes];
        for (const auto& [description, target] : openedWindows (engine, edition.hudList))
            if (!windows.count (target))
                state.report.bad (kKind, description,
                                  "the action \"level_open " + target + "\" opens no window of "
                                      + (edition.scenes.empty () ? "the scenes" : edition.scenes) + " (edition \""
                                      + edition.name + "\")");
    }
}
