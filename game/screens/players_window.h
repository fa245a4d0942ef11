// The player profiles ("player_list"): the list of names (element 4), add
// (5), delete after a confirmation (6), and select and close (8).
#pragma once

#include <string>

#include "engine/ui/window.h"

namespace ZEK
{
class ZC_GUI_BUTTON5;
class ZC_GUI_LISTBOX;
}

class KT_WINDOW_PLAYERS : public ZCWindow
{
public:
    // The controls in player_list.xml.
    enum Control { kPlayers = 4, kAdd = 5, kDelete = 6, kSelect = 8 };

    ~KT_WINDOW_PLAYERS () override;

    // The list box and both buttons, by id and class; any may be missing,
    // and what needs a missing one is skipped.
    void onGuiLoaded (const pugi::xml_node& gui) override;
    // The names, the current player's row, the buttons' states.
    void onShowStarted () override;
    // Back to the main menu.
    void onHidden () override;
    // 5 the name dialog, 6 the delete confirmation, 8 the highlighted player
    // becomes current (none without a selection) and the window hides.
    void onButton (int controlId) override;

    // The validator of every "player_enter_name" dialog: true when no
    // player of that name exists.
    static bool isNameValid (void* context, std::wstring name);

    ZEK::ZC_GUI_LISTBOX* list = nullptr;        // element 4
    ZEK::ZC_GUI_BUTTON5* addButton = nullptr;   // element 5
    ZEK::ZC_GUI_BUTTON5* deleteButton = nullptr; // element 6

private:
    // Every player's name in list order.
    void fill ();
    // The current player's row, or the first row without one.
    void selectCurrent ();
    // Delete needs a selected row, add a row still free.
    void updateButtons ();

    static void onNameEntered (void* self, bool ok, std::wstring name);
    static void onDeleteChosen (void* self, bool yes);
};
