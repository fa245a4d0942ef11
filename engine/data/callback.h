// A named callback: a plain function of one pointer-sized value, with a
// context passed in when the caller gives no argument of its own. The
// framework, the windows and the bots keep their callbacks in these.
#pragma once

#include <cstdint>
#include <string>

class ZCCallback
{
public:
    using Function = int (*) (intptr_t);

    intptr_t context = 0;  // a pointer or a number, passed when call's argument is 0
    std::string name;      // empty for the framework's own; a script text when there is no function
    Function function = nullptr;

    // A new callback on the heap (the owner deletes it); name is copied when
    // not null. Null when memory runs out.
    static ZCCallback* create (Function fn, const char* name, intptr_t context);

    // Calls cb's function with argument, or with its context when argument is
    // 0. -108 for a null cb, 0 when it has no function.
    static int call (ZCCallback* cb, intptr_t argument);
};
