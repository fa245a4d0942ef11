/*
 * Builds callbacks on the heap and runs them; running out of memory gives null instead of an
 * exception.
 */
#include "engine/data/callback.h"

#include <new>

ZCCallback* ZCCallback::create (Function fn, const char* name, intptr_t context)
{
    ZCCallback* cb = new (std::nothrow) ZCCallback;
    if (cb == nullptr)
        return nullptr;
    cb->context = context;
    cb->function = fn;
    if (name != nullptr)
    {
        try
        {
            cb->name = name;
        }
        catch (const std::bad_alloc&)
        {
            delete cb;
            return nullptr;
        }
    }
    return cb;
}

int ZCCallback::call (ZCCallback* cb, intptr_t argument)
{
    if (cb == nullptr)
        return -108;
    if (cb->function == nullptr)
        return 0;
    // With context 7, argument 5 passes 5, but argument 0 passes 7.
    return cb->function (argument != 0 ? argument : cb->context);
}
