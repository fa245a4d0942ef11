// A service list read from an inline document's root element.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <pugixml.hpp>

template <class List>
struct LoadedList
{
    explicit LoadedList (const std::string& xml)
    {
        EXPECT_TRUE (document.load_string (xml.c_str ()));
        loaded = list.load (document.document_element ());
    }

    pugi::xml_document document;
    List list;
    bool loaded = false;
};
