// A list of items shown as a grid of cols x rows cells per page, the pages
// side by side (or one above the other), moved between by a slide effect.
// Each cell is an item: a size, a property map and a small GUI of its own.
// The owner (a window) builds the items from their XML nodes through a
// delegate and hears of clicks and page changes. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include <pugixml.hpp>

#include "engine/core/object_list.h"
#include "engine/data/math.h"
#include "engine/data/property_map.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/slide_effect.h"

class ZCGUI_PageNumber;
class ZCTextTable;

// One cell; its object id is its index among the items of its layout.
class ZCPagesItem : public ZEK::ZC_BASE
{
public:
    ZS_POINTi size;                        // the cell, pixels; (0, 0) when not given
    ZCPropertyMap properties;              // the item's data
    ZEK::ZC_GUI_CONTAINER* gui = nullptr;  // owned; null when the node has no "GUI"
    ZS_TRANSFORM transform;                // the item's position; its GUI's root hangs under it

    ZCPagesItem () = default;
    // load (node, table).
    explicit ZCPagesItem (const pugi::xml_node& node, const ZCTextTable* table = nullptr);
    // Deletes the GUI with its whole tree.
    ~ZCPagesItem () override;

    // Attribute "size" (w h); child "GUI": a new GUI under the item's
    // transform, localised with the table (when given); child "property":
    // key/value children into the properties.
    void load (const pugi::xml_node& node, const ZCTextTable* table);

    // 1 update (0); 2 draw (0); 12 position (x, y, 0) (1); 23 / 24 the size's
    // width / height; 32 the transform's parent = extra (0); 47 / 48 key
    // down / up of key extra, 49 mouse move (their answers); 50 activate,
    // 51 deactivate, 56 refresh (1); anything else 0.
    int message (int code, float x, float y, float z, intptr_t extra) override;

    // An absent key is inserted empty (the map's rule): test has () first.
    virtual ZCPropertyValue& getProperty (const std::string& key);
    virtual ZCPropertyValue& getPropertyConst (const std::string& key);
    // The GUI's resources restored / released.
    virtual void activate ();
    virtual void deactivate ();
    virtual void draw ();
    virtual void update () {}
    // Without GUI 0. MSG_RESULT_STOP when the GUI's key-up pass reports, or
    // when the pointer lies in the cell's w x h rectangle centred on the
    // GUI root's world position (edges included); else 0.
    virtual int onKeyUp (int key);
    // The GUI's pass; always 0.
    virtual int onKeyDown (int key);
    virtual int onMouseMove ();
    virtual void refresh () {}
};

class ZIPagesDelegate
{
public:
    virtual ~ZIPagesDelegate () = default;
    // The item for one child of the layout; null skips the node.
    virtual ZCPagesItem* createItem (const pugi::xml_node& node, int index) = 0;
    // An item of the current page took a click.
    virtual void onItemClicked (ZCPagesItem* item) { (void) item; }
    // The user started dragging the pages.
    virtual void onSlideBegin () {}
    // The pages came to rest on a page.
    virtual void onPageChanged (int page) { (void) page; }
};

class ZCPages : public ZEK::ZC_BASE, public ZCSlideEffectDelegate
{
public:
    int turnType = ZS_SLIDE_SETTINGS::SLIDE_HORIZONTAL;
    float turnSpeed = 0.0f;   // read, not used: the slide effect has its own speed
    float turnTime = 0.0f;
    ZS_VECTOR2f pageOffset;   // from one page to the next
    ZS_TRANSFORM container;   // every item's transform hangs under it
    int currentPage = 0;
    int cols = 0, rows = 0;
    int intervalX = 0, intervalY = 0;
    int gridWidth = 0, gridHeight = 0;
    int itemsPerPage = 0;
    int pageCount = 0;
    std::deque<ZCPagesItem*> items; // owned
    ZCSlideEffect slideEffect;      // target the container, delegate this object
    ZEK::ZC_GUI_CONTAINER gui;      // the shown items' GUI roots, borrowed
    ZCGUI_PageNumber* pageNumber = nullptr; // not owned
    ZIPagesDelegate* delegate = nullptr;    // not owned
    bool currentPageOnly = false;
    bool slideEnabled = true;
    bool swipeEnabled = false;

    ZCPages ();
    // Detaches the borrowed GUI roots, then deletes every item.
    ~ZCPages () override;

    // 1 update (1); 2 draw; 47 / 48 key down / up of key extra (their
    // answers); 49 mouse move; 50 activate; 51 deactivate; the rest 0.
    int message (int code, float x, float y, float z, intptr_t extra) override;
    virtual void draw ();
    // Every item (all pages), then the slide effect's move; 1.
    virtual int update ();
    // Only the mouse's left and right buttons (1, 2) count; other keys 0.
    // The slide effect first: a release it counts as a swipe reaches no
    // item. Then the current page's items in order; the first to answer
    // MSG_RESULT_STOP took the click (the delegate hears of it): 1.
    virtual int onKeyUp (int key);
    // The slide effect, then the current page's items: the first
    // MSG_RESULT_STOP is returned, else 0.
    virtual int onKeyDown (int key);
    virtual int onMouseMove ();
    // readLayout (node, table).
    virtual void load (const pugi::xml_node& layout, const ZCTextTable* table);
    // The repository's document of that name, read without a text table; a
    // missing or broken one ends the process (checkXmlLoaded).
    virtual void loadFromResource (const std::string& name);
    virtual void refreshItems ();
    // Every item's resources, then the layout.
    virtual void activate ();
    virtual void deactivate ();
    virtual bool slideNext ();
    virtual bool slidePrevious ();
    // The container's position; the slide effect's page targets start again from it.
    virtual void setPosition (float x, float y);
    // Null in the base: readLayout then builds a plain item.
    virtual ZCPagesItem* createItem (const pugi::xml_node& node, int index);
    virtual void onItemClicked (ZCPagesItem* item) { (void) item; }
    void onSlideBegin () override;
    void onPageChanged (int page) override;

    // Attributes in this order: "cols", "rows", "interval_x", "interval_y",
    // "turn_type", "turn_speed", "turn_time", "turn_offset" (absent: the
    // logical screen), "pos", then the page step, "slide_rect" (x1 y1 x2 y2;
    // absent or short: all zeros, no drag can start); then one item per
    // child element (the delegate's, else createItem's, else a plain one).
    // Numbers in the C locale.
    void readLayout (const pugi::xml_node& layout, const ZCTextTable* table);
    // False for null; else the item hangs under the container, is appended,
    // the page count is redone and the GUI rebuilt.
    bool addItem (ZCPagesItem* item);
    // Null outside the list.
    ZCPagesItem* getItem (int index) const;
    const std::deque<ZCPagesItem*>& getItems () const { return items; }
    void setDelegate (ZIPagesDelegate* value) { delegate = value; }
    // Stores it; a widget gets the page count and the current page, is
    // visible only from two pages, and its clicks slide the pages.
    void setPageNumber (ZCGUI_PageNumber* widget);
    // An immediate move; false outside 0..pageCount-1.
    bool setPage (int page);
    int getCurrentPage () const { return currentPage; }
    int getPageCount () const { return pageCount; }
    bool hasNextPage () const { return currentPage + 1 < pageCount; }
    bool hasPreviousPage () const { return currentPage != 0; }
    // The slide effect drags only when both are set.
    void setSlideEnabled (bool value);
    void setSwipeEnabled (bool value);
    bool isSwipeEnabled () const { return swipeEnabled; }
    void setParentTransform (ZS_TRANSFORM* parent) { container.parent = parent; }
    void setCurrentPageOnly (bool value);

    // The page-number widget's click callback (context the pages).
    static void onPageNumberClicked (void* pages);
    // Slides to the widget's page when sliding is on; when nothing moves,
    // the widget goes back to the page the grid shows.
    void slideToPageNumber ();
    void updatePageCount ();
    // Cell centres from item 0's size, the grid centred on the container's
    // origin, page k k x pageOffset away; nothing without items.
    void layout ();
    // The gui container holds the shown items' GUI roots (all, or the
    // current page's with currentPageOnly), levels rebuilt.
    void rebuildGui ();

private:
    // The first and one past the last index of the current page's items.
    int pageBegin () const;
    int pageEnd () const;
    void updateSlideEnabled ();
};
