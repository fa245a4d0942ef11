// The window descriptions of data/share/windows, each loaded into a plain
// window as the window manager will load it:
//   - the background and every texture and font its GUI names exist
//     (the attributes TEXTURE, FONT, FONT_TEXTURE and TX_*, and the FILE
//     children of sprite descriptions, at any depth);
//   - every click sound is an entry of sound.xml's group "sounds";
//   - a label text that looks like a key (lower-case letters, digits and
//     '_' only) is a key of strings.xml, which the label is localised by;
//   - the show and hide times and delays are finite numbers of seconds, 0 or more (the
//     window counts any other as 0).
// The HUD kind applies the same rules to the HUD's descriptions.
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "engine/data/strings.h"
#include "engine/media/sound_manager.h"
#include "engine/media/sprite.h"
#include "engine/ui/window.h"
#include "game/app/services.h"
#include "tools/dataset_tool/check_shapes.h"
#include "tools/dataset_tool/check_state.h"

namespace
{
const char kWindowGroup[] = "data/share/windows";
const char kSoundList[] = "data/share/main/other sound.xml";
const char kStringTable[] = "strings.xml";

bool looksLikeKey (const std::string& text)
{
    if (text.empty ())
        return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

bool namesResource (const char* attribute)
{
    return std::strcmp (attribute, "TEXTURE") == 0 || std::strcmp (attribute, "FONT") == 0
           || std::strcmp (attribute, "FONT_TEXTURE") == 0 || std::strncmp (attribute, "TX_", 3) == 0;
}

// The resources an element of the GUI and everything under it names, and
// its label texts.
void checkGuiElement (CheckEngine& engine, CheckState& state, const WindowReferences& lists, const char* kind,
                      const std::string& window, const pugi::xml_node& element)
{
    for (pugi::xml_attribute attribute : element.attributes ())
        if (namesResource (attribute.name ()) && !engine.exists (attribute.value ()))
            state.report.bad (kind, window,
                              std::string ("element ") + element.attribute ("ID").value () + ": " + attribute.name ()
                                  + " \"" + attribute.value () + "\" does not exist");
    if (std::strcmp (element.name (), "WLABEL") == 0 && lists.haveKeys)
    {
        const std::string text = element.attribute ("TEXT").value ();
        if (looksLikeKey (text) && !lists.keys.count (text))
            state.report.bad (kind, window,
                              std::string ("label ") + element.attribute ("ID").value () + ": \"" + text
                                  + "\" is no key of " + kStringTable);
    }
    for (pugi::xml_node child : element.children ())
    {
        if (child.type () != pugi::node_element)
            continue;
        if (std::strcmp (child.name (), "FILE") == 0)
        {
            if (!engine.exists (child.child_value ()))
                state.report.bad (kind, window,
                                  std::string ("element ") + element.attribute ("ID").value () + ": FILE \""
                                      + child.child_value () + "\" does not exist");
            continue;
        }
        checkGuiElement (engine, state, lists, kind, window, child);
    }
}

// A time the window counts as 0. The window's number reader takes "nan" or
// "inf" for no number (0) and stops "1e999" at FLT_MAX; either way the
// author wrote a time that never ends, or none at all.
bool isBadTime (const char* text)
{
    if (!ZCWindow::isTransitionTime (ZEK::stringToFloat (text)))
        return true;
    const char* end = text + std::strlen (text);
    float value = 0.0f;
    const std::from_chars_result read = std::from_chars (text, end, value);
    return read.ec == std::errc () && !std::isfinite (value);
}

// A window list (scenes.xml): its children name descriptions by "file"; it
// is no description itself.
bool isWindowList (const pugi::xml_node& root)
{
    if (root.attribute ("_type") || root.attribute ("_name"))
        return false;
    for (pugi::xml_node child : root.children ())
        if (child.type () == pugi::node_element && child.attribute ("file"))
            return true;
    return false;
}
}

WindowReferences readWindowReferences (CheckEngine& engine)
{
    WindowReferences lists;
    if (pugi::xml_document* document = engine.holdXml (kSoundList))
    {
        ZCSoundManager manager;
        manager.load (document->child ("sound"));
        if (ZCSoundGroup* group = manager.findGroup ("sounds"))
        {
            lists.haveSounds = true;
            for (const auto& [name, entry] : group->entries)
                lists.sounds.insert (name);
        }
    }
    lists.haveKeys = readStringKeys (engine, lists.keys);
    return lists;
}

void checkWindowDescription (CheckEngine& engine, CheckState& state, const WindowReferences& lists,
                             const char* kind, const std::string& name, const pugi::xml_node& root)
{
    PlainWindow window;
    window.load (root);
    for (const char* key : {"_timeShow", "_timeHide", "_delayShow", "_delayHide"})
        if (pugi::xml_attribute time = root.attribute (key); time && isBadTime (time.value ()))
            state.report.bad (kind, name,
                              std::string (key) + " \"" + time.value ()
                                  + "\" is no finite number of seconds, 0 or more: it counts as 0");
    if (window.background && !engine.exists (window.background->textureName))
        state.report.bad (kind, name, "background \"" + window.background->textureName + "\" does not exist");
    for (pugi::xml_node element : root.child ("GUI").children ())
        if (element.type () == pugi::node_element)
            checkGuiElement (engine, state, lists, kind, name, element);
    if (lists.haveSounds)
        for (const auto& [id, sound] : window.sounds)
            if (!lists.sounds.count (sound))
                state.report.bad (kind, name,
                                  "click sound \"" + sound + "\" of control " + std::to_string (id)
                                      + " is not in the group \"sounds\" of " + kSoundList);
}

void checkWindows (CheckEngine& engine, CheckState& state)
{
    // Not mounted: the game would find no window either.
    ZCResourceGroup* group = engine.repository->findGroup (kWindowGroup);
    if (!group)
    {
        state.report.missing ("window", kWindowGroup);
        return;
    }
    const WindowReferences lists = readWindowReferences (engine);
    for (const auto& [entry, resource] : group->entries)
    {
        const std::string name = std::string (kWindowGroup) + " " + entry;
        state.report.touch (name);
        pugi::xml_document* document = engine.acquireXml (state.report, "window", name);
        if (!document)
        {
            state.report.count ("window");
            continue;
        }
        const pugi::xml_node root = document->document_element ();
        if (isWindowList (root))
            continue;
        state.report.count ("window");
        checkWindowDescription (engine, state, lists, "window", name, root);
    }
}

CheckWindowServices::CheckWindowServices (ZCTextTable* texts, ZCFontLibrary* fonts, ZCParticleLibrary* effects)
    : oldTexts (gcServices::getTextTable ()), oldFonts (gcServices::getFontLibrary ()),
      oldEffects (gcServices::getParticleLibrary ()), oldNotifier (gcServices::getNotifier ())
{
    gcServices::setTextTable (texts);
    gcServices::setFontLibrary (fonts);
    gcServices::setParticleLibrary (effects);
    gcServices::setNotifier (&notifier);
}

CheckWindowServices::~CheckWindowServices ()
{
    gcServices::setNotifier (oldNotifier);
    gcServices::setParticleLibrary (oldEffects);
    gcServices::setFontLibrary (oldFonts);
    gcServices::setTextTable (oldTexts);
}
