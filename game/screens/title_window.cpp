/*
 * Runs the main menu and the greeting bar above it. A menu button opens its window at once or, for
 * play, options and shop without a current player, asks for a name first; the wanted window's name
 * waits in followUp until onName has made and selected the player. Options and shop get a callback
 * that brings the menu back when they close, since the title is hidden before they open. The bar
 * gathers colours, fonts, greeting and hover area while it loads, and draw prints from that state.
 */
#include "game/screens/title_window.h"

#include <pugixml.hpp>

#include "engine/data/strings.h"
#include "engine/media/font.h"
#include "engine/media/font_library.h"
#include "engine/platform/application.h"
#include "engine/services/ad_manager.h"
#include "engine/shell/input.h"
#include "engine/ui/confirm_window.h"
#include "engine/ui/editbox_window.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/services.h"
#include "game/cards/player_solitaire.h"
#include "game/screens/options_window.h"
#include "game/screens/players_window.h"
#include "game/screens/shop_window.h"

namespace
{
// Whatever closes these windows brings the main menu back.
bool returnsToMenu (const std::string& name)
{
    // "mode_select" is left out: for it the title stays up until the player exists, so a cancelled
    // dialog has no menu to bring back.
    return name == "options" || name == "shop";
}

void showMainMenu ()
{
    if (gcGame* game = gcServices::getGame ())
        game->showMainMenu (false);
}

void onMenuWindowClosed (void*)
{
    showMainMenu ();
}

// The options or the shop shown with the main menu as what follows their
// closing; each takes the callback once (the pause menu opens the options
// too, and must not lead to the main menu).
void showWithMenuAfter (ZCWindowManager* windows, const std::string& name)
{
    // The cast picks the setter, since the two classes name theirs differently; a null or a window
    // of another class gets no callback.
    ZCWindow* window = windows->show (name, false);
    if (auto* options = dynamic_cast<KT_WINDOW_OPTIONS*> (window))
        options->addCloseCallback (nullptr, &onMenuWindowClosed);
    else if (auto* shop = dynamic_cast<KT_WINDOW_SHOP*> (window))
        shop->addHideCallback (nullptr, &onMenuWindowClosed);
}
}

KT_WINDOW_TITLE::~KT_WINDOW_TITLE () = default;

void KT_WINDOW_TITLE::onShowBegin ()
{
    if (!manager)
        return;
    manager->show ("title_top", false);
    manager->show ("title_logo", false);
}

void KT_WINDOW_TITLE::onHideStarted ()
{
    if (!manager)
        return;
    manager->hide ("title_top", false);
    manager->hide ("title_logo", false);
}

void KT_WINDOW_TITLE::leave ()
{
    // Needs a manager; onButton has tested it before it calls this.
    manager->hide ("title", false);
    manager->hide ("title_top", false);
    manager->hide ("title_logo", false);
}

void KT_WINDOW_TITLE::onButton (int controlId)
{
    if (!manager)
        return;
    const bool player = gcServices::getCurrentPlayer () != nullptr;
    switch (controlId)
    {
    case kPlay:
        if (player)
        {
            manager->hide ("title", false);
            manager->show ("mode_select", false);
        }
        else
            askName ("mode_select");
        break;
    case kOptions:
    case kShop: {
        const char* target = controlId == kOptions ? "options" : "shop";
        // Tested before leave, so that a missing window keeps the menu on screen instead of hiding
        // it for nothing.
        if (!manager->findWindow (target))
            break;
        leave ();
        if (player)
            showWithMenuAfter (manager, target);
        else
            askName (target);
        break;
    }
    case kExit: confirmExit (manager); break;
    case kTrophies:
        if (!manager->findWindow ("trophy"))
            break;
        leave ();
        manager->show ("trophy", false);
        break;
    case kHelp: manager->show ("help", false); break;
    case kPlayers:
        leave ();
        manager->show ("player_list", false);
        break;
    case kOffers: ZCAdManager::instance ().showOfferwall (AD_NETWORK_SPONSORPAY); break;
    default: break;
    }
}

void KT_WINDOW_TITLE::askName (const char* next)
{
    // The answer comes through a callback after this call, so the name is copied into a member for
    // onName to read.
    followUp = next;
    auto* dialog = dynamic_cast<ZCWindow_Editbox*> (manager->show ("player_enter_name", false));
    if (!dialog)
        return;
    dialog->setMaxLength (15);
    dialog->setValidator (nullptr, &KT_WINDOW_PLAYERS::isNameValid);
    // The window goes in as the context because onName is static and has to cast it back to reach
    // followUp and the manager.
    dialog->setResultCallback (this, &onName);
}

void KT_WINDOW_TITLE::onName (void* self, bool ok, std::wstring text)
{
    auto* title = static_cast<KT_WINDOW_TITLE*> (self);
    ZCWindowManager* windows = title->manager;
    // A copy, so that a later askName cannot change which window this answer leads to.
    const std::string next = title->followUp;
    const bool menuAfter = returnsToMenu (next);
    if (!ok)
    {
        // Options and shop had the title hidden before the dialog opened, so a cancel must close
        // the dialog and show the menu again.
        if (menuAfter)
        {
            windows->hide ("player_enter_name", false);
            showMainMenu ();
        }
        return;
    }
    gcGame* game = gcServices::getGame ();
    gPlayer_Solitaire* player = game ? game->createPlayer (text) : nullptr;
    if (!player)
    {
        // The title was left for the dialog: nothing to show but the menu.
        if (menuAfter)
            showMainMenu ();
        return;
    }
    // A non-null player implies a non-null game, so game needs no test of its own from here on.
    game->selectPlayer (player);
    gcGame::savePlayers ();
    // Play gets here without the test that onButton makes for options and shop, so the window is
    // looked up for every follow-up.
    if (!windows->findWindow (next))
    {
        if (menuAfter)
            showMainMenu ();
        return;
    }
    if (menuAfter)
        showWithMenuAfter (windows, next);
    else
    {
        // Only "mode_select" comes this way; its title is still up behind the dialog and is hidden
        // now.
        windows->show (next, false);
        windows->hide ("title", false);
    }
}

// Static and given the manager, so that the greeting bar can ask the same question without a title
// window at hand.
void KT_WINDOW_TITLE::confirmExit (ZCWindowManager* windows)
{
    if (windows)
        windows->showConfirm ("title_exit", nullptr, &onExitChoice, false);
}

void KT_WINDOW_TITLE::onExitChoice (void*, bool yes)
{
    if (yes && g_app)
        g_app->running = false;
}

KT_WINDOW_TITLE_TOP::~KT_WINDOW_TITLE_TOP () = default;

void KT_WINDOW_TITLE_TOP::onGuiLoaded (const pugi::xml_node&)
{
    ZEK::ZC_GUI_OBJECT* element = gui->findById (kChangePlayer);
    // The element's own transform is kept, not a copy, so the hover test follows the element when
    // it moves; the pointer is good only as long as the element.
    anchor = element ? element->transform : nullptr;
}

void KT_WINDOW_TITLE_TOP::onSettings (const pugi::xml_node& settings)
{
    // A missing attribute tests false and leaves the member at its former value, here as in the
    // cases below.
    if (pugi::xml_attribute a = settings.attribute ("text_color"))
        textColor = ZEK::parseHexColor (a.value ());
    if (pugi::xml_attribute a = settings.attribute ("text_color_highlight"))
        highlightColor = ZEK::parseHexColor (a.value ());
    if (pugi::xml_attribute a = settings.attribute ("font_big"))
        bigFontName = a.value ();
    if (pugi::xml_attribute a = settings.attribute ("font_med"))
        medFontName = a.value ();
    if (pugi::xml_attribute a = settings.attribute ("shift_x"))
        shiftX = a.as_int ();
    if (pugi::xml_attribute a = settings.attribute ("shift_y"))
        shiftY = a.as_int ();
    // Set after both colours are read, or the bar would be drawn in the member's default until
    // something else changed the colour.
    currentColor = textColor;
}

void KT_WINDOW_TITLE_TOP::onResourcesLoaded ()
{
    // The font names come from onSettings, which therefore has to run before this.
    ZCFontLibrary* fonts = gcServices::getFontLibrary ();
    bigFont = fonts ? fonts->find (bigFontName) : nullptr;
    medFont = fonts ? fonts->find (medFontName) : nullptr;
    changePlayerText = gcServices::localised ("label_change_player");
    // The hover area is measured in the medium font: without it there is none.
    if (bigFont && medFont)
    {
        halfWidth = float (medFont->getTextWidth (changePlayerText.c_str ())) * 0.5f;
        halfHeight = float (medFont->getLineHeight ()) * 0.5f;
    }
    else
        halfWidth = halfHeight = 0.0f;
    // The first player is selected before the windows are loaded: without
    // this the bar would greet nobody until the next selection.
    onRefresh ();
}

void KT_WINDOW_TITLE_TOP::onRefresh ()
{
    if (const gPlayer_Solitaire* player = gcServices::getCurrentPlayer ())
    {
        greeting = gcServices::localised ("label_hello_player_with_name");
        playerName = player->getName ();
        withName = true;
    }
    else
    {
        greeting = gcServices::localised ("label_hello_player");
        playerName.clear ();
        withName = false;
    }
}

std::wstring KT_WINDOW_TITLE_TOP::greetingText () const
{
    // The name goes into the format only when its arguments fit; a format expecting a number, say,
    // would read the text pointer as one.
    if (!ZEK::formatMatches (greeting.c_str (), withName ? "s" : ""))
        return greeting;
    std::wstring out;
    ZEK::formatWString (out, greeting.c_str (), playerName.c_str ());
    return out;
}

ZEK::ZS_GUI_EVENT_RECORD* KT_WINDOW_TITLE_TOP::onMouseMove ()
{
    // The base handles the move first and its record is returned on every path; the colour is only
    // a side effect.
    ZEK::ZS_GUI_EVENT_RECORD* record = ZCWindow::onMouseMove ();
    if (!bigFont || !medFont || !anchor || !g_mousePosition)
        return record;
    ZS_TRANSFORM world;
    anchor->compose (world);
    // The area lies one big line below the anchor, shifted by 0.7 of the half height. With the
    // anchor at 400 100, halves of 60 and 10 and a big line of 30, y0 is 107 and the area runs
    // from 340 127 to 460 147.
    const float y0 = world.position.y + halfHeight * 0.7f;
    const float bigLine = float (bigFont->getLineHeight ());
    const bool inside = ZEK::isPointInRect (
        *g_mousePosition, ZEK::truncToInt (world.position.x - halfWidth), ZEK::truncToInt (y0 - halfHeight + bigLine),
        ZEK::truncToInt (world.position.x + halfWidth), ZEK::truncToInt (y0 + halfHeight + bigLine));
    currentColor = inside ? highlightColor : textColor;
    return record;
}

void KT_WINDOW_TITLE_TOP::onInputDisabled ()
{
    currentColor = textColor;
}

void KT_WINDOW_TITLE_TOP::draw ()
{
    ZCWindow::draw ();
    if (!bigFont)
        return;
    // The font belongs to the library and not to the bar, so hot spot and colour are set anew
    // before each print.
    bigFont->setHotSpot (ZEK::HS_MID);
    bigFont->setColor (currentColor.argb);
    const ZS_VECTOR3f& at = windowTransform->transform.getPosition ();
    // The greeting is passed as an argument and not as the format, so a percent sign in a player's
    // name is printed as it stands.
    bigFont->print (at.x + float (shiftX), at.y + float (shiftY), L"%s", greetingText ().c_str ());
}

void KT_WINDOW_TITLE_TOP::onButton (int controlId)
{
    if (controlId == kExit)
        KT_WINDOW_TITLE::confirmExit (manager);
}
