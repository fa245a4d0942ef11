/*
 * Lists the player profiles and lets the user add, delete or choose one. The list box holds a copy
 * of the names in the services' player list, so each successful change refills it, sets the
 * highlight again, recomputes the buttons and saves. Adding and deleting finish in static
 * callbacks, which get the window back through their self pointer once a dialog is answered. The
 * highlighted row and the current player are separate: only the select button makes the
 * highlighted one current.
 */
#include "game/screens/players_window.h"

#include "engine/ui/button.h"
#include "engine/ui/editbox_window.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/list_box.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/services.h"
#include "game/cards/player_list.h"
#include "game/cards/player_solitaire.h"
#include "game/screens/confirm_ex_window.h"

namespace
{
// The name dialog's limit, in characters.
constexpr int kMaxNameLength = 15;
}

KT_WINDOW_PLAYERS::~KT_WINDOW_PLAYERS () = default;

void KT_WINDOW_PLAYERS::onGuiLoaded (const pugi::xml_node&)
{
    list = dynamic_cast<ZEK::ZC_GUI_LISTBOX*> (gui->findById (kPlayers));
    addButton = dynamic_cast<ZEK::ZC_GUI_BUTTON5*> (gui->findById (kAdd));
    deleteButton = dynamic_cast<ZEK::ZC_GUI_BUTTON5*> (gui->findById (kDelete));
}

void KT_WINDOW_PLAYERS::onShowStarted ()
{
    // The order matters: a row can be highlighted only once the names are in, and the buttons
    // depend on both the row count and the highlight.
    fill ();
    selectCurrent ();
    updateButtons ();
}

void KT_WINDOW_PLAYERS::onHidden ()
{
    if (gcGame* game = gcServices::getGame ())
        game->showMainMenu (false);
}

void KT_WINDOW_PLAYERS::onButton (int controlId)
{
    switch (controlId)
    {
    case kAdd:
        if (list && manager)
            if (auto* dialog = dynamic_cast<ZCWindow_Editbox*> (manager->show ("player_enter_name", false)))
            {
                dialog->setResultCallback (this, &onNameEntered);
                // The context is null because isNameValid ignores it and looks the name up in the
                // services' player list.
                dialog->setValidator (nullptr, &isNameValid);
                dialog->setMaxLength (kMaxNameLength);
            }
        break;
    case kDelete:
        // Without a highlighted row there is nothing to delete, so no confirmation opens. The name
        // is put into the dialog only if it is of the extended class; another confirmation still
        // works, with its own text.
        if (list && list->getSelectedText () && manager)
            if (ZCWindow_Confirm* confirm = manager->showConfirm ("player_confirm_delete", this, &onDeleteChosen, false))
                if (auto* named = dynamic_cast<KT_WINDOW_CONFIRM_EX*> (confirm))
                    named->setText (list->getSelectedText ());
        break;
    case kSelect:
        ZCWindowManager::hideWindow (*this, false);
        if (list)
        {
            ZCPlayerList* players = gcServices::getPlayerList ();
            const wchar_t* name = list->getSelectedText ();
            // A null result is passed on as well, so a missing list, a missing selection or an
            // unknown name leaves the game with no player chosen.
            ZCPlayer* chosen = players && name ? players->findPlayer (name) : nullptr;
            if (gcGame* game = gcServices::getGame ())
                game->selectPlayer (static_cast<gPlayer_Solitaire*> (chosen));
        }
        break;
    default: break;
    }
}

bool KT_WINDOW_PLAYERS::isNameValid (void* context, std::wstring name)
{
    (void) context;
    // With no player list there is nothing to clash with, so any name passes.
    ZCPlayerList* players = gcServices::getPlayerList ();
    return !players || !players->findPlayer (name);
}

void KT_WINDOW_PLAYERS::fill ()
{
    if (!list)
        return;
    list->clear ();
    if (ZCPlayerList* players = gcServices::getPlayerList ())
        for (const std::wstring& name : players->getNames ())
            list->addItem (name.c_str ());
}

void KT_WINDOW_PLAYERS::selectCurrent ()
{
    if (!list || list->getCount () == 0)
        return;
    // With no current player the first row is highlighted, which is why an empty list has to
    // return above.
    const gPlayer_Solitaire* current = gcServices::getCurrentPlayer ();
    list->selectByText (current ? current->getName () : list->getItem (0));
}

void KT_WINDOW_PLAYERS::updateButtons ()
{
    if (!list)
        return;
    if (deleteButton)
    {
        if (list->getSelectedText ())
            deleteButton->enable ();
        else
            deleteButton->disable ();
    }
    if (addButton)
    {
        // Add stays enabled while one more row fits: with maxItems 10, nine names leave it enabled
        // and ten disable it.
        if (unsigned (list->getCount ()) < list->maxItems)
            addButton->enable ();
        else
            addButton->disable ();
    }
}

void KT_WINDOW_PLAYERS::onNameEntered (void* self, bool ok, std::wstring name)
{
    auto* window = static_cast<KT_WINDOW_PLAYERS*> (self);
    gcGame* game = gcServices::getGame ();
    // A cancelled dialog, a missing game or a refused creation leaves the list as it was and saves
    // nothing.
    if (!ok || !game || !game->createPlayer (name))
        return;
    // The new player is listed and highlighted, not made current.
    window->fill ();
    if (window->list)
        window->list->selectByText (name);
    window->updateButtons ();
    gcGame::savePlayers ();
}

void KT_WINDOW_PLAYERS::onDeleteChosen (void* self, bool yes)
{
    auto* window = static_cast<KT_WINDOW_PLAYERS*> (self);
    ZCPlayerList* players = gcServices::getPlayerList ();
    const wchar_t* selected = window->list ? window->list->getSelectedText () : nullptr;
    if (!yes || !players || !selected)
        return;
    // The name gets its own copy, because the selected text belongs to the list box while the name
    // is still needed for the comparison and the removal below.
    const std::wstring name = selected;
    // Through the game, so that everything that follows the current player
    // (options, the card sheet's faces, the tutorial) lets go of it first.
    const gPlayer_Solitaire* current = gcServices::getCurrentPlayer ();
    if (current && current->getName () == name)
    {
        if (gcGame* game = gcServices::getGame ())
            game->selectPlayer (nullptr);
        else
            gcServices::setCurrentPlayer (nullptr);
    }
    // Refill and save only after a real removal. With the deleted row gone, selectCurrent moves
    // the highlight to the current player or, without one, to the first row.
    if (!players->removePlayer (name))
        return;
    window->fill ();
    window->selectCurrent ();
    window->updateButtons ();
    gcGame::savePlayers ();
}
