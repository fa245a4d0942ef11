// Any bytes as an XML property list: through the reader of whole lists, and,
// when they parse as a document, through gPlist::loadFromXml of its first
// child (the way saved settings are read). Errors must be raised, never a
// crash, an overread or unbounded recursion; a list that reads is written
// back as XML and must read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "engine/data/plist.h"
#include "engine/data/variant.h"

namespace
{
void writeAndReadBack (const ZEK::gPlist& list)
{
    pugi::xml_document document;
    list.saveToXml (document.append_child ("plist"));
    std::ostringstream text;
    document.save (text);
    std::string saved = text.str ();
    Plist::Dictionary again;
    try
    {
        Plist::readPlist (saved.data (), saved.size (), again);
    }
    catch (const std::exception&)
    {
        std::abort (); // the reader refused what the writer wrote
    }
    if (again.size () != list.dict.size ())
        std::abort ();
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*> (data);
    ZEK::gPlist list;
    try
    {
        // The XML branch: input that starts "bplist00" would take the other one.
        if (size >= 8 && std::string (text, 8) == "bplist00")
            return 0;
        list.loadFromBuffer (text, static_cast<uint32_t> (size));
        writeAndReadBack (list);
    }
    catch (const std::exception&)
    {
    }

    pugi::xml_document document;
    if (!document.load_buffer (data, size))
        return 0;
    try
    {
        if (list.loadFromXml (document.first_child ()))
            writeAndReadBack (list);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
