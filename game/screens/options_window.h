// The options ("options"): sound and music volume (sliders 9, 10), the game
// cursor (check box 8), fullscreen (check box 7, caption 11), and two radio
// lists of check boxes, the card faces and the card back. Every change
// applies at once through its option event; OK (3) saves, Cancel (4) gives
// the player back the values of the opening. Help (5) and credits (6) leave
// for a moment and bring the window back.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/ui/pages.h"
#include "engine/ui/window.h"

class gPlayer_Solitaire;
namespace ZEK
{
class ZC_GUI_CHECKBOX5;
}

// One radio entry: a check box (id the item index) under the item's transform.
class gOptionsPagesItem : public ZCPagesItem
{
public:
    // Without "checkbox" the item has no box.
    gOptionsPagesItem (const pugi::xml_node& node, int index);
    ~gOptionsPagesItem () override;
    gOptionsPagesItem (const gOptionsPagesItem&) = delete;
    gOptionsPagesItem& operator= (const gOptionsPagesItem&) = delete;

    // The size asked is the box sprite's (0 without a box).
    int message (int code, float x, float y, float z, intptr_t extra) override;
    void activate () override;
    void deactivate () override;
    void draw () override;
    void update () override;
    // MSG_RESULT_STOP when the box's ticked state changed.
    int onKeyUp (int key) override;
    // MSG_RESULT_STOP when the box's pass reported.
    int onKeyDown (int key) override;
    int onMouseMove () override;

    ZEK::ZC_GUI_CHECKBOX5* checkbox = nullptr; // owned
};

// A radio list: a click ticks its item alone.
class gOptionsPages : public ZCPages
{
public:
    static constexpr int kNothingSelected = 100500;

    ~gOptionsPages () override;
    // Every item in order (every page).
    void draw () override;
    ZCPagesItem* createItem (const pugi::xml_node& node, int index) override;
    void onItemClicked (ZCPagesItem* item) override;

    // kNothingSelected when nothing is.
    int getSelectedId () const;
    // Outside the list nothing changes.
    void select (int id);

    gOptionsPagesItem* selected = nullptr;

private:
    void tickOnly (gOptionsPagesItem* item);
};

class KT_WINDOW_OPTIONS : public ZCWindow
{
public:
    enum Control
    {
        kOk = 3, kCancel = 4, kHelp = 5, kCredits = 6, kFullscreen = 7,
        kGameCursor = 8, kSound = 9, kMusic = 10, kFullscreenCaption = 11
    };

    KT_WINDOW_OPTIONS ();
    ~KT_WINDOW_OPTIONS () override;

    void draw () override;
    intptr_t onKeyDown (int key) override;
    ZEK::ZS_GUI_EVENT_RECORD* onKeyUp (int key) override;
    ZEK::ZS_GUI_EVENT_RECORD* onMouseMove () override;
    // "gPages" the faces list; a second "gPages" right after it the backs.
    void onLoad (const pugi::xml_node& root) override;
    void onGuiLoaded (const pugi::xml_node& gui) override;
    // The current player's values, and the backup Cancel goes back to.
    void onShowBegin () override;
    // The last close callback taken and called.
    void onHidden () override;
    void onResourcesLoaded () override;
    void onResourcesUnloaded () override;
    void onButton (int controlId) override;

    // Each hide takes the last one (a null function is only taken).
    void addCloseCallback (void* context, void (*fn) (void*));

    gPlayer_Solitaire* player = nullptr;            // the current player of the last show, or null
    std::unique_ptr<gPlayer_Solitaire> backup;      // that player at the opening
    bool fullscreenBackup = false;
    std::unique_ptr<gOptionsPages> facesPages;      // null without the description's lists
    std::unique_ptr<gOptionsPages> backsPages;

private:
    struct CloseCallback
    {
        void* context;
        void (*fn) (void*);
    };
    std::vector<CloseCallback> closeCallbacks;
    // Set by help and credits: the show that brings the window back keeps the backups.
    bool returning = false;

    void leaveFor (const char* windowName);
    static void onDetourHidden (void* window);
    // The slider's value as the player's volume, with its event.
    void takeVolume (int sliderId);
    void send (int event) const;
};
