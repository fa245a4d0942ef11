// A property list of named sections, one of which is selected: the game keeps
// its edition list in one ("editions.plist") and reads the running edition's
// properties from the selected section.
#pragma once

#include "engine/data/variant.h"

class ZCConfig
{
public:
    // Reads the resource resourceName ("entry" or "group entry") from the
    // program's repository into all, then selects sectionName unless it is
    // null. False when the repository cannot give the resource, when its bytes
    // are not a property list whose root is a dictionary (all is then
    // unchanged; the resource is released either way), or when the section
    // cannot be selected.
    bool load (const char* resourceName, const char* sectionName);
    // section = a copy of the dictionary stored under name in all. False, with
    // the previous section kept, when name is absent or not a dictionary.
    bool selectSection (const char* name);

    ZEK::gPlist all;     // the whole list: a dictionary of sections
    ZEK::gPlist section; // a copy of the selected section; empty until one is selected
};
