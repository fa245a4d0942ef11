// A menu window over one paged grid: the shop, the trophy list and the pack
// selection. The window owns the grid, the page dots its settings name and
// the previous / next page arrows; each screen makes its cells (createItem)
// and handles its own buttons.
#pragma once

#include <memory>

#include <pugixml.hpp>

#include "engine/ui/pages.h"
#include "engine/ui/window.h"

class ZCPageDots;

class gcPagedWindow : public ZCWindow, public ZIPagesDelegate
{
public:
    // The previous and next page buttons, as a screen's description has them.
    struct Arrows
    {
        enum Style
        {
            // The buttons' enabled flag follows the page; on a touch platform
            // the elements are made invisible.
            ENABLED_FLAG,
            // Only the buttons' look follows the page (an arrow enabled under
            // the pointer takes its hover look at once), and both keep taking
            // clicks; on a touch platform they are hidden and disabled.
            LOOK_ONLY,
        };
        int previous = 0; // control ids; 0: none
        int next = 0;
        Style style = ENABLED_FLAG;
    };

    // This window the grid's delegate; without arrows, or with these.
    gcPagedWindow ();
    explicit gcPagedWindow (const Arrows& arrows);
    // The grid is a member: it leaves the child objects, which would delete it.
    ~gcPagedWindow () override;

    // The window, then the dots.
    void draw () override;
    // Swiping on touch platforms, the arrows shown elsewhere.
    void onGuiLoaded (const pugi::xml_node& guiNode) override;
    // "page_number" (the dots' texture) and "pos" (x y), one dot a page;
    // without a texture the dots stay as they are.
    void onSettings (const pugi::xml_node& settings) override;
    void onRefresh () override;
    // The dots' texture.
    void onResourcesLoaded () override;
    void onResourcesUnloaded () override;

    // The arrows' state for the current page; nothing while the grid swipes.
    void updateArrows ();
    // The arrows follow the page, the dots show it.
    void onPageChanged (int page) override;

    ZCPages pages;
    std::unique_ptr<ZCPageDots> dots; // null without "page_number"

protected:
    // The root's "gPages" element, its cells written inside it, read under
    // the window's transform at its "pos_x" "pos_y" (both given); false,
    // with no grid, without the element.
    bool loadGrid (const pugi::xml_node& root);
    // The same from the layout the element's "file" names; false, with no
    // grid, when it names none.
    bool loadGridFromFile (const pugi::xml_node& root);
    // An arrow's click turns the page: true when controlId is an arrow's.
    bool turnPage (int controlId);

private:
    Arrows arrows;
};
