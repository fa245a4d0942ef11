/*
 * Shows trophies in two places: a paged list whose cells look their trophy up by name, and a popup
 * that presents one trophy and pauses the level meanwhile. Both write the bonus through a format
 * taken from the label's own text, which must be read before the first formatted line replaces it.
 * The list refreshes its cells at each showing, so a trophy got in between changes its picture.
 * The popup takes its trophy from pending, which queueTrophy has to fill before the showing
 * begins.
 */
#include "game/screens/trophy_windows.h"

#include "engine/data/strings.h"
#include "engine/data/text_table.h"
#include "engine/media/animation.h"
#include "engine/services/trophies.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/window_manager.h"
#include "engine/ui/window_registry.h"
#include "game/app/game.h"
#include "game/app/services.h"

namespace
{
// The popup's bonus line holds at most this many characters.
constexpr size_t kPopupLineLength = 255;

// Null without a GUI, without the element or when the element is of another class, so callers have
// one pointer to test.
template <class Control> Control* control (ZEK::ZC_GUI_CONTAINER* gui, int id)
{
    return gui ? dynamic_cast<Control*> (gui->findById (id)) : nullptr;
}

// The bonus through the format when it takes exactly one integer; a text of
// any other shape comes from data that cannot be trusted as a format and is
// shown as it stands.
std::wstring bonusText (const std::wstring& format, int bonus)
{
    // With "Bonus %d" a bonus of 50 gives "Bonus 50"; a text without a number, or with two, comes
    // back unchanged.
    if (!ZEK::formatMatches (format.c_str (), "d"))
        return format;
    std::wstring out;
    ZEK::formatWString (out, format.c_str (), bonus);
    return out;
}

// The picture's texture and, on the image's own animation, its region of it.
void showPicture (ZEK::ZC_GUI_IMAGE& image, ZEK::G_ANIMATION& picture)
{
    image.setTextureName (picture.textureName);
    // An image without an animation takes the texture alone.
    if (ZEK::G_ANIMATION* animation = image.getAnimation ())
    {
        float uv[4];
        animation->setUvRect (picture.getUvRect (uv));
    }
}

void setText (ZEK::ZC_GUI_WLABEL* label, const std::wstring& text)
{
    if (label)
        label->setText (text);
}
}

// --- gcPagesItem_Trophy

gcPagesItem_Trophy::gcPagesItem_Trophy (const pugi::xml_node& node, int index)
    : ZCPagesItem (node, gcServices::getTextTable ())
{
    id = static_cast<uint32_t> (index);
    // Without the name trophyName stays empty, so each later refresh passes null to update, which
    // then changes nothing.
    const pugi::xml_attribute name = node.attribute ("name_tr");
    if (!name)
        return;
    trophyName = name.value ();
    image = control<ZEK::ZC_GUI_IMAGE> (gui, kMedal);
    nameLabel = control<ZEK::ZC_GUI_WLABEL> (gui, kName);
    descLabel = control<ZEK::ZC_GUI_WLABEL> (gui, kDescription);
    bonusLabel = control<ZEK::ZC_GUI_WLABEL> (gui, kBonus);
    // Taken before refresh, which overwrites the label with the finished line.
    if (bonusLabel)
        bonusFormat = bonusLabel->getText ();
    refresh ();
}

gcPagesItem_Trophy::~gcPagesItem_Trophy ()
{
    if (gui)
        gui->releaseResources ();
}

void gcPagesItem_Trophy::refresh ()
{
    // The trophy is found by name each time and no pointer to it is kept; a missing list, name or
    // trophy all end as null.
    ZCTrophyList* trophies = gcServices::getTrophyList ();
    update (trophies && !trophyName.empty () ? trophies->find (trophyName) : nullptr);
}

void gcPagesItem_Trophy::update (ZEK::G_TROPHY* trophy)
{
    if (!gui || !trophy)
        return;
    if (image)
        showPicture (*image, trophy->isGot () ? *trophy->getOpenImage () : *trophy->getClosedImage ());
    setText (nameLabel, gcServices::localised (trophy->name));
    setText (descLabel, gcServices::localised (trophy->desc));
    // Built from the stored format and not from the label's present text, so repeated refreshes
    // keep working.
    setText (bonusLabel, bonusText (bonusFormat, trophy->bonus));
}

// --- gcWindow_Trophy

gcWindow_Trophy::gcWindow_Trophy () : gcPagedWindow ({kPreviousPage, kNextPage, Arrows::LOOK_ONLY}) {}

void gcWindow_Trophy::onLoad (const pugi::xml_node& root)
{
    loadGridFromFile (root);
}

void gcWindow_Trophy::onShowBegin ()
{
    updateArrows ();
    pages.refreshItems ();
}

void gcWindow_Trophy::onHidden ()
{
    if (gcGame* game = gcServices::getGame ())
        game->showMainMenu (false);
}

void gcWindow_Trophy::onResourcesLoaded ()
{
    pages.activate ();
    gcPagedWindow::onResourcesLoaded ();
}

void gcWindow_Trophy::onResourcesUnloaded ()
{
    pages.deactivate ();
    gcPagedWindow::onResourcesUnloaded ();
}

void gcWindow_Trophy::onButton (int controlId)
{
    // Arrow presses end here; only an id that turnPage declines is compared with the close button.
    if (turnPage (controlId))
        return;
    if (controlId == kClose)
        if (ZCWindowManager* windows = gcServices::getWindowManager ())
            windows->hide (name, false);
}

ZCPagesItem* gcWindow_Trophy::createItem (const pugi::xml_node& node, int index)
{
    return new gcPagesItem_Trophy (node, index);
}

ZCWindow* gcWindow_Trophy::create ()
{
    return new gcWindow_Trophy;
}

void gcWindow_Trophy::registerType (const std::string& typeName)
{
    // Registering the same type name again replaces its creator.
    ZCWindowCreatorRegistry::map ()[typeName] = &gcWindow_Trophy::create;
}

// --- gcWindow_TrophyGet

void gcWindow_TrophyGet::onGuiLoaded (const pugi::xml_node&)
{
    image = control<ZEK::ZC_GUI_IMAGE> (gui, kMedal);
    nameLabel = control<ZEK::ZC_GUI_WLABEL> (gui, kName);
    descLabel = control<ZEK::ZC_GUI_WLABEL> (gui, kDescription);
    bonusLabel = control<ZEK::ZC_GUI_WLABEL> (gui, kBonus);
}

void gcWindow_TrophyGet::show (ZEK::G_TROPHY& trophy)
{
    setText (nameLabel, gcServices::localised (trophy.name));
    setText (descLabel, gcServices::localised (trophy.desc));
    if (bonusLabel)
    {
        // The described text is the format; the label shows the formatted
        // line from then on, so it is read only once.
        if (bonusFormat.empty ())
            bonusFormat = bonusLabel->getText ();
        // Cut after formatting, so the limit counts the bonus digits too; an empty line is fine,
        // as substr may start at the end.
        bonusLabel->setText (bonusText (bonusFormat, trophy.bonus).substr (0, kPopupLineLength));
    }
    if (image)
        showPicture (*image, *trophy.getOpenImage ());
}

void gcWindow_TrophyGet::onShowBegin ()
{
    // An empty queue leaves the labels as they are, so what "set_trophy" filled in stays visible,
    // and the level is not paused.
    if (pending.empty ())
        return;
    // Taken from the back: with A and then B queued, this showing presents B and the next one A.
    ZEK::G_TROPHY* trophy = pending.back ();
    pending.pop_back ();
    show (*trophy);
    paused = true;
    gcGame::runLevelAction (gLevelAction::pause);
}

void gcWindow_TrophyGet::onHidden ()
{
    // A resume without this show's pause would undo someone else's (the
    // pause menu's).
    if (!paused)
        return;
    // Lowered before the resume, so a second onHidden without a new showing sends nothing.
    paused = false;
    gcGame::runLevelAction (gLevelAction::resume);
}

void gcWindow_TrophyGet::onMessage (const std::string& message, const std::string& argument)
{
    if (message != "set_trophy")
        return;
    ZCTrophyList* trophies = gcServices::getTrophyList ();
    // An unknown name leaves the popup's contents as they were.
    if (ZEK::G_TROPHY* trophy = trophies ? trophies->find (argument) : nullptr)
        show (*trophy);
}

void gcWindow_TrophyGet::onButton (int controlId)
{
    if (controlId != kOk)
        return;
    if (ZCWindowManager* windows = gcServices::getWindowManager ())
        windows->hide (name, false);
    // The players are saved even when there is no manager to hide the window.
    gcGame::savePlayers ();
}

// Duplicates are kept, so a trophy queued twice is shown twice. Only the pointer is stored: the
// trophy has to live until its showing.
void gcWindow_TrophyGet::queueTrophy (ZEK::G_TROPHY* trophy)
{
    if (trophy)
        pending.push_back (trophy);
}

ZCWindow* gcWindow_TrophyGet::create ()
{
    return new gcWindow_TrophyGet;
}

void gcWindow_TrophyGet::registerType (const std::string& typeName)
{
    ZCWindowCreatorRegistry::map ()[typeName] = &gcWindow_TrophyGet::create;
}
