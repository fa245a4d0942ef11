/*
 * Converts a player's profile to and from two forms, XML attributes and the binary save record.
 * The name is wide text in memory and UTF-8 in both forms. The binary form carries no field tags,
 * so readFromStream and writeToStream must keep the same order and widths. Both readers merge into
 * items instead of clearing it: a stored name replaces that entry and the others stay.
 */
#include "game/cards/player.h"

#include <charconv>

#include <pugixml.hpp>

#include "engine/data/binary_file.h"

namespace
{
// 9 significant digits in the C locale, so that an f32 reads back unchanged.
std::string playerFloatText (float value)
{
    // The longest text at this precision, such as -1.17549435e-38, has 15 characters, so the
    // buffer suffices and result.ec needs no test.
    char text[32];
    auto result = std::to_chars (text, text + sizeof text, value, std::chars_format::general, 9);
    // to_chars writes no terminating null, so the end comes from result.ptr.
    return std::string (text, result.ptr);
}
}

std::string ZCPlayer::getNameUtf8 () const
{
    return pugi::as_utf8 (name);
}

bool ZCPlayer::loadFromXml (pugi::xml_node node)
{
    if (!node)
        return false;
    name = pugi::as_wide (node.attribute ("name").as_string ());
    sound_volume = node.attribute ("sound_volume").as_float ();
    music_volume = node.attribute ("music_volume").as_float ();
    passed_tutorial = node.attribute ("passed_tutorial").as_bool () ? 1 : 0;
    game_cursor = node.attribute ("game_cursor").as_bool () ? 1 : 0;
    pugi::xml_node list = node.child ("playeritems");
    // Only the first step goes by tag name; after it each sibling element is read as an item, and
    // the type test skips comments and text. When a name repeats, the last count wins.
    for (pugi::xml_node item = list.child ("item"); item; item = item.next_sibling ())
        if (item.type () == pugi::node_element)
            items[item.attribute ("name").as_string ()] = item.attribute ("count").as_int ();
    return true;
}

bool ZCPlayer::saveToXml (pugi::xml_node node) const
{
    node.append_attribute ("name") = getNameUtf8 ().c_str ();
    node.append_attribute ("sound_volume") = playerFloatText (sound_volume).c_str ();
    node.append_attribute ("music_volume") = playerFloatText (music_volume).c_str ();
    node.append_attribute ("passed_tutorial") = passed_tutorial ? "true" : "false";
    node.append_attribute ("game_cursor") = game_cursor ? "true" : "false";
    pugi::xml_node list = node.append_child ("playeritems");
    for (const auto& [itemName, count] : items)
    {
        pugi::xml_node item = list.append_child ("item");
        item.append_attribute ("name") = itemName.c_str ();
        item.append_attribute ("count") = count;
    }
    return true;
}

bool ZCPlayer::readFromStream (ZCBinaryFile& file)
{
    std::string text;
    file.readString (text);
    name = pugi::as_wide (text);
    file.read32 (&sound_volume);
    file.read32 (&music_volume);
    file.read8 (&passed_tutorial);
    file.read8 (&game_cursor);
    uint32_t count = 0;
    file.read32 (&count);
    // Item by item: the count is not trusted, the end of the file stops it.
    for (uint32_t i = 0; i < count && !file.failed (); ++i)
    {
        std::string itemName;
        int32_t value = 0;
        file.readString (itemName);
        file.read32 (&value);
        // Stored only after both reads succeeded, so a record cut off between name and value adds
        // nothing.
        if (!file.failed ())
            items[itemName] = value;
    }
    return !file.failed ();
}

bool ZCPlayer::writeToStream (ZCBinaryFile& file) const
{
    file.writeString (getNameUtf8 ());
    file.write32 (&sound_volume);
    file.write32 (&music_volume);
    file.write8 (&passed_tutorial);
    file.write8 (&game_cursor);
    uint32_t count = static_cast<uint32_t> (items.size ());
    file.write32 (&count);
    for (const auto& [itemName, value] : items)
    {
        file.writeString (itemName);
        file.write32 (&value);
    }
    // Write errors are not reported here: ZCPlayerList::save tests the stream after the last
    // record.
    return true;
}
