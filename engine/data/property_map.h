// The engine's keyed settings bag for descriptions read from XML and for the
// command line. Each value keeps every form at once (signed, unsigned, float,
// text, point), all derived from the form set last, so readers take the form
// they need without parsing.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <pugixml.hpp>

#include "engine/data/closure.h"
#include "engine/data/math.h"

class ZCPropertyValue
{
public:
    // Called after a setter has changed every form.
    using ChangeFunction = void (*) (void* context, ZCPropertyValue* value);

    explicit ZCPropertyValue (uint32_t value);
    explicit ZCPropertyValue (const char* text);   // null reads as empty text
    explicit ZCPropertyValue (bool value);
    explicit ZCPropertyValue (const ZS_VECTOR2f& point);
    ZCPropertyValue (const ZCPropertyValue& other) = default; // forms and callback alike
    ZCPropertyValue& operator= (const ZCPropertyValue& other) = default;

    int asInt () const { return intValue; }
    uint32_t asUInt () const { return uintValue; }
    float asFloat () const { return floatValue; }
    const std::string& asString () const { return stringValue; }
    const ZS_VECTOR2f& asPoint () const { return pointValue; }
    bool asBool () const { return intValue != 0; }

    // Text "-1" for 4294967295 (the text is the signed reading); point (0, 0).
    void setUInt (uint32_t value);
    // Numbers are the text's leading number (0 when none); the point is the
    // first two pieces between single blanks (an empty piece counts, so
    // "3  4" gives (3, 0)), (0, 0) with fewer. Null is empty text.
    void setString (const char* text);
    // Numbers 0, text "x y" with three decimals each.
    void setPoint (const ZS_VECTOR2f& point);
    // 1 or 0 in every number, "1" or "0", point (0, 0).
    void setBool (bool value);

    void setChangeCallback (void* context, ChangeFunction function);

private:
    void changed ();

    int intValue = 0;
    uint32_t uintValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    ZS_VECTOR2f pointValue;
    void* changeContext = nullptr;
    ChangeFunction changeFunction = nullptr;
};

class ZCPropertyMap
{
public:
    ZCPropertyMap () = default;
    // Copies and moves bind every value of the destination to the
    // destination and take the source's listener, so no value ever reports to
    // a map that may already be gone.
    ZCPropertyMap (const ZCPropertyMap& other);
    ZCPropertyMap (ZCPropertyMap&& other) noexcept;
    ZCPropertyMap& operator= (const ZCPropertyMap& other);
    ZCPropertyMap& operator= (ZCPropertyMap&& other) noexcept;
    virtual ~ZCPropertyMap () = default;

    // Store under key: a new value when the key is absent (nothing is
    // reported), otherwise the stored value itself is set and reports.
    void setUInt (const std::string& key, uint32_t value);
    void setString (const std::string& key, const char* text);
    void setPoint (const std::string& key, ZS_VECTOR2f point);
    void setBool (const std::string& key, bool value);

    bool has (const std::string& key) const;
    // The stored value; an absent key is inserted as empty text first (bound,
    // not reported), so callers that want a default test has() instead.
    ZCPropertyValue& get (const std::string& key);
    // The stored value, or an empty one (0, "", 0.0) for an absent key;
    // nothing is inserted, so const readers such as the bot builders use it.
    const ZCPropertyValue& lookup (const std::string& key) const;
    void clear ();

    // Every element child of node in document order: attribute "key" (empty
    // when absent) gets attribute "value"; exactly "true" or "false" is
    // stored as a bool, anything else as text. A later key overwrites.
    void loadFromXml (pugi::xml_node node);

    // Calls the listener with the key of value, when a listener is set.
    void onValueChanged (ZCPropertyValue* value);
    // The change callback of every stored value; map is the owning map.
    static void valueChangedThunk (void* map, ZCPropertyValue* value);

    // Byte-wise ordered; every value's change callback is bound to this map.
    std::map<std::string, ZCPropertyValue> values;
    // Hears (key, value) after a stored value changed; empty on construction.
    Closure<void (const std::string*, ZCPropertyValue*)> listener;

private:
    void bindValues ();
    // Adds a value for an absent key, bound to this map, without a report.
    ZCPropertyValue& insert (const std::string& key, const ZCPropertyValue& value);
};
