// The trophy list ("trophy": a paged grid of every trophy with its picture,
// name, description and bonus) and the popup of a trophy just got
// ("trophy_get", shown once per trophy the game queues).
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/ui/pages.h"
#include "engine/ui/window.h"
#include "game/screens/paged_window.h"

namespace ZEK
{
struct G_TROPHY;
class ZC_GUI_IMAGE;
class ZC_GUI_WLABEL;
}

// One trophy's cell: image 2, labels 3 (name), 4 (description) and 5 (the
// bonus, written through the text the description gives it).
class gcPagesItem_Trophy : public ZCPagesItem
{
public:
    enum Control { kMedal = 2, kName = 3, kDescription = 4, kBonus = 5 };

    // The base's load with the game's text table; "name_tr" names the
    // trophy. Without it the cell keeps its described look for good.
    gcPagesItem_Trophy (const pugi::xml_node& node, int index);
    // The GUI's resources go back before the base deletes the tree.
    ~gcPagesItem_Trophy () override;

    // The GUI is drawn by the pages' container.
    void draw () override {}
    // The trophy looked up again and shown.
    void refresh () override;
    // Nothing without a GUI or a trophy: the open picture once got, else the
    // closed one; the localised name and description; the bonus line.
    void update (ZEK::G_TROPHY* trophy);
    // The pages' per-frame update (without a trophy) does nothing here.
    using ZCPagesItem::update;

    std::string trophyName;
    std::wstring bonusFormat;
    ZEK::ZC_GUI_IMAGE* image = nullptr;
    ZEK::ZC_GUI_WLABEL* nameLabel = nullptr;
    ZEK::ZC_GUI_WLABEL* descLabel = nullptr;
    ZEK::ZC_GUI_WLABEL* bonusLabel = nullptr;
};

class gcWindow_Trophy : public gcPagedWindow
{
public:
    enum Control { kPreviousPage = 1, kNextPage = 2, kClose = 3 };

    // Arrows 1 and 2 change only their look with the page and are shown
    // unless the platform swipes.
    gcWindow_Trophy ();

    // "gPages": the grid from the layout its "file" names; no grid without
    // a "file".
    void onLoad (const pugi::xml_node& root) override;
    void onShowBegin () override;
    // The main menu comes back, without an ad.
    void onHidden () override;
    // The grid's resources once more (the window's own pass has reached
    // it), then the dots'.
    void onResourcesLoaded () override;
    void onResourcesUnloaded () override;
    // 1 previous page, 2 next page, 3 close.
    void onButton (int controlId) override;

    ZCPagesItem* createItem (const pugi::xml_node& node, int index) override;

    static ZCWindow* create ();
    static void registerType (const std::string& typeName);
};

class gcWindow_TrophyGet : public ZCWindow
{
public:
    enum Control { kMedal = 1, kOk = 2, kName = 3, kDescription = 4, kBonus = 5 };

    // Pending trophies belong to the trophy list; nothing is read here.
    ~gcWindow_TrophyGet () override = default;

    // Image 1, labels 3 (name), 4 (description), 5 (bonus).
    void onGuiLoaded (const pugi::xml_node& guiNode) override;
    // The trophy queued last is shown and the level paused; with nothing
    // queued nothing changes.
    void onShowBegin () override;
    // The level resumes when this show paused it.
    void onHidden () override;
    // "set_trophy NAME": that trophy shown, without a pause.
    void onMessage (const std::string& message, const std::string& argument) override;
    // 2 closes and saves the players.
    void onButton (int controlId) override;

    // A non-null trophy joins the queue the popup shows.
    void queueTrophy (ZEK::G_TROPHY* trophy);

    static ZCWindow* create ();
    static void registerType (const std::string& typeName);

    std::wstring bonusFormat; // the label's described text, taken the first time
    ZEK::ZC_GUI_IMAGE* image = nullptr;
    ZEK::ZC_GUI_WLABEL* nameLabel = nullptr;
    ZEK::ZC_GUI_WLABEL* descLabel = nullptr;
    ZEK::ZC_GUI_WLABEL* bonusLabel = nullptr;
    std::vector<ZEK::G_TROPHY*> pending; // in the order queued
    bool paused = false;                 // this show asked for the level's pause

private:
    void show (ZEK::G_TROPHY& trophy);
};
