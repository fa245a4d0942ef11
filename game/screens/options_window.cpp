/*
 * Lets the current player change volumes, cursor, fullscreen and card looks, with each change
 * applied at once and announced by an event. onShowBegin takes the player, copies it as a backup
 * and sets the controls from it; the handlers then write to the live player, and Cancel copies the
 * option values back from the backup. The two radio lists sit beside the GUI, so the window passes
 * drawing, input and resource calls on to them itself. Help and credits hide the window for a
 * while, and a flag tells the next show to keep the first backup.
 */
#include "game/screens/options_window.h"

#include <string>

#include "engine/core/notifier.h"
#include "engine/media/quad.h"
#include "engine/shell/framework_state.h"
#include "engine/shell/native_window.h"
#include "engine/ui/checkbox.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/slider.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/services.h"
#include "game/cards/player_solitaire.h"
#include "game/screens/window_grid.h"

namespace
{
// The smallest desktop a full screen of the design size fits.
constexpr int kMinDesktopWidth = 1024, kMinDesktopHeight = 768;

// The list one "gPages" element names, its first entry ticked; null when it
// names no layout.
std::unique_ptr<gOptionsPages> loadList (const pugi::xml_node& node, ZS_TRANSFORM* parent)
{
    // The list is owned here until it is returned, so a layout that fails to load frees it. On an
    // empty list select (0) changes nothing.
    auto pages = std::make_unique<gOptionsPages> ();
    if (!loadGridFile (*pages, node, parent))
        return nullptr;
    pages->select (0);
    return pages;
}

ZS_POINTi desktopSize ()
{
    // Without a native window the minimum size itself is reported, which passes the test in
    // onShowBegin and keeps the fullscreen box available.
    return g_window ? g_window->getScreenSize () : ZS_POINTi (kMinDesktopWidth, kMinDesktopHeight);
}
}

// gOptionsPagesItem

gOptionsPagesItem::gOptionsPagesItem (const pugi::xml_node& node, int index) : ZCPagesItem (node)
{
    // Without the attribute checkbox stays null, which is why the methods below test it before
    // use.
    const pugi::xml_attribute texture = node.attribute ("checkbox");
    if (!texture)
        return;
    checkbox = new ZEK::ZC_GUI_CHECKBOX5 (index, texture.value ());
    checkbox->transform->parent = &transform;
}

gOptionsPagesItem::~gOptionsPagesItem ()
{
    delete checkbox;
}

int gOptionsPagesItem::message (int code, float x, float y, float z, intptr_t extra)
{
    if (code != ZEK::MSG_GET_WIDTH && code != ZEK::MSG_GET_HEIGHT)
        return ZCPagesItem::message (code, x, y, z, extra);
    const ZEK::ZC_QUAD* sprite = checkbox ? checkbox->sprite : nullptr;
    if (!sprite)
        return 0;
    // Width runs from corner 0 to corner 1, height from corner 0 to corner 2. Corners at x 10 and
    // x 42.5 give 32.5, returned as 32 because the fraction is dropped.
    const float size = code == ZEK::MSG_GET_WIDTH ? sprite->vertices[1].x - sprite->vertices[0].x
                                                  : sprite->vertices[2].y - sprite->vertices[0].y;
    return int (size);
}

void gOptionsPagesItem::activate ()
{
    if (checkbox)
        checkbox->restoreResourcesRecursive ();
}

void gOptionsPagesItem::deactivate ()
{
    if (checkbox)
        checkbox->releaseResourcesRecursive ();
}

void gOptionsPagesItem::draw ()
{
    if (checkbox)
        checkbox->drawRecursive ();
}

void gOptionsPagesItem::update ()
{
    if (checkbox)
        checkbox->dispatchUpdate ();
}

int gOptionsPagesItem::onKeyUp (int)
{
    if (!checkbox)
        return 0;
    // The tick before and after the release is compared, so a release that leaves the box as it
    // was returns 0 and does not count as a change.
    const bool before = checkbox->isChecked ();
    checkbox->dispatchKeyUp ();
    return checkbox->isChecked () != before ? ZEK::MSG_RESULT_STOP : 0;
}

int gOptionsPagesItem::onKeyDown (int)
{
    return checkbox && checkbox->dispatchKeyDown () ? ZEK::MSG_RESULT_STOP : 0;
}

int gOptionsPagesItem::onMouseMove ()
{
    return checkbox && checkbox->dispatchMouseMove () ? ZEK::MSG_RESULT_STOP : 0;
}

// gOptionsPages

gOptionsPages::~gOptionsPages () = default;

void gOptionsPages::draw ()
{
    for (ZCPagesItem* item : items)
        item->message (ZEK::MSG_DRAW, 0.0f, 0.0f, 0.0f, 0);
}

ZCPagesItem* gOptionsPages::createItem (const pugi::xml_node& node, int index)
{
    // Every item this makes is a gOptionsPagesItem. The static_casts in onItemClicked, select and
    // tickOnly rely on that, so an item of another type must not be put in the list.
    return new gOptionsPagesItem (node, index);
}

void gOptionsPages::onItemClicked (ZCPagesItem* item)
{
    // The tick is set and not toggled, so a click on the entry already chosen still ends with it
    // ticked.
    tickOnly (static_cast<gOptionsPagesItem*> (item));
}

int gOptionsPages::getSelectedId () const
{
    // The player stores this id, and select () later takes it as a position in items; restoring a
    // choice therefore needs id and position to agree. kNothingSelected lies outside any list of
    // ordinary length, so select () ignores it.
    return selected ? int (selected->id) : kNothingSelected;
}

void gOptionsPages::select (int id)
{
    // With three entries, 0 to 2 are accepted. Negative ids are refused before the cast to size_t
    // could turn them into huge positions.
    if (id < 0 || id >= int (items.size ()))
        return;
    tickOnly (static_cast<gOptionsPagesItem*> (items[size_t (id)]));
}

void gOptionsPages::tickOnly (gOptionsPagesItem* item)
{
    // All boxes are cleared before the one is ticked, so the previous choice need not be known. An
    // item without a box can still become the selected one.
    for (ZCPagesItem* each : items)
        if (ZEK::ZC_GUI_CHECKBOX5* box = static_cast<gOptionsPagesItem*> (each)->checkbox)
            box->setChecked (false, true);
    if (item->checkbox)
        item->checkbox->setChecked (true, true);
    selected = item;
}

// KT_WINDOW_OPTIONS

KT_WINDOW_OPTIONS::KT_WINDOW_OPTIONS () = default;
// Defined here and not in the header because the backup's unique_ptr needs the complete
// gPlayer_Solitaire to delete it, and the header only declares that class.
KT_WINDOW_OPTIONS::~KT_WINDOW_OPTIONS () = default;

void KT_WINDOW_OPTIONS::draw ()
{
    // The window draws first, so the lists lie over it.
    ZCWindow::draw ();
    for (gOptionsPages* pages : {facesPages.get (), backsPages.get ()})
        if (pages)
            pages->draw ();
}

intptr_t KT_WINDOW_OPTIONS::onKeyDown (int key)
{
    // The base sees the key first and its result is what the caller gets, whether or not a list
    // took the key. The lock is tested afterwards because the base's handling may have changed it.
    const intptr_t result = ZCWindow::onKeyDown (key);
    if (inTransition || inputLocked)
        return result;
    // The backs are offered the key when there is no faces list or it did not stop the key.
    if (!facesPages || facesPages->onKeyDown (key) != ZEK::MSG_RESULT_STOP)
        if (backsPages)
            backsPages->onKeyDown (key);
    return result;
}

ZEK::ZS_GUI_EVENT_RECORD* KT_WINDOW_OPTIONS::onKeyUp (int key)
{
    ZEK::ZS_GUI_EVENT_RECORD* record = ZCWindow::onKeyUp (key);
    // A click may have hidden the window (OK, Cancel): its lists then take nothing.
    if (inTransition || inputLocked)
        return record;
    // One release changes at most one list: the backs are asked when the faces are missing or did
    // not take it. For the faces the id is stored, then the texture loaded, then the event sent,
    // so listeners find the player already up to date.
    if (facesPages && facesPages->onKeyUp (key))
    {
        if (player)
        {
            player->setProperty ("player_faces_id", facesPages->getSelectedId ());
            player->loadFacesTexture ();
            send (EV_OPTION_CARD_FACES);
        }
    }
    else if (backsPages && backsPages->onKeyUp (key))
    {
        if (player)
        {
            player->setProperty ("player_back_id", backsPages->getSelectedId ());
            send (EV_OPTION_CARD_BACK);
        }
    }
    return record;
}

ZEK::ZS_GUI_EVENT_RECORD* KT_WINDOW_OPTIONS::onMouseMove ()
{
    ZEK::ZS_GUI_EVENT_RECORD* record = ZCWindow::onMouseMove ();
    // The volume follows a drag.
    if (record && record->event != 0 && (record->id == kSound || record->id == kMusic))
        takeVolume (record->id);
    // The lock holds back just the lists; a slider's value has been taken above even if the window
    // is locked.
    if (inTransition || inputLocked)
        return record;
    for (gOptionsPages* pages : {facesPages.get (), backsPages.get ()})
        if (pages)
            pages->onMouseMove ();
    return record;
}

void KT_WINDOW_OPTIONS::onLoad (const pugi::xml_node& root)
{
    const pugi::xml_node faces = root.child ("gPages");
    if (!faces)
        return;
    facesPages = loadList (faces, &windowTransform->transform);
    // The node directly after the faces is looked at, so another element between the two lists
    // leaves the backs unloaded. The same happens when the faces themselves fail to load.
    const pugi::xml_node next = faces.next_sibling ();
    if (facesPages && std::string (next.name ()) == "gPages")
        backsPages = loadList (next, &windowTransform->transform);
}

void KT_WINDOW_OPTIONS::onGuiLoaded (const pugi::xml_node&)
{
    // Starting values for the controls: half volume, windowed, game cursor on. They stand until
    // onShowBegin finds a player, and a missing control is skipped by its cast.
    for (int id : {kSound, kMusic})
        if (auto* slider = dynamic_cast<ZEK::ZC_GUI_SIMPLE_SLIDER*> (gui->findById (id)))
            slider->setValue (0.5f);
    if (auto* box = dynamic_cast<ZEK::ZC_GUI_CHECKBOX_INTERFACE*> (gui->findById (kFullscreen)))
        box->setChecked (false, true);
    if (auto* box = dynamic_cast<ZEK::ZC_GUI_CHECKBOX_INTERFACE*> (gui->findById (kGameCursor)))
        box->setChecked (true, true);
}

void KT_WINDOW_OPTIONS::onShowBegin ()
{
    gPlayer_Solitaire* const current = gcServices::getCurrentPlayer ();
    // Back from help or credits for the same player, the backups of the
    // opening still hold what Cancel goes back to.
    const bool keepBackup = returning && current && current == player && backup;
    // Cleared before the early return below, so that a show without a player cannot leave it set
    // for a later opening.
    returning = false;
    player = current;
    if (!player)
    {
        // With no player there is nothing to go back to: Cancel then just hides the window, and
        // the controls keep what they last showed.
        backup.reset ();
        return;
    }
    // If the sound opens at 0.8, is dragged to 0.3 and help is visited, the backup must still say
    // 0.8. A new copy on the return would make Cancel go back to 0.3.
    if (!keepBackup)
    {
        // A full copy, independent of the live player that the controls change. Fullscreen is not
        // read from the player, so it is backed up separately.
        backup = std::make_unique<gPlayer_Solitaire> (*player);
        fullscreenBackup = gcServices::isFullscreen ();
    }

    if (auto* slider = dynamic_cast<ZEK::ZC_GUI_SIMPLE_SLIDER*> (gui->findById (kMusic)))
        slider->setValue (player->getMusicVolume ());
    if (auto* slider = dynamic_cast<ZEK::ZC_GUI_SIMPLE_SLIDER*> (gui->findById (kSound)))
        slider->setValue (player->getSoundVolume ());
    if (facesPages)
        facesPages->select (player->getProperty ("player_faces_id"));
    if (backsPages)
        backsPages->select (player->getProperty ("player_back_id"));

    // What follows concerns the cursor and fullscreen, which are left alone on mobile; settings
    // for all platforms belong above this return.
    if (gcServices::isMobilePlatform ())
        return;
    if (auto* box = dynamic_cast<ZEK::ZC_GUI_CHECKBOX_INTERFACE*> (gui->findById (kGameCursor)))
        box->setChecked (player->game_cursor != 0, true);
    const ZS_POINTi desktop = desktopSize ();
    // Both sides must fit: a 1280 by 720 desktop is wide enough but 48 short in height, so the
    // fullscreen box and its caption are hidden.
    const bool fits = desktop.x >= kMinDesktopWidth && desktop.y >= kMinDesktopHeight;
    auto* fullscreen = dynamic_cast<ZEK::ZC_GUI_CHECKBOX_INTERFACE*> (gui->findById (kFullscreen));
    if (fullscreen && fits)
        fullscreen->setChecked (gcServices::isFullscreen (), true);
    if (fullscreen)
    {
        fullscreen->setEnabled (fits);
        fullscreen->setVisible (fits);
    }
    if (ZEK::ZC_GUI_OBJECT* caption = gui->findById (kFullscreenCaption))
        caption->setVisible (fits);
}

void KT_WINDOW_OPTIONS::onHidden ()
{
    // The callbacks are a stack, and one hide takes one entry. It is copied and popped before the
    // call, so a callback that adds another does not disturb the entry being run.
    if (closeCallbacks.empty ())
        return;
    const CloseCallback last = closeCallbacks.back ();
    closeCallbacks.pop_back ();
    if (last.fn)
        last.fn (last.context);
}

void KT_WINDOW_OPTIONS::onResourcesLoaded ()
{
    for (gOptionsPages* pages : {facesPages.get (), backsPages.get ()})
        if (pages)
            pages->activate ();
}

void KT_WINDOW_OPTIONS::onResourcesUnloaded ()
{
    for (gOptionsPages* pages : {facesPages.get (), backsPages.get ()})
        if (pages)
            pages->deactivate ();
}

void KT_WINDOW_OPTIONS::addCloseCallback (void* context, void (*fn) (void*))
{
    closeCallbacks.push_back (CloseCallback {context, fn});
}

void KT_WINDOW_OPTIONS::onButton (int controlId)
{
    switch (controlId)
    {
    case kOk:
        // The changes are already in the player; OK just has them saved before hiding.
        gcGame::savePlayers ();
        ZCWindowManager::hideWindow (*this, false);
        break;
    case kCancel:
        if (player && backup)
        {
            // The options are restored one by one instead of copying the whole backup over the
            // player, so the rest of the player's data stays as it is now. selectPlayer comes last
            // and so gets the player with the restored values.
            player->game_cursor = backup->game_cursor;
            gcServices::setFullscreen (fullscreenBackup);
            player->setMusicVolume (backup->getMusicVolume ());
            player->setSoundVolume (backup->getSoundVolume ());
            player->setProperty ("player_faces_id", backup->getProperty ("player_faces_id"));
            player->setProperty ("player_back_id", backup->getProperty ("player_back_id"));
            if (gcGame* game = gcServices::getGame ())
                game->selectPlayer (player);
        }
        ZCWindowManager::hideWindow (*this, false);
        break;
    case kHelp: leaveFor ("help"); break;
    case kCredits: leaveFor ("credits"); break;
    case kFullscreen:
        // The box already carries its new state when the button event is handled, so it is read
        // here and not flipped. Without a player the click has no effect on the display mode.
        if (auto* box = dynamic_cast<ZEK::ZC_GUI_CHECKBOX_INTERFACE*> (gui->findById (kFullscreen)); box && player)
        {
            gcServices::setFullscreen (box->isChecked ());
            send (EV_OPTION_FULLSCREEN);
        }
        break;
    case kGameCursor:
        if (auto* box = dynamic_cast<ZEK::ZC_GUI_CHECKBOX_INTERFACE*> (gui->findById (kGameCursor)); box && player)
        {
            player->game_cursor = box->isChecked () ? 1 : 0;
            send (EV_OPTION_GAME_CURSOR);
        }
        break;
    case kSound:
    case kMusic: takeVolume (controlId); break;
    default: break;
    }
}

void KT_WINDOW_OPTIONS::leaveFor (const char* windowName)
{
    // The empty entry is the one this hide takes: the caller's stays for the
    // hide that really closes the window.
    addCloseCallback (nullptr, nullptr);
    // onShowBegin reads and clears this, so it must be set before the detour can bring the window
    // back.
    returning = true;
    ZCWindowManager::hideWindow (*this, false);
    if (!manager)
        return;
    // The detour window is its own callback context, because onDetourHidden has to remove the
    // callback from that same window.
    if (ZCWindow* detour = manager->show (windowName, false))
        detour->setLifecycleCallback (LC_HIDDEN, detour, &onDetourHidden);
}

void KT_WINDOW_OPTIONS::onDetourHidden (void* window)
{
    // Once: help and credits open from the title too, and must not bring
    // the options up then.
    auto* detour = static_cast<ZCWindow*> (window);
    detour->takeLifecycleCallback (LC_HIDDEN);
    // This show runs onShowBegin with returning set, which keeps the backups of the first opening.
    if (detour->manager)
        detour->manager->show ("options", false);
}

void KT_WINDOW_OPTIONS::takeVolume (int sliderId)
{
    // Reached from a drag as well as from the slider's button event. The value is stored before
    // the event goes out, so a listener that asks the player gets the new volume.
    auto* slider = dynamic_cast<ZEK::ZC_GUI_SIMPLE_SLIDER*> (gui->findById (sliderId));
    if (!slider || !player)
        return;
    if (sliderId == kSound)
        player->setSoundVolume (slider->getValue ());
    else
        player->setMusicVolume (slider->getValue ());
    send (sliderId == kSound ? EV_OPTION_SOUND_VOLUME : EV_OPTION_MUSIC_VOLUME);
}

void KT_WINDOW_OPTIONS::send (int event) const
{
    // Without a bus the change in the player stands and simply goes unannounced.
    if (ZEK::gNotifier* bus = gcServices::getNotifier ())
        bus->send (event, false);
}
