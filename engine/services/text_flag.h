// The flag reading of the services' data files: a text is true when it begins
// with '1', 't', 'T', 'y' or 'Y' ("yes", "True", "1"); empty or null is false.
#pragma once

namespace ZEK
{
inline bool textFlag (const char* text)
{
    if (text == nullptr)
        return false;
    switch (text[0])
    {
    case '1':
    case 't':
    case 'T':
    case 'y':
    case 'Y':
        return true;
    default:
        return false;
    }
}
}
