/*
 * Builds the shop's items as a tree from XML and picks the price tier that fits a count. The list
 * and the item constructor share one element walk, and each item builds its own sub-items, so
 * loading recurses; find walks the same tree depth first.
 */
#include "engine/services/store_items.h"

#include "engine/services/text_flag.h"

namespace
{
// The item elements under parent: its first child "item" and every element
// that follows it.
template <class Function>
void forEachItemElement (const pugi::xml_node& parent, Function function)
{
    // next_sibling also yields comments and text between elements, hence the type test.
    for (pugi::xml_node node = parent.child ("item"); node; node = node.next_sibling ())
        if (node.type () == pugi::node_element)
            function (node);
}
}

ZCStoreItem::ZCStoreItem (const pugi::xml_node& element) : ZCStoreItem (element, 1)
{
}

ZCStoreItem::ZCStoreItem (const pugi::xml_node& element, int depth)
{
    // pugixml gives an empty text for an absent attribute, so all five keys are set on each item.
    for (const char* key : {"name", "price", "annotation", "image", "value"})
        setString (key, element.attribute (key).value ());
    setBool ("endless", ZEK::textFlag (element.attribute ("endless").value ()));
    if (depth >= kMaxDepth)
        return;
    forEachItemElement (element, [this, depth] (const pugi::xml_node& node) {
        subItems.push_back (new ZCStoreItem (node, depth + 1));
    });
}

ZCStoreItem::~ZCStoreItem ()
{
    for (ZCStoreItem* item : subItems)
        delete item;
}

const std::string& ZCStoreItem::getName () const
{
    return lookup ("name").asString ();
}

const std::string& ZCStoreItem::getAnnotation () const
{
    return lookup ("annotation").asString ();
}

const std::string& ZCStoreItem::getImage () const
{
    return lookup ("image").asString ();
}

int ZCStoreItem::getPrice () const
{
    return lookup ("price").asInt ();
}

int ZCStoreItem::getValue () const
{
    return lookup ("value").asInt ();
}

ZCStoreItem* ZCStoreItem::find (const std::string& name, int count)
{
    // With value 5 here and 10 on a sub-item of the same name, neither endless, count 4 gives this
    // item, 5 the sub-item and 10 null.
    if (getName () == name && (lookup ("endless").asBool () || count < getValue ()))
        return this;
    // Reached on a name mismatch too, so an item nested under a differently named one is still
    // found.
    for (ZCStoreItem* item : subItems)
        if (ZCStoreItem* found = item->find (name, count))
            return found;
    return nullptr;
}

ZCStoreItemList::~ZCStoreItemList ()
{
    for (ZCStoreItem* item : items)
        delete item;
}

bool ZCStoreItemList::load (const pugi::xml_node& root)
{
    if (root.empty ())
        return false;
    forEachItemElement (root, [this] (const pugi::xml_node& node) { items.push_back (new ZCStoreItem (node)); });
    return true;
}

ZCStoreItem* ZCStoreItemList::find (const std::string& name, int count)
{
    for (ZCStoreItem* item : items)
        if (ZCStoreItem* found = item->find (name, count))
            return found;
    return nullptr;
}

ZCPropertyValue* ZCStoreItemList::getProperty (const std::deque<std::string>& path)
{
    if (path.size () < 2)
        return nullptr;
    // -1 is below any value from 0 up, so the first tier is taken even when its value is 0.
    ZCStoreItem* item = find (path[0], -1);
    if (item == nullptr || !item->has (path[1]))
        return nullptr;
    return &item->get (path[1]);
}
