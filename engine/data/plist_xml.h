// The XML form of property lists: one element per value, the element's name
// giving the kind ("dict", "key", "array", "string", "integer", "uinteger",
// "real", "true", "false", "boolean", "data", "date") and its text the
// content. The text of an element is the value of its first child node (empty
// without children). Reading and writing go through pugixml.
//
// Errors are std::runtime_error with a message beginning "Plist: "; numbers
// that do not parse read as 0 and characters outside the Base64 alphabet are
// skipped. Containers nest at most kMaxPlistDepth deep, in both directions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/variant.h"

namespace Plist
{
using Dictionary = std::map<std::string, ZEK::gAny>;

// The deepest nesting of containers the readers and writers accept; a
// deeper one raises "Plist: nesting too deep".
inline constexpr int kMaxPlistDepth = 512;

// The value of one element, by its name (an unknown name, or a node that is
// not an element, raises "Plist: XML unknown node type " + the name).
ZEK::gAny readXmlValue (pugi::xml_node element);
// A "dict" element's alternating "key" and value children; a repeated key
// keeps the later value.
Dictionary readXmlDictionary (pugi::xml_node dict);
// Every child of an "array" element, in order.
std::vector<ZEK::gAny> readXmlArray (pugi::xml_node array);

// Parses a whole document from memory (encoding detected from the bytes) and
// returns the value of the first child of its element "plist".
ZEK::gAny readXmlDocument (const char* data, size_t size);

// Appends the element of value as the last child of parent. Doubles and floats
// are written as printf "%g" does in the C locale (six significant digits).
void writeXmlValue (pugi::xml_node parent, const ZEK::gAny& value);
// A "dict" element: "key" then the value's element, entries in key order.
void writeXmlDictionary (pugi::xml_node parent, const Dictionary& dict);
void writeXmlArray (pugi::xml_node parent, const std::vector<ZEK::gAny>& array);

// RFC 4648 Base64 with "=" padding. The encoder puts a carriage return and
// line feed after every 72 characters (also at the very end); the decoder
// skips characters outside the alphabet, stops at the pad and drops a final
// group cut short.
std::string base64Encode (const std::vector<char>& bytes);
std::vector<char> base64Decode (const std::string& text);
}
