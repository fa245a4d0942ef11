// The engine's variant value and the text-keyed dictionary built on it: the
// in-memory form of property lists (settings, editions, player counters,
// level properties). Every kind of value is its own stored type; reading a
// value as another kind is the bad-cast error, never a conversion.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "engine/data/closure.h"

class ZCBinaryFile;
namespace pugi { class xml_node; }

namespace ZEK
{
class gAny;

// A date read from a property list; it is kept, never decoded or read.
struct PlistDate
{
};

// Renders a held value as text (attached to a value by its creator).
using gAnyToTextFn = std::string (*) (const gAny& value);

// Reading a value as a kind it does not hold. Catchable as boost::bad_any_cast.
class gBadCast : public boost::bad_any_cast
{
public:
    const char* what () const noexcept override; // "bad cast"
};

// One value of one kind: int, unsigned int, float, double, bool, std::string,
// std::vector<char> (data), std::vector<gAny> (array), std::map<std::string,
// gAny> (dictionary) or PlistDate; or empty. Copies clone the held value.
class gAny : public boost::any
{
public:
    gAny () = default;
    gAny (int value, gAnyToTextFn toText = nullptr);
    gAny (unsigned int value, gAnyToTextFn toText = nullptr);
    gAny (float value);
    gAny (double value);
    gAny (bool value);
    gAny (std::string value, gAnyToTextFn toText = nullptr);
    // The string kind too, so that a literal never turns into a bool.
    gAny (const char* value, gAnyToTextFn toText = nullptr);
    gAny (std::vector<char> data);
    gAny (std::vector<gAny> array);
    gAny (std::map<std::string, gAny> dictionary);
    gAny (PlistDate date);
    gAny (const gAny& other);
    gAny (gAny&& other) noexcept;
    // Takes over other's held value and toText; the value held before goes.
    gAny& operator= (gAny other);
    virtual ~gAny ();

    // toText applied to the held value; empty text without toText.
    std::string toString () const;

    gAnyToTextFn toText = nullptr;
};

// The held value as kind T; gBadCast when it holds another kind or nothing.
template <class T>
const T& gAnyCast (const gAny& value)
{
    const T* held = boost::any_cast<T> (static_cast<const boost::any*> (&value));
    if (held == nullptr)
        throw gBadCast ();
    return *held;
}

template <class T>
T& gAnyCast (gAny& value)
{
    return const_cast<T&> (gAnyCast<T> (static_cast<const gAny&> (value)));
}

// The held value as kind T, or null for another kind, nothing or a null value.
template <class T>
const T* gAnyPointer (const gAny* value)
{
    return value ? boost::any_cast<T> (static_cast<const boost::any*> (value)) : nullptr;
}

// The to-text functions. The numeric ones write with a text stream's default
// formatting in the classic locale: six significant digits in the shorter of
// fixed and exponent notation, as printf "%g". Each throws gBadCast when the
// value holds another kind.
std::string gAnyBoolToText (const gAny& value);   // "1" or "0"
std::string gAnyIntToText (const gAny& value);
std::string gAnyUIntToText (const gAny& value);
std::string gAnyFloatToText (const gAny& value);
std::string gAnyDoubleToText (const gAny& value);
std::string gAnyStringToText (const gAny& value);
std::string gAnyStringValue (const gAny& value);  // a copy of the string

// A dictionary from byte-wise compared, case-sensitive keys to values, with
// typed access and one change listener that hears every set. Keys are
// zero-terminated texts, never null.
class gPlist
{
public:
    using Dictionary = std::map<std::string, gAny>;

    gPlist () = default;
    // Copies clone every value. A new copy has no listener; an assigned one
    // keeps its own, so a copy never reports through its source's listener.
    gPlist (const gPlist& other);
    gPlist& operator= (const gPlist& other);

    bool has (const char* key) const;
    // The held value of the getter's kind; the default (false, 0, 0.0,
    // empty) for an absent key, which is not inserted. Another kind: gBadCast.
    bool getBool (const char* key) const;
    int getInt (const char* key) const;
    float getFloat (const char* key) const;         // a double is another kind
    std::string getString (const char* key) const;
    // A copy of the nested dictionary, without listener; empty when absent.
    gPlist getDict (const char* key) const;
    // The stored value itself, null when absent; valid until the dictionary changes.
    gAny* get (const char* key);
    const gAny* get (const char* key) const;

    // Store under key (replacing a value of any kind), then call the listener
    // with the key, also when the value did not change.
    void setBool (const char* key, bool value);
    void setInt (const char* key, int value);
    void setFloat (const char* key, float value);
    void setString (const char* key, const char* value); // null is empty text

    // Whole lists (engine/data/plist.h). Each read replaces dict only when it
    // succeeds and calls no listener; errors are raised to the caller.
    // A list in either form (binary when it starts "bplist00").
    bool loadFromBuffer (const char* data, uint32_t size);
    // False for an empty node; else its first child, read as the dictionary.
    bool loadFromXml (pugi::xml_node node);
    // A u32 byte count, then that many bytes of a list.
    bool readFromStream (ZCBinaryFile& file);
    // The binary form with its u32 byte count in front; nothing when not open.
    bool writeToStream (ZCBinaryFile& file) const;
    // Adds version="1.0" to node, then appends one "dict" element.
    bool saveToXml (pugi::xml_node node) const;

    Dictionary dict;
    Closure<void (const char*, const gPlist*)> changeListener;

private:
    void store (const char* key, gAny value);
};
}
