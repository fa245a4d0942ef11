// plist_conv: converts property lists between their two forms and checks them.
//
//   plist_conv to-xml IN OUT      IN (either form) as an XML document
//   plist_conv to-binary IN OUT   IN (either form) in the binary form
//   plist_conv check FILE...      parses each file; stops at the first that fails
//
// IN's root must be a dictionary. The output is written to a temporary file
// beside OUT and renamed over it, so an error writes and replaces nothing.
//
// Exit status: 0 success, 1 failure (stderr names the file and the reader's
// or writer's message), 2 wrong usage.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <pugixml.hpp>

#include "engine/data/plist.h"
#include "engine/data/variant.h"
#include "tools/common/tool_cli.h"

namespace
{
const char* const kTool = "plist_conv";
const char* const kUsage =
    "usage: plist_conv to-xml IN OUT\n"
    "       plist_conv to-binary IN OUT\n"
    "       plist_conv check FILE...\n"
    "       plist_conv --help\n";
const char* const kHelp =
    "Converts property lists between the XML and the binary (\"bplist00\") form.\n"
    "\n"
    "  to-xml IN OUT      writes IN, in either form, as an XML document (UTF-8,\n"
    "                     tab-indented) to OUT\n"
    "  to-binary IN OUT   writes IN, in either form, in the binary form to OUT\n"
    "  check FILE...      parses every FILE and reports the first that fails\n"
    "\n"
    "The root of a list must be a dictionary. Text is kept as bytes: non-ASCII\n"
    "text is written as UTF-8; binary lists holding wide (UTF-16) text are not\n"
    "supported. Dates are kept without their value, and \"uinteger\" values have\n"
    "no binary form. The binary reader refuses damaged files: offsets, counts\n"
    "and references outside the file, self-containing objects, and nesting\n"
    "deeper than 512 containers.\n"
    "\n"
    "Output goes to a temporary file beside OUT that is renamed over it: an\n"
    "error writes and replaces nothing. Exit status: 0 success, 1 failure\n"
    "(stderr names the file and the error), 2 wrong usage.\n";

// Reads path into dict; false (after reporting) when it cannot.
bool readList (const std::string& path, Plist::Dictionary& dict)
{
    std::vector<unsigned char> bytes;
    if (!ZEK::readWholeFile (path, bytes))
    {
        ZEK::toolFail (kTool, path, std::string ("cannot be read: ") + std::strerror (errno));
        return false;
    }
    try
    {
        Plist::readPlist (reinterpret_cast<const char*> (bytes.data ()), bytes.size (), dict);
    }
    catch (const std::exception& error)
    {
        ZEK::toolFail (kTool, path, error.what ());
        return false;
    }
    return true;
}

// Writes bytes to a temporary file in OUT's folder, then renames it to OUT.
bool replaceFile (const std::string& out, const std::string& bytes)
{
    std::string pattern = out + ".tmp-XXXXXX";
    int descriptor = mkstemp (pattern.data ());
    if (descriptor < 0)
    {
        ZEK::toolFail (kTool, out, std::string ("cannot be written: ") + std::strerror (errno));
        return false;
    }
    bool ok = true;
    size_t written = 0;
    while (ok && written < bytes.size ())
    {
        ssize_t now = write (descriptor, bytes.data () + written, bytes.size () - written);
        ok = now > 0;
        if (ok)
            written += static_cast<size_t> (now);
    }
    ok = fsync (descriptor) == 0 && ok;
    // mkstemp makes the file for its owner only; the output gets the usual mode.
    mode_t mask = umask (0);
    umask (mask);
    ok = fchmod (descriptor, 0666 & ~mask) == 0 && ok;
    ok = close (descriptor) == 0 && ok;
    ok = ok && std::rename (pattern.c_str (), out.c_str ()) == 0;
    if (!ok)
    {
        int cause = errno;
        unlink (pattern.c_str ());
        ZEK::toolFail (kTool, out, std::string ("cannot be written: ") + std::strerror (cause));
    }
    return ok;
}

int convert (bool toXml, const std::string& in, const std::string& out)
{
    Plist::Dictionary dict;
    if (!readList (in, dict))
        return ZEK::kToolFailure;
    std::string bytes;
    try
    {
        if (toXml)
        {
            pugi::xml_document document;
            pugi::xml_node declaration = document.append_child (pugi::node_declaration);
            declaration.append_attribute ("version") = "1.0";
            declaration.append_attribute ("encoding") = "UTF-8";
            ZEK::gPlist list;
            list.dict = std::move (dict);
            list.saveToXml (document.append_child ("plist"));
            std::ostringstream text;
            document.save (text, "\t", pugi::format_indent, pugi::encoding_utf8);
            bytes = text.str ();
        }
        else
        {
            Plist::BinaryState state;
            Plist::writePlistBinary (state, ZEK::gAny (std::move (dict)));
            bytes.assign (state.objectBytes.begin (), state.objectBytes.end ());
        }
    }
    catch (const std::exception& error)
    {
        return ZEK::toolFail (kTool, in, error.what ());
    }
    return replaceFile (out, bytes) ? ZEK::kToolSuccess : ZEK::kToolFailure;
}
}

int main (int argc, char** argv)
{
    if (argc == 2 && std::strcmp (argv[1], "--help") == 0)
    {
        std::fputs (kUsage, stdout);
        std::fputs ("\n", stdout);
        std::fputs (kHelp, stdout);
        return ZEK::kToolSuccess;
    }
    if (argc < 2)
        return ZEK::toolUsage (kUsage);
    std::string command = argv[1];
    if ((command == "to-xml" || command == "to-binary") && argc == 4)
        return convert (command == "to-xml", argv[2], argv[3]);
    if (command == "check" && argc >= 3)
    {
        for (int i = 2; i < argc; ++i)
        {
            Plist::Dictionary dict;
            if (!readList (argv[i], dict))
                return ZEK::kToolFailure;
        }
        return ZEK::kToolSuccess;
    }
    return ZEK::toolUsage (kUsage);
}
