/*
 * Keeps each setting in every form at once and reports changes to one listener. A setter on a
 * value fills all its forms and then calls the value's change callback; the map binds that
 * callback to itself, finds the key the value is stored under and passes both on. New keys are
 * bound only after they are stored, so inserting them is silent. Copying or moving a map has to
 * rebind, since the values still carry the callback of the map they came from.
 */
#include "engine/data/property_map.h"

#include <utility>

#include "engine/data/strings.h"

ZCPropertyValue::ZCPropertyValue (uint32_t value)
{
    setUInt (value);
}

ZCPropertyValue::ZCPropertyValue (const char* text)
{
    setString (text);
}

ZCPropertyValue::ZCPropertyValue (bool value)
{
    setBool (value);
}

ZCPropertyValue::ZCPropertyValue (const ZS_VECTOR2f& point)
{
    setPoint (point);
}

void ZCPropertyValue::setUInt (uint32_t value)
{
    intValue = static_cast<int> (value);
    uintValue = value;
    // Taken from the unsigned value, so 4294967295 gives 4294967296.0 here although the signed
    // form is -1.
    floatValue = static_cast<float> (value);
    stringValue = ZEK::intToString (intValue);
    pointValue = ZS_VECTOR2f ();
    changed ();
}

void ZCPropertyValue::setString (const char* text)
{
    // Stored first because the other forms are parsed from it: "2.5" gives 2, 2 and 2.5.
    stringValue = text != nullptr ? text : "";
    intValue = ZEK::stringToInt (stringValue);
    uintValue = ZEK::stringToUint (stringValue);
    floatValue = ZEK::stringToFloat (stringValue);
    pointValue = ZS_VECTOR2f (stringValue);
    changed ();
}

void ZCPropertyValue::setPoint (const ZS_VECTOR2f& point)
{
    intValue = 0;
    uintValue = 0;
    floatValue = 0.0f;
    stringValue = point.toString ();
    pointValue = point;
    changed ();
}

void ZCPropertyValue::setBool (bool value)
{
    intValue = value ? 1 : 0;
    uintValue = value ? 1u : 0u;
    floatValue = value ? 1.0f : 0.0f;
    stringValue = value ? "1" : "0";
    pointValue = ZS_VECTOR2f ();
    changed ();
}

void ZCPropertyValue::setChangeCallback (void* context, ChangeFunction function)
{
    changeContext = context;
    changeFunction = function;
}

// Also runs when the new value equals the old one, so a listener that sets the value it was just
// told of enters here again. During construction the function is still null and nothing is
// reported.
void ZCPropertyValue::changed ()
{
    if (changeFunction != nullptr)
        changeFunction (changeContext, this);
}

ZCPropertyMap::ZCPropertyMap (const ZCPropertyMap& other)
    : values (other.values), listener (other.listener)
{
    bindValues ();
}

ZCPropertyMap::ZCPropertyMap (ZCPropertyMap&& other) noexcept
    : values (std::move (other.values)), listener (other.listener)
{
    // A moved-from map has unspecified content, so it is emptied explicitly.
    other.values.clear ();
    bindValues ();
}

ZCPropertyMap& ZCPropertyMap::operator= (const ZCPropertyMap& other)
{
    if (this != &other)
    {
        values = other.values;
        listener = other.listener;
        bindValues ();
    }
    return *this;
}

ZCPropertyMap& ZCPropertyMap::operator= (ZCPropertyMap&& other) noexcept
{
    // Without this test a self-move would go on to clear the map's own values.
    if (this != &other)
    {
        values = std::move (other.values);
        other.values.clear ();
        listener = other.listener;
        bindValues ();
    }
    return *this;
}

void ZCPropertyMap::bindValues ()
{
    for (auto& entry : values)
        entry.second.setChangeCallback (this, &ZCPropertyMap::valueChangedThunk);
}

ZCPropertyValue& ZCPropertyMap::insert (const std::string& key, const ZCPropertyValue& value)
{
    // emplace leaves an existing entry as it is, so callers look the key up first.
    ZCPropertyValue& stored = values.emplace (key, value).first->second;
    stored.setChangeCallback (this, &ZCPropertyMap::valueChangedThunk);
    return stored;
}

void ZCPropertyMap::setUInt (const std::string& key, uint32_t value)
{
    auto found = values.find (key);
    if (found != values.end ())
        found->second.setUInt (value);
    else
        insert (key, ZCPropertyValue (value));
}

void ZCPropertyMap::setString (const std::string& key, const char* text)
{
    auto found = values.find (key);
    if (found != values.end ())
        found->second.setString (text);
    else
        insert (key, ZCPropertyValue (text));
}

void ZCPropertyMap::setPoint (const std::string& key, ZS_VECTOR2f point)
{
    auto found = values.find (key);
    if (found != values.end ())
        found->second.setPoint (point);
    else
        insert (key, ZCPropertyValue (point));
}

void ZCPropertyMap::setBool (const std::string& key, bool value)
{
    auto found = values.find (key);
    if (found != values.end ())
        found->second.setBool (value);
    else
        insert (key, ZCPropertyValue (value));
}

bool ZCPropertyMap::has (const std::string& key) const
{
    return values.find (key) != values.end ();
}

ZCPropertyValue& ZCPropertyMap::get (const std::string& key)
{
    auto found = values.find (key);
    if (found != values.end ())
        return found->second;
    // The caller gets the stored value itself, so a setter called on it later reports under this
    // key.
    return insert (key, ZCPropertyValue (""));
}

const ZCPropertyValue& ZCPropertyMap::lookup (const std::string& key) const
{
    static const ZCPropertyValue empty ("");
    auto found = values.find (key);
    return found != values.end () ? found->second : empty;
}

void ZCPropertyMap::clear ()
{
    values.clear ();
}

// Does not clear the map first: keys from before stay, and those named again are overwritten and
// reported.
void ZCPropertyMap::loadFromXml (pugi::xml_node node)
{
    // Only elements carry attributes; text and other node kinds in between
    // would otherwise land under the empty key.
    for (pugi::xml_node child = node.first_child (); child; child = child.next_sibling ())
    {
        if (child.type () != pugi::node_element)
            continue;
        const std::string key = child.attribute ("key").value ();
        const char* value = child.attribute ("value").value ();
        const std::string text = value;
        // Kept as text, "true" would parse to 0 and asBool would give false; setBool makes it 1,
        // and its text then reads "1". Case counts, so "True" stays text.
        if (text == "true")
            setBool (key, true);
        else if (text == "false")
            setBool (key, false);
        else
            setString (key, value);
    }
}

void ZCPropertyMap::onValueChanged (ZCPropertyValue* value)
{
    if (listener.function == nullptr)
        return;
    // The callback brings no key, so the entry is found by its address, in time linear in the
    // map's size. A value not stored here reaches no listener.
    for (auto& entry : values)
    {
        if (&entry.second == value)
        {
            // Returning right after the call keeps the loop from using its iterator once the
            // listener may have altered the map.
            listener.function (listener.context, &entry.first, value);
            return;
        }
    }
}

void ZCPropertyMap::valueChangedThunk (void* map, ZCPropertyValue* value)
{
    static_cast<ZCPropertyMap*> (map)->onValueChanged (value);
}
