/*
 * Implements the variant value and the dictionary over it. A value travels with an optional
 * to-text function, which toString calls and which casts back to the kind it expects. The
 * dictionary's getters look a key up and cast strictly, while its setters build a value with the
 * matching to-text function and pass it through store, the one place here that writes an entry and
 * notifies the listener.
 */
#include "engine/data/variant.h"

#include <locale>
#include <sstream>
#include <utility>

namespace ZEK
{
namespace
{
// One stream per thread, emptied before each use and fixed to the classic
// locale, so the text never depends on the user's locale or on the last call.
template <class T>
std::string streamText (const T& value)
{
    // Each T has its own stream, and the lambda runs only on a thread's first call for that T.
    thread_local std::ostringstream stream = [] {
        std::ostringstream s;
        s.imbue (std::locale::classic ());
        return s;
    }();
    stream.str (std::string ());
    // str replaces the text but leaves the error flags; a failed state left set would make the
    // next write produce nothing.
    stream.clear ();
    stream << value;
    return stream.str ();
}
}

const char* gBadCast::what () const noexcept
{
    return "bad cast";
}

gAny::gAny (int value, gAnyToTextFn toText) : boost::any (value), toText (toText) {}
gAny::gAny (unsigned int value, gAnyToTextFn toText) : boost::any (value), toText (toText) {}
gAny::gAny (float value) : boost::any (value) {}
gAny::gAny (double value) : boost::any (value) {}
gAny::gAny (bool value) : boost::any (value) {}
gAny::gAny (std::string value, gAnyToTextFn toText) : boost::any (std::move (value)), toText (toText) {}
gAny::gAny (const char* value, gAnyToTextFn toText)
    : boost::any (std::string (value != nullptr ? value : "")), toText (toText)
{
}
gAny::gAny (std::vector<char> data) : boost::any (std::move (data)) {}
gAny::gAny (std::vector<gAny> array) : boost::any (std::move (array)) {}
gAny::gAny (std::map<std::string, gAny> dictionary) : boost::any (std::move (dictionary)) {}
gAny::gAny (PlistDate date) : boost::any (date) {}

// The cast selects the copy constructor of boost::any; passing other itself would match its
// template constructor, which stores the whole gAny as the held value.
gAny::gAny (const gAny& other) : boost::any (static_cast<const boost::any&> (other)), toText (other.toText) {}

gAny::gAny (gAny&& other) noexcept
    : boost::any (static_cast<boost::any&&> (other)), toText (other.toText)
{
}

// The parameter is already a copy or a moved value, so a copy that throws leaves this object
// untouched and self-assignment works. The old value is destroyed with the parameter.
gAny& gAny::operator= (gAny other)
{
    boost::any::swap (other);
    std::swap (toText, other.toText);
    return *this;
}

gAny::~gAny () = default;

std::string gAny::toString () const
{
    return toText != nullptr ? toText (*this) : std::string ();
}

std::string gAnyBoolToText (const gAny& value)
{
    return gAnyCast<bool> (value) ? "1" : "0";
}

std::string gAnyIntToText (const gAny& value)
{
    return streamText (gAnyCast<int> (value));
}

std::string gAnyUIntToText (const gAny& value)
{
    return streamText (gAnyCast<unsigned int> (value));
}

std::string gAnyFloatToText (const gAny& value)
{
    // For example 0.1f gives "0.1" and 1234567.0f gives "1.23457e+06".
    return streamText (gAnyCast<float> (value));
}

std::string gAnyDoubleToText (const gAny& value)
{
    return streamText (gAnyCast<double> (value));
}

std::string gAnyStringToText (const gAny& value)
{
    return gAnyStringValue (value);
}

std::string gAnyStringValue (const gAny& value)
{
    return gAnyCast<std::string> (value);
}

gPlist::gPlist (const gPlist& other) : dict (other.dict) {}

gPlist& gPlist::operator= (const gPlist& other)
{
    if (this != &other)
        dict = other.dict;
    return *this;
}

bool gPlist::has (const char* key) const
{
    return dict.find (key) != dict.end ();
}

bool gPlist::getBool (const char* key) const
{
    const gAny* value = get (key);
    return value != nullptr ? gAnyCast<bool> (*value) : false;
}

int gPlist::getInt (const char* key) const
{
    const gAny* value = get (key);
    return value != nullptr ? gAnyCast<int> (*value) : 0;
}

float gPlist::getFloat (const char* key) const
{
    // After setInt stores 5 under a key, getFloat on it throws gBadCast instead of returning 5.0.
    const gAny* value = get (key);
    return value != nullptr ? gAnyCast<float> (*value) : 0.0f;
}

std::string gPlist::getString (const char* key) const
{
    const gAny* value = get (key);
    return value != nullptr ? gAnyCast<std::string> (*value) : std::string ();
}

gPlist gPlist::getDict (const char* key) const
{
    gPlist nested;
    // The entries are cloned, so changes to the result do not reach this dictionary.
    if (const gAny* value = get (key))
        nested.dict = gAnyCast<Dictionary> (*value);
    return nested;
}

gAny* gPlist::get (const char* key)
{
    auto found = dict.find (key);
    return found != dict.end () ? &found->second : nullptr;
}

const gAny* gPlist::get (const char* key) const
{
    auto found = dict.find (key);
    return found != dict.end () ? &found->second : nullptr;
}

void gPlist::setBool (const char* key, bool value)
{
    // The bool constructor takes no to-text function; without the next line toString would return
    // empty text.
    gAny stored (value);
    stored.toText = gAnyBoolToText;
    store (key, std::move (stored));
}

void gPlist::setInt (const char* key, int value)
{
    store (key, gAny (value, gAnyIntToText));
}

void gPlist::setFloat (const char* key, float value)
{
    gAny stored (value);
    stored.toText = gAnyFloatToText;
    store (key, std::move (stored));
}

void gPlist::setString (const char* key, const char* value)
{
    store (key, gAny (value, gAnyStringToText));
}

void gPlist::store (const char* key, gAny value)
{
    // Value and to-text function are replaced together, so an int stored over a string renders as
    // an int. The listener runs afterwards and already finds the new value.
    dict.insert_or_assign (key, std::move (value));
    if (changeListener.function != nullptr)
        changeListener.function (changeListener.context, key, this);
}
}
