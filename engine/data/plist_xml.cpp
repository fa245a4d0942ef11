/*
 * Converts between pugixml trees and property-list values, in both directions. Reading and writing
 * each centre on a readValue or writeValue that picks the kind, by element name or by stored type,
 * and recurses through the dictionary and array functions. The depth passed along counts enclosing
 * containers and is checked on entering each one, which bounds the recursion. Numbers are parsed
 * and formatted independently of the process's locale, and binary data travels as Base64 text. The
 * public functions only choose the starting depth, except readXmlDocument, which also parses the
 * text.
 */
#include "engine/data/plist_xml.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <stdexcept>

#include <locale.h>

#include <boost/core/demangle.hpp>

using ZEK::gAny;
using ZEK::gAnyCast;

namespace Plist
{
namespace
{
bool isCSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// strtol's reading in base 10: leading white space, an optional sign, then the
// digits up to the first other character. The magnitude saturates, so any
// number of digits is safe; negative is true for a leading "-".
uint64_t parseMagnitude (const char* text, bool& negative)
{
    negative = false;
    while (isCSpace (*text))
        ++text;
    // Steps past either sign, but only "-" sets the flag. A text without digits after this point
    // gives 0, and "12abc" gives 12.
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    constexpr uint64_t kCap = uint64_t (1) << 40; // beyond every 32-bit limit
    uint64_t magnitude = 0;
    // Capping at every digit keeps the product below about 2^44, so the 64-bit arithmetic cannot
    // wrap however long the number is.
    for (; *text >= '0' && *text <= '9'; ++text)
        magnitude = std::min (kCap, magnitude * 10 + uint64_t (*text - '0'));
    return magnitude;
}

int parseInteger (const char* text)
{
    bool negative;
    uint64_t magnitude = parseMagnitude (text, negative);
    // The magnitude 2^31 has no positive int, so it must not reach the negation. "-2147483648" and
    // anything lower give INT_MIN.
    if (negative)
        return magnitude >= uint64_t (1) << 31 ? INT_MIN : -static_cast<int> (magnitude);
    return magnitude > uint64_t (INT_MAX) ? INT_MAX : static_cast<int> (magnitude);
}

unsigned int parseUinteger (const char* text)
{
    bool negative;
    uint64_t magnitude = parseMagnitude (text, negative);
    // The limit applies to the magnitude, before the sign: "-5000000000" gives UINT_MAX, while
    // "-1" wraps below to 4294967295.
    if (magnitude > UINT_MAX)
        return UINT_MAX;
    unsigned int value = static_cast<unsigned int> (magnitude);
    return negative ? 0u - value : value;
}

// atof, in the C locale whatever the process's locale says.
double parseReal (const char* text)
{
    // Made once, on the first call, and kept. Under a process locale with a decimal comma, plain
    // strtod would stop at the point and read "1.5" as 1.
    static const locale_t cLocale = newlocale (LC_ALL_MASK, "C", locale_t (0));
    return strtod_l (text, nullptr, cLocale);
}

std::string formatReal (double value)
{
    // One stream per thread avoids both locking and building a stream for each number. The classic
    // locale keeps the decimal point a "." and adds no digit grouping.
    thread_local std::ostringstream stream = [] {
        std::ostringstream s;
        s.imbue (std::locale::classic ());
        return s;
    }();
    // The stream still holds the previous number, so its text is emptied and its state flags are
    // reset before the next one.
    stream.str (std::string ());
    stream.clear ();
    // The default format has six significant digits: 1234567.0 comes out as "1.23457e+06".
    stream << value;
    return stream.str ();
}

// The text of an element: the value of its first child node.
const char* textOf (pugi::xml_node node)
{
    // pugixml gives an empty string, not null, when there is no child, so an empty element reads
    // as "" and callers may look at the first character without a test.
    return node.first_child ().value ();
}

bool named (pugi::xml_node node, const char* name)
{
    return std::strcmp (node.name (), name) == 0;
}

void checkDepth (int depth)
{
    if (depth > kMaxPlistDepth)
        throw std::runtime_error ("Plist: nesting too deep");
}

gAny readValue (pugi::xml_node element, int depth);

Dictionary readDictionary (pugi::xml_node dict, int depth)
{
    // Checked before any child is read, so a tree that is too deep is refused before the recursion
    // goes further.
    checkDepth (depth);
    Dictionary result;
    for (pugi::xml_node child = dict.first_child (); child; child = child.next_sibling ())
    {
        // A node without a name, such as plain text, is refused here too.
        if (!named (child, "key"))
            throw std::runtime_error ("Plist: XML dictionary key expected but not found");
        std::string key = textOf (child);
        // Keys and values are siblings, so each turn uses two nodes: the key here and the value
        // after it.
        pugi::xml_node value = child.next_sibling ();
        if (!value)
            throw std::runtime_error ("Plist: XML dictionary value expected for key " + key + "but not found");
        if (named (value, "key"))
            throw std::runtime_error ("Plist: XML dictionary value expected for key " + key +
                                      "but found another key node");
        // The end hint makes keys that arrive in sorted order cheap to add. A repeated key keeps
        // the later value.
        result.insert_or_assign (result.end (), std::move (key), readValue (value, depth));
        // Moves onto the value, so that the loop's own step lands on the next key.
        child = value;
    }
    return result;
}

std::vector<gAny> readArray (pugi::xml_node array, int depth)
{
    checkDepth (depth);
    std::vector<gAny> result;
    for (pugi::xml_node child = array.first_child (); child; child = child.next_sibling ())
        result.push_back (readValue (child, depth));
    return result;
}

// depth counts the containers around element.
gAny readValue (pugi::xml_node element, int depth)
{
    const char* name = element.name ();
    // Names are matched exactly, including case. A null element has an empty name, matches nothing
    // and ends at the error below.
    if (std::strcmp (name, "dict") == 0)
        return gAny (readDictionary (element, depth + 1));
    if (std::strcmp (name, "array") == 0)
        return gAny (readArray (element, depth + 1));
    if (std::strcmp (name, "string") == 0)
        return gAny (std::string (textOf (element)));
    if (std::strcmp (name, "integer") == 0)
        return gAny (parseInteger (textOf (element)), ZEK::gAnyIntToText);
    if (std::strcmp (name, "uinteger") == 0)
        return gAny (parseUinteger (textOf (element)), ZEK::gAnyUIntToText);
    if (std::strcmp (name, "real") == 0)
        return gAny (parseReal (textOf (element)));
    if (std::strcmp (name, "false") == 0)
        return gAny (false);
    if (std::strcmp (name, "true") == 0)
        return gAny (true);
    if (std::strcmp (name, "boolean") == 0)
    {
        // Only the first character decides: "yes" and "1" are true, while "no", an empty element
        // and text with a leading space are false.
        char first = textOf (element)[0];
        return gAny (first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y');
    }
    if (std::strcmp (name, "data") == 0)
        return gAny (base64Decode (textOf (element)));
    // The element's text is not read; every date becomes a default PlistDate.
    if (std::strcmp (name, "date") == 0)
        return gAny (ZEK::PlistDate ());
    throw std::runtime_error (std::string ("Plist: XML unknown node type ") + name);
}

pugi::xml_node appendText (pugi::xml_node parent, const char* name, const std::string& text)
{
    pugi::xml_node element = parent.append_child (name);
    // Empty text gets no child node; textOf reads such an element back as "".
    if (!text.empty ())
        element.append_child (pugi::node_pcdata).set_value (text.c_str ());
    return element;
}

void writeValue (pugi::xml_node parent, const gAny& value, int depth);

void writeDictionary (pugi::xml_node parent, const Dictionary& dict, int depth)
{
    checkDepth (depth);
    pugi::xml_node element = parent.append_child ("dict");
    // The map yields its keys in sorted order, and each key element is followed at once by its
    // value, the pairing readDictionary insists on.
    for (const auto& [key, entry] : dict)
    {
        appendText (element, "key", key);
        writeValue (element, entry, depth);
    }
}

void writeArray (pugi::xml_node parent, const std::vector<gAny>& array, int depth)
{
    checkDepth (depth);
    pugi::xml_node element = parent.append_child ("array");
    for (const gAny& entry : array)
        writeValue (element, entry, depth);
}

void writeValue (pugi::xml_node parent, const gAny& value, int depth)
{
    // The stored type must match exactly. A bool is written as an element name without text, so
    // "boolean" is a form that is read but never written.
    const std::type_info& type = value.type ();
    if (type == typeid (Dictionary))
        writeDictionary (parent, gAnyCast<Dictionary> (value), depth + 1);
    else if (type == typeid (std::vector<gAny>))
        writeArray (parent, gAnyCast<std::vector<gAny>> (value), depth + 1);
    else if (type == typeid (std::string))
        appendText (parent, "string", gAnyCast<std::string> (value));
    else if (type == typeid (int))
        appendText (parent, "integer", std::to_string (gAnyCast<int> (value)));
    else if (type == typeid (unsigned int))
        appendText (parent, "uinteger", std::to_string (gAnyCast<unsigned int> (value)));
    else if (type == typeid (double))
        appendText (parent, "real", formatReal (gAnyCast<double> (value)));
    else if (type == typeid (float))
        appendText (parent, "real", formatReal (gAnyCast<float> (value)));
    else if (type == typeid (bool))
        parent.append_child (gAnyCast<bool> (value) ? "true" : "false");
    else if (type == typeid (std::vector<char>))
        appendText (parent, "data", base64Encode (gAnyCast<std::vector<char>> (value)));
    else if (type == typeid (ZEK::PlistDate))
        parent.append_child ("date");
    else
        // Only an empty value gets here: the kinds above are all there are.
        throw std::runtime_error ("Plist Error: Can't serialize type " + boost::core::demangle (type.name ()));
}

// A character's position is its 6-bit value. The encoder indexes this string and DecodeTable
// inverts it, so both follow any change here.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of a Base64 character; 64 for "=", -1 for anything else.
struct DecodeTable
{
    signed char value[256];
    DecodeTable ()
    {
        // Setting every byte to 0xFF makes each signed char -1, so characters not filled in below
        // count as foreign.
        std::memset (value, -1, sizeof value);
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char> (kAlphabet[i])] = static_cast<signed char> (i);
        // One past the largest digit value, 63, so the decoder can tell the pad from both data and
        // foreign characters.
        value[static_cast<unsigned char> ('=')] = 64;
    }
};
}

gAny readXmlValue (pugi::xml_node element)
{
    return readValue (element, 0);
}

Dictionary readXmlDictionary (pugi::xml_node dict)
{
    // Starts at 1 because dict is itself a container; readValue would pass the same depth for a
    // dictionary at the root.
    return readDictionary (dict, 1);
}

std::vector<gAny> readXmlArray (pugi::xml_node array)
{
    return readArray (array, 1);
}

gAny readXmlDocument (const char* data, size_t size)
{
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer (data, size);
    if (!parsed)
        throw std::runtime_error (std::string ("Plist: XML parsed with error ") + parsed.description ());
    // The values own copies of their text, so they outlive the document. If the plist element is
    // missing or empty, a null node is passed on and raises the unknown node type error.
    return readXmlValue (document.child ("plist").first_child ());
}

void writeXmlValue (pugi::xml_node parent, const gAny& value)
{
    writeValue (parent, value, 0);
}

void writeXmlDictionary (pugi::xml_node parent, const Dictionary& dict)
{
    writeDictionary (parent, dict, 1);
}

void writeXmlArray (pugi::xml_node parent, const std::vector<gAny>& array)
{
    writeArray (parent, array, 1);
}

std::string base64Encode (const std::vector<char>& bytes)
{
    std::string text;
    size_t size = bytes.size ();
    // Four characters for every 3 bytes, two for the line break after every 54 bytes, and four for
    // a padded last group.
    text.reserve (size / 3 * 4 + size / 54 * 2 + 4);
    // Read as unsigned, because a negative char would spread its sign bits over the rest of the
    // triple.
    const unsigned char* in = reinterpret_cast<const unsigned char*> (bytes.data ());
    size_t i = 0;
    int groups = 0;
    for (; i + 3 <= size; i += 3)
    {
        uint32_t triple = uint32_t (in[i]) << 16 | uint32_t (in[i + 1]) << 8 | in[i + 2];
        text += kAlphabet[triple >> 18];
        text += kAlphabet[(triple >> 12) & 63];
        text += kAlphabet[(triple >> 6) & 63];
        text += kAlphabet[triple & 63];
        // 18 groups make a line of 72 characters. The break follows every full line, even the
        // last, so 54 bytes give 74 characters.
        if (++groups == 18)
        {
            text += "\r\n";
            groups = 0;
        }
    }
    if (size - i == 1)
    {
        // The 8 bits split into 6 and 2, the latter moved up to fill a digit: the byte 0x4D gives
        // 19 and 16, hence "TQ==".
        uint32_t single = in[i];
        text += kAlphabet[single >> 2];
        text += kAlphabet[(single & 3) << 4];
        text += "==";
    }
    else if (size - i == 2)
    {
        // The 16 bits split into 6, 6 and 4: the bytes 4D 61 give 19, 22 and 4, hence "TWE=".
        uint32_t pair = uint32_t (in[i]) << 8 | in[i + 1];
        text += kAlphabet[pair >> 10];
        text += kAlphabet[(pair >> 4) & 63];
        text += kAlphabet[(pair & 15) << 2];
        text += '=';
    }
    return text;
}

std::vector<char> base64Decode (const std::string& text)
{
    static const DecodeTable table;
    std::vector<char> bytes;
    bytes.reserve (text.size () / 4 * 3);
    uint32_t quad = 0;
    int filled = 0;
    for (unsigned char c : text)
    {
        int value = table.value[c];
        // Foreign characters are skipped without disturbing the group, which lets the encoder's
        // line breaks and any indentation through.
        if (value < 0)
            continue;
        if (value == 64)
        {
            // The pad ends the data; in third or fourth place it first lets
            // out the bytes that the characters before it complete.
            if (filled >= 2)
                bytes.push_back (static_cast<char> (quad >> (6 * filled - 8)));
            // Three characters hold 18 bits, of which the lowest 2 are filler. For "TWE=" quad is
            // 79236: the shift by 10 above gives 0x4D, and this shift by 2 leaves 0x61 in the low
            // byte.
            if (filled == 3)
                bytes.push_back (static_cast<char> (quad >> 2));
            break;
        }
        quad = quad << 6 | uint32_t (value);
        if (++filled == 4)
        {
            // Four characters make 24 bits, and each cast keeps the low 8 bits of its shift, so
            // the bytes come out highest first.
            bytes.push_back (static_cast<char> (quad >> 16));
            bytes.push_back (static_cast<char> (quad >> 8));
            bytes.push_back (static_cast<char> (quad));
            quad = 0;
            filled = 0;
        }
    }
    // Characters of an unfinished group count only when a pad follows: "TWE" without one adds no
    // bytes.
    return bytes;
}
}
