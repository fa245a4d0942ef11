// The help pages: a paged grid read from the description's "gPages", its
// page number, close (2), previous (3) and next (4). Each arrow is shown
// only while there is a page on its side.
#pragma once

#include "engine/ui/pages.h"
#include "engine/ui/window.h"

class KT_WINDOW_HELP : public ZCWindow, public ZIPagesDelegate
{
public:
    // The buttons in help.xml.
    enum Control { kClose = 2, kPrevious = 3, kNext = 4 };

    // The pages are held by value: they leave childObjects before they go.
    ~KT_WINDOW_HELP () override;

    // "gPages": the pages, localised, under the window's transform, at
    // "pos_x" "pos_y" when both are given; "gui" names the page number.
    void onLoad (const pugi::xml_node& root) override;
    // The arrows for the first page; the page number given to the pages.
    void onGuiLoaded (const pugi::xml_node& gui) override;
    // 2 hides; 3 and 4 slide, the arrows set for the page heading to.
    void onButton (int controlId) override;

    // The pages' items are plain ones.
    ZCPagesItem* createItem (const pugi::xml_node& node, int index) override;
    // A slide by arrow, page number or drag came to rest.
    void onPageChanged (int page) override;

    ZCPages pages;
    int pageNumberId = -1; // "gui"; -1 without

private:
    // Previous visible above the first page, next below the last.
    void showArrows (int page);
    bool hasPages = false; // the pages are among childObjects
};
