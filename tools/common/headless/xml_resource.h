// An XML resource of the repository (g_repository), held for a scope.
#pragma once

#include <string>

#include <pugixml.hpp>

// Acquires the document on construction and gives it back on destruction;
// document is null when the resource is missing or not XML.
struct XmlResource
{
    pugi::xml_document* document = nullptr;

    explicit XmlResource (const std::string& name);
    ~XmlResource ();
    XmlResource (const XmlResource&) = delete;
    XmlResource& operator= (const XmlResource&) = delete;

    // The document element; an empty node without a document.
    pugi::xml_node root () const { return document ? document->document_element () : pugi::xml_node (); }
};
