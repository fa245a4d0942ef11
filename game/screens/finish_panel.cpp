#include "game/screens/finish_panel.h"

#include <vector>

#include <pugixml.hpp>

#include "engine/data/property_map.h"
#include "engine/data/strings.h"
#include "engine/media/particle_library.h"
#include "engine/media/particles.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/label.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/services.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/player_solitaire.h"

namespace
{
// The labels' formats come from the data: one that does not take exactly
// the argument given is shown as written.
constexpr int kLabelBuffer = 256;

void readSettings (const pugi::xml_node& node, std::map<std::string, std::string>& settings)
{
    for (pugi::xml_node child = node.first_child (); child; child = child.next_sibling ())
        if (child.type () == pugi::node_element)
            settings.insert ({child.attribute ("key").value (), child.attribute ("value").value ()});
}

const std::string& setting (const std::map<std::string, std::string>& settings, const char* key)
{
    static const std::string none;
    const auto found = settings.find (key);
    return found != settings.end () ? found->second : none;
}

// The word of a level's result; the count only for kind 2.
std::wstring bowlingWord (const std::map<std::string, std::string>& settings, int kind, int count)
{
    switch (kind)
    {
    case 0: return gcServices::localised (setting (settings, "word_strike"));
    case 1: return gcServices::localised (setting (settings, "word_spare"));
    case 2: break;
    default: return std::wstring ();
    }
    const std::wstring format = gcServices::localised (setting (settings, "word_other"));
    if (!ZEK::formatMatches (format.c_str (), "d"))
        return format;
    // Room for the count in place of its directive; a longer result is cut.
    std::vector<wchar_t> buffer (format.size () + 5, L'\0');
    ZEK::formatWBuffer (buffer.data (), int (buffer.size ()), format.c_str (), count);
    return buffer.data ();
}

ZEK::ZC_GUI_WLABEL* findLabel (ZCWindow& window, int id)
{
    return dynamic_cast<ZEK::ZC_GUI_WLABEL*> (window.getGui ()->findById (id));
}

// The label's text from its kept format (its first text) and the argument.
template <class Argument>
void fillLabel (ZCWindow& window, int id, std::wstring& format, const char* kind, Argument argument)
{
    ZEK::ZC_GUI_WLABEL* label = findLabel (window, id);
    if (!label)
        return;
    if (format.empty ())
        format = label->getText ();
    if (!ZEK::formatMatches (format.c_str (), kind))
    {
        label->setText (format);
        return;
    }
    wchar_t buffer[kLabelBuffer] = {};
    ZEK::formatWBuffer (buffer, kLabelBuffer, format.c_str (), argument);
    label->setText (std::wstring (buffer));
}

void setLabel (ZCWindow& window, int id, const std::wstring& text)
{
    if (ZEK::ZC_GUI_WLABEL* label = findLabel (window, id))
        label->setText (text);
}

// One level file played directly: nothing may leave the level.
bool playsOneLevel ()
{
    return g_commandLine && g_commandLine->has ("level");
}

ZCParticles* findEffect (const std::string& name)
{
    ZCParticleLibrary* library = gcServices::getParticleLibrary ();
    return library && !name.empty () ? library->find (name) : nullptr;
}
}

// --- KT_WINDOW_LEVEL_SCORE

KT_WINDOW_LEVEL_SCORE::~KT_WINDOW_LEVEL_SCORE ()
{
    ZCParticles* effect = findEffect (setting (settings, "particles"));
    // Another window of the same description may hold the effect by now.
    if (effect && effect->getTransform () && effect->getTransform ()->parent == &windowTransform->transform)
        effect->setParentTransform (nullptr);
}

void KT_WINDOW_LEVEL_SCORE::setBonusText (const std::wstring& text)
{
    setLabel (*this, kText, text);
    soundName = setting (settings, "sound_bonus");
}

void KT_WINDOW_LEVEL_SCORE::setBowlingWord (int kind, int count)
{
    setLabel (*this, kText, bowlingWord (settings, kind, count));
    static const char* const sounds[] = {"sound_strike", "sound_spare", "sound_other"};
    if (kind >= 0 && kind <= 2)
        soundName = setting (settings, sounds[kind]);
}

void KT_WINDOW_LEVEL_SCORE::onSettings (const pugi::xml_node& node)
{
    readSettings (node, settings);
    if (ZCParticles* effect = findEffect (setting (settings, "particles")))
        effect->setParentTransform (&windowTransform->transform);
}

void KT_WINDOW_LEVEL_SCORE::onShowBegin ()
{
    gcGame::runLevelAction (gLevelAction::blockInput);
}

void KT_WINDOW_LEVEL_SCORE::onShowStarted ()
{
    if (!soundName.empty ())
        gcServices::playSound (soundName.c_str ());
    // Started only when the library holds it, as it was parented.
    const std::string& particles = setting (settings, "particles");
    if (findEffect (particles))
        gcServices::getParticleLibrary ()->start (particles);
}

void KT_WINDOW_LEVEL_SCORE::onShown ()
{
    ZCWindowManager::hideWindow (*this, false);
}

void KT_WINDOW_LEVEL_SCORE::onHidden ()
{
    gcGame::runLevelAction (gLevelAction::unblockInput);
    // Taken, so that the base's own call after this hook finds none.
    const auto [context, function] = takeLifecycleCallback (LC_HIDDEN);
    if (function)
        function (context);
}

// --- KT_FINISH_PANEL

KT_FINISH_PANEL::~KT_FINISH_PANEL () = default;

void KT_FINISH_PANEL::setBowlingWord (int kind, int count)
{
    setLabel (*this, kBowlingWord, bowlingWord (settings, kind, count));
}

void KT_FINISH_PANEL::setTexts (const std::wstring& first, const std::wstring& second)
{
    if (gcPackCatalogue* catalogue = gcServices::getPackCatalogue ())
        fillLabel (*this, kLevel, levelFormat, "d", catalogue->getCurrentLevelIndex () + 1);
    fillLabel (*this, kBest, firstFormat, "s", first.c_str ());
    fillLabel (*this, kNow, secondFormat, "s", second.c_str ());
}

void KT_FINISH_PANEL::onSettings (const pugi::xml_node& node)
{
    readSettings (node, settings);
}

void KT_FINISH_PANEL::onShowBegin ()
{
    // A hide that nobody clicked (the gameplay's resume, a hide of all
    // windows) must not repeat the last showing's command.
    clickedId = 0;
    gcGame::runLevelAction (gLevelAction::blockInput);
    gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    gcPack* pack = catalogue ? catalogue->getCurrentPack () : nullptr;
    if (!pack)
        return;
    ZEK::ZC_GUI_WLABEL* missingLabel = findLabel (*this, kMissing);
    if (!missingLabel && !gui->findById (kNext))
        return;
    const bool last = catalogue->getCurrentLevelIndex () + 1 == pack->getLevelCount ();
    // Without a current player there is no progress to miss score in.
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    const int missing = last && player ? catalogue->getMissingScore (pack->getName (), player->getDifficulty ()) : 0;
    if (missing != 0)
    {
        fillLabel (*this, kMissing, missingFormat, "d", missing);
        if (missingLabel)
            missingLabel->setVisible (true);
        ZEK::disableGuiButton (gui, kNext);
    }
    else
    {
        if (missingLabel)
            missingLabel->setVisible (false);
        ZEK::enableGuiButton (gui, kNext);
    }
}

void KT_FINISH_PANEL::onHidden ()
{
    gcGame::runLevelAction (gLevelAction::unblockInput);
    switch (clickedId)
    {
    case kNext: gcGame::runLevelAction (gLevelAction::nextLevel); break;
    case kRestart: gcGame::runLevelAction (gLevelAction::restart); break;
    case kLevels:
        // The panel was shown in a running level; leaving it resumes first,
        // so the next level's pause starts from an unpaused counter.
        gcGame::runLevelAction (gLevelAction::resume);
        gcGame::runLevelAction (gLevelAction::closeLevels);
        break;
    default: break;
    }
    if (ZCWindowManager* windows = gcServices::getWindowManager ())
        windows->unloadResources ("gameplay_finish");
}

void KT_FINISH_PANEL::onButton (int controlId)
{
    if ((controlId == kNext || controlId == kLevels) && playsOneLevel ())
        return;
    clickedId = controlId;
    if (controlId >= kNext && controlId <= kLevels)
        ZCWindowManager::hideWindow (*this, false);
}
