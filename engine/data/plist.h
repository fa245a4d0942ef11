// Whole property lists: reading either form from memory (the form is chosen by
// the first eight bytes, "bplist00" for binary) or from an XML element, and
// the length-prefixed binary form inside the players' save file (a u32 byte
// count, little-endian, then the binary list). The members of ZEK::gPlist
// that fill or save a whole dictionary (loadFromBuffer, loadFromXml,
// readFromStream, writeToStream, saveToXml) are built on these.
//
// Every read replaces the dictionary only when it succeeds, and never calls a
// listener. Errors are raised to the caller: std::runtime_error (messages
// begin "Plist") or the bad-cast error when the root is not a dictionary.
#pragma once

#include <cstdint>
#include <ostream>

#include <pugixml.hpp>

#include "engine/data/plist_binary.h"
#include "engine/data/plist_xml.h"
#include "engine/data/variant.h"

namespace Plist
{
// Replaces dict with the root dictionary of the list in data, binary or XML.
// "Plist: Empty plist data" for no data; "Plist: XML parsed with error ..."
// when the XML does not parse.
void readPlist (const char* data, uint64_t size, Dictionary& dict);
// Replaces dict with the first child of parent, read as a dictionary.
void readPlistFromXmlNode (pugi::xml_node parent, Dictionary& dict);
// The binary form of root, preceded by its byte count as a little-endian u32.
void writeBinaryWithLength (std::ostream& out, const ZEK::gAny& root);
}
