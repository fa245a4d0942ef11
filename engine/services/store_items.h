// The shop's catalogue of things bought with in-game money. Each item is a
// property map of its attributes; sub-items of the same name are its further
// price tiers: once the count bought reaches an item's "value" (a total over
// all tiers), lookups go on to its sub-items. Read once (on the loader
// thread), read-only afterwards.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/property_map.h"

class ZCStoreItem : public ZCPropertyMap
{
public:
    // Sub-items nest at most this deep (a top-level item is level 1); deeper
    // elements are not read, so hostile files cannot exhaust the stack.
    static constexpr int kMaxDepth = 32;

    // Properties "name", "price", "annotation", "image" and "value" as texts
    // (absent: empty) and "endless" as a flag, then the sub-items: the
    // element's first child "item" and every element after it.
    explicit ZCStoreItem (const pugi::xml_node& element);
    ~ZCStoreItem () override;
    ZCStoreItem (const ZCStoreItem&) = delete;
    ZCStoreItem& operator= (const ZCStoreItem&) = delete;

    const std::string& getName () const;
    const std::string& getAnnotation () const;
    const std::string& getImage () const;
    int getPrice () const;
    int getValue () const;

    // count: how many the player has bought (-1 for the first tier). This
    // item when the name matches and it is endless or count < its value;
    // else the first answer of the sub-items, depth first; else null.
    ZCStoreItem* find (const std::string& name, int count);

    std::vector<ZCStoreItem*> subItems; // owned, in file order

private:
    ZCStoreItem (const pugi::xml_node& element, int depth);
};

class ZCStoreItemList
{
public:
    ZCStoreItemList () = default;
    ~ZCStoreItemList ();
    ZCStoreItemList (const ZCStoreItemList&) = delete;
    ZCStoreItemList& operator= (const ZCStoreItemList&) = delete;

    // False for an empty node. Else appends one item per element from the
    // root's first child "item" on (elements before it are not items); true.
    bool load (const pugi::xml_node& root);
    // The first non-null find of the top-level items, in order.
    ZCStoreItem* find (const std::string& name, int count);
    // path: a dotted link split at '.' without its leading word. Property
    // path[1] of the first tier of item path[0]; null for fewer than two
    // pieces, an item the catalogue lacks or a property the item lacks
    // (nothing is inserted).
    ZCPropertyValue* getProperty (const std::deque<std::string>& path);

    std::vector<ZCStoreItem*> items; // owned, in file order
};
